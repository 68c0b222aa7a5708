// SPDX-License-Identifier: GPL-3.0-or-later
// How the alternatives fare over the ensemble's futures: the fan chart of the futures, the
// robustness table and the pathways map with its tipping ranges.
#include "ReportPages.h"
#include "formats/OneLine.h"
#include "pathways/PathwaysMap.h"
#include "project/ProjectDocument.h"
#include "results/Robustness.h"
#include "scenarios/FanChartView.h"

#include <QPainter>
#include <cmath>

namespace ReportPages {

namespace {

QString FuturesText(int Count) {
  return Count == 1 ? QString("1 future") : QString("%1 futures").arg(Count);
}

std::vector<QPointF> BandLine(const std::vector<TFanBand>& Bands, double TFanBand::*Value) {
  std::vector<QPointF> Points;
  Points.reserve(Bands.size());
  for (const TFanBand& B : Bands)
    Points.emplace_back(B.Year, B.*Value);
  return Points;
}

} // namespace

void TReport::Robustness(const TMapOptions& Options) {
  const TEnsemble& Ensemble = *FProject.Pressures.Ensemble();
  if (FY > BodyTop)
    NewPage();
  Heading("Robustness over " + FuturesText(Ensemble.MemberCount()));
  const double Rate = FProject.CaseInfo.DiscountRate();
  Paragraph(QString("How each alternative fares over the futures of the ensemble: in what share "
                    "of them it holds through %1, the 10th, 50th and 90th percentiles of the "
                    "years it tips (holds: later than every year), its cost %2, and the harm "
                    "it leaves in people-years and money-years.")
                .arg(FProject.LastYear())
                .arg(Rate > 0 ? QString("in present value at %1 % a year").arg(Rate)
                              : QString("undiscounted")));
  FanChart();

  TTextTable Cells = RobustnessTextTable(FProject, Options.Robustness);
  // Narrow columns: each word of a heading on a line of its own.
  for (std::size_t C = 1; C < Cells[0].size(); ++C)
    std::replace(Cells[0][C].begin(), Cells[0][C].end(), ' ', '\n');
  TTableLayout Layout;
  Layout.FixedColumns = 1;
  Layout.FirstNumberColumn = 1;
  Layout.MaxColumnWidth = 150;
  Table(Cells, Layout);
  PathwaysMap(Options);
}

void TReport::FanChart() {
  const TPressureScenario& Pressures = FProject.Pressures;
  const TEnsemble& Ensemble = *Pressures.Ensemble();
  const std::vector<TFanBand> Bands =
      FanChartBands(Pressures.EnsembleMembers(), FProject.FirstYear(), FProject.LastYear());
  TPlotFrame Frame;
  Frame.Title = Q(NameOnOneLine(Ensemble.Name)) + ": " + FuturesText(Ensemble.MemberCount());
  Frame.XTitle = "Year";
  Frame.YTitle = Q(FProject.CaseInfo.PressureLabel()) + " " + Q(FProject.CaseInfo.PressureUnits());
  Frame.XMin = FProject.FirstYear();
  Frame.XMax = FProject.LastYear();
  // As the Ensemble tab draws it: the bands widest first, the median, the scenarios on top.
  std::vector<TPlotLine> Lines;
  for (const TFanArea& Area : FanAreas) {
    TPlotLine& Band = Lines.emplace_back();
    Band.Name = Area.Name;
    Band.Color = FanShade(Area.Share);
    Band.Points = BandLine(Bands, Area.Upper);
    Band.Lower = BandLine(Bands, Area.Lower);
  }
  Lines.push_back({"Median", FanMedianColor(), 1.5, BandLine(Bands, &TFanBand::P50)});
  for (TPlotLine& Line : ScenarioLines())
    Lines.push_back(std::move(Line));
  FitY(Frame, Lines, false);
  // Down to a round value, so that the fan's start shows against a labelled axis.
  const double Step = NiceStep(Frame.YMax - Frame.YMin, 6);
  Frame.YMin = std::floor(Frame.YMin / Step) * Step;
  const double Height = 300;
  Need(Height);
  DrawPlot(FPainter, QRectF(Margin, FY, Body.width(), Height - 16), Frame, Lines);
  FY += Height;
}

} // namespace ReportPages
