// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison by year, the tipping points and the pathways map.
#include "ReportPages.h"
#include "curves/CurveChartView.h"
#include "pathways/PathwaysMap.h"
#include "pathways/PathwaysMapView.h"
#include "project/ProjectDocument.h"
#include "results/ResultsTable.h"
#include "results/Tipping.h"

#include <QPainter>
#include <algorithm>

namespace ReportPages {

// Draws the last year's comparison table, a numbered key of alternative colours, and eight bar
// charts in rows of two. Each bar is one alternative's value in that year.
void TReport::Comparison() {
  const int Year = FProject.LastYear();
  Heading(QString("Comparison by year: %1").arg(Year));
  TTextTable Cells = BuildComparisonTable(FProject, Year);
  // The colour row of the screen is the alternatives' colours in the charts below.
  Cells.erase(Cells.begin() + 1);
  Cells[0][0] = "Year " + std::to_string(Year);
  TTableLayout Layout;
  // The first two columns repeat in each column group and hold text, while the rest are
  // right-aligned numbers.
  Layout.FixedColumns = 2;
  Layout.FirstNumberColumn = 2;
  Layout.MaxColumnWidth = 120;
  Table(Cells, Layout);

  const int N = FProject.Measures.AlternativesCount();
  const TEvaluationSource Source = FProject.EvaluationSource();
  std::vector<TYearEvaluation> Records;
  std::vector<QColor> Colors;
  for (int A = 0; A < N; ++A) {
    // Records and Colors are filled in alternative order, so index A in both becomes the bar at x
    // = A + 1 in DrawBars.
    Records.push_back(EvaluateYear(Source, A, Year, TImpactRule::Ungated));
    Colors.push_back(ToQColor(AlternativeColor(A)));
  }
  // Which number stands for which alternative.
  FPainter.setFont(ReportFont(8));
  const double Row = FPainter.fontMetrics().height() + 2;
  // The whole key stays on one page: N rows plus 4 points.
  Need(Row * N + 4);
  for (int A = 0; A < N; ++A) {
    FPainter.setPen(SwatchEdge());
    FPainter.setBrush(Colors[static_cast<std::size_t>(A)]);
    FPainter.drawRect(QRectF(Margin, FY + Row / 2 - 4, 14, 8));
    FPainter.setPen(Qt::black);
    FPainter.drawText(QRectF(Margin + 20, FY, Body.width() - 20, Row),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QString("%1  %2").arg(A + 1).arg(Q(FProject.Measures.AlternativeName(A))));
    FY += Row;
  }
  FY += 8;

  const QString Pressure = Q(FProject.CaseInfo.PressureUnits());
  const QString Money = Q(FProject.CaseInfo.CostUnits());
  struct TBarChart {
    QString Title;
    QString Units;
    double (*Value)(const TYearEvaluation&);
  };
  // The entries are read in pairs, so their count must stay even.
  const TBarChart Charts[] = {
      {"Pressure", Pressure, [](const TYearEvaluation& E) { return E.Pressure; }},
      {"Decreased hazard", Pressure, [](const TYearEvaluation& E) { return E.DecreasedPressure; }},
      {"Coping capacity", Pressure, [](const TYearEvaluation& E) { return E.CopingCapacity; }},
      {"Co-benefits", "",
       [](const TYearEvaluation& E) { return static_cast<double>(E.CoBenefits); }},
      {"Yearly costs", Money, [](const TYearEvaluation& E) { return E.YearlyCosts; }},
      {"Cumulative costs", Money, [](const TYearEvaluation& E) { return E.CumulativeCosts; }},
      {"Impact on population", "[%]", [](const TYearEvaluation& E) { return E.PopulationImpact; }},
      {"Impact on assets", "[%]", [](const TYearEvaluation& E) { return E.AssetsImpact; }},
  };
  const double Height = 150;
  const double Width = Body.width() / 2;
  // Each pair takes 150 points of height and half the body width each, with 8 points between the
  // charts.
  for (std::size_t I = 0; I < std::size(Charts); I += 2) {
    Need(Height);
    for (std::size_t J = 0; J < 2; ++J) {
      const TBarChart& C = Charts[I + J];
      std::vector<double> Values;
      for (const TYearEvaluation& E : Records)
        Values.push_back(C.Value(E));
      DrawBars(FPainter,
               QRectF(Margin + Width * static_cast<double>(J), FY, Width - 8, Height - 10), C.Title,
               C.Units, Values, Colors);
    }
    FY += Height;
  }
}

// Calling Need before the heading keeps the heading with up to ten rows: 25 rows ask for 60 + 160
// = 220 points, and Table breaks pages for the rest.
void TReport::TippingPoints() {
  const TTextTable Cells = TippingTextTable(BuildTippingTable(FProject));
  Need(60 + 16.0 * static_cast<double>(std::min<std::size_t>(Cells.size(), 10)));
  Heading("Tipping points");
  TTableLayout Layout;
  Layout.FixedColumns = 1;
  Layout.FirstNumberColumn = 1;
  Layout.MaxColumnWidth = 150;
  Table(Cells, Layout);
  FY += 12;
}

// Draws the pathways map scaled to the body width. It goes on one page when it fits, and is
// otherwise cut into bands of whole lanes, each followed by the year axis and legend.
void TReport::PathwaysMap(const TMapOptions& Options) {
  const TPathwaysMap Map = BuildPathwaysMap(FProject, Options);
  TMapStyle Style;
  Style.Width = 720;
  const TMapPlacement Placement = PlacePathwaysMap(Map, Style, QtMapTextWidths(Style));
  // The map is placed 720 units wide and then scaled to the body. The max keeps a zero-width
  // placement from dividing by zero.
  const double Scale = Body.width() / std::max(1.0, Placement.Width);
  // The year axis and legend below the lanes go with every part of a map that runs over pages.
  const double Foot = std::max(0.0, Placement.Height - Placement.LanesBottom);
  // Paint draws the rows from Top to Bottom of the placed map at page height At. The painter moves
  // to the margin, scales, shifts the slice up to At and clips to it, so nothing outside the slice
  // shows.
  auto Paint = [&](double Top, double Bottom, double At) {
    const QRectF Part(0, Top, Placement.Width, Bottom - Top);
    FPainter.save();
    FPainter.translate(Margin, At);
    FPainter.scale(Scale, Scale);
    FPainter.translate(0, -Top);
    FPainter.setClipRect(Part);
    PaintPathwaysMap(FPainter, Map, Placement, &Part);
    FPainter.restore();
  };
  // Asks for room for the heading plus the map, or a nearly full page for a taller map, so the
  // heading is not left alone at the foot of a page.
  Need(std::min(Placement.Height * Scale, Body.height() - 40) + 40);
  Heading("Adaptation pathways map");
  if (FY + Placement.Height * Scale <= BodyBottom) {
    Paint(0, Placement.Height, FY);
    FY += Placement.Height * Scale + 12;
    return;
  }
  // Lanes as many as each page holds, cut between lanes, never through one.
  double Top = 0;
  std::size_t Lane = 0;
  while (Lane < Placement.Lanes.size()) {
    // Room is the space left on the page in map units, less the foot: 300 points left at scale
    // 0.75 with a 60-unit foot leaves 340 units for lanes.
    const double Room = (BodyBottom - FY) / Scale - Foot;
    std::size_t End = Lane;
    while (End < Placement.Lanes.size() && Placement.Lanes[End].Bottom - Top <= Room)
      ++End;
    // At least one lane goes on each page, so the loop always advances, even when a lane is taller
    // than the room.
    if (End == Lane)
      ++End;
    const double Bottom =
        End < Placement.Lanes.size() ? Placement.Lanes[End].Top : Placement.LanesBottom;
    Paint(Top, Bottom, FY);
    // The foot is drawn straight under each band.
    Paint(Placement.LanesBottom, Placement.Height, FY + (Bottom - Top) * Scale);
    FY += (Bottom - Top + Foot) * Scale + 12;
    Top = Bottom;
    Lane = End;
    // A new page starts only while lanes remain, so the section after the map continues on the
    // page of the last band.
    if (Lane < Placement.Lanes.size())
      NewPage();
  }
}

} // namespace ReportPages
