// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pressure development's curve: from Y0 at X0 to Y1 at X1, bent by Lambda (the Sugeno
// lambda, above -1). With T = (X - X0) / (X1 - X0) it is
//   Y0 + (Y1 - Y0) × (1 - (1 - T) / (1 + Lambda × T)),
// also outside [X0, X1]. One step per statement: no compiler may fuse a multiplication and an
// addition into one rounding, so the members of an ensemble are the same on every machine.
inline double PressureCurveValue(double X0, double Y0, double X1, double Y1, double Lambda,
                                 double X) {
  const double T = (X - X0) / (X1 - X0);
  const double Bend = Lambda * T;
  const double Denominator = 1 + Bend;
  const double Share = 1 - (1 - T) / Denominator;
  const double Rise = (Y1 - Y0) * Share;
  return Y0 + Rise;
}
