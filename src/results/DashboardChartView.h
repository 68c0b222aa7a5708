// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>
#include <functional>
#include <vector>

class QLabel;
class QValueAxis;

// A chart's legend drawn as a widget of the view, in the rows above the plot: its entries
// (the chart's visible series, as its legend lists them) flow left to right and wrap, so it
// never needs the plot's room. The chart's own legend stays hidden.
class TChartKey : public QWidget {
public:
  TChartKey(QChart* Chart, QWidget* Parent);

  struct TEntry {
    QString Label;
    QColor Color;
  };
  std::vector<TEntry> Entries() const;
  int RowHeight() const;
  // The width of the entries on one row, and the rows they take across Width.
  int OneRowWidth() const;
  int RowsFor(int Width) const;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  int EntryWidth(const TEntry& Entry) const;
  QChart* FChart;
};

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
  // Where the title and the left axis's title are drawn, in the view: on one row above the
  // plot, the axis title at the left, horizontally, so that a low chart never cuts it.
  QRect TitleGeometry() const;
  QRect AxisTitleGeometry() const;
  int TopMargin() const { return FMargins.top(); }
  // The legend above the plot; made on the first call.
  TChartKey* Key();
  // The horizontal axis value at a pixel of the view, and whether it lies in the plot.
  double AxisValueAt(const QPoint& Pixel) const;
  bool InPlotArea(const QPoint& Pixel) const;

  std::function<void(const QPoint& Pixel)> OnMouseMove;
  std::function<void()> OnLeftAxisClick;
  std::function<void()> OnDoubleClick;
  // After the plot area has been placed anew (a resize, other margins).
  std::function<void()> OnPlotPlaced;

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
  QLabel* FAxisTitle;
  TChartKey* FKey = nullptr;
  QMargins FMargins{45, 8, 45, 8};
};

// Points of a bar per year drawn as a step line: year Y holds its value over [Y - 0.5, Y + 0.5].
QList<QPointF> YearSteps(const QList<QPointF>& Values);
