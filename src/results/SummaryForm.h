// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SummaryChartGrid.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QModelIndex;
class QPushButton;
class QSplitter;
class QTableView;
class QTableWidget;
class TMiniChart;
class TProjectDocument;
class TResultsGridModel;
class TResultsGroupModel;
class TResultsTable;

// The summary of alternatives: a grid with four small charts per alternative (measures,
// performance, cost, impact) over the whole year range, and below it the table of results
// by quantity and year, which can be grouped by quantity and saved for a spreadsheet.
// Alternatives are 0-based; the charts of alternative a sit in chart-grid row a + 1, whose
// row 0 holds the headers. The results table's row 0 holds the years and its column 0 is
// the empty fixed column. Both show what is on screen only: charts are made for the rows in
// view, cells when they are painted.
class TSummaryForm : public QWidget, public TSummaryChartLayout {
  Q_OBJECT
public:
  explicit TSummaryForm(QWidget* Parent = nullptr);
  ~TSummaryForm() override;

  // The project shown; it outlives the view.
  void SetProject(const TProjectDocument* Project) { FProject = Project; }

  int AlternativeCount() const;
  void SetAlternativeCount(int Value);
  int FirstYear() const { return FFirstYear; }
  int LastYear() const { return FLastYear; }
  void SetFirstLastYear(int FirstYear, int LastYear);
  void ShowHeaders();
  void SetAlternativeName(int Alternative, const QString& Caption);
  double MaxPressureValue() const { return AdvStringGrid1->MaxPressureValue(); }
  void SetMaxPressureValue(double Value) { AdvStringGrid1->SetMaxPressureValue(Value); }
  double MaxCostsValue() const { return AdvStringGrid1->MaxCostsValue(); }
  void SetMaxCostsValue(double Value) { AdvStringGrid1->SetMaxCostsValue(Value); }

  // Used from the next clearing or filled chart on.
  void SetColorSufficientCapacity(TColor Value) { Colors().SufficientCapacity = Value; }
  void SetColorInSufficientCapacity(TColor Value) { Colors().InSufficientCapacity = Value; }
  void SetColorPressure(TColor Value) { Colors().Pressure = Value; }
  void SetColorYearlyCosts(TColor Value) { Colors().YearlyCosts = Value; }
  void SetColorCummulativeCost(TColor Value) { Colors().CummulativeCost = Value; }
  void SetColorCoBenefits(TColor Value) { Colors().CoBenefits = Value; }
  void SetColorPopulationImpact(TColor Value) { Colors().PopulationImpact = Value; }
  void SetColorAssetsImpact(TColor Value) { Colors().AssetsImpact = Value; }

  void ClearMeasures(int Alternative) { AdvStringGrid1->ClearMeasures(Alternative); }
  void ClearPerformance(int Alternative) { AdvStringGrid1->ClearPerformance(Alternative); }
  void ClearCost(int Alternative) { AdvStringGrid1->ClearCost(Alternative); }
  void ClearImpact(int Alternative) { AdvStringGrid1->ClearImpact(Alternative); }
  void FreeChartsFromRow(int Row) { AdvStringGrid1->FreeChartsFromRow(Row); }

  // Takes a copy of the project for the charts and the table, refills the charts on screen,
  // each series in one step, and leaves the table ungrouped.
  void UpdateComparison(const TProjectDocument& Project, const TSummaryColors& Colors,
                        double MaxPressureValue, double MaxCostsValue);

  void CheckBox1Click();
  void ButtonGroupClick();
  void ButtonUngroupClick();
  void ButtonSaveForExcelClick();

  // The chart in a chart-grid cell (row >= 1, column 1..4); none while that row is off screen.
  TMiniChart* Chart(int Row, int Column) const { return AdvStringGrid1->Chart(Row, Column); }
  QTableWidget* ChartGrid() const { return AdvStringGrid1; }
  QTableView* ResultsGrid() const { return AdvStringGrid2; }

  // The results table in its block layout, whether grouped or not.
  int ResultsRowCount() const;
  int ResultsColumnCount() const;
  QString ResultsCell(int Row, int Column) const;
  // The rows as shown, top to bottom, without hidden ones: a group header gives its label
  // alone, any other row the texts of its shown columns after the fixed column 0.
  QList<QStringList> VisibleResultsRows() const;
  bool IsGrouped() const;
  int GroupCount() const;
  bool IsGroupExpanded(int Group) const;
  void SetGroupExpanded(int Group, bool Expanded);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TSummaryColors& Colors() { return AdvStringGrid1->Colors(); }
  // A table of the new shape: the project's when it has that shape, else one without values
  // that keeps the names it can.
  void Reshape(int Alternatives, int FirstYear, int LastYear);
  void SetTable(std::shared_ptr<TResultsTable> Table);
  void GroupResults();
  void UngroupResults();
  void ResultsClicked(const QModelIndex& Index);
  void ToggleGroupAtRow(int ViewRow);

  TSummaryChartGrid* AdvStringGrid1;
  QGroupBox* GroupBoxTable;
  QCheckBox* CheckBox1;
  QPushButton* ButtonSaveForExcel;
  QPushButton* ButtonGroup;
  QPushButton* ButtonUngroup;
  QSplitter* Splitter1;
  QTableView* AdvStringGrid2;
  TResultsGridModel* FResults;
  TResultsGroupModel* FGroups;
  bool FSplitterPlaced = false;

  int FFirstYear = 2019;
  int FLastYear = 2100;
  const TProjectDocument* FProject = nullptr;
};
