// SPDX-License-Identifier: GPL-3.0-or-later
// Every evaluation of an alternative takes its tipping measures as resolved under the
// scenario it evaluates: the same results as the year-triggered alternative with the
// resolved years, in every table, file and map.
#include "MeasuresBuilder.h"
#include "measures/Resolution.h"
#include "pathways/Pathways.h"
#include "pathways/PathwaysMap.h"
#include "results/ResultsTable.h"
#include "results/Tipping.h"

#include <gtest/gtest.h>

namespace {

// 2020..2060, three straight futures from 100 in 2020 to 180, 260 and 340 in 2060; a static
// alternative and an adaptive one: a dike of 130, then three raisings at the tipping point.
TProjectDocument ThreeFuturesTwoAlternatives() {
  TProjectDocument Project;
  SetCaseYears(Project, 2020, 2060);
  TPressureScenario& P = Project.Pressures;
  // Each straight line follows the scenario it is meant for, Low first and then Middle and High as
  // they are added, all starting from 100 in 2020.
  SetStraightPressure(Project, 2020, 100, 2060, 180);
  P.SetScenarioName(0, "Low");
  P.AddScenario("Middle");
  SetStraightPressure(Project, 2020, 100, 2060, 260);
  P.AddScenario("High");
  SetStraightPressure(Project, 2020, 100, 2060, 340);
  // Low is made current again, so the tests that name no scenario evaluate it and the map treats
  // Middle and High as its other scenarios.
  P.SetCurrentScenarioIndex(0);

  TAlternatives& A = Project.Measures;
  A.SetAlternativeName(0, "Static");
  AddMeasure(A, 0, {"dike", 2020, 2060, 130, 0, 0.5, 100, 1, 1});
  AddMeasure(A, 0, {"raise", 2035, 2060, 60, 5, 0.5, 80, 1, 2});
  // The adaptive alternative is index 1 below, and its measures are addressed by position: 0 the
  // dike, 1 to 4 the raisings in the order listed, 5 the wall.
  const int Adaptive = A.AddAlternative("Adaptive");
  AddMeasure(A, Adaptive, {"dike", 2020, 2060, 130, 0, 0.5, 100, 1, 1});
  // The raisings differ only in lead time and whether they are active, so one resolution covers an
  // inactive measure, leads of 0, 3 and 5, and measures a mild future never needs.
  const struct {
    const char* Caption;
    int Lead;
    bool Active;
  } Raisings[] = {{"raise", 3, true},
                  {"raise off", 0, false},
                  {"raise more", 5, true},
                  {"raise most", 0, true}};
  for (const auto& R : Raisings) {
    TMeasure& M = AddMeasure(A, Adaptive, {R.Caption, 2040, 2060, 50, 5, 0.5, 80, 1, 2});
    M.SetMeasureTrigger(TMeasureTrigger::Tipping);
    M.SetMeasureLeadTime(R.Lead);
    M.SetMeasureActive(R.Active);
  }
  // A later fixed measure counts for every raising.
  AddMeasure(A, Adaptive, {"wall", 2050, 2060, 10, 0, 0, 30, 0, 0});
  A.SetCurrentAlternativeIndex(0);
  // Where reading a file would pull the default assets curve.
  Project.AssetsImpact.MyImpactFunction()->SetParamB(990);
  return Project;
}

// The project with alternative Alternative made of year-triggered measures that begin where
// its tipping ones resolve under scenario S, written and read back.
TProjectDocument AsYearAlternative(const TProjectDocument& Project, int Alternative, int S) {
  TProjectDocument Copy = Project;
  const std::vector<std::int32_t> Begins =
      ResolveBeginYears(Copy.Measures.AlternativeMeasureListAtIndex(Alternative),
                        Copy.Pressures.Scenario(S), Copy.FirstYear(), Copy.LastYear());
  for (int I = 0; I < Copy.Measures.MeasureCount(Alternative); ++I) {
    TMeasure& M = *Copy.Measures.AlternativeMeasureAtIndex(Alternative, I);
    M.SetMeasureTrigger(TMeasureTrigger::Year);
    // With the trigger set to Year and the lead cleared, each measure keeps only the begin year
    // the resolution gave it.
    M.SetMeasureLeadTime(0);
    M.SetMeasureBeginYear(Begins[static_cast<std::size_t>(I)]);
  }
  // The year alternative is written and read back, so it is compared as a project file would hold
  // it, and the check below sees that no tipping measure survives.
  TProjectReadResult Read = ReadProjectBytes(TProjectDocument(), WriteProjectBytes(Copy));
  EXPECT_TRUE(Read.Project) << Read.Reason;
  EXPECT_FALSE(
      HasTippingMeasures(Read.Project->Measures.AlternativeMeasureListAtIndex(Alternative)));
  return std::move(*Read.Project);
}

std::string PathwayBytes(const TProjectDocument& Project) {
  TCodeList List;
  FillCodeList(Project, List);
  // A fixed seed gives both documents the same colour sequence, so their pathway XML can be
  // compared byte for byte.
  TRandomColorGenerator Colors(7);
  return WriteXmlDocument(BuildPathwaysDocument(Project, List.Codes, List.ShortNames, Colors));
}

TEST(AdaptiveEvaluation, TheResolvedYearsAsAYearAlternativeGiveTheSameResults) {
  const TProjectDocument Project = ThreeFuturesTwoAlternatives();
  std::vector<std::int32_t> RaiseBegins;
  for (int S = 0; S < 3; ++S) {
    SCOPED_TRACE(S);
    // Each future is made current in its own copy, so the outputs built from the document evaluate
    // future S.
    TProjectDocument Tipping = Project;
    Tipping.Pressures.SetCurrentScenarioIndex(S);
    const TProjectDocument Years = AsYearAlternative(Tipping, 1, S);
    // Measure 1 is the first raising, with lead 3; its resolved begin year is kept so the futures
    // can be compared after the loop.
    RaiseBegins.push_back(Years.Measures.AlternativeMeasureAtIndex(1, 1)->MeasureBeginYear());

    EXPECT_EQ(CsvFileBytes(BuildResultsTable(Tipping)), CsvFileBytes(BuildResultsTable(Years)));
    EXPECT_EQ(CsvLines(BuildComparisonTable(Tipping, 2050)),
              CsvLines(BuildComparisonTable(Years, 2050)));
    // Years[1][S] is the adaptive alternative's tipping year in future S, from a table that
    // resolves each scenario itself.
    EXPECT_EQ(BuildTippingTable(Tipping).Years[1][S], BuildTippingTable(Years).Years[1][S]);
    EXPECT_EQ(TippingYear(Tipping.EvaluationSource(), 1), TippingYear(Years.EvaluationSource(), 1));
    EXPECT_EQ(PathwayBytes(Tipping), PathwayBytes(Years));
    TMapOptions TippingOptions, YearsOptions;
    SetMapScenarios(Tipping, TippingOptions);
    SetMapScenarios(Years, YearsOptions);
    const TPathwaysMap TippingMap = BuildPathwaysMap(Tipping, TippingOptions);
    const TPathwaysMap YearsMap = BuildPathwaysMap(Years, YearsOptions);
    // There is one lane per alternative; lane 1 is the adaptive one, whose segments must match in
    // code, starting capacity and colour.
    ASSERT_EQ(TippingMap.Lanes.size(), 2u);
    EXPECT_EQ(TippingMap.Lanes[1].LastValidYear, YearsMap.Lanes[1].LastValidYear);
    ASSERT_EQ(TippingMap.Lanes[1].Segments.size(), YearsMap.Lanes[1].Segments.size());
    for (std::size_t I = 0; I < YearsMap.Lanes[1].Segments.size(); ++I) {
      EXPECT_EQ(TippingMap.Lanes[1].Segments[I].Code, YearsMap.Lanes[1].Segments[I].Code);
      EXPECT_EQ(TippingMap.Lanes[1].Segments[I].CapacityAtStart,
                YearsMap.Lanes[1].Segments[I].CapacityAtStart);
      EXPECT_EQ(TippingMap.Lanes[1].Segments[I].Color, YearsMap.Lanes[1].Segments[I].Color);
    }
  }
  // The same alternative builds its first raising at other times in other futures.
  EXPECT_GT(RaiseBegins[0], RaiseBegins[1]);
  EXPECT_GT(RaiseBegins[1], RaiseBegins[2]);
}

TEST(AdaptiveEvaluation, EachScenarioOfTheTippingTableAndTheMapHasItsOwnResolution) {
  const TProjectDocument Project = ThreeFuturesTwoAlternatives();
  // The table and map options are built once with Low current, yet each scenario's entries must
  // match a year alternative resolved in that scenario.
  const TTippingTable Table = BuildTippingTable(Project);
  TMapOptions Options;
  SetMapScenarios(Project, Options);
  // OtherScenarios holds the scenarios besides the current one, Middle and High, so scenario S
  // sits at index S - 1.
  ASSERT_EQ(Options.OtherScenarios.size(), 2u);
  for (int S = 0; S < 3; ++S) {
    SCOPED_TRACE(S);
    const TProjectDocument Years = AsYearAlternative(Project, 1, S);
    EXPECT_EQ(Table.Years[1][S], TippingYear(Years.EvaluationSource(S), 1));
    EXPECT_EQ(Table.Years[0][S], TippingYear(Years.EvaluationSource(S), 0));
    if (S > 0) {
      EXPECT_EQ(Options.OtherScenarios[static_cast<std::size_t>(S - 1)].LastValidYears[1],
                GetLastValidYearForPathways(Years.EvaluationSource(S), 1));
    }
  }
}

TEST(AdaptiveEvaluation, AMeasureThatDoesNotBeginAddsNothingAndIsInNoCode) {
  TProjectDocument Project = ThreeFuturesTwoAlternatives();
  // The low future: the dike and a raising hold; the measures after them are not needed.
  const TEvaluatedMeasures Measures = Project.EvaluationSource(0).MeasuresOf(1);
  ASSERT_TRUE(Measures.IsResolved());
  EXPECT_NE(Measures.BeginYear(1), NeverBegins);
  // Measures 3 and 4, raise more and raise most, never begin in the low future, and NeverBegins
  // marks that.
  EXPECT_EQ(Measures.BeginYear(3), NeverBegins);
  EXPECT_EQ(Measures.BeginYear(4), NeverBegins);
  // Over every year the gated evaluation visits, the code of the measures in place must leave out
  // the ones that never begin.
  for (const TYearEvaluation& E :
       EvaluateAlternative(Project.EvaluationSource(0), 1, TImpactRule::Gated)) {
    const std::string Code = MeasuresCode(Measures.List(), 1, E.Year);
    EXPECT_EQ(Code.find('D'), std::string::npos) << E.Year;
    EXPECT_EQ(Code.find('E'), std::string::npos) << E.Year;
  }
}

TEST(AdaptiveEvaluation, AnAlternativeWithoutTippingMeasuresIsTakenAsItIs) {
  const TProjectDocument Project = ThreeFuturesTwoAlternatives();
  const TEvaluatedMeasures Measures = Project.EvaluationSource().MeasuresOf(0);
  // Without tipping measures nothing is resolved, and the evaluation uses the project's own list
  // by address rather than a copy.
  EXPECT_FALSE(Measures.IsResolved());
  EXPECT_EQ(&Measures.List(), &Project.Measures.AlternativeMeasureListAtIndex(0));
}

TEST(AdaptiveEvaluation, AResolutionIsKeptUntilWhatItWasMadeFromChanges) {
  TProjectDocument Project = ThreeFuturesTwoAlternatives();
  Project.Pressures.SetCurrentScenarioIndex(1);
  auto Resolved = [&Project] { return Project.EvaluationSource().MeasuresOf(1); };
  auto Begins = [](const TEvaluatedMeasures& M) {
    std::vector<std::int32_t> Years;
    for (std::size_t I = 0; I < M.List().size(); ++I)
      Years.push_back(M.BeginYear(I));
    return Years;
  };
  // Fresh resolves directly on each call and is the reference for whatever the kept resolution
  // returns.
  auto Fresh = [&Project] {
    return ResolveBeginYears(Project.Measures.AlternativeMeasureListAtIndex(1),
                             Project.Pressures.CurrentScenario(), Project.FirstYear(),
                             Project.LastYear());
  };
  const TEvaluatedMeasures First = Resolved();
  EXPECT_EQ(&Resolved().List(), &First.List()); // kept
  EXPECT_EQ(Begins(First), Fresh());

  // A copy of the document shares what was resolved while it is the same.
  const TProjectDocument Copy = Project;
  EXPECT_EQ(&Copy.EvaluationSource().MeasuresOf(1).List(), &First.List());

  // Each change makes it anew.
  TMeasure& Dike = *Project.Measures.AlternativeMeasureAtIndex(1, 0);
  // A larger dike tips later, so the raisings' begin years change and a new list is made.
  Dike.SetMeasureCopingCapacity(150);
  const TEvaluatedMeasures AfterCapacity = Resolved();
  EXPECT_NE(&AfterCapacity.List(), &First.List());
  EXPECT_EQ(Begins(AfterCapacity), Fresh());
  EXPECT_NE(Begins(AfterCapacity), Begins(First));
  // The copy still has its own.
  EXPECT_EQ(Begins(Copy.EvaluationSource().MeasuresOf(1)), Begins(First));

  Project.Measures.AlternativeMeasureAtIndex(1, 1)->SetMeasureLeadTime(10);
  EXPECT_EQ(Begins(Resolved()), Fresh());
  // A caption change moves no begin year but must still reach the resolved list, so it too counts
  // as a change.
  Project.Measures.AlternativeMeasureAtIndex(1, 2)->SetMeasureCaption("renamed");
  EXPECT_EQ(Resolved().List()[2]->MeasureCaption(), "renamed");
  // Measure 5, the fixed wall, is year-triggered; changing its begin year must still leave the
  // kept begin years equal to a fresh resolution.
  Project.Measures.AlternativeMeasureAtIndex(1, 5)->SetMeasureBeginYear(2030);
  EXPECT_EQ(Begins(Resolved()), Fresh());

  Project.Pressures.CurrentScenario().SetY1(300);
  EXPECT_EQ(Begins(Resolved()), Fresh());
  Project.Pressures.CurrentScenario().SetSeriesParam(2);
  EXPECT_EQ(Begins(Resolved()), Fresh());

  // When the case starts in 2030, no begin year may be resolved before the case's first year.
  SetCaseYears(Project, 2030, 2060);
  EXPECT_EQ(Begins(Resolved()), Fresh());
  EXPECT_GE(Resolved().BeginYear(1), 2030);

  // A measure switched back to its year begins in it.
  Project.Measures.AlternativeMeasureAtIndex(1, 1)->SetMeasureTrigger(TMeasureTrigger::Year);
  EXPECT_EQ(Resolved().BeginYear(1),
            Project.Measures.AlternativeMeasureAtIndex(1, 1)->MeasureBeginYear());

  // Alternatives deleted before it move it to another place: still its own resolution.
  Project.Measures.DeleteAlternative(0);
  EXPECT_EQ(Begins(Project.EvaluationSource().MeasuresOf(0)),
            ResolveBeginYears(Project.Measures.AlternativeMeasureListAtIndex(0),
                              Project.Pressures.CurrentScenario(), Project.FirstYear(),
                              Project.LastYear()));
}

TEST(AdaptiveEvaluation, ASourceWithoutAKeeperResolvesEachTime) {
  const TProjectDocument Project = ThreeFuturesTwoAlternatives();
  TEvaluationSource Source = Project.EvaluationSource(2);
  const TEvaluatedMeasures Kept = Source.MeasuresOf(1);
  // With no keeper, MeasuresOf resolves anew on each call, giving a different list with the same
  // begin years as the kept one.
  Source.Resolutions = nullptr;
  const TEvaluatedMeasures Made = Source.MeasuresOf(1);
  EXPECT_NE(&Kept.List(), &Made.List());
  for (std::size_t I = 0; I < Kept.List().size(); ++I)
    EXPECT_EQ(Kept.BeginYear(I), Made.BeginYear(I));
}

} // namespace
