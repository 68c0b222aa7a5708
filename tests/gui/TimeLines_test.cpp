// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "app/MainForm.h"
#include "formats/Colors.h"
#include "measures/MeasuresForm.h"
#include "measures/TimeLinesForm.h"
#include "measures/TimelineBar.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

using THitPart = TTimelineBar::THitPart;

namespace {

// The program with its dashboard in front; wide, so that a pixel of a bar is a few days.
std::unique_ptr<TForm1> OpenDashboard() {
  auto Window = CreateProgramWindows();
  // Index 1 of PageControl2 is the page the tests read bars from; it is chosen before show so the
  // first layout already sizes the timeline view.
  Window->findChild<QStackedWidget*>("PageControl2")->setCurrentIndex(1);
  Window->resize(1600, 900);
  Window->show();
  return Window;
}

std::unique_ptr<TMeasure> NewMeasure(const std::string& Caption, int Begin, int End,
                                     TColor Color = RGBColor(30, 144, 255)) {
  // Every field the bars read is set here: caption, colour, begin and end year, and active,
  // because an inactive measure is drawn grey and cannot be dragged.
  auto Measure = std::make_unique<TMeasure>();
  Measure->SetMeasureCaption(Caption);
  Measure->SetMeasureColor(Color);
  Measure->SetMeasureBeginYear(Begin);
  Measure->SetMeasureEndYear(End);
  Measure->SetMeasureActive(true);
  return Measure;
}

// Puts measures into the current alternative and shows their bars.
void ShowMeasures(TForm1& Window, const QStringList& Captions) {
  // The measures go into whichever alternative is current, all spanning 2025 to 2030, so every bar
  // starts with the same section and only order and caption tell them apart.
  TAlternatives& Alternatives = Window.Document().Measures;
  for (const QString& Caption : Captions)
    Alternatives.AppendMeasure(Alternatives.CurrentAlternativeIndex(),
                               NewMeasure(Caption.toStdString(), 2025, 2030));
  // ShowTimeLines builds the bars anew from the list; appending alone leaves the view showing the
  // old set.
  Window.TimeLinesForm()->ShowTimeLines();
}

// Searches only the current alternative and returns the first caption match, so duplicate captions
// always resolve to the earlier measure; nullptr when none matches.
TMeasure* MeasureNamed(TForm1& Window, const std::string& Caption) {
  for (const auto& Measure : *Window.MeasuresForm()->CurrentAlternativeMeasureList())
    if (Measure->MeasureCaption() == Caption)
      return Measure.get();
  return nullptr;
}

QStringList Captions(const TMeasureList& List) {
  QStringList Names;
  for (const auto& Measure : List)
    Names << QString::fromStdString(Measure->MeasureCaption());
  return Names;
}

// The captions of the bars that can be seen, from the top of the view down.
QStringList BarsTopToBottom(TTimeLinesForm* View) {
  // Pending show and layout events are handled first, so visibility and positions are final before
  // they are read.
  QCoreApplication::processEvents();
  QList<TTimelineBar*> Bars;
  // findChildren can also return bars that are hidden, so only visible ones count as shown.
  for (TTimelineBar* Bar : View->findChildren<TTimelineBar*>())
    if (Bar->isVisible())
      Bars << Bar;
  std::sort(Bars.begin(), Bars.end(), [View](TTimelineBar* A, TTimelineBar* B) {
    // Positions are mapped into View's coordinates because the bars may sit inside a container,
    // where their own y would be relative to that.
    return A->mapTo(View, QPoint()).y() < B->mapTo(View, QPoint()).y();
  });
  QStringList Names;
  for (TTimelineBar* Bar : Bars)
    Names << Bar->Caption();
  return Names;
}

// Records the view's events in order while the main window still answers them.
void RecordEvents(TTimeLinesForm* View, QStringList* Log) {
  auto Name = [](TMeasure* Measure) {
    return QString::fromStdString(Measure ? Measure->MeasureCaption() : "none");
  };
  // The handler already installed is captured and called after logging, so the main window still
  // reacts (grid, current measure) while the log records the order. Each test declares Log before
  // Window, so the log outlives the view holding these lambdas.
  auto Current = View->OnCurrentMeasureChanged;
  View->OnCurrentMeasureChanged = [Current, Log, Name](TTimeLinesForm& Sender, TMeasure* Measure) {
    *Log << "current:" + Name(Measure);
    if (Current)
      Current(Sender, Measure);
  };
  auto Timing = View->OnMeasureTimingChanged;
  View->OnMeasureTimingChanged = [Timing, Log, Name](TTimeLinesForm& Sender, TMeasure* Measure) {
    *Log << "timing:" + Name(Measure);
    if (Timing)
      Timing(Sender, Measure);
  };
  auto Deleted = View->OnAfterDeleteMeasure;
  View->OnAfterDeleteMeasure = [Deleted, Log](TTimeLinesForm& Sender) {
    *Log << "deleted";
    if (Deleted)
      Deleted(Sender);
  };
}

QString GridText(TForm1& Window, int Row) {
  // Column 1 holds the values; the row indices are the constants of TMeasuresForm.
  return Window.MeasuresForm()->PropertiesGrid()->item(Row, 1)->text();
}

// Grabs Part of the bar's section and drops it where the edge it moves (the start for the
// body) lies at the pixel nearest to Time.
void DragEdgeTo(TTimelineBar* Bar, THitPart Part, double Time) {
  // The grab point lies in the rectangle of the wanted part; for the body it is the whole section
  // rectangle.
  const QRectF Area = Part == THitPart::StartHandle ? Bar->StartHandleRect()
                      : Part == THitPart::EndHandle ? Bar->EndHandleRect()
                                                    : Bar->SectionRect();
  const QPoint From(static_cast<int>(std::lround(Area.center().x())), Bar->height() / 2);
  // Checking the hit test first makes sure the press really starts a drag of Part and not of a
  // handle or the empty margin.
  QCOMPARE(Bar->HitTest(From), Part);
  const double Edge = Part == THitPart::EndHandle ? Bar->SectionEnd() : Bar->SectionStart();
  // The distance is measured in pixels from the edge that moves to the target, so the same shift
  // works at any bar width.
  const double Distance = Bar->XOfTime(Time) - Bar->XOfTime(Edge);
  // A moved body begins in the year it lands in, so it lands at or just past Time's start
  // whatever the bar's width; a handle lands on the nearest pixel.
  const int Shift =
      static_cast<int>(Part == THitPart::Body ? std::ceil(Distance - 1e-9) : std::round(Distance));
  const QPoint To = From + QPoint(Shift, 0);
  QTest::mousePress(Bar, Qt::LeftButton, {}, From);
  // An intermediate move at half the shift makes the drag pass through a motion event before the
  // final position, as a real mouse would.
  QTest::mouseMove(Bar, From + QPoint(Shift / 2, 0));
  QTest::mouseMove(Bar, To);
  QTest::mouseRelease(Bar, Qt::LeftButton, {}, To);
}

// A year counts as 365 days here, so 78 * Day is the fraction of a year at the start of 20 March
// and leap years play no part.
constexpr double Day = 1.0 / 365.0;

} // namespace

class TTimeLinesTest : public QObject {
  Q_OBJECT
private slots:
  void BarsFollowTheListOrder();
  void ClickMakesTheBarsMeasureCurrent();
  void DraggingSetsTheYears_data();
  void DraggingSetsTheYears();
  void InactiveMeasureIsGreyAndFixed();
  void ThemeColourDrawsFromTheClassicDefaults();
  void DeleteCurrentMeasure();
  void RefusesAReversedRange_data();
  void RefusesAReversedRange();
  void MeasureWithoutBeginYearShowsABar();
  void OpeningAFileRebuildsTheBars();
};

void TTimeLinesTest::BarsFollowTheListOrder() {
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TTimeLinesForm* View = Window->TimeLinesForm();
  ShowMeasures(*Window, {"A", "B", "C"});
  const QStringList Order = {"A", "B", "C"};
  QCOMPARE(BarsTopToBottom(View), Order);

  // A second build must give the same order; old bars may only be scheduled for deletion, which is
  // why the count is checked after the flush below.
  View->ShowTimeLines();
  QCOMPARE(BarsTopToBottom(View), Order);
  // Running the pending deferred deletions removes the old bars, so exactly three children left
  // proves the rebuild made no duplicates.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(View->findChildren<TTimelineBar*>().size(), 3);
  QCOMPARE(BarsTopToBottom(View), Order);

  // The bar and its measure know each other.
  for (TTimelineBar* Bar : View->TimeLines()) {
    TMeasure* Measure = MeasureNamed(*Window, Bar->Caption().toStdString());
    QCOMPARE(View->TimeLineOf(Measure), Bar);
    QCOMPARE(View->MeasureOf(Bar), Measure);
    QCOMPARE(Bar->height(), 41);
    QCOMPARE(Bar->BarHeight(), 30);
    QCOMPARE(Bar->HorizontalMargin(), 45);
    // With the default years 2019 to 2100 the range ends at 2101, one past the last year, so that
    // year gets its full width.
    QCOMPARE(Bar->RangeStart(), 2019.0);
    QCOMPARE(Bar->RangeEnd(), 2101.0);
    QCOMPARE(Bar->SectionStart(), 2025.0);
    // End year 2030 is inclusive: the section runs to the start of 2031.
    QCOMPARE(Bar->SectionEnd(), 2031.0);
    QCOMPARE(Bar->HandleSize(), 20);
  }
}

void TTimeLinesTest::ClickMakesTheBarsMeasureCurrent() {
  QStringList Log;
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TTimeLinesForm* View = Window->TimeLinesForm();
  ShowMeasures(*Window, {"A", "B", "C"});
  RecordEvents(View, &Log);
  TMeasure* B = MeasureNamed(*Window, "B");

  // Each bar's border as colour and width, in list order, to see which one is marked current.
  auto Borders = [View] {
    QStringList Texts;
    for (TTimelineBar* Bar : View->TimeLines())
      Texts << Bar->BorderColor().name() + "/" + QString::number(Bar->BorderWidth());
    return Texts;
  };
  QTest::mouseClick(View->TimeLineOf(B), Qt::LeftButton);
  QCOMPARE(View->CurrentMeasure(), B);
  QCOMPARE(Log, QStringList({"current:B"}));
  // Only the current bar gets a red border 2 pixels wide; the others keep silver at width 1.
  QCOMPARE(Borders(), QStringList({"#c0c0c0/1", "#ff0000/2", "#c0c0c0/1"}));
  QCOMPARE(GridText(*Window, TMeasuresForm::RowName), QString("B"));

  // Clicking the current bar again still fires the event, and a click without movement leaves the
  // years as they were.
  QTest::mouseClick(View->TimeLineOf(B), Qt::LeftButton);
  QCOMPARE(Log, QStringList({"current:B", "current:B"}));
  QCOMPARE(B->MeasureBeginYear(), 2025);

  // Anywhere on the bar, also beside the section.
  TTimelineBar* CBar = View->TimeLineOf(MeasureNamed(*Window, "C"));
  // x = 5 lies in the 45-pixel horizontal margin, left of the section, and still selects the bar.
  QTest::mouseClick(CBar, Qt::LeftButton, {}, QPoint(5, CBar->height() / 2));
  QCOMPARE(Log, QStringList({"current:B", "current:B", "current:C"}));
  QCOMPARE(Borders(), QStringList({"#c0c0c0/1", "#c0c0c0/1", "#ff0000/2"}));
  QCOMPARE(GridText(*Window, TMeasuresForm::RowName), QString("C"));
}

void TTimeLinesTest::DraggingSetsTheYears_data() {
  QTest::addColumn<QList<int>>("Parts");
  QTest::addColumn<QList<double>>("Times");
  QTest::addColumn<int>("Begin");
  QTest::addColumn<int>("End");

  // 78 days into the year is the start of 20 March; 4.5 days is halfway through 5 January.
  const double March20 = 78 * Day;
  const double January5 = 4.5 * Day;
  const int Body = int(THitPart::Body);
  const int Start = int(THitPart::StartHandle);
  const int End = int(THitPart::EndHandle);
  // The end handle is moved first so that the later body move, which keeps the length, lands the
  // end at 5 January 2033: 2025 + 2033.012 − 2027.214 ≈ 2030.799, and shifting the start to
  // 2027.214 moves the end to 2033.012.
  QTest::newRow("body to 20 March 2027 .. 5 January 2033")
      << QList<int>{End, Body}
      << QList<double>{2025 + (2033 + January5) - (2027 + March20), 2027 + March20} << 2027 << 2033;
  QTest::newRow("both ends") << QList<int>{Start, End}
                             << QList<double>{2027 + March20, 2033 + January5} << 2027 << 2033;
  // The expected years are the years the dropped edges lie in: an end at 2032 plus 350 days gives
  // end year 2032, although the section of an end year Y otherwise reaches Y + 1.
  QTest::newRow("end into December")
      << QList<int>{End} << QList<double>{2032 + 350 * Day} << 2025 << 2032;
  // A body at 2024 plus 300 days begins in 2024, and the six-year length keeps the end in 2030.
  QTest::newRow("body back into the previous year")
      << QList<int>{Body} << QList<double>{2024 + 300 * Day} << 2024 << 2030;
}

void TTimeLinesTest::DraggingSetsTheYears() {
  QFETCH(QList<int>, Parts);
  QFETCH(QList<double>, Times);
  QFETCH(int, Begin);
  QFETCH(int, End);

  QStringList Log;
  auto Window = OpenDashboard();
  // A short range, so that a pixel is about three days.
  Window->Document().CaseInfo.SetYears(2024, 2035);
  Window->ApplyCaseSettings();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TTimeLinesForm* View = Window->TimeLinesForm();
  ShowMeasures(*Window, {"Other", "Dike"});
  // The bars need their final width before TimeOfX is used to measure days per pixel.
  QCoreApplication::processEvents();
  RecordEvents(View, &Log);
  TMeasure* Dike = MeasureNamed(*Window, "Dike");
  TTimelineBar* Bar = View->TimeLineOf(Dike);
  // Days per pixel is the time between neighbouring pixels times 365; it bounds how far a dropped
  // edge may lie from its target.
  const double DaysPerPixel = (Bar->TimeOfX(1) - Bar->TimeOfX(0)) * 365;
  QVERIFY2(DaysPerPixel < 4, qPrintable(QString::number(DaysPerPixel)));

  QStringList Expected;
  for (int I = 0; I < Parts.size(); ++I) {
    const auto Part = THitPart(Parts[I]);
    DragEdgeTo(Bar, Part, Times[I]);
    const double Edge = Part == THitPart::EndHandle ? Bar->SectionEnd() : Bar->SectionStart();
    // A handle lands on the nearest pixel and the body at or just past the target, so the edge is
    // within one pixel's span of Times[I].
    QVERIFY2(std::abs(Edge - Times[I]) * 365 <= DaysPerPixel,
             qPrintable(QString::number(Edge, 'f', 4)));
    // Every drag first makes the measure current, then reports the changed timing, in that order.
    Expected << "current:Dike"
             << "timing:Dike";
  }

  QCOMPARE(Dike->MeasureBeginYear(), Begin);
  QCOMPARE(Dike->MeasureEndYear(), End);
  QCOMPARE(Log, Expected);
  QCOMPARE(GridText(*Window, TMeasuresForm::RowStartYear), QString::number(Begin));
  QCOMPARE(GridText(*Window, TMeasuresForm::RowEndYear), QString::number(End));
  // The bar stays where it was dropped and the other bar is untouched.
  QCOMPARE(View->TimeLineOf(Dike), Bar);
  // Other still has the 2025 to 2030 it was built with, so a drag changes only its own measure.
  QCOMPARE(MeasureNamed(*Window, "Other")->MeasureBeginYear(), 2025);
  QCOMPARE(MeasureNamed(*Window, "Other")->MeasureEndYear(), 2030);
}

void TTimeLinesTest::InactiveMeasureIsGreyAndFixed() {
  QStringList Log;
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TTimeLinesForm* View = Window->TimeLinesForm();
  ShowMeasures(*Window, {"A", "B"});
  QCoreApplication::processEvents();
  TMeasure* B = MeasureNamed(*Window, "B");
  B->SetMeasureColor(RGBColor(200, 100, 0));
  B->SetMeasureActive(false);
  // UpdateTimeLines refreshes the existing bars in place; the same Bar pointer is used again after
  // the next update below.
  View->UpdateTimeLines();
  RecordEvents(View, &Log);
  TTimelineBar* Bar = View->TimeLineOf(B);
  // An inactive measure is drawn in grey 128, 128, 128 whatever its own colour.
  QCOMPARE(Bar->SectionColor(), QColor(128, 128, 128));
  QVERIFY(Bar->SectionFixed());
  QCOMPARE(View->TimeLineOf(MeasureNamed(*Window, "A"))->SectionColor(), QColor(30, 144, 255));

  DragEdgeTo(Bar, THitPart::Body, 2028);
  // The press still makes B current, but no timing event follows because the fixed section does
  // not move.
  QCOMPARE(Log, QStringList({"current:B"}));
  QCOMPARE(B->MeasureBeginYear(), 2025);
  QCOMPARE(Bar->SectionStart(), 2025.0);
  // Being current does not free it.
  QVERIFY(Bar->SectionFixed());
  // The current bar's red border is shown even while its section is fixed.
  QCOMPARE(Bar->BorderColor(), QColor(255, 0, 0));

  B->SetMeasureActive(true);
  View->UpdateTimeLines();
  // Once active again the bar shows the measure's own colour and can be moved, so the same drag
  // now sets the begin year to 2028.
  QCOMPARE(Bar->SectionColor(), QColor(200, 100, 0));
  QVERIFY(!Bar->SectionFixed());
  DragEdgeTo(Bar, THitPart::Body, 2028);
  QCOMPARE(B->MeasureBeginYear(), 2028);
  QCOMPARE(Log.last(), QString("timing:B"));
}

void TTimeLinesTest::ThemeColourDrawsFromTheClassicDefaults() {
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TTimeLinesForm* View = Window->TimeLinesForm();
  TAlternatives& Alternatives = Window->Document().Measures;
  // clBtnFace is a named colour whose stored value differs from the colour it is drawn in.
  const TColor BtnFace = *TryXMLTextToColor("clBtnFace");
  Alternatives.AppendMeasure(Alternatives.CurrentAlternativeIndex(),
                             NewMeasure("Theme", 2025, 2030, BtnFace));
  View->ShowTimeLines();
  TMeasure* Measure = MeasureNamed(*Window, "Theme");
  TTimelineBar* Bar = View->TimeLineOf(Measure);
  // Light grey, not the near-black of its low bytes; the grid's colour cell alike.
  QCOMPARE(Bar->SectionColor(), QColor(240, 240, 240));
  // Clicking the section makes the measure current, which fills the properties grid with it.
  QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->SectionRect().center().toPoint());
  QCOMPARE(Window->MeasuresForm()->ShownMeasure(), Measure);
  QCOMPARE(Window->MeasuresForm()
               ->PropertiesGrid()
               ->item(TMeasuresForm::RowColor, 1)
               ->background()
               .color(),
           QColor(240, 240, 240));
  // Only the display resolves the name; the colour stored in the measure stays the named value.
  QCOMPARE(Measure->MeasureColor(), BtnFace);
}

void TTimeLinesTest::DeleteCurrentMeasure() {
  QStringList Log;
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TTimeLinesForm* View = Window->TimeLinesForm();
  ShowMeasures(*Window, {"A", "B", "C"});
  // Button2 on the measures form acts as the delete button in these tests.
  auto* DeleteButton = Window->MeasuresForm()->findChild<QPushButton*>("Button2");

  // Nothing current: nothing happens.
  RecordEvents(View, &Log);
  // With no current measure the delete does nothing: no events and all three bars stay.
  DeleteButton->click();
  QCOMPARE(Log, QStringList());
  QCOMPARE(View->MeasureCount(), 3);

  QTest::mouseClick(View->TimeLineOf(MeasureNamed(*Window, "B")), Qt::LeftButton);
  Log.clear();
  DeleteButton->click();
  // The current measure is cleared before the deletion is reported.
  QCOMPARE(Log, QStringList({"current:none", "deleted"}));
  QCOMPARE(View->CurrentMeasure(), nullptr);
  QCOMPARE(Captions(*View->MyMeasuresList()), QStringList({"A", "C"}));
  // C moved up to index 1.
  QCOMPARE(Window->Document().Measures.AlternativeMeasureAtIndex(0, 1)->MeasureCaption(),
           std::string("C"));
  QCOMPARE(BarsTopToBottom(View), QStringList({"A", "C"}));
  QCOMPARE(View->TimeLines().size(), 2);
  // With nothing current the grid shows the name as [none] and is disabled.
  QCOMPARE(GridText(*Window, TMeasuresForm::RowName), QString("[none]"));
  QVERIFY(!Window->MeasuresForm()->PropertiesGrid()->isEnabled());

  // The remaining bars still answer.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QTest::mouseClick(View->TimeLineOf(MeasureNamed(*Window, "C")), Qt::LeftButton);
  QCOMPARE(View->CurrentMeasure(), MeasureNamed(*Window, "C"));
  View->UpdateTimeLines();
}

void TTimeLinesTest::RefusesAReversedRange_data() {
  QTest::addColumn<int>("First");
  QTest::addColumn<int>("Last");
  QTest::addColumn<bool>("Taken");

  // A last year before or equal to the first is refused and the view keeps 2019 to 2100; only a
  // strictly later last year is taken.
  QTest::newRow("reversed") << 2050 << 2030 << false;
  QTest::newRow("equal") << 2040 << 2040 << false;
  QTest::newRow("ordered") << 2030 << 2050 << true;
}

void TTimeLinesTest::RefusesAReversedRange() {
  QFETCH(int, First);
  QFETCH(int, Last);
  QFETCH(bool, Taken);

  auto Window = OpenDashboard();
  TTimeLinesForm* View = Window->TimeLinesForm();
  ShowMeasures(*Window, {"A"});
  auto* Scale = View->findChild<TTimelineScale*>("BaselineTimeline");
  QCOMPARE(Scale->RangeStart(), 2019.0);

  View->SetFirstYearLastYear(First, Last);
  const int NewFirst = Taken ? First : 2019;
  const int NewLast = Taken ? Last : 2100;
  QCOMPARE(View->FirstYear(), NewFirst);
  QCOMPARE(View->LastYear(), NewLast);
  QCOMPARE(Scale->RangeStart(), double(NewFirst));
  // The scale, like the bars, ends one past the last year.
  QCOMPARE(Scale->RangeEnd(), double(NewLast + 1));
  // The bars take the range when they are built next.
  QCOMPARE(View->TimeLines().front()->RangeStart(), 2019.0);
  View->ShowTimeLines();
  QCOMPARE(View->TimeLines().front()->RangeStart(), double(NewFirst));
  QCOMPARE(View->TimeLines().front()->RangeEnd(), double(NewLast + 1));
}

void TTimeLinesTest::MeasureWithoutBeginYearShowsABar() {
  QTemporaryDir Folder;
  QVERIFY(Folder.isValid());
  const QString FileName = Folder.filePath("nobegin.brenvoli");
  {
    TProjectDocument Project;
    Project.Measures.AppendMeasure(0, NewMeasure("Old", 2020, 2030));
    QByteArray Bytes = QByteArray::fromStdString(WriteProjectBytes(Project));
    // The begin-year element is removed from the written project text, so the file reads back as a
    // measure that has none.
    const QByteArray Without =
        QString::fromUtf8(Bytes)
            .remove(QRegularExpression("<measurebeginyear>[^<]*</measurebeginyear>"))
            .toUtf8();
    // A shorter text proves the element was there and has been removed.
    QVERIFY(Without.size() < Bytes.size());
    QFile File(FileName);
    QVERIFY(File.open(QIODevice::WriteOnly));
    QCOMPARE(File.write(Without), Without.size());
  }

  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TModalScript Script({});
  QVERIFY(Window->ReadProjectFile(FileName));
  QVERIFY(Script.Finish());
  TTimeLinesForm* View = Window->TimeLinesForm();
  TMeasure* Old = MeasureNamed(*Window, "Old");
  QVERIFY(Old);
  // A missing begin year reads back as 0.
  QCOMPARE(Old->MeasureBeginYear(), 0);
  QCOMPARE(BarsTopToBottom(View), QStringList({"Old"}));
  TTimelineBar* Bar = View->TimeLineOf(Old);
  // The section starts at 0, far left of the range starting at 2019, and grabbing the bar checks
  // it still paints.
  QCOMPARE(Bar->SectionStart(), 0.0);
  QCOMPARE(Bar->SectionEnd(), 2031.0);
  QVERIFY(!Bar->grab().isNull());

  // The click lands in the visible part of the section, and the measure becomes current with 0
  // shown as its start year.
  QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->SectionRect().center().toPoint());
  QCOMPARE(View->CurrentMeasure(), Old);
  QCOMPARE(GridText(*Window, TMeasuresForm::RowStartYear), QString("0"));
  QCOMPARE(Bar->BorderWidth(), 2);
}

void TTimeLinesTest::OpeningAFileRebuildsTheBars() {
  QTemporaryDir Folder;
  QVERIFY(Folder.isValid());
  const QString FileName = Folder.filePath("two.brenvoli");
  {
    TProjectDocument Project;
    // The file holds two alternatives, with two and with three measures, none of which exist in
    // the window before reading.
    Project.Measures.SetAlternativeName(0, "File 0");
    Project.Measures.AppendMeasure(0, NewMeasure("P", 2020, 2030));
    Project.Measures.AppendMeasure(0, NewMeasure("Q", 2030, 2040));
    Project.Measures.AddAlternative("File 1");
    for (const char* Caption : {"R", "S", "T"})
      Project.Measures.AppendMeasure(1, NewMeasure(Caption, 2040, 2050));
    TFileError Error;
    QVERIFY(WriteProjectFile(Project, FileName.toStdString(), Error));
  }

  QStringList Log;
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TMeasuresForm* Form = Window->MeasuresForm();
  TTimeLinesForm* View = Window->TimeLinesForm();
  // Before: three alternatives, the last one shown with a current measure.
  ShowMeasures(*Window, {"X", "Y"});
  Window->Document().Measures.AddAlternative("Mine 1");
  Window->Document().Measures.AddAlternative("Mine 2");
  Form->ShowAlternatives();
  ShowMeasures(*Window, {"Z"});
  QTest::mouseClick(View->TimeLineOf(MeasureNamed(*Window, "Z")), Qt::LeftButton);
  QCOMPARE(GridText(*Window, TMeasuresForm::RowName), QString("Z"));
  RecordEvents(View, &Log);

  // Reading replaces the document, so the old alternatives, the current measure and all bars are
  // dropped.
  QVERIFY(Window->ReadProjectFile(FileName));

  auto* List = Form->findChild<QListWidget*>("AlternativesListBox");
  QCOMPARE(List->count(), 2);
  QCOMPARE(List->item(0)->text(), QString("File 0"));
  // After reading, the first alternative of the file is selected and no measure is current; the
  // last event logged is the clearing of the current measure.
  QCOMPARE(List->currentRow(), 0);
  QCOMPARE(Form->CurrentAlternativeIndex(), 0);
  QCOMPARE(View->CurrentMeasure(), nullptr);
  QVERIFY(!Log.isEmpty());
  QCOMPARE(Log.last(), QString("current:none"));
  QCOMPARE(GridText(*Window, TMeasuresForm::RowName), QString("[none]"));
  QCOMPARE(BarsTopToBottom(View), QStringList({"P", "Q"}));
  // After the deferred deletions only the two bars of the file's first alternative remain.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(View->findChildren<TTimelineBar*>().size(), 2);

  // The bars hold the measures of the new document.
  TTimelineBar* QBar = View->TimeLines().back();
  QTest::mouseClick(QBar, Qt::LeftButton, {}, QBar->SectionRect().center().toPoint());
  QCOMPARE(View->CurrentMeasure(), Window->Document().Measures.AlternativeMeasureAtIndex(0, 1));
  QCOMPARE(GridText(*Window, TMeasuresForm::RowName), QString("Q"));
  // Deleting Q removes it only from alternative 0; alternative 1 still holds its three measures.
  Form->findChild<QPushButton*>("Button2")->click();
  QCOMPARE(Captions(*View->MyMeasuresList()), QStringList({"P"}));
  QCOMPARE(Window->Document().Measures.MeasureCount(1), 3);

  // Choosing the second alternative of the file shows its measures.
  QTest::mouseClick(List->viewport(), Qt::LeftButton, {},
                    List->visualItemRect(List->item(1)).center());
  QCOMPARE(BarsTopToBottom(View), QStringList({"R", "S", "T"}));
}

QTEST_MAIN(TTimeLinesTest)
#include "TimeLines_test.moc"
