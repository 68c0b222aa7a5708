// SPDX-License-Identifier: GPL-3.0-or-later
#include "Evaluation.h"

namespace {

// Every step but the cumulative costs. Measures: the alternative's as the source takes them.
TYearEvaluation EvaluateYearAlone(const TEvaluationSource& Source, const TMeasureList& Measures,
                                  int Year, TImpactRule Rule) {
  using A = TAlternatives;
  // Each call recomputes every per-year quantity from the measure list, so the result depends only
  // on Source, Measures, Year and Rule, never on earlier calls.
  TYearEvaluation E;
  E.Year = Year;
  E.CopingCapacity = A::CalculateCopingCapacity(Measures, Year);
  E.DecreaseHazard = A::CalculateDecreaseHazard(Measures, Year);
  E.ReductionSensitivity = A::CalculateReductionSensitivity(Measures, Year);
  E.InvestmentCosts = A::CalculateInvestmentCost(Measures, Year);
  E.OperationalCosts = A::CalculateOperationalCost(Measures, Year);
  E.CoBenefits = A::CalculateSumOfCoBenefits(Measures, Year);
  E.YearlyCosts = YearlyCost(E.OperationalCosts, E.InvestmentCosts);

  E.Pressure = Source.Scenario.CalculateYValue(Year);
  // Pressure left after the hazard decrease, held at 0 from below: pressure 5 with a decrease of 8
  // stores 0, not -3.
  const double D = E.Pressure - E.DecreaseHazard;
  E.DecreasedPressure = D >= 0 ? D : 0;
  // A negative excess is stored as 0, so SufficientByExcess holds for every year with no positive
  // excess.
  const double Excess = ExcessBeyondCapacity(E.Pressure, E.DecreaseHazard, E.CopingCapacity);
  E.Excess = Excess > 0 ? Excess : 0;

  // Gated leaves both impacts at 0 in a year without excess. Ungated evaluates the functions even
  // at an excess of 0, where their value less the sensitivity reduction may still be positive.
  if (Rule == TImpactRule::Ungated || E.Excess > 0) {
    E.PopulationImpact =
        ImpactPercentage(Source.PopulationImpact, E.Excess, E.ReductionSensitivity);
    E.AssetsImpact = ImpactPercentage(Source.AssetsImpact, E.Excess, E.ReductionSensitivity);
  }
  return E;
}

} // namespace

TYearEvaluation EvaluateYear(const TEvaluationSource& Source, int Alternative, int Year,
                             TImpactRule Rule) {
  const TEvaluatedMeasures Measures = Source.MeasuresOf(Alternative);
  TYearEvaluation E = EvaluateYearAlone(Source, Measures.List(), Year, Rule);
  double Cumulative = 0;
  // Re-sums every year from FirstYear through Year, so one call costs work in proportion to the
  // span; a Year before FirstYear leaves the cumulative cost at 0. The long long counter keeps the
  // loop finite when Year is the largest int.
  for (long long Y = Source.FirstYear; Y <= Year; ++Y)
    Cumulative +=
        YearlyCost(TAlternatives::CalculateOperationalCost(Measures.List(), static_cast<int>(Y)),
                   TAlternatives::CalculateInvestmentCost(Measures.List(), static_cast<int>(Y)));
  E.CumulativeCosts = Cumulative;
  return E;
}

std::vector<TYearEvaluation> EvaluateAlternative(const TEvaluationSource& Source, int Alternative,
                                                 TImpactRule Rule) {
  std::vector<TYearEvaluation> Records;
  if (Source.LastYear < Source.FirstYear)
    return Records;
  Records.reserve(static_cast<std::size_t>(Source.LastYear - Source.FirstYear) + 1);
  const TEvaluatedMeasures Measures = Source.MeasuresOf(Alternative);
  double Cumulative = 0;
  // The long long counter ends the loop even when LastYear is the largest int.
  for (long long Y = Source.FirstYear; Y <= Source.LastYear; ++Y) {
    TYearEvaluation& E =
        Records.emplace_back(EvaluateYearAlone(Source, Measures.List(), static_cast<int>(Y), Rule));
    // The running sum adds the same per-year YearlyCost that EvaluateYear re-sums, so both give
    // equal cumulative costs for the same year.
    Cumulative += E.YearlyCosts;
    E.CumulativeCosts = Cumulative;
  }
  return Records;
}
