// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/Colors.h"

#include <QTableWidget>
#include <array>
#include <memory>
#include <vector>

class TMiniChart;
class TResultsTable;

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

// Where the summary's charts sit: columns of the chart grid and series of each chart.
struct TSummaryChartLayout {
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
};

// The summary's grid of charts: one row per alternative (0-based; the header row is the
// table's horizontal header), its name in column 0 and four small charts in columns 1 to 4.
// Charts exist only for the rows on screen: they are made and filled from the results table's
// project when a row scrolls in, and freed when it scrolls out, so that hundreds of
// alternatives never mean hundreds of charts.
class TSummaryChartGrid : public QTableWidget, public TSummaryChartLayout {
  Q_OBJECT
public:
  explicit TSummaryChartGrid(QWidget* Parent = nullptr);
  ~TSummaryChartGrid() override;

  int AlternativeCount() const { return rowCount(); }
  void SetAlternativeCount(int Value);
  void SetYears(int FirstYear, int LastYear);
  void SetAlternativeName(int Alternative, const QString& Caption);
  double MaxPressureValue() const { return FMaxPressureValue; }
  void SetMaxPressureValue(double Value);
  double MaxCostsValue() const { return FMaxCostsValue; }
  void SetMaxCostsValue(double Value);
  TSummaryColors& Colors() { return FColors; }

  // What the charts show; the charts on screen are refilled from it.
  void SetTable(std::shared_ptr<TResultsTable> Table);

  void ClearMeasures(int Alternative);
  void ClearPerformance(int Alternative);
  void ClearCost(int Alternative);
  void ClearImpact(int Alternative);
  void FreeChartsFromRow(int Row);

  // The chart of alternative Row - 1 (column 1..4); none while its row is off screen.
  TMiniChart* Chart(int Row, int Column) const;

protected:
  bool viewportEvent(QEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;

private:
  using TRowCharts = std::array<TMiniChart*, 4>;

  // Charts for the rows on screen; the others' freed.
  void FollowScreen();
  void CreateCharts(int Alternative);
  void FillCharts(int Alternative);
  void SetChartYears(const TRowCharts& Charts);
  void FitChartColumns();

  // Charts of alternative a at index a, in columns 1..4 order; none off screen.
  std::vector<TRowCharts> FCharts;
  std::shared_ptr<TResultsTable> FTable;
  int FFirstYear = 2019;
  int FLastYear = 2100;
  int FMaxGanttLevel = 10;
  double FMaxPressureValue = 2000;
  double FMaxCostsValue = 100;
  TSummaryColors FColors;
};
