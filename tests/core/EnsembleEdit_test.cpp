// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarios/EnsembleEdit.h"

#include <gtest/gtest.h>

namespace {

// Four scenarios: 0 a curve, 1 yearly values, 2 a curve whose X0 equals its X1, 3 a curve.
TPressureScenario FourScenarios() {
  TPressureScenario Scenarios;
  Scenarios.AddDefaultScenario();
  Scenarios.AddScenario("Values");
  Scenarios.ConvertToSeries(1);
  Scenarios.SetCurrentScenarioIndex(0);
  Scenarios.AddScenario("Flat");
  // X1 is set to X0, giving a curve that starts and ends in one year; the test at 304 shows this
  // kind cannot be a base.
  Scenarios.Scenario(2).SetX1(Scenarios.Scenario(2).X0());
  Scenarios.SetCurrentScenarioIndex(0);
  Scenarios.AddScenario("High");
  // Scenario 3 gets its own end value and bend, so the test at 321 can see a sampled ensemble take
  // them from its base.
  Scenarios.Scenario(3).SetY1(1800);
  Scenarios.Scenario(3).SetSeriesParam(-0.4);
  return Scenarios;
}

// Sets only the three ranges; the other ensemble fields keep their defaults.
TEnsemble Ranges(TRange Y0, TRange Y1, TRange Lambda) {
  TEnsemble Ensemble;
  Ensemble.Y0 = Y0;
  Ensemble.Y1 = Y1;
  Ensemble.Lambda = Lambda;
  return Ensemble;
}

} // namespace

TEST(EnsembleEdit, OnlyCurvesWithTwoYearsCanBeTheBase) {
  TPressureScenario Scenarios = FourScenarios();
  // Scenario 1 holds yearly values and scenario 2 has X0 equal to X1, so only 0 and 3 qualify.
  EXPECT_EQ(EnsembleBaseChoices(Scenarios), (std::vector<int>{0, 3}));
  // The current scenario when it can be the base, else the first that can.
  Scenarios.SetCurrentScenarioIndex(3);
  EXPECT_EQ(DefaultEnsembleBase(Scenarios), 3);
  Scenarios.SetCurrentScenarioIndex(1);
  EXPECT_EQ(DefaultEnsembleBase(Scenarios), 0);
  Scenarios.SetCurrentScenarioIndex(2);
  EXPECT_EQ(DefaultEnsembleBase(Scenarios), 0);
  // A single default scenario turned into yearly values leaves no candidate, so the choices are
  // empty and there is no default base.
  TPressureScenario None;
  None.AddDefaultScenario();
  None.ConvertToSeries(0);
  EXPECT_TRUE(EnsembleBaseChoices(None).empty());
  EXPECT_EQ(DefaultEnsembleBase(None), std::nullopt);
}

// SampledEnsembleOf turns base 3's end value 1800 and bend -0.4 into zero-width ranges, with seed
// 0 and the default size.
TEST(EnsembleEdit, ANewSampledEnsembleStartsAsItsBase) {
  TPressureScenario Scenarios = FourScenarios();
  const TEnsemble Ensemble = SampledEnsembleOf(Scenarios, 3, "Futures");
  EXPECT_EQ(Ensemble.Name, "Futures");
  EXPECT_EQ(Ensemble.Kind, TEnsembleKind::Sampled);
  EXPECT_EQ(Ensemble.Base, 3);
  EXPECT_EQ(Ensemble.Size, DefaultEnsembleSize);
  EXPECT_EQ(Ensemble.Seed, 0u);
  EXPECT_EQ(Ensemble.Y1, (TRange{1800, 1800}));
  EXPECT_EQ(Ensemble.Lambda, (TRange{-0.4, -0.4}));
  // Every member is the base curve, in every year.
  Scenarios.SetEnsemble(Ensemble);
  const TEnsembleMembers Members = Scenarios.EnsembleMembers();
  const TScenarioPressure Base = Scenarios.Pressure(3);
  ASSERT_EQ(Members.Count(), DefaultEnsembleSize);
  // Probes the first, a middle and the last member at the start year, a middle year and the end
  // year.
  for (int Year : {2019, 2050, 2100})
    for (int M : {0, 250, DefaultEnsembleSize - 1})
      EXPECT_EQ(Members.Pressure(M, Year), Base.CalculateYValue(Year)) << M << " " << Year;
}

// Each case sets one bound on a copy of Before, where an empty refusal means the value was taken.
// A bound equal to its partner is allowed, e.g. Y0Min 200 against Y0Max 200. LambdaMin -1 fails
// the bend rule before ordering is checked. LambdaMax -1 is refused for ordering, since it lies
// below the minimum -0.5.
TEST(EnsembleEdit, BoundsThatWouldBreakARangeAreRefused) {
  using enum TEnsembleBound;
  const TEnsemble Before = Ranges({100, 200}, {300, 400}, {-0.5, 0.5});
  const double Infinity = std::numeric_limits<double>::infinity();
  const struct {
    TEnsembleBound Bound;
    double Value;
    const char* Refusal; // empty: set
  } Cases[] = {
      {Y0Min, 200, ""},
      {Y0Min, 200.01, "The minimum of the start value cannot be above its maximum."},
      {Y0Max, 99, "The maximum of the start value cannot be below its minimum."},
      {Y0Max, -1e9, "The maximum of the start value cannot be below its minimum."},
      {Y1Min, -50, ""},
      {Y1Max, 300, ""},
      {Y1Max, Infinity, "The end value must be a finite number."},
      {Y1Min, std::nan(""), "The end value must be a finite number."},
      {LambdaMin, -0.99, ""},
      {LambdaMin, -1, "The bend must be greater than -1."},
      {LambdaMin, 0.6, "The minimum of the bend cannot be above its maximum."},
      {LambdaMax, -1, "The maximum of the bend cannot be below its minimum."},
      {LambdaMax, 1e6, ""},
  };
  for (const auto& C : Cases) {
    TEnsemble Ensemble = Before;
    const std::string Refusal = SetEnsembleBound(Ensemble, C.Bound, C.Value);
    EXPECT_EQ(Refusal, C.Refusal) << static_cast<int>(C.Bound) << " " << C.Value;
    // If accepted, only the named bound changes; if refused, the whole ensemble must equal Before.
    if (Refusal.empty()) {
      EXPECT_EQ(EnsembleBound(Ensemble, C.Bound), C.Value);
      // The other five stay.
      for (TEnsembleBound Other : {Y0Min, Y0Max, Y1Min, Y1Max, LambdaMin, LambdaMax}) {
        if (Other != C.Bound) {
          EXPECT_EQ(EnsembleBound(Ensemble, Other), EnsembleBound(Before, Other));
        }
      }
    } else {
      EXPECT_EQ(Ensemble, Before);
    }
  }
}
