// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainForm.h"

#include "AboutForm.h"
#include "AppDialogs.h"
#include "ProjectHistory.h"
#include "Recovery.h"
#include "impacts/ImpactsForm.h"
#include "measures/AddMeasureDialog.h"
#include "measures/MeasuresForm.h"
#include "measures/TimeLinesForm.h"
#include "pathways/Pathways.h"
#include "pathways/PathwaysMapForm.h"
#include "report/Report.h"
#include "project/CaseInfoForm.h"
#include "results/ChartsForm.h"
#include "results/Readout.h"
#include "results/SummaryForm.h"
#include "results/SummaryTableForm.h"
#include "results/TippingPointsForm.h"
#include "scenarios/PressuresForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

QWidget* Panel(const QString& Name, QWidget* Parent) {
  auto* Widget = new QWidget(Parent);
  Widget->setObjectName(Name);
  return Widget;
}

// Embeds a view so that it fills its page or panel.
void Embed(QWidget* View, QWidget* Host) {
  auto* Layout = new QVBoxLayout(Host);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(View);
}

// A label above an embedded view, naming the scenario its results are computed under.
QLabel* AddScenarioLabel(const QString& Name, QWidget* Host) {
  auto* Label = new QLabel(Host);
  Label->setObjectName(Name);
  Label->setContentsMargins(8, 3, 8, 3);
  QFont Font = Label->font();
  Font.setBold(true);
  Label->setFont(Font);
  Label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  Label->hide();
  static_cast<QVBoxLayout*>(Host->layout())->insertWidget(0, Label);
  return Label;
}

QFileDialog* BrenvoliFileDialog(const QString& Name, QFileDialog::AcceptMode Mode, QWidget* Parent) {
  auto* Dialog = new QFileDialog(Parent);
  Dialog->setObjectName(Name);
  Dialog->setOption(QFileDialog::DontUseNativeDialog);
  Dialog->setAcceptMode(Mode);
  Dialog->setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
  Dialog->setNameFilters({"brenvoli files [*.brenvoli] (*.brenvoli)", "all files [*.*] (*)"});
  Dialog->setDefaultSuffix("brenvoli");
  return Dialog;
}

QString ToQString(const std::string& Text) { return QString::fromStdString(Text); }

void ShowWindowInFront(QWidget* Window) {
  if (!Window)
    return;
  Window->show();
  Window->raise();
  Window->activateWindow();
}

TDashboardColors DashboardColors() {
  const TChartsColorForm* Settings = AppDialogs().ChartsColorForm;
  if (!Settings) {
    // Before the dialog exists its defaults apply.
    using D = TChartsColorForm;
    return {D::DefaultColorYearlyCosts,       D::DefaultColorCummulativeCost,
            D::DefaultColorPopulationImpact,  D::DefaultColorAssetsImpact,
            D::DefaultColorPressure,          D::DefaultColorSufficientSystemCapacity,
            D::DefaultColorInsufficientSystemCapacity};
  }
  return {Settings->ColorYearlyCosts(),       Settings->ColorCummulativeCost(),
          Settings->ColorPopulationImpact(),  Settings->ColorAssetsImpact(),
          Settings->ColorPressure(),          Settings->ColorSufficientSystemCapacity(),
          Settings->ColorInsufficientSystemCapacity()};
}

} // namespace

TForm1::TForm1(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName("Form1");
  resize(679, 551);
  if (const QScreen* Screen = QGuiApplication::primaryScreen())
    move(Screen->availableGeometry().center() - rect().center());
  FormCreate();
  // The history and the saved state start from the project as the program starts.
  FHistory = new TProjectHistory(FDocument, this);
  FHistory->SelectionProvider = [this] { return CurrentSelection(); };
  FHistory->OnRestore = [this](const TProjectDocument& Document, TProjectSelection Selection) {
    RestoreState(Document, Selection);
  };
  connect(FHistory, &TProjectHistory::Changed, this, [this] { UpdateTitle(); });
  connect(FHistory->Stack(), &QUndoStack::indexChanged, this, [this] { UpdateCommands(); });
  FRecovery = new TRecovery(this);
  FRecovery->ContentProvider = [this]() -> std::optional<TRecovery::TContent> {
    std::string Bytes = WriteProjectBytes(FDocument);
    if (Bytes == *FSavedBytes)
      return std::nullopt;
    return TRecovery::TContent{std::move(Bytes), FFileName};
  };
  // Stopped by a signal: the recovery file is written; leave without questions.
  connect(FRecovery, &TRecovery::StopRequested, this,
          [](int Signal) { QCoreApplication::exit(128 + Signal); });
  BuildMenus();
  // The commands that need a project follow the page, however it changes.
  connect(PageControl2, &QStackedWidget::currentChanged, this, [this] { UpdateCommands(); });
  MarkSaved(QString());
}

TForm1::~TForm1() {
  // The document goes before the child views: an open grid editor commits as the window
  // closes, and must find no measure to write to.
  FMeasuresForm->ShowMeasureParams(nullptr);
}

void TForm1::FormCreate() {
  PageControl2 = new QStackedWidget(this);
  PageControl2->setObjectName("PageControl2");
  setCentralWidget(PageControl2);
  IntroPage = Panel("IntroPage", PageControl2);
  ProjectPage = Panel("ProjectPage", PageControl2);
  PageControl2->addWidget(IntroPage);
  PageControl2->addWidget(ProjectPage);
  BuildProjectPage();

  // 1. The start page in front, "Dashboard" selected behind it.
  PageControl2->setCurrentWidget(IntroPage);
  PageControl1->setCurrentWidget(DashboardPage);

  // 2. Start page.
  FAboutForm = new TAboutForm(IntroPage);
  Embed(FAboutForm, IntroPage);
  FAboutForm->OnNewProjectClicked = [this](TAboutForm&) { AboutFormNewProjectClicked(); };
  FAboutForm->OnReadFromProjectFileClicked = [this](TAboutForm&) {
    AboutFormReadFromProjectFileClicked();
  };

  // 3. Case settings.
  FCaseInfoForm = new TCaseInfoForm(this);
  FCaseInfoForm->SetCaseSettings(&FDocument.CaseInfo);

  // 4. Pressure development.
  FPressuresForm = new TPressuresForm(TabSheet2);
  Embed(FPressuresForm, TabSheet2);
  FPressuresForm->OnScenarioChanged = [this](TPressuresForm& Sender) {
    CurveChanged();
    RecordStep(Sender.ScenarioStep().isEmpty() ? QString("change of the pressure development")
                                               : Sender.ScenarioStep());
  };
  FPressuresForm->OnDialogAccepted = [this](TPressuresForm&) {
    RecordStep("change of the pressure development");
  };
  FPressuresForm->SetScenario(&FDocument.Pressures);

  // 5, 6. Impact functions.
  FPopulationImpactForm = new TImpactsForm(PopulationImpactSheet);
  FPopulationImpactForm->setObjectName("PopulationImpactForm");
  Embed(FPopulationImpactForm, PopulationImpactSheet);
  FPopulationImpactForm->OnImpactChanged = [this](TImpactsForm&) {
    CurveChanged();
    RecordStep("change of the population impact function");
  };
  FPopulationImpactForm->OnDialogAccepted = [this](TImpactsForm&) {
    RecordStep("change of the population impact function");
  };
  FPopulationImpactForm->SetChartTitle("Percentage of affected people by excess pressure");
  FPopulationImpactForm->SetAxisTitle("Percentage affected people [%]");
  FPopulationImpactForm->SetImpact(&FDocument.PopulationImpact);

  FAssetsImpactForm = new TImpactsForm(AssetsImpactSheet);
  FAssetsImpactForm->setObjectName("AssetsImpactForm");
  Embed(FAssetsImpactForm, AssetsImpactSheet);
  FAssetsImpactForm->OnImpactChanged = [this](TImpactsForm&) {
    CurveChanged();
    RecordStep("change of the assets impact function");
  };
  FAssetsImpactForm->OnDialogAccepted = [this](TImpactsForm&) {
    RecordStep("change of the assets impact function");
  };
  FAssetsImpactForm->SetChartTitle("Percentage of affected assets by excess pressure");
  FAssetsImpactForm->SetAxisTitle("Percentage affected assets [%]");
  FAssetsImpactForm->SetImpact(&FDocument.AssetsImpact);

  // 7. Alternatives and measures.
  FMeasuresForm = new TMeasuresForm(DashboardLeftPanel);
  Embed(FMeasuresForm, DashboardLeftPanel);
  FMeasuresForm->OnAddMeasureClicked = [this](TMeasuresForm&) { AddMeasureFromDialog(); };
  FMeasuresForm->OnDeleteMeasureClicked = [this](TMeasuresForm&) { MeasuresDeleteMeasureClicked(); };
  FMeasuresForm->OnAfterMeasureChanged = [this](TMeasuresForm&, TMeasure*) {
    MeasureChanged();
    RecordStep("change of " + MeasureName(CurrentMeasure()));
  };
  FMeasuresForm->OnAlternativeIndexChanged = [this](TMeasuresForm&) {
    MeasuresAlternativeIndexChanged();
  };
  FMeasuresForm->OnAlternativeCountChanged = [this](TMeasuresForm&) {
    MeasuresAlternativeCountChanged();
    RecordAlternativeCountStep();
  };
  FMeasuresForm->OnAlternativeRenamed = [this](TMeasuresForm& Sender) {
    const int Index = Sender.CurrentAlternativeIndex();
    RecordStep("renaming of alternative '" + Sender.AlternativeName(Index) + "'");
  };
  FMeasuresForm->OnClearCurrentMeasure = [this] { ReleaseMeasures(); };
  FMeasuresForm->SetAlternatives(&FDocument.Measures, &FDocument.CaseInfo);

  // 8. Time lines.
  FTimeLinesForm = new TTimeLinesForm(BasePanel);
  Embed(FTimeLinesForm, BasePanel);
  FTimeLinesForm->MeasuresListProvider = [this] { return FMeasuresForm->CurrentAlternativeMeasureList(); };
  FTimeLinesForm->OnMeasureTimingChanged = [this](TTimeLinesForm&, TMeasure* Measure) {
    MeasureChanged();
    RecordTimingStep(Measure);
  };
  FTimeLinesForm->OnCurrentMeasureChanged = [this](TTimeLinesForm&, TMeasure*) {
    TimeLinesCurrentMeasureChanged();
  };
  FTimeLinesForm->OnAfterDeleteMeasure = [this](TTimeLinesForm&) { TimeLinesAfterDeleteMeasure(); };

  // 9. Dashboard charts, their years lined up with the time lines' below.
  FChartsForm = new TChartsForm(ChartsPanel);
  Embed(FChartsForm, ChartsPanel);
  DashboardScenarioLabel = AddScenarioLabel("DashboardScenarioLabel", ChartsPanel);
  FChartsForm->SetRightMargin(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  FChartsForm->SetCostChartMaxValue(100);
  FChartsForm->ReadoutProvider = [this](int Year) -> std::optional<TYearEvaluation> {
    const int Alternative = FDocument.Measures.CurrentAlternativeIndex();
    if (Alternative < 0)
      return std::nullopt;
    return ReadoutEvaluation(FDocument.EvaluationSource(), Alternative, Year);
  };
  FChartsForm->OnCostWindowRequested = [] { ShowWindowInFront(AppDialogs().CostFullScreenForm); };
  FChartsForm->OnPerformanceWindowRequested = [] {
    ShowWindowInFront(AppDialogs().OverallPerformanceFullScreenForm);
  };

  // 10. Summary of alternatives.
  FSummaryForm = new TSummaryForm(SummaryTableSheet);
  Embed(FSummaryForm, SummaryTableSheet);
  SummaryScenarioLabel = AddScenarioLabel("SummaryScenarioLabel", SummaryTableSheet);

  // 11. Comparison by year.
  FSummaryTableForm = new TSummaryTableForm(TabSheet1);
  Embed(FSummaryTableForm, TabSheet1);
  ComparisonScenarioLabel = AddScenarioLabel("ComparisonScenarioLabel", TabSheet1);
  FSummaryTableForm->ProjectProvider = [this] { return &FDocument; };

  // Tipping points of every alternative under every scenario.
  FTippingPointsForm = new TTippingPointsForm(TippingPointsSheet);
  Embed(FTippingPointsForm, TippingPointsSheet);
  FTippingPointsForm->ProjectProvider = [this] { return &FDocument; };
  // Pathways map: a double click on a lane takes that alternative to the dashboard.
  FPathwaysMapForm = new TPathwaysMapForm(PathwaysMapSheet);
  Embed(FPathwaysMapForm, PathwaysMapSheet);
  FPathwaysMapForm->ProjectProvider = [this] { return &FDocument; };
  FPathwaysMapForm->OnAlternativeDoubleClicked = [this](TPathwaysMapForm&, int Alternative) {
    FMeasuresForm->SetCurrentAlternativeIndex(Alternative);
    MeasuresAlternativeIndexChanged();
    PageControl1->setCurrentWidget(DashboardPage);
  };

  // 12, 13.
  SetCummCostFactor(20);
  ApplyCaseSettings();

  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
}

void TForm1::BuildProjectPage() {
  auto* Panel1 = Panel("Panel1", ProjectPage);
  Panel1->setFixedHeight(59);
  auto* Bar = new QHBoxLayout(Panel1);
  Bar->setContentsMargins(8, 14, 8, 14);
  Bar->setSpacing(6);
  auto AddButton = [&](const QString& Caption, const QString& Name) {
    auto* Button = new QPushButton(Caption, Panel1);
    Button->setObjectName(Name);
    Button->setFixedSize(105, 29);
    Bar->addWidget(Button);
    return Button;
  };
  connect(AddButton("New...", "Button3"), &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(AddButton("Save...", "Button1"), &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(AddButton("Open...", "Button2"), &QPushButton::clicked, this, &TForm1::Button2Click);
  Bar->addSpacing(50);
  // Their commands arrive with the pathways export and the chart settings.
  connect(AddButton("Save as Pathways", "Button4"), &QPushButton::clicked, this,
          &TForm1::Button4Click);
  connect(AddButton("Chart Settings", "ButtonChartSettings"), &QPushButton::clicked, this,
          &TForm1::ButtonChartSettingsClick);
  ButtonUndo = AddButton("Undo", "ButtonUndo");
  ButtonRedo = AddButton("Redo", "ButtonRedo");
  connect(ButtonUndo, &QPushButton::clicked, this, &TForm1::Undo);
  connect(ButtonRedo, &QPushButton::clicked, this, &TForm1::Redo);
  Bar->addStretch(1);
  // The bar shows only on the maximised project page; it must not widen the start window.
  Panel1->setMinimumWidth(1);

  PageControl1 = new QTabWidget(ProjectPage);
  PageControl1->setObjectName("PageControl1");
  DashboardPage = Panel("DashboardPage", PageControl1);
  TabSheet2 = Panel("TabSheet2", PageControl1);
  PopulationImpactSheet = Panel("PopulationImpactSheet", PageControl1);
  AssetsImpactSheet = Panel("AssetsImpactSheet", PageControl1);
  TabSheet1 = Panel("TabSheet1", PageControl1);
  SummaryTableSheet = Panel("SummaryTableSheet", PageControl1);
  TippingPointsSheet = Panel("TippingPointsSheet", PageControl1);
  PathwaysMapSheet = Panel("PathwaysMapSheet", PageControl1);
  PageControl1->addTab(DashboardPage, "Dashboard");
  PageControl1->addTab(TabSheet2, "Pressure development");
  PageControl1->addTab(PopulationImpactSheet, "Impact function population");
  PageControl1->addTab(AssetsImpactSheet, "Impact function assets");
  PageControl1->addTab(TabSheet1, "Comparison of alternatives");
  PageControl1->addTab(SummaryTableSheet, "Comparison table");
  PageControl1->addTab(TippingPointsSheet, "Tipping points");
  PageControl1->addTab(PathwaysMapSheet, "Pathways map");

  auto* Page = new QVBoxLayout(ProjectPage);
  Page->setContentsMargins(0, 0, 0, 0);
  Page->setSpacing(0);
  Page->addWidget(Panel1);
  Page->addWidget(PageControl1, 1);

  DashboardLeftPanel = Panel("DashboardLeftPanel", DashboardPage);
  DashboardLeftPanel->setFixedWidth(265);
  DashboardRightPanel = Panel("DashboardRightPanel", DashboardPage);
  auto* Dashboard = new QHBoxLayout(DashboardPage);
  Dashboard->setContentsMargins(0, 0, 0, 0);
  Dashboard->setSpacing(0);
  Dashboard->addWidget(DashboardLeftPanel);
  Dashboard->addWidget(DashboardRightPanel, 1);

  AdvSplitter1 = new QSplitter(Qt::Vertical, DashboardRightPanel);
  AdvSplitter1->setObjectName("AdvSplitter1");
  AdvSplitter1->setHandleWidth(10);
  AdvSplitter1->setChildrenCollapsible(false);
  ChartsPanel = Panel("ChartsPanel", AdvSplitter1);
  BasePanel = Panel("BasePanel", AdvSplitter1);
  AdvSplitter1->addWidget(ChartsPanel);
  AdvSplitter1->addWidget(BasePanel);
  AdvSplitter1->setStretchFactor(1, 1);
  AdvSplitter1->setSizes({377, 200});
  Embed(AdvSplitter1, DashboardRightPanel);

  SaveBrenvoliDialog = BrenvoliFileDialog("SaveBrenvoliDialog", QFileDialog::AcceptSave, this);
  OpenBrenvoliDialog = BrenvoliFileDialog("OpenBrenvoliDialog", QFileDialog::AcceptOpen, this);
  SaveDialog1 = new QFileDialog(this);
  SaveDialog1->setObjectName("SaveDialog1");
  SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
  SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog1->setNameFilter("pathway files [*.pathway] (*.pathway)");
  SaveDialog1->setDefaultSuffix("pathway");
}

QString TForm1::PressureLabel() const { return ToQString(FDocument.CaseInfo.PressureLabel()); }
QString TForm1::PressureUnits() const { return ToQString(FDocument.CaseInfo.PressureUnits()); }
QString TForm1::MoneyUnits() const { return ToQString(FDocument.CaseInfo.CostUnits()); }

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
  FPressuresForm->SetPressureLabel(ToQString(FDocument.CaseInfo.PressureCaption()));
  FPopulationImpactForm->ShowFunction();
  FAssetsImpactForm->ShowFunction();
  FTimeLinesForm->SetFirstYearLastYear(FirstYear(), LastYear());
  FChartsForm->SetPressureLabel(ToQString(FDocument.CaseInfo.PressureCaption()));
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
}

void TForm1::UpdateDashboardCharts() {
  FSummaryTableForm->SetPressureAxisMaxValue(FPressuresForm->PressureAxisMaxValue());
  FSummaryTableForm->UpdateScreen();
  FChartsForm->SetPressureLabel(ToQString(FDocument.CaseInfo.PressureCaption()));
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
    Line.Name = ToQString(Pressures.ScenarioName(S));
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
}

void TForm1::Button4Click() {
  TCodeList List;
  FillCodeList(FDocument, List);
  auto ToStringList = [](const std::vector<std::string>& Texts) {
    QStringList Result;
    for (const std::string& Text : Texts)
      Result << ToQString(Text);
    return Result;
  };
  const QStringList Codes = ToStringList(List.Codes);
  TPathWaysDialog* Dialog = AppDialogs().PathWaysDialog;
  Dialog->AddCodeList(Codes, ToStringList(List.ShortNames), ToStringList(List.LongNames));
  if (Dialog->exec() != QDialog::Accepted)
    return;
  FPathwaysMapForm->SetUserCaptions(Codes, Dialog->UserCaptionList());
  SaveDialog1->selectFile(QString());
  if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
    return;
  SavePathwaysFile(SaveDialog1->selectedFiles().front(), Codes, Dialog->UserCaptionList());
}

bool TForm1::SavePathwaysFile(const QString& FileName, const QStringList& CodeList,
                              const QStringList& CaptionList) {
  std::vector<std::string> Codes, Captions;
  for (const QString& Code : CodeList)
    Codes.push_back(Code.toStdString());
  for (const QString& Caption : CaptionList)
    Captions.push_back(Caption.toStdString());
  TFileError Error;
  if (::SavePathwaysFile(FDocument, FileName.toStdString(), Codes, Captions, Error))
    return true;
  QMessageBox::critical(this, windowTitle(), "Cannot save " + ToQString(Error.Message()));
  return false;
}

void TForm1::ButtonChartSettingsClick() {
  TChartsColorForm* Dialog = AppDialogs().ChartsColorForm;
  Dialog->SetPressureCaption(PressureLabel());
  Dialog->SetPressureUnitsCaption(PressureUnits());
  Dialog->SetCostsUnitsCaption(MoneyUnits());
  Dialog->SetCostAxisMaxValue(FChartsForm->CostChartMaxValue());
  Dialog->SetCummulativeCostFactor(CummCostFactor());
  if (Dialog->exec() == QDialog::Accepted) {
    FDocument.CaseInfo.SetPressureLabel(Dialog->PressureCaption().toStdString());
    FDocument.CaseInfo.SetPressureUnits(Dialog->PressureUnitsCaption().toStdString());
    FDocument.CaseInfo.SetCostUnits(Dialog->CostsUnitsCaption().toStdString());
    FCaseInfoForm->ShowSettings();
    FChartsForm->SetCostChartMaxValue(Dialog->CostAxisMaxValue());
    FSummaryTableForm->SetYearlyCostsAxisMaxValue(FChartsForm->CostChartMaxValue());
    FMeasuresForm->ShowMeasureParams(CurrentMeasure());
    SetCummCostFactor(Dialog->CummulativeCostFactor());
  }
  RecordStep("change of the chart settings");
  // Colours chosen in the dialog show whatever its result.
  UpdateDashboardCharts();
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

void TForm1::CurveChanged() { UpdateDashboardCharts(); }

void TForm1::ShowScenarioLabels() {
  const TPressureScenario& Pressures = FDocument.Pressures;
  const bool Several = Pressures.ScenarioCount() > 1;
  const QString Text =
      "Scenario: " + ToQString(Pressures.ScenarioName(Pressures.CurrentScenarioIndex()));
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
  FTimeLinesForm->AddNewMeasure(std::move(Measure));
  UpdateDashboardCharts();
  RecordStep("addition of " + MeasureName(CurrentMeasure()));
}

void TForm1::PageControl1Change(int Index) {
  QWidget* Page = PageControl1->widget(Index);
  if (Page == DashboardPage) {
    UpdateDashboardCharts();
  } else if (Page == TabSheet1) {
    FSummaryTableForm->SetPressureAxisMaxValue(FPressuresForm->PressureAxisMaxValue());
    FSummaryTableForm->UpdateScreen();
  } else if (Page == SummaryTableSheet) {
    UpdateComparison();
  } else if (Page == TippingPointsSheet) {
    FTippingPointsForm->UpdateScreen();
  } else if (Page == PathwaysMapSheet) {
    FPathwaysMapForm->UpdateMap();
  }
}

void TForm1::ShowProjectPage() {
  showMaximized();
  PageControl2->setCurrentWidget(ProjectPage);
  UpdateCommands();
}

void TForm1::AboutFormNewProjectClicked() {
  FCaseInfoForm->exec();
  ShowProjectPage();
  ApplyCaseSettings();
  UpdateDashboardCharts();
  RecordStep("change of the case settings");
}

QString TForm1::AskFileToOpen() {
  OpenBrenvoliDialog->selectFile(QString());
  if (OpenBrenvoliDialog->exec() != QDialog::Accepted || OpenBrenvoliDialog->selectedFiles().isEmpty())
    return {};
  const QString FileName = OpenBrenvoliDialog->selectedFiles().front();
  QMessageBox::information(this, windowTitle(), "Opening " + FileName);
  return FileName;
}

void TForm1::AboutFormReadFromProjectFileClicked() {
  const QString FileName = AskFileToOpen();
  if (FileName.isEmpty() || !ReadProjectFile(FileName))
    return;
  ShowProjectPage();
  UpdateDashboardCharts();
}

void TForm1::Button3Click() {
  FCaseInfoForm->ShowSettings();
  FCaseInfoForm->exec();
  ApplyCaseSettings();
  UpdateDashboardCharts();
  RecordStep("change of the case settings");
}

void TForm1::Button2Click() {
  if (!MaybeSaveChanges())
    return;
  const QString FileName = AskFileToOpen();
  if (!FileName.isEmpty())
    ReadProjectFile(FileName);
}

void TForm1::Button1Click() {
  SaveAs();
}

bool TForm1::ReadProjectFile(const QString& FileName) {
  TFileError Error;
  std::optional<TProjectDocument> Read = ::ReadProjectFile(FDocument, FileName.toStdString(), Error);
  if (!Read) {
    QMessageBox::critical(this, windowTitle(),
                          "Cannot open " + ToQString(Error.Message()));
    return false;
  }
  FOpening = true;
  ReleaseMeasures();
  FDocument = std::move(*Read);
  // Captions typed for another project's combinations are not this one's.
  FPathwaysMapForm->ClearUserCaptions();
  ShowDocument();
  FOpening = false;
  // A new start: nothing to undo, nothing modified, nothing to recover.
  FHistory->Reset();
  MarkSaved(FileName);
  FRecovery->Remove();
  return true;
}

void TForm1::HandDialogsToForms() {
  const TAppDialogs& Dialogs = AppDialogs();
  FPressuresForm->SetDialogs(Dialogs.PressuresValueDialog, Dialogs.ScenarioLeftAxisDialog);
  FPopulationImpactForm->SetMaxXValueDialog(Dialogs.ImpactMaxXValueDialog);
  FAssetsImpactForm->SetMaxXValueDialog(Dialogs.ImpactMaxXValueDialog);
  FChartsForm->SetFloatDialog(Dialogs.FloatDialog);
}

void TForm1::CommandFailed(const QString& Reason) {
  QMessageBox::critical(this, windowTitle(), "The command was stopped: " + Reason);
  // Whatever the command had changed goes back to the last state the history holds.
  RestoreLastRecordedState();
  if (OnCommandFailed)
    OnCommandFailed();
}

bool TForm1::WriteProjectFile(const QString& FileName) {
  TFileError Error;
  if (::WriteProjectFile(FDocument, FileName.toStdString(), Error))
    return true;
  QMessageBox::critical(this, windowTitle(),
                        "Cannot save " + ToQString(Error.Message()));
  return false;
}

// Undo and redo ---------------------------------------------------------------------------

QString TForm1::MeasureName(const TMeasure* Measure) const {
  return Measure ? "measure '" + ToQString(Measure->MeasureCaption()) + "'" : QString("a measure");
}

void TForm1::RecordStep(const QString& Description) {
  FHistory->RecordStep(Description);
}

void TForm1::RecordAlternativeCountStep() {
  const TAlternatives& Before = FHistory->RecordedDocument().Measures;
  const TAlternatives& Now = FDocument.Measures;
  if (Now.AlternativesCount() > Before.AlternativesCount()) {
    RecordStep("addition of alternative '" +
               ToQString(Now.AlternativeName(Now.AlternativesCount() - 1)) + "'");
    return;
  }
  // The one that is gone: the first whose name no longer stands at its place.
  int Gone = 0;
  while (Gone < Now.AlternativesCount() &&
         Now.AlternativeName(Gone) == Before.AlternativeName(Gone))
    ++Gone;
  const QString Name =
      Gone < Before.AlternativesCount() ? ToQString(Before.AlternativeName(Gone)) : QString();
  RecordStep("deletion of alternative '" + Name + "'");
}

void TForm1::RecordTimingStep(const TMeasure* Measure) {
  // A move shifts both years; a resize moves one end.
  const TProjectSelection Selection = CurrentSelection();
  const TAlternatives& Before = FHistory->RecordedDocument().Measures;
  bool Moved = false;
  if (Selection.Alternative >= 0 && Selection.Alternative < Before.AlternativesCount()) {
    const TMeasureList& List = Before.AlternativeMeasureListAtIndex(Selection.Alternative);
    const TMeasureList* Live = FMeasuresForm->CurrentAlternativeMeasureList();
    for (std::size_t I = 0; Measure && Live && I < Live->size() && I < List.size(); ++I) {
      if ((*Live)[I].get() == Measure)
        Moved = List[I]->MeasureBeginYear() != Measure->MeasureBeginYear() &&
                List[I]->MeasureEndYear() != Measure->MeasureEndYear();
    }
  }
  RecordStep((Moved ? "move of " : "resize of ") + MeasureName(Measure));
}

void TForm1::Undo() {
  if (FHistory->Stack()->canUndo())
    FHistory->Stack()->undo();
}

void TForm1::Redo() {
  if (FHistory->Stack()->canRedo())
    FHistory->Stack()->redo();
}

void TForm1::RestoreLastRecordedState() {
  FHistory->RestoreLastRecorded();
}

TProjectSelection TForm1::CurrentSelection() const {
  TProjectSelection Selection;
  Selection.Alternative = FDocument.Measures.CurrentAlternativeIndex();
  const TMeasure* Current = CurrentMeasure();
  if (const TMeasureList* List = FMeasuresForm->CurrentAlternativeMeasureList()) {
    for (std::size_t I = 0; Current && I < List->size(); ++I)
      if ((*List)[I].get() == Current)
        Selection.Measure = static_cast<int>(I);
  }
  return Selection;
}

void TForm1::RestoreState(const TProjectDocument& Document, const TProjectSelection& Selection) {
  ReleaseMeasures();
  FDocument = Document;
  if (Selection.Alternative >= 0 && Selection.Alternative < FDocument.Measures.AlternativesCount())
    FDocument.Measures.SetCurrentAlternativeIndex(Selection.Alternative);
  ShowDocument();
  const TMeasureList* List = FMeasuresForm->CurrentAlternativeMeasureList();
  if (List && Selection.Measure >= 0 && Selection.Measure < static_cast<int>(List->size()))
    SetCurrentMeasure((*List)[Selection.Measure].get());
  if (PageControl1->currentWidget() == SummaryTableSheet)
    UpdateComparison();
}

// Saved state, title and commands -----------------------------------------------------------

bool TForm1::IsModified() const {
  return WriteProjectBytes(FDocument) != *FSavedBytes;
}

void TForm1::MarkSaved(const QString& FileName) {
  FFileName = FileName;
  std::string Bytes = WriteProjectBytes(FDocument);
  // Most often the history's last step holds these very bytes: one copy serves both.
  if (FHistory && FHistory->RecordedBytes() == Bytes)
    FSavedBytes = FHistory->SharedRecordedBytes();
  else
    FSavedBytes = std::make_shared<const std::string>(std::move(Bytes));
  UpdateTitle();
}

void TForm1::UpdateTitle() {
  const QString Name = FFileName.isEmpty() ? QString("untitled") : QFileInfo(FFileName).fileName();
  setWindowTitle("Tolvex Brenvoli Tool - " + Name + "[*]");
  setWindowModified(FHistory->SharedRecordedBytes() != FSavedBytes &&
                    FHistory->RecordedBytes() != *FSavedBytes);
}

void TForm1::UpdateCommands() {
  const bool Project = PageControl2->currentWidget() == ProjectPage;
  for (QAction* Action : FProjectActions)
    Action->setEnabled(Project);
  const QUndoStack* Stack = FHistory->Stack();
  const QString UndoTip = Stack->canUndo() ? "Undo " + Stack->undoText() : QString();
  const QString RedoTip = Stack->canRedo() ? "Redo " + Stack->redoText() : QString();
  ActionUndo->setEnabled(Project && Stack->canUndo());
  ActionRedo->setEnabled(Project && Stack->canRedo());
  ActionUndo->setToolTip(UndoTip);
  ActionRedo->setToolTip(RedoTip);
  ButtonUndo->setEnabled(Stack->canUndo());
  ButtonRedo->setEnabled(Stack->canRedo());
  ButtonUndo->setToolTip(UndoTip);
  ButtonRedo->setToolTip(RedoTip);
}

void TForm1::BuildMenus() {
  auto Add = [this](QMenu* Menu, const QString& Text, const QString& Name, QList<QKeySequence> Keys,
                    auto Slot, bool NeedsProject) {
    QAction* Action = Menu->addAction(Text);
    Action->setObjectName(Name);
    Action->setShortcuts(Keys);
    connect(Action, &QAction::triggered, this, Slot);
    if (NeedsProject)
      FProjectActions << Action;
    return Action;
  };
  auto OnProjectPage = [this] { return PageControl2->currentWidget() == ProjectPage; };
  QMenu* File = menuBar()->addMenu("&File");
  File->setObjectName("FileMenu");
  Add(
      File, "New...", "ActionNew", {QKeySequence("Ctrl+N")},
      [this, OnProjectPage] { OnProjectPage() ? Button3Click() : AboutFormNewProjectClicked(); },
      false);
  Add(
      File, "Open...", "ActionOpen", {QKeySequence("Ctrl+O")},
      [this, OnProjectPage] {
        OnProjectPage() ? Button2Click() : AboutFormReadFromProjectFileClicked();
      },
      false);
  Add(
      File, "Save", "ActionSave", {QKeySequence("Ctrl+S")}, [this] { Save(); }, true);
  Add(
      File, "Save...", "ActionSaveAs", {QKeySequence("Ctrl+Shift+S")}, [this] { SaveAs(); }, true);
  Add(
      File, "Save as Pathways", "ActionSaveAsPathways", {}, [this] { Button4Click(); }, true);
  File->addSeparator();
  const QList<QAction*> Reports = CreateReportActions();
  File->addActions(Reports);
  FProjectActions << Reports;
  File->addSeparator();
  Add(
      File, "Quit", "ActionQuit", {QKeySequence("Ctrl+Q")}, [this] { Quit(); }, false);
  QMenu* Edit = menuBar()->addMenu("&Edit");
  Edit->setObjectName("EditMenu");
  ActionUndo = Add(
      Edit, "Undo", "ActionUndo", {QKeySequence("Ctrl+Z")}, [this] { Undo(); }, false);
  ActionRedo = Add(
      Edit, "Redo", "ActionRedo", {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")},
      [this] { Redo(); }, false);
  QMenu* Help = menuBar()->addMenu("&Help");
  Help->setObjectName("HelpMenu");
  Add(
      Help, "About Brenvoli", "ActionAbout", {}, [this] { About(); }, false);
  UpdateCommands();
}

void TForm1::About() {
  QMessageBox Box(
      QMessageBox::NoIcon, "About Brenvoli",
      "<h3>Brenvoli " BRENVOLI_VERSION "</h3>"
      "<p>Built " +
          QLocale().toString(BuildDate(), QLocale::LongFormat) +
          ".</p>"
          "<p>Decision support for climate-adaptation planning.</p>"
          "<p>Brenvoli is free software: you can redistribute it and/or modify it under "
          "the terms of the GNU General Public License, version 3 or (at your option) "
          "any later version (GPL-3.0-or-later). It comes with no warranty.</p>"
          "<p>It uses Qt (LGPLv3; Qt Charts GPLv3) and pugixml (MIT).</p>",
      QMessageBox::Ok, this);
  Box.setObjectName("AboutBox");
  Box.setTextFormat(Qt::RichText);
  Box.exec();
}

bool TForm1::MaybeSaveChanges() {
  if (!IsModified())
    return true;
  const QString Name = FFileName.isEmpty() ? QString("untitled") : QFileInfo(FFileName).fileName();
  QMessageBox Box(QMessageBox::Warning, "Tolvex Brenvoli Tool", "Save the changes to " + Name + "?",
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  Box.setObjectName("SaveChangesQuestion");
  Box.setInformativeText("Your changes are lost if you do not save them.");
  Box.setDefaultButton(QMessageBox::Save);
  switch (Box.exec()) {
  case QMessageBox::Save:
    return Save();
  case QMessageBox::Discard:
    return true;
  default:
    return false;
  }
}

bool TForm1::Save() {
  if (FFileName.isEmpty())
    return SaveAs();
  if (!WriteProjectFile(FFileName))
    return false;
  MarkSaved(FFileName);
  FRecovery->Remove();
  return true;
}

bool TForm1::SaveAs() {
  if (!FFileName.isEmpty()) {
    const QFileInfo Current(FFileName);
    SaveBrenvoliDialog->setDirectory(Current.absolutePath());
    SaveBrenvoliDialog->selectFile(Current.fileName());
  }
  if (SaveBrenvoliDialog->exec() != QDialog::Accepted ||
      SaveBrenvoliDialog->selectedFiles().isEmpty())
    return false;
  const QString FileName = SaveBrenvoliDialog->selectedFiles().front();
  if (!WriteProjectFile(FileName))
    return false;
  MarkSaved(FileName);
  FRecovery->Remove();
  return true;
}

void TForm1::closeEvent(QCloseEvent* Event) {
  if (!MaybeSaveChanges()) {
    Event->ignore();
    return;
  }
  FRecovery->Remove();
  Event->accept();
}

// Start and recovery ------------------------------------------------------------------------

void TForm1::StartProgram(const QString& FileName) {
  FRecovery->Start();
  if (OfferRecovery() || FileName.isEmpty())
    return;
  if (ReadProjectFile(FileName)) {
    ShowProjectPage();
    UpdateDashboardCharts();
  }
}

bool TForm1::OfferRecovery() {
  std::vector<TRecovery::TOrphan> Orphans = FRecovery->FindOrphans();
  for (TRecovery::TOrphan& Orphan : Orphans) {
    const QString Name = Orphan.Content.FileName.isEmpty()
                             ? QString("an untitled project")
                             : "\"" + QFileInfo(Orphan.Content.FileName).fileName() + "\"";
    QMessageBox Box(QMessageBox::Question, "Tolvex Brenvoli Tool",
                    "Brenvoli stopped before the changes to " + Name + " were saved.", {}, this);
    Box.setObjectName("RecoveryQuestion");
    Box.setInformativeText("A copy was kept on " +
                           QLocale().toString(Orphan.Written, QLocale::LongFormat) +
                           ". Restore it?");
    QPushButton* Restore = Box.addButton("Restore", QMessageBox::AcceptRole);
    Box.addButton("Discard", QMessageBox::DestructiveRole);
    Box.setDefaultButton(Restore);
    Box.exec();
    if (Box.clickedButton() != Restore) {
      TRecovery::Discard(Orphan);
      continue;
    }
    TProjectReadResult Read = ReadProjectBytes(FDocument, Orphan.Content.Bytes);
    if (!Read.Project) {
      QMessageBox::critical(this, "Tolvex Brenvoli Tool",
                            "Cannot restore the kept copy: " + ToQString(Read.Reason));
      TRecovery::Discard(Orphan);
      continue;
    }
    ReleaseMeasures();
    FDocument = std::move(*Read.Project);
    ShowDocument();
    ShowProjectPage();
    UpdateDashboardCharts();
    // Restored work is unsaved work: modified until saved, under its own file's name.
    FFileName = Orphan.Content.FileName;
    FSavedBytes = std::make_shared<const std::string>();
    FHistory->Reset();
    // Kept by this program from now on, before the old copy goes.
    FRecovery->WriteNow();
    TRecovery::Discard(Orphan);
    return true;
  }
  return false;
}

QList<QAction*> TForm1::CreateReportActions() {
  auto* Report = new QAction("Report...", this);
  Report->setObjectName("ReportAction");
  auto* Print = new QAction("Print...", this);
  Print->setObjectName("PrintAction");
  Print->setShortcut(QKeySequence::Print);
  connect(Report, &QAction::triggered, this, [this] { ReportClick(); });
  connect(Print, &QAction::triggered, this, [this] { PrintClick(); });
  return {Report, Print};
}

namespace {

TReportInfo ReportInfo(const QString& ProjectFileName) {
  TReportInfo Info;
  Info.FileName = ProjectFileName;
  Info.Colors = DashboardColors();
  return Info;
}

// Shown only when the report takes longer than a moment.
TReportProgress ShowReportProgress(QProgressDialog& Dialog, QWidget* Parent) {
  Dialog.setParent(Parent, Dialog.windowFlags());
  Dialog.setObjectName("ReportProgressDialog");
  Dialog.setLabelText("Writing the report...");
  Dialog.setWindowModality(Qt::WindowModal);
  Dialog.setMinimumDuration(400);
  Dialog.setCancelButton(nullptr);
  return [&Dialog](int Done, int Total) {
    Dialog.setMaximum(Total);
    Dialog.setValue(Done);
  };
}

} // namespace

void TForm1::ReportClick() {
  if (!FReportDialog) {
    FReportDialog = new QFileDialog(this);
    FReportDialog->setObjectName("SaveReportDialog");
    FReportDialog->setOption(QFileDialog::DontUseNativeDialog);
    FReportDialog->setAcceptMode(QFileDialog::AcceptSave);
    FReportDialog->setWindowTitle("Report");
    FReportDialog->setNameFilter("PDF document (*.pdf)");
    FReportDialog->setDefaultSuffix("pdf");
  }
  FReportDialog->selectFile(FFileName.isEmpty()
                                ? QString()
                                : QFileInfo(FFileName).completeBaseName() + ".pdf");
  if (FReportDialog->exec() != QDialog::Accepted || FReportDialog->selectedFiles().isEmpty())
    return;
  WriteReport(FReportDialog->selectedFiles().front());
}

bool TForm1::WriteReport(const QString& FileName) {
  QProgressDialog Progress;
  const QByteArray Bytes =
      ReportPdf(FDocument, ReportInfo(FFileName), ShowReportProgress(Progress, this));
  Progress.reset();
  TFileError Error;
  if (WriteFileSafely(FileName.toStdString(),
                      std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())),
                      Error))
    return true;
  QMessageBox::critical(this, windowTitle(), "Cannot save " + ToQString(Error.Message()));
  return false;
}

void TForm1::PrintClick() {
  QPrinter Printer(QPrinter::HighResolution);
  Printer.setDocName("Brenvoli report");
  QPrintDialog Dialog(&Printer, this);
  Dialog.setObjectName("PrintDialog");
  if (Dialog.exec() != QDialog::Accepted)
    return;
  QProgressDialog Progress;
  DrawReport(Printer, FDocument, ReportInfo(FFileName), ShowReportProgress(Progress, this));
}

std::unique_ptr<TForm1> CreateProgramWindows() {
  auto MainWindow = std::make_unique<TForm1>();
  CreateAppDialogs(MainWindow.get());
  MainWindow->HandDialogsToForms();
  return MainWindow;
}
