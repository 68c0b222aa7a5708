// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuresBuilder.h"
#include "explore/ExploreRun.h"
#include "explore/ExploreText.h"
#include "measures/Resolution.h"
#include "results/ResultsTable.h"
#include "results/Robustness.h"
#include "results/Tipping.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using TLines = std::vector<std::string>;

struct TExplored {
  TLines Rows;
  TLines Front;
  std::vector<TPathwayRow> Listed;
};

TExplored Explore(const TExploreSpace& Space, int MaxLength, int Threads = 1) {
  TExplored Result;
  TExploreOptions Options;
  Options.MaxLength = MaxLength;
  Options.Threads = Threads;
  TPathwayFront Front;
  EXPECT_TRUE(ExplorePathways(
      Space, Options,
      [&](std::vector<TPathwayRow>& Rows) {
        for (const TPathwayRow& Row : Rows) {
          Result.Rows.push_back(ExploreCsvLine(ExploreRowTexts(Space, Row)));
          Result.Listed.push_back(Row);
        }
      },
      Front));
  for (const TPathwayRow& Row : Front.Rows())
    Result.Front.push_back(ExploreCsvLine(ExploreRowTexts(Space, Row)));
  return Result;
}

// Years 2020..2030 under two futures: the pressure rises 10 a year from 100 ("fast") and 5 a
// year ("slow"). The dike copes with 135: it tips in 2024 and 2028.
struct TSmallProject : ::testing::Test {
  TProjectDocument Project;
  TSmallProject() {
    SetCaseYears(Project, 2020, 2030);
    SetStraightPressure(Project, 2020, 100, 2030, 200);
    Project.Pressures.SetScenarioName(0, "fast");
    Project.Pressures.AddScenario("slow");
    SetStraightPressure(Project, 2020, 100, 2030, 150);
    TAlternatives& A = Project.Measures;
    A.SetAlternativeName(0, "Start");
    AddMeasure(A, 0, {"dike", 2020, 2100, 135, 0, 0, 10, 1});
    // Fixed, but later than the first year: a candidate, found year-triggered.
    AddMeasure(A, 0, {"wall", 2025, 2100, 20, 0, 0, 5, 0});
    A.AddAlternative("Other");
    AddMeasure(A, 1, {"dike", 2020, 2100, 500});                        // the start set's
    AddMeasure(A, 1, {"raise", 2050, 2060, 30, 0, 0, 8, 1});            // lead time 1 (default)
    AddMeasure(A, 1, {"pump", 2020, 2100, 1000, 0, 0, 1, 1, 0, false}); // inactive
    AddMeasure(A, 1, {"raise", 2020, 2100, 999});                       // repeated caption
    TMeasure& Pump = AddMeasure(A, 1, {"pump", 2040, 2045, 100, 0, 0, 50, 2});
    Pump.SetMeasureTrigger(TMeasureTrigger::Tipping);
    Pump.SetMeasureLeadTime(2);
  }
  TExploreSpace Space(int DefaultLeadTime = 1) {
    return BuildExploreSpace(Project, 0, DefaultLeadTime);
  }
};

TEST_F(TSmallProject, TheStartSetAndTheCandidatesFollowTheirRules) {
  const TExploreSpace S = Space();
  ASSERT_EQ(S.StartSet.size(), 1u);
  EXPECT_EQ(S.StartSet[0].MeasureCaption(), "dike");
  ASSERT_EQ(S.Candidates.size(), 3u);
  const struct {
    const char* Caption;
    double Capacity;
    int Lead;
    const char* Origin;
  } Expected[] = {{"wall", 20, 1, "Start"}, {"raise", 30, 1, "Other"}, {"pump", 100, 2, "Other"}};
  for (std::size_t I = 0; I < 3; ++I) {
    const TMeasure& C = S.Candidates[I];
    EXPECT_EQ(C.MeasureCaption(), Expected[I].Caption);
    EXPECT_EQ(C.MeasureCopingCapacity(), Expected[I].Capacity);
    EXPECT_EQ(C.MeasureLeadTime(), Expected[I].Lead);
    EXPECT_EQ(S.CandidateOrigins[I], Expected[I].Origin);
    EXPECT_TRUE(C.IsTippingTriggered());
    EXPECT_EQ(C.MeasureEndYear(), 2030);
  }
  EXPECT_EQ(S.Candidates[1].MeasureBeginYear(), 2050); // kept, though never used
  EXPECT_EQ(CountPathwaysAtMost(3, 2), 1u + 3 + 6);
  EXPECT_EQ(CountPathwaysAtMost(3, 8), 1u + 3 + 6 + 6);
  EXPECT_EQ(CountPathwaysAtMost(2000, 8), std::numeric_limits<std::uint64_t>::max());
}

// The count goes no longer than the search lists, whatever length is asked.
TEST(Explorer, CountStopsAtTheLongestPathwayTheSearchLists) {
  struct TCase {
    std::size_t Candidates;
    int MaxLength;
    std::uint64_t Count;
  };
  const TCase Cases[] = {
      {10, 0, 1},
      {10, MaxPathwayLength, 2'606'501}, // 10!/(10-L)! summed over L = 0..8
      {10, MaxPathwayLength + 1, 2'606'501},
      {10, 10, 2'606'501},
      {3, 100, 1 + 3 + 6 + 6},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(CountPathwaysAtMost(C.Candidates, C.MaxLength), C.Count)
        << C.Candidates << " candidates, length " << C.MaxLength;
}

// Each row worked out by hand. Costs: the dike 10 + 1 a year = 21; the wall 5; the raise 8 + 1
// a year from its begin; the pump 50 + 2 a year from its begin.
TEST_F(TSmallProject, RowsComeInOrderWithTheirFiguresAndPruning) {
  const TExplored Result = Explore(Space(), 2);
  const TLines Expected = {
      // fast: tips 2024; slow: 2028.
      "dike,0,2024,21.00,0,2028,21.00,0,2024,21.00\r\n",
      // fast: begins 2023, 155 copes until 2026; slow: begins 2027 and holds.
      "dike > wall,1,2026,26.00,1,holds,26.00,1,2026,26.00\r\n",
      // fast: 2023, 165 until 2027, 8 years of 1; slow: 2027, 4 years.
      "dike > raise,1,2027,37.00,1,holds,33.00,1,2027,37.00\r\n",
      // Its own lead time 2: fast 2022, 9 years of 2; slow 2026, 5 years.
      "dike > pump,1,holds,89.00,1,holds,81.00,1,holds,89.00\r\n",
      // fast: the raise begins 2025 (the wall tips 2026), 185 until 2029; slow: the wall holds.
      "dike > wall > raise,2,2029,40.00,2,holds,26.00,1,2029,40.00\r\n",
      "dike > wall > pump,2,holds,90.00,2,holds,26.00,1,holds,90.00\r\n",
      "dike > raise > wall,2,2029,42.00,2,holds,33.00,1,2029,42.00\r\n",
      "dike > raise > pump,2,holds,99.00,2,holds,33.00,1,holds,99.00\r\n",
      // The pump holds under both futures: nothing after it begins, nothing is listed.
  };
  EXPECT_EQ(Result.Rows, Expected);
  // "raise > wall" costs more than "wall > raise" for the same year; the pumps after a measure
  // cost more than the pump alone.
  const TLines Front = {Expected[0], Expected[1], Expected[2], Expected[3], Expected[4]};
  EXPECT_EQ(Result.Front, Front);
  for (std::size_t I = 0; I < Result.Listed.size(); ++I)
    EXPECT_EQ(Result.Listed[I].Number, I);
  EXPECT_EQ(ExploreCsvLine(ExploreHeader(Space())),
            "Pathway,Measures,fast: tipping,fast: cost,fast: built,slow: tipping,slow: cost,"
            "slow: built,Worst tipping,Highest cost\r\n");
}

TEST_F(TSmallProject, EqualPathwaysStayOnTheFrontTogether) {
  // The same values as the wall under another caption.
  AddMeasure(Project.Measures, 1, {"twin", 2025, 2100, 20, 0, 0, 5, 0});
  const TExplored Result = Explore(Space(), 1);
  ASSERT_EQ(Result.Rows.size(), 5u);
  EXPECT_EQ(Result.Rows[4], "dike > twin,1,2026,26.00,1,holds,26.00,1,2026,26.00\r\n");
  EXPECT_EQ(Result.Front, Result.Rows);
}

TEST_F(TSmallProject, ALengthOfZeroListsTheStartSetAndUncheckedCandidatesAreLeftOut) {
  EXPECT_EQ(Explore(Space(), 0).Rows, TLines{"dike,0,2024,21.00,0,2028,21.00,0,2024,21.00\r\n"});
  TExploreSpace S = Space();
  KeepCandidates(S, {false, true, true});
  const TExplored Result = Explore(S, 8);
  ASSERT_EQ(Result.Rows.size(), 4u); // dike, raise, pump, raise > pump
  EXPECT_EQ(Result.Rows[3], "dike > raise > pump,2,holds,99.00,2,holds,33.00,1,holds,99.00\r\n");
}

TEST(ExplorePathText, TheStartSetIsJoinedByPlusAndTheCandidatesFollowIt) {
  TExploreSpace S;
  S.Candidates.resize(2);
  S.Candidates[0].SetMeasureCaption("a");
  S.Candidates[1].SetMeasureCaption("b");
  TPathwayRow Row;
  EXPECT_EQ(PathwayText(S, Row), "");
  EXPECT_EQ(ExploreCsvLine({PathwayText(S, Row)}), "\"\"\r\n");
  Row.Length = 2;
  Row.Sequence = {1, 0};
  EXPECT_EQ(PathwayText(S, Row), "b > a");
  S.StartSet.resize(2);
  S.StartSet[0].SetMeasureCaption("x, y");
  S.StartSet[1].SetMeasureCaption("z");
  EXPECT_EQ(PathwayText(S, Row), "x, y + z > b > a");
  EXPECT_EQ(ExploreCsvLine({PathwayText(S, Row)}), "\"x, y + z > b > a\"\r\n");
}

TEST(ExploreFront, DominanceNeedsNoWorseOnBothAndBetterOnOne) {
  auto Row = [](double Cost, std::int32_t Worst) {
    TPathwayRow R;
    R.HighestCost = Cost;
    R.WorstTipping = Worst;
    return R;
  };
  const struct {
    TPathwayRow A, B;
    bool Dominates;
  } Cases[] = {
      {Row(1, 2050), Row(2, 2050), true},         {Row(1, 2051), Row(1, 2050), true},
      {Row(1, PathwayHolds), Row(1, 2099), true}, {Row(1, 2050), Row(1, 2050), false},
      {Row(1, 2049), Row(2, 2050), false},        {Row(2, PathwayHolds), Row(1, 2050), false},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(Dominates(C.A, C.B), C.Dominates) << C.A.HighestCost << " " << C.A.WorstTipping;
}

// A project of uneven numbers under three futures, where the order of additions shows.
TProjectDocument UnevenProject(unsigned Seed, int Alternatives, int Measures) {
  TProjectDocument Project;
  SetCaseYears(Project, 2019, 2100);
  std::mt19937 Random(Seed);
  std::uniform_real_distribution<double> Unit(0, 1);
  SetStraightPressure(Project, 2019, 100, 2100, 400);
  Project.Pressures.AddScenario("second");
  SetStraightPressure(Project, 2019, 90, 2100, 700);
  Project.Pressures.AddScenario("third");
  SetStraightPressure(Project, 2019, 110, 2100, 260);
  TAlternatives& A = Project.Measures;
  for (int Alt = 0; Alt < Alternatives; ++Alt) {
    if (Alt > 0)
      A.AddAlternative("Alternative " + std::to_string(Alt));
    for (int M = 0; M < Measures; ++M) {
      const int Begin = Alt == 0 && M == 0 ? 2019 : 2019 + static_cast<int>(Unit(Random) * 60);
      TMeasure& Measure =
          AddMeasure(A, Alt,
                     {"m" + std::to_string(Alt) + "." + std::to_string(M), Begin,
                      Begin + 20 + static_cast<int>(Unit(Random) * 80),
                      Alt == 0 && M == 0 ? 120.3 : Unit(Random) * 70.7, Unit(Random) * 9.1, 0,
                      Unit(Random) * 33.3, Unit(Random) * 1.7, 0, Unit(Random) > 0.1});
      if (Unit(Random) < 0.3) {
        Measure.SetMeasureTrigger(TMeasureTrigger::Tipping);
        Measure.SetMeasureLeadTime(static_cast<int>(Unit(Random) * 8));
      }
    }
  }
  return Project;
}

// The figures of every listed pathway are those of the same pathway added as an alternative:
// resolved under each scenario, then evaluated as the results table and the tipping table do.
TEST(ExploreFigures, EqualThoseOfThePathwayAddedAsAnAlternative) {
  for (const unsigned Seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(Seed);
    const TProjectDocument Project = UnevenProject(Seed, 3, 4);
    const TExploreSpace Space = BuildExploreSpace(Project, 0, 3);
    const TExplored Result = Explore(Space, 3);
    ASSERT_GT(Result.Listed.size(), 100u);
    const int First = Project.FirstYear(), Last = Project.LastYear();
    for (const TPathwayRow& Row : Result.Listed) {
      TProjectDocument Added = Project;
      const int Index = AddPathwayAlternative(Added.Measures, Space, Row);
      ASSERT_EQ(Added.Measures.AlternativeName(Index), PathwayText(Space, Row));
      const TMeasureList& Measures = Added.Measures.AlternativeMeasureListAtIndex(Index);
      const TTippingTable Tables = BuildTippingTable(Added);
      for (int S = 0; S < Project.Pressures.ScenarioCount(); ++S) {
        // The tipping alternative itself, as the tables evaluate it under S.
        Added.Pressures.SetCurrentScenarioIndex(S);
        const TResultsTable Own(std::make_shared<const TProjectDocument>(Added));
        EXPECT_EQ(Own.Cell(4 * Own.AlternativeCount() + Index + 1, 3 + Last - First),
                  FormatFloat2(Row.Figures[static_cast<std::size_t>(S)].Cost));
        EXPECT_EQ(
            Row.Figures[static_cast<std::size_t>(S)].Tipping,
            Tables.Years[static_cast<std::size_t>(Index)][static_cast<std::size_t>(S)].value_or(
                PathwayHolds));
        // The resolved years written as fixed ones.
        TProjectDocument Fixed = Project;
        const int F = Fixed.Measures.AddAlternative("fixed");
        const auto Begins = ResolveBeginYears(Measures, Project.Pressures.Scenario(S), First, Last);
        int Built = 0;
        for (std::size_t I = 0; I < Measures.size(); ++I) {
          auto M = std::make_unique<TMeasure>(*Measures[I]);
          M->SetMeasureTrigger(TMeasureTrigger::Year);
          M->SetMeasureBeginYear(Begins[I]);
          Built += Measures[I]->IsTippingTriggered() && Begins[I] != NeverBegins;
          Fixed.Measures.AppendMeasure(F, std::move(M));
        }
        Fixed.Pressures.SetCurrentScenarioIndex(S);
        const auto Records = EvaluateAlternative(Fixed.EvaluationSource(S), F, TImpactRule::Gated);
        const TPathwayFigures& Figures = Row.Figures[static_cast<std::size_t>(S)];
        ASSERT_EQ(Figures.Cost, Records.back().CumulativeCosts) << PathwayText(Space, Row);
        const TResultsTable Table(std::make_shared<const TProjectDocument>(Fixed));
        EXPECT_EQ(Table.Cell(4 * Table.AlternativeCount() + F + 1, 3 + Last - First),
                  FormatFloat2(Figures.Cost));
        const auto Tipping = BuildTippingTable(Fixed)
                                 .Years[static_cast<std::size_t>(F)][static_cast<std::size_t>(S)];
        EXPECT_EQ(Figures.Tipping, Tipping.value_or(PathwayHolds)) << PathwayText(Space, Row);
        EXPECT_EQ(Figures.Built, Built);
      }
    }
  }
}

TEST(ExploreThreads, TheOutputIsTheSameForAnyNumberOfThreads) {
  const TProjectDocument Project = UnevenProject(7, 3, 4);
  const TExploreSpace Space = BuildExploreSpace(Project, 0, 2);
  const TExplored One = Explore(Space, 4, 1);
  ASSERT_GT(One.Rows.size(), 1000u);
  for (const int Threads : {2, 7}) {
    const TExplored Many = Explore(Space, 4, Threads);
    EXPECT_EQ(Many.Rows, One.Rows) << Threads;
    EXPECT_EQ(Many.Front, One.Front) << Threads;
  }
}

// Cancels a long search in the background on one and two threads, soon after it began.
void ExpectCancelStopsAtOnceAndLeavesNothing(const TExploreSpace& Space) {
  for (const int Threads : {1, 2}) {
    TExploreOptions Options;
    Options.MaxLength = 8;
    Options.Threads = Threads;
    TExploreRun Run(Space, Options);
    const auto Begun = std::chrono::steady_clock::now();
    while (Run.Progress() == 0 &&
           std::chrono::steady_clock::now() - Begun < std::chrono::seconds(20))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(Run.Finished());
    const auto Asked = std::chrono::steady_clock::now();
    Run.Cancel();
    // 100 ms is the aim; the margin is for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - Asked, std::chrono::seconds(2));
    EXPECT_TRUE(Run.Finished());
    EXPECT_FALSE(Run.Completed());
    EXPECT_TRUE(Run.TakeRows().empty());
    EXPECT_TRUE(Run.Front().empty());
  }
}

TEST(ExploreThreads, ACancelledRunStopsAtOnceAndLeavesNothing) {
  // Over 10^8 pathways: minutes of work.
  const TProjectDocument Project = UnevenProject(11, 4, 4);
  TExploreSpace Space = BuildExploreSpace(Project, 0, 0);
  ASSERT_GE(CountPathwaysAtMost(Space.Candidates.size(), 8), 100'000'000u);
  ExpectCancelStopsAtOnceAndLeavesNothing(Space);
}

TEST(ExploreThreads, ARunInTheBackgroundGivesTheSameRowsAndFront) {
  const TProjectDocument Project = UnevenProject(5, 2, 4);
  const TExploreSpace Space = BuildExploreSpace(Project, 1, 1);
  const TExplored Direct = Explore(Space, 3);
  TExploreOptions Options;
  Options.MaxLength = 3;
  Options.Threads = 2;
  TExploreRun Run(Space, Options);
  TLines Rows;
  for (;;) {
    const bool Finished = Run.Finished();
    for (const TPathwayRow& Row : Run.TakeRows())
      Rows.push_back(ExploreCsvLine(ExploreRowTexts(Space, Row)));
    if (Finished)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(Run.Completed());
  EXPECT_EQ(Rows, Direct.Rows);
  EXPECT_EQ(Run.Front().size(), Direct.Front.size());
  EXPECT_EQ(Run.Progress(), 1.0);
}

} // namespace

// Under a discount rate every cost is the present value of the pathway added as an
// alternative, its yearly costs discounted to the first year and summed in year order.
TEST(ExploreFigures, DiscountedCostsAreThePresentValueOfThePathwayAddedAsAnAlternative) {
  TProjectDocument Project = UnevenProject(4, 3, 4);
  Project.CaseInfo.SetDiscountRate(4);
  const TExploreSpace Space = BuildExploreSpace(Project, 0, 3);
  const TExplored Result = Explore(Space, 2);
  ASSERT_GT(Result.Listed.size(), 10u);
  for (const TPathwayRow& Row : Result.Listed) {
    TProjectDocument Added = Project;
    const int Index = AddPathwayAlternative(Added.Measures, Space, Row);
    double Highest = 0;
    for (int S = 0; S < Project.Pressures.ScenarioCount(); ++S) {
      const TMemberOutcome Outcome = EvaluateOutcome(Added, Index, Added.Pressures.Pressure(S));
      const double Cost = Row.Figures[static_cast<std::size_t>(S)].Cost;
      ASSERT_EQ(Cost, Outcome.Cost) << PathwayText(Space, Row) << " under " << S;
      Highest = S == 0 ? Cost : std::max(Highest, Cost);
    }
    EXPECT_EQ(Row.HighestCost, Highest);
  }
}

// ---- over the ensemble ----

namespace {

TPathwayRow FiguresRow(int Holding, std::int32_t P10, double MeanCost) {
  TPathwayRow Row;
  Row.Robustness.Members = 10;
  Row.Robustness.Holding = Holding;
  Row.Robustness.TippingP10 = P10;
  Row.Robustness.MeanCost = MeanCost;
  return Row;
}

// On holds, P10 and mean cost, worked by hand.
TEST(ExploreEnsembleFront, DominanceWeighsTheChosenObjectivesOnTheirExactValues) {
  const TPathwayRow A = FiguresRow(8, 2050, 100);
  const TPathwayRow Tie = FiguresRow(8, 2050, 100);
  const TPathwayRow EarlierP10 = FiguresRow(8, 2049, 100);
  const TPathwayRow HoldsMore = FiguresRow(9, 2040, 90);
  const TPathwayRow P10Holds = FiguresRow(7, PathwayHolds, 100);
  const TPathwayRow Worse = FiguresRow(7, 2040, 100.004);
  // Writes "100.00" as A does, yet costs more.
  const TPathwayRow Dearer = FiguresRow(8, 2050, std::nextafter(100.0, 200.0));
  const struct {
    const char* Case;
    const TPathwayRow &X, &Y;
    bool Dominates;
  } Cases[] = {
      {"a tie dominates neither way", A, Tie, false},
      {"an earlier P10 alone", A, EarlierP10, true},
      {"the earlier one does not dominate back", EarlierP10, A, false},
      {"better holds, earlier P10", HoldsMore, A, false},
      {"later P10, fewer holds", A, HoldsMore, false},
      {"holds is later than every year", P10Holds, A, false},
      {"and A holds in more members", A, P10Holds, false},
      {"no worse in any, better in all", HoldsMore, Worse, true},
      {"the exact cost, not its text", A, Dearer, true},
  };
  const TObjectives Objectives = {TObjective::Holds, TObjective::TippingP10, TObjective::MeanCost};
  for (const auto& C : Cases)
    EXPECT_EQ(Dominates(C.X, C.Y, Objectives), C.Dominates) << C.Case;

  TPathwayFront Front(Objectives);
  const TPathwayRow* Offered[] = {&A, &Tie, &EarlierP10, &HoldsMore, &P10Holds, &Worse, &Dearer};
  for (std::size_t I = 0; I < std::size(Offered); ++I) {
    TPathwayRow Row = *Offered[I];
    Row.Number = I;
    Front.Offer(Row);
  }
  std::vector<std::uint64_t> Kept;
  for (const TPathwayRow& Row : Front.Rows())
    Kept.push_back(Row.Number);
  EXPECT_EQ(Kept, (std::vector<std::uint64_t>{0, 1, 3, 4})); // the tie stays with A

  // Cost alone against P90: the earlier P10 no longer counts.
  EXPECT_FALSE(Dominates(A, EarlierP10, {TObjective::TippingP90, TObjective::MeanCost}));
}

TEST(ExploreEnsembleFront, ObjectivesAreReadByTheirNamesInTheOrderGiven) {
  std::string Problem;
  const struct {
    const char* Text;
    TObjectives Objectives;
  } Accepted[] = {
      {"holds,p10,meancost", DefaultObjectives},
      {"meanassets,meanpop", {TObjective::MeanAssets, TObjective::MeanPopulation}},
      {"p90cost,p50,p90,holds",
       {TObjective::P90Cost, TObjective::TippingP50, TObjective::TippingP90, TObjective::Holds}},
  };
  for (const auto& C : Accepted)
    EXPECT_EQ(ParseObjectives(C.Text, Problem), C.Objectives) << C.Text;
  for (int O = 0; O < ObjectiveCount; ++O) {
    const std::string Name(ObjectiveName(static_cast<TObjective>(O)));
    EXPECT_EQ(ParseObjectives(Name + ",holds", Problem).has_value(), O != 0) << Name;
  }
}

// An uneven project whose measures lessen the sensitivity, with people and assets at risk, a
// discount rate and an ensemble of futures: sampled around its first scenario, or a table
// whose members share their years or have their own.
enum class TFutures { Sampled, SharedYears, OwnYears };

TProjectDocument EnsembleProject(unsigned Seed, TFutures Futures) {
  TProjectDocument Project = UnevenProject(Seed, 2, 4);
  std::mt19937 Random(Seed);
  std::uniform_real_distribution<double> Unit(0, 1);
  TAlternatives& A = Project.Measures;
  for (int Alt = 0; Alt < A.AlternativesCount(); ++Alt)
    for (const auto& M : A.AlternativeMeasureListAtIndex(Alt))
      M->SetMeasureReductionSensitivity(Unit(Random) * 7.3);
  // A start set that copes for a while, so that the futures tip, and begin the candidates, in
  // years of their own.
  TMeasure& Start = *A.AlternativeMeasureListAtIndex(0)[0];
  Start.SetMeasureTrigger(TMeasureTrigger::Year);
  Start.SetMeasureActive(true);
  Start.SetMeasureEndYear(2100);
  Start.SetMeasureCopingCapacity(95.5);
  Project.CaseInfo.SetPopulationRangeValue(12345.6);
  Project.CaseInfo.SetAssetsRangeValue(98765.4);
  Project.CaseInfo.SetDiscountRate(2.5);
  TEnsemble Ensemble;
  Ensemble.Name = "Futures";
  if (Futures == TFutures::Sampled) {
    Ensemble.Size = 23;
    Ensemble.Seed = Seed;
    Ensemble.Y0 = {30, 80};
    Ensemble.Y1 = {200, 450};
    Ensemble.Lambda = {-0.5, 1.5};
  } else {
    Ensemble.Kind = TEnsembleKind::Table;
    std::vector<std::string> Names;
    std::vector<TSeriesPoints> Series;
    for (int M = 0; M < 17; ++M) {
      Names.push_back("m" + std::to_string(M));
      TSeriesPoints& Points = Series.emplace_back();
      const int Step = Futures == TFutures::SharedYears ? 9 : 7 + M % 5;
      const double Rise = 0.5 + Unit(Random) * 2.5;
      for (int Year = 2015; Year <= 2110; Year += Step) {
        Points.Years.push_back(Year);
        Points.Values.push_back(40 + (Year - 2015) * Rise + Unit(Random) * 20);
      }
    }
    Ensemble.Members = TTableMembers::FromSeries(Names, Series);
  }
  Project.Pressures.SetEnsemble(Ensemble);
  return Project;
}

// Every listed row is the robustness table's row of the pathway added as an alternative: the
// same figures to the bit, written the same.
TEST(ExploreEnsembleFigures, EqualTheRobustnessOfThePathwayAddedAsAnAlternative) {
  for (const TFutures Futures : {TFutures::Sampled, TFutures::SharedYears, TFutures::OwnYears}) {
    SCOPED_TRACE(static_cast<int>(Futures));
    const TProjectDocument Project = EnsembleProject(3, Futures);
    const TExploreSpace Space = BuildExploreSpace(Project, 0, 3, TExploreJudge::Ensemble);
    ASSERT_TRUE(Space.OverEnsemble);
    const TExplored Result = Explore(Space, 3);
    ASSERT_GT(Result.Listed.size(), 100u);
    TProjectDocument Added = Project;
    std::vector<int> Alternatives;
    for (const TPathwayRow& Row : Result.Listed)
      Alternatives.push_back(AddPathwayAlternative(Added.Measures, Space, Row));
    const std::vector<TRobustness> Figures = ComputeRobustness(Added);
    const auto Table = RobustnessTextTable(Added, Figures);
    int Holding = 0, Tipping = 0;
    for (std::size_t I = 0; I < Result.Listed.size(); ++I) {
      const TPathwayRow& Row = Result.Listed[I];
      const auto A = static_cast<std::size_t>(Alternatives[I]);
      ASSERT_EQ(Row.Robustness, Figures[A]) << PathwayText(Space, Row);
      const std::vector<std::string> Texts = ExploreRowTexts(Space, Row);
      EXPECT_EQ(std::vector<std::string>(Texts.begin() + 2, Texts.end()),
                std::vector<std::string>(Table[A + 1].begin() + 1, Table[A + 1].end()));
      Holding += Row.Robustness.Holding > 0;
      Tipping += Row.Robustness.Holding < Row.Robustness.Members;
    }
    // The futures tell the pathways apart: some hold somewhere, some tip somewhere.
    EXPECT_GT(Holding, 0);
    EXPECT_GT(Tipping, 0);
    EXPECT_EQ(ExploreHeader(Space)[2], "Holds [%]");
  }
}

// Over the ensemble a pathway is listed when each of its candidates, taken after those before
// it, begins under at least one future; the search goes no further past one that begins under
// none. Checked against every sequence of distinct candidates, each resolved member by member.
TEST(ExploreEnsembleSearch, StopsAtACandidateThatBeginsUnderNoFuture) {
  for (const TFutures Futures : {TFutures::Sampled, TFutures::OwnYears}) {
    SCOPED_TRACE(static_cast<int>(Futures));
    TProjectDocument Project = EnsembleProject(5, Futures);
    // Copes with every future: nothing taken after it begins.
    AddMeasure(Project.Measures, 1, {"levee", 2040, 2100, 1e6});
    const TExploreSpace Space = BuildExploreSpace(Project, 0, 4, TExploreJudge::Ensemble);
    std::vector<int> Years;
    for (int Year = Space.FirstYear; Year <= Space.LastYear; ++Year)
      Years.push_back(Year);
    const auto Candidates = static_cast<std::int32_t>(Space.Candidates.size());
    // Whether the last candidate of Row begins under some member.
    auto Begins = [&](const TPathwayRow& Row) {
      TAlternatives Alternatives = Project.Measures;
      const int A = AddPathwayAlternative(Alternatives, Space, Row);
      const TMeasureList& List = Alternatives.AlternativeMeasureListAtIndex(A);
      const std::size_t Last = Space.StartSet.size() + static_cast<std::size_t>(Row.Length) - 1;
      for (const std::vector<double>& Pressure : Space.Pressures) {
        const TScenarioPressure Member(TSeriesView{Years, Pressure.data(), 1});
        if (ResolveBeginYears(List, Member, Space.FirstYear, Space.LastYear)[Last] != NeverBegins)
          return true;
      }
      return false;
    };
    std::vector<std::vector<std::int32_t>> Expected;
    int Pruned = 0;
    std::function<void(TPathwayRow)> Walk = [&](TPathwayRow Row) {
      Expected.emplace_back(Row.Sequence.begin(), Row.Sequence.begin() + Row.Length);
      if (Row.Length == 3)
        return;
      for (std::int32_t C = 0; C < Candidates; ++C) {
        if (std::find(Row.Sequence.begin(), Row.Sequence.begin() + Row.Length, C) !=
            Row.Sequence.begin() + Row.Length)
          continue;
        TPathwayRow Next = Row;
        Next.Sequence[static_cast<std::size_t>(Next.Length++)] = C;
        if (Begins(Next))
          Walk(Next);
        else
          ++Pruned;
      }
    };
    Walk(TPathwayRow{});
    std::vector<std::vector<std::int32_t>> Listed;
    for (const TPathwayRow& Row : Explore(Space, 3).Listed)
      Listed.emplace_back(Row.Sequence.begin(), Row.Sequence.begin() + Row.Length);
    std::sort(Expected.begin(), Expected.end());
    std::sort(Listed.begin(), Listed.end());
    EXPECT_EQ(Listed, Expected);
    // Some candidates begin under no future, and some pathways go on past others.
    EXPECT_GT(Pruned, 0);
    EXPECT_GT(Expected.size(), static_cast<std::size_t>(1 + Candidates));
  }
}

// The rows as text, written on the threads that found them, and the front come out the same
// for any number of threads, under the scenarios and over the ensemble.
TEST(ExploreThreads, TextAndFrontAreTheSameForAnyNumberOfThreads) {
  const TProjectDocument Project = EnsembleProject(7, TFutures::Sampled);
  for (const TExploreJudge Judge : {TExploreJudge::Scenarios, TExploreJudge::Ensemble}) {
    const TExploreSpace Space = BuildExploreSpace(Project, 0, 2, Judge);
    std::string Expected;
    const TExplored Rows = Explore(Space, 4);
    for (const std::string& Line : Rows.Rows)
      Expected += Line;
    for (const int Threads : {1, 2, 7}) {
      SCOPED_TRACE(Threads);
      TExploreOptions Options;
      Options.MaxLength = 4;
      Options.Threads = Threads;
      Options.Objectives = {TObjective::MeanPopulation, TObjective::TippingP50,
                            TObjective::P90Cost};
      std::string Text;
      TPathwayFront Front;
      TExploreOutput Output;
      Output.AppendText = [&](const TPathwayRow& Row, std::string& Out) {
        AppendExploreCsvLine(Space, Row, Out);
      };
      Output.OnText = [&](std::string& Batch) { Text += Batch; };
      Output.Front = &Front;
      ASSERT_TRUE(ExplorePathways(Space, Options, Output));
      EXPECT_EQ(Text, Expected);
      // The front of every row, offered one by one in listing order.
      TPathwayFront Whole(Judge == TExploreJudge::Ensemble ? Options.Objectives : TObjectives{});
      for (const TPathwayRow& Row : Rows.Listed)
        Whole.Offer(Row);
      ASSERT_EQ(Front.Rows().size(), Whole.Rows().size());
      for (std::size_t I = 0; I < Front.Rows().size(); ++I) {
        EXPECT_EQ(Front.Rows()[I].Number, Whole.Rows()[I].Number);
        EXPECT_EQ(Front.Rows()[I].Robustness, Whole.Rows()[I].Robustness);
      }
      EXPECT_GT(Front.Rows().size(), 1u);
    }
  }
}

TEST(ExploreEnsembleRun, ACancelledRunOverTheEnsembleLeavesNoRow) {
  const TProjectDocument Project = EnsembleProject(11, TFutures::Sampled);
  const TExploreSpace Space = BuildExploreSpace(Project, 0, 0, TExploreJudge::Ensemble);
  ExpectCancelStopsAtOnceAndLeavesNothing(Space);
  // Run to its end, the same rows and front as the search on the calling thread.
  TExploreOptions Options;
  Options.MaxLength = 2;
  Options.Threads = 2;
  Options.Objectives = {TObjective::Holds, TObjective::MeanAssets};
  TExploreRun Run(Space, Options);
  while (!Run.Finished())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(Run.Completed());
  TPathwayFront Front;
  ExplorePathways(
      Space, Options, [](std::vector<TPathwayRow>&) {}, Front);
  ASSERT_EQ(Run.Front().size(), Front.Rows().size());
  for (std::size_t I = 0; I < Front.Rows().size(); ++I)
    EXPECT_EQ(Run.Front()[I].Number, Front.Rows()[I].Number);
  EXPECT_FALSE(Run.TakeRows().empty());
}

// Over the ensemble without one there are no futures: the start set alone, which holds in none.
TEST(ExploreEnsembleFigures, AProjectWithoutAnEnsembleHasNoFuturesToJudgeBy) {
  TProjectDocument Project = UnevenProject(2, 2, 3);
  const TExploreSpace Space = BuildExploreSpace(Project, 0, 0, TExploreJudge::Ensemble);
  EXPECT_TRUE(Space.Pressures.empty());
  EXPECT_TRUE(Space.ScenarioNames.empty());
  const TExplored Result = Explore(Space, 3);
  ASSERT_EQ(Result.Listed.size(), 1u);
  EXPECT_EQ(Result.Listed[0].Robustness.Members, 0);
}

} // namespace
