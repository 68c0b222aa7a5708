// SPDX-License-Identifier: GPL-3.0-or-later
#include "MiniChart.h"

#include "curves/ChartImage.h"
#include "curves/FiniteSeries.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace {

// Room around the plot so that a wide line along an edge stays whole.
constexpr int PlotMargin = 2;

// A range the mapping can divide by.
void StoreRange(double Min, double Max, double& StoredMin, double& StoredMax) {
  // A non-finite end leaves the stored range as it was.
  if (!std::isfinite(Min) || !std::isfinite(Max))
    return;
  if (Max < Min)
    std::swap(Min, Max);
  StoredMin = Min;
  // Ends are put in order and equal ends are widened by 1, so the mapping never divides by zero:
  // (10, 2) becomes 2..10, and (5, 5) becomes 5..6.
  StoredMax = Max > Min ? Max : Min + 1;
}

int Pixel(double Value) {
  // Values are clamped to plus or minus one million before rounding, so a point mapped far outside
  // the plot still fits an int.
  return static_cast<int>(std::lround(std::clamp(Value, -1.0e6, 1.0e6)));
}

} // namespace

TMiniChart::TMiniChart(QWidget* Parent) : QWidget(Parent) {
  // Every pixel is painted, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The small font is the one the Gantt captions are measured and drawn with.
  QFont Small = font();
  Small.setPixelSize(9);
  setFont(Small);
  // The image menu is offered only for clicks inside the plot rectangle.
  AddChartImageMenu(
      this, [this] { return WidgetImage(this); },
      [this](const QPoint& At) { return PlotRect().contains(At); });
}

void TMiniChart::SetBottomRange(double Min, double Max) {
  StoreRange(Min, Max, FBottomMin, FBottomMax);
  update();
}

void TMiniChart::SetLeftRange(double Min, double Max) {
  StoreRange(Min, Max, FLeftMin, FLeftMax);
  update();
}

void TMiniChart::SetRightRange(double Min, double Max) {
  StoreRange(Min, Max, FRightMin, FRightMax);
  update();
}

int TMiniChart::AddSeries(TMiniSeries Series) {
  FSeries.push_back(std::move(Series));
  update();
  // The returned index is the position in FSeries; RemoveAllSeries makes every earlier index
  // stale.
  return SeriesCount() - 1;
}

void TMiniChart::SetPoints(int Index, std::vector<QPointF> Points, std::vector<QColor> Colors) {
  At(Index).Points = std::move(Points);
  // Colors is read per point; points beyond its end use the series colour.
  At(Index).Colors = std::move(Colors);
  update();
}

void TMiniChart::SetGanttBars(int Index, std::vector<TGanttBar> Bars) {
  At(Index).Gantt = std::move(Bars);
  update();
}

void TMiniChart::SetSeriesColor(int Index, QColor Color) {
  At(Index).Color = Color;
  update();
}

void TMiniChart::ClearSeries(int Index) {
  TMiniSeries& S = At(Index);
  S.Points.clear();
  S.Colors.clear();
  S.Gantt.clear();
  update();
}

void TMiniChart::RemoveAllSeries() {
  FSeries.clear();
  update();
}

QRectF TMiniChart::PlotRect() const {
  // Inset by PlotMargin on every side.
  return QRectF(rect().adjusted(PlotMargin, PlotMargin, -PlotMargin, -PlotMargin));
}

double TMiniChart::XToPixel(double X) const {
  const QRectF Plot = PlotRect();
  // Linear map: with a bottom range of 0..10 and a plot from x 2 of width 100, X 5 maps to 52.
  return Plot.left() + (X - FBottomMin) / (FBottomMax - FBottomMin) * Plot.width();
}

double TMiniChart::YToPixel(double Y, TMiniAxis Axis) const {
  const QRectF Plot = PlotRect();
  const double Min = Axis == TMiniAxis::Left ? FLeftMin : FRightMin;
  const double Max = Axis == TMiniAxis::Left ? FLeftMax : FRightMax;
  // Subtracted from the bottom because pixel y grows downward.
  return Plot.bottom() - (Y - Min) / (Max - Min) * Plot.height();
}

QPointF TMiniChart::ValueToPixel(double X, double Y, TMiniAxis Axis) const {
  return {XToPixel(X), YToPixel(Y, Axis)};
}

void TMiniChart::paintEvent(QPaintEvent* /*Event*/) {
  QPainter Painter(this);
  Painter.fillRect(rect(), Qt::white);
  // Series paint in the order they were added, so later ones cover earlier ones.
  for (const TMiniSeries& S : FSeries) {
    switch (S.Kind) {
    case TMiniSeriesKind::Bars:
      PaintBars(Painter, S);
      break;
    case TMiniSeriesKind::Line:
      PaintLine(Painter, S);
      break;
    case TMiniSeriesKind::Gantt:
      PaintGantt(Painter, S);
      break;
    }
  }
}

void TMiniChart::PaintBars(QPainter& Painter, const TMiniSeries& S) const {
  Painter.save();
  Painter.setClipRect(PlotRect());
  const double Min = S.Axis == TMiniAxis::Left ? FLeftMin : FRightMin;
  const double Max = S.Axis == TMiniAxis::Left ? FLeftMax : FRightMax;
  // The bars grow from 0, clamped into the axis range: for a range of 5..10 the base is the value
  // 5 at the plot's bottom.
  const int Base = Pixel(YToPixel(std::clamp(0.0, Min, Max), S.Axis));
  const double Half = S.BarWidth / 2;
  for (std::size_t I = 0; I < S.Points.size(); ++I) {
    const QPointF& P = S.Points[I];
    if (!IsFinitePoint(P))
      continue;
    // Neighbours share their rounded edge, so bars of full width form one band.
    const int Left = Pixel(XToPixel(P.x() - Half));
    // Every bar is at least one pixel wide.
    const int Right = std::max(Left + 1, Pixel(XToPixel(P.x() + Half)));
    const int Top = Pixel(YToPixel(P.y(), S.Axis));
    // A bar whose top rounds to the base has no height and is skipped.
    if (Top == Base)
      continue;
    const QColor& Color = I < S.Colors.size() ? S.Colors[I] : S.Color;
    // A QRect built from two points includes both corners, so the -1 makes Right and the larger y
    // exclusive.
    Painter.fillRect(
        QRect(QPoint(Left, std::min(Top, Base)), QPoint(Right - 1, std::max(Top, Base) - 1)),
        Color);
  }
  Painter.restore();
}

void TMiniChart::PaintLine(QPainter& Painter, const TMiniSeries& S) const {
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing);
  // Flat caps end the line exactly at its first and last points instead of past them.
  Painter.setPen(QPen(S.Color, S.LineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  QPolygonF Run;
  auto Flush = [&] {
    // A run of one point has no segment and is dropped.
    if (Run.size() > 1)
      Painter.drawPolyline(Run);
    Run.clear();
  };
  // A point that cannot be drawn breaks the line.
  for (const QPointF& P : S.Points) {
    if (IsFinitePoint(P))
      Run << ValueToPixel(P.x(), P.y(), S.Axis);
    else
      Flush();
  }
  // Draws the run after the last break.
  Flush();
  Painter.restore();
}

void TMiniChart::PaintGantt(QPainter& Painter, const TMiniSeries& S) const {
  Painter.save();
  Painter.setClipRect(PlotRect());
  const QFontMetrics Metrics(font());
  for (const TGanttBar& Bar : S.Gantt) {
    if (!std::isfinite(Bar.Start) || !std::isfinite(Bar.End))
      continue;
    // Start and End may come in either order.
    const int Left = Pixel(XToPixel(std::min(Bar.Start, Bar.End)));
    const int Right = std::max(Left + 1, Pixel(XToPixel(std::max(Bar.Start, Bar.End))));
    // A level owns the band up to the next one; one pixel apart from its neighbours.
    const int Top = Pixel(YToPixel(Bar.Level + 1, TMiniAxis::Left)) + 1;
    // Each bar is at least one pixel tall.
    const int Bottom = std::max(Top + 1, Pixel(YToPixel(Bar.Level, TMiniAxis::Left)));
    const QRect Box(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1));
    Painter.fillRect(Box, Bar.Color);
    Painter.setPen(Bar.Color.darker(140));
    // Shrunk by one pixel so that the outline stays inside the filled box.
    Painter.drawRect(Box.adjusted(0, 0, -1, -1));
    // The caption is drawn only when it fits with 2 pixels on each side and its ascent fits the
    // height.
    if (!Bar.Caption.isEmpty() && Metrics.horizontalAdvance(Bar.Caption) + 4 <= Box.width() &&
        Metrics.ascent() <= Box.height()) {
      // Dark bars get white text and light bars black, judged by the bar colour's grey level.
      Painter.setPen(qGray(Bar.Color.rgb()) < 128 ? Qt::white : Qt::black);
      Painter.drawText(Box.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, Bar.Caption);
    }
  }
  Painter.restore();
}
