// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserActions.h"
#include "app/Application.h"
#include "app/Recovery.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <string_view>

using namespace UserActions;

namespace {

// Returns names only, not paths, of the .brenvoli files directly in Folder.
QStringList RecoveryFiles(const QString& Folder) {
  return QDir(Folder).entryList({"*.brenvoli"}, QDir::Files);
}

QString CurrentPage(TForm1& Window) {
  // Returns the object name of the visible page of PageControl2, which the tests compare with
  // "ProjectPage" or "IntroPage".
  return Window.findChild<QStackedWidget*>("PageControl2")->currentWidget()->objectName();
}

// Waits until Done holds, letting events run; false after Seconds.
bool WaitFor(const std::function<bool()>& Done, int Seconds = 30) {
  QElapsedTimer Clock;
  Clock.start();
  // Checks Done every 50 ms, letting events run in between.
  while (!Done()) {
    if (Clock.elapsed() > Seconds * 1000)
      return false;
    QTest::qWait(50);
  }
  return true;
}

// This test's executable, started with this first argument, runs as the program does.
constexpr std::string_view ProgramMode = "--run-program";

// The program in a process of its own, as a user runs it: started on Project, one change made
// through its window, then its event loop until it is stopped.
int RunProgram(int Argc, char** Argv) {
  // Argv[2] is the project path that TChild passes after ProgramMode.
  TApplication Application(Argc, Argv);
  QApplication::setApplicationName("Brenvoli");
  auto Window = CreateProgramWindows();
  Application.SetMainWindow(Window.get());
  Window->show();
  Window->StartProgram(QString::fromLocal8Bit(Argv[2]));
  // Exit code 3 tells the parent that the change could not be made.
  if (!RenameAlternative(*Window, true, "Changed before the crash"))
    return 3;
  return QApplication::exec();
}

// The program, started on a copy of the river example, with one change made.
struct TChild {
  QProcess Process;
  // Runs this same executable in ProgramMode, offscreen, with its own recovery folder and
  // interval.
  TChild(const QString& Folder, const QString& Project, const QString& Interval) {
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("QT_QPA_PLATFORM", "offscreen");
    Environment.insert("BRENVOLI_RECOVERY_DIR", Folder);
    Environment.insert("BRENVOLI_RECOVERY_INTERVAL", Interval);
    Process.setProcessEnvironment(Environment);
    Process.start(QCoreApplication::applicationFilePath(), {QString(ProgramMode.data()), Project});
  }
  // Kills a child that is still running, so a failed check leaves no process behind.
  ~TChild() {
    if (Process.state() != QProcess::NotRunning) {
      Process.kill();
      Process.waitForFinished();
    }
  }
};

// Answers the restore offer, keeping its texts.
TModalScript::TAction AnswerOffer(bool Restore, QString* Text) {
  // Returns false for any dialog other than the recovery question. Otherwise it clicks the button
  // whose text matches Restore or Discard.
  return [Restore, Text](QWidget* Dialog) {
    auto* Box = qobject_cast<QMessageBox*>(Dialog);
    if (!Box || Box->objectName() != "RecoveryQuestion")
      return false;
    *Text = Box->text() + "\n" + Box->informativeText();
    if (const QString Folder = qEnvironmentVariable("BRENVOLI_SCREENSHOTS"); !Folder.isEmpty())
      Box->grab().save(Folder + "/restore-offer.png");
    for (QAbstractButton* Button : Box->buttons())
      if (Button->text() == (Restore ? "Restore" : "Discard"))
        Button->click();
    return true;
  };
}

TModalScript::TAction Press(QMessageBox::StandardButton Button) {
  return [Button](QWidget* Dialog) {
    auto* Box = qobject_cast<QMessageBox*>(Dialog);
    if (!Box || !Box->button(Button))
      return false;
    Box->button(Button)->click();
    return true;
  };
}

} // namespace

class TRecoveryTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void KilledProgramsWorkIsOfferedAtTheNextStart();
  void StoppedBySignalKeepsTheWorkAndDeclinedOfferRemovesIt();
  void SaveOpenAndCleanCloseRemoveTheFile();

private:
  std::unique_ptr<QTemporaryDir> FFolder;
  QString Folder() const { return FFolder->filePath("recovery"); }
  QString CopyOfRiver() const {
    const QString Copy = FFolder->filePath("river.brenvoli");
    QFile::copy(BRENVOLI_EXAMPLES_DIR "/river.brenvoli", Copy);
    return Copy;
  }
};

// Runs before each test: a fresh folder and an interval of 0.2 s, which shows up below as
// IntervalMs() of 200.
void TRecoveryTest::init() {
  FFolder = std::make_unique<QTemporaryDir>();
  QVERIFY(FFolder->isValid());
  qputenv("BRENVOLI_RECOVERY_DIR", Folder().toUtf8());
  qputenv("BRENVOLI_RECOVERY_INTERVAL", "0.2");
}

void TRecoveryTest::KilledProgramsWorkIsOfferedAtTheNextStart() {
  const QString Project = CopyOfRiver();
  TChild Child(Folder(), Project, "0.2");
  QVERIFY(Child.Process.waitForStarted());
  QVERIFY2(WaitFor([&] { return RecoveryFiles(Folder()).size() == 1; }),
           qPrintable(Child.Process.readAllStandardError()));
  const QString Kept = Folder() + "/" + RecoveryFiles(Folder()).front();
  // The file may first be written before the rename, so the wait goes on until the new name is in
  // it.
  QVERIFY(WaitFor([&] {
    QFile File(Kept);
    return File.open(QIODevice::ReadOnly) && File.readAll().contains("Changed before the crash");
  }));

  // While it runs, its file is its own.
  TRecovery Other;
  // A second TRecovery finds no orphans while the child is alive.
  QVERIFY(Other.FindOrphans().empty());

  Child.Process.kill();
  QVERIFY(Child.Process.waitForFinished());
  // A kill ends the child with no chance to clean up, yet its recovery file stays.
  QCOMPARE(Child.Process.exitStatus(), QProcess::CrashExit);
  QVERIFY(QFile::exists(Kept));

  auto Window = CreateProgramWindows();
  QString Offer;
  // Starting with no file brings up the restore offer, which is accepted here.
  QVERIFY(Run({AnswerOffer(true, &Offer)}, [&] { Window->StartProgram(QString()); }));
  QVERIFY2(Offer.contains("\"river.brenvoli\""), qPrintable(Offer));
  QCOMPARE(CurrentPage(*Window), QString("ProjectPage"));
  TAlternatives& Alternatives = Window->Document().Measures;
  QCOMPARE(Alternatives.AlternativeName(Alternatives.CurrentAlternativeIndex()),
           std::string("Changed before the crash"));
  // Restored work keeps its file's name and is not saved yet.
  QCOMPARE(Window->FileName(), Project);
  QVERIFY(Window->isWindowModified() && Window->IsModified());
  // The old copy is gone; this program keeps its own.
  QVERIFY(!QFile::exists(Kept));
  QCOMPARE(RecoveryFiles(Folder()),
           QStringList{QFileInfo(Window->Recovery().FilePath()).fileName()});
}

void TRecoveryTest::StoppedBySignalKeepsTheWorkAndDeclinedOfferRemovesIt() {
  const QString Project = CopyOfRiver();
  // An interval long enough that only the signal writes the file.
  TChild Child(Folder(), Project, "3600");
  QVERIFY(Child.Process.waitForStarted());
  // The lock file appears once the child has set up its recovery.
  QVERIFY(WaitFor([&] { return !QDir(Folder()).entryList({"*.lock"}, QDir::Files).isEmpty(); }));
  // The change is made right after the lock is taken, before the event loop runs.
  QTest::qWait(500);
  QVERIFY(RecoveryFiles(Folder()).isEmpty());
  ::kill(static_cast<pid_t>(Child.Process.processId()), SIGTERM);
  QVERIFY(Child.Process.waitForFinished());
  QCOMPARE(Child.Process.exitStatus(), QProcess::NormalExit);
  // The child exits normally with code 128 + SIGTERM, having written its file on the signal.
  QCOMPARE(Child.Process.exitCode(), 128 + SIGTERM);
  QCOMPARE(RecoveryFiles(Folder()).size(), 1);

  auto Window = CreateProgramWindows();
  QString Offer;
  QVERIFY(Run({AnswerOffer(false, &Offer)}, [&] { Window->StartProgram(QString()); }));
  QCOMPARE(CurrentPage(*Window), QString("IntroPage"));
  QVERIFY(RecoveryFiles(Folder()).isEmpty());
  // Nothing is offered twice.
  auto Next = CreateProgramWindows();
  // No answers are given: a restore offer here would go unanswered.
  QVERIFY(Run({}, [&] { Next->StartProgram(QString()); }));
}

void TRecoveryTest::SaveOpenAndCleanCloseRemoveTheFile() {
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  QVERIFY(Run({}, [&] { Window->StartProgram(QString()); }));
  QCOMPARE(Window->Recovery().IntervalMs(), 200);
  const QString Kept = Window->Recovery().FilePath();
  // Not modified: nothing is written.
  QTest::qWait(400);
  QVERIFY(!QFile::exists(Kept));
  QVERIFY(AddAlternative(*Window, true, "A"));
  QVERIFY(WaitFor([&] { return QFile::exists(Kept); }));

  const QString Saved = FFolder->filePath("saved.brenvoli");
  // Saving removes the recovery file until the next change.
  QVERIFY(Run({SelectFile(Saved)}, [&] { Window->SaveAs(); }));
  QVERIFY(!QFile::exists(Kept));
  QVERIFY(AddAlternative(*Window, true, "B"));
  Window->Recovery().WriteNow();
  QVERIFY(QFile::exists(Kept));
  QString Opening;
  // Opening with unsaved work first asks, which is answered with Discard; then a file is chosen
  // and the message shown while opening is read.
  QVERIFY(Run({Press(QMessageBox::Discard), SelectFile(Saved), ReadMessage(&Opening)},
              [&] { Click(*Window, "Button2"); }));
  QVERIFY(!QFile::exists(Kept));
  QVERIFY(AddAlternative(*Window, true, "C"));
  Window->Recovery().WriteNow();
  QVERIFY(QFile::exists(Kept));
  // Closing with unsaved work asks too; after Discard, the file is removed.
  QVERIFY(Run({Press(QMessageBox::Discard)}, [&] { QVERIFY(Window->close()); }));
  QVERIFY(!QFile::exists(Kept));
}

int main(int argc, char** argv) {
  // Started by TChild with ProgramMode and a project path, the executable runs the program instead
  // of the tests.
  if (argc == 3 && argv[1] == ProgramMode)
    return RunProgram(argc, argv);
  QApplication Application(argc, argv);
  Application.setAttribute(Qt::AA_Use96Dpi, true);
  TRecoveryTest Test;
  return QTest::qExec(&Test, argc, argv);
}

#include "Recovery_test.moc"
