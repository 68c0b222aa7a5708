// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComparisonBarChart.h"

#include "widgets/ToolTips.h"

#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

// With five ticks, tick 0 sits at FMin, tick 4 at FMax and each step is a quarter of the span.
constexpr int TickCount = 5;
// Room left of the axis labels for labels that grow after the layout was made.
constexpr double LeftMargin = 16;
constexpr double OuterMargin = 6;
// The bars fill this part of the plot's width, centred.
constexpr double BarsPart = 0.8;
// Narrower bars go without their black edge, which would hide their colour.
constexpr double EdgedBarWidth = 4;

const QColor GridColor(224, 224, 224);
const QColor AxisColor(140, 140, 140);
const QColor TextColor(64, 64, 68);

} // namespace

// Paint fills the whole widget white, so the paint event can be marked opaque. Mouse tracking lets
// tooltips follow the pointer. The image menu is offered only over the plot.
TComparisonBarChart::TComparisonBarChart(const QString& Title, QWidget* Parent)
    : QWidget(Parent), FTitle(Title) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  AddChartImageMenu(
      this, [this] { return Image(); },
      [this](const QPoint& At) { return PlotRect().contains(At); });
}

// Non-finite limits are ignored and the old range is kept. Reversed limits are swapped, so (100,
// -20) gives -20..100.
void TComparisonBarChart::SetRange(double Min, double Max) {
  if (!std::isfinite(Min) || !std::isfinite(Max))
    return;
  if (Max < Min)
    std::swap(Min, Max);
  FMin = Min;
  FMax = Max;
  update();
}

void TComparisonBarChart::SetBars(std::vector<TComparisonBar> Bars) {
  FBars = std::move(Bars);
  update();
}

QFont TComparisonBarChart::TitleFont() const {
  QFont Font = font();
  Font.setPointSizeF(Font.pointSizeF() * 1.2);
  Font.setBold(true);
  return Font;
}

QFont TComparisonBarChart::LabelFont() const {
  QFont Font = font();
  Font.setPointSize(7);
  return Font;
}

// For example, with 0..100, tick 1 reads 25. Values are rounded to whole numbers, and a small
// negative value that rounds to "-0" is shown as "0".
QString TComparisonBarChart::TickLabel(int Tick) const {
  const double Value = FMin + (FMax - FMin) * Tick / (TickCount - 1);
  QString Text = QString::asprintf("%.0f", Value);
  return Text == "-0" ? QString("0") : Text;
}

// The left edge makes room for the widest of the five tick labels. The top leaves the title row
// plus half a label height, so the top tick label is not cut off. std::max keeps the plot at least
// 1 pixel wide and tall.
QRectF TComparisonBarChart::PlotRect(const QSizeF& Size) const {
  const QFontMetricsF Title(TitleFont());
  const QFontMetricsF Labels(LabelFont());
  double LabelWidth = 0;
  for (int Tick = 0; Tick < TickCount; ++Tick)
    LabelWidth = std::max(LabelWidth, Labels.horizontalAdvance(TickLabel(Tick)));
  const double Top = OuterMargin + Title.height() + 4 + Labels.height() / 2;
  const double Left = LeftMargin + LabelWidth + 6;
  // A row under the plot for the bars' numbers.
  const double Bottom = Size.height() - OuterMargin - Labels.height() - 2;
  const double Right = Size.width() - OuterMargin - 4;
  return QRectF(QPointF(Left, Top), QPointF(std::max(Left + 1, Right), std::max(Top + 1, Bottom)));
}

// The bars start a tenth of the plot width in from the left. For example, a plot 500 wide with 4
// bars starts them 50 in, each 100 wide, so X = 175 past the plot's left edge gives bar 1.
// Positions outside the bars, or having no bars, give -1.
int TComparisonBarChart::BarAt(double X, const QRectF& Plot) const {
  const int N = static_cast<int>(FBars.size());
  if (N == 0)
    return -1;
  const double Left = Plot.left() + Plot.width() * (1 - BarsPart) / 2;
  const double Width = Plot.width() * BarsPart / N;
  const double Index = std::floor((X - Left) / Width);
  return Index >= 0 && Index < N ? static_cast<int>(Index) : -1;
}

// Uses the same geometry as BarAt and Paint, spanning the full plot height. Dividing by at least 1
// avoids a division by zero when there are no bars.
QRectF TComparisonBarChart::BarColumn(int Index) const {
  const QRectF Plot = PlotRect();
  const double Width =
      Plot.width() * BarsPart / static_cast<double>(std::max<std::size_t>(1, FBars.size()));
  const double Left = Plot.left() + Plot.width() * (1 - BarsPart) / 2 + Width * Index;
  return QRectF(Left, Plot.top(), Width, Plot.height());
}

QString TComparisonBarChart::ReadoutAt(const QPointF& At) const {
  const QRectF Plot = PlotRect();
  if (!Plot.contains(At))
    return {};
  const int Bar = BarAt(At.x(), Plot);
  return Bar < 0 ? QString() : FBars[static_cast<std::size_t>(Bar)].Readout;
}

// The painter holds a QPointer to the chart, so if the chart is deleted before painting, nothing
// is drawn. The size is fixed when the image is taken.
TChartImage TComparisonBarChart::Image() const {
  TChartImage Picture;
  Picture.Size = QSizeF(size());
  Picture.Paint = [Chart = QPointer<const TComparisonBarChart>(this),
                   Size = Picture.Size](QPainter& Painter) {
    if (Chart)
      Chart->Paint(Painter, Size);
  };
  return Picture;
}

void TComparisonBarChart::paintEvent(QPaintEvent* /*Event*/) {
  QPainter Painter(this);
  Paint(Painter, QSizeF(size()));
}

void TComparisonBarChart::Paint(QPainter& Painter, const QSizeF& Size) const {
  Painter.save();
  Painter.fillRect(QRectF(QPointF(0, 0), Size), Qt::white);
  const QRectF Plot = PlotRect(Size);
  // An empty range uses a span of 1, so YAt never divides by zero. Values are clamped to the
  // range, so bars stay inside the plot.
  const double Span = FMax > FMin ? FMax - FMin : 1;
  auto YAt = [&](double Value) {
    return Plot.bottom() - (std::clamp(Value, FMin, FMin + Span) - FMin) / Span * Plot.height();
  };

  Painter.setFont(TitleFont());
  Painter.setPen(TextColor);
  Painter.drawText(QRectF(0, OuterMargin, Size.width(), QFontMetricsF(TitleFont()).height()),
                   Qt::AlignHCenter | Qt::AlignVCenter, FTitle);

  // Grid and labels at evenly spaced ticks, as a value axis of five ticks draws them.
  Painter.setFont(LabelFont());
  const QFontMetricsF Labels(LabelFont());
  for (int Tick = 0; Tick < TickCount; ++Tick) {
    const double Y = Plot.bottom() - Plot.height() * Tick / (TickCount - 1);
    Painter.setPen(QPen(GridColor, 1));
    Painter.drawLine(QPointF(Plot.left(), Y), QPointF(Plot.right(), Y));
    Painter.setPen(TextColor);
    Painter.drawText(QRectF(0, Y - Labels.height() / 2, Plot.left() - 6, Labels.height()),
                     Qt::AlignRight | Qt::AlignVCenter, TickLabel(Tick));
  }

  Painter.setClipRect(Plot);
  // Bars grow from the y of zero. When the whole range lies above zero, clamping puts the base at
  // the plot's bottom.
  const double Base = YAt(0);
  const std::size_t N = FBars.size();
  const double Width = Plot.width() * BarsPart / static_cast<double>(std::max<std::size_t>(1, N));
  const double Left = Plot.left() + Plot.width() * (1 - BarsPart) / 2;
  const bool Edged = Width >= EdgedBarWidth;
  Painter.setPen(Edged ? QPen(Qt::black, 1) : QPen(Qt::NoPen));
  for (std::size_t I = 0; I < N; ++I) {
    const TComparisonBar& Bar = FBars[I];
    // A non-finite value is drawn as zero. A zero-height bar with no edge would be invisible, so
    // it is skipped.
    const double Top = YAt(std::isfinite(Bar.Value) ? Bar.Value : 0.0);
    if (Top == Base && !Edged)
      continue;
    Painter.setBrush(Bar.Color);
    Painter.drawRect(
        QRectF(QPointF(Left + Width * static_cast<double>(I), std::min(Top, Base)),
               QPointF(Left + Width * static_cast<double>(I + 1), std::max(Top, Base))));
  }
  Painter.setClipping(false);

  // Each bar's number under it, as the key beside the charts and the report number them;
  // every K-th one where they would run together.
  Painter.setPen(TextColor);
  Painter.setFont(LabelFont());
  // For example, labels 14 wide over bars 5 wide give a step of ceil(2.8) = 3, so bars 1, 4, 7 and
  // so on are numbered.
  const double Widest = Labels.horizontalAdvance(QString::number(N)) + 4;
  const std::size_t Step =
      Width > 0 ? std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(Widest / Width))) : N;
  for (std::size_t I = 0; I < N; I += Step)
    Painter.drawText(QRectF(Left + Width * static_cast<double>(I) + Width / 2 - Widest / 2,
                            Plot.bottom() + 1, Widest, Labels.height()),
                     Qt::AlignHCenter | Qt::AlignTop, QString::number(I + 1));

  Painter.setPen(QPen(AxisColor, 1));
  Painter.drawLine(Plot.topLeft(), Plot.bottomLeft());
  Painter.drawLine(QPointF(Plot.left(), Base), QPointF(Plot.right(), Base));
  Painter.restore();
}

// The tooltip shows the bar's readout and stays while the pointer is within that bar's column. Any
// other event goes to QWidget::event.
bool TComparisonBarChart::event(QEvent* Event) {
  const bool Answered = AnswerToolTip(this, Event, [this](QPoint At) {
    return TToolTip{ReadoutAt(At), BarColumn(BarAt(At.x(), PlotRect())).toRect()};
  });
  return Answered || QWidget::event(Event);
}
