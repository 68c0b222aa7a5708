// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tipping.h"

#include "measures/YearSums.h"

namespace {

// Without tipping measures the capacity and the decrease of hazard do not depend on the
// scenario: the table sums them once per alternative and year and scans every scenario over
// the sums.
struct TCopingByYear {
  // Both vectors have one entry per year, with index 0 standing for the first year.
  std::vector<double> DecreaseHazard;
  std::vector<double> Capacity;
};

TCopingByYear SumsOf(const TMeasureList& Measures, int First, int Last) {
  TCopingByYear Sums;
  SumCapacityAndHazard(Measures, First, Last, Sums.Capacity, Sums.DecreaseHazard);
  return Sums;
}

// FirstExcessIndex returns Count when no index qualifies, as the check below relies on. Index At
// stands for year First + At, so First 2019 and I = 31 give 2050.
std::optional<int> FirstExcessYear(const TScenarioPressure& Scenario, const TCopingByYear& Sums,
                                   int First) {
  // The sum is done in long long so that a large index cannot overflow int before the cast.
  auto YearAt = [First](std::size_t I) {
    return static_cast<int>(First + static_cast<long long>(I));
  };
  const std::size_t Count = Sums.Capacity.size();
  const std::size_t I = FirstExcessIndex(0, Count, [&](std::size_t At) {
    return ExcessBeyondCapacity(Scenario.CalculateYValue(YearAt(At)), Sums.DecreaseHazard[At],
                                Sums.Capacity[At]);
  });
  // No year exceeded capacity, so the alternative holds. Empty sums, with Count 0, also end here.
  if (I == Count)
    return std::nullopt;
  return YearAt(I);
}

} // namespace

// Sums the alternative's measures from the source's own first year to its last, and tests them
// against the source's scenario.
std::optional<int> TippingYear(const TEvaluationSource& Source, int Alternative) {
  return FirstExcessYear(
      Source.Scenario,
      SumsOf(Source.MeasuresOf(Alternative).List(), Source.FirstYear, Source.LastYear),
      Source.FirstYear);
}

TTippingTable BuildTippingTable(const TProjectDocument& Project) {
  const TPressureScenario& Pressures = Project.Pressures;
  const TAlternatives& Alternatives = Project.Measures;
  TTippingTable Table;
  Table.FirstYear = Project.FirstYear();
  Table.LastYear = Project.LastYear();
  // Names and colours are pushed in scenario order, and each row of Years follows the same order.
  for (int S = 0; S < Pressures.ScenarioCount(); ++S) {
    Table.ScenarioNames.push_back(Pressures.ScenarioName(S));
    Table.ScenarioColors.push_back(Pressures.ScenarioColor(S));
  }
  Table.Years.resize(static_cast<std::size_t>(Alternatives.AlternativesCount()));
  for (int A = 0; A < Alternatives.AlternativesCount(); ++A) {
    Table.AlternativeNames.push_back(Alternatives.AlternativeName(A));
    auto& Row = Table.Years[static_cast<std::size_t>(A)];
    const TMeasureList& Measures = Alternatives.AlternativeMeasureListAtIndex(A);
    // Here capacity and hazard depend on the scenario, so each scenario gets its own evaluation
    // source and its own sums.
    if (HasTippingMeasures(Measures)) {
      // Each scenario with its own resolution.
      for (int S = 0; S < Pressures.ScenarioCount(); ++S)
        Row.push_back(TippingYear(Project.EvaluationSource(S), A));
      continue;
    }
    // Computed once and reused for every scenario in the loop below.
    const TCopingByYear Sums = SumsOf(Measures, Table.FirstYear, Table.LastYear);
    for (int S = 0; S < Pressures.ScenarioCount(); ++S)
      Row.push_back(FirstExcessYear(Pressures.Pressure(S), Sums, Table.FirstYear));
  }
  return Table;
}

std::vector<std::vector<std::string>> TippingTextTable(const TTippingTable& Table) {
  std::vector<std::vector<std::string>> Text;
  auto& Header = Text.emplace_back();
  Header.push_back("Alternative");
  Header.insert(Header.end(), Table.ScenarioNames.begin(), Table.ScenarioNames.end());
  for (std::size_t A = 0; A < Table.Years.size(); ++A) {
    auto& Row = Text.emplace_back();
    Row.push_back(Table.AlternativeNames[A]);
    for (const std::optional<int>& Year : Table.Years[A])
      Row.push_back(Year ? std::to_string(*Year) : "holds");
  }
  return Text;
}

// Span 81 with 10 ticks: 81 / 1, 81 / 2 and 81 / 5 are all over 10, but 81 / 10 = 8.1, so the step
// is 10. A zero or negative span gives 1.
double RoundYearStep(double Span, int MaxTicks) {
  for (const double Step : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 500.0, 1000.0})
    if (Span / Step <= MaxTicks)
      return Step;
  return 1000;
}
