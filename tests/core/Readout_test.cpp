// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuresBuilder.h"
#include "results/Readout.h"

#include <gtest/gtest.h>

// Each value is first rounded to eight significant digits and then printed with two decimals:
// 1234567.891 becomes 1234567.9 and so "1234567.90", not "1234567.89"; -0.001 rounds to zero and
// is printed without a minus sign.
TEST(Readout, NumbersRoundToEightDigitsThenTwoDecimals) {
  const struct {
    double Value;
    const char* Text;
  } Cases[] = {
      {1234567.891, "1234567.90"}, {0, "0.00"},     {-0.001, "0.00"}, {12.345678901, "12.35"},
      {99999999.4, "99999999.00"}, {-2.5, "-2.50"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(FormatReadoutNumber(Case.Value), Case.Text) << Case.Value;
  // The second argument is the decimal separator that takes the place of the point.
  EXPECT_EQ(FormatReadoutNumber(1234567.891, ','), "1234567,90");
  // From a hundred million on, scientific notation.
  EXPECT_EQ(FormatReadoutNumber(123456789.0), "1.2345679e+08");
  // 99999999.6 rounds at eight digits to 100000000, which reaches a hundred million, so the
  // rounded value and not the raw one picks the notation.
  EXPECT_EQ(FormatReadoutNumber(99999999.6), "1.0000000e+08");
}

// The pieces are joined by four spaces, and the yearly and cumulative costs appear under the
// labels Costs and CummCosts. The year is printed as a whole number, and every other figure gets
// two decimals.
TEST(Readout, TextListsTheElevenPiecesInOrder) {
  TYearEvaluation E;
  E.Year = 2040;
  E.Pressure = 500;
  E.DecreaseHazard = 100;
  E.DecreasedPressure = 400;
  E.CopingCapacity = 350;
  E.Excess = 50;
  E.ReductionSensitivity = 10;
  E.PopulationImpact = 20;
  E.AssetsImpact = 0;
  E.YearlyCosts = 1050;
  E.CumulativeCosts = 3050;
  EXPECT_EQ(ReadoutText(E),
            "Year: 2040    Pressure: 500.00    Decrease Hazard: 100.00    Decreased Pressure: "
            "400.00    Coping Capacity: 350.00    Excess: 50.00    Reduction Sensitivity: 10.00    "
            "Population Impact: 20.00    Assets Impact: 0.00    Costs: 1050.00    CummCosts: "
            "3050.00");
}

// Halves go to the even neighbour: 2040.5 gives 2040, 2041.5 gives 2042 and -0.5 gives 0.
TEST(Readout, YearIsTheNearestWholeYearHalvesToEven) {
  const struct {
    double Value;
    int Year;
  } Cases[] = {{2040.4, 2040}, {2040.6, 2041}, {2040.5, 2040}, {2041.5, 2042}, {-0.5, 0}};
  for (const auto& Case : Cases)
    EXPECT_EQ(YearAtAxisValue(Case.Value), Case.Year) << Case.Value;
}

TEST(Readout, NoCostsBeforeTheFirstYear) {
  TProjectDocument Project;
  SetCaseYears(Project, 2019, 2030);
  SetFlatPressure(Project, 0);
  AddMeasure(Project.Measures, 0,
             {.Caption = "Dike", .Begin = 2018, .End = 2030, .Investment = 30, .Operation = 10});
  const TEvaluationSource Source = Project.EvaluationSource();
  // The plot's left edge, 2018.5, rounds to 2018 when the first year is odd.
  ASSERT_EQ(YearAtAxisValue(2018.5), 2018);
  // Evaluated on its own, 2018 carries the investment 30 plus the operation 10. The readout gives
  // the year asked for but keeps costs only from the case's first year 2019 on.
  ASSERT_EQ(EvaluateYear(Source, 0, 2018, TImpactRule::Ungated).YearlyCosts, 40);
  const TYearEvaluation Before = ReadoutEvaluation(Source, 0, 2018);
  EXPECT_EQ(Before.Year, 2018);
  EXPECT_EQ(Before.YearlyCosts, 0);
  EXPECT_EQ(Before.CumulativeCosts, 0);
  const TYearEvaluation First = ReadoutEvaluation(Source, 0, 2019);
  EXPECT_EQ(First.YearlyCosts, 10);
  EXPECT_EQ(First.CumulativeCosts, 10);
  // After the last year the sum runs on.
  EXPECT_EQ(ReadoutEvaluation(Source, 0, 2032).CumulativeCosts, 120);
}
