// SPDX-License-Identifier: GPL-3.0-or-later
#include "FanChartView.h"

#include "FanBands.h"
#include "curves/ChartImage.h"
#include "curves/CurveChartView.h"
#include "curves/FiniteSeries.h"
#include "widgets/NumberEdit.h"
#include "widgets/ToolTips.h"

#include <QAreaSeries>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// FanShade mixes this colour with white by a share between 0 and 1.
const QColor FanColor(31, 119, 180);

} // namespace

// The fan's colour over white: opaque, so that the legend shows each band as the chart does.
QColor FanShade(double Share) {
  auto Mix = [Share](int Value) {
    // Share 0 gives white and share 1 the colour; red 31 at share 0.5 gives 255 + (31 − 255) × 0.5
    // = 143.
    return static_cast<int>(std::lround(255 + (Value - 255) * Share));
  };
  return QColor(Mix(FanColor.red()), Mix(FanColor.green()), Mix(FanColor.blue()));
}

QColor FanMedianColor() {
  return QColor(16, 64, 112);
}

TFanChartView::TFanChartView(QWidget* Parent)
    : QChartView(new QChart, Parent), FChart(chart()), FBottomAxis(new QValueAxis),
      FLeftAxis(new QValueAxis) {
  setObjectName("FanChart");
  // The axes are added before any series, so that each series can attach to them.
  FChart->addAxis(FBottomAxis, Qt::AlignBottom);
  FChart->addAxis(FLeftAxis, Qt::AlignLeft);
  FBottomAxis->setTitleText("Year");
  FBottomAxis->setLabelFormat("%.0f");
  FChart->legend()->setAlignment(Qt::AlignBottom);
  // Lightest first, so that each narrower band lies on the wider one.
  for (const TFanArea& Area : FanAreas)
    FAreas.push_back(AddArea(Area));
  // The median is added after the areas, so its line is drawn above every band.
  FMedian = new QLineSeries(this);
  FMedian->setName("Median");
  FMedian->setPen(QPen(FanMedianColor(), 2));
  FChart->addSeries(FMedian);
  FMedian->attachAxis(FBottomAxis);
  FMedian->attachAxis(FLeftAxis);
  setRenderHint(QPainter::Antialiasing);
  setRubberBand(QChartView::NoRubberBand);
  setDragMode(QGraphicsView::NoDrag);
  // The year's mark is painted in the foreground, which a partial update would leave behind.
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  // Each call swaps the hover year with the one kept in Shown, so paired calls take the dashed
  // mark away and then put it back. The viewport is repainted only when Hide is false.
  AddChartViewImageMenu(this, [this, Shown = std::optional<int>()](bool Hide) mutable {
    std::swap(Shown, FHoverYear);
    if (!Hide)
      viewport()->update();
  });
  SetYears(FFirstYear, FLastYear);
  // With no bands or lines yet, this gives the left axis the range 0 to 1.
  FitLeftAxis();
}

QAreaSeries* TFanChartView::AddArea(const TFanArea& Shade) {
  auto* Area = new QAreaSeries(new QLineSeries(this), new QLineSeries(this));
  Area->setParent(this);
  Area->setName(Shade.Name);
  Area->setBrush(FanShade(Shade.Share));
  // With no outline, neighbouring bands meet without a seam.
  Area->setPen(Qt::NoPen);
  FChart->addSeries(Area);
  Area->attachAxis(FBottomAxis);
  Area->attachAxis(FLeftAxis);
  return Area;
}

void TFanChartView::SetYears(int FirstYear, int LastYear) {
  FFirstYear = FirstYear;
  FLastYear = LastYear;
  SetYearAxisRange(FBottomAxis, FirstYear, LastYear);
}

void TFanChartView::SetPressureLabel(const QString& Label) {
  // A label of only spaces counts as blank.
  FLeftAxis->setTitleText(Label.trimmed().isEmpty() ? QString() : Label);
}

void TFanChartView::SetTitle(const QString& Title) {
  FChart->setTitle(Title);
}

void TFanChartView::ShowBands(std::vector<TFanBand> Bands) {
  FBands = std::move(Bands);
  // Builds one line's points from the field the member pointer names, one point per band at its
  // year.
  auto Line = [this](double TFanBand::*Value) {
    QList<QPointF> Points;
    Points.reserve(static_cast<qsizetype>(FBands.size()));
    for (const TFanBand& B : FBands)
      Points.append({static_cast<double>(B.Year), B.*Value});
    return Points;
  };
  for (std::size_t A = 0; A < std::size(FanAreas); ++A) {
    ReplaceFinite(FAreas[A]->upperSeries(), Line(FanAreas[A].Upper));
    ReplaceFinite(FAreas[A]->lowerSeries(), Line(FanAreas[A].Lower));
  }
  ReplaceFinite(FMedian, Line(&TFanBand::P50));
  // The fan's entries in the legend only while there is a fan.
  for (QAreaSeries* Area : FAreas)
    Area->setVisible(!FBands.empty());
  FMedian->setVisible(!FBands.empty());
  FitLeftAxis();
  // A readout under the mouse shows the new values of its year.
  if (FHoverYear)
    Hover(BandOfYear(*FHoverYear));
}

void TFanChartView::ShowScenarios(const std::vector<TFanScenarioLine>& Lines) {
  // Extra series are removed from the back and the missing ones are added there, so the I-th line
  // reuses the I-th series.
  while (FScenarioLines.size() > Lines.size()) {
    FChart->removeSeries(FScenarioLines.back());
    delete FScenarioLines.back();
    FScenarioLines.pop_back();
  }
  while (FScenarioLines.size() < Lines.size()) {
    auto* Series = new QLineSeries(this);
    Series->setObjectName("FanScenarioSeries");
    FChart->addSeries(Series);
    Series->attachAxis(FBottomAxis);
    Series->attachAxis(FLeftAxis);
    FScenarioLines.push_back(Series);
  }
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    QLineSeries* Series = FScenarioLines[I];
    Series->setName(Lines[I].Name);
    Series->setPen(QPen(ToQColor(Lines[I].Color), 2));
    ReplaceFinite(Series, Lines[I].Points);
  }
  FitLeftAxis();
}

void TFanChartView::FitLeftAxis() {
  double Low = std::numeric_limits<double>::infinity();
  double High = -Low;
  // Values that are not finite are skipped. When none is left, Low stays above High and the range
  // falls back to 0 to 1.
  auto Take = [&](double Value) {
    if (std::isfinite(Value)) {
      Low = std::min(Low, Value);
      High = std::max(High, Value);
    }
  };
  for (const TFanBand& B : FBands) {
    Take(B.Min);
    Take(B.Max);
  }
  for (const QLineSeries* Series : FScenarioLines)
    for (const QPointF& P : Series->points())
      Take(P.y());
  if (Low > High) {
    Low = 0;
    High = 1;
  }
  // A flat fan still gets some height around its value.
  const double Margin = High > Low ? 0.05 * (High - Low) : std::max(1.0, 0.05 * std::fabs(Low));
  // Pressures that are all positive keep the axis from going below zero.
  const double Bottom = Low >= 0 ? std::max(0.0, Low - Margin) : Low - Margin;
  FLeftAxis->setRange(Bottom, High + Margin);
  FLeftAxis->applyNiceNumbers();
  // As many decimals as the ticks' step needs.
  const double Step =
      (FLeftAxis->max() - FLeftAxis->min()) / std::max(1, FLeftAxis->tickCount() - 1);
  // A step of 0.05 gives ceil(1.30) = 2 decimals, and a step of 0.25 gives 1. There are never more
  // than 6.
  const int Decimals = Step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(Step))));
  FLeftAxis->setLabelFormat(QString("%.%1f").arg(Decimals));
}

const TFanBand* TFanChartView::BandAt(QPoint Pixel) const {
  if (FBands.empty())
    return nullptr;
  // The pixel is mapped through the scene into the chart's coordinates. Only points inside the
  // plot area name a year, and x is rounded to the nearest one.
  const QPointF InChart = FChart->mapFromScene(mapToScene(Pixel));
  if (!FChart->plotArea().contains(InChart))
    return nullptr;
  const double Year = std::round(FChart->mapToValue(InChart).x());
  return BandOfYear(Year);
}

const TFanBand* TFanChartView::BandOfYear(double Year) const {
  if (FBands.empty())
    return nullptr;
  // Takes the bands to be consecutive years from the first: with a first year of 2020, 2023 gives
  // index 3. The negated test also turns away a NaN year.
  const double Index = Year - FBands.front().Year;
  if (!(Index >= 0 && Index < static_cast<double>(FBands.size())))
    return nullptr;
  return &FBands[static_cast<std::size_t>(Index)];
}

QRect TFanChartView::YearColumn(int Year) const {
  const QRectF Plot = FChart->plotArea();
  // The column runs half a year to each side, is clipped to the plot area and is returned in
  // viewport pixels, where the tooltip uses it as its area.
  const double Left = FChart->mapToPosition(QPointF(Year - 0.5, 0)).x();
  const double Right = FChart->mapToPosition(QPointF(Year + 0.5, 0)).x();
  const QRectF Column(QPointF(std::max(Left, Plot.left()), Plot.top()),
                      QPointF(std::min(Right, Plot.right()), Plot.bottom()));
  return mapFromScene(FChart->mapRectToScene(Column)).boundingRect();
}

void TFanChartView::Hover(const TFanBand* Band) {
  const std::optional<int> Year = Band ? std::optional<int>(Band->Year) : std::nullopt;
  // The viewport is repainted only when the year changes, but OnHover is called on every move,
  // even over the same band.
  if (Year != FHoverYear) {
    FHoverYear = Year;
    viewport()->update();
  }
  if (OnHover)
    OnHover(Band);
}

void TFanChartView::mouseMoveEvent(QMouseEvent* Event) {
  Hover(BandAt(Event->position().toPoint()));
  QChartView::mouseMoveEvent(Event);
}

void TFanChartView::leaveEvent(QEvent* Event) {
  Hover(nullptr);
  QChartView::leaveEvent(Event);
}

bool TFanChartView::viewportEvent(QEvent* Event) {
  const bool Answered = AnswerToolTip(viewport(), Event, [this](QPoint At) {
    const TFanBand* Band = BandAt(At);
    if (!Band)
      return TToolTip{};
    // The readout puts each value on a line of its own. An empty tooltip is returned wherever no
    // band lies under the point.
    return TToolTip{QString::fromStdString(FanBandReadout(*Band, UserDecimalSeparator(), "\n")),
                    YearColumn(Band->Year)};
  });
  return Answered || QChartView::viewportEvent(Event);
}

void TFanChartView::drawForeground(QPainter* Painter, const QRectF& Rect) {
  QChartView::drawForeground(Painter, Rect);
  if (!FHoverYear)
    return;
  const QRectF Plot = FChart->mapRectToScene(FChart->plotArea());
  // The hovered year is mapped to scene x, and the dashed line spans the plot area's height. Save
  // and restore keep the pen from reaching later painting.
  const double X = FChart->mapToScene(FChart->mapToPosition(QPointF(*FHoverYear, 0))).x();
  Painter->save();
  Painter->setPen(QPen(QColor(80, 80, 80), 1, Qt::DashLine));
  Painter->drawLine(QPointF(X, Plot.top()), QPointF(X, Plot.bottom()));
  Painter->restore();
}
