// SPDX-License-Identifier: GPL-3.0-or-later
// The window at first start, its command buttons at any size, and what it keeps between
// runs: place, maximised state, splitters, tab and recent files. Settings live in a folder of
// the test's own, on a virtual screen of 1600 x 1000.
#include "ShownWindow.h"
#include "UserActions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QSplitter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

using namespace UserActions;

namespace {

// Must match the 1600 x 1000 screen that main writes into screens.json, since every expected place
// below is computed from it.
const QRect Screen(0, 0, 1600, 1000);

// The settings file the program finds with XDG_CONFIG_HOME at Folder.
QString SettingsFile(const QString& Folder) {
  // The in-process windows, the direct QSettings reads and the program started in
  // WindowAndRecentFilesCarryOverToTheNextStart all use this one file, so every check sees the
  // same values.
  return Folder + "/Brenvoli/Brenvoli.conf";
}

QStringList RecentTexts(TForm1& Window) {
  QStringList Texts;
  // Actions in menu order: the numbered entries first, and the clear action is expected last.
  for (QAction* Action : Window.findChild<QMenu*>("RecentFilesMenu")->actions())
    Texts << Action->text();
  return Texts;
}

// Where a first start places the window on Screen: 1280 x 800, wider when the tab headers
// need more (eight more pixels than the bar asks for), centred.
QRect FirstStartPlace() {
  auto Window = CreateProgramWindows();
  // The tab bar's preferred width plus eight pixels; if that exceeds 1280, the window widens to
  // it, so a hint of 1300 gives 1308 x 800.
  const int Tabs = Window->findChild<QTabWidget*>("PageControl1")->tabBar()->sizeHint().width();
  QRect Place(0, 0, std::max(1280, Tabs + 8), 800);
  // moveCenter keeps the size: 1280 x 800 centred in 1600 x 1000 lands at (160, 100).
  Place.moveCenter(Screen.center());
  return Place;
}

// The returned action returns false for any dialog that is not a QMessageBox and leaves it alone;
// otherwise it stores the box's text in *Text, then clicks OK.
TModalScript::TAction PressOk(QString* Text) {
  return [Text](QWidget* Dialog) {
    auto* Box = qobject_cast<QMessageBox*>(Dialog);
    if (!Box)
      return false;
    *Text = Box->text();
    Box->button(QMessageBox::Ok)->click();
    return true;
  };
}

} // namespace

class TWindowSettingsTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void FirstStartGeometryFollowsContentAndScreen_data();
  void FirstStartGeometryFollowsContentAndScreen();
  void FirstStartShowsEveryTabHeader();
  void CommandButtonsShowTheirWholeCaptions_data();
  void CommandButtonsShowTheirWholeCaptions();
  void RememberedPlaceIsRestoredOnlyWhereItFits_data();
  void RememberedPlaceIsRestoredOnlyWhereItFits();
  void RecentFilesKeepTheNewestEight();
  void MissingRecentFileIsDroppedWithAMessage();
  void RecentFileOpensFromTheStartPage();
  void WindowAndRecentFilesCarryOverToTheNextStart();

private:
  // Replaced in init before every test function, so each starts with no settings file and a
  // recovery folder of its own.
  std::unique_ptr<QTemporaryDir> FFolder;
  QString Folder() const { return FFolder->path(); }
  // A window that keeps its settings in this test's folder.
  std::unique_ptr<TForm1> RememberingWindow() const {
    auto Window = CreateProgramWindows();
    // From here on the window reads and writes the settings file in this test's folder.
    Window->RememberIn(new QSettings(SettingsFile(Folder()), QSettings::IniFormat));
    return Window;
  }
  QString CopyOfRiver(const QString& Name) const {
    // Each call uses a new name, so recent-files entries differ by path though the content is the
    // same example.
    const QString Copy = FFolder->filePath(Name);
    QFile::copy(BRENVOLI_EXAMPLES_DIR "/river.brenvoli", Copy);
    return Copy;
  }
};

// QtTest calls init before every test function.
void TWindowSettingsTest::init() {
  FFolder = std::make_unique<QTemporaryDir>();
  QVERIFY(FFolder->isValid());
  // Set in this process's environment before any window of the test is created.
  qputenv("BRENVOLI_RECOVERY_DIR", FFolder->filePath("recovery").toUtf8());
}

void TWindowSettingsTest::FirstStartGeometryFollowsContentAndScreen_data() {
  QTest::addColumn<QSize>("Needed");
  QTest::addColumn<QRect>("Available");
  QTest::addColumn<QRect>("Expected");
  QTest::newRow("small content, large screen")
      << QSize(680, 570) << Screen << QRect(160, 100, 1280, 800);
  // Width 1400 exceeds 1280 and is kept; x = (1600 - 1400) / 2 = 100, and the height stays at the
  // 800 minimum.
  QTest::newRow("wide content") << QSize(1400, 600) << Screen << QRect(100, 100, 1400, 800);
  // Capped at 90 % of the screen, 1440 x 900, and centred at (80, 50).
  QTest::newRow("content beyond 90 % of the screen")
      << QSize(1900, 1200) << Screen << QRect(80, 50, 1440, 900);
  QTest::newRow("small screen, offset by a panel")
      << QSize(680, 570) << QRect(0, 30, 1024, 738) << QRect(51, 67, 921, 664);
}

void TWindowSettingsTest::FirstStartGeometryFollowsContentAndScreen() {
  QFETCH(QSize, Needed);
  QFETCH(QRect, Available);
  QFETCH(QRect, Expected);
  QCOMPARE(FirstStartGeometry(Needed, Available), Expected);
}

void TWindowSettingsTest::FirstStartShowsEveryTabHeader() {
  auto Window = CreateProgramWindows();
  // A window without settings must sit exactly at the computed first-start place, and therefore
  // centred on the screen.
  QCOMPARE(Window->geometry(), FirstStartPlace());
  QCOMPARE(Window->geometry().center(), Screen.center());
  // Answering the case-info dialog with true starts a new project, so the project's tabs are in
  // place.
  QVERIFY(Run({Answer<TCaseInfoForm>(true)}, [&] { Click(*Window, "ButtonStartWithNewProject"); }));
  Window->showNormal();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  auto* Tabs = Window->findChild<QTabWidget*>("PageControl1");
  // Every header fits only if the bar's preferred width is within the tab widget's width.
  QVERIFY2(Tabs->tabBar()->sizeHint().width() <= Tabs->width(),
           qPrintable(QString("tabs need %1, have %2")
                          .arg(Tabs->tabBar()->sizeHint().width())
                          .arg(Tabs->width())));
}

void TWindowSettingsTest::CommandButtonsShowTheirWholeCaptions_data() {
  QTest::addColumn<QSize>("Size");
  QTest::newRow("1024 x 700") << QSize(1024, 700);
  QTest::newRow("narrower than the bar") << QSize(600, 400);
}

void TWindowSettingsTest::CommandButtonsShowTheirWholeCaptions() {
  QFETCH(QSize, Size);
  auto Window = CreateProgramWindows();
  QVERIFY(ShowOnTab(*Window, "DashboardPage", Size));
  Window->showNormal();
  // Resized after showNormal so the size holds in the normal state; processEvents lets the layout
  // reflow before the widths are read.
  Window->resize(Size);
  QCoreApplication::processEvents();
  const QList<QPushButton*> Buttons =
      Window->findChild<QWidget*>("Panel1")->findChildren<QPushButton*>();
  // Seven buttons are expected in the panel; each must be visible and at least as wide as its size
  // hint, so no caption is cut.
  QCOMPARE(Buttons.size(), 7);
  for (const QPushButton* Button : Buttons)
    QVERIFY2(Button->width() >= Button->sizeHint().width() && Button->isVisible(),
             qPrintable(QString("%1: %2 wide, needs %3")
                            .arg(Button->text())
                            .arg(Button->width())
                            .arg(Button->sizeHint().width())));
}

void TWindowSettingsTest::RememberedPlaceIsRestoredOnlyWhereItFits_data() {
  QTest::addColumn<QRect>("Stored");
  QTest::addColumn<bool>("Maximized");
  QTest::addColumn<QRect>("Expected");
  QTest::newRow("on the screen") << QRect(40, 60, 1000, 700) << false << QRect(40, 60, 1000, 700);
  // x 1700 starts right of the 1600-wide screen, so the stored place is dropped for the
  // first-start place.
  QTest::newRow("on a screen no longer present")
      << QRect(1700, 60, 1000, 700) << false << FirstStartPlace();
  // Larger than 1600 x 1000, so it cannot fit and the first-start place is used.
  QTest::newRow("larger than the screen") << QRect(0, 0, 2000, 1200) << false << FirstStartPlace();
  // Maximised: the normal geometry still comes back as stored, the place the window returns to
  // when it is restored.
  QTest::newRow("maximised") << QRect(40, 60, 1000, 700) << true << QRect(40, 60, 1000, 700);
}

void TWindowSettingsTest::RememberedPlaceIsRestoredOnlyWhereItFits() {
  QFETCH(QRect, Stored);
  QFETCH(bool, Maximized);
  QFETCH(QRect, Expected);
  {
    // Scoped so the QSettings object is destroyed and its values written before the window reads
    // the file.
    QSettings Settings(SettingsFile(Folder()), QSettings::IniFormat);
    Settings.setValue("MainWindow/Geometry", Stored);
    Settings.setValue("MainWindow/Maximized", Maximized);
  }
  auto Window = RememberingWindow();
  QCOMPARE(Window->normalGeometry(), Expected);
  Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  QCOMPARE(Window->isMaximized(), Maximized);
  // Opening a project keeps a remembered window as it was; only a first start maximises.
  QVERIFY(Window->ReadProjectFile(BRENVOLI_EXAMPLES_DIR "/river.brenvoli"));
  QCOMPARE(Window->isMaximized(), Maximized);
}

void TWindowSettingsTest::RecentFilesKeepTheNewestEight() {
  auto Window = RememberingWindow();
  auto* Menu = Window->findChild<QMenu*>("RecentFilesMenu");
  QVERIFY(Menu);
  // Disabled while the list is empty.
  QVERIFY(!Menu->menuAction()->isEnabled());
  QStringList Files;
  for (int I = 0; I < 10; ++I)
    Files << CopyOfRiver(QString("river%1.brenvoli").arg(I));
  for (const QString& File : Files)
    QVERIFY(Window->ReadProjectFile(File));
  // Opened again: to the front, not twice.
  QVERIFY(Window->ReadProjectFile(Files[5]));
  const QStringList Expected{Files[5], Files[9], Files[8], Files[7],
                             Files[6], Files[4], Files[3], Files[2]};
  QCOMPARE(Window->RecentFiles(), Expected);
  QVERIFY(Menu->menuAction()->isEnabled());
  // Entries are numbered from 1 with an ampersand before the digit, followed by the file's name
  // only.
  QCOMPARE(RecentTexts(*Window).mid(0, 3),
           (QStringList{"&1 river5.brenvoli", "&2 river9.brenvoli", "&3 river8.brenvoli"}));
  QCOMPARE(RecentTexts(*Window).last(), QString("Clear list"));
  // The list is written to the settings file as soon as it changes.
  QCOMPARE(
      QSettings(SettingsFile(Folder()), QSettings::IniFormat).value("RecentFiles").toStringList(),
      Expected);

  // "Save..." under another name puts that file first.
  const QString Saved = FFolder->filePath("saved.brenvoli");
  QVERIFY(Run({SelectFile(Saved)}, [&] { Window->SaveAs(); }));
  QCOMPARE(Window->RecentFiles().value(0), Saved);
  // The new first entry pushes the oldest out; the list stays at its full length.
  QCOMPARE(Window->RecentFiles().size(), TForm1::RecentFileCount);

  Menu->findChild<QAction*>("ClearRecentFilesAction")->trigger();
  QVERIFY(Window->RecentFiles().isEmpty());
  // Only an action with no text and the clear action remain.
  QCOMPARE(RecentTexts(*Window), (QStringList{QString(), "Clear list"}));
  QVERIFY(!Menu->menuAction()->isEnabled());
  // Clearing removes the key instead of storing an empty list.
  QVERIFY(!QSettings(SettingsFile(Folder()), QSettings::IniFormat).contains("RecentFiles"));
}

void TWindowSettingsTest::MissingRecentFileIsDroppedWithAMessage() {
  auto Window = RememberingWindow();
  const QString Kept = CopyOfRiver("kept.brenvoli");
  const QString Gone = CopyOfRiver("gone.brenvoli");
  QVERIFY(Window->ReadProjectFile(Kept));
  QVERIFY(Window->ReadProjectFile(Gone));
  QVERIFY(QFile::remove(Gone));
  QString Message;
  QAction* Entry = Window->findChild<QAction*>("RecentFileAction0");
  // Gone was opened last, so it is the first entry.
  QCOMPARE(Entry->data().toString(), Gone);
  // Triggering the missing entry shows a message box; PressOk records its text and presses OK.
  QVERIFY(Run({PressOk(&Message)}, [&] { Entry->trigger(); }));
  QVERIFY2(Message.contains(Gone) && Message.contains("does not exist"), qPrintable(Message));
  QCOMPARE(Window->RecentFiles(), QStringList{Kept});
  QCOMPARE(
      QSettings(SettingsFile(Folder()), QSettings::IniFormat).value("RecentFiles").toStringList(),
      QStringList{Kept});
  // The project open before is left as it was.
  QCOMPARE(Window->FileName(), Gone);
}

void TWindowSettingsTest::RecentFileOpensFromTheStartPage() {
  const QString River = CopyOfRiver("river.brenvoli");
  // The temporary QSettings is destroyed at the end of this statement, so the list is on disk
  // before the window is created.
  QSettings(SettingsFile(Folder()), QSettings::IniFormat)
      .setValue("RecentFiles", QStringList{River});
  auto Window = RememberingWindow();
  Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  Window->findChild<QAction*>("RecentFileAction0")->trigger();
  QCOMPARE(Window->FileName(), River);
  // Opening from the list leaves the start page for the project page.
  QCOMPARE(Window->findChild<QStackedWidget*>("PageControl2")->currentWidget()->objectName(),
           QString("ProjectPage"));
  QCOMPARE(Window->Document().Measures.AlternativesCount(), 3);
}

void TWindowSettingsTest::WindowAndRecentFilesCarryOverToTheNextStart() {
  const QString First = CopyOfRiver("first.brenvoli");
  const QString Second = CopyOfRiver("second.brenvoli");
  const QRect Place(60, 40, 1100, 760);
  QByteArray SplitterState;
  {
    // The first run: a project opened, the window moved and sized, a tab chosen, the
    // dashboard's splitter moved, then closed.
    auto Window = RememberingWindow();
    // The first run starts with First, which puts it into the recent files.
    Window->StartProgram(First);
    Window->showNormal();
    Window->setGeometry(Place);
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    auto* Splitter = Window->findChild<QSplitter*>("AdvSplitter1");
    Splitter->setSizes({250, 400});
    // Saved right after setSizes, to compare byte for byte with what the second run leaves.
    SplitterState = Splitter->saveState();
    ShowTab(*Window, "TippingPointsSheet");
    // Closing the window writes its settings.
    QVERIFY(Window->close());
  }

  // The second run is the real program, with a second file: it stops on a signal as a
  // session's end stops it, and leaves what it showed in the settings.
  QProcess Program;
  // The copy includes QT_QPA_PLATFORM as main set it, so the program gets the same 1600 x 1000
  // screen.
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  // Points the program at this test's folder, where it finds the settings file.
  Environment.insert("XDG_CONFIG_HOME", Folder());
  Environment.insert("BRENVOLI_RECOVERY_DIR", FFolder->filePath("recovery"));
  Program.setProcessEnvironment(Environment);
  Program.start(BRENVOLI_PROGRAM, {Second});
  QVERIFY(Program.waitForStarted());
  QElapsedTimer Clock;
  Clock.start();
  auto Recent = [&] {
    return QSettings(SettingsFile(Folder()), QSettings::IniFormat)
        .value("RecentFiles")
        .toStringList();
  };
  // The program is taken as started once it has put Second at the front of the list; the wait
  // gives up after 30 seconds.
  while (Recent().value(0) != Second && Clock.elapsed() < 30000)
    QTest::qWait(50);
  // First, from the first run, moves behind Second.
  QCOMPARE(Recent(), (QStringList{Second, First}));
  ::kill(static_cast<pid_t>(Program.processId()), SIGTERM);
  QVERIFY(Program.waitForFinished(30000));
  // The program is expected to exit with 128 plus the signal number, as a shell reports a signal's
  // end.
  QCOMPARE(Program.exitCode(), 128 + SIGTERM);

  QSettings Left(SettingsFile(Folder()), QSettings::IniFormat);
  // The first run's place, tab and splitter reached the second run and were written back when it
  // stopped.
  QCOMPARE(Left.value("MainWindow/Geometry").toRect(), Place);
  QCOMPARE(Left.value("MainWindow/Maximized").toBool(), false);
  QCOMPARE(Left.value("MainWindow/Tab").toString(), QString("TippingPointsSheet"));
  QCOMPARE(Left.value("Splitters/AdvSplitter1").toByteArray(), SplitterState);
  QCOMPARE(Left.value("RecentFiles").toStringList(), (QStringList{Second, First}));
}

int main(int Argc, char** Argv) {
  // A screen of a known size, for this process and the program it starts.
  QTemporaryDir Config;
  QFile Screens(Config.filePath("screens.json"));
  // Returns 2 when the file cannot be written, before any QApplication exists.
  if (!Screens.open(QIODevice::WriteOnly) ||
      Screens.write(
          R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1600, "height": 1000,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
    return 2;
  Screens.close();
  // Must precede the QApplication, which picks the platform when it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + Screens.fileName().toUtf8());
  QApplication Application(Argc, Argv);
  TWindowSettingsTest Test;
  return QTest::qExec(&Test, Argc, Argv);
}

#include "WindowSettings_test.moc"
