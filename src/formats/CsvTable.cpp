// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvTable.h"

#include "NumberText.h"
#include "OneLine.h"
#include "Utf8.h"
#include "Years.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

int ClampToInt(std::size_t Value) {
  return static_cast<int>(std::min<std::size_t>(Value, std::numeric_limits<int>::max()));
}

// A cell's text as a message quotes it: on one line, and cut short when long.
std::string Shown(std::string_view Text) {
  constexpr std::size_t Most = 40;
  if (Text.size() <= Most)
    return "'" + NameOnOneLine(Text) + "'";
  std::size_t Cut = Most;
  // Never inside a character.
  while (Cut > 0 && (static_cast<unsigned char>(Text[Cut]) & 0xC0) == 0x80)
    --Cut;
  return "'" + NameOnOneLine(Text.substr(0, Cut)) + "...'";
}

std::string SeparatorName(char Separator) {
  return Separator == '\t' ? "a tab" : std::string("'") + Separator + "'";
}

std::string_view TrimSpacesAndTabs(std::string_view Text) {
  const std::size_t Begin = Text.find_first_not_of(" \t");
  if (Begin == std::string_view::npos)
    return {};
  return Text.substr(Begin, Text.find_last_not_of(" \t") - Begin + 1);
}

// One or more ASCII digits and nothing else.
bool IsWholeNumber(std::string_view Text) {
  return !Text.empty() && std::all_of(Text.begin(), Text.end(), IsDigit);
}

bool IsOnlyWhiteSpace(std::string_view Text) {
  return std::all_of(Text.begin(), Text.end(), [](char C) {
    return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\v' || C == '\f';
  });
}

enum class TNumberRead { Number, Empty, Unreadable, NotFinite };

TNumberRead ReadNumber(std::string_view Cell, bool DecimalComma, double& Value) {
  if (Cell.empty())
    return TNumberRead::Empty;
  const std::size_t N = Cell.size();
  std::size_t I = 0;
  if (Cell[I] == '+' || Cell[I] == '-')
    ++I;
  std::size_t Digits = 0;
  for (; I < N && IsDigit(Cell[I]); ++I)
    ++Digits;
  if (I < N && (Cell[I] == '.' || (DecimalComma && Cell[I] == ','))) {
    ++I;
    for (; I < N && IsDigit(Cell[I]); ++I)
      ++Digits;
  }
  if (Digits == 0)
    return TNumberRead::Unreadable;
  if (I < N && (Cell[I] == 'e' || Cell[I] == 'E')) {
    ++I;
    if (I < N && (Cell[I] == '+' || Cell[I] == '-'))
      ++I;
    const std::size_t Exponent = I;
    for (; I < N && IsDigit(Cell[I]); ++I) {
    }
    if (I == Exponent)
      return TNumberRead::Unreadable;
  }
  if (I != N)
    return TNumberRead::Unreadable;
  // The text is one the file's reading takes too: it reads it exactly, in any locale, and
  // gives the default for a value too large to be finite.
  Value = XMLTextToFloat(Cell, std::numeric_limits<double>::quiet_NaN());
  return std::isfinite(Value) ? TNumberRead::Number : TNumberRead::NotFinite;
}

// A data line's year, after the years read before it; what is wrong with it otherwise.
std::optional<std::string> ReadYear(std::string_view Cell, const std::vector<int>& Before,
                                    int& Year) {
  Year = 0;
  if (IsWholeNumber(Cell))
    for (const char C : Cell)
      Year = std::min(Year * 10 + (C - '0'), MaxYear + 1);
  if (Year < MinYear || Year > MaxYear)
    return "expected a year, a whole number from " + std::to_string(MinYear) + " to " +
           std::to_string(MaxYear) + ", found " +
           (Cell.empty() ? std::string("an empty cell") : Shown(Cell));
  if (!Before.empty() && Year <= Before.back())
    return "expected a year after " + std::to_string(Before.back()) + ", found " +
           std::to_string(Year);
  return std::nullopt;
}

// A value cell's number; what is wrong with it otherwise.
std::optional<std::string> ReadValue(std::string_view Cell, bool DecimalComma, double& Value) {
  switch (ReadNumber(Cell, DecimalComma, Value)) {
  case TNumberRead::Number:
    return std::nullopt;
  case TNumberRead::Empty:
    return "expected a number, found an empty cell";
  case TNumberRead::Unreadable:
    return "expected a number, found " + Shown(Cell);
  case TNumberRead::NotFinite:
    break;
  }
  return "expected a finite number, found " + Shown(Cell);
}

enum class TStep { Record, End, Refused };

// Splits the text into records of cells, one record per call, skipping blank lines.
class TRecordReader {
public:
  explicit TRecordReader(std::string_view Text) : FText(Text) {}

  TStep Next(TCsvError& Error);
  // The line the record last read starts on.
  int Line() const { return FRecordLine; }
  // Cells past this many are checked and counted, but not kept: a line that long is refused.
  void KeepCells(std::size_t Most) { FKept = Most; }
  std::size_t CellCount() const { return FCount; }
  // Cell I, I below the cells kept.
  std::string_view Cell(std::size_t I) const {
    const TCell& C = FCells[I];
    return {(C.Unescaped ? FScratch.data() : FText.data()) + C.Begin, C.Size};
  }
  // A value cell already read as a plain number on the way, or nullptr.
  const double* CellNumber(std::size_t I) const {
    return FCells[I].Read ? &FCells[I].Value : nullptr;
  }
  char Separator() const { return FSeparator; }
  // How many records of Cells cells may follow: at most the lines left (give or take a few
  // where line ends are mixed), and no more than the bytes left could hold, blank lines being
  // free.
  std::size_t RecordsLeft(std::size_t Cells) const {
    return std::min(LinesLeft(), (FText.size() - FPos) / (2 * Cells) + 1);
  }
  std::size_t LinesLeft() const {
    const auto Count = [this](char C) {
      std::size_t Found = 0;
      const char* const End = FText.data() + FText.size();
      for (const char* P = FText.data() + FPos;
           (P = static_cast<const char*>(std::memchr(P, C, static_cast<std::size_t>(End - P))));
           ++P)
        ++Found;
      return Found;
    };
    const std::size_t Feeds = Count('\n');
    return (Feeds > 0 ? Feeds : Count('\r')) + 1;
  }

private:
  // Where a cell's text lies: in the text, or in the scratch when its quotes were undoubled.
  struct TCell {
    std::size_t Begin = 0;
    std::size_t Size = 0;
    bool Unescaped = false;
    bool Read = false;
    double Value = 0;
  };
  enum TKind : unsigned char { Ordinary, Separating, LineEnd, Quote };

  void ChooseSeparator();
  bool Trimmed(char C) const { return C == ' ' || (C == '\t' && FSeparator != '\t'); }
  void SkipLineEnd();
  bool ReadQuoted(TCell& Cell, TCsvError& Error);
  bool ReadPlainNumber(TCell& Cell);
  // A problem in the cell last begun.
  void Refuse(TCsvError& Error, std::string Message) const {
    Error = {FRecordLine, ClampToInt(FCount), std::move(Message)};
  }

  std::string_view FText;
  std::size_t FPos = 0;
  // The physical line FPos is on.
  int FLine = 1;
  int FRecordLine = 0;
  // Decided by the first line that is not blank.
  char FSeparator = 0;
  bool FDecimalComma = false;
  TKind FKinds[256] = {};
  std::vector<TCell> FCells;
  std::size_t FCount = 0;
  std::size_t FKept = MaxEnsembleMembers + std::size_t{2};
  TCell FUnkept;
  std::string FScratch;
};

void TRecordReader::ChooseSeparator() {
  const std::size_t End = std::min(FText.find_first_of("\r\n", FPos), FText.size());
  const std::string_view Line = FText.substr(FPos, End - FPos);
  FSeparator = Line.find(';') != std::string_view::npos    ? ';'
               : Line.find('\t') != std::string_view::npos ? '\t'
                                                           : ',';
  FDecimalComma = FSeparator != ',';
  FKinds[static_cast<unsigned char>(FSeparator)] = Separating;
  FKinds[static_cast<unsigned char>('\r')] = LineEnd;
  FKinds[static_cast<unsigned char>('\n')] = LineEnd;
  FKinds[static_cast<unsigned char>('"')] = Quote;
}

// CR LF is one line break, CR and LF alone one each.
void TRecordReader::SkipLineEnd() {
  if (FText[FPos++] == '\r' && FPos < FText.size() && FText[FPos] == '\n')
    ++FPos;
  ++FLine;
}

TStep TRecordReader::Next(TCsvError& Error) {
  const char* const T = FText.data();
  const std::size_t N = FText.size();
  for (;;) {
    std::size_t P = FPos;
    while (P < N && (T[P] == ' ' || T[P] == '\t'))
      ++P;
    if (P == N) {
      FPos = N;
      return TStep::End;
    }
    if (T[P] != '\r' && T[P] != '\n')
      break;
    FPos = P;
    SkipLineEnd();
  }
  if (!FSeparator)
    ChooseSeparator();
  FRecordLine = FLine;
  FCells.clear();
  FCount = 0;
  FScratch.clear();
  for (;;) {
    while (FPos < N && Trimmed(T[FPos]))
      ++FPos;
    // Filled where it stands: a copy made in passing would be read back before it is written.
    TCell& Cell = ++FCount <= FKept ? FCells.emplace_back() : (FUnkept = TCell());
    Cell.Begin = FPos;
    if (FCount > 1 && ReadPlainNumber(Cell)) {
      // Nearly every value cell: read in the pass that finds its end.
    } else if (FPos < N && T[FPos] == '"') {
      if (!ReadQuoted(Cell, Error))
        return TStep::Refused;
      while (FPos < N && Trimmed(T[FPos]))
        ++FPos;
      if (FPos < N && FKinds[static_cast<unsigned char>(T[FPos])] != Separating &&
          FKinds[static_cast<unsigned char>(T[FPos])] != LineEnd) {
        const std::size_t Stop = std::min(FText.find_first_of("\r\n", FPos), N);
        Refuse(Error, "expected " + SeparatorName(FSeparator) +
                          " or the end of the line after the closing quote, found " +
                          Shown(FText.substr(FPos, Stop - FPos)));
        return TStep::Refused;
      }
    } else {
      std::size_t P = FPos;
      while (P < N && FKinds[static_cast<unsigned char>(T[P])] == Ordinary)
        ++P;
      if (P < N && T[P] == '"') {
        Refuse(Error, "expected a quote only around a whole cell, found one inside the cell");
        return TStep::Refused;
      }
      std::size_t End = P;
      while (End > FPos && Trimmed(T[End - 1]))
        --End;
      Cell.Size = End - FPos;
      FPos = P;
    }
    if (FPos < N && T[FPos] == FSeparator) {
      ++FPos;
      continue;
    }
    if (FPos < N)
      SkipLineEnd();
    return TStep::Record;
  }
}

// A number of up to 19 digits without an exponent, ending where the cell ends, at FPos: read
// then and there, and true. Anything else is left to the cell's general reading.
bool TRecordReader::ReadPlainNumber(TCell& Cell) {
  // The powers of ten a double holds exactly.
  static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* const T = FText.data();
  const std::size_t N = FText.size();
  std::size_t P = FPos;
  bool Negative = false;
  if (P < N && (T[P] == '-' || T[P] == '+'))
    Negative = T[P++] == '-';
  std::uint64_t Mantissa = 0;
  std::size_t Digits = 0, Fraction = 0;
  for (; P < N && IsDigit(T[P]); ++P, ++Digits)
    Mantissa = Mantissa * 10 + static_cast<std::uint64_t>(T[P] - '0');
  if (P < N && (T[P] == '.' || (T[P] == ',' && FDecimalComma)))
    for (++P; P < N && IsDigit(T[P]); ++P, ++Fraction)
      Mantissa = Mantissa * 10 + static_cast<std::uint64_t>(T[P] - '0');
  Digits += Fraction;
  if (Digits == 0 || Digits > 19 || Mantissa > (std::uint64_t{1} << 53) ||
      (P < N && FKinds[static_cast<unsigned char>(T[P])] != Separating &&
       FKinds[static_cast<unsigned char>(T[P])] != LineEnd))
    return false;
  // Both exact, so the one division rounds as the exact reading does.
  const double Value = static_cast<double>(Mantissa) / PowersOfTen[Fraction];
  Cell.Size = P - FPos;
  Cell.Read = true;
  Cell.Value = Negative ? -Value : Value;
  FPos = P;
  return true;
}

// From the opening quote at FPos to just past the closing one. Line breaks inside count.
bool TRecordReader::ReadQuoted(TCell& Cell, TCsvError& Error) {
  const char* const T = FText.data();
  const std::size_t N = FText.size();
  const std::size_t Begin = ++FPos;
  bool Doubled = false;
  std::size_t End;
  for (;;) {
    std::size_t P = FPos;
    for (; P < N && T[P] != '"'; ++P)
      if (T[P] == '\r' || (T[P] == '\n' && T[P - 1] != '\r'))
        ++FLine;
    if (P == N) {
      Refuse(Error, "expected a closing quote, found the end of the table");
      return false;
    }
    if (P + 1 < N && T[P + 1] == '"') {
      Doubled = true;
      FPos = P + 2;
      continue;
    }
    End = P;
    FPos = P + 1;
    break;
  }
  if (!Doubled) {
    Cell.Begin = Begin;
    Cell.Size = End - Begin;
    return true;
  }
  Cell.Begin = FScratch.size();
  Cell.Unescaped = true;
  for (std::size_t I = Begin; I < End; ++I) {
    FScratch += T[I];
    if (T[I] == '"')
      ++I;
  }
  Cell.Size = FScratch.size() - Cell.Begin;
  return true;
}

// The table's records in order, checked as they come; Series asks for exactly two columns.
bool ReadTable(std::string_view Bytes, bool Series, TCsvEnsemble& Table, TCsvError& Error) {
  if (!IsUtf8(Bytes)) {
    Error = {0, 0, "the table is not UTF-8 text"};
    return false;
  }
  if (Bytes.substr(0, Bom.size()) == Bom)
    Bytes.remove_prefix(Bom.size());
  TRecordReader Records(Bytes);
  std::size_t Columns = 0;
  bool DecimalComma = false;
  for (;;) {
    const TStep Step = Records.Next(Error);
    if (Step == TStep::Refused)
      return false;
    if (Step == TStep::End)
      break;
    const int Line = Records.Line();
    const std::size_t Count = Records.CellCount();
    auto Refuse = [&](std::size_t Column, std::string Message) {
      Error = {Line, ClampToInt(Column), std::move(Message)};
      return false;
    };
    if (Columns == 0) {
      if (Series && Count != 2)
        return Refuse(0, "expected 2 columns, a year and a value, found " + std::to_string(Count));
      if (Count < 2)
        return Refuse(0, "expected a year column and at least one value column, found 1 column");
      if (Count > MaxEnsembleMembers + std::size_t{1})
        return Refuse(0, "expected at most " + std::to_string(MaxEnsembleMembers + 1) +
                             " columns, a year and " + std::to_string(MaxEnsembleMembers) +
                             " futures, found " + std::to_string(Count));
      Columns = Count;
      Records.KeepCells(Columns);
      DecimalComma = Records.Separator() != ',';
      const bool Header = !IsWholeNumber(Records.Cell(0));
      Table.Names.reserve(Count - 1);
      // Room for the values at once: a large table would otherwise be copied as it grows.
      const std::size_t Rows = Records.RecordsLeft(Count);
      Table.Years.reserve(Rows);
      Table.Values.reserve(Rows * (Count - 1));
      for (std::size_t C = 1; C < Count; ++C) {
        const std::string_view Name = Header ? Records.Cell(C) : std::string_view();
        Table.Names.push_back(IsOnlyWhiteSpace(Name) ? DefaultMemberName(ClampToInt(C))
                                                     : std::string(Name));
      }
      if (Header)
        continue;
    } else if (Count != Columns) {
      return Refuse(0, "expected " + std::to_string(Columns) +
                           " cells, as on the first line, found " + std::to_string(Count));
    }

    int Year = 0;
    if (std::optional<std::string> Problem = ReadYear(Records.Cell(0), Table.Years, Year))
      return Refuse(1, std::move(*Problem));

    const std::size_t Row = Table.Values.size();
    Table.Values.resize(Row + Columns - 1);
    double* Values = Table.Values.data() + Row;
    for (std::size_t C = 1; C < Columns; ++C) {
      if (const double* Read = Records.CellNumber(C)) {
        Values[C - 1] = *Read;
        continue;
      }
      if (std::optional<std::string> Problem =
              ReadValue(Records.Cell(C), DecimalComma, Values[C - 1]))
        return Refuse(C + 1, std::move(*Problem));
    }
    Table.Years.push_back(Year);
  }
  if (Table.Years.empty()) {
    Error = {0, 0, "expected a line with a year and its values, found none"};
    return false;
  }
  return true;
}

} // namespace

std::string CsvErrorText(const TCsvError& Error, std::string_view Line) {
  std::string Text;
  if (Error.Line > 0)
    Text = std::string(Line) + " " + std::to_string(Error.Line);
  if (Error.Column > 0)
    Text += (Text.empty() ? "column " : ", column ") + std::to_string(Error.Column);
  return Text.empty() ? Error.Message : Text + ": " + Error.Message;
}

bool ReadCsvSeries(std::string_view Bytes, TCsvSeries& Table, TCsvError& Error) {
  TCsvEnsemble Read;
  if (!ReadTable(Bytes, true, Read, Error))
    return false;
  // With one value column the values stand year by year, as a series holds them.
  Table.Years = std::move(Read.Years);
  Table.Values = std::move(Read.Values);
  return true;
}

bool ReadSeriesRows(std::span<const TSeriesRow> Rows, TCsvSeries& Table, TCsvError& Error) {
  TCsvSeries Read;
  for (std::size_t R = 0; R < Rows.size(); ++R) {
    const std::string_view YearCell = TrimSpacesAndTabs(Rows[R].Year);
    const std::string_view ValueCell = TrimSpacesAndTabs(Rows[R].Value);
    if (YearCell.empty() && ValueCell.empty())
      continue;
    const int Row = ClampToInt(R + 1);
    int Year = 0;
    if (std::optional<std::string> Problem = ReadYear(YearCell, Read.Years, Year)) {
      Error = {Row, 1, std::move(*Problem)};
      return false;
    }
    double Value = 0;
    // A cell stands alone: a comma in it can only be a decimal one.
    if (std::optional<std::string> Problem = ReadValue(ValueCell, true, Value)) {
      Error = {Row, 2, std::move(*Problem)};
      return false;
    }
    Read.Years.push_back(Year);
    Read.Values.push_back(Value);
  }
  if (Read.Years.empty()) {
    Error = {0, 0, "expected a row with a year and its value, found none"};
    return false;
  }
  Table = std::move(Read);
  return true;
}

std::string CsvNumberText(double Value) {
  char Text[32];
  const auto Result = std::to_chars(Text, Text + sizeof Text, Value);
  return std::string(Text, Result.ptr);
}

bool ReadCsvEnsemble(std::string_view Bytes, TCsvEnsemble& Table, TCsvError& Error) {
  TCsvEnsemble Read;
  if (!ReadTable(Bytes, false, Read, Error))
    return false;
  Table = std::move(Read);
  return true;
}

std::optional<double> ParseCsvNumber(std::string_view Cell, bool DecimalComma) {
  double Value = 0;
  if (ReadNumber(Cell, DecimalComma, Value) != TNumberRead::Number)
    return std::nullopt;
  return Value;
}

std::optional<double> ParseNumberOption(std::string_view Text) {
  return ParseCsvNumber(TrimSpacesAndTabs(Text), false);
}

std::string DefaultMemberName(int K) {
  return "Future " + std::to_string(K);
}
