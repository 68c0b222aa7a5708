// SPDX-License-Identifier: GPL-3.0-or-later
#include "DashboardChartView.h"

#include "curves/ChartImage.h"

#include <QGraphicsLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QValueAxis>
#include <algorithm>

TDashboardChartView::TDashboardChartView(QWidget* Parent)
    : QChartView(new QChart, Parent), FBottomAxis(new QValueAxis), FLeftAxis(new QValueAxis) {
  QChart* C = chart();
  C->addAxis(FBottomAxis, Qt::AlignBottom);
  C->addAxis(FLeftAxis, Qt::AlignLeft);
  C->setBackgroundRoundness(0);
  C->setMargins(QMargins(0, 0, 0, 0));
  // The view paints the background: a chart with a fixed plot area keeps its background
  // at the size it had when the area was first fixed.
  C->setBackgroundVisible(false);
  setBackgroundBrush(Qt::white);
  FTitle = new QLabel(this);
  FTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont TitleFont = FTitle->font();
  TitleFont.setPointSize(8);
  TitleFont.setBold(true);
  FTitle->setFont(TitleFont);
  FBottomAxis->setLabelsVisible(false);
  QFont Small = FLeftAxis->labelsFont();
  Small.setPointSize(7);
  FLeftAxis->setLabelsFont(Small);
  FLeftAxis->setTitleFont(Small);
  FLeftAxis->setLabelFormat("%.0f");
  FLeftAxis->setTruncateLabels(false);
  setRenderHint(QPainter::Antialiasing);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  AddChartViewImageMenu(this);
}

void TDashboardChartView::SetYears(int FirstYear, int LastYear) {
  FBottomAxis->setRange(FirstYear - 0.5, LastYear + 0.5);
}

void TDashboardChartView::SetPlotMargins(int Left, int Top, int Right, int Bottom) {
  FMargins = QMargins(Left, Top, Right, Bottom);
  PlacePlotArea();
}

void TDashboardChartView::PlacePlotArea() {
  // A fixed plot area would otherwise pin the chart, and through it the view, to the size
  // it had when the area was first set.
  QChart* C = chart();
  C->setMinimumSize(0, 0);
  C->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setMaximumSize(QWIDGETSIZE_MAX, maximumHeight());
  C->resize(viewport()->size());
  setSceneRect(C->geometry());
  const QRectF Area = QRectF(viewport()->rect()).marginsRemoved(QMarginsF(FMargins));
  FTitle->adjustSize();
  FTitle->move(static_cast<int>(Area.center().x()) - FTitle->width() / 2,
               std::max(0, FMargins.top() - FTitle->height() - 2));
  if (Area.width() > 1 && Area.height() > 1) {
    // As many value labels as the height has room for; set before the area, since a new
    // tick count lays the axis out again.
    FLeftAxis->setTickCount(std::clamp(static_cast<int>(Area.height() / 28) + 1, 2, 6));
    C->setPlotArea(Area);
    // A smaller fixed area leaves the axes' grid and labels where they were.
    C->layout()->invalidate();
    C->layout()->activate();
  }
}

void TDashboardChartView::resizeEvent(QResizeEvent* Event) {
  QChartView::resizeEvent(Event);
  PlacePlotArea();
}

double TDashboardChartView::AxisValueAt(const QPoint& Pixel) const {
  const QPointF InChart = chart()->mapFromScene(mapToScene(Pixel));
  const QRectF Plot = chart()->plotArea();
  const double Fraction = (InChart.x() - Plot.left()) / Plot.width();
  return FBottomAxis->min() + Fraction * (FBottomAxis->max() - FBottomAxis->min());
}

bool TDashboardChartView::InPlotArea(const QPoint& Pixel) const {
  return chart()->plotArea().contains(chart()->mapFromScene(mapToScene(Pixel)));
}

void TDashboardChartView::mouseMoveEvent(QMouseEvent* Event) {
  QChartView::mouseMoveEvent(Event);
  if (OnMouseMove)
    OnMouseMove(Event->position().toPoint());
}

void TDashboardChartView::mousePressEvent(QMouseEvent* Event) {
  QChartView::mousePressEvent(Event);
  MouseDown(Event);
}

void TDashboardChartView::MouseDown(QMouseEvent* Event) {
  // Charts know no axis clicks: a press left of the plot, beside it, is one.
  const QPointF At = chart()->mapFromScene(mapToScene(Event->position().toPoint()));
  const QRectF Plot = chart()->plotArea();
  if (At.x() < Plot.left() && At.y() >= Plot.top() && At.y() <= Plot.bottom() && OnLeftAxisClick)
    OnLeftAxisClick();
}

void TDashboardChartView::mouseDoubleClickEvent(QMouseEvent* Event) {
  QChartView::mouseDoubleClickEvent(Event);
  // The press that starts a double click comes here instead of mousePressEvent.
  MouseDown(Event);
  if (OnDoubleClick)
    OnDoubleClick();
}

void TDashboardChartView::SetTitle(const QString& Title) {
  FTitle->setText(Title);
  FTitle->setVisible(!Title.isEmpty());
  PlacePlotArea();
}

QString TDashboardChartView::Title() const { return FTitle->text(); }

QList<QPointF> YearSteps(const QList<QPointF>& Values) {
  QList<QPointF> Steps;
  Steps.reserve(Values.size() * 2);
  for (const QPointF& Value : Values) {
    Steps.append(QPointF(Value.x() - 0.5, Value.y()));
    Steps.append(QPointF(Value.x() + 0.5, Value.y()));
  }
  return Steps;
}
