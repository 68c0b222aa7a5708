// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathwaysMapView.h"

#include "PathwaysMapSvg.h"
#include "widgets/NumberEdit.h"
#include "widgets/ToolTips.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

QColor ToQColor(TColor Color) {
  return QColor(RedOf(Color), GreenOf(Color), BlueOf(Color));
}

// Converts using the explicit byte count rather than stopping at a terminator.
QString Text(const std::string& Utf8) {
  return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
}

// A line of the lane's width; one of zero length shows as a dot.
void DrawStroke(QPainter& Painter, double X1, double X2, double Y, double Width,
                const QColor& Color) {
  // The rectangle is widened by half the width at each end and rounded with that same radius, so
  // the ends are round. X1 10, X2 30, width 6 spans 7 to 33; X1 equal to X2 gives a 6 by 6 dot.
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Color);
  const double R = Width / 2;
  Painter.drawRoundedRect(QRectF(X1 - R, Y - R, X2 - X1 + Width, Width), R, R);
}

// An arrow pointing right, its base at X, its tip at X + Length.
void DrawArrow(QPainter& Painter, double X, double Y, double Half, double Length,
               const QColor& Color) {
  const QPointF Corners[3] = {{X, Y - Half}, {X + Length, Y}, {X, Y + Half}};
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(Color);
  Painter.drawPolygon(Corners, 3);
}

// The same colours as the SVG's "#262626" and "#404040".
const QColor Ink(38, 38, 38);
const QColor Soft(64, 64, 64);

} // namespace

// Sizes are set in pixels, not points, so text matches the placement's pixel measures. The style's
// size is rounded to a whole pixel, and only lane names are bold.
QFont MapFont(TMapTextRole Role, const TMapStyle& Style) {
  QFont Font = QApplication::font();
  Font.setPixelSize(static_cast<int>(std::lround(Style.FontSize(Role))));
  Font.setBold(Role == TMapTextRole::Lane);
  return Font;
}

TMapTextWidth QtMapTextWidths(const TMapStyle& Style) {
  // Placing a large map measures thousands of texts: plain ASCII is summed from a table of
  // advances (a little wider than kerned text, never narrower in practice), anything else is
  // shaped by the font.
  struct TRole {
    QFontMetricsF Metrics;
    // Indexed by byte value; only 32 to 126 are filled, and only those are read.
    std::array<double, 128> Advances{};
    double Ellipsis = 0;
  };
  auto Roles = std::make_shared<std::vector<TRole>>();
  // The lookup below indexes this vector by the role's numeric value, so this order must match
  // TMapTextRole's order.
  for (const TMapTextRole Role :
       {TMapTextRole::Lane, TMapTextRole::Caption, TMapTextRole::Axis, TMapTextRole::Legend}) {
    TRole R{QFontMetricsF(MapFont(Role, Style)), {}};
    for (int C = 32; C < 127; ++C)
      R.Advances[static_cast<std::size_t>(C)] = R.Metrics.horizontalAdvance(QChar(C));
    R.Ellipsis = R.Metrics.horizontalAdvance(QChar(0x2026));
    Roles->push_back(std::move(R));
  }
  // Captures the shared vector, so every copy of the returned function uses the same tables and
  // keeps them alive.
  return [Roles](std::string_view Utf8, TMapTextRole Role) {
    const TRole& R = (*Roles)[static_cast<std::size_t>(Role)];
    double Width = 0;
    for (std::size_t I = 0; I < Utf8.size(); ++I) {
      const auto Byte = static_cast<unsigned char>(Utf8[I]);
      // This three-byte sequence counts as one ellipsis advance and is skipped whole.
      if (Utf8.substr(I, 3) == "\xE2\x80\xA6") {
        Width += R.Ellipsis;
        I += 2;
      } else if (Byte >= 32 && Byte < 127) {
        Width += R.Advances[Byte];
      } else {
        // Any other non-ASCII byte drops the running sum, and the whole string is measured by the
        // font instead.
        return R.Metrics.horizontalAdvance(
            QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size())));
      }
    }
    return Width;
  };
}

void PaintPathwaysMap(QPainter& Painter, const TPathwaysMap& Map, const TMapPlacement& P,
                      const QRectF* Visible) {
  const TMapStyle& Style = P.Style;
  // A long map in a scroll area shows a few of its lanes at a time.
  auto Seen = [&](int Lane) {
    const TPlacedLane& L = P.Lanes[static_cast<std::size_t>(Lane)];
    return !Visible || (L.Bottom >= Visible->top() && L.Top <= Visible->bottom());
  };
  // The caller's painter state is restored at the end.
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setRenderHint(QPainter::TextAntialiasing);
  // Background, shading, grid, lane names, axis and legend are drawn whatever the visible
  // rectangle; only what sits on a lane is skipped.
  Painter.fillRect(QRectF(0, 0, P.Width, P.Height), Qt::white);
  for (const TPlacedLane& Lane : P.Lanes)
    if (Lane.Shaded)
      Painter.fillRect(QRectF(8, Lane.Top, P.Width - 16, Lane.Bottom - Lane.Top),
                       QColor(0xf4, 0xf5, 0xf7));
  Painter.setPen(QPen(QColor(0xe2, 0xe4, 0xe8), 1));
  for (const TPlacedTick& Tick : P.Ticks)
    Painter.drawLine(QPointF(Tick.X, P.LanesTop), QPointF(Tick.X, P.AxisY));

  for (const TPlacedRange& R : P.Ranges) {
    if (!Seen(R.Lane))
      continue;
    const QColor Band = ToQColor(MapRangeColor);
    Painter.fillRect(QRectF(R.X1, R.Y1, R.X2 - R.X1, R.Y2 - R.Y1), Band);
    if (R.Arrow)
      DrawArrow(Painter, R.X2, (R.Y1 + R.Y2) / 2, (R.Y2 - R.Y1) / 2, R.Y2 - R.Y1, Band);
    if (R.TickX) {
      Painter.setPen(QPen(ToQColor(MapRangeTickColor), 2));
      Painter.drawLine(QPointF(*R.TickX, R.Y1), QPointF(*R.TickX, R.Y2));
    }
  }

  // As in the SVG, front() and back() require each lane to have a segment.
  for (std::size_t L = 0; L < P.Lanes.size(); ++L) {
    if (!Seen(static_cast<int>(L)))
      continue;
    const TMapLane& Lane = Map.Lanes[L];
    DrawStroke(Painter, P.XOfYear(Lane.Segments.front().From), P.XOfYear(Lane.Segments.back().To),
               P.Lanes[L].Y, P.LineWidth + 2, QColor(0x4d, 0x4d, 0x4d));
  }
  for (const TPlacedSegment& S : P.Segments)
    if (Seen(S.Lane))
      DrawStroke(Painter, S.X1, S.X2, S.Y, P.LineWidth, ToQColor(S.Color));
  // No pen, so tipping marks are plain fills.
  Painter.setPen(Qt::NoPen);
  for (const TPlacedTipping& T : P.Tippings) {
    if (!Seen(T.Lane))
      continue;
    Painter.setBrush(ToQColor(T.Color));
    Painter.drawRect(QRectF(T.X - T.Thickness / 2, T.Y1, T.Thickness, T.Y2 - T.Y1));
  }
  for (const TPlacedHolds& H : P.Holds)
    if (Seen(H.Lane))
      DrawArrow(Painter, H.X, H.Y, H.Half, H.Length, ToQColor(H.Color));
  // Stations are drawn after lines, tippings and arrows, white with a 2-pixel ring, so they cover
  // the lines under them.
  Painter.setPen(QPen(Ink, 2));
  Painter.setBrush(Qt::white);
  for (const TPlacedStation& S : P.Stations)
    if (Seen(S.Lane))
      Painter.drawEllipse(QPointF(S.X, S.Y), P.StationRadius, P.StationRadius);

  Painter.setPen(Ink);
  Painter.setFont(MapFont(TMapTextRole::Caption, Style));
  for (const TPlacedCaption& C : P.Captions)
    if (Seen(C.Lane))
      Painter.drawText(QPointF(C.X, C.Baseline), Text(C.Text));
  Painter.setPen(QColor(0x1a, 0x1a, 0x1a));
  Painter.setFont(MapFont(TMapTextRole::Lane, Style));
  for (const TPlacedLane& Lane : P.Lanes)
    Painter.drawText(QPointF(Lane.NameX, Lane.NameBaseline), Text(Lane.Name));

  Painter.setPen(QPen(QColor(0x59, 0x59, 0x59), 1));
  Painter.drawLine(QPointF(P.PlotLeft, P.AxisY), QPointF(P.PlotRight, P.AxisY));
  const QFont AxisFont = MapFont(TMapTextRole::Axis, Style);
  const QFontMetricsF AxisMetrics(AxisFont);
  Painter.setFont(AxisFont);
  for (const TPlacedTick& Tick : P.Ticks) {
    Painter.setPen(QPen(QColor(0x59, 0x59, 0x59), 1));
    Painter.drawLine(QPointF(Tick.X, P.AxisY), QPointF(Tick.X, P.AxisY + 5));
    const QString Label = QString::number(Tick.Year);
    Painter.setPen(Soft);
    // Centred by half the label's measured width, as the SVG's text-anchor middle does.
    Painter.drawText(
        QPointF(Tick.X - AxisMetrics.horizontalAdvance(Label) / 2, P.TickLabelBaseline), Label);
  }
  Painter.setFont(MapFont(TMapTextRole::Legend, Style));
  for (const TPlacedLegendItem& Item : P.Legend) {
    if (Item.Kind == TPlacedLegendItem::TKind::Station) {
      Painter.setPen(QPen(Ink, 2));
      Painter.setBrush(Qt::white);
      Painter.drawEllipse(QPointF(Item.X, Item.Y), P.StationRadius, P.StationRadius);
    } else if (Item.Kind == TPlacedLegendItem::TKind::Holds) {
      DrawArrow(Painter, Item.X - 4, Item.Y, 6, 9.6, ToQColor(Item.Color));
    } else if (Item.Kind == TPlacedLegendItem::TKind::Range) {
      Painter.fillRect(QRectF(Item.X - 6, Item.Y - 6, 12, 12), ToQColor(Item.Color));
    } else {
      Painter.fillRect(QRectF(Item.X - 2, Item.Y - 9, 4, 18), ToQColor(Item.Color));
    }
    Painter.setPen(Soft);
    Painter.drawText(QPointF(Item.TextX, Item.Baseline), Text(Item.Label));
  }
  Painter.restore();
}

// Declared opaque because paintEvent fills its whole rectangle white before drawing.
TPathwaysMapView::TPathwaysMapView(QWidget* Parent) : QWidget(Parent) {
  setObjectName("PathwaysMapView");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumWidth(480);
  // Measured once with the default style; Place reuses these widths on every resize.
  FTextWidth = QtMapTextWidths(TMapStyle());
}

void TPathwaysMapView::SetMap(TPathwaysMap Map) {
  FMap = std::move(Map);
  TMapStyle Style;
  // The minimum height makes the resizable scroll area keep the view tall enough for the map and
  // scroll the rest.
  setMinimumHeight(static_cast<int>(std::ceil(MinimumMapHeight(FMap, Style))));
  Place();
  update();
}

// The placement fills the widget's current size, so it is redone whenever the map or the size
// changes, as SetMap and resizeEvent do.
void TPathwaysMapView::Place() {
  TMapStyle Style;
  Style.Width = width();
  Style.Height = height();
  FPlacement = PlacePathwaysMap(FMap, Style, FTextWidth);
}

void TPathwaysMapView::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  Place();
}

void TPathwaysMapView::paintEvent(QPaintEvent* Event) {
  QPainter Painter(this);
  Painter.fillRect(rect(), Qt::white);
  // Only lanes that cross the exposed rectangle are drawn, which keeps repaints of a long map
  // cheap while scrolling.
  const QRectF Visible = Event->rect();
  PaintPathwaysMap(Painter, FMap, FPlacement, &Visible);
}

TPathwaysMapView::THit TPathwaysMapView::HitTest(QPointF Point) const {
  THit Hit;
  // Lanes match by half-open spans [Top, Bottom), so a point on a border belongs to the lower
  // lane. If spans overlapped, the last lane would win.
  for (std::size_t L = 0; L < FPlacement.Lanes.size(); ++L)
    if (Point.y() >= FPlacement.Lanes[L].Top && Point.y() < FPlacement.Lanes[L].Bottom)
      Hit.Lane = static_cast<int>(L);
  if (Hit.Lane < 0)
    return Hit;
  // The segment whose span is nearest the point, within a few pixels of its ends.
  const double Slack = FPlacement.StationRadius + 2;
  double Best = Slack;
  for (const TPlacedSegment& S : FPlacement.Segments) {
    if (S.Lane != Hit.Lane)
      continue;
    const double Distance = Point.x() < S.X1   ? S.X1 - Point.x()
                            : Point.x() > S.X2 ? Point.x() - S.X2
                                               : 0;
    // Where two segments meet, the later one (the station's) wins.
    if (Distance <= Best) {
      Best = Distance;
      Hit.Segment = S.Segment;
    }
  }
  return Hit;
}

QString TPathwaysMapView::ToolTipAt(QPointF Point) const {
  const THit Hit = HitTest(Point);
  if (Hit.Lane < 0)
    return {};
  const TMapLane& Lane = FMap.Lanes[static_cast<std::size_t>(Hit.Lane)];
  // Between segments only the alternative is named.
  if (Hit.Segment < 0)
    return Text("Alternative: " + Lane.Name);
  const TMapSegment& Segment = Lane.Segments[static_cast<std::size_t>(Hit.Segment)];
  // Uses the user's decimal separator, unlike the SVG titles.
  QString Tip = Text(SegmentDescription(FMap, Lane, Segment, UserDecimalSeparator()));
  // The station's caption in full, which the map may have had to shorten or leave out.
  for (const TMapStation& Station : Lane.Stations)
    if (Station.Segment == Hit.Segment && !Station.Caption.empty())
      Tip = Text(Station.Caption) + "\n" + Tip;
  return Tip;
}

bool TPathwaysMapView::event(QEvent* Event) {
  const bool Answered = AnswerToolTip(this, Event, [this](QPoint At) {
    return TToolTip{ToolTipAt(At), QRect()};
  });
  // The event goes on to QWidget only when AnswerToolTip did not answer it.
  return Answered || QWidget::event(Event);
}

void TPathwaysMapView::mouseDoubleClickEvent(QMouseEvent* Event) {
  // Only the lane matters here: a double click anywhere in a lane's band, even off its line,
  // reports that lane's alternative.
  const THit Hit = HitTest(Event->position());
  if (Hit.Lane >= 0 && OnLaneDoubleClicked)
    OnLaneDoubleClicked(FMap.Lanes[static_cast<std::size_t>(Hit.Lane)].Alternative);
}
