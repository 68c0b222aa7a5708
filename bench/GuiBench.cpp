// SPDX-License-Identifier: GPL-3.0-or-later
// Dragging, refreshing and the summary of alternatives in the program's own windows, each
// against one synchronous repaint of what the user sees change.

#include "BenchProjects.h"
#include "Figures.h"
#include "TabsOpening.h"
#include "app/MainForm.h"
#include "curves/CurveChartView.h"
#include "results/ChartsForm.h"
#include "results/DashboardChartView.h"
#include "scenarios/PressuresForm.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TWindows {
  TBenchDirectory Directory;
  // The large project, for dragging and refreshing; and the same with a third of its
  // measures beginning at the tipping point.
  std::unique_ptr<TForm1> Large;
  std::unique_ptr<TForm1> LargeAdaptive;
  // A project of many alternatives for the summary of alternatives.
  std::unique_ptr<TForm1> Summary;
  // The wide project: a few alternatives over ten thousand years.
  std::unique_ptr<TForm1> Wide;
  // A thousand alternatives of many measures, and its file.
  std::unique_ptr<TForm1> Many;
  std::string ManyFile;
};

TWindows* Windows = nullptr;

// Opens the project as the start page's "Open existing" does, on a shown window of a common
// size, and lets everything that follows the opening settle.
std::unique_ptr<TForm1> OpenInWindow(const TProjectDocument& Project, const std::string& FileName) {
  TFileError Error;
  if (!WriteProjectFile(Project, FileName, Error))
    return nullptr;
  auto Window = CreateProgramWindows();
  Window->resize(1280, 800);
  Window->show();
  if (!QTest::qWaitForWindowExposed(Window.get()) ||
      !Window->ReadProjectFile(QString::fromStdString(FileName)))
    return nullptr;
  auto* Pages = Window->findChild<QStackedWidget*>("PageControl2");
  Pages->setCurrentWidget(Window->findChild<QWidget*>("ProjectPage"));
  Window->UpdateDashboardCharts();
  QCoreApplication::processEvents();
  return Window;
}

// Brings a tab to the front and lets its layout and first paint happen.
QWidget* ShowTab(TForm1& Window, const char* Name) {
  auto* Tabs = Window.findChild<QTabWidget*>("PageControl1");
  QWidget* Page = Window.findChild<QWidget*>(Name);
  Tabs->setCurrentWidget(Page);
  for (int I = 0; I < 3; ++I)
    QCoreApplication::processEvents();
  return Page;
}

// Layout requests a change leaves behind are part of its work; only the paint is not.
void FinishLayout() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void SendMouse(QWidget* Widget, QEvent::Type Type, QPoint At, Qt::MouseButtons Buttons) {
  const Qt::MouseButton Button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent Event(Type, QPointF(At), Widget->mapToGlobal(QPointF(At)), Button, Buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(Widget, &Event);
}

// The baseline of the window figures: one synchronous paint of a shown widget and everything
// in it, as the screen gets it, into an image of its size made beforehand. A widget's
// repaint() alone would leave out the charts, whose views paint their scenes apart.
void Repaint(benchmark::State& State, QWidget* Widget) {
  QImage Image(Widget->size(), QImage::Format_ARGB32_Premultiplied);
  if (!Widget->isVisible() || Image.isNull()) {
    State.SkipWithError("the widget is not shown");
    return;
  }
  for (auto _ : State)
    Widget->render(&Image);
}

QPoint PixelOf(const TCurveChartView* Chart, const TSlider* Handle) {
  return QPoint(static_cast<int>(std::lround(Chart->BottomValueToPixel(Handle->XValue()))),
                static_cast<int>(std::lround(Chart->LeftValueToPixel(Handle->YValue()))));
}

// ---- dragging ----

// One mouse move while the bend handle of the pressure curve is held: the chart adapter's
// own mouse handling, the handle's limits, the new bend, the 101 samples and the series
// replaced in Qt Charts. The moves go back and forth, so every one changes the curve.
void Drag(benchmark::State& State, TForm1& Window) {
  ShowTab(Window, "TabSheet2");
  TCurveChartView* Chart = Window.PressuresForm()->PressuresDefinitionChart();
  QWidget* View = Chart->viewport();
  TSugenoComplementFunction& Curve = Window.PressuresForm()->CurrentScenario();
  const TSugenoCurveEditor& Editor = Window.PressuresForm()->CurveEditor();
  // Where the handle was before the first run of each window, so repetitions do not drift.
  static std::map<const TForm1*, QPoint> Starts;
  const QPoint Start =
      Starts.try_emplace(&Window, PixelOf(Chart, Editor.MySliderParam())).first->second;
  const QPoint Stops[2] = {Start + QPoint(-15, -30), Start + QPoint(15, 30)};

  SendMouse(View, QEvent::MouseButtonPress, PixelOf(Chart, Editor.MySliderParam()), Qt::LeftButton);
  if (!Editor.SliderDragging()) {
    State.SkipWithError("the press caught no handle");
    return;
  }
  // The two stops must give two curves, or the moves would time a handle pinned at a limit.
  SendMouse(View, QEvent::MouseMove, Stops[0], Qt::LeftButton);
  const double First = Curve.SeriesParam();
  SendMouse(View, QEvent::MouseMove, Stops[1], Qt::LeftButton);
  const bool Reshapes = Curve.SeriesParam() != First;
  int Stop = 0;
  if (Reshapes)
    for (auto _ : State) {
      SendMouse(View, QEvent::MouseMove, Stops[Stop], Qt::LeftButton);
      FinishLayout();
      Stop = 1 - Stop;
    }
  else
    State.SkipWithError("the moves leave the curve as it was");
  SendMouse(View, QEvent::MouseButtonRelease, Stops[1 - Stop], Qt::NoButton);
  QCoreApplication::processEvents();
}

void Dragging(benchmark::State& State) {
  Drag(State, *Windows->Large);
}
void DraggingAdaptive(benchmark::State& State) {
  Drag(State, *Windows->LargeAdaptive);
}

// The baseline: one synchronous paint of the pressure chart as shown (axes, grid, curve and
// handles), which each move asks for.
void DragBaseline(benchmark::State& State, TForm1& Window) {
  ShowTab(Window, "TabSheet2");
  Repaint(State, Window.PressuresForm()->PressuresDefinitionChart());
}
void DraggingBaseline(benchmark::State& State) {
  DragBaseline(State, *Windows->Large);
}
void DraggingAdaptiveBaseline(benchmark::State& State) {
  DragBaseline(State, *Windows->LargeAdaptive);
}

// ---- refreshing ----

// The dashboard refresh every edit of a measure or a curve runs, with the large project's
// first alternative selected.
void Refresh(benchmark::State& State, TForm1& Window) {
  ShowTab(Window, "DashboardPage");
  for (auto _ : State) {
    Window.UpdateDashboardCharts();
    FinishLayout();
  }
  QCoreApplication::processEvents();
}
void Refreshing(benchmark::State& State) {
  Refresh(State, *Windows->Large);
}
void RefreshingAdaptive(benchmark::State& State) {
  Refresh(State, *Windows->LargeAdaptive);
}

// The baseline: one synchronous paint of the dashboard's charts, which the refresh changes.
void RefreshBaseline(benchmark::State& State, TForm1& Window) {
  ShowTab(Window, "DashboardPage");
  Repaint(State, Window.ChartsForm());
}
void RefreshingBaseline(benchmark::State& State) {
  RefreshBaseline(State, *Windows->Large);
}
void RefreshingAdaptiveBaseline(benchmark::State& State) {
  RefreshBaseline(State, *Windows->LargeAdaptive);
}

// ---- the summary of alternatives ----

// The refresh of the summary of alternatives on its tab: four small charts and nine rows of
// results for every alternative.
void Summary(benchmark::State& State) {
  TForm1& Window = *Windows->Summary;
  ShowTab(Window, "SummaryTableSheet");
  for (auto _ : State) {
    Window.UpdateComparison();
    FinishLayout();
  }
  QCoreApplication::processEvents();
}

// The baseline: one synchronous paint of that tab as shown.
void SummaryBaseline(benchmark::State& State) {
  TForm1& Window = *Windows->Summary;
  Repaint(State, ShowTab(Window, "SummaryTableSheet"));
}

// ---- the wide summary ----

// Showing the summary's tab on the wide project: the tab switch refreshes it, then it is
// painted. The switch away before each is not timed.
void WideSummary(benchmark::State& State) {
  TForm1& Window = *Windows->Wide;
  auto* Tabs = Window.findChild<QTabWidget*>("PageControl1");
  QWidget* Page = Window.findChild<QWidget*>("SummaryTableSheet");
  QImage Image;
  for (auto _ : State) {
    State.PauseTiming();
    ShowTab(Window, "DashboardPage");
    if (Image.size() != Page->size())
      Image = QImage(Page->size(), QImage::Format_ARGB32_Premultiplied);
    State.ResumeTiming();
    Tabs->setCurrentWidget(Page);
    FinishLayout();
    Page->render(&Image);
  }
  QCoreApplication::processEvents();
}

void WideSummaryBaseline(benchmark::State& State) {
  TForm1& Window = *Windows->Wide;
  Repaint(State, ShowTab(Window, "SummaryTableSheet"));
}

// ---- many alternatives ----

// Opening the project of many alternatives in the program and showing every tab once, over
// repeated openings in one process. One untimed opening goes first: the first opening in a
// process pays for every page of memory it touches for the first time, which the figure of
// the first opening below keeps in sight.
void OpeningManyAlternatives(benchmark::State& State) {
  TForm1& Window = *Windows->Many;
  auto* Tabs = Window.findChild<QTabWidget*>("PageControl1");
  const QString File = QString::fromStdString(Windows->ManyFile);
  QImage Image;
  if (!OpenAndPaintEveryTab(Window, File, Image)) {
    State.SkipWithError("cannot open the project");
    return;
  }
  for (auto _ : State) {
    State.PauseTiming();
    Tabs->setCurrentIndex(0);
    QCoreApplication::processEvents();
    State.ResumeTiming();
    if (!OpenAndPaintEveryTab(Window, File, Image)) {
      State.SkipWithError("cannot open the project");
      break;
    }
  }
  QCoreApplication::processEvents();
}

// The same opening as the first one in a fresh process of the program's windows, timed by
// that process itself.
void FirstOpeningManyAlternatives(benchmark::State& State) {
  const std::string TimingFile = Windows->Directory.File("first-opening.txt");
  for (auto _ : State) {
    std::remove(TimingFile.c_str());
    const TChildRun Run = RunChild({BRENVOLI_BENCH_OPEN, Windows->ManyFile, "0", TimingFile});
    double Seconds = 0;
    std::FILE* Timing = std::fopen(TimingFile.c_str(), "r");
    const bool Read = Timing && std::fscanf(Timing, "%lf", &Seconds) == 1;
    if (Timing)
      std::fclose(Timing);
    if (!Run.Ok || !Read) {
      State.SkipWithError("cannot time the first opening");
      break;
    }
    State.SetIterationTime(Seconds);
  }
}

// The baseline: one paint of each tab as shown; its CPU time when Manual, for a figure whose
// own time is reported by hand.
void PaintEveryTab(benchmark::State& State, bool Manual) {
  TForm1& Window = *Windows->Many;
  auto* Tabs = Window.findChild<QTabWidget*>("PageControl1");
  std::vector<QImage> Images;
  for (int Tab = 0; Tab < Tabs->count(); ++Tab) {
    Tabs->setCurrentIndex(Tab);
    for (int I = 0; I < 3; ++I)
      QCoreApplication::processEvents();
    Images.emplace_back(Tabs->widget(Tab)->size(), QImage::Format_ARGB32_Premultiplied);
  }
  for (auto _ : State) {
    double Seconds = 0;
    for (int Tab = 0; Tab < Tabs->count(); ++Tab) {
      State.PauseTiming();
      Tabs->setCurrentIndex(Tab);
      for (int I = 0; I < 3; ++I)
        QCoreApplication::processEvents();
      State.ResumeTiming();
      const double Start = ProcessCpuSeconds();
      Tabs->widget(Tab)->render(&Images[static_cast<std::size_t>(Tab)]);
      Seconds += ProcessCpuSeconds() - Start;
    }
    if (Manual)
      State.SetIterationTime(Seconds);
  }
}

void OpeningManyAlternativesBaseline(benchmark::State& State) {
  PaintEveryTab(State, false);
}

void FirstOpeningManyAlternativesBaseline(benchmark::State& State) {
  PaintEveryTab(State, true);
}

// The program's own peak memory with the project open and every tab shown once, in a
// process of its own.
bool MeasureProgramMemory(const std::string& Figure, const std::string& FileName) {
  const TChildRun Run = RunChild({BRENVOLI_BENCH_OPEN, FileName, "2"});
  if (Run.Ok)
    RecordPeakMemory(Figure, Run.PeakMiB);
  return Run.Ok;
}

} // namespace

int main(int Argc, char** Argv) {
  if (const int Spawned = RunAsSpawner(Argc, Argv); Spawned >= 0)
    return Spawned;
  KeepFreedMemory();
  // Windows are painted in memory; no display is needed or used.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  int QtArgc = 1;
  QApplication Application(QtArgc, Argv);

  TWindows Opened;
  Windows = &Opened;
  Opened.Large = OpenInWindow(MakeBenchProject(LargeAlternatives, LargeMeasures),
                              Opened.Directory.File("large.brenvoli"));
  TProjectDocument Adaptive = MakeBenchProject(LargeAlternatives, LargeMeasures);
  MakeThirdAdaptive(Adaptive);
  Opened.LargeAdaptive = OpenInWindow(Adaptive, Opened.Directory.File("large-adaptive.brenvoli"));
  Opened.Summary = OpenInWindow(MakeBenchProject(SummaryAlternatives, SummaryMeasures),
                                Opened.Directory.File("summary.brenvoli"));
  const std::string WideFile = Opened.Directory.File("wide.brenvoli");
  Opened.Wide = OpenInWindow(MakeWideProject(), WideFile);
  Opened.ManyFile = Opened.Directory.File("many.brenvoli");
  Opened.Many = OpenInWindow(MakeBenchProject(ManyAlternatives, ManyMeasures), Opened.ManyFile);
  if (!Opened.Large || !Opened.LargeAdaptive || !Opened.Summary || !Opened.Wide || !Opened.Many) {
    std::fprintf(stderr, "cannot open the generated project in the program's window\n");
    return 2;
  }
  if (!MeasureProgramMemory("wide summary", WideFile) ||
      !MeasureProgramMemory("many alternatives", Opened.ManyFile))
    std::fprintf(stderr, "cannot measure the program's memory\n");

  return RunFigures(Argc, Argv,
                    {{"dragging", Dragging, DraggingBaseline, 0.25},
                     {"dragging adaptive", DraggingAdaptive, DraggingAdaptiveBaseline, 0.25},
                     {"refreshing", Refreshing, RefreshingBaseline, 1},
                     {"refreshing adaptive", RefreshingAdaptive, RefreshingAdaptiveBaseline, 1},
                     {"summary", Summary, SummaryBaseline, 1},
                     {"wide summary", WideSummary, WideSummaryBaseline, 3, TClock::Cpu, 5, 300},
                     {"many alternatives", OpeningManyAlternatives, OpeningManyAlternativesBaseline,
                      3, TClock::Cpu, 3, 250},
                     {"many alternatives first opening", FirstOpeningManyAlternatives,
                      FirstOpeningManyAlternativesBaseline, 0, TClock::Manual, 3}});
}
