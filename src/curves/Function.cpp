// SPDX-License-Identifier: GPL-3.0-or-later
#include "Function.h"

#include "PressureCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// ---- TFunction ----

double TFunction::CalculateXValue(double /*YValue*/) const {
  // Kinds with no inverse inherit this, so a caller can test the result with std::isnan.
  return std::numeric_limits<double>::quiet_NaN();
}

void TFunction::CalculateSeriesValues(TLineSeries& MySeries) const {
  std::array<TSeriesPoint, 101> Points;
  std::size_t Count = 0;
  for (int I = 0; I <= 100; ++I) {
    const double X = FX0 + (FX1 - FX0) * I / 100;
    const double Y = CalculateYValue(X);
    // A point that is not a number has no place on a chart.
    if (std::isfinite(X) && std::isfinite(Y))
      Points[Count++] = {X, Y};
  }
  MySeries.ReplacePoints(std::span<const TSeriesPoint>(Points.data(), Count));
}

// Example: LimitTo(5, 0, 1) gives 1, and with Lo 1 and Hi 0 the value 0.5 becomes max(0.5, 1) = 1,
// then min(1, 0) = 0.
double LimitTo(double V, double Lo, double Hi) {
  return std::min(std::max(V, Lo), Hi);
}

// ---- TSugenoComplementFunction ----

double TSugenoComplementFunction::CalculateYValue(double XValue) const {
  return PressureCurveValue(X0(), Y0(), X1(), Y1(), FSeriesParam, XValue);
}

double TSugenoComplementFunction::CalculateParam(double XValue, double YValue) const {
  // The formula solved for lambda: with T and U the point's shares of each span, (1 - T) / (1 +
  // λT) = 1 - U. For ends (0, 0) and (1, 1) and the point (0.5, 0.75), λ = (0.5 / 0.25 - 1) / 0.5
  // = 2. T = 0 or U = 1 divide by zero and give a non-finite value.
  const double T = (XValue - X0()) / (X1() - X0());
  const double U = (YValue - Y0()) / (Y1() - Y0());
  return ((1 - T) / (1 - U) - 1) / T;
}

bool TSugenoComplementFunction::SetSeriesParamThrough(double XValue, double YValue) {
  const double Lambda = CalculateParam(XValue, YValue);
  // At -1 and below, 1 + λT reaches zero for some T up to 1.
  if (!std::isfinite(Lambda) || Lambda <= -1)
    return false;
  SetSeriesParam(Lambda);
  return true;
}

void TSugenoComplementFunction::LimitBendPoint(double& XValue, double& YValue) const {
  // The margin is 0.01 in the axis' own units, whichever end is larger. A span narrower than 0.02
  // makes Lo exceed Hi, and LimitTo then returns Hi.
  XValue = LimitTo(XValue, std::min(X0(), X1()) + 0.01, std::max(X0(), X1()) - 0.01);
  YValue = LimitTo(YValue, std::min(Y0(), Y1()) + 0.01, std::max(Y0(), Y1()) - 0.01);
}

// ---- TSMFFunction ----

double TSMFFunction::S(double X) const {
  const double A = FParamA;
  const double B = FParamB;
  // Written as !(X >= A) so that a NaN X also gives 0.
  if (!(X >= A))
    return 0;
  // Two parabolas meeting at the midpoint. With A = 0, B = 1: X = 0.25 gives 2 × 0.0625 = 0.125, X
  // = 0.5 takes the second branch, 1 - 2 × 0.25 = 0.5, and X = 0.75 gives 0.875.
  if (X < (A + B) / 2) {
    const double R = (X - A) / (B - A);
    return 2 * R * R;
  }
  if (X >= B)
    return 1;
  const double R = (B - X) / (B - A);
  return 1 - 2 * R * R;
}

double TSMFFunction::CalculateYValue(double XValue) const {
  // Y = Y0 + (Y1 - Y0) × S^power.
  const double Rise = S(XValue);
  // pow(0, p) for p > 0 is 0 and pow(x, 0) is 1, as the curve needs.
  return Y0() + (Y1() - Y0()) * std::pow(Rise, FParamPower);
}

double TSMFFunction::CalculateXValue(double YValue) const {
  const double A = FParamA;
  const double B = FParamB;
  const double U = (YValue - Y0()) / (Y1() - Y0());
  // Undoes the power to recover S, then inverts the branch of S that S falls in. With A = 0, B =
  // 1, power 1 and U = 0.125: 0.125 < 0.5, so X = sqrt(0.0625) = 0.25. A NaN or non-positive level
  // gives A, and 1 and above gives B.
  const double Level = std::pow(U, 1 / FParamPower);
  if (!(Level > 0))
    return A;
  if (Level < 0.5)
    return A + std::sqrt(Level / 2) * (B - A);
  if (Level >= 1)
    return B;
  return B - std::sqrt((1 - Level) / 2) * (B - A);
}

double TSMFFunction::PowerThrough(double XValue, double YValue) const {
  const double U = (YValue - Y0()) / (Y1() - Y0());
  // From U = S^p, p = log U / log S; e.g. S = 0.5 and U = 0.25 give 2. At or past B, S is 1, so
  // log S is 0 and the result is not finite.
  return std::log(U) / std::log(S(XValue));
}

bool TSMFFunction::SetParamPowerThrough(double XValue, double YValue) {
  const double Power = PowerThrough(XValue, YValue);
  if (!std::isfinite(Power) || Power <= 0)
    return false;
  SetParamPower(Power);
  return true;
}

// The margins are signed: one hundredth of each interval as it runs.
double TSMFFunction::LimitParamA(double XValue) const {
  const double E = (X1() - X0()) * 0.01;
  // With X0 = 0 and X1 = 100, E is 1: the start stays in [1, max(0, B) - 1], one margin below the
  // end.
  return LimitTo(XValue, std::min(X0(), X1()) + E, std::max(X0(), FParamB) - E);
}

double TSMFFunction::LimitParamB(double XValue) const {
  const double E = (X1() - X0()) * 0.01;
  // The end stays one margin above the start and below the far end.
  return LimitTo(XValue, std::min(FParamA, X1()) + E, std::max(X0(), X1()) - E);
}

void TSMFFunction::LimitShapePoint(double& XValue, double& YValue) const {
  const double E = (X1() - X0()) * 0.01;
  const double EY = (Y1() - Y0()) * 0.01;
  // Inside (A, B) by a margin, S stays strictly between 0 and 1, so log S in PowerThrough is
  // non-zero. The Y margin keeps U off 0 and 1 when Y1 > Y0.
  XValue = LimitTo(XValue, FParamA + E, FParamB - E);
  YValue = LimitTo(YValue, std::min(Y0(), Y1()) + EY, std::max(Y0(), Y1()) - EY);
}
