// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/Function.h"
#include "curves/PressureCurve.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

std::uint64_t Bits(double Value) {
  return std::bit_cast<std::uint64_t>(Value);
}

} // namespace

// The free formula and the scenario curve's own must not differ in a single bit, or an
// ensemble member would not be the scenario it copies.
TEST(PressureCurve, SameBitsAsTheScenarioCurve) {
  struct TCase {
    double X0, Y0, X1, Y1, Lambda, X;
  };
  std::vector<TCase> Cases = {
      {2019, 700, 2100, 1000, 0, 2050},         // no bend
      {2019, 700, 2100, 1000, 0.9, 2019},       // at the ends
      {2019, 700, 2100, 1000, 0.9, 2100},       //
      {2019, 700, 2100, 1000, -0.999999, 2020}, // almost the least bend
      {2019, 700, 2100, 1000, 1e6, 2020},       //
      {2019, 700, 2100, 1000, 2, 1900},         // outside the curve's years
      {2019, 700, 2100, 1000, 2, 2300},         //
      {2100, 1000, 2019, 700, 0.5, 2050},       // X1 before X0
      {2019, 800, 2100, 800, 3, 2050},          // flat
      {2020, 700, 2020, 1000, 0.5, 2020},       // X0 = X1: no number
      {2020, 700, 2020, 1000, 0.5, 2021},       //
      {2000, 5, 2001, 5, -0.5, 2002},           // 1 + Lambda × T = 0
      {2000, 5, 2001, 9, -0.5, 2002},           //
  };
  std::mt19937_64 Random(11);
  std::uniform_real_distribution<double> Year(1900, 2200), Value(-1e4, 1e4), Bend(-0.999, 50);
  for (int I = 0; I < 100000; ++I)
    Cases.push_back({std::floor(Year(Random)), Value(Random), std::floor(Year(Random)),
                     Value(Random), Bend(Random),
                     Random() % 2 ? std::floor(Year(Random)) : Year(Random)});
  TSugenoComplementFunction Curve;
  for (const TCase& C : Cases) {
    Curve.SetX0(C.X0);
    Curve.SetY0(C.Y0);
    Curve.SetX1(C.X1);
    Curve.SetY1(C.Y1);
    Curve.SetSeriesParam(C.Lambda);
    const double Ours = PressureCurveValue(C.X0, C.Y0, C.X1, C.Y1, C.Lambda, C.X);
    const double Theirs = Curve.CalculateYValue(C.X);
    ASSERT_EQ(Bits(Ours), Bits(Theirs))
        << C.X0 << " " << C.Y0 << " " << C.X1 << " " << C.Y1 << " " << C.Lambda << " " << C.X;
  }
}
