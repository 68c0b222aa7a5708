// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "app/AppDialogs.h"
#include "app/MainForm.h"
#include "pathways/PathWaysDialog.h"
#include "pathways/PathwaysMapForm.h"
#include "pathways/PathwaysMapSvg.h"
#include "pathways/PathwaysMapView.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <pugixml.hpp>

namespace {

// The river example (or another) open in a shown window, the map tab in front.
std::unique_ptr<TForm1> RiverOnMapTab(QSize Size = {1600, 1000},
                                      const QString& File = QString(BRENVOLI_EXAMPLES_DIR) +
                                                            "/river.brenvoli") {
  // The window is shown and sized before the project is read. A failed read returns null, which
  // each test checks with QVERIFY.
  auto Window = CreateProgramWindows();
  Window->resize(Size);
  Window->show();
  if (!Window->ReadProjectFile(File))
    return nullptr;
  // Puts the project page in front of the outer stack and the map tab in front of the inner tabs.
  // processEvents then lets the events queued by the switch run before the test looks.
  Window->findChild<QStackedWidget*>("PageControl2")
      ->setCurrentWidget(Window->findChild<QWidget*>("ProjectPage"));
  Window->findChild<QTabWidget*>("PageControl1")
      ->setCurrentWidget(Window->findChild<QWidget*>("PathwaysMapSheet"));
  QCoreApplication::processEvents();
  return Window;
}

TPathwaysMapView* View(TForm1& Window) {
  return Window.PathwaysMapForm()->View();
}

// Gives the captions as placed by the view's layout, not as read from pixels.
QStringList PaintedCaptions(TForm1& Window) {
  QStringList Texts;
  for (const TPlacedCaption& Caption : View(Window)->Placement().Captions)
    Texts << QString::fromStdString(Caption.Text);
  return Texts;
}

// Selects by visible text. An item not in the box gives index -1, which leaves nothing chosen.
void ChooseCaptions(TForm1& Window, const QString& Item) {
  auto* Box = Window.findChild<QComboBox*>("MapCaptionsComboBox");
  Box->setCurrentIndex(Box->findText(Item));
}

// The middle of a segment of a lane, in the view's coordinates.
QPoint SegmentCentre(TForm1& Window, int Lane, int Segment) {
  // Placed segments are searched by lane and by index within the lane; if none is found the result
  // is QPoint(0, 0).
  for (const TPlacedSegment& S : View(Window)->Placement().Segments)
    if (S.Lane == Lane && S.Segment == Segment)
      return QPointF((S.X1 + S.X2) / 2, S.Y).toPoint();
  return {};
}

// Returns an empty array when the file cannot be opened.
QByteArray Slurp(const QString& FileName) {
  QFile File(FileName);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

} // namespace

// Each test loads an example into a full window with the map tab in front. It then checks the
// map's data, its placement, and what it paints or saves.
class TPathwaysMapTest : public QObject {
  Q_OBJECT
private slots:
  void ShowsEveryAlternativeAsALaneInItsTab();
  void CaptionChoiceChangesThePaintedCaptions();
  void UserCaptionsComeFromThePathwaysDialog();
  void HoverDescribesTheSegment();
  void DoubleClickSelectsTheAlternative();
  void HoldingAlternativesEndInAnArrow();
  void FollowsChangesToTheProject();
  void SaveMapWritesPngSvgAndPdf();
  void SaveMapFailureSaysWhy();
};

void TPathwaysMapTest::ShowsEveryAlternativeAsALaneInItsTab() {
  // Two window sizes are tried. At both, the placement must fit the sheet's width and the lane
  // tops must be at least 48 pixels apart.
  for (const QSize Size : {QSize(1600, 1000), QSize(800, 600)}) {
    auto Window = RiverOnMapTab(Size);
    QVERIFY(Window);
    auto* Tabs = Window->findChild<QTabWidget*>("PageControl1");
    // After it comes only the explorer's tab.
    QCOMPARE(Tabs->tabText(Tabs->count() - 2), QString("Pathways map"));
    QCOMPARE(Tabs->widget(Tabs->count() - 2)->objectName(), QString("PathwaysMapSheet"));
    const TPathwaysMap& Map = View(*Window)->Map();
    // The river example has three alternatives, each shown as a lane.
    QCOMPARE(Map.Lanes.size(), std::size_t(3));
    QCOMPARE(QString::fromStdString(Map.Lanes[1].Name), QString("Room for the river"));
    // Everything fits the visible width, and the lanes are tall enough to stay apart.
    const TMapPlacement& Placement = View(*Window)->Placement();
    QVERIFY(Placement.Width <= Window->findChild<QWidget*>("PathwaysMapSheet")->width());
    QVERIFY(!Placement.Captions.empty());
    QVERIFY(Placement.Lanes[1].Top - Placement.Lanes[0].Top >= 48);
    // The view paints the segments' colours.
    const QImage Image = View(*Window)->grab().toImage();
    const TPlacedSegment& Segment = Placement.Segments[2];
    // The pixel at the centre of the third placed segment must match that segment's colour. Alpha
    // is masked off on both sides by 0xFFFFFF.
    const QColor Painted =
        Image.pixelColor(QPointF((Segment.X1 + Segment.X2) / 2, Segment.Y).toPoint());
    QCOMPARE(Painted.rgb() & 0xFFFFFF,
             QColor(RedOf(Segment.Color), GreenOf(Segment.Color), BlueOf(Segment.Color)).rgb() &
                 0xFFFFFF);
  }
}

void TPathwaysMapTest::HoldingAlternativesEndInAnArrow() {
  // Under the low discharge every alternative holds; under the others every one tips.
  auto Window = RiverOnMapTab({1600, 1000}, BRENVOLI_EXAMPLES_DIR "/river-scenarios.brenvoli");
  QVERIFY(Window);
  const TMapPlacement& Placement = View(*Window)->Placement();
  // The river-scenarios example places three holding arrows and six tipping marks, and the last
  // legend entry explains the arrows.
  QCOMPARE(Placement.Holds.size(), std::size_t(3));
  QCOMPARE(Placement.Tippings.size(), std::size_t(6));
  QCOMPARE(QString::fromStdString(Placement.Legend.back().Label),
           QString("holds until the last year"));
  const QImage Image = View(*Window)->grab().toImage();
  for (const TPlacedHolds& Arrow : Placement.Holds) {
    // Each arrow is sampled a third of its length from its start and must be the green 0, 128, 0.
    const QColor Painted = Image.pixelColor(QPointF(Arrow.X + Arrow.Length / 3, Arrow.Y).toPoint());
    QCOMPARE(Painted.rgb() & 0xFFFFFF, QColor(0, 128, 0).rgb() & 0xFFFFFF);
  }
  // Set BRENVOLI_SCREENSHOTS to a folder to keep this image.
  if (const QString Folder = qEnvironmentVariable("BRENVOLI_SCREENSHOTS"); !Folder.isEmpty())
    Image.save(Folder + "/map-holds.png");
}

void TPathwaysMapTest::CaptionChoiceChangesThePaintedCaptions() {
  auto Window = RiverOnMapTab();
  QVERIFY(Window);
  // Short names are what is painted before any choice is made.
  const QStringList Short = PaintedCaptions(*Window);
  QVERIFY(Short.contains("(A1)M0+M1"));
  const QImage ShortImage = View(*Window)->grab().toImage();
  ChooseCaptions(*Window, "Code");
  QVERIFY(PaintedCaptions(*Window).contains("1AB"));
  // The painted image changes, not only the placed texts.
  QVERIFY(View(*Window)->grab().toImage() != ShortImage);
  ChooseCaptions(*Window, "Long name");
  const QStringList Long = PaintedCaptions(*Window);
  QVERIFY(Long.join("|").contains("Dike raising stage 1"));
  // Nothing settled in the pathways dialog yet: the short names.
  ChooseCaptions(*Window, "User captions");
  QCOMPARE(PaintedCaptions(*Window), Short);
}

void TPathwaysMapTest::UserCaptionsComeFromThePathwaysDialog() {
  auto Window = RiverOnMapTab();
  QVERIFY(Window);
  ChooseCaptions(*Window, "User captions");
  // Settle a caption for code 1AB, then cancel the file: the captions still count.
  TModalScript Script({[](QWidget* Widget) {
                         auto* Dialog = qobject_cast<TPathWaysDialog*>(Widget);
                         if (!Dialog)
                           return false;
                         QTableWidget* Grid = Dialog->Grid();
                         for (int Row = 1; Row < Grid->rowCount(); ++Row)
                           if (Grid->item(Row, 0)->text() == "1AB")
                             Grid->item(Row, 3)->setText("Raise the dikes");
                         Dialog->findChild<QPushButton*>("Button1")->click();
                         return true;
                       },
                       Answer<QFileDialog>(false)});
  Window->Button4Click();
  QVERIFY(Script.Finish());
  QVERIFY(PaintedCaptions(*Window).contains("Raise the dikes"));
  // Rows that were not edited keep their short names.
  QVERIFY(PaintedCaptions(*Window).contains("(A2)M0+M1"));
  // They belong to the project they were typed for.
  QVERIFY(Window->ReadProjectFile(BRENVOLI_EXAMPLES_DIR "/river.brenvoli"));
  QVERIFY(!PaintedCaptions(*Window).contains("Raise the dikes"));
  QVERIFY(PaintedCaptions(*Window).contains("(A1)M0+M1"));
}

void TPathwaysMapTest::HoverDescribesTheSegment() {
  auto Window = RiverOnMapTab();
  QVERIFY(Window);
  const TMapLane& Lane = View(*Window)->Map().Lanes[0];
  const TMapSegment& Segment = Lane.Segments[2];
  // The tooltip is asked for at the centre of lane 0's third segment and checked against that
  // segment and the lane's station 1.
  const QString Tip = View(*Window)->ToolTipAt(SegmentCentre(*Window, 0, 2));
  QVERIFY2(Tip.contains("Alternative: Dike raising"), qPrintable(Tip));
  QVERIFY2(Tip.contains(QString::fromStdString(Segment.LongName)), qPrintable(Tip));
  // The years are separated by an en dash.
  QVERIFY2(Tip.contains(QString("Years: %1\u2013%2").arg(Segment.From).arg(Segment.To)),
           qPrintable(Tip));
  QVERIFY2(Tip.contains("Capacity at start: "), qPrintable(Tip));
  QVERIFY2(Tip.startsWith(QString::fromStdString(Lane.Stations[1].Caption) + "\n"),
           qPrintable(Tip));
  // Near the corner, away from every segment, there is no tooltip.
  QVERIFY(View(*Window)->ToolTipAt(QPoint(2, 2)).isEmpty());
}

void TPathwaysMapTest::DoubleClickSelectsTheAlternative() {
  auto Window = RiverOnMapTab();
  QVERIFY(Window);
  QCOMPARE(Window->Document().Measures.CurrentAlternativeIndex(), 0);
  // Double clicking a segment of lane 2 makes alternative 2 current, selects it in the list and
  // brings the dashboard to the front.
  QTest::mouseDClick(View(*Window), Qt::LeftButton, {}, SegmentCentre(*Window, 2, 1));
  QCOMPARE(Window->Document().Measures.CurrentAlternativeIndex(), 2);
  QCOMPARE(Window->findChild<QListWidget*>("AlternativesListBox")->currentRow(), 2);
  QCOMPARE(Window->findChild<QTabWidget*>("PageControl1")->currentWidget()->objectName(),
           QString("DashboardPage"));
}

void TPathwaysMapTest::FollowsChangesToTheProject() {
  auto Window = RiverOnMapTab();
  QVERIFY(Window);
  // A change refreshed while the map is shown.
  Window->Document().Measures.AddAlternative("Do nothing");
  // Adding the alternative Do nothing, then notifying, gives four lanes while the map is in front.
  Window->Session().Notify(TProjectChange::Alternatives);
  QCOMPARE(View(*Window)->Map().Lanes.size(), std::size_t(4));
  // A change made while another tab is in front shows when the map comes back.
  auto* Tabs = Window->findChild<QTabWidget*>("PageControl1");
  Tabs->setCurrentWidget(Window->findChild<QWidget*>("DashboardPage"));
  Window->Document().Measures.SetAlternativeName(3, "Wait and see");
  Window->Session().Notify(TProjectChange::Alternatives);
  Tabs->setCurrentWidget(Window->findChild<QWidget*>("PathwaysMapSheet"));
  QCOMPARE(QString::fromStdString(View(*Window)->Map().Lanes[3].Name), QString("Wait and see"));
}

void TPathwaysMapTest::SaveMapWritesPngSvgAndPdf() {
  auto Window = RiverOnMapTab();
  QVERIFY(Window);
  QTemporaryDir Dir;
  auto* Button = Window->findChild<QPushButton*>("SaveMapButton");
  QCOMPARE(Button->text(), QString("Save map..."));
  // Each name goes through the file dialog, and each extension gives its own format, checked
  // below.
  for (const char* Name : {"map.png", "map.svg", "map.pdf"}) {
    const QString FileName = Dir.filePath(Name);
    TModalScript Script({SelectFile(FileName)});
    Button->click();
    QVERIFY(Script.Finish());
    QVERIFY2(QFile::exists(FileName), Name);
  }
  const QImage Image(Dir.filePath("map.png"));
  QVERIFY(!Image.isNull());
  // At least 1200 pixels wide for this 1600-pixel window.
  QVERIFY(Image.width() >= 1200);

  const QByteArray Svg = Slurp(Dir.filePath("map.svg"));
  pugi::xml_document Parsed;
  QVERIFY(Parsed.load_buffer(Svg.constData(), static_cast<std::size_t>(Svg.size())));
  std::size_t Segments = 0;
  for (const TMapLane& Lane : View(*Window)->Map().Lanes)
    Segments += Lane.Segments.size();
  // There is one element of class segment for each segment of every lane.
  QCOMPARE(Parsed.select_nodes("//*[@class='segment']").size(), Segments);
  // The same bytes as brenvoli-cli map writes for the short names.
  QCOMPARE(Svg.toStdString(), PathwaysMapSvg(BuildPathwaysMap(Window->Document())));

  const QByteArray Pdf = Slurp(Dir.filePath("map.pdf"));
  QVERIFY(Pdf.startsWith("%PDF"));
  // Matches a /Type /Page not followed by s, so /Pages alone does not match; the PDF therefore has
  // at least one page.
  QVERIFY(QRegularExpression("/Type\\s*/Page[^s]").match(QString::fromLatin1(Pdf)).hasMatch());
  // No hidden temporary file is left beside them.
  QCOMPARE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

void TPathwaysMapTest::SaveMapFailureSaysWhy() {
  auto Window = RiverOnMapTab();
  QVERIFY(Window);
  QTemporaryDir Dir;
  const QString FileName = Dir.filePath("missing/map.svg");
  QString Message;
  TModalScript Script({ReadMessage(&Message)});
  // SaveMap is called directly. The missing folder makes it return false and show a message that
  // names the file.
  QVERIFY(!Window->PathwaysMapForm()->SaveMap(FileName));
  QVERIFY(Script.Finish());
  QVERIFY2(Message.contains(FileName), qPrintable(Message));
}

QTEST_MAIN(TPathwaysMapTest)
#include "PathwaysMap_test.moc"
