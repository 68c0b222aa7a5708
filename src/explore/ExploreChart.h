// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Explorer.h"

#include <QImage>
#include <QWidget>
#include <functional>

// One axis of the explorer's scatter: a figure of each row.
struct TExploreChartAxis {
  QString Title;
  std::function<double(const TPathwayRow&)> Value;
  // Years from the first to the last, with pathways that hold in a band past the last.
  bool Years = false;
};

// Two figures of each pathway against each other, the front marked; at first the highest
// cost across and the worst tipping year up. Painted by hand: a run may list a million
// points, drawn once into an image.
class TExploreChart : public QWidget {
  Q_OBJECT
public:
  explicit TExploreChart(QWidget* Parent = nullptr);

  // The figures across and up; JoinFront draws the front as a line in order across, which
  // only reads when the front weighs these two figures alone.
  void SetAxes(TExploreChartAxis X, TExploreChartAxis Y, bool JoinFront);
  // The highest cost across and the worst tipping year up, as under the named scenarios.
  void SetScenarioAxes();
  const TExploreChartAxis& XAxis() const { return FX.Axis; }
  const TExploreChartAxis& YAxis() const { return FY.Axis; }
  // The rows shown and the front among them (indices into Rows, in listing order); the rows
  // stay owned by the caller and must outlive the next call.
  void SetRows(const std::vector<TPathwayRow>* Rows, std::vector<std::size_t> Front, int FirstYear,
               int LastYear);
  // Rows were appended.
  void RowsAdded();
  void SetFrontOnly(bool Value);
  bool FrontOnly() const { return FFrontOnly; }
  // Rows for which Passes is false are drawn faded; none: all are drawn alike.
  void SetPasses(std::function<bool(std::size_t Index)> Passes);
  // The highlighted row; -1 for none.
  void SetSelected(long long Index);
  long long Selected() const { return FSelected; }
  // The text of a row's tooltip.
  std::function<QString(std::size_t Index)> TooltipText;
  // A click near a point.
  std::function<void(std::size_t Index)> OnPointClicked;

  QPointF PointOf(const TPathwayRow& Row) const;
  // The row whose point lies nearest to Pixel, within a few pixels; -1 for none.
  long long RowAt(QPointF Pixel) const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  bool event(QEvent* Event) override;

private:
  // An axis and the values its length spans.
  struct TScale {
    TExploreChartAxis Axis;
    double Min = 0;
    double Max = 1;
  };
  QRectF PlotArea() const;
  void Rescale();
  void Rescale(TScale& Scale) const;
  // Where a value lies along the scale, 0 at its start and 1 at its end.
  double Fraction(const TScale& Scale, double Value) const;
  std::vector<double> Ticks(const TScale& Scale) const;
  bool Shown(std::size_t Index) const;
  void SortFront();

  TScale FX;
  TScale FY;
  bool FJoinFront = true;
  const std::vector<TPathwayRow>* FRows = nullptr;
  std::vector<std::size_t> FFront;
  std::vector<char> FOnFront;
  std::function<bool(std::size_t)> FPasses;
  int FFirstYear = 0;
  int FLastYear = 0;
  bool FFrontOnly = false;
  long long FSelected = -1;
  // Every point drawn once; redrawn when the rows or the size change.
  QImage FPoints;
  bool FPointsValid = false;
};
