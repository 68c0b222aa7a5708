// SPDX-License-Identifier: GPL-3.0-or-later
// The "Tipping points" tab on a large project of many futures: computing the tipping year
// of every alternative under every scenario and filling the tab's table and chart, against
// one repaint of the filled tab.

#include "BenchProjects.h"
#include "Figures.h"
#include "app/MainForm.h"
#include "results/TippingPointsForm.h"

#include <QApplication>
#include <QImage>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int TippingScenarios = 20;

std::unique_ptr<TForm1> Window;

// The large file's project under twenty futures. The others rise from nothing, so that
// tipping years spread over the century and the scans run long.
TProjectDocument ManyFutures() {
  TProjectDocument Project = MakeBenchProject(FileAlternatives, FileMeasures);
  TPressureScenario& Pressures = Project.Pressures;
  for (int S = 1; S < TippingScenarios; ++S) {
    Pressures.AddScenario(TPressureScenario::DefaultScenarioName(S));
    Pressures.CurrentScenario().SetY0(0);
    Pressures.CurrentScenario().SetY1(50 * S);
    Pressures.CurrentScenario().SetSeriesParam(-0.9 + 0.1 * S);
  }
  Pressures.SetCurrentScenarioIndex(0);
  return Project;
}

// Opens the project as "Open..." does, on a shown window of a common size, and shows the tab.
bool OpenOnTheTab(const std::string& FileName) {
  TFileError Error;
  if (!WriteProjectFile(ManyFutures(), FileName, Error))
    return false;
  Window = CreateProgramWindows();
  Window->resize(1280, 800);
  Window->show();
  if (!QTest::qWaitForWindowExposed(Window.get()) ||
      !Window->ReadProjectFile(QString::fromStdString(FileName)))
    return false;
  Window->findChild<QStackedWidget*>("PageControl2")
      ->setCurrentWidget(Window->findChild<QWidget*>("ProjectPage"));
  Window->findChild<QTabWidget*>("PageControl1")
      ->setCurrentWidget(Window->findChild<QWidget*>("TippingPointsSheet"));
  for (int I = 0; I < 3; ++I)
    QCoreApplication::processEvents();
  return Window->TippingPointsForm()->Table().Years.size() == FileAlternatives;
}

// The refill after a change: the table of 200 x 20 tipping years, the grid's model and the
// chart, with the layout they ask for; not the paint.
void Tipping(benchmark::State& State) {
  TTippingPointsForm* Form = Window->TippingPointsForm();
  for (auto _ : State) {
    Form->UpdateScreen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  QCoreApplication::processEvents();
}

// The baseline: one synchronous paint of the filled tab as shown.
void TippingBaseline(benchmark::State& State) {
  QWidget* Page = Window->findChild<QWidget*>("TippingPointsSheet");
  QImage Image(Page->size(), QImage::Format_ARGB32_Premultiplied);
  if (!Page->isVisible() || Image.isNull()) {
    State.SkipWithError("the tab is not shown");
    return;
  }
  for (auto _ : State)
    Page->render(&Image);
}

} // namespace

int main(int Argc, char** Argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  int QtArgc = 1;
  QApplication Application(QtArgc, Argv);
  TBenchDirectory Directory;
  if (!OpenOnTheTab(Directory.File("futures.brenvoli"))) {
    std::fprintf(stderr, "cannot open the generated project on the tipping points tab\n");
    return 2;
  }
  const int Code = RunFigures(Argc, Argv, {{"tipping", Tipping, TippingBaseline, 1}});
  Window.reset();
  return Code;
}
