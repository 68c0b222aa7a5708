// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserActions.h"
#include "app/ProjectHistory.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using namespace UserActions;

namespace {

// Reads a whole file; a file that is missing or cannot be opened reads as an empty array, so a
// comparison with project bytes fails instead of stopping the test.
QByteArray FileBytes(const QString& FileName) {
  QFile File(FileName);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Serializes the window's current document with the same writer used for saving, so comparing it
// with FileBytes shows whether the file on disk holds exactly the current state.
QByteArray ProjectBytes(TForm1& Window) {
  return QByteArray::fromStdString(WriteProjectBytes(Window.Document()));
}

// Answers the save question with Button, keeping its text.
TModalScript::TAction AnswerQuestion(QMessageBox::StandardButton Button, QString* Text = nullptr) {
  // The action returns false for any other dialog, so the script can tell a missing or unexpected
  // question from one that was answered. The string Text points to must outlive the Run call that
  // uses this action.
  return [Button, Text](QWidget* Dialog) {
    auto* Box = qobject_cast<QMessageBox*>(Dialog);
    // The object name picks out the save-changes question from other message boxes, such as an
    // error message.
    if (!Box || Box->objectName() != "SaveChangesQuestion")
      return false;
    if (Text)
      *Text = Box->text();
    // Screenshots for a look by eye: BRENVOLI_SCREENSHOTS=folder.
    if (const QString Folder = qEnvironmentVariable("BRENVOLI_SCREENSHOTS"); !Folder.isEmpty()) {
      Box->grab().save(Folder + "/save-question.png");
      // Also grabs the main window, which the question is shown over.
      Box->parentWidget()->window()->grab().save(Folder + "/main-window.png");
    }
    // Clicking the button closes the modal box with that answer; returning true tells the script
    // this action was used.
    Box->button(Button)->click();
    return true;
  };
}

QString CurrentPage(TForm1& Window) {
  // Reports which page of PageControl2 is visible, for example "IntroPage" before a project exists
  // and "ProjectPage" after one is started or opened.
  return Window.findChild<QStackedWidget*>("PageControl2")->currentWidget()->objectName();
}

} // namespace

class TUnsavedWorkTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void TitleAndModifiedFollowTheSavedBytes();
  void CloseAsksWithEachAnswer_data();
  void CloseAsksWithEachAnswer();
  void OpenAsksFirst_data();
  void OpenAsksFirst();
  void NewAsksNothingAndIsOneStep();
  void SaveAsProposesTheCurrentFile();
  void MenuCommandsNeedAProject();
  void CommandLineOpensTheFile();

private:
  // One temporary folder shared by every test function. File names that may repeat across data
  // rows carry the row's tag, so they do not clash.
  QTemporaryDir FFolder;
};

void TUnsavedWorkTest::initTestCase() {
  QVERIFY(FFolder.isValid());
  // Sets the recovery folder variable to a path inside the temporary folder before any test
  // function creates a window.
  qputenv("BRENVOLI_RECOVERY_DIR", FFolder.filePath("recovery").toUtf8());
}

void TUnsavedWorkTest::TitleAndModifiedFollowTheSavedBytes() {
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  // "[*]" is Qt's placeholder for the modified mark, which Qt shows only while isWindowModified is
  // true. A project never saved is called untitled.
  QCOMPARE(Window->windowTitle(), QString("Tolvex Brenvoli Tool - untitled[*]"));
  QVERIFY(!Window->isWindowModified() && !Window->IsModified());

  QVERIFY(AddAlternative(*Window, true, "A"));
  // Qt's flag and the window's own IsModified are both checked, because the two must agree.
  QVERIFY(Window->isWindowModified() && Window->IsModified());

  const QString FileName = FFolder.filePath("title.brenvoli");
  // SaveAs opens a file dialog, which is answered with FileName; Run fails if that dialog never
  // appears.
  QVERIFY(Run({SelectFile(FileName)}, [&] { QVERIFY(Window->SaveAs()); }));
  QCOMPARE(Window->windowTitle(), QString("Tolvex Brenvoli Tool - title.brenvoli[*]"));
  QVERIFY(!Window->isWindowModified());
  QCOMPARE(FileBytes(FileName), ProjectBytes(*Window));

  // A change and its undo: back to the saved bytes, not modified.
  QVERIFY(DragPressure(*Window, 1, {30, -40}));
  QVERIFY(Window->isWindowModified());
  Window->Undo();
  QVERIFY(!Window->isWindowModified() && !Window->IsModified());
  // An undo past the save is a change again.
  Window->Undo();
  QVERIFY(Window->isWindowModified());
  // Redo returns to the saved state, so the flag clears again.
  Window->Redo();
  QVERIFY(!Window->isWindowModified());

  // "Save" writes the current file without asking.
  QVERIFY(RenameAlternative(*Window, true, "B"));
  // With no answers in the list, Ctrl+S on a project that already has a file name is expected to
  // open no dialog.
  QVERIFY(Run({}, [&] { QVERIFY(PressKey(*Window, Qt::Key_S, Qt::ControlModifier)); }));
  QVERIFY(!Window->isWindowModified());
  QCOMPARE(FileBytes(FileName), ProjectBytes(*Window));

  // Opened again: the opened state's bytes are written only when first compared, and the
  // same holds for it as for a saved one.
  QVERIFY(Window->ReadProjectFile(FileName));
  QVERIFY(!Window->isWindowModified() && !Window->IsModified());
  QVERIFY(DragPressure(*Window, 1, {30, -40}));
  QVERIFY(Window->isWindowModified() && Window->IsModified());
  Window->Undo();
  QVERIFY(!Window->isWindowModified() && !Window->IsModified());
}

void TUnsavedWorkTest::CloseAsksWithEachAnswer_data() {
  QTest::addColumn<int>("Reply");
  QTest::addColumn<bool>("ChooseFile");
  QTest::addColumn<bool>("Closed");
  QTest::addColumn<bool>("Written");
  // Each row gives the answer, whether the file dialog gets a name, whether the window closes, and
  // whether the file is written. For example, "save, name cancelled" answers Save but cancels the
  // name dialog, so the window stays open and no file is written.
  QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false << false;
  QTest::newRow("discard") << int(QMessageBox::Discard) << false << true << false;
  QTest::newRow("save") << int(QMessageBox::Save) << true << true << true;
  QTest::newRow("save, name cancelled") << int(QMessageBox::Save) << false << false << false;
}

void TUnsavedWorkTest::CloseAsksWithEachAnswer() {
  QFETCH(int, Reply);
  QFETCH(bool, ChooseFile);
  QFETCH(bool, Closed);
  QFETCH(bool, Written);
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  QVERIFY(AddMeasure(*Window, true, "Dike"));
  const QByteArray Before = ProjectBytes(*Window);
  // The data tag gives each row its own file, so a file written by the "save" row cannot make a
  // later row look written.
  const QString FileName =
      FFolder.filePath(QString("close-%1.brenvoli").arg(QTest::currentDataTag()));

  QString Question;
  QList<TModalScript::TAction> Answers{
      AnswerQuestion(static_cast<QMessageBox::StandardButton>(Reply), &Question)};
  // Only Save leads to a file dialog, because the project is untitled; that dialog then gets a
  // name or is cancelled.
  if (Reply == QMessageBox::Save)
    Answers << (ChooseFile ? SelectFile(FileName) : Answer<QFileDialog>(false));
  bool Result = false;
  QVERIFY(Run(Answers, [&] { Result = Window->close(); }));
  QCOMPARE(Question, QString("Save the changes to untitled?"));
  QCOMPARE(Result, Closed);
  QCOMPARE(Window->isVisible(), !Closed);
  QCOMPARE(QFile::exists(FileName), Written);
  if (Written)
    QCOMPARE(FileBytes(FileName), Before);
  // No answer changes the document held by the window; a window that was closed still holds the
  // same bytes.
  QCOMPARE(ProjectBytes(*Window), Before);

  // Quit asks the same; a saved project closes without a question.
  if (!Closed) {
    QVERIFY(Run({AnswerQuestion(QMessageBox::Cancel)},
                [&] { Window->findChild<QAction*>("ActionQuit")->trigger(); }));
    QVERIFY(Window->isVisible());
    // Once the project is saved under a name, it is no longer modified, so the following close
    // must show no dialog.
    QVERIFY(Run({SelectFile(FileName)}, [&] { Window->SaveAs(); }));
    QVERIFY(Run({}, [&] { QVERIFY(Window->close()); }));
  }
}

void TUnsavedWorkTest::OpenAsksFirst_data() {
  QTest::addColumn<int>("Reply");
  QTest::addColumn<bool>("Opened");
  QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
  QTest::newRow("discard") << int(QMessageBox::Discard) << true;
  QTest::newRow("save") << int(QMessageBox::Save) << true;
}

void TUnsavedWorkTest::OpenAsksFirst() {
  QFETCH(int, Reply);
  QFETCH(bool, Opened);
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  const QString Mine = FFolder.filePath(QString("mine-%1.brenvoli").arg(QTest::currentDataTag()));
  // Saving first gives the project a name, so the question names that file and answering Save
  // needs no file dialog.
  QVERIFY(Run({SelectFile(Mine)}, [&] { Window->SaveAs(); }));
  QVERIFY(AddAlternative(*Window, true, "Unsaved"));
  const QByteArray Changed = ProjectBytes(*Window);

  QString Question;
  QString Opening;
  QList<TModalScript::TAction> Answers{
      AnswerQuestion(static_cast<QMessageBox::StandardButton>(Reply), &Question)};
  // Only when the open goes ahead does the open dialog follow, answered with the example river
  // file, and a message box after it is read into Opening.
  if (Opened)
    Answers << SelectFile(BRENVOLI_EXAMPLES_DIR "/river.brenvoli") << ReadMessage(&Opening);
  // The question comes before the open dialog, so the answers are listed in that order.
  QVERIFY(Run(Answers, [&] { Click(*Window, "Button2"); }));
  QCOMPARE(Question, "Save the changes to " + QFileInfo(Mine).fileName() + "?");
  // "Save" wrote the named file without asking for a name.
  QCOMPARE(FileBytes(Mine) == Changed, Reply == QMessageBox::Save);
  if (Opened) {
    QCOMPARE(Window->FileName(), QString(BRENVOLI_EXAMPLES_DIR "/river.brenvoli"));
    QCOMPARE(Window->windowTitle(), QString("Tolvex Brenvoli Tool - river.brenvoli[*]"));
    QVERIFY(!Window->isWindowModified());
  } else {
    // Cancel leaves both the unsaved changes and the file name as they were.
    QCOMPARE(ProjectBytes(*Window), Changed);
    QCOMPARE(Window->FileName(), Mine);
  }
}

void TUnsavedWorkTest::NewAsksNothingAndIsOneStep() {
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  const QString FileName = FFolder.filePath("new.brenvoli");
  QVERIFY(AddAlternative(*Window, true, "Kept"));
  QVERIFY(Run({SelectFile(FileName)}, [&] { Window->SaveAs(); }));
  // Undo-stack count before "New...", to show that the new case adds exactly one step.
  const int Steps = Window->History().Stack()->count();
  QVERIFY(NewCase(*Window, true, 5000, 2120));
  // The new case keeps the file name and the alternatives, yet it counts as a change.
  QCOMPARE(Window->History().Stack()->count(), Steps + 1);
  QCOMPARE(Window->FileName(), FileName);
  QCOMPARE(Window->Document().Measures.AlternativesCount(), 2);
  QVERIFY(Window->isWindowModified());
  // One Undo reverts the whole new case back to the saved state: the pressure range returns from
  // 5000 to 1000.
  Window->Undo();
  QVERIFY(!Window->isWindowModified());
  QCOMPARE(Window->PressureRangeValue(), 1000.0);
}

void TUnsavedWorkTest::SaveAsProposesTheCurrentFile() {
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  // A folder of its own, separate from FFolder, so the dialog's directory can only match by
  // following the saved file.
  QTemporaryDir Folder;
  const QString FileName = Folder.filePath("proposal.brenvoli");
  // The first click saves under FileName. The second click's dialog is cancelled after the
  // directory and the proposed name have been read from it.
  QVERIFY(Run({SelectFile(FileName)}, [&] { Click(*Window, "Button1"); }));
  QString Directory, Name;
  QVERIFY(Run({Answer<QFileDialog>(false,
                                   [&](QFileDialog* D) {
                                     Directory = D->directory().absolutePath();
                                     // "fileNameEdit" is the name field of Qt's widget-based file
                                     // dialog.
                                     Name = D->findChild<QLineEdit*>("fileNameEdit")->text();
                                   })},
              [&] { Click(*Window, "Button1"); }));
  QCOMPARE(Directory, QFileInfo(FileName).absolutePath());
  QCOMPARE(Name, QString("proposal.brenvoli"));
}

void TUnsavedWorkTest::MenuCommandsNeedAProject() {
  // Unlike OpenProjectWindow, this window stays on the start page with no project.
  auto Window = CreateProgramWindows();
  // The button bar, its buttons as wide as their captions, still fits a screen 1024 wide.
  QVERIFY(Window->minimumSizeHint().width() <= 1024 * 9 / 10);
  const QStringList NeedProject{"ActionSave", "ActionSaveAs", "ActionSaveAsPathways", "ActionUndo",
                                "ActionRedo"};
  const QStringList Always{"ActionNew", "ActionOpen", "ActionQuit", "ActionAbout"};
  for (const QString& Name : NeedProject + Always) {
    auto* Action = Window->findChild<QAction*>(Name);
    QVERIFY2(Action, qPrintable(Name));
    // An action is enabled exactly when it is in the Always list; every action needing a project
    // is disabled on the start page.
    QCOMPARE(Action->isEnabled(), Always.contains(Name));
  }
  QCOMPARE(Window->findChild<QAction*>("ActionSave")->shortcut(), QKeySequence("Ctrl+S"));
  QCOMPARE(Window->findChild<QAction*>("ActionSaveAs")->shortcut(), QKeySequence("Ctrl+Shift+S"));
  QCOMPARE(Window->findChild<QAction*>("ActionOpen")->shortcut(), QKeySequence("Ctrl+O"));
  QCOMPARE(Window->findChild<QAction*>("ActionNew")->shortcut(), QKeySequence("Ctrl+N"));
  QCOMPARE(Window->findChild<QAction*>("ActionQuit")->shortcut(), QKeySequence("Ctrl+Q"));
  // Redo has two shortcuts, compared as a list in this order.
  QCOMPARE(Window->findChild<QAction*>("ActionRedo")->shortcuts(),
           (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));

  // "New..." from the menu on the start page starts the project.
  QVERIFY(Run({Answer<TCaseInfoForm>(true)},
              [&] { Window->findChild<QAction*>("ActionNew")->trigger(); }));
  // Accepting the case form moves to the project page. Save becomes enabled, but Undo stays
  // disabled until a first change, such as the added alternative.
  QCOMPARE(CurrentPage(*Window), QString("ProjectPage"));
  QVERIFY(Window->findChild<QAction*>("ActionSave")->isEnabled());
  QVERIFY(!Window->findChild<QAction*>("ActionUndo")->isEnabled());
  QVERIFY(AddAlternative(*Window, true, "A"));
  QVERIFY(Window->findChild<QAction*>("ActionUndo")->isEnabled());

  QString About;
  QVERIFY(
      Run({ReadMessage(&About)}, [&] { Window->findChild<QAction*>("ActionAbout")->trigger(); }));
  // The About text must name the licence, the version and the pugixml library; on failure the
  // whole text is printed.
  QVERIFY2(About.contains("GPL-3.0-or-later") && About.contains(BRENVOLI_VERSION) &&
               About.contains("pugixml"),
           qPrintable(About));
}

void TUnsavedWorkTest::CommandLineOpensTheFile() {
  {
    auto Window = CreateProgramWindows();
    QVERIFY(Run({}, [&] { Window->StartProgram(BRENVOLI_EXAMPLES_DIR "/urban.brenvoli"); }));
    QCOMPARE(CurrentPage(*Window), QString("ProjectPage"));
    QCOMPARE(Window->windowTitle(), QString("Tolvex Brenvoli Tool - urban.brenvoli[*]"));
    QVERIFY(!Window->isWindowModified());
    QCOMPARE(Window->Document().Measures.AlternativesCount(), 2);
  }
  const QString Broken = FFolder.filePath("broken.brenvoli");
  QFile File(Broken);
  QVERIFY(File.open(QIODevice::WriteOnly));
  // The FirstYear element is never closed, so the file is not well-formed XML and reading it must
  // fail.
  File.write("<caseinfo><FirstYear>2000</caseinfo>");
  File.close();
  auto Window = CreateProgramWindows();
  QString Error;
  QVERIFY(Run({ReadMessage(&Error)}, [&] { Window->StartProgram(Broken); }));
  // The error names the quoted path, and the program stays on the start page with no file name.
  QVERIFY2(Error.startsWith("Cannot open \"" + Broken + "\""), qPrintable(Error));
  QCOMPARE(CurrentPage(*Window), QString("IntroPage"));
  QCOMPARE(Window->FileName(), QString());
}

QTEST_MAIN(TUnsavedWorkTest)
#include "UnsavedWork_test.moc"
