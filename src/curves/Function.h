// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartLink.h"

// A curve y = f(x) over [X0, X1]: numbers only. The handles that shape it on a chart belong to
// the editor of the view that shows it (CurveEditor.h), so a curve copies and assigns as a
// plain value.
class TFunction {
public:
  TFunction() = default;
  TFunction(const TFunction&) = default;
  TFunction& operator=(const TFunction&) = default;
  virtual ~TFunction() = default;
  bool operator==(const TFunction&) const = default;

  double X0() const { return FX0; }
  double Y0() const { return FY0; }
  double X1() const { return FX1; }
  double Y1() const { return FY1; }
  void SetX0(double Value) { FX0 = Value; }
  void SetY0(double Value) { FY0 = Value; }
  void SetX1(double Value) { FX1 = Value; }
  void SetY1(double Value) { FY1 = Value; }

  virtual double CalculateYValue(double XValue) const = 0;
  // The inverse, where a kind has one; NaN otherwise.
  virtual double CalculateXValue(double YValue) const;

  // Samples 101 evenly spaced points from X0 to X1 into the series in one call.
  void CalculateSeriesValues(TLineSeries& MySeries) const;

private:
  double FX0 = 0;
  double FY0 = 0;
  double FX1 = 1;
  double FY1 = 1;
};

// Limits V to [Lo, Hi]: max first, then min, so Hi wins when Lo > Hi.
double LimitTo(double V, double Lo, double Hi);

// The pressure development: a monotone curve whose bend is the Sugeno lambda.
class TSugenoComplementFunction : public TFunction {
public:
  bool operator==(const TSugenoComplementFunction&) const = default;

  double SeriesParam() const { return FSeriesParam; }
  void SetSeriesParam(double Value) { FSeriesParam = Value; }

  double CalculateYValue(double XValue) const override;
  // The lambda for which the curve passes through the point; not stored.
  double CalculateParam(double XValue, double YValue) const;
  // Bends the curve through the point; a point that gives no valid lambda (not finite, or
  // -1 and below) keeps the lambda it has. False when it was kept.
  bool SetSeriesParamThrough(double XValue, double YValue);
  // Brings a point into the box of the curve's ends, 0.01 inside on both axes: a bend through
  // it has a valid lambda as long as the rise is wider than that.
  void LimitBendPoint(double& XValue, double& YValue) const;

private:
  double FSeriesParam = 0;
};

// The impact functions: Y0 up to ParamA, an S-shaped rise to Y1 at ParamB, shaped by a power.
class TSMFFunction : public TFunction {
public:
  bool operator==(const TSMFFunction&) const = default;

  double ParamA() const { return FParamA; }
  double ParamB() const { return FParamB; }
  double ParamPower() const { return FParamPower; }
  void SetParamA(double Value) { FParamA = Value; }
  void SetParamB(double Value) { FParamB = Value; }
  void SetParamPower(double Value) { FParamPower = Value; }

  double CalculateYValue(double XValue) const override;
  double CalculateXValue(double YValue) const override;
  // The S-shaped rise from 0 to 1 between ParamA and ParamB.
  double S(double X) const;
  // The exponent for which the curve passes through the point.
  double PowerThrough(double XValue, double YValue) const;
  // Shapes the curve through the point; where no sound exponent does (not finite, or 0 and
  // below, as where start and end touch) the curve keeps the one it has. False when it was
  // kept.
  bool SetParamPowerThrough(double XValue, double YValue);
  // Where start, end and shape point may go: one hundredth of the intervals inside the ends
  // and apart from each other, so the start stays before the end and the exponent defined.
  double LimitParamA(double XValue) const;
  double LimitParamB(double XValue) const;
  void LimitShapePoint(double& XValue, double& YValue) const;

private:
  double FParamA = 0;
  double FParamB = 1;
  double FParamPower = 1;
};
