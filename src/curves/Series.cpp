// SPDX-License-Identifier: GPL-3.0-or-later
#include "Series.h"

#include "formats/Years.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::size_t series_detail::PointAtOrBefore(std::span<const int> Years, int Year) {
  // upper_bound needs the years sorted. Years {2000, 2010, 2020} with Year 2015 find index 2, and
  // one step back gives 1. Year 1990 finds begin, which gives 0.
  const auto After = std::upper_bound(Years.begin(), Years.end(), Year);
  return After == Years.begin() ? 0 : static_cast<std::size_t>(After - Years.begin()) - 1;
}

double SeriesValue(TSeriesView Series, int Year) {
  // Without this the point lookup and ValueFrom would index an empty span.
  if (Series.Years.empty())
    return std::numeric_limits<double>::quiet_NaN();
  return series_detail::ValueFrom(Series, Year, series_detail::PointAtOrBefore(Series.Years, Year));
}

double SeriesValue(const TSeriesPoints& Series, int Year) {
  return SeriesValue(Series.View(), Year);
}

bool IsValidSeries(const TSeriesPoints& Series) {
  if (Series.Years.empty() || Series.Years.size() != Series.Values.size())
    return false;
  for (std::size_t I = 0; I < Series.Years.size(); ++I) {
    const int Year = Series.Years[I];
    // Comparing with the previous year also rejects duplicate years.
    if (Year < MinYear || Year > MaxYear || (I > 0 && Year <= Series.Years[I - 1]) ||
        !std::isfinite(Series.Values[I]))
      return false;
  }
  return true;
}
