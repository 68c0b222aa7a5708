// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Evaluation.h"
#include "formats/Colors.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QAreaSeries;
class QLabel;
class QLineSeries;
class QStatusBar;
class TDashboardChartView;
class TFloatDialog;

// The colours the dashboard draws with, taken from the chart settings at each refresh.
struct TDashboardColors {
  TColor YearlyCosts;
  TColor CummulativeCost;
  TColor PopulationImpact;
  TColor AssetsImpact;
  TColor Pressure;
  TColor SufficientSystemCapacity;
  TColor InsufficientSystemCapacity;
};

// Another scenario's pressure after the decrease of hazard, drawn thin on the performance
// chart with a legend entry naming it.
struct TScenarioPressureLine {
  QString Name;
  TColor Color;
  QList<QPointF> Points;
};

// The dashboard: costs, impacts and system performance of the current alternative year by
// year, a strip of capacity states, and a readout of the year under the mouse.
class TChartsForm : public QWidget {
  Q_OBJECT
public:
  explicit TChartsForm(QWidget* Parent = nullptr);

  void SetPressureLabel(const QString& Label);
  void SetCostLabel(const QString& Label);
  void SetCummCostLabel(const QString& Text);
  QString CummCostLabelText() const;
  double PressuresChartMaxValue() const { return FPressuresChartMaxValue; }
  void SetPressuresChartMaxValue(double Value);
  double CostChartMaxValue() const { return FCostChartMaxValue; }
  void SetCostChartMaxValue(double Value);
  // Keeps the charts' years clear of the time lines' scroll bar below them.
  void SetRightMargin(int Margin);
  // The shared one-number dialog the axis clicks ask with; the main window hands it over.
  void SetFloatDialog(TFloatDialog* Dialog) { FFloatDialog = Dialog; }

  // Refills every series from one alternative's evaluation, each in one step.
  void ShowResults(int FirstYear, int LastYear, const std::vector<TYearEvaluation>& Records,
                   int CummCostFactor, const TDashboardColors& Colors);

  // The evaluation of a year for the readout (ungated impacts); none without an alternative.
  std::function<std::optional<TYearEvaluation>(int Year)> ReadoutProvider;
  std::function<void()> OnCostWindowRequested;
  std::function<void()> OnPerformanceWindowRequested;

  // The other scenarios' lines, in place of those shown before; none with one scenario.
  void ShowOtherScenarios(const std::vector<TScenarioPressureLine>& Lines);
  const std::vector<QLineSeries*>& OtherScenarioSeries() const { return FOtherScenarioSeries; }

  QString StatusText() const;
  void ChartMouseMove(TDashboardChartView* Chart, const QPoint& Pixel);
  void CostChartClickAxis();
  void PerformanceChartClickAxis();

  TDashboardChartView* CostChart() const { return FCostChart; }
  TDashboardChartView* ImpactChart() const { return FImpactChart; }
  TDashboardChartView* PerformanceChart() const { return FPerformanceChart; }
  TDashboardChartView* OverallScoresChart() const { return FOverallChart; }
  QLineSeries* CostsSeries() const { return FCostsSeries; }
  QLineSeries* CumulativeCostSeries() const { return FCumulativeCostSeries; }
  QLineSeries* PopulationImpactSeries() const { return FPopulationImpactSeries; }
  QLineSeries* AssetsImpactSeries() const { return FAssetsImpactSeries; }
  QLineSeries* PressureSeries() const { return FPressureSeries; }
  QAreaSeries* CapacitySeries() const { return FCapacitySeries; }
  // The colour of each year's strip cell, first year first, as last drawn.
  QList<QColor> OverallScoreColors() const { return FOverallColors; }

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  TFloatDialog* FFloatDialog = nullptr;
  void PlaceOverlays();

  QStatusBar* StatusBar1;
  TDashboardChartView* FCostChart;
  TDashboardChartView* FImpactChart;
  TDashboardChartView* FPerformanceChart;
  TDashboardChartView* FOverallChart;
  QLineSeries* FCostsSeries;
  QLineSeries* FCumulativeCostSeries;
  QLineSeries* FPopulationImpactSeries;
  QLineSeries* FAssetsImpactSeries;
  QLineSeries* FPressureSeries;
  std::vector<QLineSeries*> FOtherScenarioSeries;
  QAreaSeries* FCapacitySeries;
  QAreaSeries* FSufficientSeries;
  QAreaSeries* FInsufficientSeries;
  QLabel* CummCostLabel;
  double FPressuresChartMaxValue = 1500;
  double FCostChartMaxValue = 100;
  QList<QColor> FOverallColors;
};
