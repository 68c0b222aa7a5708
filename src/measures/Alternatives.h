// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Measure.h"

#include <memory>
#include <string>
#include <vector>

// An ordered list of measures that owns them; addresses stay put while the list changes.
using TMeasureList = std::vector<std::unique_ptr<TMeasure>>;

struct TAlternative {
  std::string Name;
  TMeasureList Measures;
};

// The alternatives of a project, the selected one, and their per-year sums.
class TAlternatives {
public:
  TAlternatives();
  TAlternatives(const TAlternatives& Other);
  TAlternatives& operator=(const TAlternatives& Other);
  TAlternatives(TAlternatives&&) noexcept = default;
  TAlternatives& operator=(TAlternatives&&) noexcept = default;

  int AlternativesCount() const { return static_cast<int>(FAlternatives.size()); }
  const std::string& AlternativeName(int Index) const { return FAlternatives[Index].Name; }
  void SetAlternativeName(int Index, std::string Name);
  TMeasureList& AlternativeMeasureListAtIndex(int Index) { return FAlternatives[Index].Measures; }
  const TMeasureList& AlternativeMeasureListAtIndex(int Index) const {
    return FAlternatives[Index].Measures;
  }
  TMeasure* AlternativeMeasureAtIndex(int Alternative, int Index) const {
    return FAlternatives[Alternative].Measures[Index].get();
  }
  int MeasureCount(int Alternative) const {
    return static_cast<int>(FAlternatives[Alternative].Measures.size());
  }

  // -1 when nothing is selected. Selecting raises nothing.
  int CurrentAlternativeIndex() const { return FCurrentIndex; }
  void SetCurrentAlternativeIndex(int Index);
  // None when no alternative is selected.
  TMeasureList* CurrentAlternativeMeasureList();

  // Appends an empty alternative, selects it and returns its index.
  int AddAlternative(std::string Name);
  void DeleteAlternative(int Index);
  void DeleteAllAlternatives();
  // Appends a measure to an alternative and returns it.
  TMeasure& AppendMeasure(int Alternative, std::unique_ptr<TMeasure> Measure);
  void DeleteMeasure(int Alternative, int Index);

  int FirstYear() const { return FFirstYear; }
  void SetFirstYear(int Value) { FFirstYear = Value; }
  int LastYear() const { return FLastYear; }
  void SetLastYear(int Value) { FLastYear = Value; }

  // Per-year sums over the measures in period (begin <= year <= end); active ones only,
  // except for co-benefits. Investment counts in the begin year only. Their rule lives in
  // YearSums.h.
  double CalculateCopingCapacity(int Alternative, int Year) const;
  double CalculateDecreaseHazard(int Alternative, int Year) const;
  // The same two sums for every year from First through Last at once (element 0 is First),
  // equal to the per-year ones.
  void CalculateCapacityAndHazard(int Alternative, int First, int Last,
                                  std::vector<double>& Capacity,
                                  std::vector<double>& DecreaseHazard) const;
  double CalculateReductionSensitivity(int Alternative, int Year) const;
  double CalculateInvestmentCost(int Alternative, int Year) const;
  double CalculateOperationalCost(int Alternative, int Year) const;
  int CalculateSumOfCoBenefits(int Alternative, int Year) const;

  // The same sums over a list of measures: an alternative's own, or the list an evaluation
  // takes it as under one scenario (its tipping measures resolved).
  static double CalculateCopingCapacity(const TMeasureList& Measures, int Year);
  static double CalculateDecreaseHazard(const TMeasureList& Measures, int Year);
  static void CalculateCapacityAndHazard(const TMeasureList& Measures, int First, int Last,
                                         std::vector<double>& Capacity,
                                         std::vector<double>& DecreaseHazard);
  static double CalculateReductionSensitivity(const TMeasureList& Measures, int Year);
  static double CalculateInvestmentCost(const TMeasureList& Measures, int Year);
  static double CalculateOperationalCost(const TMeasureList& Measures, int Year);
  static int CalculateSumOfCoBenefits(const TMeasureList& Measures, int Year);

private:
  std::vector<TAlternative> FAlternatives;
  int FCurrentIndex = -1;
  int FFirstYear = 2019;
  int FLastYear = 2100;
};
