// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measures/EvaluationSource.h"

#include <vector>

// One alternative's results for one year.
struct TYearEvaluation {
  int Year = 0;
  double Pressure = 0;
  double DecreaseHazard = 0;
  double DecreasedPressure = 0;
  double CopingCapacity = 0;
  double Excess = 0;
  double ReductionSensitivity = 0;
  double PopulationImpact = 0;
  double AssetsImpact = 0;
  double InvestmentCosts = 0;
  double OperationalCosts = 0;
  double YearlyCosts = 0;
  double CumulativeCosts = 0;
  int CoBenefits = 0;
};

// Gated: impacts only where there is an excess (dashboard, summary of alternatives).
// Ungated: impacts whatever the excess (comparison by year, dashboard readout).
enum class TImpactRule { Gated, Ungated };

// A year's impact in percent: the function's percentage at the excess less the reduction of
// sensitivity, never below 0; 0 without a function.
inline double ImpactPercentage(const TFunction* Function, double Excess,
                               double ReductionSensitivity) {
  const double Percentage = Function ? Function->CalculateYValue(Excess) : 0;
  const double P = Percentage - ReductionSensitivity;
  return P >= 0 ? P : 0;
}

TYearEvaluation EvaluateYear(const TEvaluationSource& Source, int Alternative, int Year,
                             TImpactRule Rule);
// FirstYear .. LastYear in ascending order; empty when LastYear < FirstYear.
std::vector<TYearEvaluation> EvaluateAlternative(const TEvaluationSource& Source, int Alternative,
                                                 TImpactRule Rule);

// Capacity states as the two kinds of views see them.
inline bool SufficientByExcess(const TYearEvaluation& E) {
  return E.Excess <= 0;
}
inline bool SufficientByCapacity(const TYearEvaluation& E) {
  return E.CopingCapacity > E.DecreasedPressure;
}
