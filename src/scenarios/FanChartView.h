// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Ensemble.h"
#include "formats/Colors.h"

#include <QChartView>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QAreaSeries;
class QLineSeries;
class QValueAxis;

// A named scenario's pressure over the years, drawn over the fan.
struct TFanScenarioLine {
  QString Name;
  TColor Color;
  QList<QPointF> Points;
};

// The fan's shaded bands, widest first, as the chart and the report draw them: each between
// two of a year's values, a share of the fan's colour over white.
struct TFanArea {
  const char* Name;
  double Share;
  double TFanBand::*Upper;
  double TFanBand::*Lower;
};
inline constexpr TFanArea FanAreas[] = {{"Least to greatest", 0.18, &TFanBand::Max, &TFanBand::Min},
                                        {"10 to 90 %", 0.4, &TFanBand::P90, &TFanBand::P10},
                                        {"25 to 75 %", 0.65, &TFanBand::P75, &TFanBand::P25}};
QColor FanShade(double Share);
// The median's line.
QColor FanMedianColor();

// The fan chart of an ensemble: per year the range from least to greatest lightly shaded, the
// bands between the 10th and 90th and between the 25th and 75th percentiles, the median as a
// line, and the named scenarios on top. Hovering marks the year and reads out its bands.
class TFanChartView : public QChartView {
  Q_OBJECT
public:
  explicit TFanChartView(QWidget* Parent = nullptr);

  void SetYears(int FirstYear, int LastYear);
  // A blank label hides the axis title.
  void SetPressureLabel(const QString& Label);
  void SetTitle(const QString& Title);
  // In place of the bands shown before; none leaves only the scenarios.
  void ShowBands(std::vector<TFanBand> Bands);
  void ShowScenarios(const std::vector<TFanScenarioLine>& Lines);

  const std::vector<TFanBand>& Bands() const { return FBands; }
  // The band of the year under a pixel of the view; none outside the plot or without bands.
  const TFanBand* BandAt(QPoint Pixel) const;

  QAreaSeries* RangeArea() const { return FAreas[0]; }
  QAreaSeries* OuterBandArea() const { return FAreas[1]; }
  QAreaSeries* InnerBandArea() const { return FAreas[2]; }
  QLineSeries* MedianLine() const { return FMedian; }
  const std::vector<QLineSeries*>& ScenarioLines() const { return FScenarioLines; }
  QValueAxis* BottomAxis() const { return FBottomAxis; }
  QValueAxis* LeftAxis() const { return FLeftAxis; }

  // The band under the mouse as it moves; none as it leaves the plot.
  std::function<void(const TFanBand* Band)> OnHover;

protected:
  void mouseMoveEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  bool viewportEvent(QEvent* Event) override;
  void drawForeground(QPainter* Painter, const QRectF& Rect) override;

private:
  QAreaSeries* AddArea(const TFanArea& Area);
  void FitLeftAxis();
  void Hover(const TFanBand* Band);
  const TFanBand* BandOfYear(double Year) const;
  // The view's pixels of a year's column in the plot.
  QRect YearColumn(int Year) const;

  QChart* FChart;
  QValueAxis* FBottomAxis;
  QValueAxis* FLeftAxis;
  // In the order of FanAreas.
  std::vector<QAreaSeries*> FAreas;
  QLineSeries* FMedian;
  std::vector<QLineSeries*> FScenarioLines;
  std::vector<TFanBand> FBands;
  std::optional<int> FHoverYear;
  int FFirstYear = 2019;
  int FLastYear = 2100;
};
