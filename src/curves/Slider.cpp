// SPDX-License-Identifier: GPL-3.0-or-later
#include "Slider.h"

#include <cmath>

namespace {

bool ToPixel(double Value, int& Pixel) {
  // Far off-chart positions are clamped so the integer conversion stays defined.
  if (!std::isfinite(Value))
    return false;
  // 1e9 sits well inside int's range, so the result of lround always fits after the clamp. A
  // non-finite value returns false instead, and the slider is then neither drawn nor hit.
  constexpr double Limit = 1e9;
  Pixel = static_cast<int>(std::lround(std::fmax(-Limit, std::fmin(Limit, Value))));
  return true;
}

} // namespace

bool TSlider::CentrePixel(int& PX, int& PY) const {
  if (!FChart)
    return false;
  // Both conversions must succeed; && stops at the first failure.
  return ToPixel(FChart->BottomValueToPixel(FXValue), PX) &&
         ToPixel(FChart->LeftValueToPixel(FYValue), PY);
}

bool TSlider::CoordInSlider(int MyX, int MyY) const {
  int PX, PY;
  if (!CentrePixel(PX, PY))
    return false;
  const int Half = FSize / 2;
  // A half-open box: size 30 around centre 100 covers 85 to 114. A circle is hit-tested by the
  // same square.
  return PX - Half <= MyX && MyX < PX + Half && PY - Half <= MyY && MyY < PY + Half;
}

void TSlider::DrawOnChart() const {
  int PX, PY;
  if (!CentrePixel(PX, PY))
    return;
  TCanvas* Canvas = FChart->Canvas();
  if (!Canvas)
    return;
  const int Half = FSize / 2;
  Canvas->SetPenWidth(1);
  Canvas->SetPenColor(PenColor);
  Canvas->SetPenSolid();
  Canvas->SetBrushColor(BrushColor);
  // Both shapes span the same box, so the drawn shape matches the hit area of CoordInSlider.
  if (FShape == TShape::ssRectangle)
    Canvas->Rectangle(PX - Half, PY - Half, PX + Half, PY + Half);
  else
    Canvas->Ellipse(PX - Half, PY - Half, PX + Half, PY + Half);
}
