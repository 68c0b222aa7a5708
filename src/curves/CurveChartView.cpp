// SPDX-License-Identifier: GPL-3.0-or-later
#include "CurveChartView.h"

#include "ChartImage.h"
#include "FiniteSeries.h"
#include "formats/Colors.h"

#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

// DisplayColor's result is read as bytes from low to high: red, green, blue. For example,
// 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF; the top byte is ignored.
QColor ToQColor(std::int32_t Color) {
  const auto Value = static_cast<std::uint32_t>(DisplayColor(Color));
  return QColor(static_cast<int>(Value & 0xFF), static_cast<int>(Value >> 8 & 0xFF),
                static_cast<int>(Value >> 16 & 0xFF));
}

// Takes the range in either order. The first step giving at most 10 intervals wins, and spans
// beyond 10000 keep 1000. For 1990 to 2043, the span 53 gives 10.6 with step 5 and 5.3 with step
// 10, so ticks fall every 10 years, anchored at ceil(1990/10)*10 = 1990.
void SetYearAxisRange(QValueAxis* Axis, double First, double Last) {
  Axis->setRange(std::min(First, Last), std::max(First, Last));
  const double Span = std::fabs(Last - First);
  double Interval = 1;
  for (const double Step : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 500.0, 1000.0})
    if (Span / Step <= 10) {
      Interval = Step;
      break;
    } else {
      Interval = Step;
    }
  Axis->setTickType(QValueAxis::TicksDynamic);
  Axis->setTickAnchor(std::ceil(First / Interval) * Interval);
  Axis->setTickInterval(Interval);
}

TQtLineSeries::TQtLineSeries(QLineSeries* Series) : FSeries(Series) {}

// Converts every point, then hands the whole list to ReplaceFinite in one call.
void TQtLineSeries::ReplacePoints(std::span<const TSeriesPoint> Points) {
  QList<QPointF> List;
  List.reserve(static_cast<qsizetype>(Points.size()));
  for (const auto& Point : Points)
    List.append(QPointF(Point.X, Point.Y));
  ReplaceFinite(FSeries, std::move(List));
}

// Paints on the view in its own pixel coordinates while a draw is in progress.
class TPainterCanvas : public TCanvas {
public:
  // Set only while drawForeground runs the editor's drawing and null at all other times, which is
  // what Canvas() tests.
  QPainter* Painter = nullptr;

  void SetPenWidth(int Width) override { FPen.setWidth(Width); }
  void SetPenColor(std::int32_t Color) override { FPen.setColor(ToQColor(Color)); }
  void SetPenSolid() override { FPen.setStyle(Qt::SolidLine); }
  void SetBrushColor(std::int32_t Color) override { FBrush = QBrush(ToQColor(Color)); }
  // Right and Bottom are exclusive while QRect's corners are inclusive, hence the minus 1: Left 10
  // and Right 40 cover x 10 to 39, 30 pixels.
  void Rectangle(int Left, int Top, int Right, int Bottom) override {
    Prepare();
    Painter->drawRect(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)));
  }
  void Ellipse(int Left, int Top, int Right, int Bottom) override {
    Prepare();
    Painter->drawEllipse(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)));
  }

private:
  // Pen and brush take effect only when a shape is drawn, so setter calls apply to the next shape
  // drawn.
  void Prepare() {
    Painter->setPen(FPen);
    Painter->setBrush(FBrush);
  }
  QPen FPen;
  QBrush FBrush;
};

TCurveChartView::TCurveChartView(QWidget* Parent)
    : QChartView(new QChart, Parent), FChart(chart()), FBottomAxis(new QValueAxis),
      FLeftAxis(new QValueAxis), FSeries(new QLineSeries),
      FCanvas(std::make_unique<TPainterCanvas>()) {
  FChart->legend()->hide();
  // The series is attached to both axes, so mapToPosition and mapToValue with FSeries use these
  // two axes.
  FChart->addSeries(FSeries);
  FChart->addAxis(FBottomAxis, Qt::AlignBottom);
  FChart->addAxis(FLeftAxis, Qt::AlignLeft);
  FSeries->attachAxis(FBottomAxis);
  FSeries->attachAxis(FLeftAxis);
  FSeriesLink = std::make_unique<TQtLineSeries>(FSeries);
  setChart(FChart);
  setRenderHint(QPainter::Antialiasing);
  setRubberBand(QChartView::NoRubberBand);
  setDragMode(QGraphicsView::NoDrag);
  // The handles are painted in the foreground, which a partial update would leave stale.
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  // Tracking is on for the view and its viewport, so moves with no button held still reach
  // mouseMoveEvent and OnMouseMove.
  viewport()->setMouseTracking(true);
  setMouseTracking(true);
  // Images leave the handles out; a right press on a handle drags it and opens no menu.
  AddChartViewImageMenu(
      this,
      [this, Shown = static_cast<TCurveEditor*>(nullptr)](bool Hide) mutable {
        std::swap(Shown, FEditor);
        if (!Hide)
          viewport()->update();
      },
      [this] { return FEditor && FEditor->SliderDragging(); });
}

TCurveChartView::~TCurveChartView() = default;

// The value goes to chart coordinates on FSeries's axes, then to the scene, then to the view.
QPointF TCurveChartView::ValueToView(double X, double Y) const {
  const QPointF InChart = FChart->mapToPosition(QPointF(X, Y), FSeries);
  return mapFromScene(FChart->mapToScene(InChart));
}

QPointF TCurveChartView::ViewToValue(double X, double Y) const {
  // The pixel is truncated to int before mapping, so fractions of a pixel are dropped.
  const QPointF InScene = mapToScene(QPoint(static_cast<int>(X), static_cast<int>(Y)));
  return FChart->mapToValue(FChart->mapFromScene(InScene), FSeries);
}

double TCurveChartView::BottomValueToPixel(double Value) const {
  // Only x is read; the left axis minimum just gives a y within range.
  return ValueToView(Value, FLeftAxis->min()).x();
}

double TCurveChartView::BottomPixelToValue(double Pixel) const {
  return ViewToValue(Pixel, 0).x();
}

double TCurveChartView::LeftValueToPixel(double Value) const {
  return ValueToView(FBottomAxis->min(), Value).y();
}

double TCurveChartView::LeftPixelToValue(double Pixel) const {
  return ViewToValue(0, Pixel).y();
}

TCanvas* TCurveChartView::Canvas() {
  // A canvas exists only while drawForeground has set a painter; at any other time this returns
  // null.
  return FCanvas->Painter ? FCanvas.get() : nullptr;
}

// The base drawing runs first, so the handles lie over the chart. resetTransform switches from
// scene coordinates to viewport pixels, the ones the conversions above return. save/restore keep
// that switch out of later drawing.
void TCurveChartView::drawForeground(QPainter* Painter, const QRectF& Rect) {
  QChartView::drawForeground(Painter, Rect);
  if (!FEditor)
    return;
  Painter->save();
  Painter->resetTransform();
  Painter->setRenderHint(QPainter::Antialiasing);
  FCanvas->Painter = Painter;
  FEditor->DrawOnChart();
  FCanvas->Painter = nullptr;
  Painter->restore();
}

void TCurveChartView::mousePressEvent(QMouseEvent* Event) {
  // The base class handles the press before the owner hears of it; the repaint in MouseDown shows
  // a handle just caught.
  QChartView::mousePressEvent(Event);
  MouseDown(Event);
}

// The press that starts a double click comes here instead of mousePressEvent; a quick second
// press on a handle must still grab it.
void TCurveChartView::mouseDoubleClickEvent(QMouseEvent* Event) {
  QChartView::mouseDoubleClickEvent(Event);
  MouseDown(Event);
}

void TCurveChartView::MouseDown(QMouseEvent* Event) {
  const QPoint At = Event->position().toPoint();
  if (OnMouseDown)
    OnMouseDown(At.x(), At.y());
  viewport()->update();
}

void TCurveChartView::mouseMoveEvent(QMouseEvent* Event) {
  QChartView::mouseMoveEvent(Event);
  const QPoint At = Event->position().toPoint();
  if (OnMouseMove)
    OnMouseMove(At.x(), At.y());
  // Repaints only while a handle is dragged; hover moves trigger no redraw.
  if (FEditor && FEditor->SliderDragging())
    viewport()->update();
}

void TCurveChartView::mouseReleaseEvent(QMouseEvent* Event) {
  QChartView::mouseReleaseEvent(Event);
  const QPoint At = Event->position().toPoint();
  if (OnMouseUp)
    OnMouseUp(At.x(), At.y());
  viewport()->update();
}

void TCurveChartView::resizeEvent(QResizeEvent* Event) {
  QChartView::resizeEvent(Event);
  // Called after the base class has handled the new size.
  if (OnResized)
    OnResized();
}
