// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Ensemble.h"
#include "curves/Function.h"
#include "curves/ScenarioPressure.h"
#include "curves/Series.h"
#include "formats/Colors.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// How a scenario gives its pressure: by its curve, or by yearly values.
enum class TScenarioKind { Curve, Series };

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
  // A scenario of yearly values keeps its curve values, so that turning it back into a curve
  // restores the curve.
  TScenarioKind ScenarioKind(int Index) const { return FScenarios[Index].Kind; }
  void SetScenarioKind(int Index, TScenarioKind Kind) { FScenarios[Index].Kind = Kind; }
  bool IsSeriesScenario(int Index) const { return ScenarioKind(Index) == TScenarioKind::Series; }
  const TSeriesPoints& ScenarioSeries(int Index) const { return FScenarios[Index].Series; }
  void SetScenarioSeries(int Index, TSeriesPoints Series) {
    FScenarios[Index].Series = std::move(Series);
  }
  // Makes a scenario one of yearly values: the curve's values in the first year, in every
  // year divisible by 10 in between and in the last year, so its pressure does not move.
  void ConvertToSeries(int Index);
  // Makes a scenario a curve again, the curve it kept; its yearly values go.
  void ConvertToCurve(int Index);
  // The scenario's pressure in every year, as every evaluation reads it.
  TScenarioPressure Pressure(int Index) const;
  TScenarioPressure CurrentPressure() const { return Pressure(FCurrent); }
  // The least and the greatest pressure of a scenario: a curve's end values, or yearly values
  // from the first year to the last.
  std::pair<double, double> PressureExtent(int Index) const;
  // Draws a scenario's pressure into a chart series in one fill: a curve as it draws itself,
  // yearly values in every year from the first to the last.
  void CalculateSeriesValues(int Index, TLineSeries& Series) const;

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
  // Removes a scenario unless it is the last one or the base of a sampled ensemble; the one
  // before it becomes current, or the new first one. The ensemble keeps its base.
  bool DeleteScenario(int Index);
  // Appends a scenario as read from a file; the current one stays.
  void AppendScenario(const TSugenoComplementFunction& Curve, const std::string& Name,
                      TColor Color);
  // Appends a scenario of yearly values, with the curve values Curve; the current one stays.
  void AppendSeriesScenario(const TSugenoComplementFunction& Curve, TSeriesPoints Series,
                            const std::string& Name, TColor Color);

  // The project's ensemble of futures, if it has one. A sampled ensemble's base is a curve
  // scenario of this list: it can be neither deleted nor given yearly values while it is.
  const std::optional<TEnsemble>& Ensemble() const { return FEnsemble; }
  void SetEnsemble(std::optional<TEnsemble> Ensemble) { FEnsemble = std::move(Ensemble); }
  bool IsEnsembleBase(int Index) const;
  // Whether Index is a scenario a sampled ensemble can be drawn from: a curve whose X0
  // differs from its X1.
  bool CanBeEnsembleBase(int Index) const;
  // The ensemble's members, drawn or read; the ensemble must have a valid base.
  TEnsembleMembers EnsembleMembers() const;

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
  // [0.9 x the lower end value, 1.1 x the upper end value] of the current scenario; for
  // yearly values, the least and greatest pressure from the first year to the last.
  void FitPressureAxisToScenario();

  // One scenario, "Scenario", current: the default curve, 70 % of the range in the first
  // year, 80 % in the middle, 100 % in the last.
  void AddDefaultScenario();
  double ScenarioValue(double X) const { return CurrentPressure().CalculateYValue(X); }

private:
  struct TEntry {
    TSugenoComplementFunction Curve;
    std::string Name;
    TColor Color = FirstScenarioColor;
    TScenarioKind Kind = TScenarioKind::Curve;
    TSeriesPoints Series;
  };
  std::vector<TEntry> FScenarios;
  int FCurrent = 0;
  std::optional<TEnsemble> FEnsemble;
  int FFirstYear = 2019;
  int FLastYear = 2100;
  double FPressureRange = 1000;
  double FAxisMin = 10;
  double FAxisMax = 457.5;
};
