// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>
#include <functional>

class QLabel;
class QValueAxis;

// A results chart on the year axis whose plot area sits at fixed margins, so that the
// charts above each other and the time lines below show the same year at the same x.
class TDashboardChartView : public QChartView {
  Q_OBJECT
public:
  explicit TDashboardChartView(QWidget* Parent = nullptr);

  // Drawn centred over the plot area (the chart's own title would stay where the plot area
  // was first fixed).
  void SetTitle(const QString& Title);
  QString Title() const;
  QValueAxis* BottomAxis() const { return FBottomAxis; }
  QValueAxis* LeftAxis() const { return FLeftAxis; }
  // Year Y is drawn over [Y - 0.5, Y + 0.5].
  void SetYears(int FirstYear, int LastYear);
  void SetPlotMargins(int Left, int Top, int Right, int Bottom);
  // The horizontal axis value at a pixel of the view, and whether it lies in the plot.
  double AxisValueAt(const QPoint& Pixel) const;
  bool InPlotArea(const QPoint& Pixel) const;

  std::function<void(const QPoint& Pixel)> OnMouseMove;
  std::function<void()> OnLeftAxisClick;
  std::function<void()> OnDoubleClick;

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
  void PlacePlotArea();
  void MouseDown(QMouseEvent* Event);

  QValueAxis* FBottomAxis;
  QValueAxis* FLeftAxis;
  QLabel* FTitle;
  QMargins FMargins{45, 8, 45, 8};
};

// Points of a bar per year drawn as a step line: year Y holds its value over [Y - 0.5, Y + 0.5].
QList<QPointF> YearSteps(const QList<QPointF>& Values);
