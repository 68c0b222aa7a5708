// SPDX-License-Identifier: GPL-3.0-or-later
#include "Report.h"

#include "ReportPages.h"
#include "pathways/PathwaysMap.h"
#include "project/ProjectDocument.h"
#include "results/ChartsColorForm.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <cstdio>
#include <string_view>

TDashboardColors DefaultDashboardColors() {
  using D = TChartsColorForm;
  return {D::DefaultColorYearlyCosts,
          D::DefaultColorCummulativeCost,
          D::DefaultColorPopulationImpact,
          D::DefaultColorAssetsImpact,
          D::DefaultColorPressure,
          D::DefaultColorSufficientSystemCapacity,
          D::DefaultColorInsufficientSystemCapacity};
}

namespace ReportPages {

// Draws every section in order on one painter. A new page starts before the pressure section,
// before each alternative and before the comparison. Progress is called once for each finished
// group of sections.
int TReport::Draw(const TReportProgress& Progress) {
  const int Alternatives = FProject.Measures.AlternativesCount();
  const bool Ensemble = FProject.Pressures.Ensemble().has_value();
  // Total equals the number of Step calls: six fixed ones, one per alternative and one more with
  // an ensemble. Three alternatives without an ensemble give 9.
  const int Total = 6 + Alternatives + (Ensemble ? 1 : 0);
  int Done = 0;
  auto Step = [&] {
    ++Done;
    if (Progress)
      Progress(Done, Total);
  };
  BeginPainting();
  // Points of the page on every device.
  const double Scale = FDevice.width() / PageWidth;
  FPainter.scale(Scale, Scale);
  TitlePage();
  Step();
  NewPage();
  PressureDevelopment();
  Step();
  ImpactFunctions();
  Step();
  for (int A = 0; A < Alternatives; ++A) {
    NewPage();
    Alternative(A);
    Step();
  }
  NewPage();
  Comparison();
  Step();
  TippingPoints();
  // With an ensemble the map shows its tipping ranges in the section on robustness.
  TMapOptions Map;
  // The map options take the project's scenarios before either the robustness section or the plain
  // map uses them.
  SetMapScenarios(FProject, Map);
  if (Ensemble) {
    Step();
    Robustness(Map);
  } else {
    PathwaysMap(Map);
  }
  Step();
  ResultsTable();
  // NewPage draws footers only for the pages it leaves, so the last page's footer is drawn here,
  // before the painter ends the document.
  Footer();
  FPainter.end();
  Step();
  // FPage counts the pages started, so it is the page count.
  return FPage;
}

} // namespace ReportPages

using ReportPages::TReport;

int DrawReport(QPagedPaintDevice& Device, const TProjectDocument& Project, const TReportInfo& Info,
               const TReportProgress& Progress) {
  TReport Report(Device, Project, Info);
  return Report.Draw(Progress);
}

QByteArray ReportPdf(const TProjectDocument& Project, const TReportInfo& Info,
                     const TReportProgress& Progress) {
  QByteArray Bytes;
  // The PDF is written into Bytes in memory. The writer lives in its own scope, so it is destroyed
  // before the bytes are returned.
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter Writer(&Buffer);
    Writer.setCreator("Brenvoli");
    Writer.setTitle("Adaptation report " + QFileInfo(Info.FileName).completeBaseName());
    // At 300 dots per inch the device's width is measured in those dots, and Draw scales the
    // painter back to page points.
    Writer.setResolution(300);
    DrawReport(Writer, Project, Info, Progress);
  }
  return Bytes;
}

int RunReportCommand(int Argc, char** Argv) {
  // Any other argument count or first argument gets the usage line and exit code 2.
  if (Argc != 4 || std::string_view(Argv[1]) != "--report") {
    std::fputs("usage: brenvoli --report IN.brenvoli OUT.pdf\n", stderr);
    return 2;
  }
  // Without a display the report needs no window system at all.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Standard error is for the one line that says why the command failed, not Qt's chatter.
  qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Message) {
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
      std::fprintf(stderr, "%s\n", qPrintable(Message));
  });
  // Qt is given only the program name, so the report's arguments are never read as Qt options.
  // QtArgc must outlive Application, which keeps a reference to it.
  int QtArgc = 1;
  QGuiApplication Application(QtArgc, Argv);
  const std::string In = Argv[2];
  const std::string Out = Argv[3];
  TFileError Error;
  // When no project comes back, Error's message is printed and the command ends with 1.
  const std::optional<TProjectDocument> Project = ReadProjectFile(TProjectDocument(), In, Error);
  if (!Project) {
    std::fprintf(stderr, "%s\n", Error.Message().c_str());
    return 1;
  }
  TReportInfo Info;
  Info.FileName = QString::fromStdString(In);
  const QByteArray Bytes = ReportPdf(*Project, Info);
  // OUT is replaced only once the PDF is written in full; otherwise the exit code is 1.
  if (!WriteFileSafely(Out,
                       std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())),
                       Error)) {
    std::fprintf(stderr, "%s\n", Error.Message().c_str());
    return 1;
  }
  return 0;
}
