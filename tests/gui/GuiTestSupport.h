#pragma once

// Helpers for driving the program's windows in tests: modal dialogs are answered from a
// timer, since exec() blocks the test until they close.

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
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

// Chooses FileName in the next file dialog.
inline void ChooseFile(const QString& FileName) {
  WhenModal([FileName](QWidget* Dialog) {
    auto* Files = qobject_cast<QFileDialog*>(Dialog);
    Q_ASSERT(Files);
    Files->selectFile(FileName);
    QMetaObject::invokeMethod(Files, "accept");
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
