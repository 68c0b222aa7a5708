// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Evaluation.h"
#include "project/ProjectDocument.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

// How each alternative fares over the ensemble's futures: in how many it holds, when it
// tips, what it costs in present value and the harm it leaves.

// The tipping year of a future in which the alternative holds: later than every year.
inline constexpr std::int32_t HoldsThroughout = std::numeric_limits<std::int32_t>::max();

// What one future makes of one alternative.
struct TMemberOutcome {
  // The first year whose excess is above 0, or HoldsThroughout.
  std::int32_t Tipping = HoldsThroughout;
  // The yearly costs, each discounted to the first year, summed in year order.
  double Cost = 0;
  // The gated impacts in people-years and money-years: the percentage times the case's
  // population (assets) at risk, divided by 100, summed in year order.
  double Population = 0;
  double Assets = 0;
};

// The figures of one alternative over N futures.
struct TRobustness {
  int Members = 0;
  int Holding = 0;
  // Nearest-rank percentiles of the tipping years (HoldsThroughout for holds).
  std::int32_t TippingP10 = HoldsThroughout;
  std::int32_t TippingP50 = HoldsThroughout;
  std::int32_t TippingP90 = HoldsThroughout;
  double MeanCost = 0;
  double P90Cost = 0;
  double MeanPopulation = 0;
  double MeanAssets = 0;
  bool operator==(const TRobustness&) const = default;
};

// The present value of Count yearly costs from the first year: each multiplied by
// (1 + Rate / 100)^-(years after the first), or by 1 at a rate of 0, summed in order from 0.
double PresentValue(const double* YearlyCosts, std::size_t Count, double Rate);

// The people (or money) a percentage of those at risk stands for: multiplied, then divided by 100.
inline double ImpactAtRisk(double Percentage, double AtRisk) {
  return Percentage * AtRisk / 100;
}

// The outcome of the alternative under one pressure, its tipping measures resolved for it.
TMemberOutcome EvaluateOutcome(const TProjectDocument& Project, int Alternative,
                               const TScenarioPressure& Pressure);

// The figures of outcomes in member order.
TRobustness SummariseOutcomes(const std::vector<TMemberOutcome>& Outcomes);
// The room the figures are worked out in, kept by a caller that summarises many times.
struct TSummaryScratch {
  std::vector<std::int32_t> Tippings, TippingScratch;
  std::vector<double> Costs, CostScratch;
};
TRobustness SummariseOutcomes(std::span<const TMemberOutcome> Outcomes, TSummaryScratch& Scratch);

// Every alternative over the project's ensemble, in order; the project must have one. Stops
// early, with what it has, when Cancel is set.
std::vector<TRobustness> ComputeRobustness(const TProjectDocument& Project,
                                           const std::atomic<bool>* Cancel = nullptr);

// The columns of the figures, as the table heads them after the alternative's name.
std::vector<std::string> RobustnessHeader();
// One alternative's figures as the table writes them, in the header's order, with that
// decimal separator.
std::vector<std::string> RobustnessTexts(const TRobustness& Row, char DecimalSeparator = '.');
// The table as text: a header, then one row per alternative; figures with that separator.
std::vector<std::vector<std::string>> RobustnessTextTable(const TProjectDocument& Project,
                                                          const std::vector<TRobustness>& Rows,
                                                          char DecimalSeparator = '.');
// A tipping percentile as the table writes it: the year, or "holds".
std::string TippingText(std::int32_t Year);
