// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/ChartImage.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

// One alternative's bar and what hovering it reads.
struct TComparisonBar {
  double Value = 0;
  QColor Color;
  QString Readout;
};

// A bar chart with one bar per alternative side by side, a title and a value axis on the
// left, painted in one pass: a chart object per bar would make a thousand alternatives cost
// seconds and hundreds of megabytes.
class TComparisonBarChart : public QWidget {
  Q_OBJECT
public:
  explicit TComparisonBarChart(const QString& Title, QWidget* Parent = nullptr);

  QString Title() const { return FTitle; }
  // The value axis; a maximum below the minimum is taken the other way round.
  void SetRange(double Min, double Max);
  double Min() const { return FMin; }
  double Max() const { return FMax; }

  void SetBars(std::vector<TComparisonBar> Bars);
  const std::vector<TComparisonBar>& Bars() const { return FBars; }

  QRectF PlotRect() const { return PlotRect(QSizeF(size())); }
  // The bar of alternative Index: its whole column from the axis to the plot's top.
  QRectF BarColumn(int Index) const;
  // What hovering At shows: the readout of the bar there; empty off the bars.
  QString ReadoutAt(const QPointF& At) const;
  // The chart as shown, for "Copy image", "Save image..." and the clipboard.
  TChartImage Image() const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  bool event(QEvent* Event) override;

private:
  QRectF PlotRect(const QSizeF& Size) const;
  void Paint(QPainter& Painter, const QSizeF& Size) const;
  int BarAt(double X, const QRectF& Plot) const;
  QString TickLabel(int Tick) const;
  QFont TitleFont() const;
  QFont LabelFont() const;

  QString FTitle;
  double FMin = 0;
  double FMax = 1;
  std::vector<TComparisonBar> FBars;
};
