// SPDX-License-Identifier: GPL-3.0-or-later
#include "Alternatives.h"

#include <algorithm>
#include <bit>
#include <cstdint>

TAlternatives::TAlternatives() { AddAlternative("Alternative 0"); }

TAlternatives::TAlternatives(const TAlternatives& Other)
    : FCurrentIndex(Other.FCurrentIndex), FFirstYear(Other.FFirstYear),
      FLastYear(Other.FLastYear) {
  FAlternatives.reserve(Other.FAlternatives.size());
  for (const auto& Alternative : Other.FAlternatives) {
    TAlternative& Copy = FAlternatives.emplace_back();
    Copy.Name = Alternative.Name;
    Copy.Measures.reserve(Alternative.Measures.size());
    for (const auto& Measure : Alternative.Measures) {
      Copy.Measures.push_back(std::make_unique<TMeasure>(*Measure));
    }
  }
}

TAlternatives& TAlternatives::operator=(const TAlternatives& Other) {
  if (this != &Other)
    *this = TAlternatives(Other);
  return *this;
}

void TAlternatives::SetAlternativeName(int Index, std::string Name) {
  FAlternatives[Index].Name = std::move(Name);
}

void TAlternatives::SetCurrentAlternativeIndex(int Index) {
  FCurrentIndex = Index >= 0 && Index < AlternativesCount() ? Index : -1;
}

TMeasureList* TAlternatives::CurrentAlternativeMeasureList() {
  return FCurrentIndex >= 0 ? &FAlternatives[FCurrentIndex].Measures : nullptr;
}

int TAlternatives::AddAlternative(std::string Name) {
  FAlternatives.push_back({std::move(Name), {}});
  FCurrentIndex = AlternativesCount() - 1;
  return FCurrentIndex;
}

void TAlternatives::DeleteAlternative(int Index) {
  FAlternatives.erase(FAlternatives.begin() + Index);
  if (FCurrentIndex >= AlternativesCount())
    FCurrentIndex = AlternativesCount() - 1;
}

void TAlternatives::DeleteAllAlternatives() {
  FAlternatives.clear();
  FCurrentIndex = -1;
}

TMeasure& TAlternatives::AppendMeasure(int Alternative, std::unique_ptr<TMeasure> Measure) {
  return *FAlternatives[Alternative].Measures.emplace_back(std::move(Measure));
}

void TAlternatives::DeleteMeasure(int Alternative, int Index) {
  auto& Measures = FAlternatives[Alternative].Measures;
  Measures.erase(Measures.begin() + Index);
}

namespace {

// Value when it counts, else +0, by masking its bits: the years of measures are scattered,
// and a branch per measure would be mispredicted about every other time (compilers turn a
// plain select back into one). Adding +0 leaves a total exactly as skipping would.
double CountedOrZero(double Value, bool Counts) {
  const std::uint64_t Mask = 0 - static_cast<std::uint64_t>(Counts);
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(Value) & Mask);
}

std::int64_t CountedOrZero(std::int64_t Value, bool Counts) {
  return Value & (0 - static_cast<std::int64_t>(Counts));
}

template <typename TValue, typename TGet, typename TCounts>
TValue Sum(const TMeasureList& Measures, TGet Get, TCounts Counts) {
  TValue Total = 0;
  for (const auto& Measure : Measures)
    Total += CountedOrZero(Get(*Measure), Counts(*Measure));
  return Total;
}

// Whether a measure is in its period in Year, without short-circuit branches.
bool InPeriod(const TMeasure& M, int Year) {
  return (M.MeasureBeginYear() <= Year) & (Year <= M.MeasureEndYear());
}

bool ActiveInPeriod(const TMeasure& M, int Year) {
  return M.MeasureActive() & InPeriod(M, Year);
}

} // namespace

double TAlternatives::CalculateCopingCapacity(int Alternative, int Year) const {
  return CalculateCopingCapacity(FAlternatives[Alternative].Measures, Year);
}

double TAlternatives::CalculateDecreaseHazard(int Alternative, int Year) const {
  return CalculateDecreaseHazard(FAlternatives[Alternative].Measures, Year);
}

void TAlternatives::CalculateCapacityAndHazard(int Alternative, int First, int Last,
                                               std::vector<double>& Capacity,
                                               std::vector<double>& DecreaseHazard) const {
  CalculateCapacityAndHazard(FAlternatives[Alternative].Measures, First, Last, Capacity,
                             DecreaseHazard);
}

double TAlternatives::CalculateReductionSensitivity(int Alternative, int Year) const {
  return CalculateReductionSensitivity(FAlternatives[Alternative].Measures, Year);
}

double TAlternatives::CalculateInvestmentCost(int Alternative, int Year) const {
  return CalculateInvestmentCost(FAlternatives[Alternative].Measures, Year);
}

double TAlternatives::CalculateOperationalCost(int Alternative, int Year) const {
  return CalculateOperationalCost(FAlternatives[Alternative].Measures, Year);
}

int TAlternatives::CalculateSumOfCoBenefits(int Alternative, int Year) const {
  return CalculateSumOfCoBenefits(FAlternatives[Alternative].Measures, Year);
}

double TAlternatives::CalculateCopingCapacity(const TMeasureList& Measures, int Year) {
  return Sum<double>(
      Measures, [](const TMeasure& M) { return M.MeasureCopingCapacity(); },
      [Year](const TMeasure& M) { return ActiveInPeriod(M, Year); });
}

double TAlternatives::CalculateDecreaseHazard(const TMeasureList& Measures, int Year) {
  return Sum<double>(
      Measures, [](const TMeasure& M) { return M.MeasureDecreaseHazard(); },
      [Year](const TMeasure& M) { return ActiveInPeriod(M, Year); });
}

void TAlternatives::CalculateCapacityAndHazard(const TMeasureList& Measures, int First, int Last,
                                               std::vector<double>& Capacity,
                                               std::vector<double>& DecreaseHazard) {
  const std::size_t Count =
      Last < First ? 0 : static_cast<std::size_t>(static_cast<long long>(Last) - First + 1);
  Capacity.assign(Count, 0.0);
  DecreaseHazard.assign(Count, 0.0);
  // Each measure adds to the years of its period only: the years it skips would add +0,
  // which leaves a total as it is.
  for (const auto& Measure : Measures) {
    if (!Measure->MeasureActive())
      continue;
    const long long From = std::max<long long>(Measure->MeasureBeginYear(), First);
    const long long To = std::min<long long>(Measure->MeasureEndYear(), Last);
    for (long long Y = From; Y <= To; ++Y) {
      const auto I = static_cast<std::size_t>(Y - First);
      Capacity[I] += Measure->MeasureCopingCapacity();
      DecreaseHazard[I] += Measure->MeasureDecreaseHazard();
    }
  }
}

double TAlternatives::CalculateReductionSensitivity(const TMeasureList& Measures, int Year) {
  return Sum<double>(
      Measures, [](const TMeasure& M) { return M.MeasureReductionSensitivity(); },
      [Year](const TMeasure& M) { return ActiveInPeriod(M, Year); });
}

double TAlternatives::CalculateInvestmentCost(const TMeasureList& Measures, int Year) {
  return Sum<double>(
      Measures, [](const TMeasure& M) { return M.MeasureInvestmentCosts(); },
      [Year](const TMeasure& M) { return M.MeasureActive() & (M.MeasureBeginYear() == Year); });
}

double TAlternatives::CalculateOperationalCost(const TMeasureList& Measures, int Year) {
  return Sum<double>(
      Measures, [](const TMeasure& M) { return M.MeasureOperationCosts(); },
      [Year](const TMeasure& M) { return ActiveInPeriod(M, Year); });
}

int TAlternatives::CalculateSumOfCoBenefits(const TMeasureList& Measures, int Year) {
  // Integer sum as the score type holds it; wraps like 32-bit arithmetic.
  return static_cast<int>(Sum<std::int64_t>(
      Measures, [](const TMeasure& M) { return static_cast<std::int64_t>(M.MeasureCoBenefits()); },
      [Year](const TMeasure& M) { return InPeriod(M, Year); }));
}
