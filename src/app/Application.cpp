// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "MainForm.h"

#include <QMessageBox>
#include <exception>
#include <new>

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (const std::bad_alloc&) {
    ReportFailure("There is not enough memory.");
  } catch (const std::exception& Error) {
    ReportFailure(QString::fromLocal8Bit(Error.what()));
  } catch (...) {
    ReportFailure("An unknown error occurred.");
  }
  return false;
}

void TApplication::ReportFailure(const QString& Reason) {
  // A failure while the message is up (events run inside it) is not reported once more.
  if (FReporting)
    return;
  FReporting = true;
  try {
    if (FMainWindow)
      FMainWindow->CommandFailed(Reason);
    else
      QMessageBox::critical(nullptr, applicationName(), "The command was stopped: " + Reason);
  } catch (...) {
    // Nothing more can be told; the program goes on.
  }
  FReporting = false;
}
