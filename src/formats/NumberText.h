// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Texts of numbers as they appear in project and pathways files and in result tables.

// A number's file text held in place, for writers that append many numbers.
struct TNumberChars {
  // Room beyond the text for copies of a fixed size.
  char Chars[48];
  std::size_t Size = 0;
  std::string_view View() const { return {Chars, Size}; }
};

// Real number to file text: "." as separator, up to 15 significant digits.
std::string FloatToXMLText(double Value);
TNumberChars FloatToXMLChars(double Value);
// The same text made the slow way, always through a 15-digit rounding: the reference the fast
// way is checked against.
TNumberChars FloatToXMLCharsRoundingAlways(double Value);
// File text to real number; "." or "," as separator; Default for anything unreadable.
double XMLTextToFloat(std::string_view Text, double Default);
// The same reading without the shortcut for plain decimals: the reference that shortcut is
// checked against.
double XMLTextToFloatGenerally(std::string_view Text, double Default);

std::string IntToXMLText(std::int64_t Value);
TNumberChars IntToXMLChars(std::int64_t Value);
// Decimal (32-bit signed) or "$"/"0x" with one to eight hex digits (a 32-bit pattern).
std::optional<std::int32_t> TryXMLTextToInt(std::string_view Text);
std::int32_t XMLTextToInt(std::string_view Text, std::int32_t Default);
// ASCII digits and nothing else, read as a whole number within [Min, Max] (Min at least 0);
// nothing otherwise. For counts, seeds and years that admit no other spelling.
std::optional<std::int64_t> TryDigitsToInt(std::string_view Text, std::int64_t Min,
                                           std::int64_t Max);

std::string BoolToXMLText(bool Value);
bool XMLTextToBool(std::string_view Text);

// printf("%.Nf") held in place: room for every finite double's digits.
struct TFixedChars {
  char Chars[330];
  std::size_t Size = 0;
  std::string_view View() const { return {Chars, Size}; }
};
TFixedChars FixedChars(double Value, int Decimals, char DecimalSeparator = '.');

// "%.2f" with the given decimal separator (rounding as printf does).
std::string FormatFloat2(double Value, char DecimalSeparator = '.');
// A value as the two-decimal fields hold it: rounded through its "%.2f" text.
double RoundTo2Decimals(double Value);
// Nearest whole number, halves to the even neighbour.
double RoundToWhole(double Value);
// The same, written with all its digits.
std::string FormatRoundedWhole(double Value);
