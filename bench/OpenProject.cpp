// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows with a project opened as the start page's "Open existing" opens it.
// For measuring the program's memory: every tab is shown once, as a user looking through the
// project would, then the dashboard stays in front until SECONDS have passed. Given a
// TIMING_FILE, it instead times that first opening in a fresh process, at the window size of
// the other window figures, writes the CPU seconds there and quits.

#include "TabsOpening.h"
#include "app/MainForm.h"
#include "formats/Colors.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double CpuSeconds() {
  timespec T{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

int TimeFirstOpening(TForm1& Window, const QString& FileName, const char* TimingFile) {
  Window.resize(1280, 800);
  Window.show();
  QCoreApplication::processEvents();
  QImage Image;
  const double Start = CpuSeconds();
  if (!OpenAndPaintEveryTab(Window, FileName, Image))
    return 1;
  const double Seconds = CpuSeconds() - Start;
  std::FILE* Out = std::fopen(TimingFile, "w");
  if (!Out)
    return 1;
  const bool Written = std::fprintf(Out, "%.9f\n", Seconds) > 0;
  return std::fclose(Out) == 0 && Written ? 0 : 1;
}

} // namespace

int main(int Argc, char** Argv) {
  if (Argc != 3 && Argc != 4) {
    std::fprintf(stderr, "usage: %s FILE.brenvoli SECONDS [TIMING_FILE]\n", Argv[0]);
    return 2;
  }
  int QtArgc = 1;
  QApplication Application(QtArgc, Argv);
  QApplication::setApplicationName("Brenvoli");
  RandomColors().Seed(1);
  auto Window = CreateProgramWindows();
  const QString FileName = QString::fromLocal8Bit(Argv[1]);
  if (Argc == 4)
    return TimeFirstOpening(*Window, FileName, Argv[3]);
  Window->show();
  QCoreApplication::processEvents();

  if (!Window->ReadProjectFile(FileName))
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
