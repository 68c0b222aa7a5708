// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Alternatives.h"
#include "curves/ScenarioPressure.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The begin year of a tipping measure that does not begin: it lies after every end year, so
// no year's period holds the measure and no year is its investment year.
inline constexpr std::int32_t NeverBegins = std::numeric_limits<std::int32_t>::max();

bool HasTippingMeasures(const TMeasureList& Measures);

// The year each measure of the list begins in under one scenario, in list order. A
// year-triggered measure begins in its own begin year. The tipping measures are resolved in
// their order: each begins a lead time before the first year from FirstYear through LastYear
// in which the measures before it (every year-triggered one and the tipping ones resolved so
// far, active and in period) no longer cope with the pressure, but not before FirstYear;
// when they cope throughout, it never begins (NeverBegins).
std::vector<std::int32_t> ResolveBeginYears(const TMeasureList& Measures,
                                            const TScenarioPressure& Scenario, int FirstYear,
                                            int LastYear);

// A copy of the list in which every tipping measure begins in the year ResolveBeginYears
// gives it; everything else is as in the list (tags cleared).
TMeasureList ResolveMeasureList(const TMeasureList& Measures, const TScenarioPressure& Scenario,
                                int FirstYear, int LastYear);

// The measures of one alternative as an evaluation under one scenario takes them: the
// alternative's own list when it holds no tipping measure, else its resolved copy, which this
// keeps alive.
class TEvaluatedMeasures {
public:
  explicit TEvaluatedMeasures(const TMeasureList& Own) : FList(&Own) {}
  explicit TEvaluatedMeasures(std::shared_ptr<const TMeasureList> Resolved)
      : FList(Resolved.get()), FResolved(std::move(Resolved)) {}

  const TMeasureList& List() const { return *FList; }
  // Measure Index of the alternative begins in this year under the scenario (NeverBegins
  // when it does not begin).
  std::int32_t BeginYear(std::size_t Index) const { return (*FList)[Index]->MeasureBeginYear(); }
  bool IsResolved() const { return FResolved != nullptr; }

private:
  const TMeasureList* FList;
  std::shared_ptr<const TMeasureList> FResolved;
};

// The resolved lists of a project's alternatives, one per alternative and scenario. Each is
// checked against what it was made from (every value of the alternative's measures, a key of
// the scenario and the years) and made anew when any of it changed, so it never goes stale;
// the checks cost a walk over the measures, whatever the number of years. Safe to use from
// several threads: the lock guards only the taking and storing of shared pointers, and
// curves are evaluated and lists resolved outside it.
class TResolutionCache {
public:
  TResolutionCache() = default;
  TResolutionCache(const TResolutionCache&) = delete;
  TResolutionCache& operator=(const TResolutionCache&) = delete;

  // Measures is alternative Alternative of a project of AlternativeCount alternatives, taken
  // under scenario Scenario, whose pressure is Curve. A curve of a kind the scenario key does
  // not describe is resolved anew each time.
  std::shared_ptr<const TMeasureList> Resolved(const TMeasureList& Measures, int Alternative,
                                               int AlternativeCount, int Scenario,
                                               const TScenarioPressure& Curve, int FirstYear,
                                               int LastYear);
  void Clear();

private:
  // Everything a scenario's pressure in each year is computed from: the numbers its curve's
  // value depends on, and the years. Compared bit for bit, so the same key means the same
  // pressure in every year: a curve's numbers, or yearly values (the curve's numbers then 0).
  struct TScenarioKey {
    double X0 = 0;
    double Y0 = 0;
    double X1 = 0;
    double Y1 = 0;
    double SeriesParam = 0;
    std::vector<int> SeriesYears;
    std::vector<double> SeriesValues;
    int FirstYear = 0;
    int LastYear = -1;
    bool operator==(const TScenarioKey& Other) const;
  };
  static std::optional<TScenarioKey> KeyOf(const TScenarioPressure& Curve, int FirstYear,
                                           int LastYear);

  struct TEntry {
    std::vector<std::int32_t> StoredBegins;
    std::shared_ptr<const TMeasureList> Resolved;
  };
  struct TScenarioSlot {
    TScenarioKey Key;
    // The scenario's pressure in each year of the key's years; none while the slot is empty.
    std::shared_ptr<const std::vector<double>> Pressure;
    std::vector<std::shared_ptr<const TEntry>> Alternatives;
  };
  std::mutex FMutex;
  std::vector<TScenarioSlot> FScenarios;
};
