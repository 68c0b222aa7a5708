// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/Years.h"

#include <string>

// The project-wide facts every editor takes its frame from, with the rules the case
// settings dialog keeps: two-decimal range values, a pressure range of at least 0.01 and at
// least five years between the first and the last year of analysis.

class TCaseSettings {
public:
  TCaseSettings();

  const std::string& PressureLabel() const { return FPressureLabel; }
  void SetPressureLabel(std::string Value) { FPressureLabel = std::move(Value); }
  const std::string& PressureUnits() const { return FPressureUnits; }
  void SetPressureUnits(std::string Value) { FPressureUnits = std::move(Value); }
  const std::string& CostUnits() const { return FCostUnits; }
  void SetCostUnits(std::string Value) { FCostUnits = std::move(Value); }

  // The larger of the held two-decimal value and 0.01.
  double PressureRangeValue() const;
  void SetPressureRangeValue(double Value);
  double PopulationRangeValue() const { return FPopulationRangeValue; }
  void SetPopulationRangeValue(double Value);
  double AssetsRangeValue() const { return FAssetsRangeValue; }
  void SetAssetsRangeValue(double Value);

  // Setting a year clamps it to the bound the other year sets, then moves the other bound.
  int FirstYear() const { return FFirstYear; }
  void SetFirstYear(int Value);
  int LastYear() const { return FLastYear; }
  void SetLastYear(int Value);
  int FirstYearMaxValue() const { return FFirstYearMaxValue; }
  int LastYearMinValue() const { return FLastYearMinValue; }
  // A typed value, while the field is edited: held as typed, moving the other bound only.
  void SetFirstYearUnbounded(int Value);
  void SetLastYearUnbounded(int Value);
  // Both years at once, as a file gives them: the last year is raised to first + 5 if closer.
  void SetYears(int First, int Last);

  int CummCostsFactor() const { return FCummCostsFactor; }
  void SetCummCostsFactor(int Value) { FCummCostsFactor = Value; }

  // Percent per year that future costs are discounted by, from 0 to 20; a value outside that
  // is brought to the nearest end, and one that is not a number reads as 0.
  double DiscountRate() const { return FDiscountRate; }
  void SetDiscountRate(double Value);
  static constexpr double MaxDiscountRate = 20;

  // Pressure label, one blank and the pressure units, as the charts caption the pressure.
  std::string PressureCaption() const { return FPressureLabel + " " + FPressureUnits; }

  static constexpr int YearGap = 5;

private:
  std::string FPressureLabel = "(MyPressure)";
  std::string FPressureUnits = "[-]";
  std::string FCostUnits = "[Euro]";
  double FPressureRangeValue = 1000;
  double FPopulationRangeValue = 0;
  double FAssetsRangeValue = 0;
  int FFirstYear = 2019;
  int FLastYear = 2100;
  int FFirstYearMaxValue = 2095;
  int FLastYearMinValue = 2024;
  int FCummCostsFactor = 20;
  double FDiscountRate = 0;
};
