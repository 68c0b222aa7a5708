// SPDX-License-Identifier: GPL-3.0-or-later
#include "CurveEditor.h"

#include <cmath>

// ---- TCurveEditor ----

void TCurveEditor::SetLinkedSeries(TLineSeries* Series) {
  // The same series does nothing. A new or null series runs Changed, which raises the event and
  // refills only a non-null series.
  if (Series == FLinkedSeries)
    return;
  FLinkedSeries = Series;
  Changed();
}

// With no curve, nothing happens. The event runs before the refill, so a handler's change to the
// curve reaches the series.
void TCurveEditor::Changed() {
  TFunction* Shown = Curve();
  if (!Shown)
    return;
  if (OnCalculateFunctionValues)
    OnCalculateFunctionValues(*Shown);
  if (FLinkedSeries)
    Shown->CalculateSeriesValues(*FLinkedSeries);
}

// The drag and all three handles are cleared first, so with no curve the editor ends with no
// handles. Each new handle sits at its home x and the curve's y there, on the chart linked now.
void TCurveEditor::CreateSliders() {
  MyDragSlider = nullptr;
  for (auto& Slider : FHandles)
    Slider.reset();
  const TFunction* Shown = Curve();
  if (!Shown)
    return;
  const std::array<double, 3> Home = HomeXValues(*Shown);
  for (std::size_t I = 0; I < FHandles.size(); ++I) {
    auto Slider = std::make_unique<TSlider>();
    Slider->SetSize(30);
    Slider->SetShape(TShape::ssCircle);
    Slider->SetChart(FLinkedChart);
    Slider->SetXValue(Home[I]);
    Slider->SetYValue(Shown->CalculateYValue(Home[I]));
    FHandles[I] = std::move(Slider);
  }
}

void TCurveEditor::DrawOnChart() const {
  for (const auto& Slider : FHandles)
    if (Slider)
      Slider->DrawOnChart();
}

// Every press clears the caught handle, so a press off all handles leaves none and later moves
// change nothing.
void TCurveEditor::MouseDown(int X, int Y) {
  // Each hit replaces the previous one, so the handle painted last wins.
  MyDragSlider = nullptr;
  for (const auto& Slider : FHandles)
    if (Slider && Slider->CoordInSlider(X, Y))
      MyDragSlider = Slider.get();
}

void TCurveEditor::MouseMove(int X, int Y) {
  TFunction* Edited = Curve();
  if (!MyDragSlider || !Edited || !FLinkedChart)
    return;
  const double XValue = FLinkedChart->BottomPixelToValue(X);
  const double YValue = FLinkedChart->LeftPixelToValue(Y);
  // A non-finite converted value drops this move, leaving the curve and the handles unchanged.
  if (!std::isfinite(XValue) || !std::isfinite(YValue))
    return;
  Drag(*Edited, XValue, YValue);
  Changed();
}

void TCurveEditor::MouseUp(int /*X*/, int /*Y*/) {
  MyDragSlider = nullptr;
}

// ---- TSugenoCurveEditor ----

TSugenoCurveEditor::TSugenoCurveEditor(TCurveSource Source) : TCurveEditorOf(std::move(Source)) {}

std::array<double, 3> TSugenoCurveEditor::HomeXValues(const TFunction& Curve) const {
  // The bend's home is the middle of X0..X1: X0 = 0 and X1 = 10 give 5, 0 and 10. This is drawing
  // order bend, Y0, Y1, so an end handle over the bend is the one caught.
  return {Curve.X0() + 0.5 * (Curve.X1() - Curve.X0()), Curve.X0(), Curve.X1()};
}

void TSugenoCurveEditor::Drag(TFunction& Edited, double XValue, double YValue) {
  // Safe because MouseMove passes Curve(), which TCurveEditorOf<TSugenoComplementFunction> types
  // as that class.
  auto& Curve = static_cast<TSugenoComplementFunction&>(Edited);
  TSlider* Bend = MySliderParam();
  if (MyDragSlider == Bend) {
    // The limit adjusts both coordinates in place. The handle goes to the limited point even when
    // the curve then keeps its old bend.
    Curve.LimitBendPoint(XValue, YValue);
    Bend->SetXValue(XValue);
    Bend->SetYValue(YValue);
    // Too narrow a rise gives no valid bend; the curve keeps the one it has.
    Curve.SetSeriesParamThrough(XValue, YValue);
    return;
  }
  // The ends follow the mouse without limit; the bend handle stays on the rescaled curve.
  MyDragSlider->SetYValue(YValue);
  // Any caught handle other than the bend and Y1 is Y0.
  if (MyDragSlider == MySliderY1())
    Curve.SetY1(YValue);
  else
    Curve.SetY0(YValue);
  // The bend handle keeps its x and takes the rescaled curve's y there.
  Bend->SetYValue(Curve.CalculateYValue(Bend->XValue()));
}

// ---- TSMFCurveEditor ----

TSMFCurveEditor::TSMFCurveEditor(TCurveSource Source) : TCurveEditorOf(std::move(Source)) {}

std::array<double, 3> TSMFCurveEditor::HomeXValues(const TFunction& Curve) const {
  // With ParamA 2 and ParamB 6, the handles start at x 2, 6 and 4. The shape handle is drawn last,
  // so it wins a catch where handles overlap.
  const auto& Impact = static_cast<const TSMFFunction&>(Curve);
  return {Impact.ParamA(), Impact.ParamB(), (Impact.ParamA() + Impact.ParamB()) / 2};
}

void TSMFCurveEditor::SlideShapeHandle(const TSMFFunction& Curve) const {
  // Keeps the shape handle's height and moves its x to where the curve reaches that height.
  if (TSlider* Shape = MySliderParamPower())
    Shape->SetXValue(Curve.CalculateXValue(Shape->YValue()));
}

void TSMFCurveEditor::Follow(const TSMFFunction* Was, const TSMFFunction& Now) {
  // Only the handles whose parameter changed move, and with no curve before (Was null) all of them
  // do. The shape handle slides only when the exponent changed.
  if (TSlider* Start = MySliderParamA(); Start && (!Was || Was->ParamA() != Now.ParamA()))
    Start->SetXValue(Now.ParamA());
  if (TSlider* End = MySliderParamB(); End && (!Was || Was->ParamB() != Now.ParamB()))
    End->SetXValue(Now.ParamB());
  if (!Was || Was->ParamPower() != Now.ParamPower())
    SlideShapeHandle(Now);
}

void TSMFCurveEditor::Drag(TFunction& Edited, double XValue, double YValue) {
  auto& Curve = static_cast<TSMFFunction&>(Edited);
  // The start and end handles take only the limited x; the mouse's y is ignored. Moving either end
  // re-slides the shape handle onto the new curve.
  if (MyDragSlider == MySliderParamA()) {
    XValue = Curve.LimitParamA(XValue);
    MyDragSlider->SetXValue(XValue);
    Curve.SetParamA(XValue);
    SlideShapeHandle(Curve);
  } else if (MyDragSlider == MySliderParamB()) {
    XValue = Curve.LimitParamB(XValue);
    MyDragSlider->SetXValue(XValue);
    Curve.SetParamB(XValue);
    SlideShapeHandle(Curve);
  } else {
    // The limit adjusts both coordinates of the shape point in place before the handle moves
    // there.
    Curve.LimitShapePoint(XValue, YValue);
    MyDragSlider->SetXValue(XValue);
    MyDragSlider->SetYValue(YValue);
    // Where start and end touch the exponent is undefined; keep the one the curve has.
    Curve.SetParamPowerThrough(XValue, YValue);
  }
}
