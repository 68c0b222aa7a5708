// SPDX-License-Identifier: GPL-3.0-or-later
#include "Alternatives.h"

#include "YearSums.h"

// A new set always holds one alternative, "Alternative 0", and AddAlternative makes it the current
// one (index 0).
TAlternatives::TAlternatives() {
  AddAlternative("Alternative 0");
}

// A deep copy: each measure is copied into a new unique_ptr, so the copy owns its own measures at
// new addresses. The selection and year span carry over.
TAlternatives::TAlternatives(const TAlternatives& Other)
    : FCurrentIndex(Other.FCurrentIndex), FFirstYear(Other.FFirstYear), FLastYear(Other.FLastYear) {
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
  // Copy-constructs a temporary and then move-assigns it, so a copy that throws leaves this object
  // as it was.
  if (this != &Other)
    *this = TAlternatives(Other);
  return *this;
}

void TAlternatives::SetAlternativeName(int Index, std::string Name) {
  FAlternatives[Index].Name = std::move(Name);
}

void TAlternatives::SetCurrentAlternativeIndex(int Index) {
  // An index outside 0..count-1 clears the selection rather than keeping the old one: with three
  // alternatives, 3 or -2 both give -1.
  FCurrentIndex = Index >= 0 && Index < AlternativesCount() ? Index : -1;
}

TMeasureList* TAlternatives::CurrentAlternativeMeasureList() {
  return FCurrentIndex >= 0 ? &FAlternatives[FCurrentIndex].Measures : nullptr;
}

int TAlternatives::AddAlternative(std::string Name) {
  // Appended last and selected, so the returned index is count-1.
  FAlternatives.push_back({std::move(Name), {}});
  FCurrentIndex = AlternativesCount() - 1;
  return FCurrentIndex;
}

void TAlternatives::DeleteAlternative(int Index) {
  FAlternatives.erase(FAlternatives.begin() + Index);
  // After the erase, a selection past the end moves to the new last alternative, or to -1 when
  // none is left. A selection below the end keeps its number, even though the alternatives after
  // the erased one move up.
  if (FCurrentIndex >= AlternativesCount())
    FCurrentIndex = AlternativesCount() - 1;
}

void TAlternatives::DeleteAllAlternatives() {
  FAlternatives.clear();
  FCurrentIndex = -1;
}

TMeasure& TAlternatives::AppendMeasure(int Alternative, std::unique_ptr<TMeasure> Measure) {
  // Returns a reference to the owned measure. It stays valid while the measure remains in the
  // list, because the vector holds pointers and moving them leaves the measures in place.
  return *FAlternatives[Alternative].Measures.emplace_back(std::move(Measure));
}

void TAlternatives::DeleteMeasure(int Alternative, int Index) {
  auto& Measures = FAlternatives[Alternative].Measures;
  Measures.erase(Measures.begin() + Index);
}

// The index must name an existing alternative. Each per-index overload takes that alternative's
// own measures and hands them to the matching static overload below.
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

// The static overloads forward to the YearSums functions, so these sums and the ones an evaluation
// computes on resolved lists follow one rule.
double TAlternatives::CalculateCopingCapacity(const TMeasureList& Measures, int Year) {
  return SumCopingCapacity(Measures, Year);
}

double TAlternatives::CalculateDecreaseHazard(const TMeasureList& Measures, int Year) {
  return SumDecreaseHazard(Measures, Year);
}

void TAlternatives::CalculateCapacityAndHazard(const TMeasureList& Measures, int First, int Last,
                                               std::vector<double>& Capacity,
                                               std::vector<double>& DecreaseHazard) {
  SumCapacityAndHazard(Measures, First, Last, Capacity, DecreaseHazard);
}

double TAlternatives::CalculateReductionSensitivity(const TMeasureList& Measures, int Year) {
  return SumReductionSensitivity(Measures, Year);
}

double TAlternatives::CalculateInvestmentCost(const TMeasureList& Measures, int Year) {
  return SumInvestmentCosts(Measures, Year);
}

double TAlternatives::CalculateOperationalCost(const TMeasureList& Measures, int Year) {
  return SumOperationalCosts(Measures, Year);
}

int TAlternatives::CalculateSumOfCoBenefits(const TMeasureList& Measures, int Year) {
  return SumCoBenefits(Measures, Year);
}
