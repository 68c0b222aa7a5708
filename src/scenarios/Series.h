// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>
#include <vector>

// A scenario given by yearly values: points (year, value), the years strictly increasing.

// The points where they are stored, as two lists of the same length.
struct TSeriesView {
  std::span<const int> Years;
  std::span<const double> Values;
};

struct TSeriesPoints {
  std::vector<int> Years;
  std::vector<double> Values;

  TSeriesView View() const { return {Years, Values}; }
  bool operator==(const TSeriesPoints&) const = default;
};

// The pressure in Year: the first value at or before the first year, the last at or after the
// last year, a point's value in its year, and in between
//   v0 + (v1 - v0) × (Year - y0) / (y1 - y0)
// from the points before and after, in that order. NaN for a series without points.
double SeriesValue(TSeriesView Series, int Year);
double SeriesValue(const TSeriesPoints& Series, int Year);
// The same, for callers that walk the years upwards: Hint keeps the place found last (start
// it at 0), so the next year costs no search. Any Hint gives the same value.
double SeriesValue(TSeriesView Series, int Year, std::size_t& Hint);

// At least one point, as many values as years, years within the years a file may hold and
// strictly increasing, values finite.
bool IsValidSeries(TSeriesView Series);
