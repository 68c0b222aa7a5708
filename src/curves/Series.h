// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

// A scenario given by yearly values: points (year, value), the years strictly increasing.

// The points where they are stored: the years in a row, value I at Values[I × Stride] (the
// members of a table kept year by year have theirs a row apart).
struct TSeriesView {
  std::span<const int> Years;
  const double* Values = nullptr;
  std::size_t Stride = 1;

  std::size_t Size() const { return Years.size(); }
  double Value(std::size_t I) const { return Values[I * Stride]; }
};

struct TSeriesPoints {
  std::vector<int> Years;
  std::vector<double> Values;

  TSeriesView View() const { return {Years, Values.data(), 1}; }
  bool operator==(const TSeriesPoints&) const = default;
};

// The pressure in Year: the first value at or before the first year, the last at or after the
// last year, a point's value in its year, and in between
//   v0 + (v1 - v0) × (Year - y0) / (y1 - y0)
// from the points before and after, in that order. NaN for a series without points.
double SeriesValue(TSeriesView Series, int Year);
double SeriesValue(const TSeriesPoints& Series, int Year);

namespace series_detail {

// The last point at or before Year, or the first point when Year comes before it.
std::size_t PointAtOrBefore(std::span<const int> Years, int Year);

// Strictly between the points (Y0, V0) and (Y1, V1): in the order given, one rounding a step.
inline double Interpolate(int Year, int Y0, double V0, int Y1, double V1) {
  const double Rise = (V1 - V0) * static_cast<double>(Year - Y0);
  const double Step = Rise / static_cast<double>(Y1 - Y0);
  return V0 + Step;
}

// Whether Year takes point I's own value, I being found as PointAtOrBefore finds it.
inline bool AtPoint(std::span<const int> Years, int Year, std::size_t I) {
  return Year <= Years[I] || I + 1 == Years.size();
}

inline double ValueFrom(TSeriesView Series, int Year, std::size_t I) {
  if (AtPoint(Series.Years, Year, I))
    return Series.Value(I);
  return Interpolate(Year, Series.Years[I], Series.Value(I), Series.Years[I + 1],
                     Series.Value(I + 1));
}

// Moves Hint to the point ValueFrom wants for Year: forwards from where it is when the years
// go up, by a search otherwise.
inline void FindPoint(std::span<const int> Years, int Year, std::size_t& Hint) {
  const std::size_t N = Years.size();
  if (Hint >= N || (Hint > 0 && Years[Hint] > Year))
    Hint = PointAtOrBefore(Years, Year);
  while (Hint + 1 < N && Years[Hint + 1] <= Year)
    ++Hint;
}

} // namespace series_detail

// The same, for callers that walk the years upwards: Hint keeps the place found last (start
// it at 0), so the next year costs no search. Any Hint gives the same value.
inline double SeriesValue(TSeriesView Series, int Year, std::size_t& Hint) {
  if (Series.Years.empty())
    return std::numeric_limits<double>::quiet_NaN();
  series_detail::FindPoint(Series.Years, Year, Hint);
  return series_detail::ValueFrom(Series, Year, Hint);
}

// At least one point, as many values as years, years within the years a file may hold and
// strictly increasing, values finite.
bool IsValidSeries(const TSeriesPoints& Series);
