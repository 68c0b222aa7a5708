// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "measures/TimelineBar.h"

#include <QImage>
#include <QLocale>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using THitPart = TTimelineBar::THitPart;

namespace {

// One day as a fraction of a year; at the 365 pixels per year that Configure can set, it is
// exactly one pixel, so the day offsets in the rows below become whole-pixel shifts.
constexpr double Day = 1.0 / 365.0;
constexpr int Margin = 45;

// A bar on 2019..2101 whose axis has PixelsPerYear whole pixels per year, so that chosen
// times fall on exact pixels.
void Configure(TTimelineBar& Bar, int PixelsPerYear, double Start, double End) {
  // The range is 82 years wide and the width leaves exactly 82 * PixelsPerYear pixels between the
  // margins; e.g. 10 pixels per year gives a 910-pixel control with 2025 at 45 + 6 * 10 = 105.
  Bar.SetRange(2019, 2101);
  Bar.SetMargins(Margin, 2);
  // The height 41 matches the bar's own size hint, which CaptionIsTheTooltip checks.
  Bar.resize(2 * Margin + 82 * PixelsPerYear, 41);
  Bar.SetSection(Start, End);
}

int Pixel(double X) {
  // std::lround rounds halves away from zero, so a centre at 104.5 becomes pixel 105.
  return static_cast<int>(std::lround(X));
}

// Where a press grabs Part of the section.
QPoint GrabPoint(const TTimelineBar& Bar, THitPart Part) {
  // Any part other than the two handles, the body included, is aimed at the middle of the section
  // rectangle.
  QRectF Area = Bar.SectionRect();
  if (Part == THitPart::StartHandle)
    Area = Bar.StartHandleRect();
  else if (Part == THitPart::EndHandle)
    Area = Bar.EndHandleRect();
  // Height 41 gives row 20, the vertical middle of the bar.
  return QPoint(Pixel(Area.center().x()), Bar.height() / 2);
}

// Drags Part so that the edge it moves (the start for the body) shifts by Years. With Follows,
// also checks at a stop halfway that the section follows the mouse before the drop.
void DragBy(TTimelineBar& Bar, THitPart Part, double Years, bool Follows = false) {
  const QPoint From = GrabPoint(Bar, Part);
  // The aim must really hit the intended part, so wrong geometry fails here and not later as a
  // wrong drag result.
  QCOMPARE(Bar.HitTest(From), Part);
  // The shift is taken as the difference of two axis positions, so the margin cancels; e.g. at 365
  // pixels per year, Years = 2 + 78 * Day gives 2 * 365 + 78 = 808 pixels.
  const int Shift = Pixel(Bar.XOfTime(Bar.RangeStart() + Years) - Bar.XOfTime(Bar.RangeStart()));
  // Integer division: 808 gives a stop at 404 pixels, -74 gives -37.
  const QPoint Halfway = From + QPoint(Shift / 2, 0);
  const QPoint To = From + QPoint(Shift, 0);
  // The body, like the start handle, is tracked by its start; only the end handle moves the end.
  auto Edge = [&] { return Part == THitPart::EndHandle ? Bar.SectionEnd() : Bar.SectionStart(); };
  const double EdgeBefore = Edge();
  QSignalSpy Dropped(&Bar, &TTimelineBar::SectionPositionChanged);

  QTest::mousePress(&Bar, Qt::LeftButton, {}, From);
  QTest::mouseMove(&Bar, Halfway);
  if (Follows)
    QCOMPARE(Edge(), EdgeBefore + Bar.TimeOfX(Halfway.x()) - Bar.TimeOfX(From.x()));
  // No position report may come while the button is still held; only the release may report.
  QCOMPARE(Dropped.count(), 0);
  QTest::mouseMove(&Bar, To);
  QCOMPARE(Dropped.count(), 0);
  QTest::mouseRelease(&Bar, Qt::LeftButton, {}, To);
}

// Sends a hover move as the window system does: no button held.
void Hover(TTimelineBar& Bar, QPoint At) {
  // The event is built by hand with no button held and is delivered at once by sendEvent, with the
  // global position mapped from the local one.
  QMouseEvent Move(QEvent::MouseMove, QPointF(At), Bar.mapToGlobal(QPointF(At)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&Bar, &Move);
}

// Compares red, green and blue only, each within Tolerance; alpha is ignored.
bool Near(QColor A, QColor B, int Tolerance) {
  return std::abs(A.red() - B.red()) <= Tolerance && std::abs(A.green() - B.green()) <= Tolerance &&
         std::abs(A.blue() - B.blue()) <= Tolerance;
}

} // namespace

class TTimelineBarTest : public QObject {
  Q_OBJECT
private slots:
  void MapsTimeAndPixelsLinearlyBetweenTheMargins_data();
  void MapsTimeAndPixelsLinearlyBetweenTheMargins();
  void DraggingGivesTheCalendarYearsOfTheDrop_data();
  void DraggingGivesTheCalendarYearsOfTheDrop();
  void MoveKeepsTheLengthAndStaysInTheRange_data();
  void MoveKeepsTheLengthAndStaysInTheRange();
  void ResizeKeepsTheEndAfterTheStartInTheRange_data();
  void ResizeKeepsTheEndAfterTheStartInTheRange();
  void PressClicksAndOnlyARealDropReportsThePosition_data();
  void PressClicksAndOnlyARealDropReportsThePosition();
  void QuickSecondPressMovesTheSection();
  void FixedSectionStaysButStillClicks_data();
  void FixedSectionStaysButStillClicks();
  void HoverShowsWhatAPressWouldDo_data();
  void HoverShowsWhatAPressWouldDo();
  void PaintsSectionsFarOutsideTheRange_data();
  void PaintsSectionsFarOutsideTheRange();
  void PaintsTheBorderAroundTheWholeControl_data();
  void PaintsTheBorderAroundTheWholeControl();
  void CaptionIsTheTooltip();
  void ScaleLabelsEveryBoundaryWithTheYearOfItsDay_data();
  void ScaleLabelsEveryBoundaryWithTheYearOfItsDay();
};

void TTimelineBarTest::MapsTimeAndPixelsLinearlyBetweenTheMargins_data() {
  QTest::addColumn<int>("Width");
  QTest::addColumn<int>("HorizontalMargin");
  QTest::addColumn<double>("Start");
  QTest::addColumn<double>("End");
  QTest::addColumn<double>("Time");
  QTest::addColumn<double>("X");
  // 1000 pixels less two 45-pixel margins leave 910 pixels for 82 years, so the middle year 2060 =
  // 2019 + 41 lies at 45 + 455 = 500.
  QTest::newRow("range start at the left margin")
      << 1000 << 45 << 2019.0 << 2101.0 << 2019.0 << 45.0;
  QTest::newRow("range end at the right margin")
      << 1000 << 45 << 2019.0 << 2101.0 << 2101.0 << 955.0;
  QTest::newRow("middle of the range") << 1000 << 45 << 2019.0 << 2101.0 << 2060.0 << 500.0;
  // 910 pixels leave 820 for 82 years, 10 per year, so year 0 lies 2019 * 10 pixels left of the
  // margin at -20145; the mapping is not clamped to the control.
  QTest::newRow("year 0, far left of the control")
      << 910 << 45 << 2019.0 << 2101.0 << 0.0 << 45.0 - 2019.0 * 10.0;
  // 400 pixels over 100 years is 4 per year, so 2025 lies 25 * 4 = 100 pixels in.
  QTest::newRow("no margin") << 400 << 0 << 2000.0 << 2100.0 << 2025.0 << 100.0;
}

void TTimelineBarTest::MapsTimeAndPixelsLinearlyBetweenTheMargins() {
  QFETCH(int, Width);
  QFETCH(int, HorizontalMargin);
  QFETCH(double, Start);
  QFETCH(double, End);
  QFETCH(double, Time);
  QFETCH(double, X);
  TTimelineBar Bar;
  TTimelineScale Scale;
  Bar.SetRange(Start, End);
  Scale.SetRange(Start, End);
  Bar.SetMargins(HorizontalMargin, 2);
  Scale.SetMargins(HorizontalMargin, 2);
  Bar.resize(Width, 41);
  Scale.resize(Width, 40);
  // Exact comparisons in both directions: the mapping must round-trip without drift.
  QCOMPARE(Bar.XOfTime(Time), X);
  QCOMPARE(Bar.TimeOfX(X), Time);
  // The scale lines up with the bars above it.
  QCOMPARE(Scale.XOfTime(Time), X);
  QCOMPARE(Scale.TimeOfX(X), Time);
}

void TTimelineBarTest::DraggingGivesTheCalendarYearsOfTheDrop_data() {
  QTest::addColumn<THitPart>("FirstPart");
  QTest::addColumn<double>("FirstShift");
  QTest::addColumn<THitPart>("SecondPart");
  QTest::addColumn<double>("SecondShift");
  // From [2025, 2031) to 20 March 2027 .. 5 January 2033, one pixel per day.
  const double ToStart = 2027 + 78 * Day - 2025;
  // Moving the body by 808 pixels gives [2027 + 78 Day, 2033 + 78 Day), and the end then goes 74
  // pixels left to 2033 + 4 Day; the other two rows reach the same pair with the handles in either
  // order.
  QTest::newRow("move, then resize the end")
      << THitPart::Body << ToStart << THitPart::EndHandle << -74 * Day;
  QTest::newRow("resize the start, then the end")
      << THitPart::StartHandle << ToStart << THitPart::EndHandle << 2 + 4 * Day;
  QTest::newRow("resize the end, then the start")
      << THitPart::EndHandle << 2 + 4 * Day << THitPart::StartHandle << ToStart;
}

void TTimelineBarTest::DraggingGivesTheCalendarYearsOfTheDrop() {
  QFETCH(THitPart, FirstPart);
  QFETCH(double, FirstShift);
  QFETCH(THitPart, SecondPart);
  QFETCH(double, SecondShift);
  TTimelineBar Bar;
  // 365 pixels per year, one pixel per day.
  Configure(Bar, 365, 2025, 2031);
  QSignalSpy Dropped(&Bar, &TTimelineBar::SectionPositionChanged);

  DragBy(Bar, FirstPart, FirstShift, true);
  // A failed QCOMPARE inside DragBy returns only from DragBy, so the test stops here itself.
  if (QTest::currentTestFailed())
    return;
  // Each completed drag reports exactly once.
  QCOMPARE(Dropped.count(), 1);
  DragBy(Bar, SecondPart, SecondShift, true);
  if (QTest::currentTestFailed())
    return;
  QCOMPARE(Dropped.count(), 2);

  const double Start = Dropped.last().at(0).toDouble();
  const double End = Dropped.last().at(1).toDouble();
  QCOMPARE(Start, 2027 + 78 * Day);
  QCOMPARE(End, 2033 + 4 * Day);
  QCOMPARE(CalendarYearOf(Start), 2027);
  QCOMPARE(CalendarYearOf(End), 2033);
  // The section keeps exactly the values it reported.
  QCOMPARE(Bar.SectionStart(), Start);
  QCOMPARE(Bar.SectionEnd(), End);
}

void TTimelineBarTest::MoveKeepsTheLengthAndStaysInTheRange_data() {
  QTest::addColumn<double>("Start");
  QTest::addColumn<double>("End");
  QTest::addColumn<double>("Shift");
  QTest::addColumn<double>("ExpectedStart");
  QTest::addColumn<bool>("Reported");
  // At 10 pixels per year. "held at the range end": 2090..2096 moved 20 years would end at 2116,
  // so the end stops at 2101 and the start at 2095, keeping the six-year length.
  QTest::newRow("right") << 2025.0 << 2031.0 << 5.0 << 2030.0 << true;
  QTest::newRow("left") << 2025.0 << 2031.0 << -3.0 << 2022.0 << true;
  QTest::newRow("held at the range end") << 2090.0 << 2096.0 << 20.0 << 2095.0 << true;
  QTest::newRow("held at the range start") << 2025.0 << 2031.0 << -20.0 << 2019.0 << true;
  // 500 years is 5000 pixels, far past the right edge of the control, yet the same clamp applies.
  QTest::newRow("mouse far beyond the control") << 2025.0 << 2031.0 << 500.0 << 2095.0 << true;
  // Nothing moves, so nothing is reported: a drop reports only a changed position.
  QTest::newRow("already at the range end") << 2095.0 << 2101.0 << 10.0 << 2095.0 << false;
  // A section partly off the range is not pulled in by a grab, only kept from going further.
  QTest::newRow("from year 0, right") << 0.0 << 2031.0 << 10.0 << 10.0 << true;
  QTest::newRow("from year 0, left") << 0.0 << 2031.0 << -10.0 << 0.0 << false;
}

void TTimelineBarTest::MoveKeepsTheLengthAndStaysInTheRange() {
  QFETCH(double, Start);
  QFETCH(double, End);
  QFETCH(double, Shift);
  QFETCH(double, ExpectedStart);
  QFETCH(bool, Reported);
  TTimelineBar Bar;
  Configure(Bar, 10, Start, End);
  QSignalSpy Dropped(&Bar, &TTimelineBar::SectionPositionChanged);
  DragBy(Bar, THitPart::Body, Shift);
  if (QTest::currentTestFailed())
    return;
  QCOMPARE(Bar.SectionStart(), ExpectedStart);
  // Moving never changes the length, clamped or not.
  QCOMPARE(Bar.SectionEnd() - Bar.SectionStart(), End - Start);
  QCOMPARE(Dropped.count(), Reported ? 1 : 0);
  if (Reported) {
    QCOMPARE(Dropped.first().at(0).toDouble(), Bar.SectionStart());
    QCOMPARE(Dropped.first().at(1).toDouble(), Bar.SectionEnd());
  }
}

void TTimelineBarTest::ResizeKeepsTheEndAfterTheStartInTheRange_data() {
  QTest::addColumn<double>("Start");
  QTest::addColumn<double>("End");
  QTest::addColumn<THitPart>("Part");
  QTest::addColumn<double>("Shift");
  QTest::addColumn<double>("ExpectedStart");
  QTest::addColumn<double>("ExpectedEnd");
  // At 10 pixels per year; 2 years left is 20 pixels, moving the end from 2031 to 2029.
  QTest::newRow("end to the left")
      << 2025.0 << 2031.0 << THitPart::EndHandle << -2.0 << 2025.0 << 2029.0;
  // A handle dragged past the other edge stops one Day short of it, so the section never becomes
  // shorter than a day.
  QTest::newRow("end past the start")
      << 2025.0 << 2031.0 << THitPart::EndHandle << -30.0 << 2025.0 << 2025.0 + Day;
  QTest::newRow("start past the end")
      << 2025.0 << 2031.0 << THitPart::StartHandle << 30.0 << 2031.0 - Day << 2031.0;
  // 100 years in either direction runs off the range; the handle stops at 2101 or 2019.
  QTest::newRow("end beyond the range")
      << 2025.0 << 2031.0 << THitPart::EndHandle << 100.0 << 2025.0 << 2101.0;
  QTest::newRow("start before the range")
      << 2025.0 << 2031.0 << THitPart::StartHandle << -100.0 << 2019.0 << 2031.0;
  // The start handle of a section from year 0 sits at the range start and moves from there.
  QTest::newRow("start from year 0")
      << 0.0 << 2031.0 << THitPart::StartHandle << 5.0 << 2024.0 << 2031.0;
}

void TTimelineBarTest::ResizeKeepsTheEndAfterTheStartInTheRange() {
  QFETCH(double, Start);
  QFETCH(double, End);
  QFETCH(THitPart, Part);
  QFETCH(double, Shift);
  QFETCH(double, ExpectedStart);
  QFETCH(double, ExpectedEnd);
  TTimelineBar Bar;
  Configure(Bar, 10, Start, End);
  QSignalSpy Dropped(&Bar, &TTimelineBar::SectionPositionChanged);
  DragBy(Bar, Part, Shift);
  if (QTest::currentTestFailed())
    return;
  QCOMPARE(Bar.SectionStart(), ExpectedStart);
  QCOMPARE(Bar.SectionEnd(), ExpectedEnd);
  // 0.999 allows for floating rounding of a one-day length.
  QVERIFY(Bar.SectionEnd() - Bar.SectionStart() >= Day * 0.999);
  // Every row here changes the section, so each reports once.
  QCOMPARE(Dropped.count(), 1);
}

void TTimelineBarTest::PressClicksAndOnlyARealDropReportsThePosition_data() {
  // Mouse path in pixels from a press on the body of [2025, 2031), ten pixels a year.
  QTest::addColumn<Qt::MouseButton>("Button");
  QTest::addColumn<QList<int>>("Path");
  QTest::addColumn<bool>("OnTheSection");
  QTest::addColumn<int>("Reports");
  // Only the left-button drag on the section reports; the others are within 2 pixels, back at the
  // start, on the empty track at 2060 outside [2025, 2031), or with the right button.
  QTest::newRow("click") << Qt::LeftButton << QList<int>{} << true << 0;
  QTest::newRow("jiggle") << Qt::LeftButton << QList<int>{1, -2, 1} << true << 0;
  QTest::newRow("there and back") << Qt::LeftButton << QList<int>{40, 80, 0} << true << 0;
  // 30 pixels at 10 per year is 3 years.
  QTest::newRow("drag") << Qt::LeftButton << QList<int>{10, 20, 30} << true << 1;
  QTest::newRow("drag on the empty track") << Qt::LeftButton << QList<int>{30} << false << 0;
  QTest::newRow("right button drag") << Qt::RightButton << QList<int>{30} << true << 0;
}

void TTimelineBarTest::PressClicksAndOnlyARealDropReportsThePosition() {
  QFETCH(Qt::MouseButton, Button);
  QFETCH(QList<int>, Path);
  QFETCH(bool, OnTheSection);
  QFETCH(int, Reports);
  TTimelineBar Bar;
  Configure(Bar, 10, 2025, 2031);
  QList<double> StartsWhenClicked;
  // Storing the start at the moment of Clicked shows when it fires relative to the drag.
  connect(&Bar, &TTimelineBar::Clicked, &Bar,
          [&] { StartsWhenClicked.append(Bar.SectionStart()); });
  QSignalSpy Dropped(&Bar, &TTimelineBar::SectionPositionChanged);
  const QPoint From = OnTheSection ? GrabPoint(Bar, THitPart::Body)
                                   : QPoint(Pixel(Bar.XOfTime(2060)), Bar.height() / 2);

  QTest::mousePress(&Bar, Button, {}, From);
  // The click comes on the press, before any move, and in every row, right button and empty track
  // included.
  QCOMPARE(StartsWhenClicked, QList<double>{2025.0});
  QPoint At = From;
  for (const int Offset : Path) {
    At = From + QPoint(Offset, 0);
    QTest::mouseMove(&Bar, At);
  }
  QCOMPARE(Dropped.count(), 0);
  QTest::mouseRelease(&Bar, Button, {}, At);
  QCOMPARE(Dropped.count(), Reports);
  // Moves and the release add no second click.
  QCOMPARE(StartsWhenClicked.size(), 1);
  // Whatever the path, an unreported press leaves the section where it was.
  if (Reports == 0) {
    QCOMPARE(Bar.SectionStart(), 2025.0);
    QCOMPARE(Bar.SectionEnd(), 2031.0);
  }
}

void TTimelineBarTest::QuickSecondPressMovesTheSection() {
  TTimelineBar Bar;
  Configure(Bar, 10, 2025, 2031);
  Bar.show();
  QVERIFY(QTest::qWaitForWindowExposed(&Bar));
  QSignalSpy Clicked(&Bar, &TTimelineBar::Clicked);
  QSignalSpy Dropped(&Bar, &TTimelineBar::SectionPositionChanged);
  const QPoint From = GrabPoint(Bar, THitPart::Body);
  // The second press comes as a double click (QWidget passes it on as a press): it clicks
  // and grabs the section all the same.
  ClickThenQuickPress(&Bar, From, From);
  QCOMPARE(Clicked.count(), 2);
  // 50 pixels at 10 per year moves [2025, 2031) by 5 years.
  DragHeldTo(&Bar, From + QPoint(50, 0));
  QCOMPARE(Dropped.count(), 1);
  QCOMPARE(Bar.SectionStart(), 2030.0);
  QCOMPARE(Bar.SectionEnd(), 2036.0);
}

void TTimelineBarTest::FixedSectionStaysButStillClicks_data() {
  QTest::addColumn<THitPart>("Part");
  QTest::newRow("body") << THitPart::Body;
  QTest::newRow("start") << THitPart::StartHandle;
  QTest::newRow("end") << THitPart::EndHandle;
}

void TTimelineBarTest::FixedSectionStaysButStillClicks() {
  QFETCH(THitPart, Part);
  TTimelineBar Bar;
  // 26 years, 260 pixels, so the handles and the body lie at distinct points.
  Configure(Bar, 10, 2025, 2051);
  // Aim where the handles are while the section is free.
  const QPoint From = GrabPoint(Bar, Part);
  // The points are taken before fixing, so each row presses where that part would be grabbed.
  Bar.SetSectionFixed(true);
  QSignalSpy Clicked(&Bar, &TTimelineBar::Clicked);
  QSignalSpy Dropped(&Bar, &TTimelineBar::SectionPositionChanged);

  Hover(Bar, From);
  // A fixed section offers no grab, so the cursor stays an arrow on hover and during the drag.
  QCOMPARE(Bar.cursor().shape(), Qt::ArrowCursor);
  QTest::mousePress(&Bar, Qt::LeftButton, {}, From);
  QTest::mouseMove(&Bar, From + QPoint(50, 0));
  QCOMPARE(Bar.cursor().shape(), Qt::ArrowCursor);
  QTest::mouseRelease(&Bar, Qt::LeftButton, {}, From + QPoint(50, 0));
  // The press still emits Clicked once, though nothing moves and nothing is reported.
  QCOMPARE(Clicked.count(), 1);
  QCOMPARE(Dropped.count(), 0);
  QCOMPARE(Bar.SectionStart(), 2025.0);
  QCOMPARE(Bar.SectionEnd(), 2051.0);
}

void TTimelineBarTest::HoverShowsWhatAPressWouldDo_data() {
  QTest::addColumn<THitPart>("Part");
  QTest::addColumn<Qt::CursorShape>("Hovering");
  QTest::addColumn<Qt::CursorShape>("Dragging");
  // The body shows an open hand on hover and a closed hand while held; the handles show a
  // horizontal resize cursor in both states; the empty track keeps the arrow.
  QTest::newRow("body") << THitPart::Body << Qt::OpenHandCursor << Qt::ClosedHandCursor;
  QTest::newRow("start") << THitPart::StartHandle << Qt::SizeHorCursor << Qt::SizeHorCursor;
  QTest::newRow("end") << THitPart::EndHandle << Qt::SizeHorCursor << Qt::SizeHorCursor;
  QTest::newRow("empty track") << THitPart::None << Qt::ArrowCursor << Qt::ArrowCursor;
}

void TTimelineBarTest::HoverShowsWhatAPressWouldDo() {
  QFETCH(THitPart, Part);
  QFETCH(Qt::CursorShape, Hovering);
  QFETCH(Qt::CursorShape, Dragging);
  TTimelineBar Bar;
  Configure(Bar, 10, 2025, 2051);
  // A window system delivers button-less moves only with mouse tracking on; Hover sends directly,
  // so this is checked on its own.
  QVERIFY(Bar.hasMouseTracking());
  const QPoint At =
      Part == THitPart::None ? QPoint(Pixel(Bar.XOfTime(2080)), 20) : GrabPoint(Bar, Part);
  Hover(Bar, At);
  QCOMPARE(Bar.cursor().shape(), Hovering);
  QTest::mousePress(&Bar, Qt::LeftButton, {}, At);
  // 20 pixels, two years to the left.
  QTest::mouseMove(&Bar, At + QPoint(-20, 0));
  QCOMPARE(Bar.cursor().shape(), Dragging);
  QTest::mouseRelease(&Bar, Qt::LeftButton, {}, At + QPoint(-20, 0));
}

void TTimelineBarTest::PaintsSectionsFarOutsideTheRange_data() {
  QTest::addColumn<double>("Start");
  QTest::addColumn<double>("End");
  QTest::addColumn<double>("VisibleAt");
  QTest::addColumn<bool>("Visible");
  // Sampled away from the centred caption and the handles.
  QTest::newRow("from year 0") << 0.0 << 2031.0 << 2021.0 << true;
  QTest::newRow("inside") << 2040.0 << 2060.0 << 2043.0 << true;
  // At 100 pixels per year these edges lie about 1e14 pixels off the control, yet the section must
  // still paint across it.
  QTest::newRow("huge both ways") << -1e12 << 1e12 << 2030.0 << true;
  QTest::newRow("year 0 only") << 0.0 << 1.0 << 2025.0 << false;
  QTest::newRow("far future") << 5000.0 << 6000.0 << 2095.0 << false;
  // A reversed section paints nothing.
  QTest::newRow("end before start") << 2050.0 << 2040.0 << 2045.0 << false;
}

void TTimelineBarTest::PaintsSectionsFarOutsideTheRange() {
  QFETCH(double, Start);
  QFETCH(double, End);
  QFETCH(double, VisibleAt);
  QFETCH(bool, Visible);
  const QColor Fill(200, 80, 40);
  TTimelineBar Bar;
  // 100 pixels per year, a control 8290 pixels wide.
  Configure(Bar, 100, Start, End);
  Bar.SetSectionColor(Fill);
  Bar.SetCaption("Dike raising");
  const QImage Image = Bar.grab().toImage();
  // Image and widget sizes match, so widget pixel positions index the image directly.
  QCOMPARE(Image.size(), Bar.size());
  const QColor Middle = Image.pixelColor(Pixel(Bar.XOfTime(VisibleAt)), Bar.height() / 2);
  // Within 4 per channel at mid-height; in the rows where Visible is false the pixel must not be
  // near the fill.
  QCOMPARE(Near(Middle, Fill, 4), Visible);
  if (Visible) {
    // A subtle gradient: the top and bottom of the bar still read as the fill colour.
    const QRectF Section = Bar.SectionRect();
    const int X = Pixel(Bar.XOfTime(VisibleAt));
    // Two pixels inside the top and bottom edges, with a looser tolerance of 24.
    QVERIFY(Near(Image.pixelColor(X, Pixel(Section.top()) + 2), Fill, 24));
    QVERIFY(Near(Image.pixelColor(X, Pixel(Section.bottom()) - 2), Fill, 24));
  }
}

void TTimelineBarTest::PaintsTheBorderAroundTheWholeControl_data() {
  QTest::addColumn<QColor>("Color");
  QTest::addColumn<int>("Width");
  QTest::newRow("silver, 1 px") << QColor(192, 192, 192) << 1;
  QTest::newRow("red, 2 px") << QColor(255, 0, 0) << 2;
  QTest::newRow("none") << QColor(255, 0, 0) << 0;
}

void TTimelineBarTest::PaintsTheBorderAroundTheWholeControl() {
  QFETCH(QColor, Color);
  QFETCH(int, Width);
  TTimelineBar Bar;
  Configure(Bar, 10, 2025, 2031);
  Bar.SetBorder(Color, Width);
  QCOMPARE(Bar.BorderColor(), Color);
  QCOMPARE(Bar.BorderWidth(), Width);
  const QImage Image = Bar.grab().toImage();
  const int Right = Image.width() - 1;
  const int Bottom = Image.height() - 1;
  // Pixels at insets 0..2 from each edge, sampled at row 20 and column 200 away from the corners,
  // match the colour exactly only inside the border width; width 0 must leave no red edge at all.
  for (int Inset = 0; Inset < 3; ++Inset) {
    const bool OnBorder = Inset < Width;
    for (const QPoint Point : {QPoint(Inset, 20), QPoint(Right - Inset, 20), QPoint(200, Inset),
                               QPoint(200, Bottom - Inset)})
      QCOMPARE(Image.pixelColor(Point) == Color, OnBorder);
  }
}

void TTimelineBarTest::CaptionIsTheTooltip() {
  TTimelineBar Bar;
  QVERIFY(Bar.objectName().isEmpty());
  // A fresh bar already has the 41-pixel height that Configure uses.
  QCOMPARE(Bar.sizeHint().height(), 41);
  Bar.SetCaption("Retention area Noordwaard");
  QCOMPARE(Bar.Caption(), QString("Retention area Noordwaard"));
  QCOMPARE(Bar.toolTip(), Bar.Caption());
}

void TTimelineBarTest::ScaleLabelsEveryBoundaryWithTheYearOfItsDay_data() {
  QTest::addColumn<double>("Start");
  QTest::addColumn<double>("End");
  QTest::addColumn<QList<int>>("Years");
  // Twelve evenly spaced boundaries; e.g. 82 / 11 ≈ 7.45 years puts the second at 2026.45,
  // labelled 2026, while the last, at 2101, is labelled 2100.
  QTest::newRow("2019 to the end of 2100")
      << 2019.0 << 2101.0
      << QList<int>{2019, 2026, 2033, 2041, 2048, 2056, 2063, 2071, 2078, 2086, 2093, 2100};
  QTest::newRow("2000 to the end of 2109")
      << 2000.0 << 2110.0
      << QList<int>{2000, 2010, 2020, 2030, 2040, 2050, 2060, 2070, 2080, 2090, 2100, 2109};
  // The end 11 is labelled 10, as is the boundary at 10 before it; likewise the end 0 below is
  // labelled -1.
  QTest::newRow("from year 0") << 0.0 << 11.0 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10};
  QTest::newRow("before year 0") << -22.0 << 0.0 << QList<int>{-22, -20, -18, -16, -14, -12,
                                                               -10, -8,  -6,  -4,  -2,  -1};
}

void TTimelineBarTest::ScaleLabelsEveryBoundaryWithTheYearOfItsDay() {
  QFETCH(double, Start);
  QFETCH(double, End);
  QFETCH(QList<int>, Years);
  TTimelineScale Scale;
  Scale.SetRange(Start, End);
  QCOMPARE(Scale.sizeHint().height(), 40);
  QCOMPARE(Scale.LabelYears(), Years);
  const QList<TTimelineScale::TLabel> Labels = Scale.Labels();
  for (qsizetype Index = 0; Index < Labels.size(); ++Index)
    QCOMPARE(Labels[Index].Division, Index == 0 || Index == Labels.size() - 1);

  // A plain number whatever the user's locale groups digits with.
  const QLocale Saved;
  // The German locale groups thousands with a dot, which YearText must not use.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QCOMPARE(TTimelineScale::YearText(Years.last()), QString::number(Years.last()));
  QCOMPARE(TTimelineScale::YearText(12345), QString("12345"));
  // The saved default is put back so later tests see the locale they started with.
  QLocale::setDefault(Saved);
  // Painting at the narrowest width must not fail either.
  Scale.resize(Scale.minimumSizeHint());
  QVERIFY(!Scale.grab().isNull());
}

QTEST_MAIN(TTimelineBarTest)
#include "TimelineBar_test.moc"
