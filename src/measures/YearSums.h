// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The per-year sums of measures, the one home of their rule for every evaluation, resolution,
// tipping point and explored pathway: which years a measure counts in, what it adds to them,
// the excess, the running cost and the first year of excess.
//
// A year's sums start from 0 and add the measures that count in it one at a time, in list
// order; a measure taken after the list (an explored candidate) is added last. Floating-point
// sums depend on that order: a caller that walks measure by measure over the years still adds
// each year's terms in it, and so gives the evaluation's figures to the bit.

#include "Alternatives.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// ---- Which years a measure counts in ----
// Tested without short-circuit branches: the years of measures are scattered, and a branch
// per measure would be mispredicted about every other time.

// Its period holds Year: Begin <= Year <= its end year. Begin is the year it begins in, its
// own or the one a resolution gives a tipping measure.
inline bool PeriodHolds(const TMeasure& M, std::int64_t Begin, std::int64_t Year) {
  return (Begin <= Year) & (Year <= M.MeasureEndYear());
}
// Capacity, decrease of hazard, reduction of sensitivity and operation costs: in every year
// of the period of an active measure.
inline bool CountsIn(const TMeasure& M, std::int64_t Begin, std::int64_t Year) {
  return M.MeasureActive() & PeriodHolds(M, Begin, Year);
}
inline bool CountsIn(const TMeasure& M, std::int64_t Year) {
  return CountsIn(M, M.MeasureBeginYear(), Year);
}
// Investment: in the begin year of an active measure only; the end year is not looked at.
inline bool InvestsIn(const TMeasure& M, std::int64_t Year) {
  return M.MeasureActive() & (M.MeasureBeginYear() == Year);
}
// Co-benefits: in every year of the period, whether the measure is active or not.
inline bool CoBenefitsCountIn(const TMeasure& M, std::int64_t Year) {
  return PeriodHolds(M, M.MeasureBeginYear(), Year);
}

// ---- What a measure adds to a year it counts in ----

// Its coping capacity and decrease of hazard: what decides whether the year copes.
inline void AddCoping(const TMeasure& M, double& Capacity, double& DecreaseHazard) {
  Capacity += M.MeasureCopingCapacity();
  DecreaseHazard += M.MeasureDecreaseHazard();
}
// Those and its operation costs.
inline void AddCounted(const TMeasure& M, double& Capacity, double& DecreaseHazard,
                       double& Operational) {
  AddCoping(M, Capacity, DecreaseHazard);
  Operational += M.MeasureOperationCosts();
}
// Its reduction of sensitivity: what lessens the impacts of a year that does not cope.
inline void AddSensitivity(const TMeasure& M, double& ReductionSensitivity) {
  ReductionSensitivity += M.MeasureReductionSensitivity();
}
// Its investment, in the year InvestsIn holds.
inline void AddInvestment(const TMeasure& M, double& Investment) {
  Investment += M.MeasureInvestmentCosts();
}

// ---- One sum of one year over a list ----
// Each walks the list once; a measure that does not count adds +0 through a mask of its
// bits instead of a branch (compilers turn a plain select back into one), which leaves a
// total exactly as skipping it would.

namespace YearSumsDetail {

inline double CountedOrZero(double Value, bool Counts) {
  const std::uint64_t Mask = 0 - static_cast<std::uint64_t>(Counts);
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(Value) & Mask);
}

inline std::int64_t CountedOrZero(std::int64_t Value, bool Counts) {
  return Value & (0 - static_cast<std::int64_t>(Counts));
}

using TCounts = bool (*)(const TMeasure&, std::int64_t);

template <typename TValue, TCounts Counts, typename TGet>
TValue Sum(const TMeasureList& Measures, int Year, TGet Get) {
  TValue Total = 0;
  for (const auto& Measure : Measures)
    Total += CountedOrZero(static_cast<TValue>(Get(*Measure)), Counts(*Measure, Year));
  return Total;
}

template <double (TMeasure::*Get)() const, TCounts Counts>
double SumOf(const TMeasureList& Measures, int Year) {
  return Sum<double, Counts>(Measures, Year, [](const TMeasure& M) { return (M.*Get)(); });
}

} // namespace YearSumsDetail

inline double SumCopingCapacity(const TMeasureList& Measures, int Year) {
  return YearSumsDetail::SumOf<&TMeasure::MeasureCopingCapacity, CountsIn>(Measures, Year);
}
inline double SumDecreaseHazard(const TMeasureList& Measures, int Year) {
  return YearSumsDetail::SumOf<&TMeasure::MeasureDecreaseHazard, CountsIn>(Measures, Year);
}
inline double SumReductionSensitivity(const TMeasureList& Measures, int Year) {
  return YearSumsDetail::SumOf<&TMeasure::MeasureReductionSensitivity, CountsIn>(Measures, Year);
}
inline double SumInvestmentCosts(const TMeasureList& Measures, int Year) {
  return YearSumsDetail::SumOf<&TMeasure::MeasureInvestmentCosts, InvestsIn>(Measures, Year);
}
inline double SumOperationalCosts(const TMeasureList& Measures, int Year) {
  return YearSumsDetail::SumOf<&TMeasure::MeasureOperationCosts, CountsIn>(Measures, Year);
}
// A whole-number sum as the score type holds it: wraps like 32-bit arithmetic.
inline int SumCoBenefits(const TMeasureList& Measures, int Year) {
  return static_cast<int>(YearSumsDetail::Sum<std::int64_t, CoBenefitsCountIn>(
      Measures, Year, [](const TMeasure& M) { return M.MeasureCoBenefits(); }));
}

// Coping capacity and decrease of hazard for every year from First through Last at once
// (element 0 is First; empty when Last < First), equal to the per-year sums.
void SumCapacityAndHazard(const TMeasureList& Measures, int First, int Last,
                          std::vector<double>& Capacity, std::vector<double>& DecreaseHazard);

// ---- Excess ----

// The excess of pressure over capacity after the decrease of hazard, before it is limited
// to 0: positive where the system does not cope.
inline double ExcessBeyondCapacity(double Pressure, double DecreaseHazard, double CopingCapacity) {
  const double D = Pressure - DecreaseHazard;
  return (D >= 0 ? D : 0) - CopingCapacity;
}

// The first year index from From below Count whose excess, ExcessAt(index), is above 0;
// Count when the system copes in every one of them (an excess of exactly 0 copes).
template <typename TExcessAt>
std::size_t FirstExcessIndex(std::size_t From, std::size_t Count, TExcessAt&& ExcessAt) {
  for (std::size_t I = From; I < Count; ++I)
    if (ExcessAt(I) > 0)
      return I;
  return Count;
}

// ---- Costs ----

// A year's cost: its operation costs plus its investment, in that order.
inline double YearlyCost(double Operational, double Investment) {
  return Operational + Investment;
}

// What a cost YearsAfterFirst years after the first year is worth in the first year at Rate
// percent a year: 1 at a rate of 0, else (1 + Rate / 100)^-(YearsAfterFirst).
inline double DiscountFactor(double Rate, long long YearsAfterFirst) {
  return Rate == 0 ? 1 : std::pow(1 + Rate / 100, -static_cast<double>(YearsAfterFirst));
}
// The factors of Count years from the first; none at a rate of 0, where a cost counts as it
// stands (and a sum stays the undiscounted one to the bit).
std::vector<double> DiscountFactors(double Rate, std::size_t Count);

// The running cost: Cumulative[I] adds the yearly costs of the year indices 0 through I in
// ascending order, each times its discount factor when there are Factors. Written from index
// From on, going on from Cumulative[From - 1].
inline void RunCosts(const double* Operational, const double* Investment, double* Cumulative,
                     std::size_t From, std::size_t Count, const double* Factors = nullptr) {
  double Sum = From > 0 ? Cumulative[From - 1] : 0;
  if (Factors) {
    for (std::size_t I = From; I < Count; ++I) {
      Sum += YearlyCost(Operational[I], Investment[I]) * Factors[I];
      Cumulative[I] = Sum;
    }
    return;
  }
  for (std::size_t I = From; I < Count; ++I) {
    Sum += YearlyCost(Operational[I], Investment[I]);
    Cumulative[I] = Sum;
  }
}

// The running cost in the last year, Count - 1, once a measure that counts in every year from
// index Begin on (Begin < Count, its investment in Begin) is added last to sums whose arrays
// are given: what AddCounted, AddInvestment and RunCosts would leave there, without writing
// the arrays.
inline double LastRunningCostWith(const TMeasure& M, const double* Operational,
                                  const double* Investment, const double* Cumulative,
                                  std::size_t Begin, std::size_t Count,
                                  const double* Factors = nullptr) {
  const double Operating = M.MeasureOperationCosts();
  double Sum = Begin > 0 ? Cumulative[Begin - 1] : 0;
  const double First =
      YearlyCost(Operational[Begin] + Operating, Investment[Begin] + M.MeasureInvestmentCosts());
  if (Factors) {
    Sum += First * Factors[Begin];
    for (std::size_t I = Begin + 1; I < Count; ++I)
      Sum += YearlyCost(Operational[I] + Operating, Investment[I]) * Factors[I];
    return Sum;
  }
  Sum += First;
  for (std::size_t I = Begin + 1; I < Count; ++I)
    Sum += YearlyCost(Operational[I] + Operating, Investment[I]);
  return Sum;
}
