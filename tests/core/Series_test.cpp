// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/Series.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

TEST(Series, ValueBeforeAtBetweenAndAfterThePoints) {
  const TSeriesPoints Series{{2020, 2030, 2050}, {100, 200, 150}};
  const struct {
    int Year;
    double Value;
  } Cases[] = {
      {1, 100},      {2019, 100}, {2020, 100}, // the first value at and before the first year
      {2023, 130},   {2025, 150},              // 100 + 100 × 3 / 10, 100 + 100 × 5 / 10
      {2030, 200},                             // a point's own value
      {2031, 197.5}, {2040, 175},              // 200 + (-50) × 1 / 20, 200 + (-50) × 10 / 20
      {2050, 150},   {2051, 150}, {9999, 150}, // the last value at and after the last year
  };
  for (const auto& C : Cases)
    EXPECT_EQ(SeriesValue(Series, C.Year), C.Value) << C.Year;
}

TEST(Series, ComputedInTheGivenOrder) {
  // (0.4 - 9.6) × 20, then / 27, then + 9.6; dividing first, or weighting the two ends, would
  // round to a neighbour (…857 or …85).
  const TSeriesPoints Series{{2020, 2047}, {9.6, 0.4}};
  // The exact double is compared: the three steps must run in this order to reach this rounding.
  EXPECT_EQ(SeriesValue(Series, 2040), 2.7851851851851848);
}

TEST(Series, OnePointAndNone) {
  const TSeriesPoints One{{2050}, {7}};
  for (const int Year : {1, 2049, 2050, 2051})
    EXPECT_EQ(SeriesValue(One, Year), 7);
  // With no points at all, both the points overload and the view overload return NaN.
  EXPECT_TRUE(std::isnan(SeriesValue(TSeriesPoints{}, 2020)));
  std::size_t Hint = 0;
  EXPECT_TRUE(std::isnan(SeriesValue(TSeriesView{}, 2020, Hint)));
}

TEST(Series, ValuesARowApart) {
  // Two members of a table kept year by year: the second's values are every other one.
  const std::vector<int> Years{2020, 2030};
  const std::vector<double> Rows{1, 100, 2, 200};
  // The view starts at Rows[1] with a stride of 2, so its values are Rows[1] and Rows[3], 100 and
  // 200.
  const TSeriesView Second{Years, Rows.data() + 1, 2};
  EXPECT_EQ(SeriesValue(Second, 2020), 100);
  EXPECT_EQ(SeriesValue(Second, 2025), 150);
  std::size_t Hint = 0;
  EXPECT_EQ(SeriesValue(Second, 2031, Hint), 200);
}

TEST(Series, HintGivesTheSameValuesWhateverItHolds) {
  std::mt19937 Random(3);
  TSeriesPoints Series;
  // Each step adds 1 to 9 years, so the years always rise strictly.
  for (int Year = 1990; Year < 2120; Year += 1 + static_cast<int>(Random() % 9)) {
    Series.Years.push_back(Year);
    Series.Values.push_back(static_cast<double>(Random() % 1000) / 7);
  }
  std::size_t Up = 0;
  for (int Year = 1980; Year <= 2130; ++Year)
    EXPECT_EQ(SeriesValue(Series.View(), Year, Up), SeriesValue(Series, Year)) << Year;
  std::size_t Down = 0;
  for (int Year = 2130; Year >= 1980; --Year)
    EXPECT_EQ(SeriesValue(Series.View(), Year, Down), SeriesValue(Series, Year)) << Year;
  for (int I = 0; I < 2000; ++I) {
    // The hint ranges up to three past the last point, so hints out of range are tried as well.
    std::size_t Any = Random() % (Series.Years.size() + 3);
    const int Year = 1980 + static_cast<int>(Random() % 150);
    EXPECT_EQ(SeriesValue(Series.View(), Year, Any), SeriesValue(Series, Year)) << Year;
  }
}

TEST(Series, Validity) {
  const double Inf = INFINITY;
  // A series is valid only with at least one point, as many values as years, strictly rising years
  // within 1 to 9999, and finite values.
  const struct {
    TSeriesPoints Series;
    bool Valid;
  } Cases[] = {
      {{{2020}, {1}}, true},
      {{{1, 9999}, {-1e300, 1e300}}, true},
      {{{}, {}}, false},
      {{{2020, 2021}, {1}}, false},
      {{{2020, 2020}, {1, 2}}, false},
      {{{2021, 2020}, {1, 2}}, false},
      {{{0}, {1}}, false},
      {{{10000}, {1}}, false},
      {{{2020}, {Inf}}, false},
      {{{2020}, {NAN}}, false},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(IsValidSeries(C.Series), C.Valid) << C.Series.Years.size();
}
