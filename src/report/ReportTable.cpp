// SPDX-License-Identifier: GPL-3.0-or-later
// The results table, split over pages.
#include "ReportPages.h"
#include "project/ProjectDocument.h"
#include "results/ResultsTable.h"

#include <QPainter>

namespace ReportPages {

// A section opens a new page unless the cursor still stands at the body's top, which is where a
// fresh page leaves it.
void TReport::ResultsTable() {
  if (FY > BodyTop)
    NewPage();
  Heading("Results of the alternatives");
  const TCaseSettings& Case = FProject.CaseInfo;
  Paragraph(QString("Every %1 years from %2 through %3. Pressure, capacity and excess in %4, "
                    "costs in %5, impacts as a fraction of those at risk and as actual numbers.")
                .arg(10)
                .arg(FProject.FirstYear())
                .arg(FProject.LastYear())
                .arg(Q(Case.PressureUnits()), Q(Case.CostUnits())));
  const TTextTable Full = BuildResultsTable(FProject);
  const int First = FProject.FirstYear();
  const int Last = FProject.LastYear();
  std::vector<std::size_t> YearColumns;
  // Year's cells are taken from column 3 + Year - First of the full table; First 2020 and Last
  // 2100 pick 2020, 2030 … 2100, that is columns 3, 13 … 83.
  for (int Year = First; Year <= Last; Year += 10)
    YearColumns.push_back(static_cast<std::size_t>(3 + Year - First));
  // When the ten-year steps miss the last year, it is added as well: First 2020 and Last 2095 end
  // with 2090, then 2095 from column 78.
  if (Last > First && (Last - First) % 10 != 0)
    YearColumns.push_back(static_cast<std::size_t>(3 + Last - First));
  TTextTable Cells;
  for (const auto& Row : Full) {
    // Columns 1 and 2 head each row, and a row too short for a column gets an empty cell.
    std::vector<std::string> Out = {Row.size() > 1 ? Row[1] : "", Row.size() > 2 ? Row[2] : ""};
    for (std::size_t C : YearColumns)
      Out.push_back(C < Row.size() ? Row[C] : "");
    Cells.push_back(std::move(Out));
  }
  Cells[0][0] = "Quantity";
  Cells[0][1] = "Alternative";
  TTableLayout Layout;
  // Quantity and alternative repeat on every page of the wide table, and right alignment starts
  // with the year columns.
  Layout.FixedColumns = 2;
  Layout.FirstNumberColumn = 2;
  Layout.MaxColumnWidth = 120;
  Table(Cells, Layout);
}

} // namespace ReportPages
