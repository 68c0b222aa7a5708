// SPDX-License-Identifier: GPL-3.0-or-later
#include "PressureScenario.h"

#include <algorithm>
#include <array>

// Holds a project's pressure scenarios as a list of entries, each with a curve, a name, a colour,
// a kind and yearly values, addressed by 0-based index, with one index current. The constructor
// starts the list with one curve scenario under the first default name and colour, and
// DeleteScenario refuses to remove the last, so the list stays non-empty. Kind decides whether
// Pressure, PressureExtent and CalculateSeriesValues read the curve or the yearly values, while
// the other part is kept. A sampled ensemble's base index is guarded against deletion and is
// shifted or reset when entries are removed.
TPressureScenario::TPressureScenario() {
  FScenarios.push_back({TSugenoComplementFunction(),
                        DefaultScenarioName(0),
                        FirstScenarioColor,
                        TScenarioKind::Curve,
                        {}});
}

// Position 0 gives the bare name; others are numbered from 1, so Index 2 gives "Scenario 3".
std::string TPressureScenario::DefaultScenarioName(int Index) {
  return Index == 0 ? "Scenario" : "Scenario " + std::to_string(Index + 1);
}

TColor TPressureScenario::DefaultScenarioColor(int Index) {
  static constexpr std::array<TColor, 8> Colors = {0xFF0000, 0x008000, 0x800080, 0x808000,
                                                   0x000080, 0x008080, 0x800000, 0xFF00FF};
  // Position 0 or below takes FirstScenarioColor; higher ones cycle through the eight colours, so
  // Index 1 and Index 9 both take the first of the table.
  return Index <= 0 ? FirstScenarioColor : Colors[static_cast<std::size_t>(Index - 1) % 8];
}

bool TPressureScenario::IsSingleDefault() const {
  // The curve's own values are not compared: only count, name, colour and kind.
  return FScenarios.size() == 1 && FScenarios[0].Name == DefaultScenarioName(0) &&
         FScenarios[0].Color == FirstScenarioColor && FScenarios[0].Kind == TScenarioKind::Curve;
}

void TPressureScenario::ConvertToSeries(int Index) {
  TEntry& Entry = FScenarios[Index];
  TSeriesPoints Points;
  auto Add = [&](int Year) {
    Points.Years.push_back(Year);
    Points.Values.push_back(Entry.Curve.CalculateYValue(Year));
  };
  // Years run from the first year, through each multiple of 10 above it and below the last year,
  // to the last year: 2019 to 2100 gives 2019, 2020, 2030 ... 2090, 2100, and starting at 2020
  // gives 2020, 2030, so no year is added twice; equal first and last years give one point.
  Add(FFirstYear);
  for (int Year = (FFirstYear / 10 + 1) * 10; Year < FLastYear; Year += 10)
    Add(Year);
  if (FLastYear > FFirstYear)
    Add(FLastYear);
  Entry.Series = std::move(Points);
  Entry.Kind = TScenarioKind::Series;
}

void TPressureScenario::ConvertToCurve(int Index) {
  FScenarios[Index].Kind = TScenarioKind::Curve;
  FScenarios[Index].Series = {};
}

std::pair<double, double> TPressureScenario::PressureExtent(int Index) const {
  const TEntry& Entry = FScenarios[Index];
  // A curve's extent comes from its two end values only; yearly values are sampled at every whole
  // year through Pressure.
  if (Entry.Kind == TScenarioKind::Curve)
    return {std::min(Entry.Curve.Y0(), Entry.Curve.Y1()),
            std::max(Entry.Curve.Y0(), Entry.Curve.Y1())};
  const TScenarioPressure Pressure = this->Pressure(Index);
  double Least = Pressure.CalculateYValue(FFirstYear);
  double Greatest = Least;
  for (int Year = FFirstYear + 1; Year <= FLastYear; ++Year) {
    const double Value = Pressure.CalculateYValue(Year);
    Least = std::min(Least, Value);
    Greatest = std::max(Greatest, Value);
  }
  return {Least, Greatest};
}

void TPressureScenario::CalculateSeriesValues(int Index, TLineSeries& Series) const {
  const TEntry& Entry = FScenarios[Index];
  if (Entry.Kind == TScenarioKind::Curve) {
    Entry.Curve.CalculateSeriesValues(Series);
    return;
  }
  std::vector<TSeriesPoint> Points;
  // The max with 0 keeps a last year before the first from giving a negative size; the loop then
  // adds no points.
  Points.reserve(static_cast<std::size_t>(std::max(FLastYear - FFirstYear + 1, 0)));
  std::size_t Hint = 0;
  for (int Year = FFirstYear; Year <= FLastYear; ++Year)
    Points.push_back({static_cast<double>(Year), SeriesValue(Entry.Series.View(), Year, Hint)});
  Series.ReplacePoints(Points);
}

TScenarioPressure TPressureScenario::Pressure(int Index) const {
  const TEntry& Entry = FScenarios[Index];
  if (Entry.Kind == TScenarioKind::Series)
    return TScenarioPressure(Entry.Series.View());
  return TScenarioPressure(Entry.Curve);
}

void TPressureScenario::SetCurrentScenarioIndex(int Index) {
  if (Index >= 0 && Index < ScenarioCount())
    FCurrent = Index;
}

int TPressureScenario::AddScenario(const std::string& Name) {
  const int Index = ScenarioCount();
  const TEntry& Current = FScenarios[FCurrent];
  // The copy takes the current entry's curve, kind and yearly values, but the colour of its new
  // position.
  FScenarios.push_back(
      {Current.Curve, Name, DefaultScenarioColor(Index), Current.Kind, Current.Series});
  FCurrent = Index;
  return Index;
}

bool TPressureScenario::DeleteScenario(int Index) {
  if (ScenarioCount() <= 1 || Index < 0 || Index >= ScenarioCount() || IsEnsembleBase(Index))
    return false;
  FScenarios.erase(FScenarios.begin() + Index);
  // A sampled ensemble's base above the removed index moves down with its scenario: deleting index
  // 1 with base 3 leaves base 2.
  if (FEnsemble && FEnsemble->Kind == TEnsembleKind::Sampled && FEnsemble->Base > Index)
    --FEnsemble->Base;
  FCurrent = std::max(Index - 1, 0);
  return true;
}

void TPressureScenario::AppendScenario(const TSugenoComplementFunction& Curve,
                                       const std::string& Name, TColor Color) {
  FScenarios.push_back({Curve, Name, Color, TScenarioKind::Curve, {}});
}

void TPressureScenario::AppendSeriesScenario(const TSugenoComplementFunction& Curve,
                                             TSeriesPoints Series, const std::string& Name,
                                             TColor Color) {
  FScenarios.push_back({Curve, Name, Color, TScenarioKind::Series, std::move(Series)});
}

bool TPressureScenario::IsEnsembleBase(int Index) const {
  return FEnsemble && FEnsemble->Kind == TEnsembleKind::Sampled && FEnsemble->Base == Index;
}

bool TPressureScenario::CanBeEnsembleBase(int Index) const {
  return Index >= 0 && Index < ScenarioCount() && !IsSeriesScenario(Index) &&
         Scenario(Index).X0() != Scenario(Index).X1();
}

TEnsembleMembers TPressureScenario::EnsembleMembers() const {
  const TEnsemble& E = *FEnsemble;
  if (E.Kind == TEnsembleKind::Sampled && CanBeEnsembleBase(E.Base))
    return TEnsembleMembers(E, Scenario(E.Base).X0(), Scenario(E.Base).X1());
  // FEnsemble must hold a value. Without a usable sampled base, members are made over 0 to 1
  // instead of the base curve's X0 to X1.
  return TEnsembleMembers(E, 0, 1);
}

void TPressureScenario::FitPressureAxisToScenario() {
  const auto [Least, Greatest] = PressureExtent(FCurrent);
  // For an extent of 200 to 500 the axis becomes 180 to 550.
  SetPressureAxisRange(0.9 * Least, 1.1 * Greatest);
}

void TPressureScenario::AddDefaultScenario() {
  FScenarios.resize(1);
  // The ensemble stays; a sampled one is drawn from the one scenario left.
  if (FEnsemble && FEnsemble->Kind == TEnsembleKind::Sampled)
    FEnsemble->Base = 0;
  FCurrent = 0;
  FScenarios[0].Name = DefaultScenarioName(0);
  FScenarios[0].Color = FirstScenarioColor;
  FScenarios[0].Kind = TScenarioKind::Curve;
  FScenarios[0].Series = {};
  TSugenoComplementFunction& Curve = CurrentScenario();
  Curve.SetX0(FFirstYear);
  Curve.SetX1(FLastYear);
  Curve.SetY0(0.7 * FPressureRange);
  Curve.SetY1(FPressureRange);
  // With a range of 1000 over 2019 to 2100 the curve runs from 700 to 1000 and its bend goes
  // through 800 at 2059.5; the axis then fits 630 to 1100.
  Curve.SetSeriesParam(Curve.CalculateParam((static_cast<double>(FFirstYear) + FLastYear) / 2,
                                            0.8 * FPressureRange));
  FitPressureAxisToScenario();
}
