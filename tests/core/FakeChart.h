// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/ChartLink.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Test doubles for what a curve needs from a chart: linear axes, a canvas that logs what it
// is asked to paint, and a series that keeps the points of its last fill.

// Every call in order, as "Name" or "Name a b c d".
class TFakeCanvas : public TCanvas {
public:
  std::vector<std::string> Log;

  void SetPenWidth(int Width) override { Log.push_back("PenWidth " + std::to_string(Width)); }
  void SetPenColor(std::int32_t Color) override {
    Log.push_back("PenColor " + std::to_string(Color));
  }
  void SetPenSolid() override { Log.push_back("PenSolid"); }
  void SetBrushColor(std::int32_t Color) override {
    Log.push_back("BrushColor " + std::to_string(Color));
  }
  void Rectangle(int Left, int Top, int Right, int Bottom) override {
    Log.push_back("Rectangle " + Box(Left, Top, Right, Bottom));
  }
  void Ellipse(int Left, int Top, int Right, int Bottom) override {
    Log.push_back("Ellipse " + Box(Left, Top, Right, Bottom));
  }

  static std::string Box(int Left, int Top, int Right, int Bottom) {
    return std::to_string(Left) + " " + std::to_string(Top) + " " + std::to_string(Right) + " " +
           std::to_string(Bottom);
  }
};

// Bottom axis: value XMin at pixel XPixelMin, XMax at XPixelMax. Left axis: value YMin at
// pixel YPixelMin, YMax at YPixelMax (give YPixelMin > YPixelMax for y growing downward).
class TFakeChart : public TChart {
public:
  TFakeChart(double AXMin, double AXMax, double AXPixelMin, double AXPixelMax, double AYMin,
             double AYMax, double AYPixelMin, double AYPixelMax)
      : XMin(AXMin), XMax(AXMax), XPixelMin(AXPixelMin), XPixelMax(AXPixelMax), YMin(AYMin),
        YMax(AYMax), YPixelMin(AYPixelMin), YPixelMax(AYPixelMax) {}

  double BottomValueToPixel(double Value) const override {
    return Map(Value, XMin, XMax, XPixelMin, XPixelMax);
  }
  double BottomPixelToValue(double Pixel) const override {
    return Map(Pixel, XPixelMin, XPixelMax, XMin, XMax);
  }
  double LeftValueToPixel(double Value) const override {
    return Map(Value, YMin, YMax, YPixelMin, YPixelMax);
  }
  double LeftPixelToValue(double Pixel) const override {
    return Map(Pixel, YPixelMin, YPixelMax, YMin, YMax);
  }
  TCanvas* Canvas() override { return &FakeCanvas; }

  int XPixel(double Value) const {
    return static_cast<int>(std::lround(BottomValueToPixel(Value)));
  }
  int YPixel(double Value) const { return static_cast<int>(std::lround(LeftValueToPixel(Value))); }

  TFakeCanvas FakeCanvas;
  double XMin, XMax, XPixelMin, XPixelMax;
  double YMin, YMax, YPixelMin, YPixelMax;

private:
  static double Map(double V, double From0, double From1, double To0, double To1) {
    return To0 + (V - From0) * (To1 - To0) / (From1 - From0);
  }
};

// Keeps the points of the last fill and counts the fills. With Journal set, each fill also
// appends "refill" there, so tests can see it in order with other events.
class TFakeSeries : public TLineSeries {
public:
  void ReplacePoints(std::span<const TSeriesPoint> NewPoints) override {
    Points.assign(NewPoints.begin(), NewPoints.end());
    ++Fills;
    if (Journal)
      Journal->push_back("refill");
  }

  std::vector<TSeriesPoint> Points;
  int Fills = 0;
  std::vector<std::string>* Journal = nullptr;
};
