#pragma once

#include "curves/Function.h"

// The one pressure scenario of a project and the frame its editor shows it in.
class TPressureScenario {
public:
  TSugenoComplementFunction& CurrentScenario() { return MyOneScenario; }
  const TSugenoComplementFunction& CurrentScenario() const { return MyOneScenario; }
  int CurrentScenarioIndex() const { return 0; }

  int FirstYear() const { return FFirstYear; }
  void SetFirstYear(int Value) { FFirstYear = Value; }
  int LastYear() const { return FLastYear; }
  void SetLastYear(int Value) { FLastYear = Value; }
  double PressureRange() const { return FPressureRange; }
  void SetPressureRange(double Value) { FPressureRange = Value; }

  // Range of the pressure (left) axis; the result views take its maximum.
  double PressureAxisMinValue() const { return FAxisMin; }
  double PressureAxisMaxValue() const { return FAxisMax; }
  void SetPressureAxisRange(double Min, double Max) {
    FAxisMin = Min;
    FAxisMax = Max;
  }
  // [0.9 x the lower end value, 1.1 x the upper end value].
  void FitPressureAxisToScenario();

  // The default curve: 70 % of the range in the first year, 80 % in the middle, 100 % last.
  void AddDefaultScenario();
  double ScenarioValue(double X) const { return MyOneScenario.CalculateYValue(X); }

private:
  TSugenoComplementFunction MyOneScenario;
  int FFirstYear = 2019;
  int FLastYear = 2100;
  double FPressureRange = 1000;
  double FAxisMin = 10;
  double FAxisMax = 457.5;
};
