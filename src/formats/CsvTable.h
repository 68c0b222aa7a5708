// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Tables of yearly values as spreadsheets write them: one reader for the window and the
// command-line tool. A year in the first column, values in the others, an optional header
// line naming the columns; ";", tab or "," between cells, quoted as RFC 4180 allows.

// An ensemble table holds a year column and at most this many value columns.
inline constexpr int MaxEnsembleMembers = 100000;

// Why a table was refused. Line and Column count from 1; 0 where they do not apply. A line is
// a physical line of the file (header and blank lines included); a record whose quoted cell
// spans lines is named by the line it starts on.
struct TCsvError {
  int Line = 0;
  int Column = 0;
  std::string Message;
};

// "line 4, column 3: expected a number, found 'abc'"; the parts that do not apply are left out.
// A table typed into cells names its rows: Line "row".
std::string CsvErrorText(const TCsvError& Error, std::string_view Line = "line");

// A table of two columns: years strictly increasing within 1..9999, finite values.
struct TCsvSeries {
  std::vector<int> Years;
  std::vector<double> Values;
};

// A table of a year column and one value column per member. The values are stored year by
// year: the members' values of Years[R] are Values[R * Names.size() ...] in column order.
struct TCsvEnsemble {
  std::vector<std::string> Names;
  std::vector<int> Years;
  std::vector<double> Values;

  std::size_t MemberCount() const { return Names.size(); }
  double Value(std::size_t Row, std::size_t Member) const {
    return Values[Row * Names.size() + Member];
  }
};

// Read the table's bytes. On a refusal they return false, fill Error and leave Table as it was.
bool ReadCsvSeries(std::string_view Bytes, TCsvSeries& Table, TCsvError& Error);
bool ReadCsvEnsemble(std::string_view Bytes, TCsvEnsemble& Table, TCsvError& Error);

// One row of a table typed cell by cell: a year and its value, as typed.
struct TSeriesRow {
  std::string Year;
  std::string Value;
};

// Such a table read as a series: the rows checked in order as a series table's data lines are,
// Line naming the row from 1. Spaces and tabs around a cell are trimmed, a row of two blank
// cells is skipped, and a decimal comma may stand for the point. On a refusal it returns false,
// fills Error and leaves Table as it was.
bool ReadSeriesRows(std::span<const TSeriesRow> Rows, TCsvSeries& Table, TCsvError& Error);
// The shortest text that a value cell reads back as exactly Value, which must be finite.
std::string CsvNumberText(double Value);

// A value cell's text, as the cell holds it once trimmed and unquoted: an optional sign,
// digits with at most one decimal point, an optional exponent; a decimal comma may stand for
// the point when DecimalComma. Finite numbers only, read exactly and whatever the locale.
std::optional<double> ParseCsvNumber(std::string_view Cell, bool DecimalComma);
// A real number given on the command line: a value cell with ".", spaces and tabs around it
// trimmed.
std::optional<double> ParseNumberOption(std::string_view Text);

// "Future K": the name of the K-th member (from 1) that has no name of its own.
std::string DefaultMemberName(int K);
