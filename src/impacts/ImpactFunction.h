// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/Function.h"
#include "formats/Colors.h"

#include <optional>

// One impact function (percentage affected by excess pressure) and its excess axis.
class TImpactFunction {
public:
  // None until CreateScenarios has run.
  TSMFFunction* MyImpactFunction() { return FFunction ? &*FFunction : nullptr; }
  const TSMFFunction* MyImpactFunction() const { return FFunction ? &*FFunction : nullptr; }

  int FirstYear() const { return FFirstYear; }
  void SetFirstYear(int Value) { FFirstYear = Value; }
  int LastYear() const { return FLastYear; }
  void SetLastYear(int Value) { FLastYear = Value; }
  TColor SeriesColor() const { return FSeriesColor; }

  // A fresh curve from 0 to 100 % over 0..1000 with the given start and end of the rise.
  void CreateScenarios(double ParamA, double ParamB, TColor SeriesColor);

  double PressureAxisMaxValue() const { return FPressureAxisMaxValue; }
  // Moves the excess axis and the curve's X1 with it; an end beyond it is pulled back.
  void SetPressureAxisMaxValue(double Value);

  double ImpactValue(double Excess) const;

  // Sets the parameters read from a file, fitted into the current excess axis.
  void SetParametersWithinAxis(double A, double B, double P);

private:
  std::optional<TSMFFunction> FFunction;
  int FFirstYear = 2019;
  int FLastYear = 2100;
  TColor FSeriesColor = clBlack;
  double FPressureAxisMaxValue = 1000;
};
