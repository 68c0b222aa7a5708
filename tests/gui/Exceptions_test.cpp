// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "app/Application.h"
#include "app/MainForm.h"

#include <QtTest>
#include <new>
#include <stdexcept>

class TExceptionsTest : public QObject {
  Q_OBJECT
private slots:
  void EscapingExceptionIsToldOnceAndTheProgramGoesOn();
  void WithoutAMainWindowAPlainMessageIsShown();
  void AFailedCommandLeavesTheProjectAsBefore();
};

namespace {

TApplication* App() {
  return static_cast<TApplication*>(QCoreApplication::instance());
}

// An object whose handler of a user event runs Action, as a command of the program would.
// (Plain events: an exception thrown through Qt's own mouse handling also works, but leaves
// a few bytes of Qt's event copies behind, which the leak checker would report.)
class TCommand : public QObject {
public:
  explicit TCommand(std::function<void()> Action) : FAction(std::move(Action)) {}
  bool event(QEvent* Event) override {
    if (Event->type() != QEvent::User)
      return QObject::event(Event);
    FAction();
    return true;
  }
  // Runs the command from the event loop, as a click would.
  void Run() {
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
  }

private:
  std::function<void()> FAction;
};

} // namespace

void TExceptionsTest::EscapingExceptionIsToldOnceAndTheProgramGoesOn() {
  auto Window = CreateProgramWindows();
  App()->SetMainWindow(Window.get());
  int Restored = 0;
  Window->OnCommandFailed = [&Restored] { ++Restored; };
  struct TCase {
    std::function<void()> Throw;
    QString Message;
  };
  const QList<TCase> Cases = {
      {[] { throw std::runtime_error("disk on fire"); }, "The command was stopped: disk on fire"},
      {[] { throw std::bad_alloc(); }, "The command was stopped: There is not enough memory."},
      {[] { throw 42; }, "The command was stopped: An unknown error occurred."},
  };
  for (const TCase& Case : Cases) {
    const int Before = Restored;
    TCommand Command(Case.Throw);
    QString Message;
    TModalScript Script({ReadMessage(&Message)});
    Command.Run();
    QVERIFY2(Script.Finish(), qPrintable(Script.Unexpected.join(" | ")));
    QCOMPARE(Message, Case.Message);
    // The hook that puts the project back runs once, after the message.
    QCOMPARE(Restored, Before + 1);
  }
  // Still running: the next command works.
  int Runs = 0;
  TCommand Command([&Runs] { ++Runs; });
  TModalScript None({});
  Command.Run();
  QVERIFY(None.Finish());
  QCOMPARE(Runs, 1);
  QCOMPARE(Restored, 3);
  App()->SetMainWindow(nullptr);
}

void TExceptionsTest::AFailedCommandLeavesTheProjectAsBefore() {
  auto Window = CreateProgramWindows();
  App()->SetMainWindow(Window.get());
  TAlternatives& Alternatives = Window->Document().Measures;
  const std::string Before = Alternatives.AlternativeName(0);
  TCommand Command([&Alternatives] {
    Alternatives.SetAlternativeName(0, "half done");
    throw std::runtime_error("disk on fire");
  });
  QString Message;
  TModalScript Script({ReadMessage(&Message)});
  Command.Run();
  QVERIFY2(Script.Finish(), qPrintable(Script.Unexpected.join(" | ")));
  QCOMPARE(Alternatives.AlternativeName(0), Before);
  QVERIFY(!Window->IsModified());
  App()->SetMainWindow(nullptr);
}

void TExceptionsTest::WithoutAMainWindowAPlainMessageIsShown() {
  TCommand Command([] { throw std::runtime_error("early"); });
  QString Message;
  TModalScript Script({ReadMessage(&Message)});
  Command.Run();
  QVERIFY(Script.Finish());
  QCOMPARE(Message, QString("The command was stopped: early"));
}

// The program's own application object, which the tests are about.
int main(int argc, char** argv) {
  TApplication Application(argc, argv);
  TExceptionsTest Test;
  return QTest::qExec(&Test, argc, argv);
}

#include "Exceptions_test.moc"
