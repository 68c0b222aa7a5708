// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExploreChart.h"

#include "widgets/ToolTips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// Faded colours mark rows for which the pass filter returns false.
const QColor PointColor(120, 144, 176);
const QColor FrontColor(200, 40, 40);
const QColor HoldsBand(228, 240, 228);
const QColor FadedColor(222, 226, 232);
const QColor FadedFrontColor(238, 190, 190);
// The share of a years axis that the band of pathways that hold takes.
constexpr double HoldsBandShare = 1.0 / 8;

// A round step for the axis: 1, 2 or 5 times a power of ten.
double NiceStep(double Span, int Steps) {
  // Example: span 730 in 6 steps gives Raw 121.7 and Power 100; 1 × 100 is too small and 2 × 100
  // fits, so the step is 200. A zero, negative or non-finite span gives 1.
  const double Raw = Span / std::max(Steps, 1);
  if (!(Raw > 0) || !std::isfinite(Raw))
    return 1;
  const double Power = std::pow(10.0, std::floor(std::log10(Raw)));
  for (const double F : {1.0, 2.0, 5.0})
    if (Raw <= F * Power)
      return F * Power;
  return 10 * Power;
}

} // namespace

TExploreChart::TExploreChart(QWidget* Parent) : QWidget(Parent) {
  setObjectName("ExploreChart");
  setMinimumSize(300, 200);
  setMouseTracking(false);
  setAutoFillBackground(true);
  QPalette P = palette();
  P.setColor(QPalette::Window, Qt::white);
  setPalette(P);
  // Axes are set up front, so the chart has titles and scales before any rows arrive.
  SetScenarioAxes();
}

void TExploreChart::SetScenarioAxes() {
  // Cost runs across, the worst tipping year runs up on a years axis, and the front is joined by a
  // line.
  SetAxes({"Highest cost", [](const TPathwayRow& Row) { return Row.HighestCost; }, false},
          {"Worst tipping year",
           [](const TPathwayRow& Row) { return static_cast<double>(Row.WorstTipping); }, true},
          true);
}

void TExploreChart::SetAxes(TExploreChartAxis X, TExploreChartAxis Y, bool JoinFront) {
  FX.Axis = std::move(X);
  FY.Axis = std::move(Y);
  FJoinFront = JoinFront;
  // The front is re-sorted by the new X value so that its line still runs left to right.
  SortFront();
  Rescale();
}

void TExploreChart::SetRows(const std::vector<TPathwayRow>* Rows, std::vector<std::size_t> Front,
                            int FirstYear, int LastYear) {
  // Only the pointer is kept, and the rows are read on every paint and click.
  FRows = Rows;
  FFront = std::move(Front);
  FFirstYear = FirstYear;
  // LastYear is kept above FirstYear so that the year fraction never divides by zero.
  FLastYear = std::max(LastYear, FirstYear + 1);
  FOnFront.assign(FRows ? FRows->size() : 0, 0);
  for (const std::size_t I : FFront)
    if (I < FOnFront.size())
      FOnFront[I] = 1;
  SortFront();
  // A selection index may not match the new rows, so it is cleared.
  FSelected = -1;
  Rescale();
}

void TExploreChart::SortFront() {
  if (!FRows)
    return;
  // The front joined in order across.
  std::stable_sort(FFront.begin(), FFront.end(), [this](std::size_t A, std::size_t B) {
    return FX.Axis.Value((*FRows)[A]) < FX.Axis.Value((*FRows)[B]);
  });
}

void TExploreChart::RowsAdded() {
  // New rows start off the front while existing flags stay. RowAt reads FOnFront by row without a
  // bound check, so this must follow every growth of the rows.
  FOnFront.resize(FRows ? FRows->size() : 0, 0);
  Rescale();
}

void TExploreChart::Rescale(TScale& Scale) const {
  Scale.Min = 0;
  Scale.Max = 1;
  // Year axes keep 0 to 1, because Fraction maps them through FFirstYear and FLastYear instead.
  if (Scale.Axis.Years || !FRows)
    return;
  for (const TPathwayRow& Row : *FRows) {
    const double Value = Scale.Axis.Value(Row);
    if (std::isfinite(Value)) {
      Scale.Max = std::max(Scale.Max, Value);
      Scale.Min = std::min(Scale.Min, Value);
    }
  }
  // The range starts at 0 to 1 and is then widened outward to whole steps: values up to 730 give
  // step 200, so 0 to 800.
  const double Step = NiceStep(Scale.Max - Scale.Min, 6);
  Scale.Max = std::ceil(Scale.Max / Step) * Step;
  Scale.Min = std::floor(Scale.Min / Step) * Step;
}

void TExploreChart::Rescale() {
  Rescale(FX);
  Rescale(FY);
  // Clearing the flag forces the cached point image to be rebuilt at the next paint.
  FPointsValid = false;
  update();
}

void TExploreChart::SetFrontOnly(bool Value) {
  FFrontOnly = Value;
  FPointsValid = false;
  update();
}

void TExploreChart::SetPasses(std::function<bool(std::size_t Index)> Passes) {
  FPasses = std::move(Passes);
  FPointsValid = false;
  update();
}

void TExploreChart::SetSelected(long long Index) {
  // The selection ring is drawn over the cache, so the cache stays valid.
  FSelected = Index;
  update();
}

bool TExploreChart::Shown(std::size_t Index) const {
  return !FFrontOnly || (Index < FOnFront.size() && FOnFront[Index]);
}

QRectF TExploreChart::PlotArea() const {
  // The left margin of 70 holds the tick labels and the rotated title, and the bottom 44 holds the
  // tick labels and the X title; each side is at least 10 pixels.
  return QRectF(70, 16, std::max(10, width() - 90), std::max(10, height() - 60));
}

double TExploreChart::Fraction(const TScale& Scale, double Value) const {
  if (!Scale.Axis.Years)
    return (Value - Scale.Min) / (Scale.Max - Scale.Min);
  // The band of pathways that hold: the last eighth.
  if (Value == PathwayHolds)
    return 1 - HoldsBandShare / 2;
  // Years fill the first seven eighths. With 2000 to 2100, the year 2050 lies at 0.5 × 0.875 =
  // 0.4375, and a row equal to PathwayHolds sits mid-band at 1 - 1/16 = 0.9375.
  return (Value - FFirstYear) / (FLastYear - FFirstYear) * (1 - HoldsBandShare);
}

QPointF TExploreChart::PointOf(const TPathwayRow& Row) const {
  const QRectF Plot = PlotArea();
  return {Plot.left() + Fraction(FX, FX.Axis.Value(Row)) * Plot.width(),
          Plot.bottom() - Fraction(FY, FY.Axis.Value(Row)) * Plot.height()};
}

std::vector<double> TExploreChart::Ticks(const TScale& Scale) const {
  std::vector<double> Values;
  if (Scale.Axis.Years) {
    const double Step = NiceStep(FLastYear - FFirstYear, 6);
    // Ticks start at the first multiple of the step at or after FirstYear: 2000 to 2100 gives step
    // 20, so 2000, 2020 and on up to 2100.
    for (double Year = std::ceil(FFirstYear / Step) * Step; Year <= FLastYear; Year += Step)
      Values.push_back(Year);
    return Values;
  }
  const double Step = NiceStep(Scale.Max - Scale.Min, 6);
  // The half-step slack keeps rounding in the repeated additions from dropping the top tick.
  for (double Value = Scale.Min; Value <= Scale.Max + Step / 2; Value += Step)
    Values.push_back(Value);
  return Values;
}

long long TExploreChart::RowAt(QPointF Pixel) const {
  if (!FRows)
    return -1;
  long long Best = -1;
  // Only points within 6 pixels count; distances are compared squared to avoid a sqrt.
  double BestDistance = 6 * 6;
  for (std::size_t I = 0; I < FRows->size(); ++I) {
    if (!Shown(I))
      continue;
    const QPointF P = PointOf((*FRows)[I]) - Pixel;
    const double D = P.x() * P.x() + P.y() * P.y();
    // The front wins a tie: it is drawn on top.
    if (D < BestDistance || (D == BestDistance && Best >= 0 && FOnFront[I] &&
                             !FOnFront[static_cast<std::size_t>(Best)])) {
      BestDistance = D;
      Best = static_cast<long long>(I);
    }
  }
  return Best;
}

void TExploreChart::resizeEvent(QResizeEvent* Event) {
  // The cached image is sized to the widget and must be rebuilt.
  FPointsValid = false;
  QWidget::resizeEvent(Event);
}

void TExploreChart::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  const QRectF Plot = PlotArea();
  // The bands of pathways that hold, past the last year.
  if (FY.Axis.Years) {
    const QRectF Band(Plot.left(), Plot.top(), Plot.width(), Plot.height() * HoldsBandShare);
    Painter.fillRect(Band, HoldsBand);
    Painter.setPen(QColor(90, 90, 90));
    Painter.drawText(Band.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "holds");
  }
  if (FX.Axis.Years) {
    const double Width = Plot.width() * HoldsBandShare;
    const QRectF Band(Plot.right() - Width, Plot.top(), Width, Plot.height());
    Painter.fillRect(Band, HoldsBand);
    Painter.setPen(QColor(90, 90, 90));
    Painter.drawText(Band.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, "holds");
  }
  Painter.setPen(QColor(90, 90, 90));
  Painter.drawRect(Plot);
  // Grid lines stop where a band begins.
  const double YSpan = FY.Axis.Years ? 1 - HoldsBandShare : 1;
  const double XSpan = FX.Axis.Years ? 1 - HoldsBandShare : 1;
  for (const double Tick : Ticks(FY)) {
    const double Y = Plot.bottom() - Fraction(FY, Tick) * Plot.height();
    Painter.setPen(QColor(225, 225, 225));
    Painter.drawLine(QPointF(Plot.left(), Y), QPointF(Plot.left() + XSpan * Plot.width(), Y));
    Painter.setPen(Qt::black);
    // 'g' with 10 digits shows whole years and costs without trailing zeros.
    Painter.drawText(QRectF(0, Y - 10, Plot.left() - 6, 20), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(Tick, 'g', 10));
  }
  for (const double Tick : Ticks(FX)) {
    const double X = Plot.left() + Fraction(FX, Tick) * Plot.width();
    Painter.setPen(QColor(225, 225, 225));
    Painter.drawLine(QPointF(X, Plot.bottom() - YSpan * Plot.height()), QPointF(X, Plot.bottom()));
    Painter.setPen(Qt::black);
    Painter.drawText(QRectF(X - 50, Plot.bottom() + 2, 100, 18), Qt::AlignCenter,
                     QString::number(Tick, 'g', 10));
  }
  Painter.drawText(QRectF(Plot.left(), Plot.bottom() + 20, Plot.width(), 20), Qt::AlignCenter,
                   FX.Axis.Title);
  Painter.save();
  Painter.translate(12, Plot.center().y());
  // Rotated by -90 degrees, the Y title reads bottom to top along the left margin.
  Painter.rotate(-90);
  Painter.drawText(QRectF(-Plot.height() / 2, -10, Plot.height(), 20), Qt::AlignCenter,
                   FY.Axis.Title);
  Painter.restore();
  if (!FRows)
    return;

  // The plain points are rebuilt only when invalidated or resized; front markers and the selection
  // are drawn afresh over the image on every paint.
  if (!FPointsValid || FPoints.size() != size()) {
    FPoints = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    FPoints.fill(Qt::transparent);
    const int W = FPoints.width(), H = FPoints.height();
    for (std::size_t I = 0; I < FRows->size(); ++I) {
      if (!Shown(I))
        continue;
      const QPointF P = PointOf((*FRows)[I]);
      if (!std::isfinite(P.x()) || !std::isfinite(P.y()))
        continue;
      // Without a filter, every row counts as passing.
      const QRgb Color = !FPasses || FPasses(I) ? PointColor.rgba() : FadedColor.rgba();
      const int X = static_cast<int>(std::lround(P.x())), Y = static_cast<int>(std::lround(P.y()));
      for (int DY = -2; DY <= 2; ++DY)
        for (int DX = -2; DX <= 2; ++DX)
          if (X + DX >= 0 && X + DX < W && Y + DY >= 0 && Y + DY < H)
            reinterpret_cast<QRgb*>(FPoints.scanLine(Y + DY))[X + DX] = Color;
    }
    FPointsValid = true;
  }
  Painter.drawImage(0, 0, FPoints);

  Painter.setRenderHint(QPainter::Antialiasing);
  if (FJoinFront) {
    QPainterPath Line;
    for (std::size_t K = 0; K < FFront.size(); ++K) {
      const QPointF P = PointOf((*FRows)[FFront[K]]);
      // The first front point starts the path and each later one extends it.
      K == 0 ? Line.moveTo(P) : Line.lineTo(P);
    }
    Painter.setPen(QPen(FrontColor, 1.5));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawPath(Line);
  }
  Painter.setPen(QPen(FrontColor, 1.5));
  for (const std::size_t I : FFront) {
    // Front markers are drawn even in front-only mode; a marker is faded when its row fails the
    // filter.
    Painter.setBrush(!FPasses || FPasses(I) ? FrontColor : FadedFrontColor);
    Painter.drawEllipse(PointOf((*FRows)[I]), 4, 4);
  }
  // Only indices within the current rows get a ring.
  if (FSelected >= 0 && static_cast<std::size_t>(FSelected) < FRows->size()) {
    Painter.setPen(QPen(Qt::black, 2));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawEllipse(PointOf((*FRows)[static_cast<std::size_t>(FSelected)]), 8, 8);
  }
}

void TExploreChart::mousePressEvent(QMouseEvent* Event) {
  // A miss leaves the selection as it is.
  const long long Index = RowAt(Event->position());
  if (Index >= 0) {
    SetSelected(Index);
    if (OnPointClicked)
      OnPointClicked(static_cast<std::size_t>(Index));
  }
  QWidget::mousePressEvent(Event);
}

bool TExploreChart::event(QEvent* Event) {
  const bool Answered = AnswerToolTip(this, Event, [this](QPoint At) {
    const long long Index = RowAt(At);
    if (Index < 0 || !TooltipText)
      return TToolTip();
    return TToolTip{TooltipText(static_cast<std::size_t>(Index)), QRect()};
  });
  // An event the tip handler answers goes no further.
  return Answered || QWidget::event(Event);
}
