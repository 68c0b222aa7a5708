// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tipping.h"

namespace {

// Without tipping measures the capacity and the decrease of hazard do not depend on the
// scenario: the table sums them once per alternative and year and scans every scenario over
// the sums.
struct TYearSums {
  std::vector<double> DecreaseHazard;
  std::vector<double> Capacity;
};

TYearSums SumsOf(const TMeasureList& Measures, int First, int Last) {
  TYearSums Sums;
  TAlternatives::CalculateCapacityAndHazard(Measures, First, Last, Sums.Capacity,
                                            Sums.DecreaseHazard);
  return Sums;
}

std::optional<int> FirstExcessYear(const TFunction& Scenario, const TYearSums& Sums, int First) {
  for (std::size_t I = 0; I < Sums.Capacity.size(); ++I) {
    const int Year = static_cast<int>(First + static_cast<long long>(I));
    if (ExcessBeyondCapacity(Scenario.CalculateYValue(Year), Sums.DecreaseHazard[I],
                             Sums.Capacity[I]) > 0)
      return Year;
  }
  return std::nullopt;
}

} // namespace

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
  for (int S = 0; S < Pressures.ScenarioCount(); ++S) {
    Table.ScenarioNames.push_back(Pressures.ScenarioName(S));
    Table.ScenarioColors.push_back(Pressures.ScenarioColor(S));
  }
  Table.Years.resize(static_cast<std::size_t>(Alternatives.AlternativesCount()));
  for (int A = 0; A < Alternatives.AlternativesCount(); ++A) {
    Table.AlternativeNames.push_back(Alternatives.AlternativeName(A));
    auto& Row = Table.Years[static_cast<std::size_t>(A)];
    const TMeasureList& Measures = Alternatives.AlternativeMeasureListAtIndex(A);
    if (HasTippingMeasures(Measures)) {
      // Each scenario with its own resolution.
      for (int S = 0; S < Pressures.ScenarioCount(); ++S)
        Row.push_back(TippingYear(Project.EvaluationSource(S), A));
      continue;
    }
    const TYearSums Sums = SumsOf(Measures, Table.FirstYear, Table.LastYear);
    for (int S = 0; S < Pressures.ScenarioCount(); ++S)
      Row.push_back(FirstExcessYear(Pressures.Scenario(S), Sums, Table.FirstYear));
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
