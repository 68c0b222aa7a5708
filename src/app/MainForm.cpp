#include "MainForm.h"

#include "AboutForm.h"
#include "AppDialogs.h"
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
#include "scenarios/PressuresForm.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QStackedWidget>
#include <QTabWidget>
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
  setWindowTitle("Tolvex Brenvoli Tool");
  resize(679, 551);
  if (const QScreen* Screen = QGuiApplication::primaryScreen())
    move(Screen->availableGeometry().center() - rect().center());
  FormCreate();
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
  // The report commands; their own File menu only when no other code made one.
  QMenu* FileMenu = findChild<QMenu*>("FileMenu");
  if (!FileMenu) {
    FileMenu = menuBar()->addMenu("&File");
    FileMenu->setObjectName("FileMenu");
  }
  FileMenu->addActions(CreateReportActions());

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
  FPressuresForm->OnScenarioChanged = [this](TPressuresForm&) { CurveChanged(); };
  FPressuresForm->SetScenario(&FDocument.Pressures);

  // 5, 6. Impact functions.
  FPopulationImpactForm = new TImpactsForm(PopulationImpactSheet);
  FPopulationImpactForm->setObjectName("PopulationImpactForm");
  Embed(FPopulationImpactForm, PopulationImpactSheet);
  FPopulationImpactForm->OnImpactChanged = [this](TImpactsForm&) { CurveChanged(); };
  FPopulationImpactForm->SetChartTitle("Percentage of affected people by excess pressure");
  FPopulationImpactForm->SetAxisTitle("Percentage affected people [%]");
  FPopulationImpactForm->SetImpact(&FDocument.PopulationImpact);

  FAssetsImpactForm = new TImpactsForm(AssetsImpactSheet);
  FAssetsImpactForm->setObjectName("AssetsImpactForm");
  Embed(FAssetsImpactForm, AssetsImpactSheet);
  FAssetsImpactForm->OnImpactChanged = [this](TImpactsForm&) { CurveChanged(); };
  FAssetsImpactForm->SetChartTitle("Percentage of affected assets by excess pressure");
  FAssetsImpactForm->SetAxisTitle("Percentage affected assets [%]");
  FAssetsImpactForm->SetImpact(&FDocument.AssetsImpact);

  // 7. Alternatives and measures.
  FMeasuresForm = new TMeasuresForm(DashboardLeftPanel);
  Embed(FMeasuresForm, DashboardLeftPanel);
  FMeasuresForm->OnAddMeasureClicked = [this](TMeasuresForm&) { AddMeasureFromDialog(); };
  FMeasuresForm->OnDeleteMeasureClicked = [this](TMeasuresForm&) { MeasuresDeleteMeasureClicked(); };
  FMeasuresForm->OnAfterMeasureChanged = [this](TMeasuresForm&, TMeasure*) { MeasureChanged(); };
  FMeasuresForm->OnAlternativeIndexChanged = [this](TMeasuresForm&) {
    MeasuresAlternativeIndexChanged();
  };
  FMeasuresForm->OnAlternativeCountChanged = [this](TMeasuresForm&) {
    MeasuresAlternativeCountChanged();
  };
  FMeasuresForm->OnClearCurrentMeasure = [this] { ReleaseMeasures(); };
  FMeasuresForm->SetAlternatives(&FDocument.Measures, &FDocument.CaseInfo);

  // 8. Time lines.
  FTimeLinesForm = new TTimeLinesForm(BasePanel);
  Embed(FTimeLinesForm, BasePanel);
  FTimeLinesForm->MeasuresListProvider = [this] { return FMeasuresForm->CurrentAlternativeMeasureList(); };
  FTimeLinesForm->OnMeasureTimingChanged = [this](TTimeLinesForm&, TMeasure*) { MeasureChanged(); };
  FTimeLinesForm->OnCurrentMeasureChanged = [this](TTimeLinesForm&, TMeasure*) {
    TimeLinesCurrentMeasureChanged();
  };
  FTimeLinesForm->OnAfterDeleteMeasure = [this](TTimeLinesForm&) { TimeLinesAfterDeleteMeasure(); };

  // 9. Dashboard charts, their years lined up with the time lines' below.
  FChartsForm = new TChartsForm(ChartsPanel);
  Embed(FChartsForm, ChartsPanel);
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

  // 11. Comparison by year.
  FSummaryTableForm = new TSummaryTableForm(TabSheet1);
  Embed(FSummaryTableForm, TabSheet1);
  FSummaryTableForm->ProjectProvider = [this] { return &FDocument; };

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
  Bar->addStretch(1);

  PageControl1 = new QTabWidget(ProjectPage);
  PageControl1->setObjectName("PageControl1");
  DashboardPage = Panel("DashboardPage", PageControl1);
  TabSheet2 = Panel("TabSheet2", PageControl1);
  PopulationImpactSheet = Panel("PopulationImpactSheet", PageControl1);
  AssetsImpactSheet = Panel("AssetsImpactSheet", PageControl1);
  TabSheet1 = Panel("TabSheet1", PageControl1);
  SummaryTableSheet = Panel("SummaryTableSheet", PageControl1);
  PathwaysMapSheet = Panel("PathwaysMapSheet", PageControl1);
  PageControl1->addTab(DashboardPage, "Dashboard");
  PageControl1->addTab(TabSheet2, "Pressure development");
  PageControl1->addTab(PopulationImpactSheet, "Impact function population");
  PageControl1->addTab(AssetsImpactSheet, "Impact function assets");
  PageControl1->addTab(TabSheet1, "Comparison of alternatives");
  PageControl1->addTab(SummaryTableSheet, "Comparison table");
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
}

void TForm1::MeasuresAlternativeCountChanged() {
  FSummaryForm->SetAlternativeCount(FDocument.Measures.AlternativesCount());
}

void TForm1::MeasuresDeleteMeasureClicked() { FTimeLinesForm->DeleteCurrentMeasure(); }

void TForm1::TimeLinesCurrentMeasureChanged() { ShowCurrentMeasure(); }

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
  } else if (Page == PathwaysMapSheet) {
    FPathwaysMapForm->UpdateMap();
  }
}

void TForm1::ShowProjectPage() {
  showMaximized();
  PageControl2->setCurrentWidget(ProjectPage);
}

void TForm1::AboutFormNewProjectClicked() {
  FProjectFileName.clear();
  FCaseInfoForm->exec();
  ShowProjectPage();
  ApplyCaseSettings();
  UpdateDashboardCharts();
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
}

void TForm1::Button2Click() {
  const QString FileName = AskFileToOpen();
  if (!FileName.isEmpty())
    ReadProjectFile(FileName);
}

void TForm1::Button1Click() {
  if (SaveBrenvoliDialog->exec() != QDialog::Accepted || SaveBrenvoliDialog->selectedFiles().isEmpty())
    return;
  WriteProjectFile(SaveBrenvoliDialog->selectedFiles().front());
}

bool TForm1::ReadProjectFile(const QString& FileName) {
  TFileError Error;
  std::optional<TProjectDocument> Read = ::ReadProjectFile(FDocument, FileName.toStdString(), Error);
  if (!Read) {
    QMessageBox::critical(this, windowTitle(),
                          "Cannot open " + ToQString(Error.Message()));
    return false;
  }
  ReleaseMeasures();
  FDocument = std::move(*Read);
  FProjectFileName = FileName;
  // Captions typed for another project's combinations are not this one's.
  FPathwaysMapForm->ClearUserCaptions();
  ShowDocument();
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
  if (OnCommandFailed)
    OnCommandFailed();
}

bool TForm1::WriteProjectFile(const QString& FileName) {
  TFileError Error;
  if (::WriteProjectFile(FDocument, FileName.toStdString(), Error)) {
    FProjectFileName = FileName;
    return true;
  }
  QMessageBox::critical(this, windowTitle(),
                        "Cannot save " + ToQString(Error.Message()));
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
  auto Enable = [this, Report, Print] {
    const bool OnProject = PageControl2->currentWidget() == ProjectPage;
    Report->setEnabled(OnProject);
    Print->setEnabled(OnProject);
  };
  connect(PageControl2, &QStackedWidget::currentChanged, this, Enable);
  Enable();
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
  FReportDialog->selectFile(FProjectFileName.isEmpty()
                                ? QString()
                                : QFileInfo(FProjectFileName).completeBaseName() + ".pdf");
  if (FReportDialog->exec() != QDialog::Accepted || FReportDialog->selectedFiles().isEmpty())
    return;
  WriteReport(FReportDialog->selectedFiles().front());
}

bool TForm1::WriteReport(const QString& FileName) {
  QProgressDialog Progress;
  const QByteArray Bytes =
      ReportPdf(FDocument, ReportInfo(FProjectFileName), ShowReportProgress(Progress, this));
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
  DrawReport(Printer, FDocument, ReportInfo(FProjectFileName), ShowReportProgress(Progress, this));
}

std::unique_ptr<TForm1> CreateProgramWindows() {
  auto MainWindow = std::make_unique<TForm1>();
  CreateAppDialogs(MainWindow.get());
  MainWindow->HandDialogsToForms();
  return MainWindow;
}
