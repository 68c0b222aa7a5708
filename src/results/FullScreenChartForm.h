// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Evaluation.h"

#include <QWidget>
#include <optional>
#include <vector>

class QAreaSeries;
class QLineSeries;
class TDashboardChartView;

// A separate window that repeats one dashboard chart at full size, with fixed colours and
// axes that follow the data.
class TFullScreenChartForm : public QWidget {
  Q_OBJECT
public:
  TFullScreenChartForm(const QString& Caption, const QString& ChartTitle, QWidget* Parent);

  // Shown at once while the window is open, else when it opens: a closed window's charts
  // are not rebuilt on every dashboard refresh.
  void ShowResults(int FirstYear, int LastYear, const std::vector<TYearEvaluation>& Records,
                   int CummCostFactor);
  TDashboardChartView* Chart() const { return FChart; }

protected:
  virtual void FillResults(int FirstYear, int LastYear, const std::vector<TYearEvaluation>& Records,
                           int CummCostFactor) = 0;
  void showEvent(QShowEvent* Event) override;
  void FitAxes(int FirstYear, int LastYear, const QList<QPointF>& Points);
  TDashboardChartView* FChart;

private:
  struct TPending {
    int FirstYear = 0;
    int LastYear = 0;
    std::vector<TYearEvaluation> Records;
    int CummCostFactor = 1;
  };
  std::optional<TPending> FPending;
};

// "Costs": yearly costs in red, scaled cumulative costs in green.
class TCostFullScreenForm : public TFullScreenChartForm {
  Q_OBJECT
public:
  explicit TCostFullScreenForm(QWidget* Parent = nullptr);
  QLineSeries* CostsSeries() const { return FCostsSeries; }
  QLineSeries* CumulativeCostSeries() const { return FCumulativeCostSeries; }

protected:
  void FillResults(int FirstYear, int LastYear, const std::vector<TYearEvaluation>& Records,
                   int CummCostFactor) override;

private:
  QLineSeries* FCostsSeries;
  QLineSeries* FCumulativeCostSeries;
};

// "Performance": the capacity band in silver and the decreased pressure in orange.
class TOverallPerformanceFullScreenForm : public TFullScreenChartForm {
  Q_OBJECT
public:
  explicit TOverallPerformanceFullScreenForm(QWidget* Parent = nullptr);
  QAreaSeries* CapacitySeries() const { return FCapacitySeries; }
  QLineSeries* PressureSeries() const { return FPressureSeries; }

protected:
  void FillResults(int FirstYear, int LastYear, const std::vector<TYearEvaluation>& Records,
                   int CummCostFactor) override;

private:
  QAreaSeries* FCapacitySeries;
  QLineSeries* FPressureSeries;
};
