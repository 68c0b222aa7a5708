// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QPointer>

class TForm1;

// The program's application object. An exception that escapes an event handler ends in
// notify: the main window tells the user in one message and the program keeps running,
// rather than ending with the user's work.
class TApplication : public QApplication {
  Q_OBJECT
public:
  TApplication(int& Argc, char** Argv);

  // The window that reports failed commands; without one a plain message is shown.
  void SetMainWindow(TForm1* Window) { FMainWindow = Window; }

  bool notify(QObject* Receiver, QEvent* Event) override;

private:
  void ReportFailure(const QString& Reason);

  QPointer<TForm1> FMainWindow;
  bool FReporting = false;
};
