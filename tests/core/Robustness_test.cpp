// SPDX-License-Identifier: GPL-3.0-or-later
// Robustness over the ensemble: the present value of costs, the figures over the futures, and
// that they are what each future gives when it is taken as a scenario of its own.
#include "MeasuresBuilder.h"
#include "results/Robustness.h"
#include "results/Tipping.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(PresentValueTest, DiscountsEachYearToTheFirst) {
  const double Costs[] = {100, 200, 400};
  // 100 + 200 / 1.05 + 400 / 1.05^2 = 100 + 190.476190... + 362.811791... = 653.287981...
  EXPECT_NEAR(PresentValue(Costs, 3, 5), 653.28798185941043, 1e-9);
  // At 0 the costs are summed as they stand, in year order: the running cost's last value.
  EXPECT_EQ(PresentValue(Costs, 3, 0), 700);
  const double Rounding[] = {0.1, 0.2, 0.3};
  EXPECT_EQ(PresentValue(Rounding, 3, 0), (0.1 + 0.2) + 0.3);
  EXPECT_EQ(PresentValue(Costs, 0, 5), 0);
}

TMemberOutcome Outcome(std::int32_t Tipping, double Cost, double Population = 0,
                       double Assets = 0) {
  return {Tipping, Cost, Population, Assets};
}

TEST(SummariseOutcomesTest, PercentilesCountHoldsLaterThanEveryYear) {
  constexpr std::int32_t H = HoldsThroughout;
  // Sorted: 2030 2035 2040 2045 2050 2060 H H H H; k = 1, 5 and 9.
  const std::vector<TMemberOutcome> Ten = {Outcome(2030, 5, 1, 10), Outcome(H, 1, 2, 20),
                                           Outcome(2040, 7, 3, 30), Outcome(2050, 2, 4, 40),
                                           Outcome(H, 9, 5, 50),    Outcome(2035, 3, 6, 60),
                                           Outcome(H, 4, 7, 70),    Outcome(2045, 8, 8, 80),
                                           Outcome(2060, 6, 9, 90), Outcome(H, 10, 10, 100)};
  const TRobustness R = SummariseOutcomes(Ten);
  EXPECT_EQ(R.Members, 10);
  EXPECT_EQ(R.Holding, 4);
  EXPECT_EQ(R.TippingP10, 2030);
  EXPECT_EQ(R.TippingP50, 2050);
  EXPECT_EQ(R.TippingP90, H);
  EXPECT_EQ(R.MeanCost, 5.5);
  EXPECT_EQ(R.P90Cost, 9);
  EXPECT_EQ(R.MeanPopulation, 5.5);
  EXPECT_EQ(R.MeanAssets, 55);

  // One member: every percentile is its year; none holds.
  const TRobustness One = SummariseOutcomes({Outcome(2042, 3)});
  EXPECT_EQ(One.Holding, 0);
  EXPECT_EQ(One.TippingP10, 2042);
  EXPECT_EQ(One.TippingP90, 2042);
  EXPECT_EQ(One.P90Cost, 3);
}

TEST(RobustnessTextTest, WritesHoldsWithOneDecimalAndFiguresWithTwo) {
  TProjectDocument Project;
  TRobustness R;
  R.Members = 3;
  R.Holding = 2; // 66.666...
  R.TippingP10 = 2031;
  R.MeanCost = 0.125; // a tie in binary: to even
  R.P90Cost = 1234567.891;
  R.MeanPopulation = 2.5;
  R.MeanAssets = 0;
  const auto Table = RobustnessTextTable(Project, {R});
  ASSERT_EQ(Table.size(), 2u);
  EXPECT_EQ(Table[0][0], "Alternative");
  EXPECT_EQ(Table[0][8], "Mean assets impact");
  const std::vector<std::string> Row = {"Alternative 0", "66.7",       "2031", "holds", "holds",
                                        "0.12",          "1234567.89", "2.50", "0.00"};
  EXPECT_EQ(Table[1], Row);
  // The window's separator replaces the point of every figure, and nothing else.
  const std::vector<std::string> Comma = {"Alternative 0", "66,7",       "2031", "holds", "holds",
                                          "0,12",          "1234567,89", "2,50", "0,00"};
  EXPECT_EQ(RobustnessTextTable(Project, {R}, ',')[1], Comma);
}

// 2020..2060; a static alternative and an adaptive one whose raisings begin at the tipping
// point; a sampled ensemble of futures around a straight base, and people and assets at risk.
TProjectDocument EnsembleProject(double DiscountRate) {
  TProjectDocument Project;
  SetCaseYears(Project, 2020, 2060);
  SetStraightPressure(Project, 2020, 100, 2060, 260);
  Project.CaseInfo.SetPopulationRangeValue(5000);
  Project.CaseInfo.SetAssetsRangeValue(80000);
  Project.CaseInfo.SetDiscountRate(DiscountRate);
  SetFlatImpact(Project.PopulationImpact, 12.5);
  TAlternatives& A = Project.Measures;
  A.SetAlternativeName(0, "Static");
  AddMeasure(A, 0, {"dike", 2020, 2060, 140, 0, 2, 100, 1, 1});
  const int Adaptive = A.AddAlternative("Adaptive");
  AddMeasure(A, Adaptive, {"dike", 2020, 2060, 130, 0, 0.5, 100, 1, 1});
  for (const int Lead : {3, 5}) {
    TMeasure& M = AddMeasure(A, Adaptive, {"raise", 2040, 2060, 50, 5, 0.5, 80, 2, 2});
    M.SetMeasureTrigger(TMeasureTrigger::Tipping);
    M.SetMeasureLeadTime(Lead);
  }
  TEnsemble Ensemble;
  Ensemble.Name = "Futures";
  Ensemble.Base = 0;
  Ensemble.Size = 9;
  Ensemble.Seed = 7;
  Ensemble.Y0 = {90, 110};
  Ensemble.Y1 = {150, 420};
  Ensemble.Lambda = {-0.5, 2};
  Project.Pressures.SetEnsemble(Ensemble);
  return Project;
}

TEST(RobustnessTest, EachFigureIsWhatEachFutureGivesAsAScenarioOfItsOwn) {
  for (const double Rate : {0.0, 3.5}) {
    SCOPED_TRACE(Rate);
    TProjectDocument Project = EnsembleProject(Rate);
    const std::vector<TRobustness> Figures = ComputeRobustness(Project);

    // Each member written as a scenario of yearly values, one point a year.
    const TEnsembleMembers Members = Project.Pressures.EnsembleMembers();
    const int First = Project.FirstYear(), Last = Project.LastYear();
    for (int M = 0; M < Members.Count(); ++M) {
      TSeriesPoints Points;
      for (int Y = First; Y <= Last; ++Y) {
        Points.Years.push_back(Y);
        Points.Values.push_back(Members.Pressure(M, Y));
      }
      Project.Pressures.AppendSeriesScenario(Project.Pressures.Scenario(0), Points,
                                             "Future " + std::to_string(M + 1), 0);
    }
    const TTippingTable Tipping = BuildTippingTable(Project);
    ASSERT_EQ(Figures.size(), 2u);
    for (int A = 0; A < 2; ++A) {
      SCOPED_TRACE(A);
      std::vector<TMemberOutcome> Outcomes;
      for (int M = 0; M < Members.Count(); ++M) {
        const int S = M + 1;
        const auto Records =
            EvaluateAlternative(Project.EvaluationSource(S), A, TImpactRule::Gated);
        TMemberOutcome O;
        const auto Year = Tipping.Years[static_cast<std::size_t>(A)][static_cast<std::size_t>(S)];
        O.Tipping = Year ? *Year : HoldsThroughout;
        for (const TYearEvaluation& E : Records) {
          O.Cost += E.YearlyCosts * (Rate == 0 ? 1 : std::pow(1 + Rate / 100, -(E.Year - First)));
          O.Population += E.PopulationImpact * 5000 / 100;
          O.Assets += E.AssetsImpact * 80000 / 100;
        }
        if (Rate == 0) {
          EXPECT_EQ(O.Cost, Records.back().CumulativeCosts);
        }
        Outcomes.push_back(O);
      }
      const TRobustness Expected = SummariseOutcomes(Outcomes);
      const TRobustness& Got = Figures[static_cast<std::size_t>(A)];
      EXPECT_EQ(Got.Members, 9);
      EXPECT_EQ(Got.Holding, Expected.Holding);
      EXPECT_EQ(Got.TippingP10, Expected.TippingP10);
      EXPECT_EQ(Got.TippingP50, Expected.TippingP50);
      EXPECT_EQ(Got.TippingP90, Expected.TippingP90);
      EXPECT_EQ(Got.MeanCost, Expected.MeanCost);
      EXPECT_EQ(Got.P90Cost, Expected.P90Cost);
      EXPECT_EQ(Got.MeanPopulation, Expected.MeanPopulation);
      EXPECT_EQ(Got.MeanAssets, Expected.MeanAssets);
    }
    // The futures differ enough that the adaptive alternative both tips and holds.
    EXPECT_LT(Figures[0].Holding, 9);
    EXPECT_GT(Figures[1].Holding, Figures[0].Holding);
  }
}

} // namespace
