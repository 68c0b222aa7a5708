// SPDX-License-Identifier: GPL-3.0-or-later
#include "Resolution.h"

#include "EvaluationSource.h"
#include "YearSums.h"

#include <algorithm>
#include <bit>
#include <typeinfo>

namespace {

// Counts the years from FirstYear to LastYear, both included, and gives 0 when LastYear comes
// first; the subtraction is done in long long so that it cannot overflow int. For example, 2020 to
// 2024 gives 5.
std::size_t YearCount(int FirstYear, int LastYear) {
  return LastYear < FirstYear
             ? 0
             : static_cast<std::size_t>(static_cast<long long>(LastYear) - FirstYear + 1);
}

// Pressure(I) is the scenario's pressure in year FirstYear + I.
template <typename TPressure>
std::vector<std::int32_t> ResolveWith(const TMeasureList& Measures, TPressure Pressure,
                                      int FirstYear, int LastYear) {
  const std::size_t Count = Measures.size();
  const std::size_t Years = YearCount(FirstYear, LastYear);
  // Every measure starts out as NeverBegins, and a tipping measure whose tipping year is never
  // found keeps that value.
  std::vector<std::int32_t> Begins(Count, NeverBegins);
  // Which measures count for the tipping measure being resolved.
  std::vector<char> Counted(Count, 0);
  // First pass: each measure that is not tipping-triggered keeps its own begin year and counts
  // from the start for every tipping measure.
  for (std::size_t I = 0; I < Count; ++I)
    if (!Measures[I]->IsTippingTriggered()) {
      Begins[I] = Measures[I]->MeasureBeginYear();
      Counted[I] = 1;
    }
  // Tipping measures are resolved in list order. Each one sees the fixed measures and the tipping
  // measures before it in the list, with the begin years those already got, but none of the
  // tipping measures after it.
  for (std::size_t J = 0; J < Count; ++J) {
    const TMeasure& Tipping = *Measures[J];
    if (!Tipping.IsTippingTriggered())
      continue;
    // The scan covers the year indices 0 to Years - 1. A result of Years or more means no year
    // showed an excess, and the measure then keeps NeverBegins.
    const std::size_t Tipped = FirstExcessIndex(0, Years, [&](std::size_t At) {
      const long long Year = FirstYear + static_cast<long long>(At);
      // For each scanned year, adds up the coping capacity and the hazard decrease of the counted
      // measures that CountsIn accepts for that year. That year's pressure is then weighed against
      // these sums.
      double Capacity = 0, DecreaseHazard = 0;
      for (std::size_t I = 0; I < Count; ++I)
        if (Counted[I] && CountsIn(*Measures[I], Begins[I], Year))
          AddCoping(*Measures[I], Capacity, DecreaseHazard);
      return ExcessBeyondCapacity(Pressure(At), DecreaseHazard, Capacity);
    });
    if (Tipped < Years) {
      // A negative lead time counts as 0. The measure begins its lead time before the tipping
      // year, but never before FirstYear. For example, with FirstYear 2020 and Tipped 10, the
      // tipping year is 2030: a lead time of 3 gives 2027, and a lead time of 15 gives 2015,
      // clamped to 2020.
      const std::int64_t Lead = std::max<std::int32_t>(Tipping.MeasureLeadTime(), 0);
      const std::int64_t Year = FirstYear + static_cast<std::int64_t>(Tipped);
      Begins[J] = static_cast<std::int32_t>(std::max<std::int64_t>(FirstYear, Year - Lead));
    }
    // The measure is counted even when it never tipped, so later tipping measures see it with its
    // NeverBegins value.
    Counted[J] = 1;
  }
  return Begins;
}

// Makes a deep copy of each measure with its resolved begin year, so the input list stays as it
// was. Begins needs an entry for each measure.
TMeasureList CopyWithBegins(const TMeasureList& Measures, const std::vector<std::int32_t>& Begins) {
  TMeasureList Copy;
  Copy.reserve(Measures.size());
  for (std::size_t I = 0; I < Measures.size(); ++I) {
    auto& M = Copy.emplace_back(std::make_unique<TMeasure>(*Measures[I]));
    M->SetMeasureBeginYear(Begins[I]);
  }
  return Copy;
}

// Compares doubles by their bits, so a NaN equals an identical NaN while 0.0 and -0.0 differ. This
// keeps the cache comparisons reflexive.
bool SameBits(double A, double B) {
  return std::bit_cast<std::uint64_t>(A) == std::bit_cast<std::uint64_t>(B);
}

// Everything of a measure that its resolution or any evaluation reads, but the begin year.
bool SameApartFromBegin(const TMeasure& A, const TMeasure& B) {
  // The begin year is left out because the cache checks the stored begin years apart from this,
  // against the input measures.
  return A.MeasureEndYear() == B.MeasureEndYear() && A.MeasureActive() == B.MeasureActive() &&
         A.MeasureTrigger() == B.MeasureTrigger() && A.MeasureLeadTime() == B.MeasureLeadTime() &&
         SameBits(A.MeasureCopingCapacity(), B.MeasureCopingCapacity()) &&
         SameBits(A.MeasureDecreaseHazard(), B.MeasureDecreaseHazard()) &&
         SameBits(A.MeasureReductionSensitivity(), B.MeasureReductionSensitivity()) &&
         SameBits(A.MeasureInvestmentCosts(), B.MeasureInvestmentCosts()) &&
         SameBits(A.MeasureOperationCosts(), B.MeasureOperationCosts()) &&
         A.MeasureCoBenefits() == B.MeasureCoBenefits() && A.MeasureColor() == B.MeasureColor() &&
         A.MeasureCaption() == B.MeasureCaption();
}

} // namespace

// False for an empty list.
bool HasTippingMeasures(const TMeasureList& Measures) {
  return std::any_of(Measures.begin(), Measures.end(),
                     [](const auto& M) { return M->IsTippingTriggered(); });
}

std::vector<std::int32_t> ResolveBeginYears(const TMeasureList& Measures,
                                            const TScenarioPressure& Scenario, int FirstYear,
                                            int LastYear) {
  // Only the years up to the last tipping are needed: computed as the scan reaches them.
  std::vector<double> Pressure;
  return ResolveWith(
      Measures,
      [&](std::size_t At) {
        // Fills in every missing year up to At, so a later call for a smaller At reads the stored
        // value without recomputing it.
        while (Pressure.size() <= At)
          Pressure.push_back(Scenario.CalculateYValue(static_cast<double>(
              static_cast<long long>(FirstYear) + static_cast<long long>(Pressure.size()))));
        return Pressure[At];
      },
      FirstYear, LastYear);
}

TMeasureList ResolveMeasureList(const TMeasureList& Measures, const TScenarioPressure& Scenario,
                                int FirstYear, int LastYear) {
  return CopyWithBegins(Measures, ResolveBeginYears(Measures, Scenario, FirstYear, LastYear));
}

// The four-iterator std::equal also demands that both series have the same length.
bool TResolutionCache::TScenarioKey::operator==(const TScenarioKey& Other) const {
  return SameBits(X0, Other.X0) && SameBits(Y0, Other.Y0) && SameBits(X1, Other.X1) &&
         SameBits(Y1, Other.Y1) && SameBits(SeriesParam, Other.SeriesParam) &&
         SeriesYears == Other.SeriesYears &&
         std::equal(SeriesValues.begin(), SeriesValues.end(), Other.SeriesValues.begin(),
                    Other.SeriesValues.end(), SameBits) &&
         FirstYear == Other.FirstYear && LastYear == Other.LastYear;
}

std::optional<TResolutionCache::TScenarioKey>
TResolutionCache::KeyOf(const TScenarioPressure& Pressure, int FirstYear, int LastYear) {
  // Without a curve, the key is built from the series years and values, and the curve fields keep
  // their defaults.
  if (!Pressure.Curve()) {
    const TSeriesView Series = Pressure.Series();
    TScenarioKey Key;
    Key.SeriesYears.assign(Series.Years.begin(), Series.Years.end());
    Key.SeriesValues.reserve(Series.Size());
    for (std::size_t I = 0; I < Series.Size(); ++I)
      Key.SeriesValues.push_back(Series.Value(I));
    Key.FirstYear = FirstYear;
    Key.LastYear = LastYear;
    return Key;
  }
  // The key holds what this kind's value depends on; another kind, or one derived from it,
  // may depend on more.
  const TFunction& Curve = *Pressure.Curve();
  // Only the exact type gives a key, since typeid excludes derived types. For any other curve, no
  // key is made, and Resolved then resolves afresh without caching.
  if (typeid(Curve) != typeid(TSugenoComplementFunction))
    return std::nullopt;
  const auto& Scenario = static_cast<const TSugenoComplementFunction&>(Curve);
  TScenarioKey Key;
  Key.X0 = Scenario.X0();
  Key.Y0 = Scenario.Y0();
  Key.X1 = Scenario.X1();
  Key.Y1 = Scenario.Y1();
  Key.SeriesParam = Scenario.SeriesParam();
  Key.FirstYear = FirstYear;
  Key.LastYear = LastYear;
  return Key;
}

std::shared_ptr<const TMeasureList> TResolutionCache::Resolved(const TMeasureList& Measures,
                                                               int Alternative,
                                                               int AlternativeCount, int Scenario,
                                                               const TScenarioPressure& Curve,
                                                               int FirstYear, int LastYear) {
  const std::optional<TScenarioKey> Key = KeyOf(Curve, FirstYear, LastYear);
  // Without a key, or with an index out of range, the result is computed again on each call and
  // nothing is stored.
  if (!Key || Alternative < 0 || Scenario < 0 || Alternative >= AlternativeCount)
    return std::make_shared<const TMeasureList>(
        ResolveMeasureList(Measures, Curve, FirstYear, LastYear));
  const auto A = static_cast<std::size_t>(Alternative);
  const auto S = static_cast<std::size_t>(Scenario);

  // Under the lock only the slot's pointers are taken; an entry and the pressure are never
  // changed once stored, so they are checked and read outside it.
  std::shared_ptr<const std::vector<double>> Pressure;
  std::shared_ptr<const TEntry> Kept;
  {
    const std::lock_guard Lock(FMutex);
    // The slot is used only when its key matches. Otherwise both Pressure and Kept stay empty, and
    // both are rebuilt.
    if (S < FScenarios.size() && FScenarios[S].Pressure && FScenarios[S].Key == *Key) {
      Pressure = FScenarios[S].Pressure;
      if (A < FScenarios[S].Alternatives.size())
        Kept = FScenarios[S].Alternatives[A];
    }
  }
  // An entry still holds when the measure count is unchanged, when each input's begin year equals
  // the one stored with the entry, and when every other field equals the resolved copy, which
  // differs from its input only in the begin year.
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
  if (Kept && SameMeasures(*Kept))
    return Kept->Resolved;

  // Another scenario, or other years: the pressure of each year anew.
  if (!Pressure) {
    std::vector<double> Values(YearCount(FirstYear, LastYear));
    for (std::size_t I = 0; I < Values.size(); ++I)
      Values[I] = Curve.CalculateYValue(
          static_cast<double>(static_cast<long long>(FirstYear) + static_cast<long long>(I)));
    Pressure = std::make_shared<const std::vector<double>>(std::move(Values));
  }
  // The begin years from before resolution are kept, because the resolved copies carry the
  // resolved years instead.
  auto Entry = std::make_shared<TEntry>();
  Entry->StoredBegins.reserve(Measures.size());
  for (const auto& M : Measures)
    Entry->StoredBegins.push_back(M->MeasureBeginYear());
  const std::vector<double>& Values = *Pressure;
  Entry->Resolved = std::make_shared<const TMeasureList>(
      CopyWithBegins(Measures, ResolveWith(
                                   Measures, [&Values](std::size_t At) { return Values[At]; },
                                   FirstYear, LastYear)));

  // What the slot lets go of is freed after the lock.
  std::vector<std::shared_ptr<const TEntry>> Dropped;
  // The slot may have changed since the first lock, so the key is checked again below. Dropped and
  // Pressure are declared before Lock, so they are destroyed after it is released.
  const std::lock_guard Lock(FMutex);
  if (FScenarios.size() <= S)
    FScenarios.resize(S + 1);
  TScenarioSlot& Slot = FScenarios[S];
  // Another scenario, or other years: every resolution of the slot is dropped.
  if (!Slot.Pressure || !(Slot.Key == *Key)) {
    // The swap leaves the old pressure in the local Pressure, which is freed on return.
    Slot.Key = *Key;
    Slot.Pressure.swap(Pressure);
    Slot.Alternatives.swap(Dropped);
  }
  // Alternatives the project no longer has are let go.
  Slot.Alternatives.resize(static_cast<std::size_t>(AlternativeCount));
  // Any earlier entry of this alternative is replaced. A is below AlternativeCount, so the index
  // is valid after the resize.
  Slot.Alternatives[A] = std::move(Entry);
  // Callers hold a shared pointer, so the list stays valid even after the slot drops it.
  return Slot.Alternatives[A]->Resolved;
}

void TResolutionCache::Clear() {
  const std::lock_guard Lock(FMutex);
  // Lists already handed out stay alive through their shared pointers.
  FScenarios.clear();
}

// A list with no tipping measures is used as it is. Otherwise the cache is used when there is one,
// and without a cache the list is resolved afresh on each call.
TEvaluatedMeasures TEvaluationSource::MeasuresOf(int Alternative) const {
  const TMeasureList& Own = Alternatives.AlternativeMeasureListAtIndex(Alternative);
  if (!HasTippingMeasures(Own))
    return TEvaluatedMeasures(Own);
  if (Resolutions)
    return TEvaluatedMeasures(Resolutions->Resolved(Own, Alternative,
                                                    Alternatives.AlternativesCount(), ScenarioIndex,
                                                    Scenario, FirstYear, LastYear));
  return TEvaluatedMeasures(
      std::make_shared<const TMeasureList>(ResolveMeasureList(Own, Scenario, FirstYear, LastYear)));
}
