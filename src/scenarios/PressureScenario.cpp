// SPDX-License-Identifier: GPL-3.0-or-later
#include "PressureScenario.h"

#include <algorithm>
#include <array>

TPressureScenario::TPressureScenario() {
  FScenarios.push_back({TSugenoComplementFunction(), DefaultScenarioName(0), FirstScenarioColor});
}

std::string TPressureScenario::DefaultScenarioName(int Index) {
  return Index == 0 ? "Scenario" : "Scenario " + std::to_string(Index + 1);
}

TColor TPressureScenario::DefaultScenarioColor(int Index) {
  static constexpr std::array<TColor, 8> Colors = {0xFF0000, 0x008000, 0x800080, 0x808000,
                                                   0x000080, 0x008080, 0x800000, 0xFF00FF};
  return Index <= 0 ? FirstScenarioColor : Colors[static_cast<std::size_t>(Index - 1) % 8];
}

bool TPressureScenario::IsSingleDefault() const {
  return FScenarios.size() == 1 && FScenarios[0].Name == DefaultScenarioName(0) &&
         FScenarios[0].Color == FirstScenarioColor;
}

void TPressureScenario::SetCurrentScenarioIndex(int Index) {
  if (Index >= 0 && Index < ScenarioCount())
    FCurrent = Index;
}

int TPressureScenario::AddScenario(const std::string& Name) {
  const int Index = ScenarioCount();
  FScenarios.push_back({CurrentScenario(), Name, DefaultScenarioColor(Index)});
  FCurrent = Index;
  return Index;
}

bool TPressureScenario::DeleteScenario(int Index) {
  if (ScenarioCount() <= 1 || Index < 0 || Index >= ScenarioCount())
    return false;
  FScenarios.erase(FScenarios.begin() + Index);
  FCurrent = std::max(Index - 1, 0);
  return true;
}

void TPressureScenario::AppendScenario(const TSugenoComplementFunction& Curve,
                                       const std::string& Name, TColor Color) {
  FScenarios.push_back({Curve, Name, Color});
}

void TPressureScenario::FitPressureAxisToScenario() {
  const double Y0 = CurrentScenario().Y0();
  const double Y1 = CurrentScenario().Y1();
  SetPressureAxisRange(0.9 * std::min(Y0, Y1), 1.1 * std::max(Y0, Y1));
}

void TPressureScenario::AddDefaultScenario() {
  FScenarios.resize(1);
  FCurrent = 0;
  FScenarios[0].Name = DefaultScenarioName(0);
  FScenarios[0].Color = FirstScenarioColor;
  TSugenoComplementFunction& Curve = CurrentScenario();
  Curve.SetX0(FFirstYear);
  Curve.SetX1(FLastYear);
  Curve.SetY0(0.7 * FPressureRange);
  Curve.SetY1(FPressureRange);
  Curve.SetSeriesParam(
      Curve.CalculateParam((static_cast<double>(FFirstYear) + FLastYear) / 2, 0.8 * FPressureRange));
  FitPressureAxisToScenario();
}
