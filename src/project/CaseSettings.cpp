// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaseSettings.h"

#include "formats/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Keeps year arithmetic defined for any stored value.
int Shifted(int Year, int By) {
  // The sum is taken in long long and clamped back to int, so a year near the int limit cannot
  // overflow; INT_MAX plus 5 gives INT_MAX.
  const long long Value = static_cast<long long>(Year) + By;
  return static_cast<int>(std::clamp<long long>(Value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// A number field holds only finite numbers; anything else reads as 0.
double FieldValue(double Value) {
  // For example, 3.14159 is stored as 3.14, and NaN or an infinity is stored as 0.
  return std::isfinite(Value) ? RoundTo2Decimals(Value) : 0;
}

} // namespace

TCaseSettings::TCaseSettings() = default;

double TCaseSettings::PressureRangeValue() const {
  // Only the read is raised: a stored 0 stays 0 but reads as 0.01.
  return std::max(FPressureRangeValue, 0.01);
}

void TCaseSettings::SetPressureRangeValue(double Value) {
  FPressureRangeValue = FieldValue(Value);
}

void TCaseSettings::SetPopulationRangeValue(double Value) {
  FPopulationRangeValue = FieldValue(Value);
}

void TCaseSettings::SetAssetsRangeValue(double Value) {
  FAssetsRangeValue = FieldValue(Value);
}

void TCaseSettings::SetDiscountRate(double Value) {
  // NaN is tested first because std::clamp would pass it through unchanged. An infinity goes to
  // the nearer end, so -inf gives 0 and +inf gives 20.
  FDiscountRate = std::isnan(Value) ? 0 : std::clamp(Value, 0.0, MaxDiscountRate);
}

void TCaseSettings::SetFirstYearUnbounded(int Value) {
  FFirstYear = Value;
  // For example, a first year of 2030 makes the last year's minimum 2035; the last year itself is
  // not changed.
  FLastYearMinValue = Shifted(FFirstYear, YearGap);
}

void TCaseSettings::SetLastYearUnbounded(int Value) {
  FLastYear = Value;
  FFirstYearMaxValue = Shifted(FLastYear, -YearGap);
}

void TCaseSettings::SetFirstYear(int Value) {
  // With a last year of 2100 the maximum is 2095, so setting 2098 stores 2095.
  SetFirstYearUnbounded(std::min(Value, FFirstYearMaxValue));
}

void TCaseSettings::SetLastYear(int Value) {
  SetLastYearUnbounded(std::max(Value, FLastYearMinValue));
}

void TCaseSettings::SetYears(int First, int Last) {
  // The first year is set first so that the last year is clamped against the new first year. For
  // example, (2050, 2052) gives 2050 and 2055.
  SetFirstYearUnbounded(First);
  SetLastYear(Last);
}
