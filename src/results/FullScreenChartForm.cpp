// SPDX-License-Identifier: GPL-3.0-or-later
#include "FullScreenChartForm.h"

#include "DashboardChartView.h"
#include "curves/FiniteSeries.h"

#include <QAreaSeries>
#include <QLegend>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace {

// The series must be in the chart before attachAxis can bind it to the view's axes.
QLineSeries* AddLine(TDashboardChartView* View, const QString& Title, const QColor& Color) {
  auto* Series = new QLineSeries;
  Series->setName(Title);
  View->chart()->addSeries(Series);
  Series->attachAxis(View->BottomAxis());
  Series->attachAxis(View->LeftAxis());
  QPen Pen(Color);
  Pen.setWidth(3);
  Series->setPen(Pen);
  return Series;
}

} // namespace

TFullScreenChartForm::TFullScreenChartForm(const QString& Caption, const QString& ChartTitle,
                                           QWidget* Parent)
    : QWidget(Parent, Qt::Window) {
  setWindowTitle(Caption);
  resize(900, 600);
  FChart = new TDashboardChartView(this);
  FChart->SetTitle(ChartTitle);
  // Unlike the dashboard view, this window shows year labels; "%.0f" prints them without decimals.
  FChart->BottomAxis()->setLabelsVisible(true);
  FChart->BottomAxis()->setLabelFormat("%.0f");
  QFont Font = FChart->LeftAxis()->labelsFont();
  Font.setPointSize(9);
  FChart->LeftAxis()->setLabelsFont(Font);
  // Wider margins than the view's defaults leave room for the value labels, the title row and the
  // year labels below.
  FChart->SetPlotMargins(70, 40, 40, 40);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(FChart);
}

void TFullScreenChartForm::ShowResults(int FirstYear, int LastYear,
                                       const std::vector<TYearEvaluation>& Records,
                                       int CummCostFactor) {
  // Clearing the pending set here keeps a later showEvent from painting older results over these.
  if (isVisible()) {
    FPending.reset();
    FillResults(FirstYear, LastYear, Records, CummCostFactor);
  } else {
    // The records are copied, and only the most recent call is kept; each call while hidden
    // replaces the one before.
    FPending = TPending{FirstYear, LastYear, Records, CummCostFactor};
  }
}

void TFullScreenChartForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (FPending) {
    // Moved out and cleared first, so FillResults starts with no pending set left behind.
    const TPending Pending = std::move(*FPending);
    FPending.reset();
    FillResults(Pending.FirstYear, Pending.LastYear, Pending.Records, Pending.CummCostFactor);
  }
}

void TFullScreenChartForm::FitAxes(int FirstYear, int LastYear, const QList<QPointF>& Points) {
  FChart->SetYears(FirstYear, LastYear);
  // Max starts at 0, so the axis always includes 0. Non-finite points are skipped, and with no
  // positive value the range is 0..1. Peak 200 gives 0..210 before nice numbers round it outward.
  double Max = 0;
  for (const QPointF& P : Points)
    if (IsFinitePoint(P))
      Max = std::max(Max, P.y());
  FChart->LeftAxis()->setRange(0, Max > 0 ? Max * 1.05 : 1);
  FChart->LeftAxis()->applyNiceNumbers();
}

TCostFullScreenForm::TCostFullScreenForm(QWidget* Parent)
    : TFullScreenChartForm("Costs", "Costs", Parent) {
  setObjectName("CostFullScreenForm");
  FCostsSeries = AddLine(FChart, "Yearly Costs", QColor(255, 0, 0));
  FCumulativeCostSeries = AddLine(FChart, "Cumulative", QColor(0, 128, 0));
  FChart->chart()->legend()->setAlignment(Qt::AlignBottom);
}

void TCostFullScreenForm::FillResults(int FirstYear, int LastYear,
                                      const std::vector<TYearEvaluation>& Records,
                                      int CummCostFactor) {
  QList<QPointF> Costs, Cumulative;
  // Factors below 1 count as 1. With a factor of 1000, a cumulative cost of 2,500,000 is plotted
  // as 2500, and the axes are fitted to the scaled values.
  const double Factor = CummCostFactor >= 1 ? CummCostFactor : 1;
  for (const TYearEvaluation& E : Records) {
    Costs.append({static_cast<double>(E.Year), E.YearlyCosts});
    Cumulative.append({static_cast<double>(E.Year), E.CumulativeCosts / Factor});
  }
  ReplaceFinite(FCostsSeries, Costs);
  ReplaceFinite(FCumulativeCostSeries, Cumulative);
  FitAxes(FirstYear, LastYear, Costs + Cumulative);
}

TOverallPerformanceFullScreenForm::TOverallPerformanceFullScreenForm(QWidget* Parent)
    : TFullScreenChartForm("Performance", "System performance", Parent) {
  setObjectName("OverallPerformanceFullScreenForm");
  // Parented to the form so that it outlives the area series; with no lower series, the area fills
  // from the upper line down to 0.
  auto* Upper = new QLineSeries(this);
  FCapacitySeries = new QAreaSeries(Upper);
  FCapacitySeries->setName("Capacity");
  FCapacitySeries->setColor(QColor(192, 192, 192));
  FCapacitySeries->setPen(Qt::NoPen);
  FChart->chart()->addSeries(FCapacitySeries);
  FCapacitySeries->attachAxis(FChart->BottomAxis());
  FCapacitySeries->attachAxis(FChart->LeftAxis());
  FPressureSeries = AddLine(FChart, "Pressure", QColor(255, 128, 0));
  // No legend is shown in this window.
  FChart->chart()->legend()->hide();
}

void TOverallPerformanceFullScreenForm::FillResults(int FirstYear, int LastYear,
                                                    const std::vector<TYearEvaluation>& Records,
                                                    int /*CummCostFactor*/) {
  QList<QPointF> Capacity, Pressure;
  for (const TYearEvaluation& E : Records) {
    Capacity.append({static_cast<double>(E.Year), E.CopingCapacity});
    Pressure.append({static_cast<double>(E.Year), E.DecreasedPressure});
  }
  // Capacity is drawn as steps, flat across each year, while pressure is a line through the year
  // centres; FitAxes gets the unstepped points, which have the same y values.
  ReplaceFinite(FCapacitySeries->upperSeries(), YearSteps(Capacity));
  ReplaceFinite(FPressureSeries, Pressure);
  FitAxes(FirstYear, LastYear, Capacity + Pressure);
}
