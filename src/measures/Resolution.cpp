// SPDX-License-Identifier: GPL-3.0-or-later
#include "Resolution.h"

#include "EvaluationSource.h"

#include <algorithm>

bool HasTippingMeasures(const TMeasureList& Measures) {
  return std::any_of(Measures.begin(), Measures.end(),
                     [](const auto& M) { return M->IsTippingTriggered(); });
}

std::vector<std::int32_t> ResolveBeginYears(const TMeasureList& Measures,
                                            const TFunction& Scenario, int FirstYear,
                                            int LastYear) {
  const std::size_t Count = Measures.size();
  std::vector<std::int32_t> Begins(Count, NeverBegins);
  // Which measures count for the tipping measure being resolved.
  std::vector<char> Counted(Count, 0);
  for (std::size_t I = 0; I < Count; ++I)
    if (!Measures[I]->IsTippingTriggered()) {
      Begins[I] = Measures[I]->MeasureBeginYear();
      Counted[I] = 1;
    }
  std::vector<double> Pressure;
  for (std::size_t J = 0; J < Count; ++J) {
    const TMeasure& Tipping = *Measures[J];
    if (!Tipping.IsTippingTriggered())
      continue;
    std::int64_t Tipped = -1;
    for (long long Year = FirstYear; Year <= LastYear; ++Year) {
      const auto At = static_cast<std::size_t>(Year - FirstYear);
      if (At == Pressure.size())
        Pressure.push_back(Scenario.CalculateYValue(static_cast<double>(Year)));
      // Summed in list order, as the evaluation sums them.
      double Capacity = 0, DecreaseHazard = 0;
      for (std::size_t I = 0; I < Count; ++I) {
        const TMeasure& M = *Measures[I];
        if (Counted[I] && M.MeasureActive() && Begins[I] <= Year && Year <= M.MeasureEndYear()) {
          Capacity += M.MeasureCopingCapacity();
          DecreaseHazard += M.MeasureDecreaseHazard();
        }
      }
      if (ExcessBeyondCapacity(Pressure[At], DecreaseHazard, Capacity) > 0) {
        Tipped = Year;
        break;
      }
    }
    if (Tipped >= 0) {
      const std::int64_t Lead = std::max<std::int32_t>(Tipping.MeasureLeadTime(), 0);
      Begins[J] = static_cast<std::int32_t>(std::max<std::int64_t>(FirstYear, Tipped - Lead));
    }
    Counted[J] = 1;
  }
  return Begins;
}
