// SPDX-License-Identifier: GPL-3.0-or-later
// The window at first start, and what it keeps between runs: its place and size, its
// splitters, the chosen tab and the recent files.
#include "AboutForm.h"
#include "MainForm.h"
#include "widgets/FileChoice.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <numeric>

namespace {

// Keys with a "/" are stored under the MainWindow group in QSettings. The Splitters group holds
// one entry per splitter, keyed by its object name.
const char* const GeometryKey = "MainWindow/Geometry";
const char* const MaximizedKey = "MainWindow/Maximized";
const char* const TabKey = "MainWindow/Tab";
const char* const SplitterGroup = "Splitters";
const char* const RecentFilesKey = "RecentFiles";

// A place the window can take again: whole on one of the screens present.
bool FitsOnScreens(const QRect& Geometry) {
  // A missing key gives a null QRect from toRect, which is invalid, so a first run keeps the
  // first-start placement.
  if (!Geometry.isValid())
    return false;
  const QList<QScreen*> Screens = QGuiApplication::screens();
  // The whole rectangle must lie inside a single screen's available area; a window spanning two
  // screens does not count.
  return std::any_of(Screens.begin(), Screens.end(), [&](const QScreen* Screen) {
    return Screen->availableGeometry().contains(Geometry);
  });
}

} // namespace

// Sizes the window from its hints and the tab headers, then centres it on the primary screen; with
// no primary screen the geometry is left alone.
void TForm1::PlaceAtFirstStart() {
  const QScreen* Screen = QGuiApplication::primaryScreen();
  if (!Screen)
    return;
  const QRect Available = Screen->availableGeometry();
  // Takes the larger of the preferred and least sizes in each direction.
  QSize Needed = sizeHint().expandedTo(minimumSizeHint());
  // A tab widget asks for little width when it can scroll its tabs; every header should show.
  Needed.setWidth(std::max(Needed.width(), PageControl1->tabBar()->sizeHint().width() + 8));
  // FirstStartGeometry may shrink Needed to fit the screen; the next lines grow it back to the
  // least size if needed.
  QRect Place = FirstStartGeometry(Needed, Available);
  // Its least size may exceed the screen's share: centred as it comes out.
  Place.setSize(Place.size().expandedTo(minimumSizeHint()));
  Place.moveCenter(Available.center());
  setGeometry(Place);
}

// Aims for at least 1280×800 but no more than nine tenths of the available area, centred on it.
QRect FirstStartGeometry(QSize Needed, const QRect& Available) {
  // For example, 1366×728 available caps the size at 1229×655 (integer division), so Needed
  // 1000×600 becomes 1229×655; 1920×1040 allows the full 1280×800.
  const QSize Size = Needed.expandedTo(QSize(1280, 800))
                         .boundedTo(QSize(Available.width() * 9 / 10, Available.height() * 9 / 10));
  QRect Place(QPoint(0, 0), Size);
  Place.moveCenter(Available.center());
  return Place;
}

void TForm1::RememberIn(QSettings* Settings) {
  // Parenting the settings to the form makes the form own them.
  Settings->setParent(this);
  FSettings = Settings;
  FileChoice::UseSettings(Settings);
  // The recent list is loaded first; the menu may not exist yet, and AddRecentMenu fills it later
  // from FRecentFiles.
  SetRecentFiles(FSettings->value(RecentFilesKey).toStringList());

  const QRect Geometry = FSettings->value(GeometryKey).toRect();
  // A stored place is used only if it still fits on a screen present now. The maximised flag is
  // applied on its own, and either one marks the placement as restored.
  if (FitsOnScreens(Geometry)) {
    setGeometry(Geometry);
    FPlacementRestored = true;
  }
  if (FSettings->value(MaximizedKey).toBool()) {
    setWindowState(windowState() | Qt::WindowMaximized);
    FPlacementRestored = true;
  }
  FSettings->beginGroup(SplitterGroup);
  // Only named splitters that have a stored entry are restored; the others keep their layout.
  for (QSplitter* Splitter : centralWidget()->findChildren<QSplitter*>())
    if (!Splitter->objectName().isEmpty() && FSettings->contains(Splitter->objectName()))
      Splitter->restoreState(FSettings->value(Splitter->objectName()).toByteArray());
  FSettings->endGroup();
  // findChild searches all descendants, so the indexOf check makes sure the widget is one of
  // PageControl1's own pages.
  if (QWidget* Tab = PageControl1->findChild<QWidget*>(FSettings->value(TabKey).toString());
      Tab && PageControl1->indexOf(Tab) >= 0)
    PageControl1->setCurrentWidget(Tab);

  // Also when a signal ends the program: the window as the user left it.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &TForm1::SaveWindowSettings);
}

// Does nothing until RememberIn has supplied settings.
void TForm1::SaveWindowSettings() {
  if (!FSettings)
    return;
  // The normal geometry is the unmaximised place, so leaving the window maximised does not
  // overwrite the size it returns to.
  FSettings->setValue(GeometryKey, normalGeometry());
  FSettings->setValue(MaximizedKey, isMaximized());
  FSettings->setValue(TabKey, PageControl1->currentWidget()->objectName());
  FSettings->beginGroup(SplitterGroup);
  // One never laid out (its tab not shown in this run) keeps what the last run left.
  for (QSplitter* Splitter : centralWidget()->findChildren<QSplitter*>()) {
    const QList<int> Sizes = Splitter->sizes();
    // A splitter whose sizes sum to 0 has never been laid out and is skipped.
    if (!Splitter->objectName().isEmpty() && std::accumulate(Sizes.begin(), Sizes.end(), 0) > 0)
      FSettings->setValue(Splitter->objectName(), Splitter->saveState());
  }
  FSettings->endGroup();
  // Syncing writes the values at once, which matters when this runs from aboutToQuit.
  FSettings->sync();
}

void TForm1::AddRecentMenu(QMenu* File) {
  FRecentMenu = File->addMenu("Open Recent");
  FRecentMenu->setObjectName("RecentFilesMenu");
  FRecentMenu->setToolTipsVisible(true);
  // Fills the new menu with the list RememberIn may already have loaded.
  SetRecentFiles(FRecentFiles);
}

void TForm1::AddRecentFile(const QString& FileName) {
  // The absolute path makes a relative and an absolute name of the same file count as one entry,
  // which then moves to the front.
  const QString Path = QFileInfo(FileName).absoluteFilePath();
  QStringList Files = FRecentFiles;
  Files.removeAll(Path);
  Files.prepend(Path);
  SetRecentFiles(Files);
}

// Cleans and caps the list, stores it, and passes it to the start page and the Open Recent menu.
void TForm1::SetRecentFiles(QStringList Files) {
  // Empty names are dropped; removeDuplicates keeps the first copy, so the newest place of a file
  // wins.
  Files.removeAll(QString());
  Files.removeDuplicates();
  // Entries beyond RecentFileCount are cut from the end, so the oldest go first.
  FRecentFiles = Files.mid(0, RecentFileCount);
  if (FSettings) {
    // An empty list removes the key instead of storing an empty value.
    if (FRecentFiles.isEmpty())
      FSettings->remove(RecentFilesKey);
    else
      FSettings->setValue(RecentFilesKey, FRecentFiles);
    FSettings->sync();
  }
  if (FAboutForm)
    FAboutForm->SetRecentFiles(FRecentFiles);
  if (!FRecentMenu)
    return;
  FRecentMenu->clear();
  for (int I = 0; I < FRecentFiles.size(); ++I) {
    const QString& Path = FRecentFiles[I];
    const QFileInfo Info(Path);
    // Two files of one name are told apart by their folders.
    const bool Shared =
        std::count_if(FRecentFiles.begin(), FRecentFiles.end(), [&](const QString& Other) {
          return QFileInfo(Other).fileName() == Info.fileName();
        }) > 1;
    // An "&" in a file name is doubled so it is not taken as a mnemonic marker. For example, two
    // "plan.brv" files in different folders each show their folder in brackets.
    QString Text = QString("&%1 %2").arg(I + 1).arg(QString(Info.fileName()).replace("&", "&&"));
    if (Shared)
      Text += "  (" + QString(Info.absolutePath()).replace("&", "&&") + ")";
    QAction* Action = FRecentMenu->addAction(Text);
    Action->setObjectName(QString("RecentFileAction%1").arg(I));
    Action->setToolTip(Path);
    Action->setData(Path);
    connect(Action, &QAction::triggered, this, [this, Path] { OpenRecentFile(Path); });
  }
  FRecentMenu->addSeparator();
  QAction* Clear = FRecentMenu->addAction("Clear list");
  Clear->setObjectName("ClearRecentFilesAction");
  connect(Clear, &QAction::triggered, this, [this] { SetRecentFiles({}); });
  // The submenu is disabled when the list is empty, although it still holds "Clear list".
  FRecentMenu->menuAction()->setEnabled(!FRecentFiles.isEmpty());
}

// Examples open as copies, with no file name, so saving asks for a new one. The page changes only
// when coming from the start page.
void TForm1::OpenExample(const QString& FileName) {
  if (!MaybeSaveChanges())
    return;
  const bool FromStartPage = PageControl2->currentWidget() != ProjectPage;
  if (ReadProjectFile(FileName, true) && FromStartPage)
    ShowProjectPage();
}

void TForm1::OpenRecentFile(const QString& FileName) {
  // A missing file is taken off the list before the unsaved-work question, so that question is
  // never asked for a file that cannot open.
  if (!QFileInfo::exists(FileName)) {
    QStringList Files = FRecentFiles;
    Files.removeAll(FileName);
    SetRecentFiles(Files);
    QMessageBox::warning(this, windowTitle(),
                         "Cannot open " + FileName +
                             ": the file does not exist any more. It is taken off the list of "
                             "recent files.");
    return;
  }
  if (!MaybeSaveChanges())
    return;
  const bool FromStartPage = PageControl2->currentWidget() != ProjectPage;
  if (!ReadProjectFile(FileName) || !FromStartPage)
    return;
  ShowProjectPage();
}
