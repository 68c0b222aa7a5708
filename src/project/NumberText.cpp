/*
 * Converts numbers to and from the text of project files and fields, regardless of the program's
 * locale. Reading uses strtod_l with a cached C locale, and writing uses to_chars, so the decimal
 * separator is always a point. Floats are written with up to 15 significant digits, in plain form
 * for decimal exponents from -4 to 14 and in E form otherwise. They are read back with a comma or
 * a point accepted. Integers are read as decimal or as a 32-bit hex pattern with a $ or 0x prefix.
 * Two-decimal rounding goes through the fixed text, so a rounded value equals the text shown.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

int HexDigitValue(char C) {
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  return -1;
}

locale_t CLocale() {
  // The locale is created on the first call and reused by every later strtod_l call.
  static locale_t Locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return Locale;
}

// printf("%.Nf") in the C locale, whatever locale the program runs in.
std::string FixedText(double Value, int Decimals) {
  // 400 characters holds the fixed form of the largest double, about 309 integer digits plus sign,
  // point and decimals.
  char Buffer[400];
  const auto Result =
      std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::fixed, Decimals);
  return std::string(Buffer, Result.ptr);
}

} // namespace

std::string FloatToXMLText(double Value) {
  if (std::isnan(Value))
    return "NAN";
  if (std::isinf(Value))
    return Value < 0 ? "-INF" : "INF";
  if (Value == 0)
    return "0";

  // "d.dddddddddddddde[+-]x": 15 significant digits and the decimal exponent.
  char Buffer[64];
  const auto End =
      std::to_chars(Buffer, Buffer + sizeof Buffer - 1, std::fabs(Value), std::chars_format::scientific, 14).ptr;
  *End = '\0';
  std::string Digits;
  const char* P = Buffer;
  for (; *P && *P != 'e'; ++P)
    if (IsDigit(*P))
      Digits += *P;
  const int Exponent = std::atoi(P + 1);
  // For 1234.5, the text "1.23450000000000e+03" gives the digits "123450000000000" and the
  // exponent 3; trimming leaves "12345".
  while (Digits.size() > 1 && Digits.back() == '0')
    Digits.pop_back();

  std::string Text = Value < 0 ? "-" : "";
  // 0.0001 has exponent -4 and becomes "0.0001"; 1e15 falls outside the range and becomes "1E15".
  if (Exponent >= -4 && Exponent < 15) {
    if (Exponent < 0) {
      Text += "0.";
      Text.append(static_cast<std::size_t>(-Exponent - 1), '0');
      Text += Digits;
    } else {
      const std::size_t IntegerDigits = static_cast<std::size_t>(Exponent) + 1;
      // For 1200, the digits are "12" and there are 4 integer places, so two zeros are added to
      // give "1200". For 1234.5 the result is "1234.5".
      if (Digits.size() <= IntegerDigits) {
        Text += Digits;
        Text.append(IntegerDigits - Digits.size(), '0');
      } else {
        Text += Digits.substr(0, IntegerDigits);
        Text += '.';
        Text += Digits.substr(IntegerDigits);
      }
    }
  } else {
    Text += Digits[0];
    if (Digits.size() > 1) {
      Text += '.';
      Text += Digits.substr(1);
    }
    Text += 'E';
    Text += std::to_string(Exponent);
  }
  return Text;
}

double XMLTextToFloat(std::string_view Text, double Default) {
  std::size_t I = 0;
  const std::size_t N = Text.size();
  std::string Clean;
  // Only blanks are skipped, not tabs or line breaks.
  while (I < N && Text[I] == ' ')
    ++I;
  if (I < N && (Text[I] == '+' || Text[I] == '-'))
    Clean += Text[I++];
  int MantissaDigits = 0;
  bool Point = false;
  for (; I < N; ++I) {
    const char C = Text[I];
    if (IsDigit(C)) {
      Clean += C;
      ++MantissaDigits;
    } else if ((C == '.' || C == ',') && !Point) {
      Clean += '.';
      Point = true;
    } else {
      break;
    }
  }
  // A sign or separator without digits, such as "-" or ".", gives Default.
  if (MantissaDigits == 0)
    return Default;
  if (I < N && (Text[I] == 'E' || Text[I] == 'e')) {
    Clean += 'e';
    ++I;
    if (I < N && (Text[I] == '+' || Text[I] == '-'))
      Clean += Text[I++];
    int ExponentDigits = 0;
    for (; I < N && IsDigit(Text[I]); ++I, ++ExponentDigits)
      Clean += Text[I];
    // An E without digits, as in "1e", gives Default rather than 1.
    if (ExponentDigits == 0)
      return Default;
  }
  while (I < N && Text[I] == ' ')
    ++I;
  // Anything left after trailing blanks, as in "1.5kg", gives Default.
  if (I != N)
    return Default;
  const double Value = strtod_l(Clean.c_str(), nullptr, CLocale());
  // An overflow such as "1e999" parses to infinity and also gives Default.
  return std::isfinite(Value) ? Value : Default;
}

std::string IntToXMLText(std::int64_t Value) { return std::to_string(Value); }

std::optional<std::int32_t> TryXMLTextToInt(std::string_view Text) {
  std::size_t I = 0;
  const std::size_t N = Text.size();
  while (I < N && Text[I] == ' ')
    ++I;
  bool Negative = false;
  if (I < N && (Text[I] == '+' || Text[I] == '-'))
    Negative = Text[I++] == '-';
  if (I == N)
    return std::nullopt;

  bool Hex = false;
  if (Text[I] == '$') {
    Hex = true;
    I += 1;
  } else if (N - I >= 2 && Text[I] == '0' && Text[I + 1] == 'x') {
    Hex = true;
    I += 2;
  }
  if (I == N)
    return std::nullopt;

  if (Hex) {
    // More than 8 hex digits are rejected even when the extra digits are leading zeros.
    if (N - I > 8)
      return std::nullopt;
    std::uint32_t Pattern = 0;
    for (; I < N; ++I) {
      const int Digit = HexDigitValue(Text[I]);
      if (Digit < 0)
        return std::nullopt;
      Pattern = Pattern << 4 | static_cast<std::uint32_t>(Digit);
    }
    // "$FFFFFFFF" gives -1, and "-$1" also gives -1.
    const auto Result = static_cast<std::int32_t>(Pattern);
    // Negation wraps like the 32-bit pattern it stands for.
    return Negative ? static_cast<std::int32_t>(0u - Pattern) : Result;
  }

  std::int64_t Value = 0;
  for (; I < N; ++I) {
    if (!IsDigit(Text[I]))
      return std::nullopt;
    Value = Value * 10 + (Text[I] - '0');
    // The check runs after each digit, so Value never grows past 2147483648 and long input cannot
    // overflow. That one extra value allows "-2147483648".
    if (Value > 2147483648LL)
      return std::nullopt;
  }
  if (Negative)
    Value = -Value;
  // A positive 2147483648 is rejected here, after the sign is applied.
  if (Value > 2147483647LL)
    return std::nullopt;
  return static_cast<std::int32_t>(Value);
}

std::int32_t XMLTextToInt(std::string_view Text, std::int32_t Default) {
  return TryXMLTextToInt(Text).value_or(Default);
}

std::string BoolToXMLText(bool Value) { return Value ? "1" : "0"; }

// Only text that reads as exactly 1 is true; "2", "x" and empty text are false.
bool XMLTextToBool(std::string_view Text) { return TryXMLTextToInt(Text) == 1; }

std::string FormatFloat2(double Value, char DecimalSeparator) {
  std::string Text = FixedText(Value, 2);
  if (DecimalSeparator != '.')
    for (char& C : Text)
      if (C == '.')
        C = DecimalSeparator;
  return Text;
}

double RoundTo2Decimals(double Value) {
  if (!std::isfinite(Value))
    return Value;
  // The value is parsed back from its two-decimal text, so it equals what FormatFloat2 shows.
  return strtod_l(FormatFloat2(Value).c_str(), nullptr, CLocale());
}

// + 0.0 turns a negative zero into zero: a whole number has no sign at zero.
double RoundToWhole(double Value) { return std::nearbyint(Value) + 0.0; }

std::string FormatRoundedWhole(double Value) { return FixedText(RoundToWhole(Value), 0); }
