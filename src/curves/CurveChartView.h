// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartLink.h"
#include "CurveEditor.h"

#include <QChartView>
#include <functional>

class QLineSeries;
class QValueAxis;
class TPainterCanvas;

// A chart's line series as a curve fills it: all points in one call.
class TQtLineSeries : public TLineSeries {
public:
  explicit TQtLineSeries(QLineSeries* Series);
  void ReplacePoints(std::span<const TSeriesPoint> Points) override;

private:
  QLineSeries* FSeries;
};

// Shows one curve on a line chart and lets its editor's handles be dragged: converts values
// and pixels on the bottom and left axes, paints the handles over each draw and forwards
// the mouse. Pixels are the view's own coordinates.
class TCurveChartView : public QChartView, public TChart {
  Q_OBJECT
public:
  explicit TCurveChartView(QWidget* Parent = nullptr);
  ~TCurveChartView() override;

  QChart* Chart() const { return FChart; }
  QValueAxis* BottomAxis() const { return FBottomAxis; }
  QValueAxis* LeftAxis() const { return FLeftAxis; }
  QLineSeries* Series() const { return FSeries; }
  // The series as the curve fills it: all points in one call.
  TLineSeries& SeriesLink() { return *FSeriesLink; }

  // The editor whose handles are painted; none for no handles. The view that owns the
  // editor forwards the mouse to it.
  void SetEditor(TCurveEditor* Editor) { FEditor = Editor; }
  TCurveEditor* Editor() const { return FEditor; }
  // The curve the handles shape, if any.
  TFunction* Curve() const { return FEditor ? FEditor->Curve() : nullptr; }

  double BottomValueToPixel(double Value) const override;
  double BottomPixelToValue(double Pixel) const override;
  double LeftValueToPixel(double Value) const override;
  double LeftPixelToValue(double Pixel) const override;
  TCanvas* Canvas() override;

  std::function<void(int X, int Y)> OnMouseDown;
  std::function<void(int X, int Y)> OnMouseMove;
  std::function<void(int X, int Y)> OnMouseUp;
  std::function<void()> OnResized;

protected:
  void drawForeground(QPainter* Painter, const QRectF& Rect) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  void MouseDown(QMouseEvent* Event);
  QPointF ValueToView(double X, double Y) const;
  QPointF ViewToValue(double X, double Y) const;

  QChart* FChart;
  QValueAxis* FBottomAxis;
  QValueAxis* FLeftAxis;
  QLineSeries* FSeries;
  std::unique_ptr<TLineSeries> FSeriesLink;
  std::unique_ptr<TPainterCanvas> FCanvas;
  TCurveEditor* FEditor = nullptr;
};

QColor ToQColor(std::int32_t Color);
// Ticks on round years (every 1, 2, 5, 10, 20, ... years) whatever the range.
void SetYearAxisRange(QValueAxis* Axis, double First, double Last);
