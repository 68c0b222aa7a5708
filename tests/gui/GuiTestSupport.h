// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for driving the program's windows in tests: modal dialogs are answered from a
// timer, since exec() blocks the test until they close.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

// Runs Action on the next modal dialog that opens (polling, as it opens inside exec()).
inline void WhenModal(std::function<void(QWidget* Dialog)> Action, int Attempts = 200) {
  QTimer::singleShot(10, [Action, Attempts] {
    if (QWidget* Modal = QApplication::activeModalWidget())
      Action(Modal);
    else if (Attempts > 0)
      WhenModal(Action, Attempts - 1);
  });
}

// Chooses FileName in an open file dialog and accepts it.
inline void AcceptFile(QFileDialog* Files, const QString& FileName) {
  Files->selectFile(FileName);
  // selectFile leaves the name field alone while it has the focus, as in a save dialog.
  if (auto* Name = Files->findChild<QLineEdit*>("fileNameEdit"))
    Name->setText(FileName);
  QMetaObject::invokeMethod(Files, "accept");
}

// Chooses FileName in the next file dialog.
inline void ChooseFile(const QString& FileName) {
  WhenModal([FileName](QWidget* Dialog) {
    auto* Files = qobject_cast<QFileDialog*>(Dialog);
    Q_ASSERT(Files);
    AcceptFile(Files, FileName);
  });
}

// Closes the next message box and keeps its text.
inline void CloseMessage(QString* Text) {
  WhenModal([Text](QWidget* Dialog) {
    auto* Box = qobject_cast<QMessageBox*>(Dialog);
    Q_ASSERT(Box);
    if (Text)
      *Text = Box->text();
    Box->accept();
  });
}

inline void AcceptDialog() {
  WhenModal([](QWidget* Dialog) { qobject_cast<QDialog*>(Dialog)->accept(); });
}

// Answers the modal dialogs a command opens, one action each, in the order given. A modal
// dialog beyond the list, or of another kind than its action expects, is noted and closed,
// so that a command showing an unexpected dialog fails its test instead of blocking it.
class TModalScript : public QObject {
public:
  // Answers the dialog and closes it; false when it is not the dialog expected.
  using TAction = std::function<bool(QWidget* Dialog)>;

  explicit TModalScript(QList<TAction> Actions) : FActions(std::move(Actions)) {
    connect(&FTimer, &QTimer::timeout, this, &TModalScript::Poll);
    FTimer.start(5);
  }

  // Stops answering (the command has returned); true when every action ran on the dialog
  // it expected and no other modal dialog appeared.
  bool Finish() {
    FTimer.stop();
    return FActions.isEmpty() && Unexpected.isEmpty();
  }
  QStringList Unexpected;

private:
  void Poll() {
    QWidget* Modal = QApplication::activeModalWidget();
    if (!Modal || !Modal->isVisible())
      return;
    const bool Answered = !FActions.isEmpty() && FActions.takeFirst()(Modal);
    if (!Answered) {
      auto* Box = qobject_cast<QMessageBox*>(Modal);
      Unexpected << (Box ? Box->text() : Modal->windowTitle());
    }
    // A dialog left open would block the test.
    if (Modal->isVisible())
      if (auto* Dialog = qobject_cast<QDialog*>(Modal))
        Dialog->reject();
  }

  QTimer FTimer;
  QList<TAction> FActions;
};

// Actions for TModalScript.
inline TModalScript::TAction SelectFile(const QString& FileName) {
  return [FileName](QWidget* Dialog) {
    auto* Files = qobject_cast<QFileDialog*>(Dialog);
    if (!Files)
      return false;
    AcceptFile(Files, FileName);
    return true;
  };
}

inline TModalScript::TAction ReadMessage(QString* Text) {
  return [Text](QWidget* Dialog) {
    auto* Box = qobject_cast<QMessageBox*>(Dialog);
    if (!Box)
      return false;
    *Text = Box->text();
    Box->accept();
    return true;
  };
}

// Runs Edit on the dialog (a T), then accepts or rejects it.
template <typename T> TModalScript::TAction Answer(bool Ok, std::function<void(T*)> Edit = {}) {
  return [Ok, Edit](QWidget* Widget) {
    auto* Dialog = qobject_cast<T*>(Widget);
    if (!Dialog)
      return false;
    if (Edit)
      Edit(Dialog);
    QMetaObject::invokeMethod(Dialog, Ok ? "accept" : "reject");
    return true;
  };
}

// Replaces the whole text of a line edit or spin box by typing, as a user would.
inline void TypeInto(QWidget* Field, const QString& Text) {
  Field->setFocus();
  if (auto* Spin = qobject_cast<QAbstractSpinBox*>(Field))
    Spin->selectAll();
  else if (auto* Edit = qobject_cast<QLineEdit*>(Field))
    Edit->selectAll();
  if (Text.isEmpty())
    QTest::keyClick(Field, Qt::Key_Backspace);
  else
    QTest::keyClicks(Field, Text);
}

// Counts the change events an editor raises, passing each on to the handler it replaces.
template <typename TForm> struct TEventCounter {
  int Count = 0;
  explicit TEventCounter(std::function<void(TForm&)>& Event) {
    Event = [this, Previous = Event](TForm& Sender) {
      ++Count;
      if (Previous)
        Previous(Sender);
    };
  }
};

// A click at First and, within the double-click interval, a press at Second held down, as
// a user's quick second press: Qt turns that press into a double click. Both go through the
// window, where Qt tells double clicks apart.
inline void ClickThenQuickPress(QWidget* Widget, QPoint First, QPoint Second) {
  QWindow* Window = Widget->window()->windowHandle();
  auto InWindow = [&](QPoint At) { return Window->mapFromGlobal(Widget->mapToGlobal(At)); };
  QTest::mousePress(Window, Qt::LeftButton, {}, InWindow(First));
  QTest::mouseRelease(Window, Qt::LeftButton, {}, InWindow(First));
  // QTest puts its clock past the interval after a release, to avoid double clicks.
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
  QTest::mousePress(Window, Qt::LeftButton, {}, InWindow(Second));
}

// Moves the held mouse and releases it, through the window.
inline void DragHeldTo(QWidget* Widget, QPoint To) {
  QWindow* Window = Widget->window()->windowHandle();
  const QPoint At = Window->mapFromGlobal(Widget->mapToGlobal(To));
  QTest::mouseMove(Window, At);
  QTest::mouseRelease(Window, Qt::LeftButton, {}, At);
}
