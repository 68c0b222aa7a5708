// SPDX-License-Identifier: GPL-3.0-or-later
#include "Function.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// ---- TFunction ----

TFunction::TFunction() = default;

TFunction::TFunction(const TFunction& Other)
    : FX0(Other.FX0), FY0(Other.FY0), FX1(Other.FX1), FY1(Other.FY1) {}

TFunction& TFunction::operator=(const TFunction& Other) {
  FX0 = Other.FX0;
  FY0 = Other.FY0;
  FX1 = Other.FX1;
  FY1 = Other.FY1;
  MyDragSlider = nullptr;
  return *this;
}

TFunction::~TFunction() = default;

void TFunction::SetX0(double Value) {
  if (Value == FX0)
    return;
  FX0 = Value;
  Changed();
}

void TFunction::SetY0(double Value) {
  if (Value == FY0)
    return;
  FY0 = Value;
  Changed();
}

void TFunction::SetX1(double Value) {
  if (Value == FX1)
    return;
  FX1 = Value;
  Changed();
}

void TFunction::SetY1(double Value) {
  if (Value == FY1)
    return;
  FY1 = Value;
  Changed();
}

void TFunction::SetLinkedSeries(TLineSeries* Series) {
  if (Series == FLinkedSeries)
    return;
  FLinkedSeries = Series;
  Changed();
}

void TFunction::MouseUp(int /*X*/, int /*Y*/) { MyDragSlider = nullptr; }

double TFunction::CalculateXValue(double /*YValue*/) const {
  return std::numeric_limits<double>::quiet_NaN();
}

void TFunction::CalculateSeriesValues(TLineSeries& MySeries) const {
  std::array<TSeriesPoint, 101> Points;
  std::size_t Count = 0;
  for (int I = 0; I <= 100; ++I) {
    const double X = FX0 + (FX1 - FX0) * I / 100;
    const double Y = CalculateYValue(X);
    // A point that is not a number has no place on a chart.
    if (std::isfinite(X) && std::isfinite(Y))
      Points[Count++] = {X, Y};
  }
  MySeries.ReplacePoints(std::span<const TSeriesPoint>(Points.data(), Count));
}

void TFunction::Changed() {
  if (OnCalculateFunctionValues)
    OnCalculateFunctionValues(*this);
  if (FLinkedSeries)
    CalculateSeriesValues(*FLinkedSeries);
}

std::unique_ptr<TSlider> TFunction::NewSlider(double XValue) const {
  auto Slider = std::make_unique<TSlider>();
  Slider->SetSize(30);
  Slider->SetShape(TShape::ssCircle);
  Slider->SetChart(FLinkedChart);
  Slider->SetXValue(XValue);
  Slider->SetYValue(CalculateYValue(XValue));
  return Slider;
}

bool TFunction::PixelToValue(int X, int Y, double& XValue, double& YValue) const {
  if (!FLinkedChart)
    return false;
  XValue = FLinkedChart->BottomPixelToValue(X);
  YValue = FLinkedChart->LeftPixelToValue(Y);
  return std::isfinite(XValue) && std::isfinite(YValue);
}

double LimitTo(double V, double Lo, double Hi) { return std::min(std::max(V, Lo), Hi); }

namespace {

// Each hit replaces the previous one, so the handle painted last wins.
TSlider* Catch(std::initializer_list<TSlider*> Order, int X, int Y) {
  TSlider* Caught = nullptr;
  for (TSlider* Slider : Order)
    if (Slider && Slider->CoordInSlider(X, Y))
      Caught = Slider;
  return Caught;
}

void Draw(std::initializer_list<const TSlider*> Order) {
  for (const TSlider* Slider : Order)
    if (Slider)
      Slider->DrawOnChart();
}

} // namespace

// ---- TSugenoComplementFunction ----

TSugenoComplementFunction::TSugenoComplementFunction() = default;

TSugenoComplementFunction::TSugenoComplementFunction(const TSugenoComplementFunction& Other)
    : TFunction(Other), FSeriesParam(Other.FSeriesParam) {}

TSugenoComplementFunction&
TSugenoComplementFunction::operator=(const TSugenoComplementFunction& Other) {
  TFunction::operator=(Other);
  FSeriesParam = Other.FSeriesParam;
  FSliderParam.reset();
  FSliderY1.reset();
  FSliderY0.reset();
  return *this;
}

void TSugenoComplementFunction::SetSeriesParam(double Value) {
  if (Value == FSeriesParam)
    return;
  FSeriesParam = Value;
  Changed();
}

double TSugenoComplementFunction::CalculateYValue(double XValue) const {
  const double T = (XValue - X0()) / (X1() - X0());
  return Y0() + (Y1() - Y0()) * (1 - (1 - T) / (1 + FSeriesParam * T));
}

double TSugenoComplementFunction::CalculateParam(double XValue, double YValue) const {
  const double T = (XValue - X0()) / (X1() - X0());
  const double U = (YValue - Y0()) / (Y1() - Y0());
  return ((1 - T) / (1 - U) - 1) / T;
}

bool TSugenoComplementFunction::SetSeriesParamThrough(double XValue, double YValue) {
  const double Lambda = CalculateParam(XValue, YValue);
  if (!std::isfinite(Lambda) || Lambda <= -1)
    return false;
  SetSeriesParam(Lambda);
  return true;
}

void TSugenoComplementFunction::CreateSliders() {
  MyDragSlider = nullptr;
  FSliderParam = NewSlider(X0() + 0.5 * (X1() - X0()));
  FSliderY1 = NewSlider(X1());
  FSliderY0 = NewSlider(X0());
}

void TSugenoComplementFunction::DrawOnChart() const {
  Draw({FSliderParam.get(), FSliderY0.get(), FSliderY1.get()});
}

void TSugenoComplementFunction::MouseDown(int X, int Y) {
  MyDragSlider = Catch({FSliderParam.get(), FSliderY0.get(), FSliderY1.get()}, X, Y);
}

void TSugenoComplementFunction::MouseMove(int X, int Y) {
  if (!MyDragSlider)
    return;
  double XValue, YValue;
  if (!PixelToValue(X, Y, XValue, YValue))
    return;
  if (MyDragSlider == FSliderParam.get()) {
    XValue = LimitTo(XValue, std::min(X0(), X1()) + 0.01, std::max(X0(), X1()) - 0.01);
    YValue = LimitTo(YValue, std::min(Y0(), Y1()) + 0.01, std::max(Y0(), Y1()) - 0.01);
    FSliderParam->SetXValue(XValue);
    FSliderParam->SetYValue(YValue);
    // Too narrow a rise gives no valid bend; the curve keeps the one it has.
    SetSeriesParamThrough(XValue, YValue);
  } else {
    TSlider* End = MyDragSlider;
    End->SetYValue(YValue);
    if (End == FSliderY1.get())
      SetY1(YValue);
    else
      SetY0(YValue);
    FSliderParam->SetYValue(CalculateYValue(FSliderParam->XValue()));
  }
  Changed();
}

// ---- TSMFFunction ----

TSMFFunction::TSMFFunction() = default;

TSMFFunction::TSMFFunction(const TSMFFunction& Other)
    : TFunction(Other), FParamA(Other.FParamA), FParamB(Other.FParamB),
      FParamPower(Other.FParamPower) {}

TSMFFunction& TSMFFunction::operator=(const TSMFFunction& Other) {
  TFunction::operator=(Other);
  FParamA = Other.FParamA;
  FParamB = Other.FParamB;
  FParamPower = Other.FParamPower;
  FSliderParamA.reset();
  FSliderParamB.reset();
  FSliderParamPower.reset();
  return *this;
}

void TSMFFunction::SetParamA(double Value) {
  if (Value == FParamA)
    return;
  FParamA = Value;
  if (FSliderParamA)
    FSliderParamA->SetXValue(Value);
  Changed();
}

void TSMFFunction::SetParamB(double Value) {
  if (Value == FParamB)
    return;
  FParamB = Value;
  if (FSliderParamB)
    FSliderParamB->SetXValue(Value);
  Changed();
}

void TSMFFunction::SetParamPower(double Value) {
  if (Value == FParamPower)
    return;
  FParamPower = Value;
  if (FSliderParamPower)
    FSliderParamPower->SetXValue(CalculateXValue(FSliderParamPower->YValue()));
  Changed();
}

double TSMFFunction::S(double X) const {
  const double A = FParamA;
  const double B = FParamB;
  if (!(X >= A))
    return 0;
  if (X < (A + B) / 2) {
    const double R = (X - A) / (B - A);
    return 2 * R * R;
  }
  if (X >= B)
    return 1;
  const double R = (B - X) / (B - A);
  return 1 - 2 * R * R;
}

double TSMFFunction::CalculateYValue(double XValue) const {
  const double Rise = S(XValue);
  // pow(0, p) for p > 0 is 0 and pow(x, 0) is 1, as the curve needs.
  return Y0() + (Y1() - Y0()) * std::pow(Rise, FParamPower);
}

double TSMFFunction::CalculateXValue(double YValue) const {
  const double A = FParamA;
  const double B = FParamB;
  const double U = (YValue - Y0()) / (Y1() - Y0());
  const double Level = std::pow(U, 1 / FParamPower);
  if (!(Level > 0))
    return A;
  if (Level < 0.5)
    return A + std::sqrt(Level / 2) * (B - A);
  if (Level >= 1)
    return B;
  return B - std::sqrt((1 - Level) / 2) * (B - A);
}

double TSMFFunction::PowerThrough(double XValue, double YValue) const {
  const double U = (YValue - Y0()) / (Y1() - Y0());
  return std::log(U) / std::log(S(XValue));
}

void TSMFFunction::CreateSliders() {
  MyDragSlider = nullptr;
  FSliderParamA = NewSlider(FParamA);
  FSliderParamB = NewSlider(FParamB);
  FSliderParamPower = NewSlider((FParamA + FParamB) / 2);
}

void TSMFFunction::DrawOnChart() const {
  Draw({FSliderParamA.get(), FSliderParamB.get(), FSliderParamPower.get()});
}

void TSMFFunction::MouseDown(int X, int Y) {
  MyDragSlider =
      Catch({FSliderParamA.get(), FSliderParamB.get(), FSliderParamPower.get()}, X, Y);
}

void TSMFFunction::MouseMove(int X, int Y) {
  if (!MyDragSlider)
    return;
  double XValue, YValue;
  if (!PixelToValue(X, Y, XValue, YValue))
    return;
  const double E = (X1() - X0()) * 0.01;
  const double EY = (Y1() - Y0()) * 0.01;
  const double A = FParamA;
  const double B = FParamB;
  auto SlideShapeHandle = [this] {
    FSliderParamPower->SetXValue(CalculateXValue(FSliderParamPower->YValue()));
  };
  if (MyDragSlider == FSliderParamA.get()) {
    XValue = LimitTo(XValue, std::min(X0(), X1()) + E, std::max(X0(), B) - E);
    FSliderParamA->SetXValue(XValue);
    SetParamA(XValue);
    SlideShapeHandle();
  } else if (MyDragSlider == FSliderParamB.get()) {
    XValue = LimitTo(XValue, std::min(A, X1()) + E, std::max(X0(), X1()) - E);
    FSliderParamB->SetXValue(XValue);
    SetParamB(XValue);
    SlideShapeHandle();
  } else {
    XValue = LimitTo(XValue, A + E, B - E);
    YValue = LimitTo(YValue, std::min(Y0(), Y1()) + EY, std::max(Y0(), Y1()) - EY);
    FSliderParamPower->SetXValue(XValue);
    FSliderParamPower->SetYValue(YValue);
    // Where start and end touch the exponent is undefined; keep the one the curve has.
    const double Power = PowerThrough(XValue, YValue);
    if (std::isfinite(Power) && Power > 0)
      SetParamPower(Power);
  }
  Changed();
}
