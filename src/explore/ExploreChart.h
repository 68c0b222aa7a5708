// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Explorer.h"

#include <QImage>
#include <QWidget>
#include <functional>

// Highest cost across, worst tipping year up, pathways that hold in a band above the last
// year. Painted by hand: a run may list a million points, drawn once into an image.
class TExploreChart : public QWidget {
  Q_OBJECT
public:
  explicit TExploreChart(QWidget* Parent = nullptr);

  // The rows shown and the front among them (indices into Rows, in listing order); the rows
  // stay owned by the caller and must outlive the next call.
  void SetRows(const std::vector<TPathwayRow>* Rows, std::vector<std::size_t> Front, int FirstYear,
               int LastYear);
  // Rows were appended.
  void RowsAdded();
  void SetFrontOnly(bool Value);
  bool FrontOnly() const { return FFrontOnly; }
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
  QRectF PlotArea() const;
  void Rescale();
  bool Shown(std::size_t Index) const;

  const std::vector<TPathwayRow>* FRows = nullptr;
  std::vector<std::size_t> FFront;
  std::vector<char> FOnFront;
  int FFirstYear = 0;
  int FLastYear = 0;
  double FMaxCost = 1;
  double FMinCost = 0;
  bool FFrontOnly = false;
  long long FSelected = -1;
  // Every point drawn once; redrawn when the rows or the size change.
  QImage FPoints;
  bool FPointsValid = false;
};
