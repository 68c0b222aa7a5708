// SPDX-License-Identifier: GPL-3.0-or-later
#include "PressureScenario.h"

#include <algorithm>
#include <array>

TPressureScenario::TPressureScenario() {
  FScenarios.push_back(std::make_unique<TEntry>());
  FScenarios.back()->Name = DefaultScenarioName(0);
}

TPressureScenario::TPressureScenario(const TPressureScenario& Other) { *this = Other; }

TPressureScenario& TPressureScenario::operator=(const TPressureScenario& Other) {
  if (this == &Other)
    return *this;
  FScenarios.resize(Other.FScenarios.size());
  for (std::size_t I = 0; I < FScenarios.size(); ++I) {
    if (!FScenarios[I])
      FScenarios[I] = std::make_unique<TEntry>();
    // Curve assignment keeps this curve's links and event.
    FScenarios[I]->Curve = Other.FScenarios[I]->Curve;
    FScenarios[I]->Name = Other.FScenarios[I]->Name;
    FScenarios[I]->Color = Other.FScenarios[I]->Color;
  }
  FCurrent = Other.FCurrent;
  FFirstYear = Other.FFirstYear;
  FLastYear = Other.FLastYear;
  FPressureRange = Other.FPressureRange;
  FAxisMin = Other.FAxisMin;
  FAxisMax = Other.FAxisMax;
  return *this;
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
  return FScenarios.size() == 1 && FScenarios[0]->Name == DefaultScenarioName(0) &&
         FScenarios[0]->Color == FirstScenarioColor;
}

void TPressureScenario::SetCurrentScenarioIndex(int Index) {
  if (Index >= 0 && Index < ScenarioCount())
    FCurrent = Index;
}

int TPressureScenario::AddScenario(const std::string& Name) {
  const int Index = ScenarioCount();
  auto Entry = std::make_unique<TEntry>();
  Entry->Curve = CurrentScenario();
  Entry->Name = Name;
  Entry->Color = DefaultScenarioColor(Index);
  FScenarios.push_back(std::move(Entry));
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
  auto Entry = std::make_unique<TEntry>();
  Entry->Curve = Curve;
  Entry->Name = Name;
  Entry->Color = Color;
  FScenarios.push_back(std::move(Entry));
}

void TPressureScenario::FitPressureAxisToScenario() {
  const double Y0 = CurrentScenario().Y0();
  const double Y1 = CurrentScenario().Y1();
  SetPressureAxisRange(0.9 * std::min(Y0, Y1), 1.1 * std::max(Y0, Y1));
}

void TPressureScenario::AddDefaultScenario() {
  // The first entry stays, so a view linked to it keeps its curve.
  FScenarios.resize(1);
  FCurrent = 0;
  FScenarios[0]->Name = DefaultScenarioName(0);
  FScenarios[0]->Color = FirstScenarioColor;
  TSugenoComplementFunction& Curve = CurrentScenario();
  Curve.SetX0(FFirstYear);
  Curve.SetX1(FLastYear);
  Curve.SetY0(0.7 * FPressureRange);
  Curve.SetY1(FPressureRange);
  Curve.SetSeriesParam(
      Curve.CalculateParam((static_cast<double>(FFirstYear) + FLastYear) / 2, 0.8 * FPressureRange));
  Curve.CreateSliders();
  FitPressureAxisToScenario();
}
