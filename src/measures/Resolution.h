// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Alternatives.h"
#include "curves/Function.h"

#include <cstdint>
#include <limits>
#include <vector>

// The begin year of a tipping measure that does not begin: it lies after every end year, so
// no year's period holds the measure and no year is its investment year.
inline constexpr std::int32_t NeverBegins = std::numeric_limits<std::int32_t>::max();

bool HasTippingMeasures(const TMeasureList& Measures);

// The year each measure of the list begins in under one scenario, in list order. A
// year-triggered measure begins in its own begin year. The tipping measures are resolved in
// their order: each begins a lead time before the first year from FirstYear through LastYear
// in which the measures before it (every year-triggered one and the tipping ones resolved so
// far, active and in period) no longer cope with the pressure, but not before FirstYear;
// when they cope throughout, it never begins (NeverBegins).
std::vector<std::int32_t> ResolveBeginYears(const TMeasureList& Measures,
                                            const TFunction& Scenario, int FirstYear,
                                            int LastYear);
