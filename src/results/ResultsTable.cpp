// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsTable.h"

#include "formats/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// One label per block of rows, in block order; ValueChars uses the same block numbers 0 to 8.
const char* const ResultsTableLabels[9] = {"Pressure",
                                           "Capacity",
                                           "Excess",
                                           "Costs",
                                           "Cum Cost",
                                           "Pop Impact [fraction]",
                                           "Pop Impact [actual]",
                                           "Asset Impact [fraction]",
                                           "Asset Impact [actual]"};

namespace {

// Evaluations kept for cells asked for one by one: enough for the rows on screen.
constexpr std::size_t RecentEvaluations = 16;

} // namespace

// A table without a project: negative counts become 0, and every value cell is empty because
// Evaluation returns null.
TResultsTable::TResultsTable(int Alternatives, int FirstYear, int LastYear)
    : FAlternatives(std::max(Alternatives, 0)), FFirstYear(FirstYear), FLastYear(LastYear),
      FNames(static_cast<std::size_t>(FAlternatives)) {}

// The names are copied, so renaming an alternative in the table does not change the project.
TResultsTable::TResultsTable(std::shared_ptr<const TProjectDocument> Project, char DecimalSeparator)
    : FProject(std::move(Project)), FDecimalSeparator(DecimalSeparator),
      FAlternatives(FProject->Measures.AlternativesCount()), FFirstYear(FProject->FirstYear()),
      FLastYear(FProject->LastYear()) {
  for (int A = 0; A < FAlternatives; ++A)
    FNames.push_back(FProject->Measures.AlternativeName(A));
}

const std::string& TResultsTable::AlternativeName(int Alternative) const {
  return FNames[static_cast<std::size_t>(Alternative)];
}

void TResultsTable::SetAlternativeName(int Alternative, std::string Name) {
  if (Alternative >= 0 && Alternative < FAlternatives)
    FNames[static_cast<std::size_t>(Alternative)] = std::move(Name);
}

// A most-recently-used list of whole evaluations, up to RecentEvaluations entries, mutable so
// const Cell calls can fill it. The shared pointer keeps the records alive for the caller even if
// the entry is evicted later.
std::shared_ptr<const TResultsTable::TRecords> TResultsTable::Evaluation(int Alternative) const {
  if (!FProject || Alternative < 0 || Alternative >= FAlternatives)
    return nullptr;
  for (std::size_t I = 0; I < FRecent.size(); ++I)
    if (FRecent[I].first == Alternative) {
      std::rotate(FRecent.begin(), FRecent.begin() + static_cast<std::ptrdiff_t>(I),
                  FRecent.begin() + static_cast<std::ptrdiff_t>(I) + 1);
      return FRecent.front().second;
    }
  auto Records = std::make_shared<const TRecords>(
      EvaluateAlternative(FProject->EvaluationSource(), Alternative, TImpactRule::Gated));
  // When the list is full, the least recently used entry at the back makes room.
  if (FRecent.size() == RecentEvaluations)
    FRecent.pop_back();
  FRecent.insert(FRecent.begin(), {Alternative, Records});
  return Records;
}

TFixedChars TResultsTable::ValueChars(int Block, const TYearEvaluation& E) const {
  const char Separator = FDecimalSeparator;
  // The block picks the field and format. Block 0 shows DecreasedPressure under the label
  // "Pressure".
  switch (Block) {
  case 0:
    return FixedChars(E.DecreasedPressure, 2, Separator);
  case 1:
    return FixedChars(E.CopingCapacity, 2, Separator);
  case 2:
    return FixedChars(E.Excess, 2, Separator);
  case 3:
    return FixedChars(E.YearlyCosts, 2, Separator);
  case 4:
    return FixedChars(E.CumulativeCosts, 2, Separator);
  case 5:
    return FixedChars(E.PopulationImpact, 2, Separator);
  case 6:
    // Fraction times the project's range value, rounded to a whole number and printed with no
    // decimals, so no separator is needed.
    return FixedChars(RoundToWhole(E.PopulationImpact * FProject->CaseInfo.PopulationRangeValue()),
                      0);
  case 7:
    return FixedChars(E.AssetsImpact, 2, Separator);
  default:
    // Block 8, and any higher block, is rounded to a whole number but still printed with two
    // decimals, such as 1234.00.
    return FixedChars(RoundToWhole(E.AssetsImpact * FProject->CaseInfo.AssetsRangeValue()), 2,
                      Separator);
  }
}

std::string TResultsTable::Cell(int Row, int Column) const {
  if (Row < 0 || Row >= RowCount() || Column < 1 || Column >= ColumnCount())
    return {};
  // Row 0 holds the years from column 3 on: column 3 is FFirstYear, column 4 the year after.
  if (Row == 0)
    return Column >= 3 ? IntToXMLText(FFirstYear + static_cast<long long>(Column - 3))
                       : std::string();
  // Rows run block by block, the alternatives repeating within each block. With 4 alternatives,
  // row 6 is block 1 ("Capacity") for alternative 1.
  const int Block = (Row - 1) / FAlternatives;
  const int Alternative = (Row - 1) % FAlternatives;
  if (Column == 1)
    return ResultsTableLabels[Block];
  if (Column == 2)
    return AlternativeName(Alternative);
  const auto Records = Evaluation(Alternative);
  if (!Records)
    return {};
  // Column 3 + K reads the record at index K, the evaluation for year FFirstYear + K.
  return std::string(ValueChars(Block, (*Records)[static_cast<std::size_t>(Column - 3)]).View());
}

std::vector<std::string> TResultsTable::Row(int Row) const {
  // Column 0 is never filled and stays empty.
  std::vector<std::string> Cells(static_cast<std::size_t>(ColumnCount()));
  for (int C = 1; C < ColumnCount(); ++C)
    Cells[static_cast<std::size_t>(C)] = Cell(Row, C);
  return Cells;
}

void TResultsTable::AppendCsvLine(int Row, std::string& Out) const {
  std::shared_ptr<const TRecords> Records;
  // Row 0 and tables without alternatives have no records; data rows use the cache.
  if (Row > 0 && FAlternatives > 0)
    Records = Evaluation((Row - 1) % FAlternatives);
  AppendCsvLine(Row, Records.get(), Out);
}

void TResultsTable::AppendCsvLine(int Row, const TRecords* Records, std::string& Out) const {
  // The fixed column 0 is always empty.
  Out += "\"\"";
  if (Row == 0) {
    // Row 0 leaves the label and name fields empty, then lists the years unquoted.
    Out += ",\"\",\"\"";
    for (int K = 0; K < YearCount(); ++K) {
      Out += ',';
      Out += IntToXMLChars(FFirstYear + static_cast<long long>(K)).View();
    }
  } else {
    const int Block = (Row - 1) / FAlternatives;
    Out += ',';
    AppendCsvField(ResultsTableLabels[Block], Out);
    Out += ',';
    AppendCsvField(AlternativeName((Row - 1) % FAlternatives), Out);
    // A number holds no character to quote but, maybe, the separator.
    const bool Plain = FDecimalSeparator != ',' && FDecimalSeparator != '"' &&
                       FDecimalSeparator != '\r' && FDecimalSeparator != '\n';
    for (int K = 0; K < YearCount(); ++K) {
      Out += ',';
      if (!Records) {
        Out += "\"\"";
        continue;
      }
      const TFixedChars Value = ValueChars(Block, (*Records)[static_cast<std::size_t>(K)]);
      // When the separator can't break a CSV field, a number is written without quotes.
      if (Plain)
        Out += Value.View();
      else
        AppendCsvField(Value.View(), Out);
    }
  }
  Out += "\r\n";
}

TTextTable BuildResultsTable(const TProjectDocument& Project, char DecimalSeparator) {
  // The table needs shared ownership, so the project is copied for the table's lifetime.
  const TResultsTable Table(std::make_shared<const TProjectDocument>(Project), DecimalSeparator);
  TTextTable Rows;
  for (int R = 0; R < Table.RowCount(); ++R)
    Rows.push_back(Table.Row(R));
  return Rows;
}

bool SaveResultsCsv(const TResultsTable& Table, const std::string& FileName, TFileError& Error,
                    std::size_t SpillLimit) {
  // The file holds all alternatives' block-0 lines, then their block-1 lines, and so on, but each
  // alternative is evaluated only once. Its nine lines go to nine buffers, and every buffer
  // reaching SpillLimit is flushed, which bounds memory use.
  TSafeFileWriter Writer;
  if (!Writer.Open(FileName, Error))
    return false;
  // The rows of block 0 go straight out; those of the later blocks wait their turn.
  struct TWaiting {
    std::string Bytes;
    TScratchFile Scratch;
  };
  std::vector<TWaiting> Blocks(9);
  auto Hold = [&](TWaiting& Block, bool Always) {
    // Below the limit the bytes stay in memory, unless Always forces a flush.
    if (Block.Bytes.size() < SpillLimit && !Always)
      return true;
    // Block 0 comes first in the file, so it goes straight to the writer and never needs a scratch
    // file.
    if (&Block == &Blocks[0]) {
      Writer.Write(Block.Bytes);
    } else {
      // A scratch file is opened the first time its block spills.
      if (!Block.Scratch.IsOpen() && !Block.Scratch.Open(FileName))
        return false;
      Block.Scratch.Write(Block.Bytes);
    }
    Block.Bytes.clear();
    return true;
  };
  auto Failed = [&](int Code) {
    // The error text comes from the scratch file's error code.
    Error = {FileName, std::strerror(Code)};
    return false;
  };

  // The UTF-8 byte order mark, then the year line.
  Blocks[0].Bytes = "\xEF\xBB\xBF";
  Table.AppendCsvLine(0, nullptr, Blocks[0].Bytes);
  const int N = Table.AlternativeCount();
  for (int A = 0; A < N; ++A) {
    std::shared_ptr<const TResultsTable::TRecords> Records;
    if (Table.Project())
      Records = std::make_shared<const TResultsTable::TRecords>(
          EvaluateAlternative(Table.Project()->EvaluationSource(), A, TImpactRule::Gated));
    for (int Q = 0; Q < 9; ++Q) {
      TWaiting& Block = Blocks[static_cast<std::size_t>(Q)];
      // Q * N + A + 1 is the same row number that Cell uses for block Q and alternative A.
      Table.AppendCsvLine(Q * N + A + 1, Records.get(), Block.Bytes);
      if (!Hold(Block, false))
        return Failed(Block.Scratch.Error());
    }
  }
  // Blocks are appended in order 0 to 8; a spilled block first flushes its remaining bytes, then
  // is copied from its scratch file.
  for (TWaiting& Block : Blocks) {
    if (Block.Scratch.IsOpen()) {
      if (!Hold(Block, true))
        return Failed(Block.Scratch.Error());
      Writer.WriteFrom(Block.Scratch);
    } else {
      Writer.Write(Block.Bytes);
    }
    // Assigning an empty string frees the buffer, unlike clear.
    Block.Bytes = std::string();
  }
  return Writer.Commit(Error);
}

TTextTable BuildComparisonTable(const TProjectDocument& Project, int Year, char DecimalSeparator) {
  const int N = Project.Measures.AlternativesCount();
  const std::string& PressureUnits = Project.CaseInfo.PressureUnits();
  const std::string& MoneyUnits = Project.CaseInfo.CostUnits();
  // One row per quantity: a label, a units column, then one column per alternative. The BarColor
  // row only gets empty cells.
  TTextTable Table = {
      {"", ""},
      {"BarColor", ""},
      {"Pressure", PressureUnits},
      {"Reduced Pressure", PressureUnits},
      {"Coping Capacity", PressureUnits},
      {"Yearly Costs", MoneyUnits},
      {"Cumulative Costs", MoneyUnits},
      {"Impact Population", "[%]"},
      {"Impact Assets", "[%]"},
      {"Co-Benefits", ""},
  };
  const TEvaluationSource Source = Project.EvaluationSource();
  auto Real = [DecimalSeparator](double Value) { return FormatFloat2(Value, DecimalSeparator); };
  for (int A = 0; A < N; ++A) {
    // One year only, with the ungated impact rule.
    const TYearEvaluation E = EvaluateYear(Source, A, Year, TImpactRule::Ungated);
    Table[0].push_back(Project.Measures.AlternativeName(A));
    Table[1].emplace_back();
    Table[2].push_back(Real(E.Pressure));
    Table[3].push_back(Real(E.DecreasedPressure));
    Table[4].push_back(Real(E.CopingCapacity));
    Table[5].push_back(Real(E.YearlyCosts));
    Table[6].push_back(Real(E.CumulativeCosts));
    Table[7].push_back(Real(E.PopulationImpact));
    Table[8].push_back(Real(E.AssetsImpact));
    Table[9].push_back(IntToXMLText(E.CoBenefits));
  }
  return Table;
}

TColor AlternativeColor(int Index) {
  // The first seven alternatives get fixed colours; later ones cycle through ten more. Index 19
  // gives Further[(19 - 7) % 10] = Further[2]. Negative indexes give black.
  static constexpr TColor First[7] = {
      RGBColor(255, 255, 0),   RGBColor(0, 0, 255),     RGBColor(255, 0, 0), RGBColor(0, 128, 0),
      RGBColor(255, 255, 255), RGBColor(128, 128, 128), RGBColor(0, 255, 0)};
  static constexpr TColor Further[10] = {RGBColor(255, 128, 0),   RGBColor(128, 0, 128),
                                         RGBColor(0, 128, 128),   RGBColor(0, 0, 128),
                                         RGBColor(128, 0, 0),     RGBColor(128, 128, 0),
                                         RGBColor(255, 128, 192), RGBColor(128, 192, 255),
                                         RGBColor(160, 80, 32),   RGBColor(0, 255, 255)};
  if (Index < 0)
    return clBlack;
  return Index < 7 ? First[Index] : Further[(Index - 7) % 10];
}

void AppendCsvField(std::string_view Text, std::string& Out) {
  // An empty field is written as a quoted empty string.
  if (Text.empty()) {
    Out += "\"\"";
    return;
  }
  // A line break inside a field would split the row.
  if (Text.find_first_of(",\"\r\n") == std::string_view::npos) {
    Out += Text;
    return;
  }
  // Inside quotes each quote is doubled: a"b becomes "a""b".
  Out += '"';
  for (const char C : Text) {
    if (C == '"')
      Out += '"';
    Out += C;
  }
  Out += '"';
}

std::string CsvField(std::string_view Text) {
  std::string Field;
  AppendCsvField(Text, Field);
  return Field;
}

// Every field goes through AppendCsvField, and every line ends in CRLF.
std::string CsvLines(const TTextTable& Table) {
  std::string Out;
  for (const auto& Row : Table) {
    for (std::size_t C = 0; C < Row.size(); ++C) {
      if (C > 0)
        Out += ',';
      AppendCsvField(Row[C], Out);
    }
    Out += "\r\n";
  }
  return Out;
}

std::string CsvFileBytes(const TTextTable& Table) {
  // The UTF-8 byte order mark goes before the lines.
  return "\xEF\xBB\xBF" + CsvLines(Table);
}

bool SaveCsvFile(const TTextTable& Table, const std::string& FileName, TFileError& Error) {
  return WriteFileSafely(FileName, CsvFileBytes(Table), Error);
}
