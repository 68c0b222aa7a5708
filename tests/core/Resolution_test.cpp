// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuresBuilder.h"
#include "measures/Resolution.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Pressure rising by 10 a year from 100 in 2020; years 2020..2030.
struct TRising : ::testing::Test {
  // Each test gets a fresh project whose pressure runs straight from 100 in 2020 to 200 in 2030,
  // so the pressure of year Y is 100 + 10 * (Y - 2020).
  TProjectDocument Project;
  TRising() {
    SetCaseYears(Project, 2020, 2030);
    SetStraightPressure(Project, 2020, 100, 2030, 200);
  }
  // Every measure goes to alternative 0 in the order added. The lead time is set even when the
  // measure is not tipping-triggered.
  TMeasure& Add(const TMeasureValues& Values, bool Tipping = false, int LeadTime = 0) {
    TMeasure& M = AddMeasure(Project.Measures, 0, Values);
    if (Tipping)
      M.SetMeasureTrigger(TMeasureTrigger::Tipping);
    M.SetMeasureLeadTime(LeadTime);
    return M;
  }
  // Gives one begin year per measure of alternative 0, in list order, under the current scenario
  // and the fixed range 2020..2030.
  std::vector<std::int32_t> Resolve() {
    return ResolveBeginYears(Project.Measures.AlternativeMeasureListAtIndex(0),
                             Project.Pressures.CurrentScenario(), 2020, 2030);
  }
};

// The dike's 135 copes with 130 in 2023 but not with 140 in 2024, so raise begins 2024 - 2 = 2022.
// Dike and raise then give 235, above the top pressure of 200, so raise more never begins.
TEST_F(TRising, ATippingMeasureBeginsALeadTimeBeforeTheMeasuresBeforeItTip) {
  Add({"dike", 2020, 2100, 135});                 // copes through 2023, tips 2024
  Add({"raise", 2000, 2100, 100}, true, 2);       // 2024 - 2
  Add({"raise more", 2000, 2100, 100}, true, 30); // never tips within 2030: holds
  EXPECT_EQ(Resolve(), (std::vector<std::int32_t>{2020, 2022, NeverBegins}));
}

// 2024 - 50 would be 1974, so the begin is held at the first year 2020.
TEST_F(TRising, ALeadTimeThatReachesBeforeTheFirstYearBeginsInTheFirstYear) {
  Add({"dike", 2020, 2100, 135});
  Add({"raise", 2000, 2100, 10}, true, 50);
  EXPECT_EQ(Resolve()[1], 2020);
}

// Raise is listed first, yet the dike and the wall after it count from their own begin years when
// its tipping year is found.
TEST_F(TRising, ALaterYearMeasureCountsForAnEarlierTippingMeasure) {
  Add({"raise", 2000, 2100, 100}, true);
  Add({"dike", 2020, 2100, 135});
  Add({"wall", 2025, 2100, 20}); // 155 from 2025: tips 2026 instead of 2024
  EXPECT_EQ(Resolve()[0], 2024); // 2024: 140 > 135, the wall not yet there
  // Moving the wall's begin to 2024 gives 155 from then on: 150 in 2025 copes, and 160 in 2026
  // does not.
  Project.Measures.AlternativeMeasureAtIndex(0, 2)->SetMeasureBeginYear(2024);
  EXPECT_EQ(Resolve()[0], 2026); // 160 > 155
}

// 500 copes with every pressure up to 200, so no tipping measure after the dike begins.
TEST_F(TRising, WhenTheMeasuresBeforeHoldNoLaterTippingMeasureBegins) {
  Add({"dike", 2020, 2100, 500});
  Add({"raise", 2000, 2100, 100}, true);
  Add({"raise more", 2000, 2100, 100}, true);
  EXPECT_EQ(Resolve(), (std::vector<std::int32_t>{2020, NeverBegins, NeverBegins}));
}

TEST_F(TRising, AnExcessOfExactlyZeroHolds) {
  Add({"dike", 2020, 2100, 200}); // 2030: 200 - 200 = 0
  Add({"raise", 2000, 2100, 100}, true);
  EXPECT_EQ(Resolve()[1], NeverBegins);
}

// The inactive measure's 1000 would cope with everything, yet it still gets its tipping year 2024.
// Without it, raise more also tips in 2024 and, with lead time 1, begins in 2023.
TEST_F(TRising, AnInactiveTippingMeasureIsResolvedButAddsNothing) {
  Add({"dike", 2020, 2100, 135});
  TMeasure& Off = Add({"raise", 2000, 2100, 1000}, true);
  Off.SetMeasureActive(false);
  Add({"raise more", 2000, 2100, 100}, true, 1);
  EXPECT_EQ(Resolve(), (std::vector<std::int32_t>{2020, 2024, 2023}));
}

// Raise ends in 2022 but resolves to 2024, so it never adds capacity, and the dike alone makes
// raise more tip in 2024 as well.
TEST_F(TRising, AMeasureThatEndsBeforeItsResolvedBeginCopesWithNothing) {
  Add({"dike", 2020, 2100, 135});
  Add({"raise", 2000, 2022, 100}, true);      // resolves to 2024, after its end
  Add({"raise more", 2000, 2100, 100}, true); // so it tips in 2024 too
  EXPECT_EQ(Resolve(), (std::vector<std::int32_t>{2020, 2024, 2024}));
}

// Only the top of the straight pressure changes. At 150 the pressure grows 5 a year and is 135 in
// 2027 and 140 in 2028, so the begin is 2027. At 120 the pressure never passes 135.
TEST_F(TRising, TheSameAlternativeResolvesToOtherYearsUnderOtherScenarios) {
  Add({"dike", 2020, 2100, 135});
  Add({"raise", 2000, 2100, 100}, true, 1);
  const std::vector<std::pair<double, std::int32_t>> Cases = {{200, 2023}, // 10 a year: tips 2024
                                                              {150, 2027}, // 5 a year: 2028
                                                              {120, NeverBegins}};
  for (const auto& [Top, Begin] : Cases) {
    SetStraightPressure(Project, 2020, 100, 2030, Top);
    EXPECT_EQ(Resolve()[1], Begin) << Top;
  }
}

// Reads the begin year written into each measure of a resolved list, so it can be compared with
// ResolveBeginYears.
std::vector<std::int32_t> BeginsOf(const TMeasureList& List) {
  std::vector<std::int32_t> Begins;
  for (const auto& M : List)
    Begins.push_back(M->MeasureBeginYear());
  return Begins;
}

TEST_F(TRising, AKeptResolutionIsMadeAnewWhenAnyNumberOfTheScenarioChanges) {
  Add({"dike", 2020, 2100, 135});
  Add({"raise", 2000, 2100, 100}, true, 1);
  const TMeasureList& List = Project.Measures.AlternativeMeasureListAtIndex(0);
  TSugenoComplementFunction& Curve = Project.Pressures.CurrentScenario();
  int First = 2020, Last = 2030;
  TResolutionCache Cache;
  // The three middle numbers are the same on every call, so only the list, curve and year range
  // vary between calls.
  auto Resolved = [&] { return Cache.Resolved(List, 0, 1, 0, Curve, First, Last); };
  const struct {
    const char* Name;
    std::function<void()> Change;
  } Changes[] = {
      {"X0", [&] { Curve.SetX0(2019); }},         {"Y0", [&] { Curve.SetY0(110); }},
      {"X1", [&] { Curve.SetX1(2029); }},         {"Y1", [&] { Curve.SetY1(250); }},
      {"bend", [&] { Curve.SetSeriesParam(3); }}, {"first year", [&] { First = 2022; }},
      {"last year", [&] { Last = 2026; }},
  };
  // The changes are never undone, so each step alters the curve or range on top of the earlier
  // ones. Each result after a change must differ from the one before and hold the begin years
  // resolved from scratch.
  for (const auto& C : Changes) {
    SCOPED_TRACE(C.Name);
    const auto Before = Resolved();
    EXPECT_EQ(Resolved(), Before); // kept while nothing changes
    C.Change();
    const auto After = Resolved();
    EXPECT_NE(After, Before);
    EXPECT_EQ(BeginsOf(*After), ResolveBeginYears(List, Curve, First, Last));
  }
}

// Of the scenario's kind but computing more than its numbers say.
class TRaisedCurve : public TSugenoComplementFunction {
public:
  // Stays 0 after the copy below, so the curve starts out equal to the scenario. Any other value
  // shifts every y while the numbers the curve holds stay the same.
  double Raise = 0;
  double CalculateYValue(double XValue) const override {
    return TSugenoComplementFunction::CalculateYValue(XValue) + Raise;
  }
};

TEST_F(TRising, ACurveTheKeyDoesNotDescribeIsResolvedAnewEachTime) {
  Add({"dike", 2020, 2100, 135});
  Add({"raise", 2000, 2100, 100}, true, 1);
  const TMeasureList& List = Project.Measures.AlternativeMeasureListAtIndex(0);
  TRaisedCurve Curve;
  // Assigns through the base reference, so only the scenario's part is copied and Raise keeps its
  // 0.
  static_cast<TSugenoComplementFunction&>(Curve) = Project.Pressures.CurrentScenario();
  TResolutionCache Cache;
  const auto Plain = Cache.Resolved(List, 0, 1, 0, Curve, 2020, 2030);
  EXPECT_EQ(BeginsOf(*Plain)[1], 2023);
  // With 30 added, the pressure in 2021 is 110 + 30 = 140, above the dike's 135, so raise with
  // lead time 1 begins in 2020. The curve's own numbers have not changed, so only resolving again
  // finds this.
  Curve.Raise = 30; // tips in 2021 instead of 2024
  const auto Raised = Cache.Resolved(List, 0, 1, 0, Curve, 2020, 2030);
  EXPECT_EQ(BeginsOf(*Raised)[1], 2020);
  EXPECT_EQ(BeginsOf(*Raised), ResolveBeginYears(List, Curve, 2020, 2030));
}

} // namespace
