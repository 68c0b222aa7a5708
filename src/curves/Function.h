// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartLink.h"
#include "Slider.h"

#include <functional>
#include <memory>

// A curve y = f(x) over [X0, X1], shaped by three handles on the chart that shows it.
// Copying a curve copies its numbers only: a copy has no links, handles or event. Assigning
// keeps the target's links and event (the view that shows it) and drops its handles, which
// the view creates anew.
class TFunction {
public:
  TFunction();
  TFunction(const TFunction& Other);
  TFunction& operator=(const TFunction& Other);
  virtual ~TFunction();

  double X0() const { return FX0; }
  double Y0() const { return FY0; }
  double X1() const { return FX1; }
  double Y1() const { return FY1; }
  void SetX0(double Value);
  void SetY0(double Value);
  void SetX1(double Value);
  void SetY1(double Value);

  TChart* LinkedChart() const { return FLinkedChart; }
  void SetLinkedChart(TChart* Chart) { FLinkedChart = Chart; }
  TLineSeries* LinkedSeries() const { return FLinkedSeries; }
  void SetLinkedSeries(TLineSeries* Series);

  // Raised on every change of the curve.
  std::function<void(TFunction& Sender)> OnCalculateFunctionValues;

  virtual void CreateSliders() = 0;
  virtual void DrawOnChart() const = 0;
  virtual void MouseDown(int X, int Y) = 0;
  virtual void MouseMove(int X, int Y) = 0;
  void MouseUp(int X, int Y);
  virtual double CalculateYValue(double XValue) const = 0;
  // The inverse, where a kind has one; NaN otherwise.
  virtual double CalculateXValue(double YValue) const;

  // Samples 101 evenly spaced points from X0 to X1 into the series in one call.
  void CalculateSeriesValues(TLineSeries& MySeries) const;
  bool SliderDragging() const { return MyDragSlider != nullptr; }

  TSlider* MyDragSlider = nullptr;

protected:
  void Changed();
  std::unique_ptr<TSlider> NewSlider(double XValue) const;
  // Pixel to value on the linked chart's axes; false without a chart.
  bool PixelToValue(int X, int Y, double& XValue, double& YValue) const;

private:
  double FX0 = 0;
  double FY0 = 0;
  double FX1 = 1;
  double FY1 = 1;
  TChart* FLinkedChart = nullptr;
  TLineSeries* FLinkedSeries = nullptr;
};

// Limits V to [Lo, Hi]: max first, then min, so Hi wins when Lo > Hi.
double LimitTo(double V, double Lo, double Hi);

// The pressure development: a monotone curve whose bend is the Sugeno lambda.
class TSugenoComplementFunction : public TFunction {
public:
  TSugenoComplementFunction();
  TSugenoComplementFunction(const TSugenoComplementFunction& Other);
  TSugenoComplementFunction& operator=(const TSugenoComplementFunction& Other);

  double SeriesParam() const { return FSeriesParam; }
  void SetSeriesParam(double Value);

  void CreateSliders() override;
  void DrawOnChart() const override;
  void MouseDown(int X, int Y) override;
  void MouseMove(int X, int Y) override;
  double CalculateYValue(double XValue) const override;
  // The lambda for which the curve passes through the point; not stored.
  double CalculateParam(double XValue, double YValue) const;
  // Bends the curve through the point; a point that gives no valid lambda (not finite, or
  // -1 and below) keeps the lambda it has. False when it was kept.
  bool SetSeriesParamThrough(double XValue, double YValue);

  TSlider* MySliderParam() const { return FSliderParam.get(); }
  TSlider* MySliderY1() const { return FSliderY1.get(); }
  TSlider* MySliderY0() const { return FSliderY0.get(); }

private:
  double FSeriesParam = 0;
  std::unique_ptr<TSlider> FSliderParam;
  std::unique_ptr<TSlider> FSliderY1;
  std::unique_ptr<TSlider> FSliderY0;
};

// The impact functions: Y0 up to ParamA, an S-shaped rise to Y1 at ParamB, shaped by a power.
class TSMFFunction : public TFunction {
public:
  TSMFFunction();
  TSMFFunction(const TSMFFunction& Other);
  TSMFFunction& operator=(const TSMFFunction& Other);

  double ParamA() const { return FParamA; }
  double ParamB() const { return FParamB; }
  double ParamPower() const { return FParamPower; }
  void SetParamA(double Value);
  void SetParamB(double Value);
  void SetParamPower(double Value);

  void CreateSliders() override;
  void DrawOnChart() const override;
  void MouseDown(int X, int Y) override;
  void MouseMove(int X, int Y) override;
  double CalculateYValue(double XValue) const override;
  double CalculateXValue(double YValue) const override;
  // The S-shaped rise from 0 to 1 between ParamA and ParamB.
  double S(double X) const;
  // The exponent for which the curve passes through the point.
  double PowerThrough(double XValue, double YValue) const;

  TSlider* MySliderParamA() const { return FSliderParamA.get(); }
  TSlider* MySliderParamB() const { return FSliderParamB.get(); }
  TSlider* MySliderParamPower() const { return FSliderParamPower.get(); }

private:
  double FParamA = 0;
  double FParamB = 1;
  double FParamPower = 1;
  std::unique_ptr<TSlider> FSliderParamA;
  std::unique_ptr<TSlider> FSliderParamB;
  std::unique_ptr<TSlider> FSliderParamPower;
};
