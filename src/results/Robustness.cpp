// SPDX-License-Identifier: GPL-3.0-or-later
#include "Robustness.h"

#include "formats/NumberText.h"
#include "measures/Resolution.h"
#include "measures/YearSums.h"
#include "scenarios/Ensemble.h"

#include <array>
#include <cmath>

double PresentValue(const double* YearlyCosts, std::size_t Count, double Rate) {
  double Sum = 0;
  for (std::size_t I = 0; I < Count; ++I)
    Sum += YearlyCosts[I] * DiscountFactor(Rate, static_cast<long long>(I));
  return Sum;
}

TMemberOutcome EvaluateOutcome(const TProjectDocument& Project, int Alternative,
                               const TScenarioPressure& Pressure) {
  // The sums of the evaluation, year by year in list order, over the alternative's own
  // measures with the begin years resolved for this future: the same numbers as evaluating a
  // resolved copy of the list, without making one for every future.
  using YearSumsDetail::CountedOrZero;
  const TMeasureList& Measures = Project.Measures.AlternativeMeasureListAtIndex(Alternative);
  const int First = Project.FirstYear();
  const int Last = Project.LastYear();
  // One begin year per measure, indexed like Measures, resolved against this pressure for the
  // years First through Last.
  const std::vector<std::int32_t> Begins = ResolveBeginYears(Measures, Pressure, First, Last);
  const TFunction* PopulationImpact = Project.PopulationImpact.MyImpactFunction();
  const TFunction* AssetsImpact = Project.AssetsImpact.MyImpactFunction();
  const double PopulationAtRisk = Project.CaseInfo.PopulationRangeValue();
  const double AssetsAtRisk = Project.CaseInfo.AssetsRangeValue();
  TMemberOutcome Out;
  std::vector<double> Costs;
  if (Last >= First)
    Costs.reserve(static_cast<std::size_t>(Last - First) + 1);
  // Y runs over every year of the project; with Last before First the loop never runs and the
  // outcome keeps its defaults.
  for (long long Y = First; Y <= Last; ++Y) {
    double Capacity = 0, Hazard = 0, Sensitivity = 0, Investment = 0, Operational = 0;
    for (std::size_t I = 0; I < Measures.size(); ++I) {
      const TMeasure& M = *Measures[I];
      const bool Counts = CountsIn(M, Begins[I], Y);
      Capacity += CountedOrZero(M.MeasureCopingCapacity(), Counts);
      Hazard += CountedOrZero(M.MeasureDecreaseHazard(), Counts);
      Sensitivity += CountedOrZero(M.MeasureReductionSensitivity(), Counts);
      // Investment falls only in the measure's resolved begin year, and only if the measure is
      // active; the other quantities count in every year where CountsIn holds.
      Investment += CountedOrZero(M.MeasureInvestmentCosts(), M.MeasureActive() & (Begins[I] == Y));
      Operational += CountedOrZero(M.MeasureOperationCosts(), Counts);
    }
    // Costs gets one entry per year, so entry Y - First matches the year offset PresentValue
    // discounts by.
    Costs.push_back(YearlyCost(Operational, Investment));
    const int Year = static_cast<int>(Y);
    const double Excess = ExcessBeyondCapacity(Pressure.CalculateYValue(Year), Hazard, Capacity);
    double Population = 0, Assets = 0;
    if (Excess > 0) {
      // Only the first year with an excess sets the tipping year; later years with an excess still
      // add their impacts.
      if (Out.Tipping == HoldsThroughout)
        Out.Tipping = Year;
      Population = ImpactPercentage(PopulationImpact, Excess, Sensitivity);
      Assets = ImpactPercentage(AssetsImpact, Excess, Sensitivity);
    }
    // The impact sums run over every year; a year without an excess adds 0, which is the gate.
    Out.Population += ImpactAtRisk(Population, PopulationAtRisk);
    Out.Assets += ImpactAtRisk(Assets, AssetsAtRisk);
  }
  Out.Cost = PresentValue(Costs.data(), Costs.size(), Project.CaseInfo.DiscountRate());
  return Out;
}

TRobustness SummariseOutcomes(const std::vector<TMemberOutcome>& Outcomes) {
  TSummaryScratch Scratch;
  return SummariseOutcomes(Outcomes, Scratch);
}

// The scratch vectors are cleared and refilled on each call, so a caller can reuse them across
// alternatives without old values leaking in.
TRobustness SummariseOutcomes(std::span<const TMemberOutcome> Outcomes, TSummaryScratch& Scratch) {
  TRobustness R;
  R.Members = static_cast<int>(Outcomes.size());
  // No outcomes: Members is 0 and every figure keeps its default, with the tipping percentiles at
  // HoldsThroughout.
  if (Outcomes.empty())
    return R;
  const std::size_t N = Outcomes.size();
  std::vector<std::int32_t>& Tippings = Scratch.Tippings;
  std::vector<double>& Costs = Scratch.Costs;
  Tippings.clear();
  Costs.clear();
  double CostSum = 0, PopulationSum = 0, AssetsSum = 0;
  for (const TMemberOutcome& O : Outcomes) {
    R.Holding += O.Tipping == HoldsThroughout ? 1 : 0;
    Tippings.push_back(O.Tipping);
    Costs.push_back(O.Cost);
    CostSum += O.Cost;
    PopulationSum += O.Population;
    AssetsSum += O.Assets;
  }
  const auto Count = static_cast<double>(N);
  R.MeanCost = CostSum / Count;
  R.MeanPopulation = PopulationSum / Count;
  R.MeanAssets = AssetsSum / Count;

  // HoldsThroughout is the largest int32, so holding members sort after every year. Once the
  // holding members reach a percentile's rank, that percentile is HoldsThroughout. For example,
  // with 100 members of which 20 hold, P90 falls among them.
  const std::array<std::size_t, 3> Ranks = {NearestRank(10, N), NearestRank(50, N),
                                            NearestRank(90, N)};
  std::array<std::int32_t, 3> Years{};
  Scratch.TippingScratch.resize(N);
  // SelectRanks writes the values at the three ranks into Years in the same order as Ranks,
  // working in TippingScratch, which must be N long.
  SelectRanks<std::int32_t>(Tippings, Scratch.TippingScratch, Ranks, Years);
  R.TippingP10 = Years[0];
  R.TippingP50 = Years[1];
  R.TippingP90 = Years[2];
  Scratch.CostScratch.resize(N);
  // Costs need only the 90th percentile, passed as one-element spans.
  const std::size_t CostRank = NearestRank(90, N);
  SelectRanks<double>(Costs, Scratch.CostScratch, std::span<const std::size_t>(&CostRank, 1),
                      std::span<double>(&R.P90Cost, 1));
  return R;
}

std::vector<TRobustness> ComputeRobustness(const TProjectDocument& Project,
                                           const std::atomic<bool>* Cancel) {
  const TPressureScenario& Pressures = Project.Pressures;
  // Dereferenced without a check: the project must have an ensemble.
  const TEnsemble& Ensemble = *Pressures.Ensemble();
  const TEnsembleMembers Members = Pressures.EnsembleMembers();
  const int Alternatives = Project.Measures.AlternativesCount();
  const int N = Members.Count();
  // One vector per alternative, each filled in member order.
  std::vector<std::vector<TMemberOutcome>> Outcomes(static_cast<std::size_t>(Alternatives));
  for (auto& O : Outcomes)
    O.reserve(static_cast<std::size_t>(N));

  // A sampled member is a curve from the base's X0 to X1 with its own values.
  TSugenoComplementFunction Curve;
  // Only a base that passes CanBeEnsembleBase seeds the curve; otherwise the members vary a
  // default curve.
  if (Ensemble.Kind == TEnsembleKind::Sampled && Pressures.CanBeEnsembleBase(Ensemble.Base))
    Curve = Pressures.Scenario(Ensemble.Base);
  for (int M = 0; M < N; ++M) {
    // Cancel is checked once per member, before any alternative is evaluated under that member.
    // Every alternative therefore has the same number of outcomes when the loop stops.
    if (Cancel && Cancel->load(std::memory_order_relaxed))
      break;
    std::optional<TScenarioPressure> Pressure;
    if (Ensemble.Kind == TEnsembleKind::Sampled) {
      const TSampledParameters& P = Members.Parameters();
      const auto I = static_cast<std::size_t>(M);
      // Each sampled member overwrites Y0, Y1 and the series parameter of the one shared curve, by
      // member index. The pressure is then built from the curve as it stands.
      Curve.SetY0(P.Y0[I]);
      Curve.SetY1(P.Y1[I]);
      Curve.SetSeriesParam(P.Lambda[I]);
      Pressure.emplace(Curve);
    } else {
      Pressure.emplace(Ensemble.Members.Series(M));
    }
    // Every alternative is evaluated under the same pressure before the next member is taken.
    for (int A = 0; A < Alternatives; ++A)
      Outcomes[static_cast<std::size_t>(A)].push_back(EvaluateOutcome(Project, A, *Pressure));
  }
  std::vector<TRobustness> Rows;
  Rows.reserve(Outcomes.size());
  // After a cancel, the summaries cover only the members evaluated so far.
  for (const auto& O : Outcomes)
    Rows.push_back(SummariseOutcomes(O));
  return Rows;
}

std::string TippingText(std::int32_t Year) {
  return Year == HoldsThroughout ? std::string("holds") : std::to_string(Year);
}

std::vector<std::string> RobustnessHeader() {
  return {"Holds [%]",
          "Tipping P10",
          "Tipping P50",
          "Tipping P90",
          "Mean cost",
          "P90 cost",
          "Mean population impact",
          "Mean assets impact"};
}

std::vector<std::string> RobustnessTexts(const TRobustness& R, char DecimalSeparator) {
  // Guarded against zero members. For example, 37 of 40 holding gives 92.5, written below with one
  // decimal.
  const double Holds = R.Members > 0 ? 100.0 * R.Holding / R.Members : 0;
  return {std::string(FixedChars(Holds, 1, DecimalSeparator).View()),
          TippingText(R.TippingP10),
          TippingText(R.TippingP50),
          TippingText(R.TippingP90),
          FormatFloat2(R.MeanCost, DecimalSeparator),
          FormatFloat2(R.P90Cost, DecimalSeparator),
          FormatFloat2(R.MeanPopulation, DecimalSeparator),
          FormatFloat2(R.MeanAssets, DecimalSeparator)};
}

std::vector<std::vector<std::string>> RobustnessTextTable(const TProjectDocument& Project,
                                                          const std::vector<TRobustness>& Rows,
                                                          char DecimalSeparator) {
  std::vector<std::vector<std::string>> Table;
  // The first row is "Alternative" followed by the figure columns in RobustnessHeader's order.
  std::vector<std::string>& Header = Table.emplace_back(std::vector<std::string>{"Alternative"});
  for (std::string& Column : RobustnessHeader())
    Header.push_back(std::move(Column));
  // Row A is named after alternative A of the project, so Rows must be in the project's
  // alternative order, as ComputeRobustness returns them.
  for (std::size_t A = 0; A < Rows.size(); ++A) {
    std::vector<std::string>& Line = Table.emplace_back(
        std::vector<std::string>{Project.Measures.AlternativeName(static_cast<int>(A))});
    for (std::string& Text : RobustnessTexts(Rows[A], DecimalSeparator))
      Line.push_back(std::move(Text));
  }
  return Table;
}
