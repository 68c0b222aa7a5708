// SPDX-License-Identifier: GPL-3.0-or-later
#include "Resolution.h"

#include "EvaluationSource.h"

#include <algorithm>
#include <bit>

namespace {

// Pressure(I) is the scenario's pressure in year FirstYear + I.
template <typename TPressure>
std::vector<std::int32_t> ResolveWith(const TMeasureList& Measures, TPressure Pressure,
                                      int FirstYear, int LastYear) {
  const std::size_t Count = Measures.size();
  std::vector<std::int32_t> Begins(Count, NeverBegins);
  // Which measures count for the tipping measure being resolved.
  std::vector<char> Counted(Count, 0);
  for (std::size_t I = 0; I < Count; ++I)
    if (!Measures[I]->IsTippingTriggered()) {
      Begins[I] = Measures[I]->MeasureBeginYear();
      Counted[I] = 1;
    }
  for (std::size_t J = 0; J < Count; ++J) {
    const TMeasure& Tipping = *Measures[J];
    if (!Tipping.IsTippingTriggered())
      continue;
    std::int64_t Tipped = -1;
    for (long long Year = FirstYear; Year <= LastYear; ++Year) {
      // Summed in list order, as the evaluation sums them.
      double Capacity = 0, DecreaseHazard = 0;
      for (std::size_t I = 0; I < Count; ++I) {
        const TMeasure& M = *Measures[I];
        if (Counted[I] && M.MeasureActive() && Begins[I] <= Year && Year <= M.MeasureEndYear()) {
          Capacity += M.MeasureCopingCapacity();
          DecreaseHazard += M.MeasureDecreaseHazard();
        }
      }
      if (ExcessBeyondCapacity(Pressure(static_cast<std::size_t>(Year - FirstYear)),
                               DecreaseHazard, Capacity) > 0) {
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

TMeasureList CopyWithBegins(const TMeasureList& Measures, const std::vector<std::int32_t>& Begins) {
  TMeasureList Copy;
  Copy.reserve(Measures.size());
  for (std::size_t I = 0; I < Measures.size(); ++I) {
    auto& M = Copy.emplace_back(std::make_unique<TMeasure>(*Measures[I]));
    M->SetMeasureBeginYear(Begins[I]);
  }
  return Copy;
}

bool SameBits(double A, double B) {
  return std::bit_cast<std::uint64_t>(A) == std::bit_cast<std::uint64_t>(B);
}

// Everything of a measure that its resolution or any evaluation reads, but the begin year.
bool SameApartFromBegin(const TMeasure& A, const TMeasure& B) {
  return A.MeasureEndYear() == B.MeasureEndYear() && A.MeasureActive() == B.MeasureActive() &&
         A.MeasureTrigger() == B.MeasureTrigger() &&
         A.MeasureLeadTime() == B.MeasureLeadTime() &&
         SameBits(A.MeasureCopingCapacity(), B.MeasureCopingCapacity()) &&
         SameBits(A.MeasureDecreaseHazard(), B.MeasureDecreaseHazard()) &&
         SameBits(A.MeasureReductionSensitivity(), B.MeasureReductionSensitivity()) &&
         SameBits(A.MeasureInvestmentCosts(), B.MeasureInvestmentCosts()) &&
         SameBits(A.MeasureOperationCosts(), B.MeasureOperationCosts()) &&
         A.MeasureCoBenefits() == B.MeasureCoBenefits() &&
         A.MeasureColor() == B.MeasureColor() && A.MeasureCaption() == B.MeasureCaption();
}

} // namespace

bool HasTippingMeasures(const TMeasureList& Measures) {
  return std::any_of(Measures.begin(), Measures.end(),
                     [](const auto& M) { return M->IsTippingTriggered(); });
}

std::vector<std::int32_t> ResolveBeginYears(const TMeasureList& Measures,
                                            const TFunction& Scenario, int FirstYear,
                                            int LastYear) {
  // Only the years up to the last tipping are needed: computed as the scan reaches them.
  std::vector<double> Pressure;
  return ResolveWith(
      Measures,
      [&](std::size_t At) {
        while (Pressure.size() <= At)
          Pressure.push_back(Scenario.CalculateYValue(
              static_cast<double>(static_cast<long long>(FirstYear) +
                                  static_cast<long long>(Pressure.size()))));
        return Pressure[At];
      },
      FirstYear, LastYear);
}

TMeasureList ResolveMeasureList(const TMeasureList& Measures, const TFunction& Scenario,
                                int FirstYear, int LastYear) {
  return CopyWithBegins(Measures, ResolveBeginYears(Measures, Scenario, FirstYear, LastYear));
}

std::shared_ptr<const TMeasureList>
TResolutionCache::Resolved(const TMeasureList& Measures, int Alternative, int AlternativeCount,
                           int Scenario, const TFunction& Curve, int FirstYear, int LastYear) {
  const std::size_t Years =
      LastYear < FirstYear ? 0
                           : static_cast<std::size_t>(static_cast<long long>(LastYear) - FirstYear + 1);
  auto PressureIn = [&](std::size_t I) {
    return Curve.CalculateYValue(
        static_cast<double>(static_cast<long long>(FirstYear) + static_cast<long long>(I)));
  };
  auto SameYearsAndPressure = [&](const TScenarioSlot& Slot) {
    if (Slot.FirstYear != FirstYear || Slot.LastYear != LastYear || Slot.Pressure.size() != Years)
      return false;
    for (std::size_t I = 0; I < Years; ++I)
      if (!SameBits(Slot.Pressure[I], PressureIn(I)))
        return false;
    return true;
  };
  auto SameMeasures = [&](const TEntry& Entry) {
    const TMeasureList& Resolved = *Entry.Resolved;
    if (Resolved.size() != Measures.size())
      return false;
    for (std::size_t I = 0; I < Measures.size(); ++I)
      if (Entry.StoredBegins[I] != Measures[I]->MeasureBeginYear() ||
          !SameApartFromBegin(*Resolved[I], *Measures[I]))
        return false;
    return true;
  };
  const bool Slotted = Alternative >= 0 && Scenario >= 0 && Alternative < AlternativeCount;
  const auto A = static_cast<std::size_t>(Alternative);
  const auto S = static_cast<std::size_t>(Scenario);
  if (Slotted) {
    const std::lock_guard Lock(FMutex);
    if (S < FScenarios.size() && SameYearsAndPressure(FScenarios[S])) {
      const auto& Entries = FScenarios[S].Alternatives;
      if (A < Entries.size() && Entries[A] && SameMeasures(*Entries[A]))
        return Entries[A]->Resolved;
    }
  }

  // Resolved outside the lock: other alternatives need not wait for this one.
  std::vector<double> Pressure;
  Pressure.reserve(Years);
  for (std::size_t I = 0; I < Years; ++I)
    Pressure.push_back(PressureIn(I));
  auto Entry = std::make_shared<TEntry>();
  Entry->StoredBegins.reserve(Measures.size());
  for (const auto& M : Measures)
    Entry->StoredBegins.push_back(M->MeasureBeginYear());
  Entry->Resolved = std::make_shared<const TMeasureList>(CopyWithBegins(
      Measures,
      ResolveWith(Measures, [&Pressure](std::size_t At) { return Pressure[At]; }, FirstYear,
                  LastYear)));
  if (!Slotted)
    return Entry->Resolved;

  const std::lock_guard Lock(FMutex);
  if (FScenarios.size() <= S)
    FScenarios.resize(S + 1);
  TScenarioSlot& Slot = FScenarios[S];
  // Another scenario, or other years: every resolution of the slot is dropped.
  const bool SamePressure =
      Slot.Pressure.size() == Pressure.size() &&
      std::equal(Pressure.begin(), Pressure.end(), Slot.Pressure.begin(), SameBits);
  if (Slot.FirstYear != FirstYear || Slot.LastYear != LastYear || !SamePressure) {
    Slot.FirstYear = FirstYear;
    Slot.LastYear = LastYear;
    Slot.Pressure = std::move(Pressure);
    Slot.Alternatives.clear();
  }
  // Alternatives the project no longer has are let go.
  Slot.Alternatives.resize(static_cast<std::size_t>(AlternativeCount));
  Slot.Alternatives[A] = Entry;
  return Entry->Resolved;
}

void TResolutionCache::Clear() {
  const std::lock_guard Lock(FMutex);
  FScenarios.clear();
}

TEvaluatedMeasures TEvaluationSource::MeasuresOf(int Alternative) const {
  const TMeasureList& Own = Alternatives.AlternativeMeasureListAtIndex(Alternative);
  if (!HasTippingMeasures(Own))
    return TEvaluatedMeasures(Own);
  if (Resolutions)
    return TEvaluatedMeasures(Resolutions->Resolved(Own, Alternative,
                                                    Alternatives.AlternativesCount(), ScenarioIndex,
                                                    Scenario, FirstYear, LastYear));
  return TEvaluatedMeasures(std::make_shared<const TMeasureList>(
      ResolveMeasureList(Own, Scenario, FirstYear, LastYear)));
}
