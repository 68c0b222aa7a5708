// SPDX-License-Identifier: GPL-3.0-or-later
// The views of the project: what a change of the project, the page or the current
// measure refreshes.
#include "MainForm.h"

#include "AppDialogs.h"
#include "ProjectHistory.h"
#include "formats/OneLine.h"
#include "impacts/ImpactsForm.h"
#include "measures/AddMeasureDialog.h"
#include "measures/MeasuresForm.h"
#include "measures/TimeLinesForm.h"
#include "explore/ExploreForm.h"
#include "pathways/PathwaysMapForm.h"
#include "project/CaseInfoForm.h"
#include "results/ChartsForm.h"
#include "results/SummaryForm.h"
#include "results/SummaryTableForm.h"
#include "results/TippingPointsForm.h"
#include "scenarios/PressuresForm.h"

#include <QLabel>
#include <QStackedWidget>

QString TForm1::PressureLabel() const { return QString::fromStdString(FDocument.CaseInfo.PressureLabel()); }
QString TForm1::PressureUnits() const { return QString::fromStdString(FDocument.CaseInfo.PressureUnits()); }
QString TForm1::MoneyUnits() const { return QString::fromStdString(FDocument.CaseInfo.CostUnits()); }

double TForm1::GetPopulationImpactValue(double Excess) const {
  return FDocument.PopulationImpact.ImpactValue(Excess);
}

double TForm1::GetAssetsImpactValue(double Excess) const {
  return FDocument.AssetsImpact.ImpactValue(Excess);
}

void TForm1::ApplyCaseSettings() {
  FDocument.ApplyCaseSettings();
  ShowCaseInViews();
}

void TForm1::ShowCaseInViews() {
  FPressuresForm->ShowScenario();
  FPressuresForm->SetPressureLabel(QString::fromStdString(FDocument.CaseInfo.PressureCaption()));
  FPopulationImpactForm->ShowFunction();
  FAssetsImpactForm->ShowFunction();
  FTimeLinesForm->SetFirstYearLastYear(FirstYear(), LastYear());
  FChartsForm->SetPressureLabel(QString::fromStdString(FDocument.CaseInfo.PressureCaption()));
  FChartsForm->SetPressuresChartMaxValue(1.5 * PressureRangeValue());
  FSummaryForm->SetAlternativeCount(FDocument.Measures.AlternativesCount());
  FSummaryForm->SetFirstLastYear(FirstYear(), LastYear());
  FSummaryForm->SetMaxPressureValue(FChartsForm->PressuresChartMaxValue());
  FSummaryTableForm->SetBeginYearEndYear(FirstYear(), LastYear());
  FSummaryTableForm->SetPressureAxisMaxValue(FChartsForm->PressuresChartMaxValue());
  FSummaryTableForm->SetYearlyCostsAxisMaxValue(FChartsForm->CostChartMaxValue());
  ShowScenarioLabels();
}

void TForm1::ShowDocument() {
  FCaseInfoForm->ShowSettings();
  ShowCaseInViews();
  FMeasuresForm->ShowAlternatives();
  // The alternatives were read: count first, then the selection.
  MeasuresAlternativeCountChanged();
  MeasuresAlternativeIndexChanged();
  if (FExploreForm)
    FExploreForm->ProjectChanged();
}

void TForm1::UpdateDashboardCharts() {
  FSummaryTableForm->SetPressureAxisMaxValue(FPressuresForm->PressureAxisMaxValue());
  FSummaryTableForm->UpdateScreen();
  FChartsForm->SetPressureLabel(QString::fromStdString(FDocument.CaseInfo.PressureCaption()));
  FChartsForm->SetPressuresChartMaxValue(FPressuresForm->PressureAxisMaxValue());
  FChartsForm->SetCummCostLabel("Cumm Cost factor " + QString::number(CummCostFactor()));
  FChartsForm->SetCostLabel("Costs " + MoneyUnits());
  const int Alternative = FDocument.Measures.CurrentAlternativeIndex();
  std::vector<TYearEvaluation> Records;
  if (Alternative >= 0)
    Records = EvaluateAlternative(FDocument.EvaluationSource(), Alternative, TImpactRule::Gated);
  FChartsForm->ShowResults(FirstYear(), LastYear(), Records, CummCostFactor(), DashboardColors());
  std::vector<TScenarioPressureLine> Others;
  const TPressureScenario& Pressures = FDocument.Pressures;
  for (int S = 0; Alternative >= 0 && S < Pressures.ScenarioCount(); ++S) {
    if (S == Pressures.CurrentScenarioIndex())
      continue;
    TScenarioPressureLine& Line = Others.emplace_back();
    Line.Name = QString::fromStdString(NameOnOneLine(Pressures.ScenarioName(S)));
    Line.Color = Pressures.ScenarioColor(S);
    for (const TYearEvaluation& E :
         EvaluateAlternative(FDocument.EvaluationSource(S), Alternative, TImpactRule::Gated))
      Line.Points.append({static_cast<double>(E.Year), E.DecreasedPressure});
  }
  FChartsForm->ShowOtherScenarios(Others);
  ShowScenarioLabels();
  FTippingPointsForm->UpdateScreen();
  // The full-size windows follow every refresh, open or not.
  if (TCostFullScreenForm* Costs = AppDialogs().CostFullScreenForm)
    Costs->ShowResults(FirstYear(), LastYear(), Records, CummCostFactor());
  if (TOverallPerformanceFullScreenForm* Performance = AppDialogs().OverallPerformanceFullScreenForm)
    Performance->ShowResults(FirstYear(), LastYear(), Records, CummCostFactor());
  FPathwaysMapForm->UpdateMap();
  // The comparison table in front follows every change (an undo, the case dialog); behind
  // its tab it is refreshed when shown.
  if (PageControl1->currentWidget() == SummaryTableSheet)
    UpdateComparison();
}

void TForm1::UpdateComparison() {
  const TChartsColorForm* Settings = AppDialogs().ChartsColorForm;
  // Before the dialog exists its defaults apply.
  TSummaryColors Colors{TChartsColorForm::DefaultColorSufficientSystemCapacity,
                        TChartsColorForm::DefaultColorInsufficientSystemCapacity,
                        TChartsColorForm::DefaultColorPressure,
                        TChartsColorForm::DefaultColorYearlyCosts,
                        TChartsColorForm::DefaultColorCummulativeCost,
                        TChartsColorForm::DefaultColorCoBenefits,
                        TChartsColorForm::DefaultColorPopulationImpact,
                        TChartsColorForm::DefaultColorAssetsImpact};
  if (Settings) {
    Colors = {Settings->ColorSufficientSystemCapacity(), Settings->ColorInsufficientSystemCapacity(),
              Settings->ColorPressure(),                 Settings->ColorYearlyCosts(),
              Settings->ColorCummulativeCost(),          Settings->ColorCoBenefits(),
              Settings->ColorPopulationImpact(),         Settings->ColorAssetsImpact()};
  }
  FSummaryForm->UpdateComparison(FDocument, Colors, FChartsForm->PressuresChartMaxValue(),
                                 FChartsForm->CostChartMaxValue());
}

void TForm1::CurveChanged() {
  // Another scenario, or another pressure: measures at the tipping point move.
  ShowCurrentMeasure();
  UpdateDashboardCharts();
}

void TForm1::ShowScenarioLabels() {
  const TPressureScenario& Pressures = FDocument.Pressures;
  const bool Several = Pressures.ScenarioCount() > 1;
  const QString Text =
      "Scenario: " + QString::fromStdString(
                         NameOnOneLine(Pressures.ScenarioName(Pressures.CurrentScenarioIndex())));
  for (QLabel* Label : {DashboardScenarioLabel, ComparisonScenarioLabel, SummaryScenarioLabel}) {
    Label->setText(Text);
    Label->setVisible(Several);
  }
}

TMeasure* TForm1::CurrentMeasure() const { return FTimeLinesForm->CurrentMeasure(); }

void TForm1::SetCurrentMeasure(TMeasure* Measure) {
  FTimeLinesForm->SetCurrentMeasure(Measure);
  ShowCurrentMeasure();
}

void TForm1::ShowCurrentMeasure() {
  FMeasuresForm->ShowMeasureParams(FTimeLinesForm->CurrentMeasure());
  FTimeLinesForm->UpdateTimeLines();
}

void TForm1::MeasureChanged() {
  FMeasuresForm->ShowMeasureParams(CurrentMeasure());
  FTimeLinesForm->UpdateTimeLines();
  UpdateDashboardCharts();
}

void TForm1::MeasuresAlternativeIndexChanged() {
  SetCurrentMeasure(nullptr);
  ShowCurrentMeasure();
  FTimeLinesForm->ShowTimeLines();
  UpdateDashboardCharts();
  if (FHistory && !FOpening)
    FHistory->NoteSelection();
}

void TForm1::MeasuresAlternativeCountChanged() {
  FSummaryForm->SetAlternativeCount(FDocument.Measures.AlternativesCount());
}

void TForm1::MeasuresDeleteMeasureClicked() {
  const QString Name = MeasureName(CurrentMeasure());
  FTimeLinesForm->DeleteCurrentMeasure();
  RecordStep("deletion of " + Name);
}

void TForm1::TimeLinesCurrentMeasureChanged() {
  ShowCurrentMeasure();
  if (FHistory && !FOpening)
    FHistory->NoteSelection();
}

void TForm1::TimeLinesAfterDeleteMeasure() {
  ShowCurrentMeasure();
  UpdateDashboardCharts();
}

void TForm1::ReleaseMeasures() {
  FTimeLinesForm->DeleteAllTimeLines();
  SetCurrentMeasure(nullptr);
}

void TForm1::AddMeasureFromDialog() {
  TAddMeasureDialog* Dialog = AppDialogs().AddMeasureDialog;
  const int First = FirstYear();
  const int Last = LastYear();
  Dialog->SetMeasureCaption("New Measure");
  Dialog->SetCopingCapacity(PressureRangeValue() / 2);
  Dialog->SetDecreaseHazard(0);
  Dialog->SetReductionSensitivity(0);
  Dialog->SetBeginYear(First);
  Dialog->SetEndYear(static_cast<int>(First + (static_cast<long long>(Last) - First) / 2));
  Dialog->SetMeasureColor(RandomColors().Next());
  Dialog->SetCoBenefits(0);
  Dialog->SetTrigger(TMeasureTrigger::Year);
  Dialog->SetLeadTime(0);
  Dialog->SetPressureUnitsLabel(PressureUnits());
  Dialog->SetMoneyUnitsLabel(MoneyUnits());
  if (Dialog->exec() != QDialog::Accepted)
    return;
  auto Measure = std::make_unique<TMeasure>();
  Measure->SetMeasureCaption(Dialog->MeasureCaption().toStdString());
  Measure->SetMeasureColor(Dialog->MeasureColor());
  Measure->SetMeasureCopingCapacity(Dialog->CopingCapacity());
  Measure->SetMeasureReductionSensitivity(Dialog->ReductionSensitivity());
  Measure->SetMeasureDecreaseHazard(Dialog->DecreaseHazard());
  Measure->SetMeasureBeginYear(Dialog->BeginYear());
  Measure->SetMeasureEndYear(Dialog->EndYear());
  Measure->SetMeasureInvestmentCosts(Dialog->Investment());
  Measure->SetMeasureOperationCosts(Dialog->Operational());
  Measure->SetMeasureCoBenefits(Dialog->CoBenefits());
  Measure->SetMeasureActive(true);
  Measure->SetMeasureTrigger(Dialog->Trigger());
  if (Measure->IsTippingTriggered())
    Measure->SetMeasureLeadTime(Dialog->LeadTime());
  FTimeLinesForm->AddNewMeasure(std::move(Measure));
  UpdateDashboardCharts();
  RecordStep("addition of " + MeasureName(CurrentMeasure()));
}

void TForm1::PageControl1Change(int Index) {
  QWidget* Page = PageControl1->widget(Index);
  if (Page == DashboardPage) {
    UpdateDashboardCharts();
  } else if (Page == TabSheet1) {
    // Its charts and those of tipping points and the map were refreshed as they were shown.
    FSummaryTableForm->SetPressureAxisMaxValue(FPressuresForm->PressureAxisMaxValue());
  } else if (Page == SummaryTableSheet) {
    UpdateComparison();
  }
}

void TForm1::ShowProjectPage() {
  if (!FPlacementRestored)
    showMaximized();
  PageControl2->setCurrentWidget(ProjectPage);
  UpdateCommands();
}
