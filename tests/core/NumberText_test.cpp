// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/Colors.h"
#include "formats/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// At most 15 significant digits with no trailing fractional zeros; the cases show E notation below
// 0.0001 and from 1E15 up, an exponent with no plus sign or leading zero, and rounding that can
// carry into a new decade, as 9999999999999999 gives 1E16.
TEST(NumberText, FloatToXMLTextWritesFifteenDigitsPositionalOrExponent) {
  const struct {
    double Value;
    const char* Text;
  } Cases[] = {
      {1000, "1000"},
      {0.65, "0.65"},
      {0.0001, "0.0001"},
      {2100.5, "2100.5"},
      {5E-5, "5E-5"},
      {1.5E20, "1.5E20"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0, "0"},
      {-0.0, "0"},
      {-2100.5, "-2100.5"},
      {-5E-5, "-5E-5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {999999999999999.0, "999999999999999"},
      {1E15, "1E15"},
      {9999999999999999.0, "1E16"},
      {0.000099999999999999999, "0.0001"},
      {0.00012345, "0.00012345"},
      {123.456E-10, "1.23456E-8"},
      {Inf, "INF"},
      {-Inf, "-INF"},
      {NaN, "NAN"},
  };
  // The -0.0 case writes "0" without a sign, and 0.1 + 0.2 writes 0.3 because 15 digits hide the
  // binary error.
  for (const auto& Case : Cases)
    EXPECT_EQ(FloatToXMLText(Case.Value), Case.Text) << Case.Text;
}

// Either separator is the decimal point, so "1,000" is one, and a text with both separators or
// with two of them gives the default; spaces may lead or trail but a tab may not, and INF, NAN and
// overflowing texts give the default rather than infinity.
TEST(NumberText, XMLTextToFloatReadsPointOrCommaAndFallsBackToDefault) {
  const double D = -7.25;
  const struct {
    const char* Text;
    double Value;
  } Cases[] = {
      {"0,75", 0.75},  {"0.75", 0.75},  {"1,000", 1},      {"1,5", 1.5}, {"  -2.5", -2.5},
      {"+3", 3},       {"4  ", 4},      {".5", 0.5},       {"5.", 5},    {"1E3", 1000},
      {"1e-3", 0.001}, {"2,5E+2", 250}, {"-1.5e2 ", -150}, {"007", 7},   {"1,000.5", D},
      {"1.000,5", D},  {"1..5", D},     {"INF", D},        {"NAN", D},   {"-INF", D},
      {"1E999", D},    {"-1E999", D},   {"", D},           {"   ", D},   {".", D},
      {"-", D},        {"1E", D},       {"1E+", D},        {"E5", D},    {"1 000", D},
      {"- 1", D},      {"1x", D},       {"0x10", D},       {"\t1", D},   {"1;", D},
      {"1.5.", D},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(XMLTextToFloat(Case.Text, D), Case.Value) << '"' << Case.Text << '"';
}

// Underflow reads as zero or a subnormal, not as the default, while 1.8E308 overflows and gives
// it; long digit strings are read in full and rounded once, so 9007199254740993, halfway between
// two doubles, goes to the even 9007199254740992, and ...995 goes up to ...996.
TEST(NumberText, XMLTextToFloatTakesTinyAndLongTextsAsTheyStand) {
  const double D = -7.25;
  const std::string Long = "0." + std::string(80, '0') + "15";
  const std::string LongWhole = std::string(70, '0') + "42,5";
  const struct {
    std::string Text;
    double Value;
  } Cases[] = {
      {"1E-400", 0},
      {"4.9E-324", std::numeric_limits<double>::denorm_min()},
      {"2.2250738585072014E-308", std::numeric_limits<double>::min()},
      {"1.7976931348623157E308", std::numeric_limits<double>::max()},
      {"1.8E308", D},
      {Long, 1.5E-81},
      {LongWhole, 42.5},
      {"+,5e+1", 5},
      {"0.1000000000000000055511151231257827", 0.1},
      {"9007199254740992", 9007199254740992.0},
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740995", 9007199254740996.0},
      {"1e22", 1e22},
      {"1e23", 1e23},
      {"123456789012345e-22", 1.23456789012345E-8},
      {"-0", -0.0},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(XMLTextToFloat(Case.Text, D), Case.Value) << '"' << Case.Text << '"';
  // An underflow keeps its sign.
  EXPECT_TRUE(std::signbit(XMLTextToFloat("-1E-400", D)));
}

// EXPECT_DOUBLE_EQ allows a difference of up to four units in the last place, which covers what 15
// digits may lose.
TEST(NumberText, FloatTextRoundTripsToFifteenDigits) {
  for (const double Value : {0.65, -1234.5678, 3.14159265358979, 1E-7, 6.02214076E23, 2019.0})
    EXPECT_DOUBLE_EQ(XMLTextToFloat(FloatToXMLText(Value), 0), Value) << Value;
}

// The fast way (shortest round-trip digits when there are at most 15) and the slow way (always
// a 15-digit rounding) must give the same text on every value: short decimals as projects hold
// them, their neighbours a few bits away (16 and 17 digits), values at decade edges and
// values of random bits.
TEST(NumberText, FloatTextFastWayEqualsFifteenDigitRounding) {
  // A fixed seed makes every run test the same values.
  std::mt19937_64 Random(20261213);
  std::vector<double> Values;
  // Each finite value brings itself, its negation, and three neighbours on each side of both,
  // fourteen values in all; infinities are skipped.
  auto AddAround = [&Values](double Value) {
    if (!std::isfinite(Value))
      return;
    for (const double V : {Value, -Value}) {
      Values.push_back(V);
      double Up = V, Down = V;
      for (int Step = 0; Step < 3; ++Step) {
        Up = std::nextafter(Up, Inf);
        Down = std::nextafter(Down, -Inf);
        Values.push_back(Up);
        Values.push_back(Down);
      }
    }
  };
  // Texts past the range of doubles read as infinity or zero, not as an error.
  auto Read = [](const std::string& Text) { return std::strtod(Text.c_str(), nullptr); };
  for (int I = 0; I < 40000; ++I) {
    const auto Digits = static_cast<int>(Random() % 17) + 1;
    const std::uint64_t Mantissa = Random() % static_cast<std::uint64_t>(std::pow(10.0, Digits));
    const int Exponent = static_cast<int>(Random() % 61) - 30;
    // Random decimals of 1 to 17 digits with exponents -30..30: the product of two doubles adds
    // its own rounding, while strtod gives the double nearest the decimal, so both are tried.
    AddAround(static_cast<double>(Mantissa) * std::pow(10.0, Exponent));
    AddAround(Read(std::to_string(Mantissa) + "e" + std::to_string(Exponent)));
  }
  // Powers of ten over the whole range, from subnormals at 1e-320 up, each with the 15-digit value
  // just below it and the 16-digit one halfway between, where rounding may carry into the next
  // decade.
  for (int Exponent = -320; Exponent <= 308; ++Exponent) {
    AddAround(Read("1e" + std::to_string(Exponent)));
    AddAround(Read("9.99999999999999e" + std::to_string(Exponent)));
    AddAround(Read("9.999999999999995e" + std::to_string(Exponent)));
  }
  // Exact halves at the sixteenth digit, which round to the even neighbour: 15 whole digits and
  // a half, 14 and a quarter, 13 and an eighth.
  for (int I = 0; I < 2000; ++I)
    for (int Whole = 13; Whole <= 15; ++Whole) {
      // N is a whole number of Whole digits, and Step is 2^(Whole-16), so each value has exactly
      // sixteen digits and sits at a tie; for Whole 14, Step is 0.25, and the odd multiplier 1 or
      // 3 gives N.25 or N.75.
      const double Low = std::pow(10.0, Whole - 1);
      const double N = Low + static_cast<double>(Random() % static_cast<std::uint64_t>(9 * Low));
      const double Step = std::ldexp(1.0, Whole - 16);
      AddAround(N + Step * static_cast<double>(2 * (Random() % (1u << (15 - Whole))) + 1));
    }
  // Values drawn at random over a range, as measured or computed amounts are: 16 or 17 digits.
  for (int I = 0; I < 200000; ++I) {
    // The top 53 bits of a draw times 2^-53 give a uniform value in [0, 1) at full precision,
    // which is then scaled by 10^-15..10^15.
    const double Unit = static_cast<double>(Random() >> 11) * 0x1p-53;
    Values.push_back(Unit * std::pow(10.0, static_cast<int>(Random() % 31) - 15));
  }
  for (int I = 0; I < 100000; ++I) {
    // Raw bit patterns cover NaNs, infinities, subnormals and both signs; memcpy reinterprets the
    // bits without breaking aliasing rules.
    const std::uint64_t Bits = Random();
    double Value;
    std::memcpy(&Value, &Bits, sizeof Value);
    Values.push_back(Value);
  }
  Values.push_back(std::numeric_limits<double>::max());
  Values.push_back(std::numeric_limits<double>::denorm_min());
  // Every mismatch is counted, but only the first ten are reported, because && skips ADD_FAILURE
  // once the count passes ten.
  int Differing = 0;
  for (const double Value : Values)
    if (FloatToXMLChars(Value).View() != FloatToXMLCharsRoundingAlways(Value).View() &&
        ++Differing <= 10)
      ADD_FAILURE() << std::hexfloat << Value << ": " << FloatToXMLChars(Value).View()
                    << " != " << FloatToXMLCharsRoundingAlways(Value).View();
  EXPECT_EQ(Differing, 0) << "of " << Values.size();
}

// The shortcut for plain decimals must read every text exactly as the general reading does:
// texts of the forms files hold (short and long decimals, either separator, a sign) and
// near misses of them (spaces, exponents, a second separator, stray characters, too many
// digits, nothing after the sign).
TEST(NumberText, FloatReadingShortcutEqualsGeneralReading) {
  std::mt19937_64 Random(20261214);
  auto Pick = [&Random](std::string_view Choices) { return Choices[Random() % Choices.size()]; };
  // Hand-picked edges: lone signs and separators, -0, 2^53 and its successor, texts of 19 and 20
  // digits, tiny decimals, and near misses with spaces, an exponent or a stray letter.
  std::vector<std::string> Texts = {"",
                                    "-",
                                    "+",
                                    ".",
                                    ",",
                                    "-.",
                                    "-0",
                                    "0",
                                    "-0.0",
                                    "0,",
                                    ",5",
                                    "9007199254740992",
                                    "9007199254740993",
                                    "90071992547409.93",
                                    "1234567890123456789",
                                    "12345678901234567890",
                                    "0.0000000000000000000001",
                                    "0.00000000000000000000001",
                                    "1e5",
                                    "1.5 ",
                                    " 1.5",
                                    "1.5x"};
  for (int I = 0; I < 300000; ++I) {
    std::string Text;
    // One text in sixteen gets a leading space.
    if (Random() % 16 == 0)
      Text += ' ';
    // Sign 0 adds none, 1 and 2 add a minus, and 3 adds a plus.
    if (const int Sign = static_cast<int>(Random() % 4); Sign > 0)
      Text += Sign == 3 ? '+' : '-';
    const auto Digits = static_cast<int>(Random() % 24);
    // Point runs from -1 to Digits: -1 puts no separator in, 0 puts it before the first digit, and
    // Digits puts it after the last, which only half of those texts get below.
    const auto Point = static_cast<int>(Random() % (Digits + 2)) - 1;
    for (int D = 0; D < Digits; ++D) {
      if (D == Point)
        Text += Pick(".,");
      // Leading zeros now and then, as in 0.0035.
      Text += Random() % 5 == 0 ? '0' : Pick("0123456789");
    }
    if (Point == Digits && Random() % 2 == 0)
      Text += Pick(".,");
    // Four of the 24 branches spoil the text with an exponent of -25..24, a trailing space, a
    // stray trailing character, or one inserted anywhere; the other twenty leave it as built.
    switch (Random() % 24) {
    case 0:
      Text += 'E' + std::to_string(static_cast<int>(Random() % 50) - 25);
      break;
    case 1:
      Text += ' ';
      break;
    case 2:
      Text += Pick(".,x-+e");
      break;
    case 3:
      Text.insert(Random() % (Text.size() + 1), 1, Pick(".,x- "));
      break;
    default:
      break;
    }
    Texts.push_back(std::move(Text));
  }
  // An unusual default, so that a fallback shows in the comparison.
  const double D = -12345.25;
  int Differing = 0;
  for (const std::string& Text : Texts) {
    const double Quick = XMLTextToFloat(Text, D);
    const double General = XMLTextToFloatGenerally(Text, D);
    // memcmp compares the bits, so -0 against 0 counts as a difference, which == would miss.
    if (std::memcmp(&Quick, &General, sizeof Quick) != 0 && ++Differing <= 10)
      ADD_FAILURE() << '"' << Text << "\": " << Quick << " != " << General;
  }
  EXPECT_EQ(Differing, 0) << "of " << Texts.size();
}

// Leading spaces and a sign are allowed, trailing characters are not; $ and lower-case 0x take at
// most eight hex digits as the 32-bit pattern, so $FFFFFFFF is -1 and $80000000 the minimum, while
// a decimal outside int32 gives nothing.
TEST(NumberText, WholeNumbersAsciiDigitsThirtyTwoBitsAndHexPatterns) {
  const struct {
    const char* Text;
    std::optional<std::int32_t> Value;
  } Cases[] = {
      {"2019", 2019},
      {"-5", -5},
      {"+5", 5},
      {"  12", 12},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$FFFFFFFF", -1},
      {"$000000FF", 255},
      {"$ff", 255},
      {"$80000000", std::numeric_limits<std::int32_t>::min()},
      {"0x1F", 31},
      {"0X1F", std::nullopt},
      {"$123456789", std::nullopt},
      {"0x123456789", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"$G1", std::nullopt},
      {"12abc", std::nullopt},
      {"12 ", std::nullopt},
      {"1.0", std::nullopt},
      {"1,0", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"-", std::nullopt},
      {"\xD9\xA3", std::nullopt}, // an Arabic-Indic digit is not an ASCII digit
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(TryXMLTextToInt(Case.Text), Case.Value) << '"' << Case.Text << '"';
    // XMLTextToInt falls back to its second argument exactly where TryXMLTextToInt gives nothing.
    EXPECT_EQ(XMLTextToInt(Case.Text, 42), Case.Value.value_or(42)) << '"' << Case.Text << '"';
  }
  EXPECT_EQ(IntToXMLText(-2019), "-2019");
  EXPECT_EQ(IntToXMLText(0), "0");
}

// Plain ASCII digits only, with no sign or space, within Min..Max inclusive; at most 18 digits are
// read, so 18 characters of zeros ending in 7 pass while 19 are refused.
TEST(NumberText, DigitsOnlyWithinTheirRange) {
  const struct {
    const char* Text;
    std::int64_t Min, Max;
    std::optional<std::int64_t> Expected;
  } Cases[] = {
      {"0", 0, 9, 0},
      {"4294967295", 0, 4294967295, 4294967295},
      {"4294967296", 0, 4294967295, std::nullopt},
      {"000000000000000007", 1, 9, 7},
      {"0000000000000000007", 1, 9, std::nullopt}, // more digits than any range needs
      {"999999999999999999", 0, INT64_MAX, 999999999999999999},
      {"0", 1, 100000, std::nullopt},
      {"100001", 1, 100000, std::nullopt},
      {"", 0, 9, std::nullopt},
      {"+1", 0, 9, std::nullopt},
      {"-1", -5, 9, std::nullopt},
      {" 1", 0, 9, std::nullopt},
      {"1 ", 0, 9, std::nullopt},
      {"1e3", 0, 10000, std::nullopt},
      {"$10", 0, 100, std::nullopt},
      {"\xD9\xA1", 0, 9, std::nullopt}, // an Arabic-Indic digit one
  };
  for (const auto& C : Cases)
    EXPECT_EQ(TryDigitsToInt(C.Text, C.Min, C.Max), C.Expected) << '"' << C.Text << '"';
}

// The cases match what TryXMLTextToInt reads as the value 1: a leading space, a leading zero and
// $1 all count.
TEST(NumberText, OnlyTheWholeNumberOneIsTrue) {
  const struct {
    const char* Text;
    bool Value;
  } Cases[] = {
      {"1", true}, {" 1", true}, {"01", true},  {"$1", true},  {"0", false},   {"true", false},
      {"", false}, {"2", false}, {"-1", false}, {"1 ", false}, {"yes", false},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(XMLTextToBool(Case.Text), Case.Value) << '"' << Case.Text << '"';
  EXPECT_EQ(BoolToXMLText(true), "1");
  EXPECT_EQ(BoolToXMLText(false), "0");
}

// The separator argument changes only the decimal character; -0.001 keeps its minus sign, and 1E20
// is written with all its digits.
TEST(NumberText, FormatFloat2RoundsTheExactBinaryValueTiesToEven) {
  const struct {
    double Value;
    const char* Point;
    const char* Comma;
  } Cases[] = {
      {0.125, "0.12", "0,12"}, // an exact tie goes to the even neighbour
      {0.375, "0.38", "0,38"}, // and the other way
      {2.675, "2.67", "2,67"}, // just below the tie in binary
      {1.005, "1.00", "1,00"}, // likewise
      {1.015, "1.01", "1,01"}, // likewise
      {1234.567, "1234.57", "1234,57"},
      {-0.125, "-0.12", "-0,12"},
      {-0.001, "-0.00", "-0,00"},
      {0, "0.00", "0,00"},
      {1E20, "100000000000000000000.00", "100000000000000000000,00"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(FormatFloat2(Case.Value), Case.Point) << Case.Point;
    EXPECT_EQ(FormatFloat2(Case.Value, ','), Case.Comma) << Case.Comma;
  }
}

// The results match what FormatFloat2 shows, so 0.125 becomes 0.12 by the same tie rule.
TEST(NumberText, RoundTo2DecimalsKeepsWhatTheFieldShows) {
  EXPECT_EQ(RoundTo2Decimals(1234.567), 1234.57);
  EXPECT_EQ(RoundTo2Decimals(0.125), 0.12);
  EXPECT_EQ(RoundTo2Decimals(-3.14159), -3.14);
  EXPECT_EQ(RoundTo2Decimals(1000), 1000);
}

// Halves go to the even whole number, so 0.5 gives 0 and 3.5 gives 4, while 2.4999 and 2.5001 fall
// to either side.
TEST(NumberText, FormatRoundedWholeHalvesToEvenWithAllDigits) {
  const struct {
    double Value;
    const char* Text;
  } Cases[] = {
      {0.5, "0"},
      {1.5, "2"},
      {2.5, "2"},
      {3.5, "4"},
      {-2.5, "-2"},
      {2.4999, "2"},
      {2.5001, "3"},
      {1234567.5, "1234568"},
      {3000000000.4, "3000000000"}, // beyond 32 bits, not wrapped
      {-3000000000.0, "-3000000000"},
      {1E20, "100000000000000000000"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(FormatRoundedWhole(Case.Value), Case.Text) << Case.Text;
}

// Names match in any letter case but only with nothing around them; numbers may be $ hex, decimal
// or 0x hex, and all three spellings of 255 give the same colour as clRed.
TEST(Colors, NamesAndNumbersReadInEitherCase) {
  const struct {
    const char* Text;
    std::optional<TColor> Color;
  } Cases[] = {
      {"clRed", 0x0000FF},
      {"clred", 0x0000FF},
      {"CLRED", 0x0000FF},
      {"$000000FF", 0x0000FF},
      {"255", 0x0000FF},
      {"0xFF", 0x0000FF},
      {"clBlue", 0xFF0000},
      {"clMoneyGreen", 0xC0DCC0},
      {"clskyblue", 0xF0CAA6},
      {"clBtnFace", static_cast<TColor>(0xFF00000Fu)},
      {"clMenuBar", static_cast<TColor>(0xFF00001Eu)},
      {"clHotLight", static_cast<TColor>(0xFF00001Au)},
      {"clDefault", 0x20000000},
      {"clNone", 0x1FFFFFFF},
      {"$FF00000F", static_cast<TColor>(0xFF00000Fu)},
      {"clOrange", std::nullopt},
      {"clRed ", std::nullopt},
      {"red", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TryXMLTextToColor(Case.Text), Case.Color) << '"' << Case.Text << '"';
}

// Stored values keep the system names; only DisplayColor maps them to drawable red, green and
// blue, with clNone drawn as white and clDefault as black.
TEST(Colors, SystemColoursDrawFromTheClassicDefaults) {
  const struct {
    const char* Name;
    TColor Drawn;
  } Cases[] = {
      {"clBtnFace", RGBColor(240, 240, 240)}, {"clWindow", RGBColor(255, 255, 255)},
      {"clWindowText", RGBColor(0, 0, 0)},    {"clHighlight", RGBColor(51, 153, 255)},
      {"clInfoBk", RGBColor(255, 255, 225)},  {"clMenuBar", RGBColor(240, 240, 240)},
      {"clRed", RGBColor(255, 0, 0)},         {"clNone", RGBColor(255, 255, 255)},
      {"clDefault", RGBColor(0, 0, 0)},       {"$FF0000FF", RGBColor(0, 0, 0)}, // no such entry
      {"$0180FF00", RGBColor(0, 255, 128)}, // other high bytes: the low three bytes
  };
  for (const auto& Case : Cases) {
    const std::optional<TColor> Stored = TryXMLTextToColor(Case.Name);
    ASSERT_TRUE(Stored) << Case.Name;
    EXPECT_EQ(DisplayColor(*Stored), Case.Drawn) << Case.Name;
  }
  // Drawing changes nothing of what is stored and written.
  EXPECT_EQ(ColorToXMLText(*TryXMLTextToColor("clBtnFace")), "clBtnFace");
}

// A colour with a table name is written by name, and any other as $ with eight upper-case hex
// digits of its 32-bit pattern, so -2 gives $FFFFFFFE; reading the text back gives the colour
// again.
TEST(Colors, WritesTableNamesElseEightUpperCaseHexDigits) {
  const struct {
    TColor Color;
    const char* Text;
  } Cases[] = {
      {0x000000, "clBlack"},
      {0x0000FF, "clRed"},
      {0x000080, "clMaroon"},
      {0xA4A0A0, "clMedGray"},
      {0xF0FBFF, "clCream"},
      {0x0080FF, "$000080FF"},
      {0xABCDEF, "$00ABCDEF"},
      {static_cast<TColor>(0xFF000000u), "clScrollBar"},
      {static_cast<TColor>(0xFF000018u), "clInfoBk"},
      {static_cast<TColor>(0xFF000019u), "$FF000019"}, // index 25 has no name
      {0x20000000, "clDefault"},
      {0x1FFFFFFF, "clNone"},
      {-2, "$FFFFFFFE"},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(ColorToXMLText(Case.Color), Case.Text) << Case.Text;
    EXPECT_EQ(TryXMLTextToColor(ColorToXMLText(Case.Color)), Case.Color) << Case.Text;
  }
}

TEST(Colors, ComponentsSitRedLowest) {
  // Red sits in the lowest byte: red 0xFF, green 0x80 and blue 0 pack as 0x0080FF.
  EXPECT_EQ(RGBColor(0xFF, 0x80, 0x00), 0x0080FF);
  EXPECT_EQ(RedOf(0x0080FF), 0xFF);
  EXPECT_EQ(GreenOf(0x0080FF), 0x80);
  EXPECT_EQ(BlueOf(0x0080FF), 0x00);
}

// Seed restarts a generator, so one built with 99 and reseeded with 1234 gives the same 2000
// colours as one built with 1234.
TEST(Colors, RandomColorsAreReproducibleWithASeedAndBelow255) {
  TRandomColorGenerator First(1234);
  TRandomColorGenerator Second(99);
  Second.Seed(1234);
  std::set<int> Seen;
  for (int I = 0; I < 2000; ++I) {
    const TColor Color = First.Next();
    ASSERT_EQ(Color, Second.Next());
    for (const int Component : {RedOf(Color), GreenOf(Color), BlueOf(Color)}) {
      ASSERT_GE(Component, 0);
      ASSERT_LE(Component, 254);
      Seen.insert(Component);
    }
    // The high byte of every random colour stays zero.
    ASSERT_EQ(static_cast<std::uint32_t>(Color) >> 24, 0u);
  }
  // 6000 draws reach both ends of 0..254.
  EXPECT_TRUE(Seen.count(0));
  EXPECT_TRUE(Seen.count(254));

  // Different seeds must give different colours within ten draws.
  TRandomColorGenerator Other(4321);
  TRandomColorGenerator Again(1234);
  bool Differs = false;
  for (int I = 0; I < 10; ++I)
    Differs = Differs || Other.Next() != Again.Next();
  EXPECT_TRUE(Differs);
}
