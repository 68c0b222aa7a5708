// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeChart.h"
#include "curves/CurveEditor.h"
#include "impacts/ImpactFunction.h"
#include "project/ProjectDocument.h"
#include "scenarios/PressureScenario.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// ---- the pressure scenario ----

TEST(DefaultScenario, FreshScenarioIsTheUnitLineOnTheInitialAxis) {
  // A default-constructed scenario set, before AddDefaultScenario is called: current index 0, a
  // curve from 0 to 1 that maps 0.5 to 0.5, and a pressure axis from 10 to 457.5.
  const TPressureScenario Pressures;
  EXPECT_EQ(Pressures.CurrentScenarioIndex(), 0);
  EXPECT_EQ(Pressures.CurrentScenario().X0(), 0);
  EXPECT_EQ(Pressures.CurrentScenario().X1(), 1);
  EXPECT_EQ(Pressures.ScenarioValue(0.5), 0.5);
  EXPECT_EQ(Pressures.PressureAxisMinValue(), 10);
  EXPECT_EQ(Pressures.PressureAxisMaxValue(), 457.5);
}

// Each case checks that AddDefaultScenario spans the first to the last year and rises from 70% of
// the pressure range to the full range, with series parameter -0.5. The years and range vary
// widely, down to a range of 0.01. Worked example for range 1000: 700 at the first year, 800 at
// the middle year, 1000 at the last, and an axis from 630 to 1100.
TEST(DefaultScenario, AddDefaultScenarioRunsFrom70To100PercentOfTheRange) {
  struct TCase {
    int First, Last;
    double Range;
  };
  const TCase Cases[] = {
      {2019, 2100, 1000}, {2019, 2100, 1}, {2040, 2100, 0.01}, {2000, 2005, 250}};
  for (const TCase& C : Cases) {
    TPressureScenario Pressures;
    // A shaped curve is reset.
    Pressures.CurrentScenario().SetSeriesParam(3);
    Pressures.CurrentScenario().SetY0(5000);
    // Years and range are set before AddDefaultScenario because it reads them when called; the
    // test at 78 shows that later year changes do not reach the curve.
    Pressures.SetFirstYear(C.First);
    Pressures.SetLastYear(C.Last);
    Pressures.SetPressureRange(C.Range);
    Pressures.AddDefaultScenario();

    const double R = C.Range;
    // For 2019..2100 this gives 2059.5, where the curve must sit at 0.8 of the range.
    const double Middle = (C.First + C.Last) / 2.0;
    // The tolerance scales with R, so the 0.01 case is held to the same relative precision as the
    // 1000 case.
    const double Tolerance = 1e-12 * R;
    const TSugenoComplementFunction& Curve = Pressures.CurrentScenario();
    const std::string Name =
        std::to_string(C.First) + ".." + std::to_string(C.Last) + " R " + std::to_string(R);
    EXPECT_EQ(Curve.X0(), C.First) << Name;
    EXPECT_EQ(Curve.X1(), C.Last) << Name;
    EXPECT_NEAR(Curve.Y0(), 0.7 * R, Tolerance) << Name;
    EXPECT_EQ(Curve.Y1(), R) << Name;
    EXPECT_NEAR(Curve.SeriesParam(), -0.5, 1e-12) << Name;
    EXPECT_NEAR(Pressures.ScenarioValue(C.First), 0.7 * R, Tolerance) << Name;
    EXPECT_NEAR(Pressures.ScenarioValue(Middle), 0.8 * R, Tolerance) << Name;
    EXPECT_NEAR(Pressures.ScenarioValue(C.Last), R, Tolerance) << Name;
    // The axis runs from 0.9 of the start value, which is 0.9 × 0.7R = 0.63R, up to 1.1R; with R =
    // 1000 that is 630 to 1100.
    EXPECT_NEAR(Pressures.PressureAxisMinValue(), 0.63 * R, Tolerance) << Name;
    EXPECT_NEAR(Pressures.PressureAxisMaxValue(), 1.1 * R, Tolerance) << Name;
    // The handles the editor shows it with.
    TSugenoCurveEditor Editor([&] { return &Pressures.CurrentScenario(); });
    Editor.CreateSliders();
    ASSERT_NE(Editor.MySliderParam(), nullptr) << Name;
    EXPECT_EQ(Editor.MySliderParam()->XValue(), Middle) << Name;
    EXPECT_NEAR(Editor.MySliderParam()->YValue(), 0.8 * R, Tolerance) << Name;
    EXPECT_EQ(Editor.MySliderY1()->YValue(), R) << Name;
  }
}

// With range 1000 and the default years 2019..2100 (also seen in the test at 78), values outside
// the years are not clamped. 1938 lies 81 years before 2019 and gives 600. 2150 lies past 2100 and
// gives more than 1000.
TEST(DefaultScenario, ScenarioValueExtrapolatesWithoutLimit) {
  TPressureScenario Pressures;
  Pressures.SetPressureRange(1000);
  Pressures.AddDefaultScenario();
  // 2059 is half a year before the middle 2059.5, so the value is just under 800.
  EXPECT_NEAR(Pressures.ScenarioValue(2059), 798.36, 0.005);
  EXPECT_NEAR(Pressures.ScenarioValue(2080), 881.19, 0.005);
  EXPECT_NEAR(Pressures.ScenarioValue(1938), 600, 1e-9);
  EXPECT_GT(Pressures.ScenarioValue(2150), 1000);
}

// The default scenario takes the years when it is added; later year setters leave X0 and X1 at
// 2019 and 2100.
TEST(DefaultScenario, YearSettersDoNotMoveTheScenario) {
  TPressureScenario Pressures;
  Pressures.AddDefaultScenario();
  Pressures.SetFirstYear(2040);
  Pressures.SetLastYear(2060);
  EXPECT_EQ(Pressures.CurrentScenario().X0(), 2019);
  EXPECT_EQ(Pressures.CurrentScenario().X1(), 2100);
}

// ---- the impact functions ----

TEST(DefaultImpacts, FreshProgramHasThePopulationAndAssetsCurves) {
  // Each fresh project already holds both impact curves. Each case lists the expected A and B, the
  // colour, and sample points as (excess, percentage) pairs.
  TProjectDocument Project;
  struct TPoint {
    double Excess, Percentage;
  };
  struct TCase {
    const char* Name;
    TImpactFunction* Impact;
    double A, B;
    TColor Color;
    std::vector<TPoint> Points;
  };
  // Below A the value is 0 and above B it is 100, as the points -10 and 5000 show. The midpoint of
  // A..B gives 87.06 on both curves: (50+650)/2 = 350 and (20+1000)/2 = 510.
  const TCase Cases[] = {
      {"population",
       &Project.PopulationImpact,
       50,
       650,
       65280,
       {{0, 0}, {50, 0}, {200, 65.98}, {350, 87.06}, {650, 100}, {5000, 100}, {-10, 0}}},
      {"assets", &Project.AssetsImpact, 20, 1000, 16711680, {{20, 0}, {510, 87.06}, {1000, 100}}},
  };
  for (const TCase& C : Cases) {
    // MyImpactFunction returns a pointer, which is null until CreateScenarios has run (see the
    // test at 206).
    const TSMFFunction* Curve = C.Impact->MyImpactFunction();
    ASSERT_NE(Curve, nullptr) << C.Name;
    EXPECT_DOUBLE_EQ(Curve->ParamA(), C.A) << C.Name;
    EXPECT_DOUBLE_EQ(Curve->ParamB(), C.B) << C.Name;
    // Both curves share power 0.2 and the same frame of 0..1000 by 0..100, whatever their A and B.
    EXPECT_EQ(Curve->ParamPower(), 0.2) << C.Name;
    EXPECT_EQ(Curve->X0(), 0) << C.Name;
    EXPECT_EQ(Curve->X1(), 1000) << C.Name;
    EXPECT_EQ(Curve->Y0(), 0) << C.Name;
    EXPECT_EQ(Curve->Y1(), 100) << C.Name;
    EXPECT_EQ(C.Impact->PressureAxisMaxValue(), 1000) << C.Name;
    EXPECT_EQ(C.Impact->SeriesColor(), C.Color) << C.Name;
    // The B slider must sit at x = B.
    TSMFCurveEditor Editor([&] { return C.Impact->MyImpactFunction(); });
    Editor.CreateSliders();
    ASSERT_NE(Editor.MySliderParamB(), nullptr) << C.Name;
    EXPECT_DOUBLE_EQ(Editor.MySliderParamB()->XValue(), C.B) << C.Name;
    for (const TPoint& P : C.Points)
      EXPECT_NEAR(C.Impact->ImpactValue(P.Excess), P.Percentage, 0.005)
          << C.Name << " at " << P.Excess;
  }
  // The project's pressure scenario is the default one for range 1000: 700 in 2019 and an axis
  // maximum of 1.1 × 1000.
  EXPECT_EQ(Project.Pressures.ScenarioValue(2019), 700);
  EXPECT_NEAR(Project.Pressures.PressureAxisMaxValue(), 1100, 1e-9);
}

// Applying a case range of 500 scales A and B by 500/1000: 50→25, 650→325, 20→10 and 1000→500. X1
// and the impact axis become 500, and the pressure axis becomes 1.1 × 500 = 550. The midpoint
// (25+325)/2 = 175 again reads 87.06.
TEST(DefaultImpacts, CaseRangeSetsTheWorkingRange) {
  TProjectDocument Project;
  Project.CaseInfo.SetPressureRangeValue(500);
  Project.ApplyCaseSettings();
  const TSMFFunction& Population = *Project.PopulationImpact.MyImpactFunction();
  EXPECT_DOUBLE_EQ(Population.ParamA(), 25);
  EXPECT_DOUBLE_EQ(Population.ParamB(), 325);
  EXPECT_EQ(Population.X1(), 500);
  EXPECT_EQ(Project.PopulationImpact.PressureAxisMaxValue(), 500);
  EXPECT_NEAR(Project.PopulationImpact.ImpactValue(175), 87.06, 0.005);
  const TSMFFunction& Assets = *Project.AssetsImpact.MyImpactFunction();
  EXPECT_DOUBLE_EQ(Assets.ParamA(), 10);
  EXPECT_DOUBLE_EQ(Assets.ParamB(), 500);
  EXPECT_EQ(Assets.X1(), 500);
  EXPECT_NEAR(Project.Pressures.PressureAxisMaxValue(), 550, 1e-9);
}

// The steps run in order from the default axis of 1000. Going to 500 pulls B from 650 down to 500.
// Going back to 1000 moves X1 but leaves B at 500. Going to 30 pulls B to 30, below A = 50. Going
// to 2000 leaves B at 30. A stays at 50 throughout.
TEST(DefaultImpacts, NarrowingTheAxisPullsTheEndBackAndWideningLeavesIt) {
  TProjectDocument Project;
  TImpactFunction& Impact = Project.PopulationImpact;
  TFakeSeries Series;
  TSMFCurveEditor Editor([&] { return Impact.MyImpactFunction(); });
  Editor.SetLinkedSeries(&Series);
  Editor.CreateSliders();

  struct TStep {
    double Max, B, X1;
  };
  const TStep Steps[] = {{500, 500, 500}, {1000, 500, 1000}, {30, 30, 30}, {2000, 30, 2000}};
  for (const TStep& S : Steps) {
    // The change runs inside Edit, so the slider and the linked series are checked against the new
    // curve after each step.
    Editor.Edit([&] { Impact.SetPressureAxisMaxValue(S.Max); });
    const TSMFFunction& Curve = *Impact.MyImpactFunction();
    EXPECT_EQ(Impact.PressureAxisMaxValue(), S.Max);
    EXPECT_EQ(Curve.ParamB(), S.B) << S.Max;
    EXPECT_EQ(Curve.X1(), S.X1) << S.Max;
    EXPECT_EQ(Curve.ParamA(), 50) << S.Max;
    EXPECT_EQ(Editor.MySliderParamB()->XValue(), S.B) << S.Max;
    // The series' last point follows X1, so the drawn curve is resampled over the new frame.
    EXPECT_EQ(Series.Points.back().X, S.X1) << S.Max;
  }
  // The end now lies before the start: a step at the start.
  EXPECT_EQ(Impact.ImpactValue(29), 0);
  // With B = 30 and A = 50, 49.9 still reads 0 and 50 jumps straight to 100.
  EXPECT_EQ(Impact.ImpactValue(49.9), 0);
  EXPECT_EQ(Impact.ImpactValue(50), 100);
}

// The journal gathers both the fake series' entries and the editor's calculate event. A maximum
// equal to the current one must add neither.
TEST(DefaultImpacts, SettingTheCurrentMaximumDoesNothing) {
  TProjectDocument Project;
  TImpactFunction& Impact = Project.PopulationImpact;
  std::vector<std::string> Journal;
  TFakeSeries Series;
  Series.Journal = &Journal;
  TSMFFunction& Curve = *Impact.MyImpactFunction();
  TSMFCurveEditor Editor([&] { return Impact.MyImpactFunction(); });
  Editor.SetLinkedSeries(&Series);
  Editor.OnCalculateFunctionValues = [&](TFunction&) { Journal.push_back("event"); };
  // Cleared after setup, so entries from constructing and linking are not counted.
  Journal.clear();
  auto SetMaximum = [&](double Value) {
    Editor.Edit([&] { Impact.SetPressureAxisMaxValue(Value); });
  };

  // 1000 is already the fresh project's axis maximum, so X1 and B stay as they were.
  SetMaximum(1000);
  EXPECT_TRUE(Journal.empty());
  EXPECT_EQ(Curve.X1(), 1000);
  EXPECT_EQ(Curve.ParamB(), 650);

  // 800 is a real change and leaves entries; repeating 800 right after must leave none.
  SetMaximum(800);
  EXPECT_FALSE(Journal.empty());
  Journal.clear();
  SetMaximum(800);
  EXPECT_TRUE(Journal.empty());
}

// A bare TImpactFunction has no curve: its pointer is null and its impact value is 0. Setting the
// axis then changes only the axis.
TEST(DefaultImpacts, CreateScenariosBuildsAFreshCurve) {
  TImpactFunction Impact;
  TSMFCurveEditor Editor([&] { return Impact.MyImpactFunction(); });
  EXPECT_EQ(Impact.MyImpactFunction(), nullptr);
  EXPECT_EQ(Impact.ImpactValue(300), 0);
  Impact.SetPressureAxisMaxValue(700); // no curve yet: only the axis moves
  EXPECT_EQ(Impact.PressureAxisMaxValue(), 700);

  // CreateScenarios builds the curve from A, B and the colour, and resets the axis to 1000
  // regardless of the 700 set before.
  Impact.CreateScenarios(50, 650, 65280);
  TSMFFunction* First = Impact.MyImpactFunction();
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(Impact.PressureAxisMaxValue(), 1000);
  EXPECT_EQ(First->X1(), 1000);
  EXPECT_EQ(First->ParamPower(), 0.2);
  Editor.CreateSliders();
  ASSERT_NE(Editor.MySliderParamPower(), nullptr);

  TFakeSeries Series;
  Editor.SetLinkedSeries(&Series);
  // The power and axis are changed first, so the second CreateScenarios must be seen to reset both
  // of them.
  Editor.Edit([&] { First->SetParamPower(3); });
  Editor.Edit([&] { Impact.SetPressureAxisMaxValue(400); });
  Editor.Edit([&] { Impact.CreateScenarios(20, 1000, 16711680); });
  const TSMFFunction* Second = Impact.MyImpactFunction();
  // The same curve object with fresh values: a view pointing at it never points at freed memory.
  EXPECT_EQ(Second, First);
  // Despite the earlier power 3 and axis 400, the values are back to the defaults for the new A
  // and B.
  EXPECT_EQ(Second->ParamA(), 20);
  EXPECT_EQ(Second->ParamB(), 1000);
  EXPECT_EQ(Second->ParamPower(), 0.2);
  EXPECT_EQ(Second->X1(), 1000);
  EXPECT_EQ(Impact.PressureAxisMaxValue(), 1000);
  EXPECT_EQ(Impact.SeriesColor(), 16711680);
  // The view that showed the old curve shows the new one.
  EXPECT_EQ(Editor.LinkedSeries(), &Series);
  EXPECT_EQ(Series.Points.back().X, 1000);
  // The series is compared at x = 510 as point 51, against the new curve's own value there.
  EXPECT_NEAR(Series.Points[51].Y, Second->CalculateYValue(510), 1e-12);
}

// Two documents, each with two impacts. Changing one population curve must leave the other three
// curves at A, B, X1, axis and power defaults.
TEST(DefaultImpacts, InstancesAreIndependent) {
  TProjectDocument Project;
  TProjectDocument Other;
  TSMFFunction& Population = *Project.PopulationImpact.MyImpactFunction();
  ASSERT_NE(&Population, Project.AssetsImpact.MyImpactFunction());
  Population.SetParamA(100);
  Population.SetParamPower(2);
  // An axis of 300 is below B = 650, so it pulls B to 300 (the rule from the test at 151); the
  // copy below starts from that.
  Project.PopulationImpact.SetPressureAxisMaxValue(300);

  for (const TImpactFunction* Untouched :
       {&Project.AssetsImpact, &Other.PopulationImpact, &Other.AssetsImpact}) {
    EXPECT_EQ(Untouched->PressureAxisMaxValue(), 1000);
    EXPECT_EQ(Untouched->MyImpactFunction()->X1(), 1000);
    EXPECT_EQ(Untouched->MyImpactFunction()->ParamPower(), 0.2);
  }
  EXPECT_EQ(Project.AssetsImpact.MyImpactFunction()->ParamB(), 1000);
  EXPECT_EQ(Other.PopulationImpact.MyImpactFunction()->ParamA(), 50);

  // A copy of a document is a document of its own.
  TProjectDocument Copy = Project;
  Copy.PopulationImpact.MyImpactFunction()->SetParamB(200);
  Copy.PopulationImpact.MyImpactFunction()->SetParamPower(1);
  Copy.Pressures.CurrentScenario().SetY1(5000);
  EXPECT_EQ(Population.ParamB(), 300);
  EXPECT_EQ(Project.Pressures.CurrentScenario().Y1(), 1000);
  // With power 1 the copy's curve reads 50 at 150, which is midway between A = 100 and B = 200.
  EXPECT_NEAR(Copy.PopulationImpact.ImpactValue(150), 50, 1e-9);
}
