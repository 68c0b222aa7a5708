// SPDX-License-Identifier: GPL-3.0-or-later
// The views of the project: which view follows which change of the project.
#include "AppDialogs.h"
#include "MainForm.h"
#include "ProjectHistory.h"
#include "explore/ExploreForm.h"
#include "formats/OneLine.h"
#include "impacts/ImpactsForm.h"
#include "measures/AddMeasureDialog.h"
#include "measures/MeasuresForm.h"
#include "measures/TimeLinesForm.h"
#include "pathways/PathwaysMapForm.h"
#include "project/CaseInfoForm.h"
#include "results/ChartsForm.h"
#include "results/SummaryForm.h"
#include "results/SummaryTableForm.h"
#include "results/TippingPointsForm.h"
#include "scenarios/EnsembleForm.h"
#include "scenarios/PressuresForm.h"
#include "widgets/FileChoice.h"
#include "widgets/RefreshWhenShown.h"

#include <QLabel>
#include <QStackedWidget>

QString TForm1::PressureLabel() const {
  return QString::fromStdString(Document().CaseInfo.PressureLabel());
}
QString TForm1::PressureUnits() const {
  return QString::fromStdString(Document().CaseInfo.PressureUnits());
}
QString TForm1::MoneyUnits() const {
  return QString::fromStdString(Document().CaseInfo.CostUnits());
}

// Passes Excess through unchanged to the live document's population impact function, so the value
// always follows the case as it is now, after an open or an undo as well.
double TForm1::GetPopulationImpactValue(double Excess) const {
  return Document().PopulationImpact.ImpactValue(Excess);
}

double TForm1::GetAssetsImpactValue(double Excess) const {
  return Document().AssetsImpact.ImpactValue(Excess);
}

// The document must take the new settings before Notify: the views that refresh on Case read their
// years, ranges and labels straight from the document.
void TForm1::ApplyCaseSettings() {
  Document().ApplyCaseSettings();
  FSession->Notify(TProjectChange::Case);
}

// Reacts to one set of change flags. Content is true when any part a file holds changed.
// OtherAlternative is true only when the selection changed and names a different alternative than
// the one drawn. For example, with alternative 0 shown, picking a measure of alternative 0 leaves
// it false and skips the costly chart evaluation, while picking alternative 2 sets it.
void TForm1::ProjectChanged(TProjectChanges What) {
  using enum TProjectChange;
  const bool Content = What & ProjectContent;
  const int Alternative = Document().Measures.CurrentAlternativeIndex();
  const bool OtherAlternative = (What & Selection) && Alternative != FShownAlternative;
  // Updated on every call, with or without the Selection flag, so the next comparison is against
  // what the views now show.
  FShownAlternative = Alternative;
  // First the bars: a document put in place leaves them on measures that are gone.
  if (What & Case)
    FTimeLinesForm->SetFirstYearLastYear(FirstYear(), LastYear());
  // The bars are redrawn for a rebuilt list of alternatives or for another alternative; a new
  // measure selection alone only moves the highlight further down.
  if ((What & Alternatives) || OtherAlternative)
    FTimeLinesForm->ShowTimeLines();
  // The editors draw their own edits; a new case or document they show anew.
  if (What & Case) {
    FCaseInfoForm->ShowSettings();
    ShowCaseInViews();
  }
  // When the list of alternatives is rebuilt, the else branch is skipped, so
  // SetCurrentAlternativeIndex runs only for a plain change of current alternative.
  if (What & Alternatives) {
    FMeasuresForm->ShowAlternatives();
    FSummaryForm->SetAlternativeCount(Document().Measures.AlternativesCount());
  } else if (OtherAlternative) {
    FMeasuresForm->SetCurrentAlternativeIndex(Alternative);
  }
  // Another scenario or pressure moves measures that begin at the tipping point.
  if (Content || (What & Selection))
    ShowCurrentMeasure();
  // Each alternative is evaluated again here, so this waits for a content change or another
  // alternative; a selection of a measure alone never reaches it.
  if (Content || OtherAlternative) {
    UpdateDashboardCharts();
    UpdateResultTabs();
  }
  if (Content)
    FExploreForm->ProjectChanged();
  // The ensemble depends only on the case and the scenarios; robustness depends on any content.
  // Both go through Request rather than being redrawn here.
  if (What & (Case | Scenarios))
    FEnsembleRefresh->Request();
  if (Content)
    FRobustnessRefresh->Request();
  // Only a change of name or saved state retitles the window; the "*" follows the saved state
  // through UpdateTitle.
  if (What & File) {
    UpdateTitle();
    FileChoice::SetProjectFile(FileName());
  }
  // A change of selection alone, outside a gesture: an undo of the next step returns to it.
  if (What == Selection)
    History().NoteSelection();
}

// Chart axes are set on FChartsForm first because the summary and the table read
// PressuresChartMaxValue and CostChartMaxValue back from it. Moving those reads earlier would hand
// them the old maxima.
void TForm1::ShowCaseInViews() {
  const TProjectDocument& Project = Document();
  FPressuresForm->ShowScenario();
  FPressuresForm->SetPressureLabel(QString::fromStdString(Project.CaseInfo.PressureCaption()));
  FEnsembleForm->SetPressureLabel(QString::fromStdString(Project.CaseInfo.PressureCaption()));
  FPopulationImpactForm->ShowFunction();
  FAssetsImpactForm->ShowFunction();
  FChartsForm->SetPressureLabel(QString::fromStdString(Project.CaseInfo.PressureCaption()));
  // The pressure axis gets half again the range: a range value of 10 gives an axis up to 15.
  FChartsForm->SetPressuresChartMaxValue(1.5 * PressureRangeValue());
  FSummaryForm->SetAlternativeCount(Project.Measures.AlternativesCount());
  FSummaryForm->SetFirstLastYear(FirstYear(), LastYear());
  FSummaryForm->SetMaxPressureValue(FChartsForm->PressuresChartMaxValue());
  FSummaryTableForm->SetBeginYearEndYear(FirstYear(), LastYear());
  FSummaryTableForm->SetPressureAxisMaxValue(FChartsForm->PressuresChartMaxValue());
  FSummaryTableForm->SetYearlyCostsAxisMaxValue(FChartsForm->CostChartMaxValue());
  ShowScenarioLabels();
}

void TForm1::UpdateDashboardCharts() {
  const TProjectDocument& Project = Document();
  FChartsForm->SetPressureLabel(QString::fromStdString(Project.CaseInfo.PressureCaption()));
  // Here the axis maximum comes from the scenario's own axis setting, which replaces the
  // 1.5-times-range value that ShowCaseInViews set.
  FChartsForm->SetPressuresChartMaxValue(Project.Pressures.PressureAxisMaxValue());
  FChartsForm->SetCummCostLabel("Cumm Cost factor " + QString::number(CummCostFactor()));
  FChartsForm->SetCostLabel("Costs " + MoneyUnits());
  const int Alternative = Project.Measures.CurrentAlternativeIndex();
  std::vector<TYearEvaluation> Records;
  // With no current alternative (index -1), Records stays empty, so the charts are drawn empty
  // rather than evaluated.
  if (Alternative >= 0)
    Records = EvaluateAlternative(Project.EvaluationSource(), Alternative, TImpactRule::Gated);
  FChartsForm->ShowResults(FirstYear(), LastYear(), Records, CummCostFactor(), DashboardColors());
  std::vector<TScenarioPressureLine> Others;
  const TPressureScenario& Pressures = Project.Pressures;
  // The loop body runs only when an alternative is current. It evaluates that same alternative
  // against every scenario except the current one. With 3 scenarios and scenario 1 current, it
  // builds lines for 0 and 2, each line holding one point per evaluated year.
  for (int S = 0; Alternative >= 0 && S < Pressures.ScenarioCount(); ++S) {
    if (S == Pressures.CurrentScenarioIndex())
      continue;
    TScenarioPressureLine& Line = Others.emplace_back();
    Line.Name = QString::fromStdString(NameOnOneLine(Pressures.ScenarioName(S)));
    Line.Color = Pressures.ScenarioColor(S);
    for (const TYearEvaluation& E :
         EvaluateAlternative(Project.EvaluationSource(S), Alternative, TImpactRule::Gated))
      Line.Points.append({static_cast<double>(E.Year), E.DecreasedPressure});
  }
  FChartsForm->ShowOtherScenarios(Others);
  ShowScenarioLabels();
  // The full-size windows follow every refresh, open or not.
  if (TCostFullScreenForm* Costs = AppDialogs().CostFullScreenForm)
    Costs->ShowResults(FirstYear(), LastYear(), Records, CummCostFactor());
  if (TOverallPerformanceFullScreenForm* Performance =
          AppDialogs().OverallPerformanceFullScreenForm)
    Performance->ShowResults(FirstYear(), LastYear(), Records, CummCostFactor());
}

void TForm1::UpdateResultTabs() {
  FSummaryTableForm->SetPressureAxisMaxValue(Document().Pressures.PressureAxisMaxValue());
  FSummaryTableForm->UpdateScreen();
  // The comparison goes through FComparisonRefresh's Request, while the other result tabs redraw
  // at once.
  FComparisonRefresh->Request();
  FTippingPointsForm->UpdateScreen();
  FPathwaysMapForm->UpdateMap();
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
  // The initializer order must match the field order of TSummaryColors; the same order is used in
  // both lists.
  if (Settings) {
    Colors = {Settings->ColorSufficientSystemCapacity(),
              Settings->ColorInsufficientSystemCapacity(),
              Settings->ColorPressure(),
              Settings->ColorYearlyCosts(),
              Settings->ColorCummulativeCost(),
              Settings->ColorCoBenefits(),
              Settings->ColorPopulationImpact(),
              Settings->ColorAssetsImpact()};
  }
  FSummaryForm->UpdateComparison(Document(), Colors, FChartsForm->PressuresChartMaxValue(),
                                 FChartsForm->CostChartMaxValue());
}

void TForm1::ShowScenarioLabels() {
  const TPressureScenario& Pressures = Document().Pressures;
  // With a single scenario the labels are hidden, but their text is still set.
  const bool Several = Pressures.ScenarioCount() > 1;
  const QString Text =
      "Scenario: " + QString::fromStdString(
                         NameOnOneLine(Pressures.ScenarioName(Pressures.CurrentScenarioIndex())));
  for (QLabel* Label : {DashboardScenarioLabel, ComparisonScenarioLabel, SummaryScenarioLabel}) {
    Label->setText(Text);
    Label->setVisible(Several);
  }
}

void TForm1::ShowCurrentMeasure() {
  // The measure index comes from the session, -1 when none is current. It is given to both editors
  // before the bars are redrawn.
  const int Measure = FSession->Selection().Measure;
  FTimeLinesForm->ShowCurrentMeasure(Measure);
  FMeasuresForm->ShowMeasureParams(Measure);
  FTimeLinesForm->UpdateTimeLines();
}

void TForm1::MeasuresDeleteMeasureClicked() {
  // The name is read before the deletion, because afterwards the current measure is gone.
  const QString Name = MeasureName(CurrentMeasure());
  FTimeLinesForm->DeleteCurrentMeasure();
  RecordStep("deletion of " + Name);
}

void TForm1::AddMeasureFromDialog() {
  TAddMeasureDialog* Dialog = AppDialogs().AddMeasureDialog;
  const int First = FirstYear();
  const int Last = LastYear();
  Dialog->SetMeasureCaption("New Measure");
  // The defaults are coping capacity at half the pressure range and an end year midway between the
  // first and last years.
  Dialog->SetCopingCapacity(PressureRangeValue() / 2);
  Dialog->SetDecreaseHazard(0);
  Dialog->SetReductionSensitivity(0);
  Dialog->SetBeginYear(First);
  // The difference is taken in long long so that Last - First cannot overflow int. For example,
  // 2020 and 2100 give 2020 + 80 / 2 = 2060.
  Dialog->SetEndYear(static_cast<int>(First + (static_cast<long long>(Last) - First) / 2));
  Dialog->SetMeasureColor(RandomColors().Next());
  Dialog->SetCoBenefits(0);
  Dialog->SetTrigger(TMeasureTrigger::Year);
  Dialog->SetLeadTime(0);
  Dialog->SetPressureUnitsLabel(PressureUnits());
  Dialog->SetMoneyUnitsLabel(MoneyUnits());
  // On cancel nothing is built, notified or recorded.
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
  // Lead time is taken only for measures triggered at a tipping point; a measure triggered by year
  // keeps TMeasure's own default.
  if (Measure->IsTippingTriggered())
    Measure->SetMeasureLeadTime(Dialog->LeadTime());
  FTimeLinesForm->AddNewMeasure(std::move(Measure));
  // Notify comes before RecordStep so the views show the addition first. The step's name is taken
  // from the measure that is current after the addition.
  FSession->Notify(TProjectChange::Measures);
  RecordStep("addition of " + MeasureName(CurrentMeasure()));
}

void TForm1::ShowProjectPage() {
  // Maximizes the window only when no saved window placement was restored.
  if (!FPlacementRestored)
    showMaximized();
  PageControl2->setCurrentWidget(ProjectPage);
  UpdateCommands();
}
