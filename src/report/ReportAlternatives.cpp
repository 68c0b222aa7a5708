// SPDX-License-Identifier: GPL-3.0-or-later
// Each alternative's measures and its charts.
#include "ReportPages.h"
#include "curves/CurveChartView.h"
#include "formats/NumberText.h"
#include "project/ProjectDocument.h"
#include "results/ResultsTable.h"

#include <QPainter>

namespace ReportPages {

// Draws one alternative: a table of its measures, a note on measures started at a tipping point,
// and three year charts of costs, impact and system performance, all from the project's evaluation
// source.
void TReport::Alternative(int Index) {
  const TAlternatives& Alternatives = FProject.Measures;
  Heading("Alternative: " + Q(Alternatives.AlternativeName(Index)));
  const TCaseSettings& Case = FProject.CaseInfo;
  const std::string Pressure = Case.PressureUnits();
  const std::string Money = Case.CostUnits();
  // Header cells split at '\n' into lines, so each unit sits under its title.
  TTextTable Cells = {{"Measure", "Begin", "End", "Capacity\n" + Pressure, "Reduction\nsensitivity",
                       "Decrease\nhazard", "Investment\n" + Money, "Operation\n" + Money,
                       "Co-\nbenefits", "Active"}};
  // A measure that starts at the tipping point shows where it begins under the scenario.
  const TEvaluationSource Source = FProject.EvaluationSource();
  const TEvaluatedMeasures Evaluated = Source.MeasuresOf(Index);
  QString Tipping;
  for (const auto& Measure : Evaluated.List()) {
    // The begin year is shown as it is, unless a tipping-triggered measure never begins.
    std::string Begin = std::to_string(Measure->MeasureBeginYear());
    if (Measure->IsTippingTriggered()) {
      if (Measure->MeasureBeginYear() == NeverBegins)
        Begin = "not needed";
      // Collects each tipping-triggered measure as "caption (lead time N years)", joined by
      // commas, for the note below the table.
      Tipping += (Tipping.isEmpty() ? "" : ", ") + Q(Measure->MeasureCaption()) +
                 QString(" (lead time %1 years)").arg(Measure->MeasureLeadTime());
    }
    Cells.push_back({Measure->MeasureCaption(), Begin, std::to_string(Measure->MeasureEndYear()),
                     FormatFloat2(Measure->MeasureCopingCapacity(), '.'),
                     FormatFloat2(Measure->MeasureReductionSensitivity(), '.'),
                     FormatFloat2(Measure->MeasureDecreaseHazard(), '.'),
                     FormatFloat2(Measure->MeasureInvestmentCosts(), '.'),
                     FormatFloat2(Measure->MeasureOperationCosts(), '.'),
                     std::to_string(Measure->MeasureCoBenefits()),
                     Measure->MeasureActive() ? "yes" : "no"});
  }
  // A table with only its header row means the alternative has no measures.
  if (Cells.size() == 1) {
    Paragraph("This alternative holds no measures.");
  } else {
    TTableLayout Layout;
    // The Measure column repeats in every column group when the table is wider than the page, and
    // every column after it is right-aligned.
    Layout.FixedColumns = 1;
    Layout.FirstNumberColumn = 1;
    Layout.MaxColumnWidth = 130;
    Table(Cells, Layout);
  }
  if (!Tipping.isEmpty()) {
    const int Current = FProject.Pressures.CurrentScenarioIndex();
    Paragraph("Starting at the tipping point of the measures before them, each a lead time "
              "ahead, and beginning as shown under the scenario '" +
              Q(FProject.Pressures.ScenarioName(Current)) + "': " + Tipping + ".");
  }

  const std::vector<TYearEvaluation> Records =
      EvaluateAlternative(Source, Index, TImpactRule::Gated);
  // Cumulative costs are divided by the case's factor when it is at least 1, in the same chart as
  // the yearly costs. A factor of 10 plots 5000 as 500 and names the line "Cumulative / 10".
  const double Factor = Case.CummCostsFactor() >= 1 ? Case.CummCostsFactor() : 1;
  TPlotLine Costs{"Yearly costs", ToQColor(FInfo.Colors.YearlyCosts), 1.6, {}};
  TPlotLine Cumulative{
      QString("Cumulative / %1").arg(Factor), ToQColor(FInfo.Colors.CummulativeCost), 1.6, {}};
  TPlotLine Population{"Population", ToQColor(FInfo.Colors.PopulationImpact), 1.4, {}};
  TPlotLine Assets{"Assets", ToQColor(FInfo.Colors.AssetsImpact), 1.4, {}};
  TPlotLine Capacity{"Coping capacity", QColor(192, 192, 192), 1, {}, true};
  TPlotLine Pressure2{"Pressure", ToQColor(FInfo.Colors.Pressure), 1.6, {}};
  std::vector<QPointF> CapacityValues;
  for (const TYearEvaluation& E : Records) {
    Costs.Points.emplace_back(E.Year, E.YearlyCosts);
    Cumulative.Points.emplace_back(E.Year, E.CumulativeCosts / Factor);
    Population.Points.emplace_back(E.Year, E.PopulationImpact);
    Assets.Points.emplace_back(E.Year, E.AssetsImpact);
    CapacityValues.emplace_back(E.Year, E.CopingCapacity);
    Pressure2.Points.emplace_back(E.Year, E.DecreasedPressure);
  }
  // Coping capacity becomes flat steps, with each year's value held for the whole year.
  Capacity.Points = Steps(CapacityValues);

  const double Height = 200;
  // Each chart first makes sure 200 points are left on the page. It then draws in the body width
  // with 12 points spare below, and advances FY by the full height.
  auto Chart = [&](const QString& Title, const QString& Units, std::vector<TPlotLine> Lines) {
    Need(Height);
    TPlotFrame Frame;
    Frame.Title = Title;
    Frame.XTitle = "Year";
    Frame.YTitle = Units;
    // Half a year beyond the first and last years keeps the steps of the end years inside the
    // plot.
    Frame.XMin = FProject.FirstYear() - 0.5;
    Frame.XMax = FProject.LastYear() + 0.5;
    FitY(Frame, Lines);
    DrawPlot(FPainter, QRectF(Margin, FY, Body.width(), Height - 12), Frame, Lines);
    FY += Height;
  };
  Chart("Costs", Q(Money), {Costs, Cumulative});
  Chart("Impact", "At risk [%]", {Population, Assets});
  Chart("System performance", Q(Case.PressureLabel() + " " + Pressure), {Capacity, Pressure2});
}

} // namespace ReportPages
