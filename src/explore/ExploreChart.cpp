// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExploreChart.h"

#include "widgets/ToolTips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

const QColor PointColor(120, 144, 176);
const QColor FrontColor(200, 40, 40);
const QColor HoldsBand(228, 240, 228);

// A round step for the axis: 1, 2 or 5 times a power of ten.
double NiceStep(double Span, int Steps) {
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
}

void TExploreChart::SetRows(const std::vector<TPathwayRow>* Rows, std::vector<std::size_t> Front,
                            int FirstYear, int LastYear) {
  FRows = Rows;
  FFront = std::move(Front);
  FFirstYear = FirstYear;
  FLastYear = std::max(LastYear, FirstYear + 1);
  FOnFront.assign(FRows ? FRows->size() : 0, 0);
  for (const std::size_t I : FFront)
    if (I < FOnFront.size())
      FOnFront[I] = 1;
  // The front joined in order of cost.
  std::stable_sort(FFront.begin(), FFront.end(), [this](std::size_t A, std::size_t B) {
    return (*FRows)[A].HighestCost < (*FRows)[B].HighestCost;
  });
  FSelected = -1;
  Rescale();
}

void TExploreChart::RowsAdded() {
  FOnFront.resize(FRows ? FRows->size() : 0, 0);
  Rescale();
}

void TExploreChart::Rescale() {
  FMinCost = 0;
  FMaxCost = 1;
  if (FRows)
    for (const TPathwayRow& Row : *FRows)
      if (std::isfinite(Row.HighestCost)) {
        FMaxCost = std::max(FMaxCost, Row.HighestCost);
        FMinCost = std::min(FMinCost, Row.HighestCost);
      }
  const double Step = NiceStep(FMaxCost - FMinCost, 6);
  FMaxCost = std::ceil(FMaxCost / Step) * Step;
  FMinCost = std::floor(FMinCost / Step) * Step;
  FPointsValid = false;
  update();
}

void TExploreChart::SetFrontOnly(bool Value) {
  FFrontOnly = Value;
  FPointsValid = false;
  update();
}

void TExploreChart::SetSelected(long long Index) {
  FSelected = Index;
  update();
}

bool TExploreChart::Shown(std::size_t Index) const {
  return !FFrontOnly || (Index < FOnFront.size() && FOnFront[Index]);
}

QRectF TExploreChart::PlotArea() const {
  return QRectF(70, 16, std::max(10, width() - 90), std::max(10, height() - 60));
}

QPointF TExploreChart::PointOf(const TPathwayRow& Row) const {
  const QRectF Plot = PlotArea();
  // The band of pathways that hold: the top eighth.
  const double Band = Plot.height() / 8;
  const double X =
      Plot.left() + (Row.HighestCost - FMinCost) / (FMaxCost - FMinCost) * Plot.width();
  if (Row.WorstTipping == PathwayHolds)
    return {X, Plot.top() + Band / 2};
  const double Span = FLastYear - FFirstYear;
  const double Y = Plot.bottom() - (Row.WorstTipping - FFirstYear) / Span * (Plot.height() - Band);
  return {X, Y};
}

long long TExploreChart::RowAt(QPointF Pixel) const {
  if (!FRows)
    return -1;
  long long Best = -1;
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
  FPointsValid = false;
  QWidget::resizeEvent(Event);
}

void TExploreChart::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  const QRectF Plot = PlotArea();
  const double Band = Plot.height() / 8;
  Painter.fillRect(QRectF(Plot.left(), Plot.top(), Plot.width(), Band), HoldsBand);
  Painter.setPen(QColor(90, 90, 90));
  Painter.drawRect(Plot);
  Painter.drawText(QRectF(Plot.left() + 4, Plot.top(), 200, Band), Qt::AlignLeft | Qt::AlignVCenter,
                   "holds");
  // Axes: years up, costs across.
  const QFontMetrics Metrics(font());
  const double YearStep = NiceStep(FLastYear - FFirstYear, 6);
  for (double Year = std::ceil(FFirstYear / YearStep) * YearStep; Year <= FLastYear;
       Year += YearStep) {
    TPathwayRow Probe;
    Probe.WorstTipping = static_cast<std::int32_t>(Year);
    Probe.HighestCost = FMinCost;
    const double Y = PointOf(Probe).y();
    Painter.setPen(QColor(225, 225, 225));
    Painter.drawLine(QPointF(Plot.left(), Y), QPointF(Plot.right(), Y));
    Painter.setPen(Qt::black);
    Painter.drawText(QRectF(0, Y - 10, Plot.left() - 6, 20), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(Year));
  }
  const double CostStep = NiceStep(FMaxCost - FMinCost, 6);
  for (double Cost = FMinCost; Cost <= FMaxCost + CostStep / 2; Cost += CostStep) {
    const double X = Plot.left() + (Cost - FMinCost) / (FMaxCost - FMinCost) * Plot.width();
    Painter.setPen(QColor(225, 225, 225));
    Painter.drawLine(QPointF(X, Plot.top() + Band), QPointF(X, Plot.bottom()));
    Painter.setPen(Qt::black);
    Painter.drawText(QRectF(X - 50, Plot.bottom() + 2, 100, 18), Qt::AlignCenter,
                     QString::number(Cost, 'g', 10));
  }
  Painter.drawText(QRectF(Plot.left(), Plot.bottom() + 20, Plot.width(), 20), Qt::AlignCenter,
                   "Highest cost");
  Painter.save();
  Painter.translate(12, Plot.center().y());
  Painter.rotate(-90);
  Painter.drawText(QRectF(-100, -10, 200, 20), Qt::AlignCenter, "Worst tipping year");
  Painter.restore();
  if (!FRows)
    return;

  if (!FPointsValid || FPoints.size() != size()) {
    FPoints = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    FPoints.fill(Qt::transparent);
    const QRgb Color = PointColor.rgba();
    const int W = FPoints.width(), H = FPoints.height();
    for (std::size_t I = 0; I < FRows->size(); ++I) {
      if (!Shown(I))
        continue;
      const QPointF P = PointOf((*FRows)[I]);
      if (!std::isfinite(P.x()))
        continue;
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
  QPainterPath Line;
  for (std::size_t K = 0; K < FFront.size(); ++K) {
    const QPointF P = PointOf((*FRows)[FFront[K]]);
    K == 0 ? Line.moveTo(P) : Line.lineTo(P);
  }
  Painter.setPen(QPen(FrontColor, 1.5));
  Painter.setBrush(Qt::NoBrush);
  Painter.drawPath(Line);
  Painter.setBrush(FrontColor);
  for (const std::size_t I : FFront)
    Painter.drawEllipse(PointOf((*FRows)[I]), 4, 4);
  if (FSelected >= 0 && static_cast<std::size_t>(FSelected) < FRows->size()) {
    Painter.setPen(QPen(Qt::black, 2));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawEllipse(PointOf((*FRows)[static_cast<std::size_t>(FSelected)]), 8, 8);
  }
}

void TExploreChart::mousePressEvent(QMouseEvent* Event) {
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
  return Answered || QWidget::event(Event);
}
