// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearSums.h"

#include <algorithm>

void SumCapacityAndHazard(const TMeasureList& Measures, int First, int Last,
                          std::vector<double>& Capacity, std::vector<double>& DecreaseHazard) {
  const std::size_t Count =
      Last < First ? 0 : static_cast<std::size_t>(static_cast<long long>(Last) - First + 1);
  Capacity.assign(Count, 0.0);
  DecreaseHazard.assign(Count, 0.0);
  // Measure by measure, each over the years of its period only: every year still takes its
  // terms in list order, and the years a measure skips would add +0, which leaves a total as
  // it is.
  for (const auto& Measure : Measures) {
    if (!Measure->MeasureActive())
      continue;
    const long long From = std::max<long long>(Measure->MeasureBeginYear(), First);
    const long long To = std::min<long long>(Measure->MeasureEndYear(), Last);
    for (long long Y = From; Y <= To; ++Y) {
      const auto I = static_cast<std::size_t>(Y - First);
      AddCoping(*Measure, Capacity[I], DecreaseHazard[I]);
    }
  }
}

std::vector<double> DiscountFactors(double Rate, std::size_t Count) {
  std::vector<double> Factors;
  if (Rate == 0)
    return Factors;
  Factors.reserve(Count);
  for (std::size_t I = 0; I < Count; ++I)
    Factors.push_back(DiscountFactor(Rate, static_cast<long long>(I)));
  return Factors;
}
