// SPDX-License-Identifier: GPL-3.0-or-later
// The title page, the pressure development and the impact functions.
#include "ReportPages.h"
#include "curves/CurveChartView.h"
#include "formats/OneLine.h"
#include "project/ProjectDocument.h"
#include "results/ResultsTable.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>

namespace ReportPages {

void TReport::TitlePage() {
  const TCaseSettings& Case = FProject.CaseInfo;
  // The title sits 140 points below the body's top, and each line after it moves the cursor down
  // by its own height plus a gap.
  FY = BodyTop + 140;
  FPainter.setPen(Qt::black);
  FPainter.setFont(ReportFont(26, true));
  FPainter.drawText(QRectF(Margin, FY, Body.width(), 40), Qt::AlignLeft | Qt::AlignVCenter,
                    "Adaptation report");
  FY += 46;
  FPainter.setFont(ReportFont(16));
  // The project name is cut with an ellipsis at the body width, so a long name stays on one line.
  FPainter.drawText(
      QRectF(Margin, FY, Body.width(), 26), Qt::AlignLeft | Qt::AlignVCenter,
      FPainter.fontMetrics().elidedText(FName, Qt::ElideRight, static_cast<int>(Body.width())));
  FY += 60;
  // Label and value pairs, drawn by Table as a two-column table.
  const TTextTable Facts = {
      {"Pressure", Case.PressureLabel()},
      {"Pressure units", Case.PressureUnits()},
      {"Years", std::to_string(Case.FirstYear()) + " .. " + std::to_string(Case.LastYear())},
      {"Cost units", Case.CostUnits()},
      {"Alternatives", std::to_string(FProject.Measures.AlternativesCount())},
      {"File", FInfo.FileName.isEmpty() ? std::string("(not saved)")
                                        : QFileInfo(FInfo.FileName).fileName().toStdString()},
      {"Written", FInfo.Written.toString("yyyy-MM-dd HH:mm").toStdString()},
  };
  TTableLayout Layout;
  // No row repeats as a header, and number column 99 lies beyond both columns, so every cell is
  // left-aligned; the value column may take the body width less 110 points.
  Layout.HeaderRows = 0;
  Layout.FixedColumns = 2;
  Layout.FirstNumberColumn = 99;
  Layout.FontSize = 10;
  Layout.MaxColumnWidth = Body.width() - 110;
  Table(Facts, Layout);
}

std::vector<TPlotLine> TReport::ScenarioLines() const {
  const TPressureScenario& Pressures = FProject.Pressures;
  const int Count = Pressures.ScenarioCount();
  const int Current = Pressures.CurrentScenarioIndex();
  // Every scenario in its own colour, the current one drawn heavier; a project of one keeps
  // the dashboard's pressure colour.
  std::vector<TPlotLine> Lines;
  for (int S = 0; S < Count; ++S) {
    // A project with more than one scenario draws each in its scenario colour; a single scenario
    // takes FInfo.Colors.Pressure.
    const QColor Color =
        Count > 1 ? ToQColor(Pressures.ScenarioColor(S)) : ToQColor(FInfo.Colors.Pressure);
    QString Name = Q(NameOnOneLine(Pressures.ScenarioName(S)));
    if (Count > 1 && S == Current)
      Name += " (current)";
    // The current scenario is 2.0 points wide and the others 1.2, even when there is only one.
    Lines.push_back(
        {Name, Color, S == Current ? 2.0 : 1.2,
         SamplePressure(Pressures.Pressure(S), FProject.FirstYear(), FProject.LastYear())});
  }
  return Lines;
}

void TReport::PressureDevelopment() {
  Heading("Pressure development");
  const TCaseSettings& Case = FProject.CaseInfo;
  const TPressureScenario& Pressures = FProject.Pressures;
  const int Count = Pressures.ScenarioCount();
  const double Height = 300;
  // The plot's 300 points are made to fit below the cursor before FY is read for its box.
  Need(Height);
  TPlotFrame Frame;
  Frame.Title =
      Count > 1 ? QString("Pressure scenarios") : Q(NameOnOneLine(Pressures.ScenarioName(0)));
  Frame.XTitle = "Year";
  Frame.YTitle = Q(Case.PressureLabel()) + " " + Q(Case.PressureUnits());
  Frame.XMin = FProject.FirstYear();
  Frame.XMax = FProject.LastYear();
  const std::vector<TPlotLine> Lines = ScenarioLines();
  FitY(Frame, Lines);
  // FitY starts the axis at zero; this can only lower YMin further, to the pressure axis minimum,
  // never raise it.
  Frame.YMin = std::min(Frame.YMin, Pressures.PressureAxisMinValue());
  DrawPlot(FPainter, QRectF(Margin, FY, Body.width(), Height - 16), Frame, Lines);
  FY += Height;
}

void TReport::ImpactFunctions() {
  Heading("Impact functions");
  const QString Excess =
      "Excess " + Q(FProject.CaseInfo.PressureLabel()) + " " + Q(FProject.CaseInfo.PressureUnits());
  const std::pair<const TImpactFunction*, QString> Impacts[] = {
      {&FProject.PopulationImpact, "Impact on population"},
      {&FProject.AssetsImpact, "Impact on assets"}};
  const double Height = 250;
  // Two plots side by side, each half the body wide less an 8-point gap.
  const double Width = Body.width() / 2;
  Need(Height);
  double X = Margin;
  for (const auto& [Impact, Title] : Impacts) {
    TPlotFrame Frame;
    Frame.Title = Title;
    Frame.XTitle = Excess;
    Frame.YTitle = "At risk [%]";
    Frame.XMin = 0;
    // A zero or negative axis maximum falls back to 1, so the x range is never empty.
    Frame.XMax = Impact->PressureAxisMaxValue() > 0 ? Impact->PressureAxisMaxValue() : 1;
    Frame.YMin = 0;
    // 105 leaves room above the 100 % mark.
    Frame.YMax = 105;
    TPlotLine Line{"", ToQColor(Impact->SeriesColor()), 2, {}};
    // Without a function the line has no points and only the frame and axes are drawn.
    if (Impact->MyImpactFunction())
      Line.Points = Sample(*Impact->MyImpactFunction(), Frame.XMin, Frame.XMax);
    DrawPlot(FPainter, QRectF(X, FY, Width - 8, Height - 16), Frame, {Line});
    X += Width;
  }
  // Both plots share one row, so the cursor moves down once.
  FY += Height;
}

} // namespace ReportPages
