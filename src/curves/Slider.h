// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartLink.h"

enum class TShape { ssRectangle = 0, ssCircle = 1 };

// A draggable handle: a point in the chart's value space drawn as a square or circle.
class TSlider {
public:
  double XValue() const { return FXValue; }
  void SetXValue(double Value) { FXValue = Value; }
  double YValue() const { return FYValue; }
  void SetYValue(double Value) { FYValue = Value; }
  int Size() const { return FSize; }
  void SetSize(int Value) { FSize = Value; }
  TChart* Chart() const { return FChart; }
  void SetChart(TChart* Value) { FChart = Value; }
  TShape Shape() const { return FShape; }
  void SetShape(TShape Value) { FShape = Value; }

  void DrawOnChart() const;
  bool CoordInSlider(int MyX, int MyY) const;

  static constexpr std::int32_t PenColor = 8388736; // purple
  static constexpr std::int32_t BrushColor = 65535; // yellow

private:
  bool CentrePixel(int& PX, int& PY) const;

  double FXValue = 0;
  double FYValue = 0;
  int FSize = 30;
  TChart* FChart = nullptr;
  TShape FShape = TShape::ssCircle;
};
