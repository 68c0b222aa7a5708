// SPDX-License-Identifier: GPL-3.0-or-later
#include "Readout.h"

#include "formats/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

// Non-finite values skip the rounding below and use the XML spelling.
std::string FormatReadoutNumber(double Value, char DecimalSeparator) {
  if (!std::isfinite(Value))
    return FloatToXMLText(Value);
  char Buffer[64];
  // Scientific notation with precision 7 keeps one digit before the point and seven after, so 8
  // significant digits: 123.456789 becomes 1.2345679e+02.
  auto End =
      std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::scientific, 7).ptr;
  // Reading the text back gives the double rounded to those 8 digits, which the two-decimal
  // formatting then starts from.
  const double Rounded =
      XMLTextToFloat(std::string_view(Buffer, static_cast<std::size_t>(End - Buffer)), Value);
  std::string Text;
  if (std::fabs(Rounded) >= 1e8) {
    End = std::to_chars(Buffer, Buffer + sizeof Buffer, Rounded, std::chars_format::scientific, 7)
              .ptr;
    Text.assign(Buffer, End);
  } else {
    Text = FormatFloat2(Rounded);
    // A value that rounds to zero reads 0.00, not -0.00.
    if (Text == "-0.00")
      Text = "0.00";
  }
  // Both branches write '.', so a different separator replaces every dot afterwards.
  if (DecimalSeparator != '.')
    for (char& C : Text)
      if (C == '.')
        C = DecimalSeparator;
  return Text;
}

std::string ReadoutText(const TYearEvaluation& E, char DecimalSeparator) {
  auto Real = [DecimalSeparator](double Value) {
    return FormatReadoutNumber(Value, DecimalSeparator);
  };
  return "Year: " + std::to_string(E.Year) + "    Pressure: " + Real(E.Pressure) +
         "    Decrease Hazard: " + Real(E.DecreaseHazard) +
         "    Decreased Pressure: " + Real(E.DecreasedPressure) +
         "    Coping Capacity: " + Real(E.CopingCapacity) + "    Excess: " + Real(E.Excess) +
         "    Reduction Sensitivity: " + Real(E.ReductionSensitivity) +
         "    Population Impact: " + Real(E.PopulationImpact) +
         "    Assets Impact: " + Real(E.AssetsImpact) + "    Costs: " + Real(E.YearlyCosts) +
         "    CummCosts: " + Real(E.CumulativeCosts);
}

TYearEvaluation ReadoutEvaluation(const TEvaluationSource& Source, int Alternative, int Year) {
  TYearEvaluation E = EvaluateYear(Source, Alternative, Year, TImpactRule::Ungated);
  if (Year < Source.FirstYear) {
    E.YearlyCosts = 0;
    E.CumulativeCosts = 0;
  }
  return E;
}

int YearAtAxisValue(double Value) {
  const double Year = std::nearbyint(Value);
  // The negated test also sends NaN to 0, as well as values at or past the int limits, such as
  // 3e9.
  if (!(Year > INT_MIN && Year < INT_MAX))
    return 0;
  return static_cast<int>(Year);
}
