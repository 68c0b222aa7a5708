// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuresBuilder.h"
#include "results/Evaluation.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// A curve that returns what the test says and counts how often it is asked.
class TTestCurve : public TFunction {
public:
  // Wraps any function of one number as a curve.
  explicit TTestCurve(std::function<double(double)> Value) : FValue(std::move(Value)) {}
  // Counts each evaluation before answering; Calls is mutable because CalculateYValue is const.
  double CalculateYValue(double XValue) const override {
    ++Calls;
    return FValue(XValue);
  }
  // Tests read this to prove a curve was never consulted.
  mutable int Calls = 0;

private:
  std::function<double(double)> FValue;
};

std::function<double(double)> Constant(double Value) {
  return [Value](double) { return Value; };
}

// Gathers everything one evaluation reads, with every curve the constant 0 and the period
// 2020–2030 by default. Tests replace curves by assignment, which keeps each member at the same
// address.
struct TWorld {
  TAlternatives Alternatives;
  TTestCurve Scenario{Constant(0)};
  TTestCurve Population{Constant(0)};
  TTestCurve Assets{Constant(0)};
  int First = 2020;
  int Last = 2030;

  // Builds a source from this world, passing Population and Assets by address, so the world must
  // outlive any use of those pointers.
  TEvaluationSource Source() const {
    return {Alternatives, Scenario, &Population, &Assets, First, Last};
  }
};

// Checks exact equality on every field; SCOPED_TRACE labels each failure with A's year.
void ExpectSameRecord(const TYearEvaluation& A, const TYearEvaluation& B) {
  SCOPED_TRACE(A.Year);
  EXPECT_EQ(A.Year, B.Year);
  EXPECT_EQ(A.Pressure, B.Pressure);
  EXPECT_EQ(A.DecreaseHazard, B.DecreaseHazard);
  EXPECT_EQ(A.DecreasedPressure, B.DecreasedPressure);
  EXPECT_EQ(A.CopingCapacity, B.CopingCapacity);
  EXPECT_EQ(A.Excess, B.Excess);
  EXPECT_EQ(A.ReductionSensitivity, B.ReductionSensitivity);
  EXPECT_EQ(A.PopulationImpact, B.PopulationImpact);
  EXPECT_EQ(A.AssetsImpact, B.AssetsImpact);
  EXPECT_EQ(A.InvestmentCosts, B.InvestmentCosts);
  EXPECT_EQ(A.OperationalCosts, B.OperationalCosts);
  EXPECT_EQ(A.YearlyCosts, B.YearlyCosts);
  EXPECT_EQ(A.CumulativeCosts, B.CumulativeCosts);
  EXPECT_EQ(A.CoBenefits, B.CoBenefits);
}

} // namespace

// A pressure of 500 less the decrease of 100 gives 400, and above the capacity of 350 that leaves
// an excess of 50. The population curve gives 30 there; minus the reduction of 10 that is 20.
// Assets give 8 − 10, clamped to 0. For costs, Earlier charges 1000 a year in 2028 and 2029, then
// Dike adds 1000 plus 50 in 2030, so the running total is 3050. Begin and end years both count.
TEST(Evaluation, WorkedExampleOfOneYear) {
  TWorld W;
  W.First = 2028;
  W.Last = 2032;
  W.Scenario = TTestCurve([](double Year) { return Year == 2030 ? 500 : 1; });
  // Only the excess of 50 may be asked for.
  W.Population = TTestCurve([](double Excess) { return Excess == 50 ? 30 : 1000; });
  W.Assets = TTestCurve([](double Excess) { return Excess == 50 ? 8 : 1000; });
  // Measure fields in order: name, begin year, end year, capacity, hazard decrease, reduction,
  // investment, operational cost, co-benefits and whether the measure is active.
  AddMeasure(W.Alternatives, 0, {"Earlier", 2028, 2029, 0, 0, 0, 0, 1000, 1, true});
  AddMeasure(W.Alternatives, 0, {"Dike", 2030, 2040, 350, 100, 10, 1000, 50, 3, true});

  const TYearEvaluation E = EvaluateYear(W.Source(), 0, 2030, TImpactRule::Gated);
  EXPECT_EQ(E.Year, 2030);
  EXPECT_EQ(E.Pressure, 500);
  EXPECT_EQ(E.DecreaseHazard, 100);
  EXPECT_EQ(E.DecreasedPressure, 400);
  EXPECT_EQ(E.CopingCapacity, 350);
  EXPECT_EQ(E.Excess, 50);
  EXPECT_EQ(E.ReductionSensitivity, 10);
  EXPECT_EQ(E.PopulationImpact, 20);
  EXPECT_EQ(E.AssetsImpact, 0);
  EXPECT_EQ(E.InvestmentCosts, 1000);
  EXPECT_EQ(E.OperationalCosts, 50);
  EXPECT_EQ(E.YearlyCosts, 1050);
  EXPECT_EQ(E.CumulativeCosts, 3050);
  EXPECT_EQ(E.CoBenefits, 3);

  // The whole period 2028–2032 gives five records, and the one for 2030 must match the single-year
  // call.
  const auto Records = EvaluateAlternative(W.Source(), 0, TImpactRule::Gated);
  ASSERT_EQ(Records.size(), 5u);
  ExpectSameRecord(Records[2], E);
}

// One impact case: the inputs first, then the expected decreased pressure, excess and the two
// impacts.
struct TImpactCase {
  const char* Name;
  double Pressure;
  double DecreaseHazard;
  double Capacity;
  double ReductionSensitivity;
  double PopulationCurve; // the curve's value at every excess
  double AssetsCurve;
  TImpactRule Rule;
  double DecreasedPressure;
  double Excess;
  double PopulationImpact;
  double AssetsImpact;
};

// Decreased pressure and excess are both clamped at 0. Under the gated rule there is no impact
// without excess, while the ungated rule asks the curves anyway. Each impact is its curve's value
// minus the reduction, floored at 0 but not capped above.
TEST(Evaluation, ImpactRulesAndClamps) {
  constexpr auto G = TImpactRule::Gated;
  constexpr auto U = TImpactRule::Ungated;
  const TImpactCase Cases[] = {
      {"no excess, ungated: curve minus reduction", 100, 0, 100, 5, 12, 3, U, 100, 0, 7, 0},
      {"no excess, gated: nothing", 100, 0, 100, 5, 12, 3, G, 100, 0, 0, 0},
      {"capacity above pressure, ungated", 100, 0, 150, 5, 12, 3, U, 100, 0, 7, 0},
      {"excess, gated", 150, 0, 100, 5, 12, 3, G, 150, 50, 7, 0},
      {"excess, ungated", 150, 0, 100, 5, 12, 3, U, 150, 50, 7, 0},
      {"decrease above pressure, gated", 50, 80, 0, 0, 12, 3, G, 0, 0, 0, 0},
      {"decrease above pressure, ungated", 50, 80, 0, 0, 12, 3, U, 0, 0, 12, 3},
      {"negative decrease raises the pressure", 50, -30, 0, 0, 1, 2, G, 80, 80, 1, 2},
      {"impacts are not capped at 100", 150, 0, 100, 0, 150, 100.5, G, 150, 50, 150, 100.5},
  };
  for (const TImpactCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TWorld W;
    W.Scenario = TTestCurve(Constant(C.Pressure));
    W.Population = TTestCurve(Constant(C.PopulationCurve));
    W.Assets = TTestCurve(Constant(C.AssetsCurve));
    AddMeasure(
        W.Alternatives, 0,
        {"M", 2020, 2030, C.Capacity, C.DecreaseHazard, C.ReductionSensitivity, 0, 0, 0, true});
    const TYearEvaluation E = EvaluateYear(W.Source(), 0, 2025, C.Rule);
    EXPECT_EQ(E.Pressure, C.Pressure);
    EXPECT_EQ(E.DecreasedPressure, C.DecreasedPressure);
    EXPECT_EQ(E.Excess, C.Excess);
    EXPECT_EQ(E.PopulationImpact, C.PopulationImpact);
    EXPECT_EQ(E.AssetsImpact, C.AssetsImpact);
    // With the gated rule and no excess, neither impact curve may be evaluated at all.
    if (C.Rule == G && C.Excess == 0) {
      EXPECT_EQ(W.Population.Calls, 0);
      EXPECT_EQ(W.Assets.Calls, 0);
    }
  }
}

// A capacity of 120 against a pressure of 100 would give an excess of −20, but the curves are
// asked at 0 instead: 12 − 5 = 7 and 6 − 5 = 1.
TEST(Evaluation, UngatedImpactIsAskedAtTheExcess) {
  TWorld W;
  W.Scenario = TTestCurve(Constant(100));
  W.Population = TTestCurve([](double Excess) { return Excess == 0 ? 12 : 1000; });
  W.Assets = TTestCurve([](double Excess) { return Excess == 0 ? 6 : 1000; });
  AddMeasure(W.Alternatives, 0, {"M", 2020, 2030, 120, 0, 5, 0, 0, 0, true});
  const TYearEvaluation E = EvaluateYear(W.Source(), 0, 2025, TImpactRule::Ungated);
  EXPECT_EQ(E.PopulationImpact, 7);
  EXPECT_EQ(E.AssetsImpact, 1);
}

// SufficientByExcess holds once no excess is left, while SufficientByCapacity needs capacity
// strictly above the decreased pressure. So 350 against 350 passes the first rule and fails the
// second, and the zero-capacity cases fail the second.
TEST(Evaluation, CapacityStateByTheTwoRules) {
  struct TCase {
    double Pressure;
    double DecreaseHazard;
    double Capacity;
    bool ByExcess;
    bool ByCapacity;
  };
  const TCase Cases[] = {
      {400, 0, 350, false, false}, {350, 0, 350, true, false}, // equal: the rules disagree
      {0, 0, 0, true, false},      {50, 80, 0, true, false},   // no pressure left and no capacity
      {300, 0, 350, true, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Pressure);
    TWorld W;
    W.Scenario = TTestCurve(Constant(C.Pressure));
    AddMeasure(W.Alternatives, 0,
               {"M", 2020, 2030, C.Capacity, C.DecreaseHazard, 0, 0, 0, 0, true});
    const TYearEvaluation E = EvaluateYear(W.Source(), 0, 2025, TImpactRule::Gated);
    EXPECT_EQ(SufficientByExcess(E), C.ByExcess);
    EXPECT_EQ(SufficientByCapacity(E), C.ByCapacity);
  }
}

// Upkeep adds 0.1 every year. Dike adds its 1000 investment only in its begin year 2022, plus 10 a
// year through 2025. Idle is inactive, so its 999s never count.
TEST(Evaluation, CumulativeCostsStepUpInTheBeginYearAndAgreeEveryWay) {
  TWorld W;
  W.First = 2020;
  W.Last = 2026;
  W.Scenario = TTestCurve([](double Year) { return Year - 1900; });
  W.Population = TTestCurve([](double Excess) { return Excess / 10; });
  W.Assets = TTestCurve([](double Excess) { return Excess / 20; });
  AddMeasure(W.Alternatives, 0, {"Dike", 2022, 2025, 100, 0, 1, 1000, 10, 2, true});
  AddMeasure(W.Alternatives, 0, {"Upkeep", 2020, 2026, 0, 0, 0, 0, 0.1, -1, true});
  AddMeasure(W.Alternatives, 0, {"Idle", 2020, 2026, 0, 0, 0, 999, 999, 1, false});

  const auto Records = EvaluateAlternative(W.Source(), 0, TImpactRule::Gated);
  ASSERT_EQ(Records.size(), 7u);
  // Expected yearly costs for 2020 through 2026.
  const double Yearly[] = {0.1, 0.1, 1010.1, 10.1, 10.1, 10.1, 0.1};
  double Cumulative = 0;
  for (std::size_t K = 0; K < Records.size(); ++K) {
    Cumulative += Yearly[K];
    EXPECT_EQ(Records[K].Year, 2020 + static_cast<int>(K));
    // Sums of 0.1 carry rounding, hence EXPECT_DOUBLE_EQ.
    EXPECT_DOUBLE_EQ(Records[K].YearlyCosts, Yearly[K]);
    EXPECT_DOUBLE_EQ(Records[K].CumulativeCosts, Cumulative);
    // Every record from the whole run must equal a standalone EvaluateYear, so a lone year's
    // cumulative cost matches the running total.
    ExpectSameRecord(Records[K], EvaluateYear(W.Source(), 0, Records[K].Year, TImpactRule::Gated));
  }
  EXPECT_EQ(Records[2].InvestmentCosts, 1000);
  EXPECT_EQ(Records[3].InvestmentCosts, 0);

  // Before the first year nothing has accumulated.
  EXPECT_EQ(EvaluateYear(W.Source(), 0, 2015, TImpactRule::Gated).CumulativeCosts, 0);
}

// First equal to Last gives one record. Its begin year pays investment 40 plus operational 2, and
// the end year past Last changes nothing.
TEST(Evaluation, OneYearCaseHasOneRecord) {
  TWorld W;
  W.First = W.Last = 2030;
  AddMeasure(W.Alternatives, 0, {"M", 2030, 2031, 0, 0, 0, 40, 2, 0, true});
  const auto Records = EvaluateAlternative(W.Source(), 0, TImpactRule::Gated);
  ASSERT_EQ(Records.size(), 1u);
  EXPECT_EQ(Records[0].Year, 2030);
  EXPECT_EQ(Records[0].YearlyCosts, 42);
  EXPECT_EQ(Records[0].CumulativeCosts, 42);
}

// An empty period returns no records, even though the measure spans it.
TEST(Evaluation, LastYearBeforeFirstYearGivesNoRecords) {
  TWorld W;
  W.First = 2030;
  W.Last = 2029;
  AddMeasure(W.Alternatives, 0, {"M", 2020, 2040, 0, 0, 0, 40, 2, 0, true});
  EXPECT_TRUE(EvaluateAlternative(W.Source(), 0, TImpactRule::Ungated).empty());
}

// AddAlternative appends alternative 1, each measure goes to the index given, and each evaluation
// sees only its own measures. By 2021, A has cost 5 + 1 + 1 = 7 and B 7 + 2 + 2 = 11. The excesses
// are 100 − 30 and 100 − 60.
TEST(Evaluation, EachAlternativeIsEvaluatedOnItsOwn) {
  TWorld W;
  W.Scenario = TTestCurve(Constant(100));
  W.Alternatives.AddAlternative("Second");
  AddMeasure(W.Alternatives, 0, {"A", 2020, 2030, 30, 0, 0, 5, 1, 1, true});
  AddMeasure(W.Alternatives, 1, {"B", 2020, 2030, 60, 0, 0, 7, 2, -2, true});
  const TYearEvaluation E0 = EvaluateYear(W.Source(), 0, 2021, TImpactRule::Gated);
  const TYearEvaluation E1 = EvaluateYear(W.Source(), 1, 2021, TImpactRule::Gated);
  EXPECT_EQ(E0.Excess, 70);
  EXPECT_EQ(E1.Excess, 40);
  EXPECT_EQ(E0.CumulativeCosts, 7);
  EXPECT_EQ(E1.CumulativeCosts, 11);
  EXPECT_EQ(E1.CoBenefits, -2);
}
