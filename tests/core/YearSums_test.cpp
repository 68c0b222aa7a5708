// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuresBuilder.h"
#include "measures/Resolution.h"
#include "measures/YearSums.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

TEST(YearSums, AMeasureCountsInTheYearsOfItsRule) {
  TAlternatives A;
  const TMeasure& Dike = AddMeasure(A, 0, {"dike", 2030, 2040});
  const TMeasure& Off = AddMeasure(A, 0, {"off", 2030, 2040, 0, 0, 0, 0, 0, 0, false});
  const TMeasure& Reversed = AddMeasure(A, 0, {"reversed", 2045, 2044});
  const struct {
    const TMeasure& Measure;
    int Year;
    bool Counts;
    bool Invests;
    bool CoBenefits;
  } Cases[] = {
      {Dike, 2029, false, false, false},
      {Dike, 2030, true, true, true},
      {Dike, 2040, true, false, true},
      {Dike, 2041, false, false, false},
      // Inactive: only its co-benefits, also in its begin year.
      {Off, 2030, false, false, true},
      {Off, 2035, false, false, true},
      // In period in no year, yet it invests in its begin year.
      {Reversed, 2044, false, false, false},
      {Reversed, 2045, false, true, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Measure.MeasureCaption() + " " + std::to_string(C.Year));
    EXPECT_EQ(CountsIn(C.Measure, C.Year), C.Counts);
    EXPECT_EQ(InvestsIn(C.Measure, C.Year), C.Invests);
    EXPECT_EQ(CoBenefitsCountIn(C.Measure, C.Year), C.CoBenefits);
  }
  // A begin year given apart, as a resolution gives a tipping measure.
  EXPECT_FALSE(CountsIn(Dike, 2035, 2034));
  EXPECT_TRUE(CountsIn(Dike, 2035, 2035));
  EXPECT_FALSE(CountsIn(Dike, NeverBegins, 2040));
  EXPECT_FALSE(CountsIn(Off, 2030, 2035));
}

// Sums whose rounding depends on the order of their terms: 1E16 + 1 rounds back to 1E16,
// while 1E16 - 1E16 + 1 is 1.
TEST(YearSums, EachYearAddsItsMeasuresInListOrder) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  TAlternatives A;
  AddMeasure(A, 0, {"big", 2020, 2030, 1E16, 1E16, 1E16, 0, 1E16});
  AddMeasure(A, 0, {"off", 2020, 2030, NaN, NaN, NaN, NaN, NaN, 0, false});
  AddMeasure(A, 0, {"minus big", 2025, 2030, -1E16, -1E16, -1E16, 0, -1E16});
  AddMeasure(A, 0, {"one", 2020, 2030, 1, 1, 1, 0, 1});
  AddMeasure(A, 0, {"later", 2031, 2040, NaN, NaN, NaN, 0, NaN});
  const TMeasureList& List = A.AlternativeMeasureListAtIndex(0);
  const struct {
    int Year;
    double Sum;
  } Cases[] = {{2019, 0}, {2020, 1E16}, {2024, 1E16}, {2025, 1}, {2030, 1}};
  std::vector<double> Capacity, Hazard;
  SumCapacityAndHazard(List, 2019, 2030, Capacity, Hazard);
  ASSERT_EQ(Capacity.size(), 12u);
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Year);
    EXPECT_EQ(SumCopingCapacity(List, C.Year), C.Sum);
    EXPECT_EQ(SumDecreaseHazard(List, C.Year), C.Sum);
    EXPECT_EQ(SumReductionSensitivity(List, C.Year), C.Sum);
    EXPECT_EQ(SumOperationalCosts(List, C.Year), C.Sum);
    EXPECT_EQ(Capacity[static_cast<std::size_t>(C.Year - 2019)], C.Sum);
    EXPECT_EQ(Hazard[static_cast<std::size_t>(C.Year - 2019)], C.Sum);
  }
}

TEST(YearSums, InvestmentAndCoBenefitsFollowTheirOwnRules) {
  TAlternatives A;
  AddMeasure(A, 0, {"dike", 2020, 2030, 0, 0, 0, 100, 0, 2});
  AddMeasure(A, 0, {"off", 2020, 2030, 0, 0, 0, 1000, 0, 3, false});
  AddMeasure(A, 0, {"reversed", 2025, 2024, 0, 0, 0, 10, 0, -4});
  AddMeasure(A, 0, {"max", 2020, 2030, 0, 0, 0, 0, 0, std::numeric_limits<std::int32_t>::max()});
  const TMeasureList& List = A.AlternativeMeasureListAtIndex(0);
  EXPECT_EQ(SumInvestmentCosts(List, 2020), 100);
  EXPECT_EQ(SumInvestmentCosts(List, 2021), 0);
  EXPECT_EQ(SumInvestmentCosts(List, 2025), 10);
  // 2 + 3 + max wraps as 32-bit arithmetic does; the reversed measure is in no period.
  EXPECT_EQ(SumCoBenefits(List, 2025), std::numeric_limits<std::int32_t>::min() + 4);
  EXPECT_EQ(SumCoBenefits(List, 2031), 0);
}

TEST(YearSums, TheExcessIsThePressureLeftOverTheCapacity) {
  EXPECT_EQ(ExcessBeyondCapacity(500, 100, 350), 50);
  // A decrease of hazard beyond the pressure leaves no pressure, not a negative one.
  EXPECT_EQ(ExcessBeyondCapacity(100, 300, 50), -50);
  EXPECT_EQ(ExcessBeyondCapacity(0, 0, -1), 1);
}

TEST(YearSums, TheFirstYearOfExcessIsTheFirstAboveZeroFromWhereTheScanStarts) {
  const struct {
    const char* Name;
    std::vector<double> Pressure;
    std::size_t From;
    std::size_t Expected;
  } Cases[] = {
      {"copes throughout", {100, 150, 200}, 0, 3},
      {"an excess of exactly zero copes", {100, 200, 210}, 0, 3},
      {"some", {100, 211, 300, 150}, 0, 1},
      {"from a later year on", {300, 100, 150, 250}, 1, 3},
      {"from the end", {300, 300}, 2, 2},
      {"no years", {}, 0, 0},
  };
  // Capacity 150 and a decrease of hazard of 60 in every year: copes up to a pressure of 210.
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::size_t Count = C.Pressure.size();
    const std::vector<double> Capacity(Count, 150), Hazard(Count, 60);
    EXPECT_EQ(FirstExcessIndex(C.From, Count,
                               [&](std::size_t I) {
                                 return ExcessBeyondCapacity(C.Pressure[I], Hazard[I], Capacity[I]);
                               }),
              C.Expected);
  }
}

TEST(YearSums, TheRunningCostAddsEachYearsCostInYearOrder) {
  const std::vector<double> Operational = {1E16, 0, 1, -1E16};
  const std::vector<double> Investment = {0, 1, 0, 0};
  std::vector<double> Cumulative(4, -7);
  RunCosts(Operational.data(), Investment.data(), Cumulative.data(), 0, 4);
  EXPECT_EQ(Cumulative, (std::vector<double>{1E16, 1E16, 1E16, 0}));
  // Written from a year on, going on from the year before it, which stays.
  Cumulative = {5, -7, -7, -7};
  RunCosts(Operational.data(), Investment.data(), Cumulative.data(), 1, 4);
  EXPECT_EQ(Cumulative, (std::vector<double>{5, 6, 7, -1E16 + 8}));
}

// The explorer's cost of a pathway whose last measure it adds on the fly is the cost of the
// pathway with the measure added to its sums, to the bit, wherever the measure begins.
TEST(YearSums, TheRunningCostWithAMeasureAddedLastIsTheOneOfTheSumsWithIt) {
  TMeasure Last;
  Last.SetMeasureOperationCosts(0.1);
  Last.SetMeasureInvestmentCosts(1E16);
  Last.SetMeasureCopingCapacity(3);
  Last.SetMeasureDecreaseHazard(4);
  const std::vector<double> Operational = {0.3, 1E16, 0.7, -1E16, 0.2};
  const std::vector<double> Investment = {5, 0.1, 0, 1E-3, 7};
  std::vector<double> Cumulative(Operational.size());
  RunCosts(Operational.data(), Investment.data(), Cumulative.data(), 0, Operational.size());
  for (std::size_t Begin = 0; Begin < Operational.size(); ++Begin) {
    SCOPED_TRACE(Begin);
    std::vector<double> Op = Operational, Inv = Investment, Cum = Cumulative;
    std::vector<double> C(Op.size()), H(Op.size());
    for (std::size_t I = Begin; I < Op.size(); ++I)
      AddCounted(Last, C[I], H[I], Op[I]);
    AddInvestment(Last, Inv[Begin]);
    RunCosts(Op.data(), Inv.data(), Cum.data(), Begin, Op.size());
    EXPECT_EQ(LastRunningCostWith(Last, Operational.data(), Investment.data(), Cumulative.data(),
                                  Begin, Operational.size()),
              Cum.back());
    EXPECT_EQ(C[Begin], 3);
    EXPECT_EQ(H[Begin], 4);
  }
}

} // namespace
