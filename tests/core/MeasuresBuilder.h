// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small builders shared by the tests of the per-year sums, the evaluation, the result tables
// and the pathways export.

#include "project/ProjectDocument.h"

#include <memory>
#include <string>

// What a test gives a measure; the other properties stay as constructed.
struct TMeasureValues {
  std::string Caption;
  int Begin = 0;
  int End = 0;
  double Capacity = 0;
  double DecreaseHazard = 0;
  double ReductionSensitivity = 0;
  double Investment = 0;
  double Operation = 0;
  int CoBenefits = 0;
  bool Active = true;
};

inline TMeasure& AddMeasure(TAlternatives& Alternatives, int Alternative,
                            const TMeasureValues& Values) {
  auto Measure = std::make_unique<TMeasure>();
  Measure->SetMeasureCaption(Values.Caption);
  Measure->SetMeasureBeginYear(Values.Begin);
  Measure->SetMeasureEndYear(Values.End);
  Measure->SetMeasureCopingCapacity(Values.Capacity);
  Measure->SetMeasureDecreaseHazard(Values.DecreaseHazard);
  Measure->SetMeasureReductionSensitivity(Values.ReductionSensitivity);
  Measure->SetMeasureInvestmentCosts(Values.Investment);
  Measure->SetMeasureOperationCosts(Values.Operation);
  Measure->SetMeasureCoBenefits(Values.CoBenefits);
  Measure->SetMeasureActive(Values.Active);
  return Alternatives.AppendMeasure(Alternative, std::move(Measure));
}

// The case runs First..Last as given, even closer than the dialog allows; curves are rebuilt.
inline void SetCaseYears(TProjectDocument& Project, int First, int Last) {
  Project.CaseInfo.SetFirstYearUnbounded(First);
  Project.CaseInfo.SetLastYearUnbounded(Last);
  Project.ApplyCaseSettings();
}

// Without a bend the scenario is the straight line from (X0, Y0) to (X1, Y1), also beyond.
inline void SetStraightPressure(TProjectDocument& Project, double X0, double Y0, double X1,
                                double Y1) {
  TSugenoComplementFunction& Curve = Project.Pressures.CurrentScenario();
  Curve.SetX0(X0);
  Curve.SetX1(X1);
  Curve.SetY0(Y0);
  Curve.SetY1(Y1);
  Curve.SetSeriesParam(0);
}

inline void SetFlatPressure(TProjectDocument& Project, double Pressure) {
  SetStraightPressure(Project, 2000, Pressure, 2200, Pressure);
}

// Equal ends make the impact curve give Percentage at every excess.
inline void SetFlatImpact(TImpactFunction& Impact, double Percentage) {
  Impact.MyImpactFunction()->SetY0(Percentage);
  Impact.MyImpactFunction()->SetY1(Percentage);
}
