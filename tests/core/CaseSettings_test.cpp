// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/CaseSettings.h"
#include "project/ProjectDocument.h"

#include <gtest/gtest.h>
#include <limits>

// The defaults keep five years between the bounds: 2100 - 5 = 2095 and 2019 + 5 = 2024. The
// pressure caption joins label and units with one space.
TEST(CaseSettings, StartsWithTheProgramDefaults) {
  const TCaseSettings Case;
  EXPECT_EQ(Case.PressureLabel(), "(MyPressure)");
  EXPECT_EQ(Case.PressureUnits(), "[-]");
  EXPECT_EQ(Case.CostUnits(), "[Euro]");
  EXPECT_EQ(Case.PressureRangeValue(), 1000);
  EXPECT_EQ(Case.FirstYear(), 2019);
  EXPECT_EQ(Case.LastYear(), 2100);
  EXPECT_EQ(Case.FirstYearMaxValue(), 2095);
  EXPECT_EQ(Case.LastYearMinValue(), 2024);
  EXPECT_EQ(Case.PopulationRangeValue(), 0);
  EXPECT_EQ(Case.AssetsRangeValue(), 0);
  EXPECT_EQ(Case.CummCostsFactor(), 20);
  EXPECT_EQ(Case.PressureCaption(), "(MyPressure) [-]");
}

// SetFirstYear clamps only from above, to the last year minus five, and SetLastYear clamps only
// from below, to the first year plus five. Each accepted value moves the other field's bound. For
// example, first year 1950 leaves the last year at 2100 and lowers its minimum to 1955.
TEST(CaseSettings, YearsKeepFiveYearsApart) {
  const struct {
    bool SetFirst;
    int Value;
    int First, Last, FirstMax, LastMin;
  } Cases[] = {
      {true, 2099, 2095, 2100, 2095, 2100},  // clamped to the upper bound of the first year
      {false, 2020, 2019, 2024, 2019, 2024}, // clamped to the lower bound of the last year
      {true, 1950, 1950, 2100, 2095, 1955},  // no lower limit; moves the last-year bound
      {false, 3000, 2019, 3000, 2995, 2024}, // no upper limit
      {true, 2095, 2095, 2100, 2095, 2100},  // exactly at the bound
      {true, 0, 0, 2100, 2095, 5},
  };
  for (const auto& Case : Cases) {
    // Each case uses a fresh object, so every case starts from 2019..2100 and the bounds 2095 and
    // 2024.
    TCaseSettings Settings;
    if (Case.SetFirst)
      Settings.SetFirstYear(Case.Value);
    else
      Settings.SetLastYear(Case.Value);
    EXPECT_EQ(Settings.FirstYear(), Case.First) << Case.Value;
    EXPECT_EQ(Settings.LastYear(), Case.Last) << Case.Value;
    EXPECT_EQ(Settings.FirstYearMaxValue(), Case.FirstMax) << Case.Value;
    EXPECT_EQ(Settings.LastYearMinValue(), Case.LastMin) << Case.Value;
  }
}

// The bounds are recomputed after every set. The last year 1960 passes the 1955 minimum, and then
// 1960 - 5 = 1955 caps the first year, asked as 2000.
TEST(CaseSettings, BoundsFollowEachSetting) {
  TCaseSettings Case;
  Case.SetFirstYear(1950);
  Case.SetLastYear(1960); // allowed now that the first year is 1950
  EXPECT_EQ(Case.LastYear(), 1960);
  Case.SetFirstYear(2000); // bound 1955 from the last year
  EXPECT_EQ(Case.FirstYear(), 1955);
  EXPECT_EQ(Case.LastYearMinValue(), 1960);
}

// The unbounded setters store the value unclamped and move only the other bound. The first year
// 2099 thus stands one year before the last year 2100, which is not pushed later.
TEST(CaseSettings, TypedYearsMoveOnlyTheOtherBound) {
  TCaseSettings Case;
  Case.SetFirstYearUnbounded(2099);
  EXPECT_EQ(Case.FirstYear(), 2099);
  EXPECT_EQ(Case.LastYearMinValue(), 2104);
  EXPECT_EQ(Case.LastYear(), 2100);
  Case.SetLastYearUnbounded(0); // an emptied last-year field
  EXPECT_EQ(Case.FirstYearMaxValue(), -5);
}

// SetYears keeps the first year as given, not clamped by the earlier last year 2050. It raises
// only a last year closer than five, so 2030 and 2032 become 2030 and 2035, and both bounds follow
// from that pair.
TEST(CaseSettings, FileYearsAreTakenAsTheyStand) {
  TCaseSettings Case;
  Case.SetLastYear(2050);
  Case.SetYears(2060, 2100); // not lowered by the previous last year
  EXPECT_EQ(Case.FirstYear(), 2060);
  EXPECT_EQ(Case.LastYear(), 2100);
  Case.SetYears(2030, 2032);
  EXPECT_EQ(Case.FirstYear(), 2030);
  EXPECT_EQ(Case.LastYear(), 2035);
  EXPECT_EQ(Case.FirstYearMaxValue(), 2030);
  EXPECT_EQ(Case.LastYearMinValue(), 2035);
}

// The bounds saturate instead of overflowing: the largest int plus five stays the largest int, and
// the smallest minus five stays the smallest.
TEST(CaseSettings, YearArithmeticStaysDefinedAtTheLimits) {
  TCaseSettings Case;
  Case.SetLastYear(std::numeric_limits<int>::max());
  Case.SetFirstYearUnbounded(std::numeric_limits<int>::max());
  EXPECT_EQ(Case.LastYearMinValue(), std::numeric_limits<int>::max());
  Case.SetLastYearUnbounded(std::numeric_limits<int>::min());
  EXPECT_EQ(Case.FirstYearMaxValue(), std::numeric_limits<int>::min());
}

// Range values are rounded to two decimals, and the pressure is then lifted to at least 0.01.
// Population and assets may be zero or negative. NaN and infinity become 0, or 0.01 for the
// pressure. An exact half such as 0.125 gives 0.12, while 0.005 gives 0.01.
TEST(CaseSettings, RangeValuesHoldTwoDecimalsAndPressureAtLeastOneHundredth) {
  const struct {
    double Set;
    double Pressure;
    double Population;
  } Cases[] = {
      {1234.567, 1234.57, 1234.57},
      {0.125, 0.12, 0.12},
      {0, 0.01, 0},
      {-5, 0.01, -5},
      {0.004, 0.01, 0},
      {0.005, 0.01, 0.01},
      {0.006, 0.01, 0.01},
      {0.019, 0.02, 0.02},
      {std::numeric_limits<double>::quiet_NaN(), 0.01, 0},
      {std::numeric_limits<double>::infinity(), 0.01, 0},
  };
  for (const auto& Case : Cases) {
    TCaseSettings Settings;
    Settings.SetPressureRangeValue(Case.Set);
    Settings.SetPopulationRangeValue(Case.Set);
    Settings.SetAssetsRangeValue(Case.Set);
    EXPECT_EQ(Settings.PressureRangeValue(), Case.Pressure) << Case.Set;
    EXPECT_EQ(Settings.PopulationRangeValue(), Case.Population) << Case.Set;
    EXPECT_EQ(Settings.AssetsRangeValue(), Case.Population) << Case.Set;
  }
}

// The discountrate element appears only once a rate is set. It comes right after factorcummcost,
// with the file's CRLF line ends and two-space indent. Read back, 2.125 keeps all three decimals.
TEST(CaseSettings, DiscountRateIsWrittenOnlyWhenSetAndReadWithoutRounding) {
  TProjectDocument Project;
  const std::string Plain = WriteProjectBytes(Project);
  EXPECT_EQ(Plain.find("discountrate"), std::string::npos);

  Project.CaseInfo.SetDiscountRate(2.125);
  const std::string Bytes = WriteProjectBytes(Project);
  EXPECT_NE(Bytes.find("<factorcummcost>20</factorcummcost>\r\n  <discountrate>2.125</discountrate>"
                       "\r\n</caseinfo>"),
            std::string::npos);
  EXPECT_EQ(ReadProjectBytes(TProjectDocument(), Bytes).Project->CaseInfo.DiscountRate(), 2.125);

  const struct {
    const char* Text;
    double Rate;
  } Cases[] = {{"3.5", 3.5}, {"3,5", 3.5}, {"abc", 0},   {"", 0},
               {"-2", 0},    {"25", 20},   {"1e400", 0}, {"20", 20}};
  for (const auto& C : Cases) {
    std::string Changed = Bytes;
    // Each case swaps the five characters of the written rate for its text. A decimal comma reads
    // as a point. Text that is no number, empty, negative or beyond double range reads as 0, and
    // 25 is capped at 20, all without the read failing.
    Changed.replace(Changed.find("2.125"), 5, C.Text);
    const auto Read = ReadProjectBytes(TProjectDocument(), Changed);
    ASSERT_TRUE(Read.Project) << C.Text;
    EXPECT_EQ(Read.Project->CaseInfo.DiscountRate(), C.Rate) << C.Text;
  }
  // A file without the element reads as rate 0.
  EXPECT_EQ(ReadProjectBytes(TProjectDocument(), Plain).Project->CaseInfo.DiscountRate(), 0);
}
