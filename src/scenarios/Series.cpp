// SPDX-License-Identifier: GPL-3.0-or-later
#include "Series.h"

#include "formats/Years.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The last point at or before Year, or the first point when Year comes before it.
std::size_t PointAtOrBefore(TSeriesView Series, int Year) {
  const auto After = std::upper_bound(Series.Years.begin(), Series.Years.end(), Year);
  return After == Series.Years.begin() ? 0
                                       : static_cast<std::size_t>(After - Series.Years.begin()) - 1;
}

// The value in Year from point I, found as PointAtOrBefore finds it.
double ValueFrom(TSeriesView Series, int Year, std::size_t I) {
  const int Y0 = Series.Years[I];
  if (Year <= Y0 || I + 1 == Series.Years.size())
    return Series.Values[I];
  const int Y1 = Series.Years[I + 1];
  const double V0 = Series.Values[I];
  const double V1 = Series.Values[I + 1];
  // In the order given, one rounding per step.
  const double Rise = (V1 - V0) * static_cast<double>(Year - Y0);
  const double Step = Rise / static_cast<double>(Y1 - Y0);
  return V0 + Step;
}

} // namespace

double SeriesValue(TSeriesView Series, int Year) {
  if (Series.Years.empty())
    return std::numeric_limits<double>::quiet_NaN();
  return ValueFrom(Series, Year, PointAtOrBefore(Series, Year));
}

double SeriesValue(const TSeriesPoints& Series, int Year) {
  return SeriesValue(Series.View(), Year);
}

double SeriesValue(TSeriesView Series, int Year, std::size_t& Hint) {
  const std::size_t N = Series.Years.size();
  if (N == 0)
    return std::numeric_limits<double>::quiet_NaN();
  if (Hint >= N || (Hint > 0 && Series.Years[Hint] > Year))
    Hint = PointAtOrBefore(Series, Year);
  while (Hint + 1 < N && Series.Years[Hint + 1] <= Year)
    ++Hint;
  return ValueFrom(Series, Year, Hint);
}

bool IsValidSeries(TSeriesView Series) {
  if (Series.Years.empty() || Series.Years.size() != Series.Values.size())
    return false;
  for (std::size_t I = 0; I < Series.Years.size(); ++I) {
    const int Year = Series.Years[I];
    if (Year < MinYear || Year > MaxYear || (I > 0 && Year <= Series.Years[I - 1]) ||
        !std::isfinite(Series.Values[I]))
      return false;
  }
  return true;
}
