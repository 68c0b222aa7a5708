// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/Function.h"
#include "formats/Colors.h"

#include <string>
#include <vector>

// The pressure scenarios of a project, in order, one of them current, and the frame the
// editor shows them in. There is always at least one.
class TPressureScenario {
public:
  TPressureScenario();

  // The default name and colour of the scenario at a 0-based position.
  static std::string DefaultScenarioName(int Index);
  static TColor DefaultScenarioColor(int Index);
  static constexpr TColor FirstScenarioColor = 4227327;

  int ScenarioCount() const { return static_cast<int>(FScenarios.size()); }
  TSugenoComplementFunction& Scenario(int Index) { return FScenarios[Index].Curve; }
  const TSugenoComplementFunction& Scenario(int Index) const { return FScenarios[Index].Curve; }
  const std::string& ScenarioName(int Index) const { return FScenarios[Index].Name; }
  void SetScenarioName(int Index, const std::string& Name) { FScenarios[Index].Name = Name; }
  TColor ScenarioColor(int Index) const { return FScenarios[Index].Color; }
  void SetScenarioColor(int Index, TColor Color) { FScenarios[Index].Color = Color; }
  // Whether the list is the one default scenario, unnamed and uncoloured by the user:
  // such a project is written as it was before there were several.
  bool IsSingleDefault() const;

  TSugenoComplementFunction& CurrentScenario() { return Scenario(FCurrent); }
  const TSugenoComplementFunction& CurrentScenario() const { return Scenario(FCurrent); }
  int CurrentScenarioIndex() const { return FCurrent; }
  // An index outside the list is ignored.
  void SetCurrentScenarioIndex(int Index);

  // Appends a copy of the current curve with that name and the default colour of its
  // position; it becomes current. Returns its index.
  int AddScenario(const std::string& Name);
  // Removes a scenario unless it is the last one; the one before it becomes current, or
  // the new first one.
  bool DeleteScenario(int Index);
  // Appends a scenario as read from a file; the current one stays.
  void AppendScenario(const TSugenoComplementFunction& Curve, const std::string& Name,
                      TColor Color);

  int FirstYear() const { return FFirstYear; }
  void SetFirstYear(int Value) { FFirstYear = Value; }
  int LastYear() const { return FLastYear; }
  void SetLastYear(int Value) { FLastYear = Value; }
  double PressureRange() const { return FPressureRange; }
  void SetPressureRange(double Value) { FPressureRange = Value; }

  // Range of the pressure (left) axis, shared by every scenario; the result views take its
  // maximum.
  double PressureAxisMinValue() const { return FAxisMin; }
  double PressureAxisMaxValue() const { return FAxisMax; }
  void SetPressureAxisRange(double Min, double Max) {
    FAxisMin = Min;
    FAxisMax = Max;
  }
  // [0.9 x the lower end value, 1.1 x the upper end value] of the current scenario.
  void FitPressureAxisToScenario();

  // One scenario, "Scenario", current: the default curve, 70 % of the range in the first
  // year, 80 % in the middle, 100 % in the last.
  void AddDefaultScenario();
  double ScenarioValue(double X) const { return CurrentScenario().CalculateYValue(X); }

private:
  struct TEntry {
    TSugenoComplementFunction Curve;
    std::string Name;
    TColor Color = FirstScenarioColor;
  };
  std::vector<TEntry> FScenarios;
  int FCurrent = 0;
  int FFirstYear = 2019;
  int FLastYear = 2100;
  double FPressureRange = 1000;
  double FAxisMin = 10;
  double FAxisMax = 457.5;
};
