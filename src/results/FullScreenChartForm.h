#pragma once

#include "Evaluation.h"

#include <QWidget>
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

  virtual void ShowResults(int FirstYear, int LastYear,
                           const std::vector<TYearEvaluation>& Records, int CummCostFactor) = 0;
  TDashboardChartView* Chart() const { return FChart; }

protected:
  void FitAxes(int FirstYear, int LastYear, const QList<QPointF>& Points);
  TDashboardChartView* FChart;
};

// "Costs": yearly costs in red, scaled cumulative costs in green.
class TCostFullScreenForm : public TFullScreenChartForm {
  Q_OBJECT
public:
  explicit TCostFullScreenForm(QWidget* Parent = nullptr);
  void ShowResults(int FirstYear, int LastYear, const std::vector<TYearEvaluation>& Records,
                   int CummCostFactor) override;
  QLineSeries* CostsSeries() const { return FCostsSeries; }
  QLineSeries* CumulativeCostSeries() const { return FCumulativeCostSeries; }

private:
  QLineSeries* FCostsSeries;
  QLineSeries* FCumulativeCostSeries;
};

// "Performance": the capacity band in silver and the decreased pressure in orange.
class TOverallPerformanceFullScreenForm : public TFullScreenChartForm {
  Q_OBJECT
public:
  explicit TOverallPerformanceFullScreenForm(QWidget* Parent = nullptr);
  void ShowResults(int FirstYear, int LastYear, const std::vector<TYearEvaluation>& Records,
                   int CummCostFactor) override;
  QAreaSeries* CapacitySeries() const { return FCapacitySeries; }
  QLineSeries* PressureSeries() const { return FPressureSeries; }

private:
  QAreaSeries* FCapacitySeries;
  QLineSeries* FPressureSeries;
};
