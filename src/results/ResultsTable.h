// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Evaluation.h"
#include "formats/NumberText.h"
#include "project/ProjectDocument.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Rows of cell texts, as the result grids show them and the CSV file holds them.
using TTextTable = std::vector<std::vector<std::string>>;

// The nine quantities of the summary of alternatives, in block order.
extern const char* const ResultsTableLabels[9];

// The summary's results table: row 0 the years from column 3; then nine blocks of one row
// per alternative with an empty column 0, the label, the name and the values by year
// (gated impact rule). Its cells are made when asked for, from a copy of the project, so
// that a table of many alternatives over many years is never held whole.
class TResultsTable {
public:
  using TRecords = std::vector<TYearEvaluation>;

  // The shape alone, as the summary shows it before a refresh: labels and years, empty
  // names and values.
  TResultsTable(int Alternatives, int FirstYear, int LastYear);
  explicit TResultsTable(std::shared_ptr<const TProjectDocument> Project,
                         char DecimalSeparator = '.');

  int AlternativeCount() const { return FAlternatives; }
  int FirstYear() const { return FFirstYear; }
  int LastYear() const { return FLastYear; }
  int RowCount() const { return FAlternatives * 9 + 1; }
  int ColumnCount() const { return YearCount() + 3; }
  int YearCount() const { return FLastYear >= FFirstYear ? FLastYear - FFirstYear + 1 : 0; }
  // The project the values come from; none for the shape alone.
  const std::shared_ptr<const TProjectDocument>& Project() const { return FProject; }

  const std::string& AlternativeName(int Alternative) const;
  void SetAlternativeName(int Alternative, std::string Name);

  std::string Cell(int Row, int Column) const;
  std::vector<std::string> Row(int Row) const;
  // One CSV line (ended by CR LF) of the row; the second form with the evaluation of the
  // row's alternative at hand (none: empty values).
  void AppendCsvLine(int Row, std::string& Out) const;
  void AppendCsvLine(int Row, const TRecords* Records, std::string& Out) const;

  // An alternative's evaluation; the last few asked for are kept.
  std::shared_ptr<const TRecords> Evaluation(int Alternative) const;

private:
  // A value cell: block Q of the year's record.
  TFixedChars ValueChars(int Block, const TYearEvaluation& E) const;

  std::shared_ptr<const TProjectDocument> FProject;
  char FDecimalSeparator = '.';
  int FAlternatives = 0;
  int FFirstYear = 0;
  int FLastYear = -1;
  std::vector<std::string> FNames;
  mutable std::vector<std::pair<int, std::shared_ptr<const TRecords>>> FRecent;
};

TTextTable BuildResultsTable(const TProjectDocument& Project, char DecimalSeparator = '.');

// The table as a spreadsheet file, as CsvFileBytes(BuildResultsTable(...)) gives it, streamed:
// each alternative is evaluated once and its rows of later blocks wait, up to SpillLimit bytes
// a block, in memory and beyond that in a scratch file beside the target.
bool SaveResultsCsv(const TResultsTable& Table, const std::string& FileName, TFileError& Error,
                    std::size_t SpillLimit = std::size_t{1} << 20);

// The comparison-by-year table for one year: ten rows (ungated impact rule, cumulative
// costs from the first year through Year).
TTextTable BuildComparisonTable(const TProjectDocument& Project, int Year,
                                char DecimalSeparator = '.');

// The colour of an alternative in the comparison by year: seven fixed colours, then ten
// more, distinct from them, in turn.
TColor AlternativeColor(int Index);

// One CSV field: empty as "", quotes doubled, quoted when it holds a quote, comma or break.
std::string CsvField(std::string_view Text);
void AppendCsvField(std::string_view Text, std::string& Out);
// Lines of comma-separated fields, each ended by CR LF; no byte-order mark.
std::string CsvLines(const TTextTable& Table);
// The spreadsheet file: UTF-8 byte-order mark, then the lines.
std::string CsvFileBytes(const TTextTable& Table);
bool SaveCsvFile(const TTextTable& Table, const std::string& FileName, TFileError& Error);
