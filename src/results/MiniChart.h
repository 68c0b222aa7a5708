// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <vector>

// One bar of a Gantt series: from Start to End on the bottom axis, in the band Level ..
// Level + 1 of the left axis.
struct TGanttBar {
  double Start = 0;
  double End = 0;
  int Level = 0;
  QColor Color;
  QString Caption;
};

enum class TMiniSeriesKind { Line, Bars, Gantt };
enum class TMiniAxis { Left, Right };

struct TMiniSeries {
  TMiniSeriesKind Kind = TMiniSeriesKind::Line;
  TMiniAxis Axis = TMiniAxis::Left;
  // The line's colour; for bars the colour of a bar without one of its own.
  QColor Color;
  int LineWidth = 1;
  // Bars: width as a fraction of one unit of the bottom axis, centred on the bar's x.
  double BarWidth = 1;
  // Line points, or bars as (x, height from 0).
  std::vector<QPointF> Points;
  // Bars: one colour per point, or none for Color throughout.
  std::vector<QColor> Colors;
  std::vector<TGanttBar> Gantt;
};

// A small chart painted in one pass over fixed axis ranges, without axes, labels, legend or
// frame. A grid holds many of them, where a full chart view each would be far too heavy.
class TMiniChart : public QWidget {
  Q_OBJECT
public:
  explicit TMiniChart(QWidget* Parent = nullptr);

  void SetBottomRange(double Min, double Max);
  void SetLeftRange(double Min, double Max);
  void SetRightRange(double Min, double Max);
  double BottomMin() const { return FBottomMin; }
  double BottomMax() const { return FBottomMax; }
  double LeftMin() const { return FLeftMin; }
  double LeftMax() const { return FLeftMax; }
  double RightMin() const { return FRightMin; }
  double RightMax() const { return FRightMax; }

  // Series are drawn in the order they are added; returns the new series' index.
  int AddSeries(TMiniSeries Series);
  int SeriesCount() const { return static_cast<int>(FSeries.size()); }
  const TMiniSeries& Series(int Index) const { return FSeries[static_cast<std::size_t>(Index)]; }

  // A whole series in one step.
  void SetPoints(int Index, std::vector<QPointF> Points, std::vector<QColor> Colors = {});
  void SetGanttBars(int Index, std::vector<TGanttBar> Bars);
  void SetSeriesColor(int Index, QColor Color);
  void ClearSeries(int Index);
  void RemoveAllSeries();

  QRectF PlotRect() const;
  // Where a value lies in the widget.
  QPointF ValueToPixel(double X, double Y, TMiniAxis Axis = TMiniAxis::Left) const;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  double XToPixel(double X) const;
  double YToPixel(double Y, TMiniAxis Axis) const;
  void PaintBars(QPainter& Painter, const TMiniSeries& Series) const;
  void PaintLine(QPainter& Painter, const TMiniSeries& Series) const;
  void PaintGantt(QPainter& Painter, const TMiniSeries& Series) const;
  TMiniSeries& At(int Index) { return FSeries[static_cast<std::size_t>(Index)]; }

  std::vector<TMiniSeries> FSeries;
  double FBottomMin = 0;
  double FBottomMax = 1;
  double FLeftMin = 0;
  double FLeftMax = 1;
  double FRightMin = 0;
  double FRightMax = 1;
};
