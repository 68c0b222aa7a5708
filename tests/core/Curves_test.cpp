// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeChart.h"
#include "curves/CurveEditor.h"
#include "curves/Function.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Builds a scenario curve with no editor attached, so these setters only store numbers. The fixed
// order X0, X1, Y0, Y1, then the bend, leaves no default in place.
TSugenoComplementFunction MakeScenario(double X0, double X1, double Y0, double Y1, double Lambda) {
  TSugenoComplementFunction Curve;
  Curve.SetX0(X0);
  Curve.SetX1(X1);
  Curve.SetY0(Y0);
  Curve.SetY1(Y1);
  Curve.SetSeriesParam(Lambda);
  return Curve;
}

// Only the impact's top Y1 is fixed, at 100. X0 and Y0 keep their default 0, so the curve runs
// from 0 to X1 and rises from 0 at A to 100 at B. Power bends the rise: with A 50, B 650 and power
// 0.2, the point at 200 reads 65.98, which is 100 × 0.125^0.2, where 0.125 is the power-1 value
// there.
TSMFFunction MakeImpact(double A, double B, double Power, double X1 = 1000) {
  TSMFFunction Curve;
  Curve.SetX1(X1);
  Curve.SetY1(100);
  Curve.SetParamA(A);
  Curve.SetParamB(B);
  Curve.SetParamPower(Power);
  return Curve;
}

} // namespace

// Both kinds of curve start on 0..1 on each axis. The scenario's bend 0 is the straight line, so
// 0.3 maps to 0.3. The impact runs with A 0, B 1 and power 1, giving 0.125 at a quarter of its
// rise.
TEST(Curves, NewCurvesAreTheUnitLineAndTheUnitSShape) {
  TSugenoComplementFunction Scenario;
  EXPECT_EQ(Scenario.X0(), 0);
  EXPECT_EQ(Scenario.X1(), 1);
  EXPECT_EQ(Scenario.Y0(), 0);
  EXPECT_EQ(Scenario.Y1(), 1);
  EXPECT_EQ(Scenario.SeriesParam(), 0);
  EXPECT_DOUBLE_EQ(Scenario.CalculateYValue(0.3), 0.3);
  // An editor starts with no chart, no series and no drag.
  const TSugenoCurveEditor ScenarioEditor([&] { return &Scenario; });
  // The editor reaches its curve only through the callback given to its constructor, and a new one
  // holds neither a chart nor a series.
  EXPECT_EQ(ScenarioEditor.LinkedChart(), nullptr);
  EXPECT_EQ(ScenarioEditor.LinkedSeries(), nullptr);
  EXPECT_FALSE(ScenarioEditor.SliderDragging());

  TSMFFunction Impact;
  EXPECT_EQ(Impact.X0(), 0);
  EXPECT_EQ(Impact.X1(), 1);
  EXPECT_EQ(Impact.Y0(), 0);
  EXPECT_EQ(Impact.Y1(), 1);
  EXPECT_EQ(Impact.ParamA(), 0);
  EXPECT_EQ(Impact.ParamB(), 1);
  EXPECT_EQ(Impact.ParamPower(), 1);
  EXPECT_DOUBLE_EQ(Impact.CalculateYValue(0.25), 0.125);
  EXPECT_DOUBLE_EQ(Impact.CalculateYValue(0.5), 0.5);
  const TSMFCurveEditor ImpactEditor([&] { return &Impact; });
  // The parameter handles exist only after CreateSliders, as CopyTakesNumbersOnly shows, so a new
  // impact editor reports none.
  EXPECT_EQ(ImpactEditor.MySliderParamA(), nullptr);
}

// ---- change notification ----

namespace {

// One row per setter. Get and Set work on the base TFunction, so a single test body covers both
// curve kinds, and Impact picks which curve and which editor the row uses.
struct TSetterCase {
  const char* Name;
  bool Impact; // else the scenario curve
  double (*Get)(const TFunction&);
  void (*Set)(TFunction&, double);
  double NewValue;
};

// A dynamic_cast on a reference throws std::bad_cast on the wrong kind of curve, so each row's
// Impact flag must match the caster its lambdas use.
const TSugenoComplementFunction& AsScenario(const TFunction& F) {
  return dynamic_cast<const TSugenoComplementFunction&>(F);
}
TSugenoComplementFunction& AsScenario(TFunction& F) {
  return dynamic_cast<TSugenoComplementFunction&>(F);
}
const TSMFFunction& AsImpact(const TFunction& F) {
  return dynamic_cast<const TSMFFunction&>(F);
}
TSMFFunction& AsImpact(TFunction& F) {
  return dynamic_cast<TSMFFunction&>(F);
}

// Each NewValue differs from that field's default (for example X1 1 becomes 4, Y1 1 becomes 100,
// power 1 becomes 0.2), so the second Set in the test is a real change.
const TSetterCase SetterCases[] = {
    {"X0", false, [](const TFunction& F) { return F.X0(); },
     [](TFunction& F, double V) { F.SetX0(V); }, -2},
    {"X1", false, [](const TFunction& F) { return F.X1(); },
     [](TFunction& F, double V) { F.SetX1(V); }, 4},
    {"Y0", false, [](const TFunction& F) { return F.Y0(); },
     [](TFunction& F, double V) { F.SetY0(V); }, 0.5},
    {"Y1", false, [](const TFunction& F) { return F.Y1(); },
     [](TFunction& F, double V) { F.SetY1(V); }, 7},
    {"SeriesParam", false, [](const TFunction& F) { return AsScenario(F).SeriesParam(); },
     [](TFunction& F, double V) { AsScenario(F).SetSeriesParam(V); }, 2},
    {"ImpactX1", true, [](const TFunction& F) { return F.X1(); },
     [](TFunction& F, double V) { F.SetX1(V); }, 3},
    {"ImpactY1", true, [](const TFunction& F) { return F.Y1(); },
     [](TFunction& F, double V) { F.SetY1(V); }, 100},
    {"ParamA", true, [](const TFunction& F) { return AsImpact(F).ParamA(); },
     [](TFunction& F, double V) { AsImpact(F).SetParamA(V); }, 0.2},
    {"ParamB", true, [](const TFunction& F) { return AsImpact(F).ParamB(); },
     [](TFunction& F, double V) { AsImpact(F).SetParamB(V); }, 0.7},
    {"ParamPower", true, [](const TFunction& F) { return AsImpact(F).ParamPower(); },
     [](TFunction& F, double V) { AsImpact(F).SetParamPower(V); }, 0.2},
};

// Gives googletest the row's name to print in place of the struct's raw bytes.
void PrintTo(const TSetterCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class CurveSetters : public testing::TestWithParam<TSetterCase> {};

} // namespace

TEST_P(CurveSetters, EqualValueIsSilentDifferentValueRaisesOnceThenRefills) {
  const TSetterCase& Case = GetParam();
  TSugenoComplementFunction Scenario;
  TSMFFunction Impact;
  // The conditional operator needs one common type, so the impact is cast to the base before it
  // meets the scenario.
  TFunction& Curve = Case.Impact ? static_cast<TFunction&>(Impact) : Scenario;
  TSugenoCurveEditor ScenarioEditor([&] { return &Scenario; });
  TSMFCurveEditor ImpactEditor([&] { return &Impact; });
  TCurveEditor& Editor = Case.Impact ? static_cast<TCurveEditor&>(ImpactEditor) : ScenarioEditor;
  // Each change runs inside Editor.Edit, the path whose event and refill the test checks.
  auto Set = [&](double Value) { Editor.Edit([&] { Case.Set(Curve, Value); }); };

  std::vector<std::string> Journal;
  TFakeSeries Series;
  Series.Journal = &Journal;
  const TFunction* Sender = nullptr;
  // The fake series appends "refill" to the same journal, so the journal records the order of the
  // event and the refill.
  Editor.OnCalculateFunctionValues = [&](TFunction& S) {
    Sender = &S;
    // The event comes before the refill, so the series still shows the old curve.
    Journal.push_back("event");
  };
  // Linking a series fills it once at once (see LinkedSeriesSetterFillsOnlyANewSeries), so the
  // journal is cleared and the fill count is taken only after linking.
  Editor.SetLinkedSeries(&Series);
  Journal.clear();
  const int FillsBefore = Series.Fills;

  // Writing back the value the curve already holds must neither raise the event nor refill the
  // series.
  Set(Case.Get(Curve));
  EXPECT_TRUE(Journal.empty());
  EXPECT_EQ(Series.Fills, FillsBefore);

  Set(Case.NewValue);
  EXPECT_EQ(Case.Get(Curve), Case.NewValue);
  EXPECT_EQ(Journal, (std::vector<std::string>{"event", "refill"}));
  EXPECT_EQ(Sender, &Curve);
  // The series holds 101 points, X0 to X1 in 100 equal steps. With X0 -2 and X1 1, point 37 lies
  // at -2 + 3 × 37 / 100 = -0.89.
  ASSERT_EQ(Series.Points.size(), 101u);
  // The refill shows the changed curve.
  for (int I : {0, 37, 100}) {
    const double X = Curve.X0() + (Curve.X1() - Curve.X0()) * I / 100;
    EXPECT_DOUBLE_EQ(Series.Points[I].X, X) << I;
    EXPECT_DOUBLE_EQ(Series.Points[I].Y, Curve.CalculateYValue(X)) << I;
  }

  Journal.clear();
  // The same value again is silent, so the comparison is made against the newly stored value.
  Set(Case.NewValue);
  EXPECT_TRUE(Journal.empty());
}

// Each instance is named after its row, for example .../X0, in place of an index.
INSTANTIATE_TEST_SUITE_P(All, CurveSetters, testing::ValuesIn(SetterCases),
                         [](const testing::TestParamInfo<TSetterCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// With no series linked, an edit still raises the event once. Y1 5 makes the line rise 0..5 over
// 0..1, so 0.5 maps to 2.5.
TEST(Curves, WithoutSeriesChangesOnlyUpdateNumbersAndRaiseTheEvent) {
  TSugenoComplementFunction Curve;
  TSugenoCurveEditor Editor([&] { return &Curve; });
  int Events = 0;
  Editor.OnCalculateFunctionValues = [&](TFunction&) { ++Events; };
  Editor.Edit([&] { Curve.SetY1(5); });
  EXPECT_EQ(Events, 1);
  EXPECT_DOUBLE_EQ(Curve.CalculateYValue(0.5), 2.5);
}

// Linking the series already linked neither refills it nor raises the event. Linking a new one
// fills it once, and later edits refill only the series linked last.
TEST(Curves, LinkedSeriesSetterFillsOnlyANewSeries) {
  TSMFFunction Curve = MakeImpact(50, 650, 0.2);
  TSMFCurveEditor Editor([&] { return &Curve; });
  int Events = 0;
  Editor.OnCalculateFunctionValues = [&](TFunction&) { ++Events; };
  TFakeSeries First, Second;
  Editor.SetLinkedSeries(&First);
  EXPECT_EQ(First.Fills, 1);
  EXPECT_EQ(Events, 1);
  Editor.SetLinkedSeries(&First);
  EXPECT_EQ(First.Fills, 1);
  EXPECT_EQ(Events, 1);
  Editor.SetLinkedSeries(&Second);
  EXPECT_EQ(Second.Fills, 1);
  EXPECT_EQ(First.Fills, 1);
  Editor.Edit([&] { Curve.SetParamB(700); });
  EXPECT_EQ(Second.Fills, 2);
  EXPECT_EQ(First.Fills, 1);
}

// Linking a chart raises no event, and the fill count stays at the single fill from linking the
// series.
TEST(Curves, LinkedChartSetterOnlyStores) {
  TSMFFunction Curve;
  TSMFCurveEditor Editor([&] { return &Curve; });
  TFakeSeries Series;
  Editor.SetLinkedSeries(&Series);
  int Events = 0;
  Editor.OnCalculateFunctionValues = [&](TFunction&) { ++Events; };
  TFakeChart Chart(0, 1, 0, 100, 0, 1, 100, 0);
  Editor.SetLinkedChart(&Chart);
  EXPECT_EQ(Editor.LinkedChart(), &Chart);
  EXPECT_EQ(Events, 0);
  EXPECT_EQ(Series.Fills, 1);
}

// ---- sampling ----

TEST(Curves, SamplingGives101EvenPointsInOneCall) {
  // The impact spans 0..1000, so its 101 samples sit 10 apart and arrive in a single fill.
  TSMFFunction Impact = MakeImpact(50, 650, 0.2);
  TFakeSeries Series;
  Impact.CalculateSeriesValues(Series);
  EXPECT_EQ(Series.Fills, 1);
  ASSERT_EQ(Series.Points.size(), 101u);
  for (int I = 0; I <= 100; ++I) {
    EXPECT_DOUBLE_EQ(Series.Points[I].X, 10.0 * I) << I;
    EXPECT_DOUBLE_EQ(Series.Points[I].Y, Impact.CalculateYValue(10.0 * I)) << I;
  }

  // Reusing the series counts a second fill, and the points are replaced, not appended. The step
  // is (2100 − 2019) / 100 = 0.81.
  TSugenoComplementFunction Scenario = MakeScenario(2019, 2100, 700, 1000, -0.5);
  Scenario.CalculateSeriesValues(Series);
  EXPECT_EQ(Series.Fills, 2);
  ASSERT_EQ(Series.Points.size(), 101u);
  EXPECT_EQ(Series.Points.front().X, 2019);
  EXPECT_EQ(Series.Points.back().X, 2100);
  EXPECT_DOUBLE_EQ(Series.Points.back().Y, 1000);
  for (std::size_t I = 1; I < Series.Points.size(); ++I)
    EXPECT_NEAR(Series.Points[I].X - Series.Points[I - 1].X, 0.81, 1e-9) << I;
}

TEST(Curves, SamplingLeavesOutAPointThatIsNotANumber) {
  // lambda = -1 is 0/0 at X1.
  TSugenoComplementFunction Scenario = MakeScenario(0, 100, 700, 1000, -1);
  TFakeSeries Series;
  Scenario.CalculateSeriesValues(Series);
  // Only the sample at X1 is NaN. It is dropped, leaving 100 points that end at 99, all at Y0.
  ASSERT_EQ(Series.Points.size(), 100u);
  EXPECT_DOUBLE_EQ(Series.Points.back().X, 99);
  for (const TSeriesPoint& P : Series.Points)
    EXPECT_DOUBLE_EQ(P.Y, 700);
}

// ---- the pressure curve ----

TEST(ScenarioCurve, CalculateParamGivesTheBendThroughAPoint) {
  // CalculateParam returns the bend that carries the curve through (X, Y). At the middle t = 0.5,
  // 800 is a third of the rise from 700 to 1000, and (1 + λ) / (2 + λ) = 1/3 gives λ = -0.5.
  struct TCase {
    double X0, X1, Y0, Y1, X, Y, Lambda;
  };
  const TCase Cases[] = {
      {2019, 2100, 700, 1000, 2059.5, 800, -0.5},
      {2019, 2100, 900, 1500, 2059.5, 1000, -0.8},
      {2019, 2100, 700, 1000, 2059, 900, 1.05},
      {0, 10, 0, 5, 2.5, 1.25, 0},      // on the straight line
      {0, 10, 100, 20, 7.5, 40, 0},     // on a falling straight line
      {0, 10, 1000, 700, 5, 900, -0.5}, // falling, through 1/3 of the fall
  };
  for (const TCase& C : Cases) {
    TSugenoComplementFunction Curve = MakeScenario(C.X0, C.X1, C.Y0, C.Y1, 0.3);
    const double Lambda = Curve.CalculateParam(C.X, C.Y);
    EXPECT_NEAR(Lambda, C.Lambda, 1e-12) << C.X0 << " " << C.Y0 << " " << C.Y;
    // The bend is only returned. The 0.3 set by MakeScenario stays until SetSeriesParam stores the
    // result.
    EXPECT_EQ(Curve.SeriesParam(), 0.3) << "not stored";
    Curve.SetSeriesParam(Lambda);
    EXPECT_NEAR(Curve.CalculateYValue(C.X), C.Y, 1e-9);
  }
}

// 1938 lies one whole span (81 years) before X0. The bend -0.5 puts it at 600, 100 below Y0,
// outside 700..1000.
TEST(ScenarioCurve, ValuesOfTheDefaultBend) {
  const TSugenoComplementFunction Curve = MakeScenario(2019, 2100, 700, 1000, -0.5);
  struct TCase {
    double X, Y;
  };
  const TCase Cases[] = {
      {2019, 700},    {2059, 798.36}, {2059.5, 800},
      {2080, 881.19}, {2100, 1000},   {1938, 600}, // outside the interval the formula extrapolates
  };
  for (const TCase& C : Cases)
    EXPECT_NEAR(Curve.CalculateYValue(C.X), C.Y, 0.005) << C.X;
  // The end points must come out exactly, not only within 0.005.
  EXPECT_DOUBLE_EQ(Curve.CalculateYValue(2019), 700);
  EXPECT_DOUBLE_EQ(Curve.CalculateYValue(2100), 1000);
}

// A positive bend lifts the middle above half the rise and a negative one lowers it below: λ = 3
// gives 4/5 = 0.8, λ = -0.5 gives 1/3.
TEST(ScenarioCurve, BendSignDecidesTheHalfOfTheRiseAtTheMiddle) {
  struct TCase {
    double Lambda;
    double Middle; // value at t = 0.5 of a rise 0..1: (1 + lambda) / (2 + lambda)
  };
  const TCase Cases[] = {{0, 0.5}, {1, 2.0 / 3}, {-0.5, 1.0 / 3}, {3, 0.8}};
  for (const TCase& C : Cases) {
    const TSugenoComplementFunction Curve = MakeScenario(10, 20, 0, 1, C.Lambda);
    EXPECT_NEAR(Curve.CalculateYValue(15), C.Middle, 1e-12) << C.Lambda;
  }
}

// The scenario stays at Y0 right up to 9.99, then has no number at X1. This is why the sampler
// drops the last point.
TEST(ScenarioCurve, LambdaMinusOneIsFlatUpToAPoleAtX1) {
  const TSugenoComplementFunction Curve = MakeScenario(0, 10, 700, 1000, -1);
  for (double X : {0.0, 2.5, 9.99})
    EXPECT_DOUBLE_EQ(Curve.CalculateYValue(X), 700) << X;
  EXPECT_TRUE(std::isnan(Curve.CalculateYValue(10)));
}

// ---- the impact curve ----

TEST(ImpactCurve, SShapeWithPower) {
  struct TCase {
    double Power, X, Y;
  };
  // With power 1 the middle 350 reads 50 and the quarter point 200 reads 12.5. Power 2 squares
  // these (25, 1.5625), and anything at or below A reads 0.
  const TCase Cases[] = {
      {0.2, 0, 0},     {0.2, 50, 0},      {0.2, 200, 65.98}, {0.2, 350, 87.06}, {0.2, 500, 97.36},
      {0.2, 650, 100}, {0.2, 1000, 100},  {0.2, -40, 0},     {1, 200, 12.5},    {1, 350, 50},
      {1, 500, 87.5},  {1, 649, 99.9994}, {2, 350, 25},      {2, 200, 1.5625},  {2, 650, 100},
  };
  for (const TCase& C : Cases) {
    const TSMFFunction Curve = MakeImpact(50, 650, C.Power);
    EXPECT_NEAR(Curve.CalculateYValue(C.X), C.Y, 0.005) << C.Power << " at " << C.X;
  }
}

// CalculateXValue inverts the rise. 0 maps to A, and 100 or more maps to B (150 gives 650). Inside
// the rise, a round trip returns X within 1e-6.
TEST(ImpactCurve, InverseReturnsTheXOfAValue) {
  struct TCase {
    double Power, Y, X;
  };
  const TCase Cases[] = {
      {0.2, 87.0551, 350}, {0.2, 0, 50}, {0.2, 100, 650}, {0.2, 150, 650},
      {1, 12.5, 200},      {1, 50, 350}, {1, 87.5, 500},  {2, 25, 350},
  };
  for (const TCase& C : Cases) {
    const TSMFFunction Curve = MakeImpact(50, 650, C.Power);
    EXPECT_NEAR(Curve.CalculateXValue(C.Y), C.X, 0.01) << C.Power << " at " << C.Y;
  }
  const TSMFFunction Curve = MakeImpact(50, 650, 0.2);
  for (double X : {51.0, 120.0, 349.0, 351.0, 600.0, 649.0})
    EXPECT_NEAR(Curve.CalculateXValue(Curve.CalculateYValue(X)), X, 1e-6) << X;
}

// At the middle 350 the power-1 value is already 50, so the power is 1. Through (200, 40) it is
// about 0.44, since 100 × 0.125^p = 40.
TEST(ImpactCurve, ExponentThroughTheMiddleOfTheRiseIsOne) {
  const TSMFFunction Curve = MakeImpact(50, 650, 0.2);
  EXPECT_DOUBLE_EQ(Curve.PowerThrough(350, 50), 1);
  const double Power = Curve.PowerThrough(200, 40);
  TSMFFunction Through = MakeImpact(50, 650, Power);
  EXPECT_NEAR(Through.CalculateYValue(200), 40, 1e-9);
}

// When A is at or beyond B the curve is a step at A, not at B. With A 400 and B 300, 350 and
// 399.999 still read 0 and 400 reads 100.
TEST(ImpactCurve, StartAtOrBeyondEndIsAStep) {
  struct TCase {
    double A, B, X, Y;
  };
  const TCase Cases[] = {
      {300, 300, 299.999, 0}, {300, 300, 300, 100},   {300, 300, 1000, 100}, {400, 300, 299, 0},
      {400, 300, 350, 0},     {400, 300, 399.999, 0}, {400, 300, 400, 100},  {400, 300, 1000, 100},
  };
  for (const TCase& C : Cases) {
    const TSMFFunction Curve = MakeImpact(C.A, C.B, 0.2);
    EXPECT_EQ(Curve.CalculateYValue(C.X), C.Y) << C.A << " " << C.B << " at " << C.X;
  }
}

// Power 0 raises every base to 1, so the top 100 shows even below A and outside 0..X1.
TEST(ImpactCurve, PowerZeroIsTheTopEverywhere) {
  const TSMFFunction Curve = MakeImpact(50, 650, 0);
  for (double X : {-10.0, 0.0, 50.0, 200.0, 650.0, 2000.0})
    EXPECT_EQ(Curve.CalculateYValue(X), 100) << X;
}

// ---- copies ----

TEST(CurveCopy, CopyTakesNumbersOnly) {
  TFakeChart Chart(0, 1000, 0, 1000, 0, 100, 1000, 0);
  TFakeSeries Series;
  int Events = 0;
  // Y0 is set away from its default so the copy can show that it carries every number, not just
  // the factory ones.
  TSMFFunction Original = MakeImpact(50, 650, 0.2);
  Original.SetY0(5);
  TSMFCurveEditor Editor([&] { return &Original; });
  Editor.SetLinkedChart(&Chart);
  Editor.SetLinkedSeries(&Series);
  Editor.OnCalculateFunctionValues = [&](TFunction&) { ++Events; };
  // The handles and a running drag give the editor state that copying the curve must neither take
  // nor disturb.
  Editor.CreateSliders();
  Editor.MouseDown(50, 1000 - 50); // on the start handle
  ASSERT_TRUE(Editor.SliderDragging());
  Events = 0;
  const int Fills = Series.Fills;

  // The copy takes the seven numbers and compares equal to the original. The editor still points
  // at the original.
  TSMFFunction Copy(Original);
  EXPECT_EQ(Copy.X0(), 0);
  EXPECT_EQ(Copy.X1(), 1000);
  EXPECT_EQ(Copy.Y0(), 5);
  EXPECT_EQ(Copy.Y1(), 100);
  EXPECT_EQ(Copy.ParamA(), 50);
  EXPECT_EQ(Copy.ParamB(), 650);
  EXPECT_EQ(Copy.ParamPower(), 0.2);
  // The numbers are the whole curve; the chart, series, event and handles stay with the editor
  // of the original.
  EXPECT_TRUE(Copy == Original);
  EXPECT_EQ(Editor.Curve(), &Original);
  EXPECT_EQ(Editor.LinkedChart(), &Chart);
  EXPECT_EQ(Editor.LinkedSeries(), &Series);

  // Setters on the copy, called outside any Edit, reach neither the original's editor nor its
  // series, and they leave the drag running.
  Copy.SetParamA(100);
  Copy.SetX1(500);
  EXPECT_EQ(Events, 0);
  EXPECT_EQ(Series.Fills, Fills);
  EXPECT_EQ(Original.ParamA(), 50);
  EXPECT_EQ(Original.X1(), 1000);
  EXPECT_TRUE(Editor.SliderDragging());
  EXPECT_NE(Editor.MySliderParamA(), nullptr);

  TSugenoComplementFunction Scenario = MakeScenario(2019, 2100, 700, 1000, -0.5);
  TSugenoCurveEditor ScenarioEditor([&] { return &Scenario; });
  ScenarioEditor.SetLinkedSeries(&Series);
  const TSugenoComplementFunction ScenarioCopy(Scenario);
  EXPECT_EQ(ScenarioCopy.SeriesParam(), -0.5);
  EXPECT_EQ(ScenarioCopy.Y0(), 700);
  EXPECT_EQ(ScenarioEditor.Curve(), &Scenario);
}

// Assigning one curve to another copies only numbers, and each editor keeps its own series and
// event.
TEST(CurveCopy, AssignmentLeavesEachEditorWithItsOwnCurve) {
  TFakeSeries SourceSeries, TargetSeries;
  int SourceEvents = 0, TargetEvents = 0;
  TSugenoComplementFunction Source = MakeScenario(2019, 2100, 700, 1000, -0.5);
  TSugenoCurveEditor SourceEditor([&] { return &Source; });
  SourceEditor.SetLinkedSeries(&SourceSeries);
  SourceEditor.OnCalculateFunctionValues = [&](TFunction&) { ++SourceEvents; };
  TSugenoComplementFunction Target;
  TSugenoCurveEditor TargetEditor([&] { return &Target; });
  TargetEditor.SetLinkedSeries(&TargetSeries);
  TargetEditor.OnCalculateFunctionValues = [&](TFunction&) { ++TargetEvents; };
  SourceEvents = 0;
  TargetEvents = 0;

  // The assignment raises no event for the source.
  Target = Source;
  EXPECT_EQ(Target.X0(), 2019);
  EXPECT_EQ(Target.Y1(), 1000);
  EXPECT_EQ(Target.SeriesParam(), -0.5);
  EXPECT_EQ(TargetEditor.LinkedSeries(), &TargetSeries);
  EXPECT_EQ(SourceEditor.LinkedSeries(), &SourceSeries);
  EXPECT_EQ(SourceEvents, 0);

  // The target editor reaches Target through its callback, so an edit after the assignment
  // notifies only the target's handler and leaves Source's Y1 at 1000.
  TargetEditor.Edit([&] { Target.SetY1(1200); });
  EXPECT_EQ(TargetEvents, 1);
  EXPECT_EQ(SourceEvents, 0);
  EXPECT_EQ(Source.Y1(), 1000);
}
