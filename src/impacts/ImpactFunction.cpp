// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImpactFunction.h"

#include <algorithm>

// Replaces any earlier curve whole and sets the axis back to 1000, so a widened axis is not kept;
// the rise's power starts at 0.2.
void TImpactFunction::CreateScenarios(double ParamA, double ParamB, TColor SeriesColor) {
  TSMFFunction Fresh;
  Fresh.SetX0(0);
  Fresh.SetX1(1000);
  Fresh.SetY0(0);
  Fresh.SetY1(100);
  Fresh.SetParamA(ParamA);
  Fresh.SetParamB(ParamB);
  Fresh.SetParamPower(0.2);
  FFunction = Fresh;
  FPressureAxisMaxValue = 1000;
  FSeriesColor = SeriesColor;
}

void TImpactFunction::SetPressureAxisMaxValue(double Value) {
  if (Value == FPressureAxisMaxValue)
    return;
  FPressureAxisMaxValue = Value;
  if (!FFunction)
    return;
  FFunction->SetX1(Value);
  if (FFunction->ParamB() > Value)
    FFunction->SetParamB(Value);
}

double TImpactFunction::ImpactValue(double Excess) const {
  return FFunction ? FFunction->CalculateYValue(Excess) : 0;
}

void TImpactFunction::SetParametersWithinAxis(double A, double B, double P) {
  const double M = FPressureAxisMaxValue;
  if (!FFunction) {
    CreateScenarios(A, B, FSeriesColor);
    // CreateScenarios set the axis to 1000, so the axis read before it is put back.
    FPressureAxisMaxValue = M;
  }
  FFunction->SetX0(0);
  FFunction->SetX1(M);
  FFunction->SetY0(0);
  FFunction->SetY1(100);
  // Keeps B within 99 % of the axis, and A at least 1 % of the axis above 0 and below B: with M
  // 1000, A 500 and B 500 become A 490 and B 500.
  const double B1 = std::min(B, 0.99 * M);
  const double A1 = std::min(A, B1 - 0.01 * M);
  const double A2 = std::max(A1, 0.01 * M);
  const double B2 = std::max(B1, A2 + 0.01 * M);
  FFunction->SetParamA(A2);
  FFunction->SetParamB(B2);
  FFunction->SetParamPower(P);
}
