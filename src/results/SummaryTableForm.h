// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QScrollBar;
class QListWidget;
class QTableWidget;
class TComparisonBarChart;
class TProjectDocument;
class TRefreshWhenShown;

// The comparison by year: every alternative in the year chosen on the time bar, in a table
// and eight bar charts with one bar per alternative in the alternative's colour.
class TSummaryTableForm : public QWidget {
  Q_OBJECT
public:
  explicit TSummaryTableForm(QWidget* Parent = nullptr);

  // The project shown; it outlives the view.
  void SetProject(const TProjectDocument* Project) { FProject = Project; }

  void SetPressureAxisMaxValue(double Value);
  void SetYearlyCostsAxisMaxValue(double Value);
  double YearlyCostsAxisMaxValue() const;
  double CumulativeCostsAxisMaxValue() const;
  void SetBeginYearEndYear(int BeginYear, int EndYear);
  void UpdateScreen();
  int CurrentYear() const;
  int FirstYear() const;

  QTableWidget* Table() const { return AdvStringGridSummary; }
  QScrollBar* TimeBar() const { return ScrollBarTimeAxis; }
  QString YearLabelText() const;
  // Bar heights of one chart, alternative by alternative; charts in the order of the layout.
  QList<double> BarValues(int Chart) const;
  QColor BarColor(int Chart, int Alternative) const;
  TComparisonBarChart* Chart(int Index) const { return FCharts[static_cast<std::size_t>(Index)]; }

  static constexpr int ChartCount = 8;

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  void Refill();
  void ScrollBarTimeAxisChange(int Value);
  void RefillYear();
  void ArrangeCharts();

  QTableWidget* AdvStringGridSummary;
  QWidget* FChartArea;
  // Which number under the bars stands for which alternative.
  QListWidget* FKey;
  std::array<TComparisonBarChart*, ChartCount> FCharts;
  QScrollBar* ScrollBarTimeAxis;
  QLabel* YearLabel;
  TRefreshWhenShown* FRefresh;
  const TProjectDocument* FProject = nullptr;
};
