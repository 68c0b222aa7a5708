#include "GuiTestSupport.h"
#include "app/Application.h"
#include "app/MainForm.h"

#include <QPushButton>
#include <QtTest>
#include <new>
#include <stdexcept>

class TExceptionsTest : public QObject {
  Q_OBJECT
private slots:
  void EscapingExceptionIsToldOnceAndTheProgramGoesOn();
  void WithoutAMainWindowAPlainMessageIsShown();
};

namespace {

TApplication* App() { return static_cast<TApplication*>(QCoreApplication::instance()); }

// A button whose click runs Action, as a command of the program would.
std::unique_ptr<QPushButton> CommandButton(std::function<void()> Action) {
  auto Button = std::make_unique<QPushButton>("Command");
  QObject::connect(Button.get(), &QPushButton::clicked, Button.get(), Action);
  Button->show();
  return Button;
}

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
      {[] { throw std::runtime_error("disk on fire"); },
       "The command was stopped: disk on fire"},
      {[] { throw std::bad_alloc(); }, "The command was stopped: There is not enough memory."},
      {[] { throw 42; }, "The command was stopped: An unknown error occurred."},
  };
  for (const TCase& Case : Cases) {
    const int Before = Restored;
    auto Button = CommandButton(Case.Throw);
    QString Message;
    TModalScript Script({ReadMessage(&Message)});
    QTest::mouseClick(Button.get(), Qt::LeftButton);
    QVERIFY2(Script.Finish(), qPrintable(Script.Unexpected.join(" | ")));
    QCOMPARE(Message, Case.Message);
    // The hook that puts the project back runs once, after the message.
    QCOMPARE(Restored, Before + 1);
  }
  // Still running: the next command works.
  int Runs = 0;
  auto Button = CommandButton([&Runs] { ++Runs; });
  TModalScript None({});
  QTest::mouseClick(Button.get(), Qt::LeftButton);
  QVERIFY(None.Finish());
  QCOMPARE(Runs, 1);
  QCOMPARE(Restored, 3);
  App()->SetMainWindow(nullptr);
}

void TExceptionsTest::WithoutAMainWindowAPlainMessageIsShown() {
  auto Button = CommandButton([] { throw std::runtime_error("early"); });
  QString Message;
  TModalScript Script({ReadMessage(&Message)});
  QTest::mouseClick(Button.get(), Qt::LeftButton);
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
