// SPDX-License-Identifier: GPL-3.0-or-later
// The start page offers the recent files and the installed examples; an example opens as an
// unnamed copy, and Help reaches the guide and the examples.
#include "GuiTestSupport.h"
#include "app/Installed.h"
#include "app/MainForm.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

class TStartPageTest : public QObject {
  Q_OBJECT
private slots:
  void AnExampleOpensAsAnUnnamedCopy();
  void RecentFilesAreListedWithTheirFolders();
  void HelpOffersTheGuideAndTheExamples();
};

// The recovery folder is pointed into a temporary directory before the window is made, so the test
// keeps its recovery files there.
void TStartPageTest::AnExampleOpensAsAnUnnamedCopy() {
  QTemporaryDir Folder;
  qputenv("BRENVOLI_RECOVERY_DIR", Folder.filePath("recovery").toUtf8());
  auto Window = CreateProgramWindows();
  Window->show();
  auto* Examples = Window->findChild<QListWidget*>("ExamplesList");
  QVERIFY(Examples && Examples->isVisible());
  // Exactly one example is listed under this name.
  QList<QListWidgetItem*> River = Examples->findItems("river-adaptive", Qt::MatchExactly);
  QCOMPARE(River.size(), 1);
  // The item click is emitted directly, as the list would emit it on a user's click.
  emit Examples->itemClicked(River.front());
  auto* Pages = Window->findChild<QStackedWidget*>("PageControl2");
  QCOMPARE(Pages->currentWidget(), Window->findChild<QWidget*>("ProjectPage"));
  // Index 3 of the alternatives holds the example's "Adaptive dikes", which shows that the
  // example's content was loaded.
  QCOMPARE(Window->Document().Measures.AlternativeName(3), std::string("Adaptive dikes"));
  // Unnamed: Save asks for a name, so the example is never written over; nothing to save yet.
  QVERIFY(Window->FileName().isEmpty());
  QVERIFY(!Window->isWindowModified());
  // An opened example is not added to the recent files.
  QVERIFY(Window->RecentFiles().isEmpty());
}

void TStartPageTest::RecentFilesAreListedWithTheirFolders() {
  QTemporaryDir Folder;
  qputenv("BRENVOLI_RECOVERY_DIR", Folder.filePath("recovery").toUtf8());
  auto Window = CreateProgramWindows();
  Window->show();
  auto* Recent = Window->findChild<QListWidget*>("RecentFilesList");
  // With no recent files yet, the list is not shown.
  QVERIFY(Recent && !Recent->isVisible());
  const QString File = QFileInfo(BRENVOLI_EXAMPLES_DIR "/urban.brenvoli").absoluteFilePath();
  QVERIFY(Window->ReadProjectFile(File));
  QCOMPARE(Recent->count(), 1);
  // The item text is the file's base name, a line break, then its folder. The full path is kept in
  // the item's user data for opening.
  QVERIFY(Recent->item(0)->text().startsWith("urban\n"));
  QVERIFY(Recent->item(0)->text().contains(QFileInfo(File).absolutePath()));
  QCOMPARE(Recent->item(0)->data(Qt::UserRole).toString(), File);
}

void TStartPageTest::HelpOffersTheGuideAndTheExamples() {
  auto Window = CreateProgramWindows();
  // Each help action must exist and be enabled; the name is printed when one fails.
  for (const char* Name : {"ActionUserGuide", "ActionExamples", "ActionAbout"}) {
    auto* Action = Window->findChild<QAction*>(Name);
    QVERIFY2(Action && Action->isEnabled(), Name);
  }
  QVERIFY(QFileInfo(ExamplesFolder()).isDir());
  QVERIFY(QFileInfo(UserGuideFile()).isFile());
}

QTEST_MAIN(TStartPageTest)
#include "StartPage_test.moc"
