#pragma once

#include "project/Colors.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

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

// The chart settings colours the summary draws with, copied in at each refresh.
struct TSummaryColors {
  TColor SufficientCapacity = 0;
  TColor InSufficientCapacity = 0;
  TColor Pressure = 0;
  TColor YearlyCosts = 0;
  TColor CummulativeCost = 0;
  TColor CoBenefits = 0;
  TColor PopulationImpact = 0;
  TColor AssetsImpact = 0;
};

// The summary of alternatives: a grid with four small charts per alternative (measures,
// performance, cost, impact) over the whole year range, and below it the table of results
// by quantity and year, which can be grouped by quantity and saved for a spreadsheet.
// Alternatives are 0-based; the charts of alternative a sit in chart-grid row a + 1, whose
// row 0 holds the headers. The results table's row 0 holds the years and its column 0 is
// the empty fixed column.
class TSummaryForm : public QWidget {
  Q_OBJECT
public:
  // Chart-grid columns.
  static constexpr int MeasuresColumn = 1;
  static constexpr int PerformanceColumn = 2;
  static constexpr int CostColumn = 3;
  static constexpr int ImpactColumn = 4;
  // Series of each chart, in drawing order.
  static constexpr int GanttSeries = 0;
  static constexpr int CapacitySeries = 0;
  static constexpr int PressureSeries = 1;
  static constexpr int CapacityStateSeries = 2;
  static constexpr int CoBenefitsSeries = 0;
  static constexpr int YearlyCostsSeries = 1;
  static constexpr int CummulativeCostsSeries = 2;
  static constexpr int PopulationImpactSeries = 0;
  static constexpr int AssetsImpactSeries = 1;
  // The cost chart draws the cumulative costs divided by this, whatever the case's factor.
  static constexpr double CummulativeCostsDivisor = 20;

  explicit TSummaryForm(QWidget* Parent = nullptr);
  ~TSummaryForm() override;

  int AlternativeCount() const;
  void SetAlternativeCount(int Value);
  int FirstYear() const { return FFirstYear; }
  int LastYear() const { return FLastYear; }
  void SetFirstLastYear(int FirstYear, int LastYear);
  void ShowHeaders();
  void SetAlternativeName(int Alternative, const QString& Caption);
  double MaxPressureValue() const { return FMaxPressureValue; }
  void SetMaxPressureValue(double Value);
  double MaxCostsValue() const { return FMaxCostsValue; }
  void SetMaxCostsValue(double Value);

  // Used from the next clearing or added point on.
  void SetColorSufficientCapacity(TColor Value) { FColorSufficientCapacity = Value; }
  void SetColorInSufficientCapacity(TColor Value) { FColorInSufficientCapacity = Value; }
  void SetColorPressure(TColor Value) { FColorPressure = Value; }
  void SetColorYearlyCosts(TColor Value) { FColorYearlyCosts = Value; }
  void SetColorCummulativeCost(TColor Value) { FColorCummulativeCost = Value; }
  void SetColorCoBenefits(TColor Value) { FColorCoBenefits = Value; }
  void SetColorPopulationImpact(TColor Value) { FColorPopulationImpact = Value; }
  void SetColorAssetsImpact(TColor Value) { FColorAssetsImpact = Value; }

  void ClearMeasures(int Alternative);
  void ClearPerformance(int Alternative);
  void ClearCost(int Alternative);
  void ClearImpact(int Alternative);
  void FreeChartsFromRow(int Row);

  // Refills charts and table from the project, each chart series in one step; the table is
  // left ungrouped.
  void UpdateComparison(const TProjectDocument& Project, const TSummaryColors& Colors,
                        double MaxPressureValue, double MaxCostsValue);

  void CheckBox1Click();
  void ButtonGroupClick();
  void ButtonUngroupClick();
  void ButtonSaveForExcelClick();

  // The chart in a chart-grid cell (row >= 1, column 1..4); none when the cell is empty.
  TMiniChart* Chart(int Row, int Column) const;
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
  using TRowCharts = std::array<TMiniChart*, 4>;

  void AddChartRow();
  void SetChartYears(const TRowCharts& Charts);
  TMiniChart* RowChart(int Alternative, int Column) const;
  void FitChartColumns();
  void GroupResults();
  void UngroupResults();
  void ResultsClicked(const QModelIndex& Index);
  void ToggleGroupAtRow(int ViewRow);

  QTableWidget* AdvStringGrid1;
  QGroupBox* GroupBoxTable;
  QCheckBox* CheckBox1;
  QPushButton* ButtonSaveForExcel;
  QPushButton* ButtonGroup;
  QPushButton* ButtonUngroup;
  QSplitter* Splitter1;
  QTableView* AdvStringGrid2;
  TResultsGridModel* FResults;

  // Charts of alternative a at index a, in columns 1..4 order.
  std::vector<TRowCharts> FCharts;
  bool FSplitterPlaced = false;

  int FFirstYear = 2019;
  int FLastYear = 2100;
  int FMaxGanttLevel = 10;
  double FMaxPressureValue = 2000;
  double FMaxCostsValue = 100;
  TColor FColorSufficientCapacity = 0;
  TColor FColorInSufficientCapacity = 0;
  TColor FColorPressure = 0;
  TColor FColorYearlyCosts = 0;
  TColor FColorCummulativeCost = 0;
  TColor FColorCoBenefits = 0;
  TColor FColorPopulationImpact = 0;
  TColor FColorAssetsImpact = 0;
};
