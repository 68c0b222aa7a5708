// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "ShownWindow.h"
#include "app/MainForm.h"
#include "curves/ChartImage.h"
#include "curves/CurveChartView.h"
#include "pathways/PathwaysMapForm.h"
#include "pathways/PathwaysMapView.h"
#include "results/ChartsForm.h"
#include "results/ComparisonBarChart.h"
#include "results/DashboardChartView.h"
#include "results/MiniChart.h"
#include "scenarios/PressuresForm.h"

#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>

namespace {

// The river example open in a shown window, one tab in front.
std::unique_ptr<TForm1> ShowRiver(const char* Tab) {
  // Returns null if either the project file cannot be read or the tab cannot be shown, so each
  // caller's QVERIFY(Window) covers both steps.
  auto Window = CreateProgramWindows();
  if (!Window->ReadProjectFile(BRENVOLI_EXAMPLES_DIR "/river.brenvoli"))
    return nullptr;
  if (!ShowOnTab(*Window, Tab, {1100, 760}))
    return nullptr;
  return Window;
}

// A point of a chart view's viewport inside its plot area, a quarter in from the left.
QPoint InPlot(QChartView* View) {
  // The plot area is in chart coordinates; mapping it to the scene and then into the view gives
  // viewport pixels, where the test's mouse events go. With a plot area 400 wide starting at 60, x
  // is 60 + 100 = 160 before mapping.
  const QRectF Plot = View->chart()->plotArea();
  return View->mapFromScene(View->chart()->mapToScene(
      QPointF(Plot.left() + Plot.width() / 4, Plot.top() + Plot.height() / 2)));
}

// The chart menu opened by the last click, once the events after it have run.
QMenu* OpenMenu() {
  // Waiting 20 ms lets the release and whatever it posts run, so a menu it opened is already the
  // active popup. No popup, or a popup that is not a QMenu, gives null.
  QTest::qWait(20);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Closes popups until none is active, so a menu left open by one row cannot catch the next row's
// clicks; processing events afterwards lets the closes take effect.
void CloseMenus() {
  while (QWidget* Popup = QApplication::activePopupWidget())
    Popup->close();
  QCoreApplication::processEvents();
}

// A press and release at one point with no move between them, the kind of right click that opens
// the chart menu; a move before the release does not.
void RightClick(QWidget* Target, QPoint At) {
  QTest::mousePress(Target, Qt::RightButton, {}, At);
  QTest::mouseRelease(Target, Qt::RightButton, {}, At);
}

// Looks the action up among the menu's children by object name; a null menu gives a null action,
// so callers fail a check instead of dereferencing null.
QAction* MenuAction(QMenu* Menu, const char* Name) {
  return Menu ? Menu->findChild<QAction*>(Name) : nullptr;
}

// "Save image..." from the menu of a right click at At, answered with FileName: what it wrote.
bool SaveThroughMenu(QWidget* Target, QPoint At, const QString& FileName, QByteArray& Bytes) {
  RightClick(Target, At);
  QAction* Save = MenuAction(OpenMenu(), "SaveImageAction");
  // The action must exist and carry exactly this text; otherwise failure is reported before any
  // dialog is scripted.
  if (!Save || Save->text() != "Save image...")
    return false;
  // The script is set up before the trigger, because the file dialog is modal and the trigger does
  // not return until it is answered.
  TModalScript Script({SelectFile(FileName)});
  Save->trigger();
  // Polls up to 100 times 50 ms, about five seconds, because the file may appear only after the
  // dialog has closed.
  for (int Wait = 0; Wait < 100 && !QFile::exists(FileName); ++Wait)
    QTest::qWait(50);
  QFile File(FileName);
  // False if the script did not finish as planned or the file cannot be opened; Bytes is filled
  // only on success.
  if (!Script.Finish() || !File.open(QIODevice::ReadOnly))
    return false;
  Bytes = File.readAll();
  return true;
}

} // namespace

class TChartImageTest : public QObject {
  Q_OBJECT
private slots:
  void SaveImageWritesTheChosenKind_data();
  void SaveImageWritesTheChosenKind();
  void CopyImagePutsTheChartOnTheClipboard_data();
  void CopyImagePutsTheChartOnTheClipboard();
  void RightClickOpensTheMenuOnlyInsideThePlot_data();
  void RightClickOpensTheMenuOnlyInsideThePlot();
  void RightDragOfAHandleDragsAndOpensNoMenu();
  void MapSavesThroughItsOwnDialog();
  void ComparisonBarsSaveAsVectors();
  void UnwritableTargetIsToldAndNothingWritten();
};

// Rows differ only in the file name's suffix, so the kind written must follow from the name chosen
// in the dialog.
void TChartImageTest::SaveImageWritesTheChosenKind_data() {
  QTest::addColumn<QString>("Suffix");
  QTest::newRow("png") << "png";
  QTest::newRow("svg") << "svg";
  QTest::newRow("pdf") << "pdf";
}

void TChartImageTest::SaveImageWritesTheChosenKind() {
  QFETCH(QString, Suffix);
  auto Window = ShowRiver("TabSheet2");
  QVERIFY(Window);
  // The pressure definition chart is the one with draggable handles, which the PNG row needs.
  TCurveChartView* Chart = Window->PressuresForm()->PressuresDefinitionChart();
  QTemporaryDir Dir;
  const QString FileName = Dir.filePath("chart." + Suffix);

  QByteArray Bytes;
  QVERIFY(SaveThroughMenu(Chart->viewport(), InPlot(Chart), FileName, Bytes));
  if (Suffix == "png") {
    QImage Image;
    QVERIFY(Image.loadFromData(Bytes, "PNG"));
    // Twice the screen resolution, the chart's aspect.
    QCOMPARE(Image.size(), Chart->size() * 2);
    // The handles are painted on screen (yellow) but left out of the picture.
    auto CountYellow = [](const QImage& Picture) {
      // Counts only exact pure yellow pixels, so blended edge pixels of a handle do not count.
      int Count = 0;
      for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
          Count += Picture.pixelColor(X, Y) == QColor(Qt::yellow);
      return Count;
    };
    // The widget's own grab must show more than 50 yellow pixels, so that zero in the file proves
    // the handles were left out rather than never drawn.
    QVERIFY(CountYellow(Chart->grab().toImage()) > 50);
    QCOMPARE(CountYellow(Image), 0);
  } else if (Suffix == "svg") {
    QXmlStreamReader Xml(Bytes);
    QVERIFY(Xml.readNextStartElement());
    QCOMPARE(Xml.name().toString(), QString("svg"));
    int Texts = 0;
    // Counts text start elements at any depth; a parse error also ends the loop, which the next
    // check catches.
    while (!Xml.atEnd())
      if (Xml.readNext() == QXmlStreamReader::StartElement && Xml.name() == QLatin1String("text"))
        ++Texts;
    QVERIFY2(!Xml.hasError(), qPrintable(Xml.errorString()));
    // Axis labels are text, not pixels.
    QVERIFY(Texts > 5);
  } else {
    // PDF output is checked only by its header bytes.
    QVERIFY(Bytes.startsWith("%PDF"));
  }
}

void TChartImageTest::CopyImagePutsTheChartOnTheClipboard_data() {
  QTest::addColumn<QString>("Kind");
  QTest::newRow("dashboard") << "dashboard";
  QTest::newRow("comparison by year") << "comparison";
  QTest::newRow("summary's small chart") << "mini";
}

void TChartImageTest::CopyImagePutsTheChartOnTheClipboard() {
  QFETCH(QString, Kind);
  // Only the comparison row needs the comparison tab; the mini row still opens the window, though
  // its chart is built here.
  auto Window = ShowRiver(Kind == "comparison" ? "TabSheet1" : "DashboardPage");
  QVERIFY(Window);
  QWidget* Chart = nullptr;
  QWidget* Target = nullptr;
  QPoint At;
  // Declared outside the branch so the small chart lives until the final checks run.
  TMiniChart Mini;
  if (Kind == "mini") {
    // Ranges of 0 to 10 with one red diagonal give the 160 by 60 chart something to draw.
    Mini.SetBottomRange(0, 10);
    Mini.SetLeftRange(0, 10);
    TMiniSeries Line;
    Line.Color = Qt::red;
    Line.Points = {{0, 0}, {10, 10}};
    Mini.AddSeries(Line);
    Mini.resize(160, 60);
    Mini.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Mini));
    // The small chart and the bar chart take mouse events themselves, so click target and compared
    // widget are the same.
    Chart = Target = &Mini;
    At = Mini.PlotRect().center().toPoint();
  } else if (Kind == "comparison") {
    auto* Bars = Window->findChild<TComparisonBarChart*>("SummaryChart5");
    QVERIFY(Bars);
    Chart = Target = Bars;
    At = Bars->PlotRect().center().toPoint();
  } else {
    auto* View = Window->ChartsForm()->PerformanceChart();
    QVERIFY(View);
    Chart = View;
    // A chart view receives mouse events on its viewport, but the image is compared against the
    // whole view.
    Target = View->viewport();
    At = InPlot(View);
  }
  // Clearing first keeps an image left from an earlier row from passing the checks.
  QApplication::clipboard()->clear();
  RightClick(Target, At);
  QAction* Copy = MenuAction(OpenMenu(), "CopyImageAction");
  QVERIFY(Copy);
  QCOMPARE(Copy->text(), QString("Copy image"));
  Copy->trigger();
  const QImage Image = QApplication::clipboard()->image();
  // The clipboard image is twice the widget size and, once converted to RGB32, equal to what
  // ChartBitmap makes of WidgetImage for the same widget.
  QCOMPARE(Image.size(), Chart->size() * 2);
  QCOMPARE(Image.convertToFormat(QImage::Format_RGB32), ChartBitmap(WidgetImage(Chart)));
  CloseMenus();
}

// A still right click inside the plot opens the menu; a press moved 20 pixels before release, or a
// click 15 pixels left of the plot on the value axis, opens none.
void TChartImageTest::RightClickOpensTheMenuOnlyInsideThePlot_data() {
  QTest::addColumn<QString>("Where");
  QTest::addColumn<bool>("Moved");
  QTest::addColumn<bool>("Menu");
  QTest::newRow("inside the plot") << "plot" << false << true;
  QTest::newRow("inside the plot, moved") << "plot" << true << false;
  QTest::newRow("on the value axis") << "axis" << false << false;
}

void TChartImageTest::RightClickOpensTheMenuOnlyInsideThePlot() {
  QFETCH(QString, Where);
  QFETCH(bool, Moved);
  QFETCH(bool, Menu);
  auto Window = ShowRiver("DashboardPage");
  QVERIFY(Window);
  TDashboardChartView* Chart = Window->ChartsForm()->ImpactChart();
  QPoint At = InPlot(Chart);
  if (Where == "axis")
    At.setX(static_cast<int>(Chart->chart()->plotArea().left()) - 15);
  QWidget* View = Chart->viewport();
  QTest::mousePress(View, Qt::RightButton, {}, At);
  if (Moved) {
    // The release is sent at the moved point, so press and release positions differ.
    QTest::mouseMove(View, At + QPoint(20, 0));
    At += QPoint(20, 0);
  }
  QTest::mouseRelease(View, Qt::RightButton, {}, At);
  // Whether a menu appeared must match the row; any menu is then closed so the next row starts
  // clean.
  QCOMPARE(OpenMenu() != nullptr, Menu);
  CloseMenus();
}

void TChartImageTest::RightDragOfAHandleDragsAndOpensNoMenu() {
  auto Window = ShowRiver("TabSheet2");
  QVERIFY(Window);
  TCurveChartView* Chart = Window->PressuresForm()->PressuresDefinitionChart();
  const TSlider* Bend = Window->PressuresForm()->CurveEditor().MySliderParam();
  const double Before = Bend->YValue();
  // PixelOf gives the viewport point of the handle's current value, so the press lands on the
  // handle.
  const QPoint From = PixelOf(Chart, Bend->XValue(), Bend->YValue());
  const QPoint To = From + QPoint(0, -30);
  QWidget* View = Chart->viewport();
  QTest::mousePress(View, Qt::RightButton, {}, From);
  // Two upward moves of 15 pixels give the view an intermediate motion event before the 30 pixel
  // end point.
  QTest::mouseMove(View, From + QPoint(0, -15));
  QTest::mouseMove(View, To);
  QTest::mouseRelease(View, Qt::RightButton, {}, To);
  // Moving the handle up on screen must raise its value.
  QVERIFY(Bend->YValue() > Before);
  QVERIFY(!OpenMenu());

  // A right click that stays on a handle grabs it: still no menu.
  const QPoint On = PixelOf(Chart, Bend->XValue(), Bend->YValue());
  RightClick(View, On);
  QVERIFY(!OpenMenu());
  CloseMenus();
}

void TChartImageTest::ComparisonBarsSaveAsVectors() {
  auto Window = ShowRiver("TabSheet1");
  QVERIFY(Window);
  auto* Chart = Window->findChild<TComparisonBarChart*>("SummaryChart0");
  QVERIFY(Chart);
  QTemporaryDir Dir;
  const QString FileName = Dir.filePath("pressure.svg");
  QByteArray Bytes;
  QVERIFY(SaveThroughMenu(Chart, Chart->PlotRect().center().toPoint(), FileName, Bytes));
  const QString Svg = QString::fromUtf8(Bytes);
  // The title and the axis labels as text, each alternative's bar in its colour.
  QVERIFY(Svg.contains(">Pressure</text>"));
  QVERIFY(Svg.contains(">0</text>"));
  // One fill for each alternative; the failure message names the missing colour.
  for (const char* Color : {"#ffff00", "#0000ff", "#ff0000"})
    QVERIFY2(Svg.contains(QString("fill=\"%1\"").arg(Color)), Color);
}

void TChartImageTest::MapSavesThroughItsOwnDialog() {
  auto Window = ShowRiver("PathwaysMapSheet");
  QVERIFY(Window);
  TPathwaysMapForm* Form = Window->PathwaysMapForm();
  QTemporaryDir Dir;
  const QString FileName = Dir.filePath("map.svg");
  // The map form's view gets the click directly, at 100, 60 in its own coordinates.
  RightClick(Form->View(), QPoint(100, 60));
  QAction* Save = MenuAction(OpenMenu(), "SaveImageAction");
  QVERIFY(Save);
  // Returns false for any dialog other than the map's save dialog; that dialog is answered with
  // the file name.
  TModalScript Script({[&](QWidget* Dialog) {
    // The map's own dialog, whose SVG is the map's own writer.
    if (Dialog != Form->SaveMapDialog())
      return false;
    AcceptFile(Form->SaveMapDialog(), FileName);
    return true;
  }});
  Save->trigger();
  // QTRY_VERIFY keeps processing events and retrying until the file appears or its timeout runs
  // out.
  QTRY_VERIFY(QFile::exists(FileName));
  QVERIFY(Script.Finish());
  QFile File(FileName);
  QVERIFY(File.open(QIODevice::ReadOnly));
  // The file must match MapSvg byte for byte.
  QCOMPARE(File.readAll(), QByteArray::fromStdString(Form->MapSvg()));
}

void TChartImageTest::UnwritableTargetIsToldAndNothingWritten() {
  auto Window = ShowRiver("DashboardPage");
  QVERIFY(Window);
  QTemporaryDir Dir;
  // A folder where the file should be.
  const QString FileName = Dir.filePath("taken.png");
  // The directory takes the target name, so writing the PNG there fails.
  QVERIFY(QDir(Dir.path()).mkdir("taken.png"));
  QString Message;
  // The scripted answer stores the text of the message box the failed save shows.
  TModalScript Script({ReadMessage(&Message)});
  QVERIFY(!SaveChartImage(WidgetImage(Window->ChartsForm()->CostChart()), FileName, Window.get()));
  QVERIFY(Script.Finish());
  QVERIFY(Message.startsWith("Cannot save"));
  QVERIFY(Message.contains("taken.png"));
  // The failed save neither replaced nor removed the folder.
  QVERIFY(QFileInfo(FileName).isDir());
}

QTEST_MAIN(TChartImageTest)
#include "ChartImage_test.moc"
