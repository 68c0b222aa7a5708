// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineBar.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A press that wanders less than this is a click: a jiggle must not shift the years.
constexpr double DragThreshold = 3.0;

// Caption text that stays readable on any section colour.
QColor TextColorOn(const QColor& Fill) {
  // qGray weighs the colour's channels into one brightness value: fills above 150 get near-black
  // text, darker fills get white.
  return qGray(Fill.rgb()) > 150 ? QColor(20, 20, 20) : QColor(Qt::white);
}

} // namespace

// ---- TTimelineAxis ----

double TTimelineAxis::PixelWidth(int Width) const {
  // The width is at least 1 pixel, so XOfTime and TimeOfX never divide by zero on a control
  // narrower than its two margins.
  return std::max(1.0, static_cast<double>(Width) - 2.0 * Margin);
}

double TTimelineAxis::XOfTime(double Time, int Width) const {
  // A linear map: with range 2000 to 2101, margin 45 and width 1055, the pixel width is 965, so
  // 2050 lies at 45 + 50/101 × 965 ≈ 522.7.
  return Margin + (Time - Start) / (End - Start) * PixelWidth(Width);
}

double TTimelineAxis::TimeOfX(double X, int Width) const {
  // This is the inverse of XOfTime, with the same margin and pixel width.
  return Start + (X - Margin) / PixelWidth(Width) * (End - Start);
}

bool TTimelineAxis::SetRange(double NewStart, double NewEnd) {
  // NaN, infinite, empty or reversed ranges are rejected and the old range is kept; the return
  // value says whether the new range was taken.
  if (!std::isfinite(NewStart) || !std::isfinite(NewEnd) || !(NewEnd > NewStart))
    return false;
  Start = NewStart;
  End = NewEnd;
  return true;
}

// Floors the time to its year, so 2045.99 gives 2045 and -0.5 gives -1. NaN gives 0, and years
// beyond int's range clamp to its limits, so the cast never overflows.
int CalendarYearOf(double Time) {
  if (std::isnan(Time))
    return 0;
  const double Year = std::floor(Time);
  if (Year <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  if (Year >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(Year);
}

// ---- TTimelineBar ----

TTimelineBar::TTimelineBar(QWidget* Parent) : QWidget(Parent) {
  // Mouse tracking lets UpdateCursor follow the hover over the handles even with no button
  // pressed.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::ArrowCursor);
}

void TTimelineBar::SetRange(double Start, double End) {
  // A drag in progress is undone first, because its press pixel no longer maps to the same time
  // under the new range.
  CancelDrag();
  if (FAxis.SetRange(Start, End))
    update();
}

void TTimelineBar::SetMargins(int Horizontal, int Vertical) {
  // A margin change also shifts the mapping from pixels to time, so a drag is undone here as well.
  CancelDrag();
  FAxis.Margin = std::max(0, Horizontal);
  FVerticalMargin = std::max(0, Vertical);
  update();
}

void TTimelineBar::SetBarHeight(int Height) {
  FBarHeight = std::max(0, Height);
  update();
}

void TTimelineBar::SetSection(double Start, double End) {
  if (!std::isfinite(Start) || !std::isfinite(End))
    return;
  // The program's value wins over a drag in progress.
  FDragPart = THitPart::None;
  FDragStarted = false;
  FSectionStart = Start;
  FSectionEnd = End;
  update();
}

void TTimelineBar::SetSectionColor(const QColor& Color) {
  FSectionColor = Color;
  update();
}

void TTimelineBar::SetCaption(const QString& Text, const QStringList& Shorter) {
  FCaption = Text;
  FShorterCaptions = Shorter;
  // The caption doubles as the widget's tooltip, and event() shows it only over the section.
  setToolTip(Text);
  update();
}

// The knob is slimmer than the grab zone of the handle, leaving room for the caption.
static double KnobWidth(double Handle) {
  // With a handle of 20 the knob is min(16, 8) = 8 pixels wide; a handle under 8 gives 0, and then
  // no knob is drawn.
  return Handle >= 8.0 ? std::min(Handle - 4.0, 8.0) : 0.0;
}

// The room the caption has: the section less the knobs.
static QRectF CaptionArea(const QRectF& Section, double Handle) {
  const double Knob = KnobWidth(Handle);
  // With an 8-pixel knob the caption keeps 15 pixels clear on each side; with no knob it keeps 4.
  const double Padding = Knob > 0.0 ? Knob + 7.0 : 4.0;
  return Section.adjusted(Padding, 0.0, -Padding, 0.0);
}

QString TTimelineBar::ShownCaption() const {
  const QRectF Area = CaptionArea(SectionRect(), HandleWidth());
  // An area narrower than 8 pixels shows no caption at all.
  if (FCaption.isEmpty() || Area.width() < 8.0)
    return {};
  const QFontMetrics Metrics = fontMetrics();
  const int Width = static_cast<int>(Area.width());
  QString Last = FCaption;
  // Takes the first text that fits whole; when none does, Last ends as the shortest alternative,
  // which then gets elided.
  for (const QString& Text : QStringList{FCaption} + FShorterCaptions) {
    if (Metrics.horizontalAdvance(Text) <= Width)
      return Text;
    Last = Text;
  }
  return Metrics.elidedText(Last, Qt::ElideRight, Width);
}

void TTimelineBar::SetHandleSize(int Size) {
  FHandleSize = std::max(0, Size);
  update();
}

void TTimelineBar::SetHandleColor(const QColor& Color) {
  FHandleColor = Color;
  update();
}

void TTimelineBar::SetSectionFixed(bool Fixed) {
  if (Fixed)
    CancelDrag();
  FSectionFixed = Fixed;
  // The cursor is refreshed for a pointer that already rests over the bar, because handles appear
  // or vanish with this setting.
  UpdateCursor(mapFromGlobal(QCursor::pos()));
  update();
}

void TTimelineBar::SetStartFixed(bool Fixed) {
  // An unchanged setting returns early, so an ongoing drag of the end handle is not cancelled.
  if (Fixed == FStartFixed)
    return;
  if (Fixed)
    CancelDrag();
  FStartFixed = Fixed;
  UpdateCursor(mapFromGlobal(QCursor::pos()));
  update();
}

void TTimelineBar::SetSectionLook(TSectionLook Look) {
  if (Look == FSectionLook)
    return;
  FSectionLook = Look;
  update();
}

void TTimelineBar::SetBorder(const QColor& Color, int Width) {
  FBorderColor = Color;
  FBorderWidth = std::max(0, Width);
  update();
}

QRectF TTimelineBar::TrackRect() const {
  // The bar height is capped by what the vertical margins leave: with height 41, margin 2 and bar
  // height 30, the track's top is floor(11/2) = 5.
  const double Available = std::max(0, height() - 2 * FVerticalMargin);
  const double Height = std::min(static_cast<double>(FBarHeight), Available);
  // A whole-pixel top keeps the outline crisp.
  const double Top = std::floor((height() - Height) / 2.0);
  const double Left = XOfTime(FAxis.Start);
  return QRectF(Left, Top, XOfTime(FAxis.End) - Left, Height);
}

QRectF TTimelineBar::SectionRect() const {
  // Clip in time first: a section in year 0 must not overflow pixel arithmetic.
  const double VisibleStart = std::max(FSectionStart, FAxis.Start);
  const double VisibleEnd = std::min(FSectionEnd, FAxis.End);
  if (VisibleEnd < VisibleStart)
    return {};
  const QRectF Track = TrackRect();
  const double Left = XOfTime(VisibleStart);
  // A very short section keeps a sliver that can still be seen and grabbed.
  const double Right = std::max(XOfTime(VisibleEnd), Left + 2.0);
  return QRectF(Left, Track.top(), Right - Left, Track.height());
}

double TTimelineBar::HandleWidth() const {
  if (FSectionFixed)
    return 0.0;
  // On a narrow section the handles leave the middle third for moving it.
  return std::min(static_cast<double>(FHandleSize), SectionRect().width() / 3.0);
}

QRectF TTimelineBar::StartHandleRect() const {
  const QRectF Section = SectionRect();
  // With the start fixed there is no start handle, so HitTest treats the left edge as end handle
  // or body.
  if (Section.isEmpty() || FStartFixed)
    return {};
  return QRectF(Section.left(), Section.top(), HandleWidth(), Section.height());
}

QRectF TTimelineBar::EndHandleRect() const {
  const QRectF Section = SectionRect();
  if (Section.isEmpty())
    return {};
  const double Width = HandleWidth();
  return QRectF(Section.right() - Width, Section.top(), Width, Section.height());
}

TTimelineBar::THitPart TTimelineBar::HitTest(const QPointF& Point) const {
  const QRectF Section = SectionRect();
  // The handles are tested before the body, so a point on either edge grabs the edge.
  if (Section.isEmpty() || !Section.contains(Point))
    return THitPart::None;
  if (StartHandleRect().contains(Point))
    return THitPart::StartHandle;
  if (EndHandleRect().contains(Point))
    return THitPart::EndHandle;
  return THitPart::Body;
}

QSize TTimelineBar::sizeHint() const {
  // The default height of 41 matches the height the time-lines form gives each bar.
  return QSize(2 * FAxis.Margin + 400, 41);
}

QSize TTimelineBar::minimumSizeHint() const {
  return QSize(2 * FAxis.Margin + 40, FBarHeight + 2 * FVerticalMargin);
}

void TTimelineBar::UpdateCursor(const QPointF& Point) {
  Qt::CursorShape Shape = Qt::ArrowCursor;
  if (!FSectionFixed) {
    const THitPart Part = FDragPart != THitPart::None ? FDragPart : HitTest(Point);
    // During a drag the pressed part sets the cursor, not what lies under the pointer, so the
    // cursor holds even off the section.
    if (Part == THitPart::StartHandle || Part == THitPart::EndHandle)
      Shape = Qt::SizeHorCursor;
    else if (Part == THitPart::Body && !FStartFixed)
      Shape = FDragPart == THitPart::Body ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
  }
  if (cursor().shape() != Shape)
    setCursor(Shape);
}

void TTimelineBar::CancelDrag() {
  if (FDragPart == THitPart::None)
    return;
  // The section goes back to its values from the press, and no signal is emitted.
  FSectionStart = FPressSectionStart;
  FSectionEnd = FPressSectionEnd;
  FDragPart = THitPart::None;
  FDragStarted = false;
  update();
}

void TTimelineBar::DragTo(double X) {
  // Measured from the press, so the result does not drift with the number of moves.
  const double Delta = TimeOfX(X) - TimeOfX(FPressX);
  const double RangeStart = FAxis.Start;
  const double RangeEnd = FAxis.End;
  switch (FDragPart) {
  case THitPart::Body: {
    const double Length = FPressSectionEnd - FPressSectionStart;
    // Clamp the shift, not the position: a section already partly off the range must not
    // jump when grabbed, only be kept from going further out.
    if (Delta > 0.0 && FPressSectionEnd + Delta >= RangeEnd) {
      FSectionEnd = std::max(RangeEnd, FPressSectionEnd);
      FSectionStart = FSectionEnd - Length;
    } else if (Delta < 0.0 && FPressSectionStart + Delta <= RangeStart) {
      FSectionStart = std::min(RangeStart, FPressSectionStart);
      FSectionEnd = FSectionStart + Length;
    } else {
      FSectionStart = FPressSectionStart + Delta;
      FSectionEnd = FPressSectionEnd + Delta;
    }
    break;
  }
  case THitPart::StartHandle: {
    // The start may not pass the range start, and it stays at least MinSectionLength before the
    // end (capped at the range end).
    const double Highest = std::min(FPressSectionEnd, RangeEnd) - MinSectionLength;
    FSectionStart = std::min(std::max(FPressEdgeTime + Delta, RangeStart), Highest);
    break;
  }
  case THitPart::EndHandle: {
    // The end handle mirrors this: it stays within the range end and at least MinSectionLength
    // after the start.
    const double Lowest = std::max(FPressSectionStart, RangeStart) + MinSectionLength;
    FSectionEnd = std::max(std::min(FPressEdgeTime + Delta, RangeEnd), Lowest);
    break;
  }
  case THitPart::None:
    return;
  }
  update();
}

void TTimelineBar::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
  // The press makes the bar current before a drag changes it; the receiver may even
  // restyle or delete the bar.
  QPointer<TTimelineBar> Self(this);
  emit Clicked();
  // Only a left press on a movable section starts a drag, and only if the receiver of Clicked left
  // the bar alive.
  if (!Self || Event->button() != Qt::LeftButton || FSectionFixed)
    return;
  const THitPart Part = HitTest(Event->position());
  // Moving the body would move the start too.
  if (Part == THitPart::None || (FStartFixed && Part != THitPart::EndHandle))
    return;
  FDragPart = Part;
  FDragStarted = false;
  FPressX = Event->position().x();
  FPressSectionStart = FSectionStart;
  FPressSectionEnd = FSectionEnd;
  if (Part == THitPart::StartHandle)
    FPressEdgeTime = std::max(FSectionStart, FAxis.Start);
  else if (Part == THitPart::EndHandle)
    FPressEdgeTime = std::min(FSectionEnd, FAxis.End);
  UpdateCursor(Event->position());
}

void TTimelineBar::mouseMoveEvent(QMouseEvent* Event) {
  Event->accept();
  if (FDragPart != THitPart::None) {
    // The threshold is checked against the press point, not the last move, so slow drifting still
    // starts a drag once it adds up to 3 pixels.
    if (!FDragStarted && std::abs(Event->position().x() - FPressX) >= DragThreshold)
      FDragStarted = true;
    if (FDragStarted)
      DragTo(Event->position().x());
  }
  UpdateCursor(Event->position());
}

void TTimelineBar::mouseReleaseEvent(QMouseEvent* Event) {
  Event->accept();
  if (Event->button() != Qt::LeftButton || FDragPart == THitPart::None)
    return;
  // A release past the threshold still applies the drag, even when no move event came before it.
  if (FDragStarted || std::abs(Event->position().x() - FPressX) >= DragThreshold)
    DragTo(Event->position().x());
  // The result is compared with the press values, so a click or a jiggle emits nothing.
  const bool Changed = FSectionStart != FPressSectionStart || FSectionEnd != FPressSectionEnd;
  FDragPart = THitPart::None;
  FDragStarted = false;
  UpdateCursor(Event->position());
  // Last, as the receiver may rebuild the bars.
  if (Changed)
    emit SectionPositionChanged(FSectionStart, FSectionEnd);
}

bool TTimelineBar::event(QEvent* Event) {
  // The caption is the section's tooltip, not the empty track's.
  if (Event->type() == QEvent::ToolTip) {
    const auto* Help = static_cast<QHelpEvent*>(Event);
    if (FCaption.isEmpty() || HitTest(Help->pos()) == THitPart::None) {
      QToolTip::hideText();
      // Over the empty track the tooltip is hidden and the event counts as handled.
      Event->ignore();
      return true;
    }
  }
  return QWidget::event(Event);
}

void TTimelineBar::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  const QRectF Track = TrackRect();
  const double Middle = Track.center().y();

  // The range the section can move in, as a faint groove.
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QColor(0, 0, 0, 18));
  // The whole track is filled faintly, so a section that is not shown still shows the range.
  Painter.drawRoundedRect(Track, 3.0, 3.0);

  // Arrows in the margins tell that the section goes on beyond the range.
  auto DrawArrow = [&](double TipX, double Direction) {
    QPainterPath Arrow;
    Arrow.moveTo(TipX, Middle);
    Arrow.lineTo(TipX - 6.0 * Direction, Middle - 5.0);
    Arrow.lineTo(TipX - 6.0 * Direction, Middle + 5.0);
    Arrow.closeSubpath();
    Painter.fillPath(Arrow, FSectionColor);
  };
  // A section that is only partly in range gets an arrow pointing outward in that margin, in the
  // section's colour.
  if (FSectionStart < FAxis.Start)
    DrawArrow(Track.left() - 4.0, -1.0);
  if (FSectionEnd > FAxis.End)
    DrawArrow(Track.right() + 4.0, 1.0);

  const QRectF Exact = SectionRect();
  if (!Exact.isEmpty() && Track.height() > 0.0) {
    // Whole pixels keep the edges crisp; the outline pen sits on pixel centres.
    const QRectF Section(QPointF(std::round(Exact.left()) + 0.5, Exact.top() + 0.5),
                         QPointF(std::round(Exact.right()) - 0.5, Exact.bottom() - 0.5));
    // The outline look has no fill and a dashed pen; the solid and hatched looks share the
    // gradient fill.
    if (FSectionLook == TSectionLook::Outline) {
      Painter.setBrush(Qt::NoBrush);
      Painter.setPen(QPen(FSectionColor.darker(135), 1.5, Qt::DashLine));
      Painter.drawRoundedRect(Section, 3.0, 3.0);
    } else {
      QLinearGradient Fill(Section.topLeft(), Section.bottomLeft());
      Fill.setColorAt(0.0, FSectionColor.lighter(110));
      Fill.setColorAt(0.5, FSectionColor);
      Fill.setColorAt(1.0, FSectionColor);
      Painter.setBrush(Fill);
      Painter.setPen(QPen(FSectionColor.darker(135), 1.0));
      Painter.drawRoundedRect(Section, 3.0, 3.0);
    }
    if (FSectionLook == TSectionLook::Hatched) {
      // Hatched over the fill, and a flag on its first year: it begins where the measures
      // before it tip, not where it was put.
      const QColor Hatch =
          qGray(FSectionColor.rgb()) > 150 ? QColor(0, 0, 0, 70) : QColor(255, 255, 255, 90);
      Painter.setPen(Qt::NoPen);
      Painter.setBrush(QBrush(Hatch, Qt::BDiagPattern));
      Painter.drawRoundedRect(Section, 3.0, 3.0);
      // The flag stands at the section's visible left edge, which is the resolved begin year when
      // that lies in range.
      const double X = std::round(Exact.left()) + 0.5;
      const QColor Mark = FSectionColor.darker(200);
      Painter.setPen(QPen(Mark, 2.0));
      Painter.drawLine(QPointF(X, Track.top() - 3.0), QPointF(X, Track.bottom()));
      QPainterPath Flag;
      Flag.moveTo(X, Track.top() - 3.0);
      Flag.lineTo(X + 7.0, Track.top() + 0.5);
      Flag.lineTo(X, Track.top() + 4.0);
      Flag.closeSubpath();
      Painter.fillPath(Flag, Mark);
    }

    const double Handle = HandleWidth();
    const double Knob = KnobWidth(Handle);
    if (Knob > 0.0) {
      const QColor Grip = FSectionColor.darker(125);
      const double Top = Section.top() + 3.5;
      const double Height = Section.height() - 7.0;
      // There is always an end knob, but a start knob only when the start can move, matching
      // StartHandleRect.
      QList<double> Knobs = {std::round(Exact.right()) - 3.0 - Knob};
      if (!FStartFixed)
        Knobs.prepend(std::round(Exact.left()) + 3.0);
      for (const double Left : Knobs) {
        Painter.setPen(QPen(FHandleColor.darker(115), 1.0));
        Painter.setBrush(FHandleColor);
        Painter.drawRoundedRect(QRectF(Left + 0.5, Top, Knob - 1.0, Height), 2.0, 2.0);
        // Grip lines mark the knob as something to pull.
        Painter.setPen(QPen(Grip, 1.0));
        const double X = Left + std::floor(Knob / 2.0);
        const double Half = std::min(4.0, Height / 2.0 - 2.0);
        for (const double Offset : {-1.5, 1.5})
          Painter.drawLine(QPointF(X + Offset, Middle - Half), QPointF(X + Offset, Middle + Half));
      }
    }

    // The text area comes from the exact section rect, as in ShownCaption, so the text that was
    // chosen to fit fits here too.
    const QRectF TextArea = CaptionArea(Exact, Handle);
    if (const QString Text = ShownCaption(); !Text.isEmpty()) {
      // An outline has no fill behind its text, so the text is always dark there.
      Painter.setPen(FSectionLook == TSectionLook::Outline ? QColor(40, 40, 40)
                                                           : TextColorOn(FSectionColor));
      Painter.drawText(TextArea, Qt::AlignCenter | Qt::TextSingleLine, Text);
    }
  }

  if (FBorderWidth > 0) {
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setBrush(Qt::NoBrush);
    QPen Pen(FBorderColor, FBorderWidth);
    Pen.setJoinStyle(Qt::MiterJoin);
    Painter.setPen(Pen);
    // Inset by half the pen so the whole border stays inside the control.
    const int Half = FBorderWidth / 2;
    const int Rest = FBorderWidth - Half;
    Painter.drawRect(rect().adjusted(Half, Half, -Rest, -Rest));
  }
}

// ---- TTimelineScale ----

TTimelineScale::TTimelineScale(QWidget* Parent) : QWidget(Parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TTimelineScale::SetRange(double Start, double End) {
  if (FAxis.SetRange(Start, End))
    update();
}

void TTimelineScale::SetMargins(int Horizontal, int Vertical) {
  FAxis.Margin = std::max(0, Horizontal);
  FVerticalMargin = std::max(0, Vertical);
  update();
}

void TTimelineScale::SetDivisions(int Divisions, int Subdivisions) {
  // Both counts are clamped to 1 through 1000, so Labels never divides by zero and never builds a
  // huge list.
  FDivisions = std::clamp(Divisions, 1, 1000);
  FSubdivisions = std::clamp(Subdivisions, 1, 1000);
  update();
}

namespace {
// One day in units of years, used to move the range's end back into its last year.
constexpr double LastDayOfRange = 1.0 / 365.0;
}

QList<TTimelineScale::TLabel> TTimelineScale::Labels() const {
  // There are Count + 1 labels. Example: 2 divisions of 2 subdivisions over 2000 to 2101 give
  // times 2000, 2025.25, 2050.5, 2075.75 and 2101, with years 2000, 2025, 2050, 2075 and 2100, and
  // labels 0, 2 and 4 are divisions.
  const int Count = FDivisions * FSubdivisions;
  const double Span = FAxis.End - FAxis.Start;
  QList<TLabel> Result;
  Result.reserve(Count + 1);
  for (int Index = 0; Index <= Count; ++Index) {
    // Multiply before dividing so that whole-year boundaries come out exact.
    const double Time = Index == Count ? FAxis.End : FAxis.Start + Span * Index / Count;
    // The range ends with the end of a year's last day, which belongs to that year.
    const int Year = Index == Count ? CalendarYearOf(Time - LastDayOfRange) : CalendarYearOf(Time);
    Result.append({Time, Year, Index % FSubdivisions == 0});
  }
  return Result;
}

QList<int> TTimelineScale::LabelYears() const {
  QList<int> Years;
  for (const TLabel& Label : Labels())
    Years.append(Label.Year);
  return Years;
}

QString TTimelineScale::YearText(int Year) {
  return QString::number(Year);
}

QSize TTimelineScale::sizeHint() const {
  return QSize(2 * FAxis.Margin + 400, 40);
}

QSize TTimelineScale::minimumSizeHint() const {
  return QSize(2 * FAxis.Margin + 40, 40);
}

void TTimelineScale::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  QLinearGradient Background(0.0, 0.0, 0.0, height());
  Background.setColorAt(0.0, QColor(250, 251, 253));
  Background.setColorAt(1.0, QColor(226, 232, 241));
  Painter.fillRect(rect(), Background);

  // The axis line runs along the top margin, and the ticks hang down from it.
  const int AxisY = FVerticalMargin;
  const int Left = static_cast<int>(std::round(XOfTime(FAxis.Start)));
  const int Right = static_cast<int>(std::round(XOfTime(FAxis.End)));
  const QColor Ink(60, 60, 60);
  Painter.setPen(QPen(Ink, 1));
  Painter.drawLine(Left, AxisY, Right, AxisY);

  QFont DivisionFont = font();
  DivisionFont.setPointSizeF(10.0);
  QFont SubdivisionFont = font();
  SubdivisionFont.setPointSizeF(7.0);
  const QFontMetrics DivisionMetrics(DivisionFont);
  const QFontMetrics SubdivisionMetrics(SubdivisionFont);
  // One baseline for both sizes reads as one row of labels.
  const int Baseline = AxisY + 10 + DivisionMetrics.ascent();

  const QList<TLabel> All = Labels();
  QList<QRect> Placed;
  // Division labels first, so that crowded subdivision labels give way to them.
  for (const bool Divisions : {true, false}) {
    for (const TLabel& Label : All) {
      if (Label.Division != Divisions)
        continue;
      const int X = static_cast<int>(std::round(XOfTime(Label.Time)));
      if (Divisions)
        Painter.drawLine(X, AxisY, X, AxisY + 8);
      else
        Painter.drawLine(X, AxisY, X, AxisY + 5);

      const QFontMetrics& Metrics = Divisions ? DivisionMetrics : SubdivisionMetrics;
      const QString Text = YearText(Label.Year);
      const int TextWidth = Metrics.horizontalAdvance(Text);
      // Centred on the tick, but pushed inwards rather than cut at the control's ends.
      const int TextLeft = std::clamp(X - TextWidth / 2, 1, std::max(1, width() - 1 - TextWidth));
      const QRect Box(TextLeft, Baseline - Metrics.ascent(), TextWidth, Metrics.height());
      // A label must keep 3 pixels from every label already placed; otherwise it is skipped,
      // though its tick is still drawn.
      const QRect Spaced = Box.adjusted(-3, 0, 3, 0);
      if (std::any_of(Placed.cbegin(), Placed.cend(),
                      [&](const QRect& Other) { return Other.intersects(Spaced); }))
        continue;
      Placed.append(Box);
      Painter.setFont(Divisions ? DivisionFont : SubdivisionFont);
      // Drawn at the shared baseline, so the small subdivision labels sit on the same line as the
      // division labels.
      Painter.drawText(QPoint(TextLeft, Baseline), Text);
    }
  }
}
