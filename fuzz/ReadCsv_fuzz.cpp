// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a table of yearly values, as "Import..." and the command-line tool
// do. A refused table must say why and change nothing; an accepted one must hold what a table
// may hold, read the same as a series when it has one value column, and read back the same
// when written out again.

#include "formats/CsvTable.h"
#include "formats/Years.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* What, const std::string& Detail) {
  std::fprintf(stderr, "%s\n%s\n", What, Detail.c_str());
  std::abort();
}

bool SameBits(const std::vector<double>& A, const std::vector<double>& B) {
  if (A.size() != B.size())
    return false;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (std::bit_cast<std::uint64_t>(A[I]) != std::bit_cast<std::uint64_t>(B[I]))
      return false;
  return true;
}

// The table as a spreadsheet would save it: every name quoted, values in full. The ";" after
// the first cell decides the separator, whatever the names hold.
std::string Written(const TCsvEnsemble& Table) {
  std::string Text = "Year";
  for (const std::string& Name : Table.Names) {
    Text += ";\"";
    for (const char C : Name)
      Text += C == '"' ? std::string("\"\"") : std::string(1, C);
    Text += '"';
  }
  char Number[64];
  for (std::size_t R = 0; R < Table.Years.size(); ++R) {
    Text += "\r\n" + std::to_string(Table.Years[R]);
    for (std::size_t M = 0; M < Table.MemberCount(); ++M) {
      Text += ';';
      Text.append(Number, std::to_chars(Number, Number + sizeof Number, Table.Value(R, M)).ptr);
    }
  }
  return Text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);

  TCsvEnsemble Table;
  Table.Names = {"untouched"};
  TCsvError Error;
  const bool Read = ReadCsvEnsemble(Bytes, Table, Error);
  TCsvSeries Series;
  TCsvError SeriesError;
  const bool SeriesRead = ReadCsvSeries(Bytes, Series, SeriesError);

  if (!Read) {
    if (Error.Message.empty() || Error.Line < 0 || Error.Column < 0 || CsvErrorText(Error).empty())
      Fail("refused without a reason", CsvErrorText(Error));
    if (Table.Names.size() != 1 || Table.Names[0] != "untouched" || !Table.Years.empty())
      Fail("a refused table changed the result", CsvErrorText(Error));
    if (SeriesRead)
      Fail("a series read where the ensemble was refused", CsvErrorText(Error));
    return 0;
  }

  const std::size_t Members = Table.MemberCount();
  if (Members < 1 || Members > MaxEnsembleMembers || Table.Years.empty() ||
      Table.Values.size() != Table.Years.size() * Members)
    Fail("an accepted table of the wrong shape", std::to_string(Members));
  for (std::size_t R = 0; R < Table.Years.size(); ++R)
    if (Table.Years[R] < MinYear || Table.Years[R] > MaxYear ||
        (R > 0 && Table.Years[R] <= Table.Years[R - 1]))
      Fail("years out of range or order", std::to_string(Table.Years[R]));
  for (const double Value : Table.Values)
    if (!std::isfinite(Value))
      Fail("a value that is not finite", std::to_string(Value));
  for (const std::string& Name : Table.Names)
    if (Name.find_first_not_of(" \t\r\n\v\f") == std::string::npos)
      Fail("a blank member name", Name);

  // A series is the same table with one value column.
  if (SeriesRead != (Members == 1))
    Fail("series and ensemble disagree", CsvErrorText(SeriesError));
  if (SeriesRead && (Series.Years != Table.Years || !SameBits(Series.Values, Table.Values)))
    Fail("the series reads other numbers than the ensemble", {});

  const std::string Again = Written(Table);
  TCsvEnsemble Reread;
  if (!ReadCsvEnsemble(Again, Reread, Error))
    Fail("a written table does not read back:", CsvErrorText(Error) + "\n" + Again);
  if (Reread.Names != Table.Names || Reread.Years != Table.Years ||
      !SameBits(Reread.Values, Table.Values))
    Fail("a written table reads back otherwise:", Again);

  // A number read alone is read exactly.
  if (const auto Number = ParseCsvNumber(Bytes, false)) {
    const std::string_view Text = Bytes.substr(!Bytes.empty() && Bytes[0] == '+' ? 1 : 0);
    double Exact = 0;
    const auto Parsed = std::from_chars(Text.data(), Text.data() + Text.size(), Exact);
    if (Parsed.ec == std::errc() &&
        std::bit_cast<std::uint64_t>(Exact) != std::bit_cast<std::uint64_t>(*Number))
      Fail("a number read otherwise than exactly:", std::string(Bytes));
  }
  return 0;
}
