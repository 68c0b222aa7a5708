// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows with a project opened as the start page's "Open existing" opens it,
// for measuring the program's memory: every tab is shown once, as a user looking through
// the project would, then the dashboard stays in front until SECONDS have passed.

#include "app/MainForm.h"
#include "formats/Colors.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int Argc, char** Argv) {
  if (Argc != 3) {
    std::fprintf(stderr, "usage: %s FILE.brenvoli SECONDS\n", Argv[0]);
    return 2;
  }
  int QtArgc = 1;
  QApplication Application(QtArgc, Argv);
  QApplication::setApplicationName("Brenvoli");
  RandomColors().Seed(1);
  auto Window = CreateProgramWindows();
  Window->show();
  QCoreApplication::processEvents();

  if (!Window->ReadProjectFile(QString::fromLocal8Bit(Argv[1])))
    return 1;
  Window->showMaximized();
  auto* Pages = Window->findChild<QStackedWidget*>("PageControl2");
  Pages->setCurrentWidget(Window->findChild<QWidget*>("ProjectPage"));
  Window->UpdateDashboardCharts();

  auto* Tabs = Window->findChild<QTabWidget*>("PageControl1");
  const int Milliseconds = std::max(1, std::atoi(Argv[2])) * 1000;
  const int Step = Milliseconds / (2 * (Tabs->count() + 1));
  for (int Tab = 0; Tab <= Tabs->count(); ++Tab)
    QTimer::singleShot(Step * (Tab + 1), Tabs,
                       [Tabs, Tab] { Tabs->setCurrentIndex(Tab < Tabs->count() ? Tab : 0); });
  QTimer::singleShot(Milliseconds, &Application, &QCoreApplication::quit);
  return QApplication::exec();
}
