// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Function.h"
#include "Series.h"

#include <cmath>

// A scenario's pressure in every year, whichever way the scenario is given: by a curve or by
// yearly values. Every evaluation reads a pressure through this, so both kinds go wherever one
// goes. It points at what it reads; that must outlive it.
class TScenarioPressure {
public:
  // A curve; any function of the year will do.
  TScenarioPressure(const TFunction& Curve) : FCurve(&Curve) {}
  // Yearly values.
  TScenarioPressure(TSeriesView Series) : FSeries(Series) {}

  // The pressure in Year. Yearly values are given for whole years; a year between two whole
  // ones takes the earlier one's.
  double CalculateYValue(double Year) const {
    return FCurve ? FCurve->CalculateYValue(Year)
                  : SeriesValue(FSeries, static_cast<int>(std::floor(Year)));
  }

  const TFunction* Curve() const { return FCurve; }
  // The yearly values; empty for a curve.
  TSeriesView Series() const { return FSeries; }

private:
  const TFunction* FCurve = nullptr;
  TSeriesView FSeries;
};
