// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

// A table: colours are written as hex digits, letters and digits mixed at random, on which
// comparisons mispredict.
constexpr std::array<signed char, 256> HexDigitValues = [] {
  std::array<signed char, 256> Table{};
  for (int C = 0; C < 256; ++C)
    Table[static_cast<std::size_t>(C)] =
        static_cast<signed char>(C >= '0' && C <= '9'   ? C - '0'
                                 : C >= 'a' && C <= 'f' ? C - 'a' + 10
                                 : C >= 'A' && C <= 'F' ? C - 'A' + 10
                                                        : -1);
  return Table;
}();

int HexDigitValue(char C) {
  return HexDigitValues[static_cast<unsigned char>(C)];
}

locale_t CLocale() {
  static locale_t Locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return Locale;
}

} // namespace

namespace {

// The significant digits of a positive finite value, trailing zeros dropped, and its decimal
// exponent, as std::to_chars writes it in scientific form: the shortest text that reads back
// as the same value when Precision is negative, else Precision + 1 digits rounded.
struct TDecimalDigits {
  // Room beyond the digits for copies of a fixed size.
  char Digits[48] = {};
  std::size_t Count = 0;
  int Exponent = 0;
};

TDecimalDigits ScientificDigits(double Magnitude, int Precision) {
  char Buffer[40];
  const auto Result = Precision < 0 ? std::to_chars(Buffer, Buffer + sizeof Buffer, Magnitude,
                                                    std::chars_format::scientific)
                                    : std::to_chars(Buffer, Buffer + sizeof Buffer, Magnitude,
                                                    std::chars_format::scientific, Precision);
  const char* const End = Result.ptr;
  TDecimalDigits D;
  const char* P = Buffer;
  for (; P < End && *P != 'e'; ++P)
    if (IsDigit(*P))
      D.Digits[D.Count++] = *P;
  if (P < End) {
    ++P;
    if (P < End && *P == '+')
      ++P;
    std::from_chars(P, End, D.Exponent);
  }
  while (D.Count > 1 && D.Digits[D.Count - 1] == '0')
    --D.Count;
  return D;
}

// Shortest digits S of 16 or 17 digits rounded to 15. That is the 15-digit rounding of the
// value x itself unless a rounding boundary (a 16-digit decimal ending in 5) lies between x
// and S. S lies within half a unit of x's last bit, so a boundary farther from S than a whole
// unit cannot: then S's digits after the fifteenth decide. Otherwise false.
bool RoundShortestTo15(double Magnitude, TDecimalDigits& D) {
  if (D.Exponent < -290 || D.Exponent > 290)
    return false;
  const int Tail = (D.Digits[15] - '0') * 10 + (D.Count > 16 ? D.Digits[16] - '0' : 0);
  const double Distance = std::abs(Tail - 50) * std::pow(10.0, D.Exponent - 16);
  const double Unit = std::ldexp(1.0, std::ilogb(Magnitude) - 52);
  if (!(Distance > Unit))
    return false;
  D.Count = 15;
  if (Tail > 50) {
    std::size_t I = 15;
    while (I > 0 && D.Digits[I - 1] == '9')
      D.Digits[--I] = '0';
    if (I == 0) {
      // 999999999999999|5x: one more decade.
      D.Digits[0] = '1';
      ++D.Exponent;
    } else {
      ++D.Digits[I - 1];
    }
  }
  while (D.Count > 1 && D.Digits[D.Count - 1] == '0')
    --D.Count;
  return true;
}

// Exact products of a 53-bit significand and a power of ten up to 10^19.
__extension__ typedef unsigned __int128 TUint128;

constexpr std::uint64_t WholePowersOfTen[] = {1u,
                                              10u,
                                              100u,
                                              1000u,
                                              10000u,
                                              100000u,
                                              1000000u,
                                              10000000u,
                                              100000000u,
                                              1000000000u,
                                              10000000000u,
                                              100000000000u,
                                              1000000000000u,
                                              10000000000000u,
                                              100000000000000u,
                                              1000000000000000u,
                                              10000000000000000u,
                                              100000000000000000u,
                                              1000000000000000000u,
                                              10000000000000000000u};

// The 15-digit rounding of a normal value from 1E-5 up to 1E15, where the amounts of a
// project lie, in whole-number arithmetic: the value is m / 2^q, so m * 10^p / 2^q with
// p = 14 - exponent is exact in 128 bits, and so is its rounding (halves to even, as the
// digits of a given precision are rounded). Otherwise false.
bool ExactFifteenDigits(double Magnitude, TDecimalDigits& D) {
  if (!(Magnitude >= 1e-5 && Magnitude < 1e15))
    return false;
  std::uint64_t Bits;
  std::memcpy(&Bits, &Magnitude, sizeof Bits);
  const int Biased = static_cast<int>(Bits >> 52);
  const std::uint64_t Significand = (Bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1}
                                                                                  << 52;
  const int Shift = 1075 - Biased; // from 6 to 69 in this range
  // log10(2) ~ 78913 / 2^18: the decimal exponent, or one below it, which a comparison with
  // the next power of ten mostly tells (the loop below settles it).
  int Exponent = ((Biased - 1023) * 78913) >> 18;
  static constexpr double Tens[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                    1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (Exponent >= -5 && Exponent <= 14 && Magnitude >= Tens[Exponent + 5])
    ++Exponent;
  constexpr std::uint64_t Low = 100000000000000u, High = 1000000000000000u;
  TUint128 Scaled;
  std::uint64_t Whole;
  for (;;) {
    const int Power = 14 - Exponent;
    if (Power < 0 || Power > 19)
      return false;
    Scaled = static_cast<TUint128>(Significand) * WholePowersOfTen[Power];
    Whole = static_cast<std::uint64_t>(Scaled >> Shift);
    if (Whole >= High)
      ++Exponent;
    else if (Whole < Low)
      --Exponent;
    else
      break;
  }
  const TUint128 Rest = Scaled & ((TUint128{1} << Shift) - 1);
  const TUint128 Half = TUint128{1} << (Shift - 1);
  if (Rest > Half || (Rest == Half && (Whole & 1) != 0))
    ++Whole;
  if (Whole == High) {
    Whole = Low;
    ++Exponent;
  }
  // Groups of four digits, two at a time, each group on its own: one long chain of divisions
  // by ten is slow.
  static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324"
                                  "25262728293031323334353637383940414243444546474849"
                                  "50515253545556575859606162636465666768697071727374"
                                  "75767778798081828384858687888990919293949596979899";
  const auto PutFour = [&D](std::uint32_t Four, int At) {
    std::memcpy(D.Digits + At, Pairs + 2 * (Four / 100), 2);
    std::memcpy(D.Digits + At + 2, Pairs + 2 * (Four % 100), 2);
  };
  const auto Low8 = static_cast<std::uint32_t>(Whole % 100000000u);
  const auto High7 = static_cast<std::uint32_t>(Whole / 100000000u);
  PutFour(Low8 % 10000, 11);
  PutFour(Low8 / 10000, 7);
  PutFour(High7 % 10000, 3);
  const std::uint32_t Top = High7 / 10000;
  D.Digits[0] = static_cast<char>('0' + Top / 100);
  std::memcpy(D.Digits + 1, Pairs + 2 * (Top % 100), 2);
  D.Count = 15;
  D.Exponent = Exponent;
  while (D.Count > 1 && D.Digits[D.Count - 1] == '0')
    --D.Count;
  return true;
}

enum class TDigitsPath { Fast, Slow };

TNumberChars XMLChars(double Value, TDigitsPath Path) {
  TNumberChars Out;
  auto Put = [&Out](std::string_view Text) {
    std::memcpy(Out.Chars + Out.Size, Text.data(), Text.size());
    Out.Size += Text.size();
  };
  // Digits copied sixteen at a time, of which Count count: a call to copy a few is slow.
  auto PutDigits = [&Out](const char* Digits, std::size_t Count) {
    std::memcpy(Out.Chars + Out.Size, Digits, 16);
    Out.Size += Count;
  };
  if (std::isnan(Value)) {
    Put("NAN");
    return Out;
  }
  if (std::isinf(Value)) {
    Put(Value < 0 ? "-INF" : "INF");
    return Out;
  }
  if (Value == 0) {
    Put("0");
    return Out;
  }

  // Outside the range rounded exactly: the shortest round-trip digits are far cheaper than a
  // 15-digit rounding, and when there are at most 15 of them they are that rounding: the
  // value lies within half a unit of its last bit of them, far less than half a unit of the
  // fifteenth digit. Subnormal values hold fewer bits, so that does not hold for them.
  TDecimalDigits D;
  if (Path == TDigitsPath::Fast && !ExactFifteenDigits(std::fabs(Value), D) &&
      std::isnormal(Value)) {
    D = ScientificDigits(std::fabs(Value), -1);
    if (D.Count > 15 && !RoundShortestTo15(std::fabs(Value), D))
      D.Count = 0;
  }
  if (D.Count == 0)
    D = ScientificDigits(std::fabs(Value), 14);
  const std::size_t Count = D.Count;
  const int Exponent = D.Exponent;

  if (Value < 0)
    Put("-");
  if (Exponent >= -4 && Exponent < 15) {
    if (Exponent < 0) {
      Put("0.");
      for (int I = -1; I > Exponent; --I)
        Put("0");
      PutDigits(D.Digits, Count);
    } else {
      const std::size_t IntegerDigits = static_cast<std::size_t>(Exponent) + 1;
      if (Count <= IntegerDigits) {
        PutDigits(D.Digits, Count);
        for (std::size_t I = Count; I < IntegerDigits; ++I)
          Put("0");
      } else {
        PutDigits(D.Digits, IntegerDigits);
        Put(".");
        PutDigits(D.Digits + IntegerDigits, Count - IntegerDigits);
      }
    }
  } else {
    PutDigits(D.Digits, 1);
    if (Count > 1) {
      Put(".");
      PutDigits(D.Digits + 1, Count - 1);
    }
    Put("E");
    Out.Size = static_cast<std::size_t>(
        std::to_chars(Out.Chars + Out.Size, Out.Chars + sizeof Out.Chars, Exponent).ptr -
        Out.Chars);
  }
  return Out;
}

} // namespace

TNumberChars FloatToXMLChars(double Value) {
  return XMLChars(Value, TDigitsPath::Fast);
}

TNumberChars FloatToXMLCharsRoundingAlways(double Value) {
  return XMLChars(Value, TDigitsPath::Slow);
}

std::string FloatToXMLText(double Value) {
  return std::string(FloatToXMLChars(Value).View());
}

namespace {

// Exact doubles: a whole number below 2^53 scaled by one of them rounds correctly.
constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Whether the eight bytes of Word (in memory order) are all decimal digits.
bool EightDigits(std::uint64_t Word) {
  // Each byte minus '0' must be below 10: no borrow out of a byte, as no byte is below '0'
  // nor, after adding 6, above '9' + 6 < 0x80.
  const std::uint64_t Low = Word - 0x3030303030303030u;
  const std::uint64_t High = Word + 0x4646464646464646u;
  return ((Low | High) & 0x8080808080808080u) == 0;
}

// The value of eight digits (in memory order, little-endian), three multiplications for all.
std::uint64_t EightDigitsValue(std::uint64_t Word) {
  Word -= 0x3030303030303030u;
  Word = (Word * 10 + (Word >> 8)) & 0x00FF00FF00FF00FFu;
  Word = (Word * 100 + (Word >> 16)) & 0x0000FFFF0000FFFFu;
  return (Word * 10000 + (Word >> 32)) & 0xFFFFFFFFu;
}

// Appends the decimal digits from P on to Mantissa (which wraps past 19 digits); returns
// where they end. Long runs of digits go eight at a time.
const char* AppendDigits(const char* P, const char* End, std::uint64_t& Mantissa) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t Word;
    while (End - P >= 8 && (std::memcpy(&Word, P, 8), EightDigits(Word))) {
      Mantissa = Mantissa * 100000000u + EightDigitsValue(Word);
      P += 8;
    }
  }
  for (; P < End && static_cast<unsigned char>(*P - '0') < 10; ++P)
    Mantissa = Mantissa * 10 + static_cast<std::uint64_t>(*P - '0');
  return P;
}

} // namespace

double XMLTextToFloat(std::string_view Text, double Default) {
  // Nearly every number in a file is digits with a sign and a separator at most: read in one
  // tight pass, with the same whole number and power of ten as the general reading.
  const char* P = Text.data();
  const char* const End = P + Text.size();
  const bool Negative = P < End && *P == '-';
  P += Negative ? 1 : 0;
  const char* const Digits = P;
  std::uint64_t Mantissa = 0;
  P = AppendDigits(P, End, Mantissa);
  std::ptrdiff_t Count = P - Digits;
  std::ptrdiff_t Fraction = 0;
  if (P < End && (*P == '.' || *P == ',')) {
    const char* const First = ++P;
    P = AppendDigits(P, End, Mantissa);
    Fraction = P - First;
    Count += Fraction;
  }
  if (P == End && Count > 0 && Count <= 19 && Mantissa <= (std::uint64_t{1} << 53) &&
      Fraction <= 22) {
    const double Value = static_cast<double>(Mantissa) / PowersOfTen[Fraction];
    return Negative ? -Value : Value;
  }
  return XMLTextToFloatGenerally(Text, Default);
}

double XMLTextToFloatGenerally(std::string_view Text, double Default) {
  std::size_t I = 0;
  const std::size_t N = Text.size();
  while (I < N && Text[I] == ' ')
    ++I;
  const std::size_t Begin = I;
  bool Negative = false;
  if (I < N && (Text[I] == '+' || Text[I] == '-'))
    Negative = Text[I++] == '-';
  // The digits as a whole number and the power of ten they are scaled by, while they fit.
  std::uint64_t Mantissa = 0;
  int MantissaDigits = 0;
  int Scale = 0;
  bool Point = false;
  for (; I < N; ++I) {
    const char C = Text[I];
    if (IsDigit(C)) {
      if (++MantissaDigits <= 19)
        Mantissa = Mantissa * 10 + static_cast<std::uint64_t>(C - '0');
      if (Point)
        --Scale;
    } else if ((C == '.' || C == ',') && !Point) {
      Point = true;
    } else {
      break;
    }
  }
  if (MantissaDigits == 0)
    return Default;
  if (I < N && (Text[I] == 'E' || Text[I] == 'e')) {
    ++I;
    bool NegativeExponent = false;
    if (I < N && (Text[I] == '+' || Text[I] == '-'))
      NegativeExponent = Text[I++] == '-';
    int ExponentDigits = 0;
    int Exponent = 0;
    for (; I < N && IsDigit(Text[I]); ++I, ++ExponentDigits)
      Exponent = std::min(Exponent * 10 + (Text[I] - '0'), 100000);
    if (ExponentDigits == 0)
      return Default;
    Scale += NegativeExponent ? -Exponent : Exponent;
  }
  const std::size_t End = I;
  while (I < N && Text[I] == ' ')
    ++I;
  if (I != N)
    return Default;

  // Most texts have few digits: the whole number and the power of ten are then exact
  // doubles, and one multiplication or division rounds correctly.
  if (MantissaDigits <= 19 && Mantissa <= (std::uint64_t{1} << 53) && Scale >= -22 && Scale <= 22) {
    double Value = static_cast<double>(Mantissa);
    Value = Scale < 0 ? Value / PowersOfTen[-Scale] : Value * PowersOfTen[Scale];
    return Negative ? -Value : Value;
  }

  // The parser wants "." as separator and no "+": a text with either is copied, on the
  // stack when it is of ordinary length.
  const std::string_view Number = Text.substr(Begin, End - Begin);
  const char* Clean = Number.data();
  std::size_t Size = Number.size();
  char Small[64];
  std::string Large;
  if (std::any_of(Number.begin(), Number.end(), [](char C) { return C == '+' || C == ','; })) {
    char* Copy = Small;
    if (Number.size() > sizeof Small) {
      Large.resize(Number.size());
      Copy = Large.data();
    }
    Size = 0;
    for (const char C : Number)
      if (C != '+')
        Copy[Size++] = C == ',' ? '.' : C;
    Clean = Copy;
  }

  double Value = 0;
  const auto Result = std::from_chars(Clean, Clean + Size, Value);
  if (Result.ec != std::errc() || Result.ptr != Clean + Size) {
    // Out of range: what strtod makes of it (an underflow reads as zero, an overflow as
    // infinity, which is unreadable).
    const std::string Copy(Clean, Size);
    Value = strtod_l(Copy.c_str(), nullptr, CLocale());
  }
  return std::isfinite(Value) ? Value : Default;
}

std::string IntToXMLText(std::int64_t Value) {
  return std::to_string(Value);
}

TNumberChars IntToXMLChars(std::int64_t Value) {
  TNumberChars Out;
  Out.Size = static_cast<std::size_t>(
      std::to_chars(Out.Chars, Out.Chars + sizeof Out.Chars, Value).ptr - Out.Chars);
  return Out;
}

std::optional<std::int32_t> TryXMLTextToInt(std::string_view Text) {
  // Years, counts and flags: up to nine digits and nothing else fit in 32 bits as they stand.
  if (!Text.empty() && Text.size() <= 9) {
    std::int32_t Value = 0;
    std::size_t I = 0;
    for (; I < Text.size() && IsDigit(Text[I]); ++I)
      Value = Value * 10 + (Text[I] - '0');
    if (I == Text.size())
      return Value;
  }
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
    if (N - I > 8)
      return std::nullopt;
    std::uint32_t Pattern = 0;
    for (; I < N; ++I) {
      const int Digit = HexDigitValue(Text[I]);
      if (Digit < 0)
        return std::nullopt;
      Pattern = Pattern << 4 | static_cast<std::uint32_t>(Digit);
    }
    const auto Result = static_cast<std::int32_t>(Pattern);
    // Negation wraps like the 32-bit pattern it stands for.
    return Negative ? static_cast<std::int32_t>(0u - Pattern) : Result;
  }

  std::int64_t Value = 0;
  for (; I < N; ++I) {
    if (!IsDigit(Text[I]))
      return std::nullopt;
    Value = Value * 10 + (Text[I] - '0');
    if (Value > 2147483648LL)
      return std::nullopt;
  }
  if (Negative)
    Value = -Value;
  if (Value > 2147483647LL)
    return std::nullopt;
  return static_cast<std::int32_t>(Value);
}

std::int32_t XMLTextToInt(std::string_view Text, std::int32_t Default) {
  return TryXMLTextToInt(Text).value_or(Default);
}

std::optional<std::int64_t> TryDigitsToInt(std::string_view Text, std::int64_t Min,
                                           std::int64_t Max) {
  // Eighteen digits cannot overflow; more are out of any range asked for.
  if (Text.empty() || Text.size() > 18)
    return std::nullopt;
  std::int64_t Value = 0;
  for (const char C : Text) {
    if (!IsDigit(C))
      return std::nullopt;
    Value = Value * 10 + (C - '0');
  }
  if (Value < Min || Value > Max)
    return std::nullopt;
  return Value;
}

std::string BoolToXMLText(bool Value) {
  return Value ? "1" : "0";
}

bool XMLTextToBool(std::string_view Text) {
  return TryXMLTextToInt(Text) == 1;
}

// printf("%.Nf") in the C locale, whatever locale the program runs in.
TFixedChars FixedChars(double Value, int Decimals, char DecimalSeparator) {
  TFixedChars Out;
  char* const End = std::to_chars(Out.Chars, Out.Chars + sizeof Out.Chars, Value,
                                  std::chars_format::fixed, Decimals)
                        .ptr;
  Out.Size = static_cast<std::size_t>(End - Out.Chars);
  if (DecimalSeparator != '.')
    for (char* C = Out.Chars; C < End; ++C)
      if (*C == '.')
        *C = DecimalSeparator;
  return Out;
}

std::string FormatFloat2(double Value, char DecimalSeparator) {
  return std::string(FixedChars(Value, 2, DecimalSeparator).View());
}

double RoundTo2Decimals(double Value) {
  if (!std::isfinite(Value))
    return Value;
  return strtod_l(FormatFloat2(Value).c_str(), nullptr, CLocale());
}

// + 0.0 turns a negative zero into zero: a whole number has no sign at zero.
double RoundToWhole(double Value) {
  return std::nearbyint(Value) + 0.0;
}

std::string FormatRoundedWhole(double Value) {
  return std::string(FixedChars(RoundToWhole(Value), 0).View());
}
