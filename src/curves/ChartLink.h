// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

// What a curve needs from the chart that shows it. The program's chart adapter implements
// these; tests implement them with plain linear mappings.

struct TSeriesPoint {
  double X;
  double Y;
};

// A line series that takes all its points in one call.
class TLineSeries {
public:
  virtual ~TLineSeries() = default;
  virtual void ReplacePoints(std::span<const TSeriesPoint> Points) = 0;
};

class TCanvas {
public:
  virtual ~TCanvas() = default;
  virtual void SetPenWidth(int Width) = 0;
  virtual void SetPenColor(std::int32_t Color) = 0;
  virtual void SetPenSolid() = 0;
  virtual void SetBrushColor(std::int32_t Color) = 0;
  virtual void Rectangle(int Left, int Top, int Right, int Bottom) = 0;
  virtual void Ellipse(int Left, int Top, int Right, int Bottom) = 0;
};

// Value and pixel of the bottom and the left axis, and a canvas to paint handles on.
class TChart {
public:
  virtual ~TChart() = default;
  virtual double BottomValueToPixel(double Value) const = 0;
  virtual double BottomPixelToValue(double Pixel) const = 0;
  virtual double LeftValueToPixel(double Value) const = 0;
  virtual double LeftPixelToValue(double Pixel) const = 0;
  virtual TCanvas* Canvas() = 0;
};
