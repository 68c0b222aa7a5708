// SPDX-License-Identifier: GPL-3.0-or-later
// The pathways map of the large project, built and painted on its tab, against one repaint of
// the dashboard in the same window.

#include "BenchProjects.h"
#include "Figures.h"
#include "app/MainForm.h"
#include "pathways/PathwaysMapForm.h"
#include "pathways/PathwaysMapView.h"
#include "results/ChartsForm.h"

#include <QApplication>
#include <QImage>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

TForm1* Window = nullptr;

// Brings a tab to the front and lets its layout and first paint happen.
void Front(const char* Page) {
  Window->findChild<QTabWidget*>("PageControl1")
      ->setCurrentWidget(Window->findChild<QWidget*>(Page));
  for (int I = 0; I < 3; ++I)
    QCoreApplication::processEvents();
}

void Paint(benchmark::State& State, QWidget* Widget, QImage& Image) {
  if (!Widget->isVisible() || Image.isNull())
    State.SkipWithError("the widget is not shown");
  else
    Widget->render(&Image);
}

// Building the map from the project (the walk of every alternative, captions, placement) and
// painting it as the tab shows it: the lanes in the scroll area's view.
void Map(benchmark::State& State) {
  Front("PathwaysMapSheet");
  TPathwaysMapForm* Form = Window->PathwaysMapForm();
  QWidget* Seen = Form->View()->parentWidget();
  QImage Image(Seen->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State) {
    Form->UpdateMap();
    Paint(State, Seen, Image);
  }
  std::size_t Stations = 0;
  for (const TMapLane& Lane : Form->View()->Map().Lanes)
    Stations += Lane.Stations.size();
  State.counters["lanes"] = static_cast<double>(Form->View()->Map().Lanes.size());
  State.counters["stations"] = static_cast<double>(Stations);
}

// The baseline: one synchronous paint of the dashboard's charts.
void MapBaseline(benchmark::State& State) {
  Front("DashboardPage");
  QImage Image(Window->ChartsForm()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : State)
    Paint(State, Window->ChartsForm(), Image);
}

} // namespace

int main(int Argc, char** Argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  int QtArgc = 1;
  QApplication Application(QtArgc, Argv);

  // The large project, opened as the start page's "Open existing" does, in a window of a
  // common size.
  TBenchDirectory Directory;
  const std::string FileName = Directory.File("large.brenvoli");
  TFileError Error;
  auto Opened = CreateProgramWindows();
  Opened->resize(1280, 800);
  Opened->show();
  if (!WriteProjectFile(MakeBenchProject(LargeAlternatives, LargeMeasures), FileName, Error) ||
      !QTest::qWaitForWindowExposed(Opened.get()) ||
      !Opened->ReadProjectFile(QString::fromStdString(FileName))) {
    std::fprintf(stderr, "cannot open the generated project in the program's window\n");
    return 2;
  }
  Opened->findChild<QStackedWidget*>("PageControl2")
      ->setCurrentWidget(Opened->findChild<QWidget*>("ProjectPage"));
  Window = Opened.get();
  return RunFigures(Argc, Argv, {{"map", Map, MapBaseline, 1}});
}
