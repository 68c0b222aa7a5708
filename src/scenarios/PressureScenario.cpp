#include "PressureScenario.h"

#include <algorithm>

void TPressureScenario::FitPressureAxisToScenario() {
  const double Y0 = MyOneScenario.Y0();
  const double Y1 = MyOneScenario.Y1();
  SetPressureAxisRange(0.9 * std::min(Y0, Y1), 1.1 * std::max(Y0, Y1));
}

void TPressureScenario::AddDefaultScenario() {
  MyOneScenario.SetX0(FFirstYear);
  MyOneScenario.SetX1(FLastYear);
  MyOneScenario.SetY0(0.7 * FPressureRange);
  MyOneScenario.SetY1(FPressureRange);
  MyOneScenario.SetSeriesParam(MyOneScenario.CalculateParam(
      (static_cast<double>(FFirstYear) + FLastYear) / 2, 0.8 * FPressureRange));
  MyOneScenario.CreateSliders();
  FitPressureAxisToScenario();
}
