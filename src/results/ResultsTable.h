#pragma once

#include "project/ProjectDocument.h"

#include <string>
#include <string_view>
#include <vector>

// Rows of cell texts, as the result grids show them and the CSV file holds them.
using TTextTable = std::vector<std::vector<std::string>>;

// The nine quantities of the summary of alternatives, in block order.
extern const char* const ResultsTableLabels[9];

// The summary's results table: row 0 the years from column 3; then nine blocks of one row
// per alternative with an empty column 0, the label, the name and the values by year
// (gated impact rule).
TTextTable BuildResultsTable(const TProjectDocument& Project, char DecimalSeparator = '.');

// The comparison-by-year table for one year: ten rows (ungated impact rule, cumulative
// costs from the first year through Year).
TTextTable BuildComparisonTable(const TProjectDocument& Project, int Year,
                                char DecimalSeparator = '.');

// The colour of an alternative in the comparison by year: seven fixed colours, then ten
// more, distinct from them, in turn.
TColor AlternativeColor(int Index);

// One CSV field: empty as "", quotes doubled, quoted when it holds a quote, comma or break.
std::string CsvField(std::string_view Text);
// Lines of comma-separated fields, each ended by CR LF; no byte-order mark.
std::string CsvLines(const TTextTable& Table);
// The spreadsheet file: UTF-8 byte-order mark, then the lines.
std::string CsvFileBytes(const TTextTable& Table);
bool SaveCsvFile(const TTextTable& Table, const std::string& FileName, TFileError& Error);
