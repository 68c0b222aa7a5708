// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/Colors.h"

#include <cstdint>
#include <string>

// What starts a measure: its begin year, or the tipping point of the measures before it.
enum class TMeasureTrigger { Year, Tipping };

// One adaptation measure. Setters store what they are given: the editors limit values.
class TMeasure {
public:
  const std::string& MeasureCaption() const { return FCaption; }
  void SetMeasureCaption(std::string Value) { FCaption = std::move(Value); }
  TColor MeasureColor() const { return FColor; }
  void SetMeasureColor(TColor Value) { FColor = Value; }
  double MeasureCopingCapacity() const { return FCopingCapacity; }
  void SetMeasureCopingCapacity(double Value) { FCopingCapacity = Value; }
  double MeasureReductionSensitivity() const { return FReductionSensitivity; }
  void SetMeasureReductionSensitivity(double Value) { FReductionSensitivity = Value; }
  double MeasureDecreaseHazard() const { return FDecreaseHazard; }
  void SetMeasureDecreaseHazard(double Value) { FDecreaseHazard = Value; }
  std::int32_t MeasureBeginYear() const { return FBeginYear; }
  void SetMeasureBeginYear(std::int32_t Value) { FBeginYear = Value; }
  std::int32_t MeasureEndYear() const { return FEndYear; }
  void SetMeasureEndYear(std::int32_t Value) { FEndYear = Value; }
  double MeasureInvestmentCosts() const { return FInvestmentCosts; }
  void SetMeasureInvestmentCosts(double Value) { FInvestmentCosts = Value; }
  double MeasureOperationCosts() const { return FOperationCosts; }
  void SetMeasureOperationCosts(double Value) { FOperationCosts = Value; }
  std::int32_t MeasureCoBenefits() const { return FCoBenefits; }
  void SetMeasureCoBenefits(std::int32_t Value) { FCoBenefits = Value; }
  bool MeasureActive() const { return FActive; }
  void SetMeasureActive(bool Value) { FActive = Value; }
  // A tipping measure keeps its stored begin year (it returns to it when switched back), but
  // begins where the resolution under a scenario puts it, a lead time before the tipping.
  TMeasureTrigger MeasureTrigger() const { return FTrigger; }
  void SetMeasureTrigger(TMeasureTrigger Value) { FTrigger = Value; }
  bool IsTippingTriggered() const { return FTrigger == TMeasureTrigger::Tipping; }
  std::int32_t MeasureLeadTime() const { return FLeadTime; }
  void SetMeasureLeadTime(std::int32_t Value) { FLeadTime = Value; }

  bool InPeriod(int Year) const { return FBeginYear <= Year && Year <= FEndYear; }

private:
  std::string FCaption;
  TColor FColor = 0;
  double FCopingCapacity = 0;
  double FReductionSensitivity = 0;
  double FDecreaseHazard = 0;
  std::int32_t FBeginYear = 0;
  std::int32_t FEndYear = 0;
  double FInvestmentCosts = 0;
  double FOperationCosts = 0;
  std::int32_t FCoBenefits = 0;
  bool FActive = false;
  TMeasureTrigger FTrigger = TMeasureTrigger::Year;
  std::int32_t FLeadTime = 0;
};
