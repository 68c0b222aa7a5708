// SPDX-License-Identifier: GPL-3.0-or-later
#include "../core/MeasuresBuilder.h"
#include "GuiTestSupport.h"
#include "app/AppDialogs.h"
#include "app/MainForm.h"
#include "curves/CurveChartView.h"
#include "measures/MeasuresForm.h"
#include "results/ChartsColorForm.h"
#include "results/ChartsForm.h"
#include "results/ComparisonBarChart.h"
#include "results/DashboardChartView.h"
#include "results/FullScreenChartForm.h"
#include "results/MiniChart.h"
#include "results/ResultsTable.h"
#include "results/SummaryForm.h"
#include "results/SummaryTableForm.h"
#include "scenarios/PressuresForm.h"
#include "widgets/FloatDialog.h"

#include <QAreaSeries>
#include <QChartView>
#include <QGraphicsLineItem>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QValueAxis>
#include <QtTest>
#include <cmath>

namespace {

// 2020..2030, flat pressure 400. Alternative 0: capacity 400 until 2024 (no excess), 300
// from 2025 (excess 100); 30 of investment in 2020 and 10 a year to run; co-benefits 4.
// Alternative 1: co-benefits -3, nothing else.
void BuildCase(TForm1& Window) {
  // Worked numbers: 2020..2024 have capacity 300+100=400, equal to the pressure. Yearly cost is
  // 10, plus 30 in 2020, so 2020 costs 40. Cumulative cost is 50 by 2021, 130 by 2029 and
  // 30+11×10=140 by 2030.
  TProjectDocument& Project = Window.Document();
  SetCaseYears(Project, 2020, 2030);
  // The year range is applied to the window before the pressure is set for those years.
  Window.ApplyCaseSettings();
  SetFlatPressure(Project, 400);
  Project.Measures.SetAlternativeName(0, "Walls");
  AddMeasure(Project.Measures, 0,
             {.Caption = "Wall",
              .Begin = 2020,
              .End = 2030,
              .Capacity = 300,
              .Investment = 30,
              .Operation = 10,
              .CoBenefits = 4});
  // Bags adds 100 of capacity only from 2020 to 2024. So the excess is 0 up to 2024 and 100 from
  // 2025, when only the 300 of Wall remains.
  AddMeasure(Project.Measures, 0, {.Caption = "Bags", .Begin = 2020, .End = 2024, .Capacity = 100});
  Project.Measures.AddAlternative("Green");
  AddMeasure(Project.Measures, 1,
             {.Caption = "Park", .Begin = 2020, .End = 2030, .CoBenefits = -3});
  // The tests read the Walls alternative from the dashboard, so index 0 is made current last.
  Project.Measures.SetCurrentAlternativeIndex(0);
}

// Members start in declaration order. Charts reads Window, so Window must stay declared first.
struct TFixture {
  std::unique_ptr<TForm1> Window = CreateProgramWindows();
  TChartsForm* Charts = Window->ChartsForm();

  // Builds the case, shows the pressure scenario and shows the window at 1200 by 800. It then
  // refreshes the dashboard and runs pending events, so plot areas are laid out before tests map
  // years to pixels.
  TFixture() {
    BuildCase(*Window);
    Window->PressuresForm()->ShowScenario();
    Window->resize(1200, 800);
    Window->show();
    // Switches PageControl2 to its second page through the currentIndex property, ahead of the
    // refresh.
    Window->findChild<QWidget*>("PageControl2")->setProperty("currentIndex", 1);
    Window->UpdateDashboardCharts();
    QCoreApplication::processEvents();
  }

  // The comparison by year is refreshed while it is in front.
  TSummaryTableForm* ShowComparisonByYear() const {
    // Brings TabSheet1 to the front of PageControl1 and hands back the summary table form.
    Window->findChild<QTabWidget*>("PageControl1")
        ->setCurrentWidget(Window->findChild<QWidget*>("TabSheet1"));
    return Window->SummaryTableForm();
  }

  // Takes the x of (Year, 0) in chart coordinates and the y of the plot's vertical centre. It then
  // maps that point through the scene into view pixels. For example, year 2021.2 lands between the
  // 2021 and 2022 grid positions.
  QPoint PixelOfYear(TDashboardChartView* Chart, double Year) const {
    const QRectF Plot = Chart->chart()->plotArea();
    const QPointF At = Chart->chart()->mapToPosition({Year, 0});
    return Chart->mapFromScene(Chart->chart()->mapToScene(QPointF(At.x(), Plot.center().y())));
  }

  // Eight pixels left of the plot's left edge, at mid height, so the point is over the axis area
  // and outside the plot.
  QPoint LeftOfPlot(TDashboardChartView* Chart) const {
    const QRectF Plot = Chart->chart()->plotArea();
    return Chart->mapFromScene(
        Chart->chart()->mapToScene(QPointF(Plot.left() - 8, Plot.center().y())));
  }
};

// X must match exactly. When no point has that x, NaN comes back, which lets a test tell that a
// year was left out of a series.
double YAt(QXYSeries* Series, double X) {
  for (const QPointF& P : Series->points())
    if (P.x() == X)
      return P.y();
  return qQNaN();
}

// The y of each visible horizontal grid line of a chart, in the chart's coordinates.
QList<double> GridLines(TDashboardChartView* Chart) {
  // Only visible lines that are level and longer than 50 pixels count. Shorter level items are
  // left out.
  QList<double> Ys;
  for (QGraphicsItem* Item : Chart->scene()->items())
    if (auto* Line = qgraphicsitem_cast<QGraphicsLineItem*>(Item))
      if (Line->isVisible() && Line->line().dy() == 0 && Line->line().dx() > 50)
        Ys << Line->mapToScene(Line->line().p1()).y();
  return Ys;
}

// Impact curves already above 0 at zero excess (10 % and 6 %), so that the gated rule (no
// impact without excess) and the ungated one give different values in 2020..2024.
struct TImpactAtZeroExcess : TFixture {
  // The impact curves are changed after the base fixture's refresh, so the dashboard is refreshed
  // again to take them up.
  TImpactAtZeroExcess() {
    Window->Document().PopulationImpact.MyImpactFunction()->SetY0(10);
    Window->Document().AssetsImpact.MyImpactFunction()->SetY0(6);
    Window->UpdateDashboardCharts();
  }
};

} // namespace

class TDashboardTest : public QObject {
  Q_OBJECT
private slots:
  // ReadoutOfAYearAndOutsideThePlot sets a German default locale. Resetting to C after every test
  // keeps later expected texts using a dot.
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  void StripColoursFollowTheExcess();
  void ReadoutOfAYearAndOutsideThePlot();
  void RefreshOverridesATypedPerformanceMaximum();
  void CostAxisClickSetsItsMaximumOnly();
  void DoubleClickOpensTheFullSizeWindows();
  void QuickSecondPressOnTheAxisIsAnAxisClick();
  void FactorScalesTheCumulativeLine();
  void ChartSettingsCopiesBackInOrder();
  void GridFollowsAShrinkingPlotArea();
  void ComparisonByYearFollowsTheTimeBar();
  void ComparisonBarsReadTheirAlternativeOnHover();
  void ComparisonChartsGrowByNoObjectPerBar();
  void NonFinitePointsAreLeftOut();
  void ReadoutTakesImpactsAtZeroExcess();
  void DashboardLeavesImpactsOutAtZeroExcess();
  void SummaryChartsLeaveImpactsOutAtZeroExcess();
  void ComparisonBarsTakeImpactsAtZeroExcess();
  void LegendsStayOffThePlotsAtEverySize();
  void ComparisonBarsAreNumberedAsTheKeyNamesThem();
};

// The case has 11 years, 2020..2030. The first five, 2020..2024 with no excess, must be green, and
// the six years with excess grey.
void TDashboardTest::StripColoursFollowTheExcess() {
  TFixture F;
  const QList<QColor> Strip = F.Charts->OverallScoreColors();
  QCOMPARE(Strip.size(), 11);
  // Capacity equal to the pressure (2020..2024) is sufficient on the dashboard.
  for (int I = 0; I < 11; ++I)
    QCOMPARE(Strip[I], I < 5 ? QColor(0, 255, 0) : QColor(128, 128, 128));
  // The 2025 pressure is the flat 400. The 2020 cost is investment 30 plus operation 10.
  QCOMPARE(YAt(F.Charts->PressureSeries(), 2025), 400.0);
  QCOMPARE(YAt(F.Charts->CostsSeries(), 2020), 40.0);
}

void TDashboardTest::ReadoutOfAYearAndOutsideThePlot() {
  TFixture F;
  TDashboardChartView* Impact = F.Charts->ImpactChart();
  // Year 2021.2 reads as 2021. CummCosts 50.00 is 40 in 2020 plus 10 in 2021.
  QTest::mouseMove(Impact->viewport(), F.PixelOfYear(Impact, 2021.2));
  QCOMPARE(F.Charts->StatusText(),
           QString("Year: 2021    Pressure: 400.00    Decrease Hazard: 0.00    Decreased Pressure: "
                   "400.00    Coping Capacity: 400.00    Excess: 0.00    Reduction Sensitivity: "
                   "0.00    Population Impact: 0.00    Assets Impact: 0.00    Costs: 10.00    "
                   "CummCosts: 50.00"));
  // Outside the plot, the status text is emptied.
  QTest::mouseMove(Impact->viewport(), F.LeftOfPlot(Impact));
  QCOMPARE(F.Charts->StatusText(), QString());

  // The user's decimal separator.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // With the German locale, 2030 reads Costs 10,00 and CummCosts 140,00, the full sum 40+10×10.
  TDashboardChartView* Costs = F.Charts->CostChart();
  QTest::mouseMove(Costs->viewport(), F.PixelOfYear(Costs, 2030));
  QVERIFY2(F.Charts->StatusText().endsWith("Costs: 10,00    CummCosts: 140,00"),
           qPrintable(F.Charts->StatusText()));
}

void TDashboardTest::RefreshOverridesATypedPerformanceMaximum() {
  TFixture F;
  TDashboardChartView* Performance = F.Charts->PerformanceChart();
  QString Caption;
  // Answers the float dialog that the axis click opens. The answer records the dialog's title,
  // sets 50 and accepts.
  TModalScript Script({Answer<TFloatDialog>(true, [&Caption](TFloatDialog* Dialog) {
    Caption = Dialog->windowTitle();
    Dialog->SetValue(50);
  })});
  // A click left of the plot lands on the axis, which asks for the performance chart's maximum.
  QTest::mouseClick(Performance->viewport(), Qt::LeftButton, {}, F.LeftOfPlot(Performance));
  QVERIFY(Script.Finish());
  QCOMPARE(Caption, QString("Performance Chart"));
  QCOMPARE(F.Charts->PressuresChartMaxValue(), 50.0);

  // Any refresh puts back the pressure editor's maximum.
  F.Window->UpdateDashboardCharts();
  // After the refresh, the maximum typed into the dialog is lost and the pressure form's axis
  // maximum applies again.
  QCOMPARE(F.Charts->PressuresChartMaxValue(), F.Window->PressuresForm()->PressureAxisMaxValue());
}

void TDashboardTest::CostAxisClickSetsItsMaximumOnly() {
  TFixture F;
  // Kept so the test can show that the dashboard's cost axis setting does not reach the comparison
  // by year.
  const double YearlyMax = F.Window->SummaryTableForm()->YearlyCostsAxisMaxValue();
  TModalScript Script(
      {Answer<TFloatDialog>(true, [](TFloatDialog* Dialog) { Dialog->SetValue(5000); })});
  QTest::mouseClick(F.Charts->CostChart()->viewport(), Qt::LeftButton, {},
                    F.LeftOfPlot(F.Charts->CostChart()));
  QVERIFY(Script.Finish());
  QCOMPARE(F.Charts->CostChartMaxValue(), 5000.0);
  QCOMPARE(F.Window->SummaryTableForm()->YearlyCostsAxisMaxValue(), YearlyMax);

  // Clicks on the plot or on the impact chart's axis open nothing.
  TModalScript None({});
  // An empty script must finish with no dialog opened. Neither a click inside the cost plot nor
  // one on the impact chart's axis may open one.
  QTest::mouseClick(F.Charts->CostChart()->viewport(), Qt::LeftButton, {},
                    F.PixelOfYear(F.Charts->CostChart(), 2025));
  QTest::mouseClick(F.Charts->ImpactChart()->viewport(), Qt::LeftButton, {},
                    F.LeftOfPlot(F.Charts->ImpactChart()));
  QVERIFY(None.Finish());
}

void TDashboardTest::DoubleClickOpensTheFullSizeWindows() {
  TFixture F;
  // A double click inside the cost plot opens only the cost window, not the performance one.
  QTest::mouseDClick(F.Charts->CostChart()->viewport(), Qt::LeftButton, {},
                     F.PixelOfYear(F.Charts->CostChart(), 2025));
  QVERIFY(AppDialogs().CostFullScreenForm->isVisible());
  QVERIFY(!AppDialogs().OverallPerformanceFullScreenForm->isVisible());
  QTest::mouseDClick(F.Charts->PerformanceChart()->viewport(), Qt::LeftButton, {},
                     F.PixelOfYear(F.Charts->PerformanceChart(), 2025));
  QVERIFY(AppDialogs().OverallPerformanceFullScreenForm->isVisible());

  // They show the refresh made while they were closed, and follow the next ones.
  TCostFullScreenForm* Costs = AppDialogs().CostFullScreenForm;
  // The windows were opened after the fixture's refresh, yet they already hold its values: 40 in
  // 2020 and pressure 400 in 2030.
  QCOMPARE(YAt(Costs->CostsSeries(), 2020), 40.0);
  QCOMPARE(YAt(AppDialogs().OverallPerformanceFullScreenForm->PressureSeries(), 2030), 400.0);
  F.Window->SetCummCostFactor(10);
  F.Window->UpdateDashboardCharts();
  // With factor 10, the cumulative line at 2030 is 140 / 10 = 14.
  QCOMPARE(YAt(Costs->CumulativeCostSeries(), 2030), 14.0);
}

void TDashboardTest::QuickSecondPressOnTheAxisIsAnAxisClick() {
  TFixture F;
  TDashboardChartView* Costs = F.Charts->CostChart();
  const QRectF Plot = Costs->chart()->plotArea();
  // Maps a plot x to view pixels at the plot's vertical centre.
  auto At = [Costs, Plot](double X) {
    return Costs->mapFromScene(Costs->chart()->mapToScene(QPointF(X, Plot.center().y())));
  };
  TModalScript Script(
      {Answer<TFloatDialog>(true, [](TFloatDialog* Dialog) { Dialog->SetValue(5000); })});
  // A click just inside the plot, then a quick press just left of it: a double click whose
  // press is an axis click all the same.
  ClickThenQuickPress(Costs->viewport(), At(Plot.left() + 2), At(Plot.left() - 2));
  // ClickThenQuickPress leaves the button down. The release goes to the window handle to end that
  // press.
  QTest::mouseRelease(Costs->window()->windowHandle(), Qt::LeftButton);
  QVERIFY(Script.Finish());
  QCOMPARE(F.Charts->CostChartMaxValue(), 5000.0);
}

void TDashboardTest::FactorScalesTheCumulativeLine() {
  TFixture F;
  // The default factor is 20, so the cumulative 140 at 2030 is drawn as 7.
  const double At20 = YAt(F.Charts->CumulativeCostSeries(), 2030);
  QCOMPARE(At20, 140.0 / 20);
  F.Window->SetCummCostFactor(40);
  F.Window->UpdateDashboardCharts();
  // Doubling the factor to 40 halves the cumulative line to 3.5. The yearly cost of 10 is not
  // scaled.
  QCOMPARE(YAt(F.Charts->CumulativeCostSeries(), 2030), At20 / 2);
  QCOMPARE(YAt(F.Charts->CostsSeries(), 2030), 10.0);
  QVERIFY(F.Charts->CummCostLabelText().endsWith(" 40"));
}

void TDashboardTest::ChartSettingsCopiesBackInOrder() {
  TFixture F;
  // The dialog opens with the current factor 20 and cost maximum 100. The answer then changes
  // captions, units, the maximum, the factor and the pressure colour before accepting.
  TModalScript Script({Answer<TChartsColorForm>(true, [](TChartsColorForm* Dialog) {
    QCOMPARE(Dialog->CummulativeCostFactor(), 20);
    QCOMPARE(Dialog->CostAxisMaxValue(), 100.0);
    Dialog->SetPressureCaption("Rain");
    Dialog->SetPressureUnitsCaption("mm/h");
    Dialog->SetCostsUnitsCaption("kEuro");
    Dialog->SetCostAxisMaxValue(5000);
    Dialog->SetCummulativeCostFactor(40);
    Dialog->SetColorPressure(RGBColor(1, 2, 3));
  })});
  F.Window->findChild<QPushButton*>("ButtonChartSettings")->click();
  QVERIFY(Script.Finish());

  const TCaseSettings& Case = F.Window->Document().CaseInfo;
  QCOMPARE(QString::fromStdString(Case.PressureLabel()), QString("Rain"));
  QCOMPARE(F.Window->MoneyUnits(), QString("kEuro"));
  QCOMPARE(F.Window->CummCostFactor(), 40);
  QCOMPARE(F.Charts->CostChartMaxValue(), 5000.0);
  // The comparison by year took the dashboard's new maximum, and its cumulative chart
  // the factor set after it, at the refresh that followed.
  TSummaryTableForm* ByYear = F.ShowComparisonByYear();
  // Cumulative axis maximum equals the yearly maximum times the factor: 5000 × 40 = 200000.
  QCOMPARE(ByYear->YearlyCostsAxisMaxValue(), 5000.0);
  QCOMPARE(ByYear->CumulativeCostsAxisMaxValue(), 5000.0 * 40);
  // Row 5 of the table shows the new money units in column 1.
  QCOMPARE(ByYear->Table()->item(5, 1)->text(), QString("kEuro"));
  // The dashboard was refreshed with the new texts and colour.
  QCOMPARE(F.Charts->PressureSeries()->color(), QColor(1, 2, 3));
  // The cumulative label ends with the new factor.
  QVERIFY(F.Charts->CummCostLabelText().endsWith(" 40"));
  QCOMPARE(F.Charts->PerformanceChart()->chart()->axes(Qt::Vertical).front()->titleText(),
           QString("Rain mm/h"));

  // Cancel copies nothing back but still refreshes with the dialog's colours.
  TModalScript Cancel({Answer<TChartsColorForm>(false, [](TChartsColorForm* Dialog) {
    // The factor set here is not copied back, so the window keeps 40. The colour is still used at
    // the refresh.
    Dialog->SetCummulativeCostFactor(10);
    Dialog->SetColorPressure(RGBColor(4, 5, 6));
  })});
  F.Window->findChild<QPushButton*>("ButtonChartSettings")->click();
  QVERIFY(Cancel.Finish());
  QCOMPARE(F.Window->CummCostFactor(), 40);
  QCOMPARE(F.Charts->PressureSeries()->color(), QColor(4, 5, 6));
}

void TDashboardTest::GridFollowsAShrinkingPlotArea() {
  // A standalone chart view with one series on all its axes and a vertical range of 0..100.
  TDashboardChartView Chart;
  auto* Series = new QLineSeries;
  Chart.chart()->addSeries(Series);
  for (QAbstractAxis* Axis : Chart.chart()->axes())
    Series->attachAxis(Axis);
  Chart.chart()->axes(Qt::Vertical).front()->setRange(0, 100);
  // Grows from 300 to 160 pixels high; at each height the outermost grid lines must sit exactly on
  // the plot's bottom and top. This shows that the grid is redrawn when the plot shrinks.
  Chart.SetPlotMargins(45, 20, 45, 10);
  Chart.show();
  for (int Height : {300, 160}) {
    Chart.resize(600, Height);
    QCoreApplication::processEvents();
    const QRectF Plot = Chart.chart()->plotArea();
    const QList<double> Grid = GridLines(&Chart);
    QVERIFY(!Grid.isEmpty());
    QCOMPARE(*std::max_element(Grid.begin(), Grid.end()), Plot.bottom());
    QCOMPARE(*std::min_element(Grid.begin(), Grid.end()), Plot.top());
  }
}

void TDashboardTest::ComparisonByYearFollowsTheTimeBar() {
  TFixture F;
  TSummaryTableForm* ByYear = F.ShowComparisonByYear();
  QScrollBar* TimeBar = ByYear->TimeBar();
  // The time bar spans the case years and moves one year per step or page.
  QCOMPARE(TimeBar->minimum(), 2020);
  QCOMPARE(TimeBar->maximum(), 2030);
  QCOMPARE(TimeBar->singleStep(), 1);
  QCOMPARE(TimeBar->pageStep(), 1);
  QTableWidget* Table = ByYear->Table();
  QCOMPARE(Table->item(0, 3)->text(), QString("Green"));
  // The colours of the two alternatives' columns in row 1: yellow for the first and blue for the
  // second.
  QCOMPARE(Table->item(1, 2)->background().color(), QColor(255, 255, 0));
  QCOMPARE(Table->item(1, 3)->background().color(), QColor(0, 0, 255));

  TimeBar->setValue(2030);
  QCOMPARE(ByYear->YearLabelText(), QString("2030"));
  // In 2030 only Wall's capacity of 300 remains.
  QCOMPARE(Table->item(4, 2)->text(), QString("300.00"));
  QCOMPARE(Table->item(6, 2)->text(), QString("140.00")); // all yearly costs so far
  // Row 9 holds the co-benefits: -3 for Green. Bar chart 3 shows both values, 4 and -3.
  QCOMPARE(Table->item(9, 3)->text(), QString("-3"));
  QCOMPARE(ByYear->BarValues(3), (QList<double>{4, -3}));
  TimeBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  QCOMPARE(ByYear->YearLabelText(), QString("2029"));
  // One step back to 2029 gives cumulative 140 - 10 = 130.
  QCOMPARE(Table->item(6, 2)->text(), QString("130.00"));

  // A new year range puts the bar back at the first year.
  F.Window->Document().CaseInfo.SetFirstYearUnbounded(2019);
  // After a new year range, the bar is rebuilt to 2019..2050 and set back to the first year.
  F.Window->Document().CaseInfo.SetLastYearUnbounded(2050);
  F.Window->ApplyCaseSettings();
  QCOMPARE(TimeBar->minimum(), 2019);
  QCOMPARE(TimeBar->maximum(), 2050);
  QCOMPARE(ByYear->YearLabelText(), QString("2019"));

  // A refresh while another tab is in front shows when this one comes back.
  F.Window->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(0);
  // Renaming while another tab is in front must show once TabSheet1 returns. ShowComparisonByYear
  // brings it back.
  F.Window->Document().Measures.SetAlternativeName(1, "Blue");
  F.Window->Session().Notify(TProjectChange::Alternatives);
  F.ShowComparisonByYear();
  QCOMPARE(Table->item(0, 3)->text(), QString("Blue"));
}

void TDashboardTest::ComparisonBarsReadTheirAlternativeOnHover() {
  TFixture F;
  TSummaryTableForm* ByYear = F.ShowComparisonByYear();
  ByYear->TimeBar()->setValue(2030);
  QCoreApplication::processEvents();
  // The units texts are taken from the table, so the expected readouts hold for any unit caption.
  const QString Money = ByYear->Table()->item(6, 1)->text();
  struct TCase {
    int Chart;
    int Alternative;
    QString Readout;
  };
  // Each case gives the chart index, the alternative and the expected readout. Money charts add
  // the value with two decimals and the row's units.
  const TCase Cases[] = {
      {3, 0, "Walls: 4"},
      {3, 1, "Green: -3"},
      {5, 0, "Walls: 140.00 " + Money},
      {2, 0, "Walls: 300.00 " + ByYear->Table()->item(4, 1)->text()},
  };
  for (const TCase& Case : Cases) {
    TComparisonBarChart* Chart = ByYear->Chart(Case.Chart);
    // The centre of an alternative's bar column must read that alternative.
    const QPoint At = Chart->BarColumn(Case.Alternative).center().toPoint();
    QCOMPARE(Chart->ReadoutAt(At), Case.Readout);
    // A tooltip event at the same point must show the same text. QTRY_COMPARE waits until the
    // tooltip appears.
    QHelpEvent Hover(QEvent::ToolTip, At, Chart->mapToGlobal(At));
    QApplication::sendEvent(Chart, &Hover);
    QTRY_COMPARE(QToolTip::text(), Case.Readout);
  }
  // Beside the bars and outside the plot nothing is read.
  TComparisonBarChart* Chart = ByYear->Chart(0);
  // Two pixels inside the plot's left edge is beside the bars. Y 1 is above the plot.
  QCOMPARE(Chart->ReadoutAt(QPointF(Chart->PlotRect().left() + 2, Chart->PlotRect().center().y())),
           QString());
  QCOMPARE(Chart->ReadoutAt(QPointF(Chart->BarColumn(0).center().x(), 1)), QString());
}

void TDashboardTest::ComparisonChartsGrowByNoObjectPerBar() {
  TFixture F;
  TSummaryTableForm* ByYear = F.ShowComparisonByYear();
  QCoreApplication::processEvents();
  // The child objects are counted before 300 alternatives are added. The count after must be the
  // same, so no object is added per bar.
  const qsizetype Objects = ByYear->findChildren<QObject*>().size();
  for (int A = 0; A < 300; ++A)
    F.Window->Document().Measures.AddAlternative("Alternative " + std::to_string(A));
  F.Window->Session().Notify(TProjectChange::Alternatives);
  for (int Chart = 0; Chart < TSummaryTableForm::ChartCount; ++Chart) {
    // That makes 302 bars per chart: the 2 built ones plus 300. The last bar's readout starts with
    // the name of the last one added.
    QCOMPARE(ByYear->BarValues(Chart).size(), 302);
    QCOMPARE(ByYear->Chart(Chart)->Bars().back().Readout.section(':', 0, 0),
             QString("Alternative 299"));
  }
  // Bar 301 takes its colour from AlternativeColor of its own index.
  QCOMPARE(ByYear->BarColor(0, 301), ToQColor(AlternativeColor(301)));
  QCOMPARE(ByYear->findChildren<QObject*>().size(), Objects);
}

void TDashboardTest::LegendsStayOffThePlotsAtEverySize() {
  TFixture F;
  // The case of several scenarios, whose performance legend is the longest.
  TPressureScenario& Pressures = F.Window->Document().Pressures;
  // Several scenarios with long names make the performance legend the longest. The check runs at
  // three sizes, the window's smallest hint among them.
  Pressures.AddScenario("A scenario with a long name");
  Pressures.AddScenario("Another scenario with a long name");
  F.Window->UpdateDashboardCharts();
  for (const QSize Size : {QSize(1280, 800), F.Window->minimumSizeHint(), QSize(2560, 1440)}) {
    F.Window->resize(Size);
    QCoreApplication::processEvents();
    for (TDashboardChartView* Chart :
         {F.Charts->CostChart(), F.Charts->ImpactChart(), F.Charts->PerformanceChart()}) {
      const QRectF Plot = Chart->chart()->plotArea();
      // The plot is mapped to view pixels, then offset by the viewport's position. This puts it in
      // the same frame as the key's geometry, for the overlap check.
      const QRect PlotInView = Chart->mapFromScene(Chart->chart()->mapToScene(Plot))
                                   .boundingRect()
                                   .translated(Chart->viewport()->pos());
      const QWidget* Key = Chart->findChild<QWidget*>("ChartKey");
      // The key must be visible, so that the overlap check below means something.
      QVERIFY(Key && Key->isVisible());
      const QString Where = Chart->objectName() + " at " + QString::number(Size.width()) + "x" +
                            QString::number(Size.height());
      QVERIFY2(Plot.height() > 10, qPrintable(Where));
      QVERIFY2(!Key->geometry().intersects(PlotInView), qPrintable(Where));
      // Every entry is on the key, none cut off below it.
      QVERIFY2(Key->height() >= static_cast<const TChartKey*>(Key)->RowsFor(Key->width()) *
                                    static_cast<const TChartKey*>(Key)->RowHeight(),
               qPrintable(Where));
    }
  }
}

void TDashboardTest::ComparisonBarsAreNumberedAsTheKeyNamesThem() {
  TFixture F;
  TSummaryTableForm* Form = F.ShowComparisonByYear();
  QCoreApplication::processEvents();
  // Each entry is the bar number, two spaces, and the alternative's name.
  const auto* Key = Form->findChild<QListWidget*>("ComparisonKey");
  QVERIFY(Key && Key->isVisible());
  QCOMPARE(Key->count(), 2);
  QCOMPARE(Key->item(0)->text(), QString("1  Walls"));
  QCOMPARE(Key->item(1)->text(), QString("2  Green"));
  for (int I = 0; I < TSummaryTableForm::ChartCount; ++I) {
    TComparisonBarChart* Chart = Form->Chart(I);
    // Room for the numbers under the plot, and no chart under the key.
    QVERIFY(Chart->height() - Chart->PlotRect().bottom() >=
            QFontMetricsF(Chart->font()).height() / 2);
    // Each chart needs room below the plot of at least half a line for the bar numbers, and must
    // not overlap the key.
    QVERIFY(!Chart->geometry().intersects(Key->geometry()));
  }
}

QTEST_MAIN(TDashboardTest)
#include "Dashboard_test.moc"

void TDashboardTest::NonFinitePointsAreLeftOut() {
  // 30 + 10 + 1.7e308 stays finite in 2020. Adding 2021 takes the sum past the largest double, so
  // the cumulative cost is infinite from then on.
  TFixture F;
  // Operating costs near the largest double: the cumulative costs overflow to infinity.
  AddMeasure(F.Window->Document().Measures, 0,
             {.Caption = "Huge", .Begin = 2020, .End = 2030, .Operation = 1.7e308});
  // Sets the comparison to 2030 and shows both full-size windows, so the refresh fills every
  // chart.
  F.ShowComparisonByYear()->TimeBar()->setValue(2030);
  AppDialogs().CostFullScreenForm->show();
  AppDialogs().OverallPerformanceFullScreenForm->show();
  F.Window->UpdateDashboardCharts();
  QCoreApplication::processEvents();

  // Every line and area of every chart of the program, the full-size windows included.
  QList<QXYSeries*> AllSeries;
  // Area series contribute their upper line; other XY series count as they are.
  for (QChartView* View : F.Window->findChildren<QChartView*>())
    for (QAbstractSeries* Series : View->chart()->series())
      if (auto* Area = qobject_cast<QAreaSeries*>(Series))
        AllSeries << Area->upperSeries();
      else if (auto* Line = qobject_cast<QXYSeries*>(Series))
        AllSeries << Line;
  // The cumulative lines that overflow must be among the series checked.
  QVERIFY(AllSeries.contains(AppDialogs().CostFullScreenForm->CumulativeCostSeries()));
  QVERIFY(AllSeries.contains(F.Charts->CumulativeCostSeries()));
  for (QXYSeries* Series : AllSeries)
    for (const QPointF& P : Series->points())
      QVERIFY2(std::isfinite(P.x()) && std::isfinite(P.y()), qPrintable(Series->name()));
  // The years whose sum is finite are still there.
  QVERIFY(std::isfinite(YAt(F.Charts->CumulativeCostSeries(), 2020)));
  // The 2021 cumulative point is absent, so YAt gives NaN, while the 2020 one stays.
  QVERIFY(std::isnan(YAt(F.Charts->CumulativeCostSeries(), 2021)));
  // The yearly cost 10 + 1.7e308 is finite and is still drawn.
  QCOMPARE(YAt(AppDialogs().CostFullScreenForm->CostsSeries(), 2025), 10 + 1.7e308);
  for (int Chart = 0; Chart < TSummaryTableForm::ChartCount; ++Chart)
    for (const double Value : F.Window->SummaryTableForm()->BarValues(Chart))
      QVERIFY2(std::isfinite(Value), qPrintable(QString::number(Chart)));
}

void TDashboardTest::ReadoutTakesImpactsAtZeroExcess() {
  TImpactAtZeroExcess F;
  TDashboardChartView* Impact = F.Charts->ImpactChart();
  // The readout takes the curves as they are. At zero excess it shows the Y0 values, 10 and 6.
  QTest::mouseMove(Impact->viewport(), F.PixelOfYear(Impact, 2021.2));
  QVERIFY2(F.Charts->StatusText().contains("Excess: 0.00    Reduction Sensitivity: 0.00    "
                                           "Population Impact: 10.00    Assets Impact: 6.00"),
           qPrintable(F.Charts->StatusText()));
}

void TDashboardTest::DashboardLeavesImpactsOutAtZeroExcess() {
  TImpactAtZeroExcess F;
  // The dashboard lines give 0 at zero excess in 2021. From 2025, with excess 100, they exceed the
  // Y0 values.
  QCOMPARE(YAt(F.Charts->PopulationImpactSeries(), 2021), 0.0);
  QCOMPARE(YAt(F.Charts->AssetsImpactSeries(), 2021), 0.0);
  // With an excess the curves count.
  QVERIFY(YAt(F.Charts->PopulationImpactSeries(), 2025) > 10);
  QVERIFY(YAt(F.Charts->AssetsImpactSeries(), 2025) > 6);
}

void TDashboardTest::SummaryChartsLeaveImpactsOutAtZeroExcess() {
  TImpactAtZeroExcess F;
  // Its charts exist for the rows on screen: show the tab, which refreshes it.
  F.Window->findChild<QTabWidget*>("PageControl1")
      ->setCurrentWidget(F.Window->findChild<QWidget*>("SummaryTableSheet"));
  // The event loop runs so that the tab's charts are built before they are read.
  QCoreApplication::processEvents();
  const TMiniChart* Chart = F.Window->SummaryForm()->Chart(1, TSummaryForm::ImpactColumn);
  QVERIFY(Chart);
  for (const int Series :
       {TSummaryForm::PopulationImpactSeries, TSummaryForm::AssetsImpactSeries}) {
    const std::vector<QPointF>& Points = Chart->Series(Series).Points;
    // There are 11 points, one per year 2020..2030. Point 1 is 2021 with excess 0 and must be 0.
    // Point 5 is 2025 with excess and rises above 6.
    QCOMPARE(int(Points.size()), 11);
    QCOMPARE(Points[1], QPointF(2021, 0));
    QVERIFY(Points[5].y() > 6);
  }
}

void TDashboardTest::ComparisonBarsTakeImpactsAtZeroExcess() {
  TImpactAtZeroExcess F;
  TSummaryTableForm* ByYear = F.ShowComparisonByYear();
  ByYear->TimeBar()->setValue(2021);
  // Bar charts 6 and 7 read the population and assets impacts in 2021. They take the Y0 values 10
  // and 6 even at zero excess.
  QCOMPARE(ByYear->BarValues(6).value(0), 10.0);
  QCOMPARE(ByYear->BarValues(7).value(0), 6.0);
}
