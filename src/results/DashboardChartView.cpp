// SPDX-License-Identifier: GPL-3.0-or-later
#include "DashboardChartView.h"

#include "curves/ChartImage.h"

#include <QGraphicsLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>

TChartKey::TChartKey(QChart* Chart, QWidget* Parent) : QWidget(Parent), FChart(Chart) {
  setObjectName("ChartKey");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont Small = font();
  Small.setPointSize(7);
  setFont(Small);
}

std::vector<TChartKey::TEntry> TChartKey::Entries() const {
  std::vector<TEntry> Entries;
  for (QLegendMarker* Marker : FChart->legend()->markers())
    if (Marker->series() && Marker->series()->isVisible() && !Marker->label().isEmpty())
      Entries.push_back({Marker->label(), Marker->brush().color()});
  return Entries;
}

int TChartKey::RowHeight() const {
  return fontMetrics().height() + 6;
}

// A square as high as the letters, a gap, the label and the room before the next entry.
int TChartKey::EntryWidth(const TEntry& Entry) const {
  const QFontMetrics Metrics = fontMetrics();
  return Metrics.ascent() + 4 + Metrics.horizontalAdvance(Entry.Label) + 14;
}

int TChartKey::OneRowWidth() const {
  int Width = 0;
  for (const TEntry& Entry : Entries())
    Width += EntryWidth(Entry);
  return Width;
}

int TChartKey::RowsFor(int Width) const {
  int Rows = 1, X = 0;
  for (const TEntry& Entry : Entries()) {
    const int W = EntryWidth(Entry);
    if (X > 0 && X + W > Width) {
      ++Rows;
      X = 0;
    }
    X += W;
  }
  return Rows;
}

void TChartKey::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  const QFontMetrics Metrics = fontMetrics();
  const int Square = Metrics.ascent() - 2;
  int X = 0, Y = 0;
  for (const TEntry& Entry : Entries()) {
    const int W = EntryWidth(Entry);
    if (X > 0 && X + W > width()) {
      X = 0;
      Y += RowHeight();
    }
    const int Middle = Y + RowHeight() / 2;
    Painter.setPen(QColor(128, 128, 128));
    Painter.setBrush(Entry.Color);
    Painter.drawRect(X, Middle - Square / 2, Square, Square);
    Painter.setPen(palette().color(QPalette::WindowText));
    Painter.drawText(X + Metrics.ascent() + 4, Middle + (Metrics.ascent() - Metrics.descent()) / 2,
                     Entry.Label);
    X += W;
  }
}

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
  // The axis's own title runs along the axis, where a low plot cuts it short.
  FLeftAxis->setTitleVisible(false);
  FAxisTitle = new QLabel(this);
  FAxisTitle->setObjectName("AxisTitle");
  FAxisTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
  FAxisTitle->setFont(Small);
  FAxisTitle->hide();
  connect(FLeftAxis, &QAbstractAxis::titleTextChanged, this, [this](const QString& Text) {
    FAxisTitle->setText(Text);
    FAxisTitle->setVisible(!Text.isEmpty());
    PlacePlotArea();
  });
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
  // On the top row however much room a legend takes under it.
  const int TitleTop = std::clamp(FMargins.top() - FTitle->height() - 2, 0, 4);
  FTitle->move(static_cast<int>(Area.center().x()) - FTitle->width() / 2, TitleTop);
  FAxisTitle->adjustSize();
  FAxisTitle->move(4, TitleTop + (FTitle->height() - FAxisTitle->height()) / 2);
  if (Area.width() > 1 && Area.height() > 1) {
    // As many value labels as the height has room for; set before the area, since a new
    // tick count lays the axis out again.
    FLeftAxis->setTickCount(std::clamp(static_cast<int>(Area.height() / 28) + 1, 2, 6));
    C->setPlotArea(Area);
    // A smaller fixed area leaves the axes' grid and labels where they were.
    C->layout()->invalidate();
    C->layout()->activate();
  }
  if (OnPlotPlaced)
    OnPlotPlaced();
}

TChartKey* TDashboardChartView::Key() {
  if (!FKey) {
    FKey = new TChartKey(chart(), this);
    chart()->legend()->hide();
    FKey->show();
  }
  return FKey;
}

QRect TDashboardChartView::TitleGeometry() const {
  return FTitle->isHidden() ? QRect() : FTitle->geometry();
}

QRect TDashboardChartView::AxisTitleGeometry() const {
  return FAxisTitle->isHidden() ? QRect() : FAxisTitle->geometry();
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

QString TDashboardChartView::Title() const {
  return FTitle->text();
}

QList<QPointF> YearSteps(const QList<QPointF>& Values) {
  QList<QPointF> Steps;
  Steps.reserve(Values.size() * 2);
  for (const QPointF& Value : Values) {
    Steps.append(QPointF(Value.x() - 0.5, Value.y()));
    Steps.append(QPointF(Value.x() + 0.5, Value.y()));
  }
  return Steps;
}
