// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainForm.h"

#include "AboutForm.h"
#include "AppDialogs.h"
#include "Installed.h"
#include "ProjectHistory.h"
#include "Recovery.h"
#include "explore/ExploreForm.h"
#include "explore/ExploreText.h"
#include "formats/OneLine.h"
#include "impacts/ImpactsForm.h"
#include "measures/MeasuresForm.h"
#include "measures/TimeLinesForm.h"
#include "pathways/Pathways.h"
#include "pathways/PathwaysMapForm.h"
#include "project/CaseInfoForm.h"
#include "results/ChartsForm.h"
#include "results/Readout.h"
#include "results/RobustnessForm.h"
#include "results/SummaryForm.h"
#include "results/SummaryTableForm.h"
#include "results/TippingPointsForm.h"
#include "scenarios/EnsembleForm.h"
#include "scenarios/PressuresForm.h"
#include "widgets/FileChoice.h"
#include "widgets/RefreshWhenShown.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The parent owns the widget. The object name is its only setting.
QWidget* Panel(const QString& Name, QWidget* Parent) {
  auto* Widget = new QWidget(Parent);
  Widget->setObjectName(Name);
  return Widget;
}

// Embeds a view so that it fills its page or panel.
void Embed(QWidget* View, QWidget* Host) {
  // The layout is installed on Host itself; with no margins, the view fills it.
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
  // This needs Host to already have the QVBoxLayout that Embed installs, so Embed must run first.
  // Index 0 puts the label above the view, and it stays hidden until shown.
  static_cast<QVBoxLayout*>(Host->layout())->insertWidget(0, Label);
  return Label;
}

// Qt's own dialog is used, not the native one. An open dialog accepts only existing files, while a
// save dialog accepts any name. The default suffix is added to a name typed without one.
QFileDialog* BrenvoliFileDialog(const QString& Name, QFileDialog::AcceptMode Mode,
                                QWidget* Parent) {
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

// A dialog that was never created or has been deleted arrives as null and is ignored. Raising and
// activating bring a window that is already shown to the front.
void ShowWindowInFront(QWidget* Window) {
  if (!Window)
    return;
  Window->show();
  Window->raise();
  Window->activateWindow();
}

} // namespace

TForm1::TForm1(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName("Form1");
  // The session must exist before FormCreate, because every view there is given parts of
  // Document().
  FSession = new TProjectSession(this);
  connect(FSession, &TProjectSession::Changed, this, &TForm1::ProjectChanged);
  FormCreate();
  // The history and the saved state start from the project as the program starts.
  {
    // Reset runs with the history's signals blocked, and the title and command updates are
    // connected only after it. Starting the program therefore records no step and triggers no
    // update.
    const QSignalBlocker Quiet(&History());
    History().Reset();
  }
  connect(&History(), &TProjectHistory::Changed, this, [this] { UpdateTitle(); });
  connect(History().Stack(), &QUndoStack::indexChanged, this, [this] { UpdateCommands(); });
  FRecovery = new TRecovery(this);
  // Returns nothing when the project's bytes equal those last saved or opened, so an unmodified
  // project leaves no recovery content. Otherwise it returns the bytes with the current file name.
  FRecovery->ContentProvider = [this]() -> std::optional<TRecovery::TContent> {
    std::string Bytes = WriteProjectBytes(Document());
    if (Bytes == FSession->SavedBytes())
      return std::nullopt;
    return TRecovery::TContent{std::move(Bytes), FileName()};
  };
  // Stopped by a signal: the recovery file is written; leave without questions.
  connect(FRecovery, &TRecovery::StopRequested, this,
          [](int Signal) { QCoreApplication::exit(128 + Signal); });
  BuildMenus();
  // The commands that need a project follow the page, however it changes.
  connect(PageControl2, &QStackedWidget::currentChanged, this, [this] { UpdateCommands(); });
  // An empty name marks the project as untitled and unmodified.
  MarkSaved(QString());
  PlaceAtFirstStart();
}

TForm1::~TForm1() {
  // The document goes before the child views: an open grid editor commits as the window
  // closes, and must find no measure to write to.
  FMeasuresForm->ShowMeasureParams(-1);
}

// PageControl2 holds two pages, the start page and then the project page. BuildProjectPage has to
// run before the forms below, because it creates the sheets and panels they are parented to and
// embedded in.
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
  // The About form's callbacks are plain std::function members and stay empty until set here.
  Embed(FAboutForm, IntroPage);
  FAboutForm->OnNewProjectClicked = [this](TAboutForm&) { AboutFormNewProjectClicked(); };
  FAboutForm->SetRecentFiles(FRecentFiles);
  FAboutForm->SetExamples(ExampleFiles());
  FAboutForm->OnRecentFileClicked = [this](const QString& FileName) { OpenRecentFile(FileName); };
  FAboutForm->OnExampleClicked = [this](const QString& FileName) { OpenExample(FileName); };
  FAboutForm->OnReadFromProjectFileClicked = [this](TAboutForm&) {
    AboutFormReadFromProjectFileClicked();
  };

  // 3. Case settings.
  FCaseInfoForm = new TCaseInfoForm(this);
  // This form is parented to the window and not embedded in any page. It edits the document's
  // CaseInfo through the pointer.
  FCaseInfoForm->SetCaseSettings(&Document().CaseInfo);

  // 4. Pressure development.
  FPressuresForm = new TPressuresForm(TabSheet2);
  Embed(FPressuresForm, TabSheet2);
  // A step is named by the form's own ScenarioStep when it gives one. Otherwise it gets the
  // generic name.
  FPressuresForm->OnScenarioChanged = [this](TPressuresForm& Sender) {
    FSession->Notify(TProjectChange::Scenarios);
    RecordStep(Sender.ScenarioStep().isEmpty() ? QString("change of the pressure development")
                                               : Sender.ScenarioStep());
  };
  FPressuresForm->OnDialogAccepted = [this](TPressuresForm&) {
    FSession->Notify(TProjectChange::Scenarios);
    RecordStep("change of the pressure development");
  };
  FPressuresForm->SetScenario(&Document().Pressures);

  // The ensemble of futures: each edit one step; behind its tab it waits until shown.
  FEnsembleForm = new TEnsembleForm(EnsembleSheet);
  Embed(FEnsembleForm, EnsembleSheet);
  FEnsembleForm->OnEnsembleChanged = [this](TEnsembleForm&, const QString& Step) {
    FSession->Notify(TProjectChange::Scenarios);
    RecordStep(Step);
  };
  FEnsembleForm->SetScenario(&Document().Pressures);
  // Both refreshers watch the ensemble form, since the robustness table is placed inside it below.
  FEnsembleRefresh =
      new TRefreshWhenShown(FEnsembleForm, [this] { FEnsembleForm->ShowEnsemble(); });
  // Under the fan chart, how every alternative fares over the futures; also waits for the tab.
  FRobustnessForm = new TRobustnessForm;
  FEnsembleForm->PlaceUnderChart(FRobustnessForm);
  FRobustnessForm->SetProject(&Document());
  FRobustnessRefresh =
      new TRefreshWhenShown(FEnsembleForm, [this] { FRobustnessForm->UpdateTable(); });

  // 5, 6. Impact functions.
  FPopulationImpactForm = new TImpactsForm(PopulationImpactSheet);
  FPopulationImpactForm->setObjectName("PopulationImpactForm");
  Embed(FPopulationImpactForm, PopulationImpactSheet);
  FPopulationImpactForm->OnImpactChanged = [this](TImpactsForm&) {
    FSession->Notify(TProjectChange::Impacts);
    RecordStep("change of the population impact function");
  };
  FPopulationImpactForm->OnDialogAccepted = [this](TImpactsForm&) {
    FSession->Notify(TProjectChange::Impacts);
    RecordStep("change of the population impact function");
  };
  FPopulationImpactForm->SetChartTitle("Percentage of affected people by excess pressure");
  FPopulationImpactForm->SetAxisTitle("Percentage affected people [%]");
  FPopulationImpactForm->SetImpact(&Document().PopulationImpact);

  FAssetsImpactForm = new TImpactsForm(AssetsImpactSheet);
  FAssetsImpactForm->setObjectName("AssetsImpactForm");
  Embed(FAssetsImpactForm, AssetsImpactSheet);
  FAssetsImpactForm->OnImpactChanged = [this](TImpactsForm&) {
    FSession->Notify(TProjectChange::Impacts);
    RecordStep("change of the assets impact function");
  };
  FAssetsImpactForm->OnDialogAccepted = [this](TImpactsForm&) {
    FSession->Notify(TProjectChange::Impacts);
    RecordStep("change of the assets impact function");
  };
  FAssetsImpactForm->SetChartTitle("Percentage of affected assets by excess pressure");
  FAssetsImpactForm->SetAxisTitle("Percentage affected assets [%]");
  FAssetsImpactForm->SetImpact(&Document().AssetsImpact);

  // 7. Alternatives and measures.
  FMeasuresForm = new TMeasuresForm(DashboardLeftPanel);
  Embed(FMeasuresForm, DashboardLeftPanel);
  // The width is the larger of the 265 set in BuildProjectPage and what the measures form needs.
  // For example, a need of 300 gives 300, and a need of 200 keeps 265.
  DashboardLeftPanel->setFixedWidth(
      std::max(DashboardLeftPanel->width(), FMeasuresForm->NeededWidth()));
  FMeasuresForm->OnAddMeasureClicked = [this](TMeasuresForm&) { AddMeasureFromDialog(); };
  FMeasuresForm->OnDeleteMeasureClicked = [this](TMeasuresForm&) {
    MeasuresDeleteMeasureClicked();
  };
  FMeasuresForm->OnAfterMeasureChanged = [this](TMeasuresForm&, TMeasure*) {
    FSession->Notify(TProjectChange::Measures);
    RecordStep("change of " + MeasureName(CurrentMeasure()));
  };
  // Changing the selection only moves the session's selection, so no undo step is recorded.
  FMeasuresForm->OnAlternativeIndexChanged = [this](TMeasuresForm& Sender) {
    FSession->SelectAlternative(Sender.CurrentAlternativeIndex());
  };
  // Raised before the index: one added or deleted is told with the selection that follows.
  FMeasuresForm->OnAlternativeCountChanged = [this](TMeasuresForm&) {
    FSession->Notify(TProjectChange::Alternatives);
    RecordAlternativeCountStep();
  };
  FMeasuresForm->OnAlternativeRenamed = [this](TMeasuresForm& Sender) {
    FSession->Notify(TProjectChange::Alternatives);
    const int Index = Sender.CurrentAlternativeIndex();
    RecordStep("renaming of alternative '" + Sender.AlternativeName(Index) + "'");
  };
  // The units are passed as callables, so the form reads the current case units each time rather
  // than a copy.
  FMeasuresForm->SetAlternatives(
      &Document().Measures, [this] { return PressureUnits(); }, [this] { return MoneyUnits(); });
  // Measures that begin at the tipping point show where they begin under the current scenario.
  auto EvaluatedMeasures = [this]() -> std::optional<TEvaluatedMeasures> {
    const int Alternative = Document().Measures.CurrentAlternativeIndex();
    if (Alternative < 0)
      return std::nullopt;
    return Document().EvaluationSource().MeasuresOf(Alternative);
  };
  auto ScenarioName = [this] {
    return QString::fromStdString(
        Document().Pressures.ScenarioName(Document().Pressures.CurrentScenarioIndex()));
  };
  FMeasuresForm->EvaluatedMeasuresProvider = EvaluatedMeasures;
  FMeasuresForm->ScenarioNameProvider = ScenarioName;

  // 8. Time lines.
  FTimeLinesForm = new TTimeLinesForm(BasePanel);
  Embed(FTimeLinesForm, BasePanel);
  FTimeLinesForm->MeasuresListProvider = [this] {
    return FMeasuresForm->CurrentAlternativeMeasureList();
  };
  FTimeLinesForm->EvaluatedMeasuresProvider = EvaluatedMeasures;
  FTimeLinesForm->ScenarioNameProvider = ScenarioName;
  FTimeLinesForm->OnMeasureTimingChanged = [this](TTimeLinesForm&, TMeasure* Measure) {
    FSession->Notify(TProjectChange::Measures);
    RecordTimingStep(Measure);
  };
  // Also raised as the bars follow the session's selection: then nothing is new.
  FTimeLinesForm->OnCurrentMeasureChanged = [this](TTimeLinesForm& Sender, TMeasure*) {
    // This guard keeps the selection from being set again with the same measure while the bars are
    // following the session.
    if (Sender.CurrentMeasureIndex() != FSession->Selection().Measure)
      FSession->SelectMeasure(Sender.CurrentMeasureIndex());
  };
  // A deletion only notifies here; no step is recorded in this handler.
  FTimeLinesForm->OnAfterDeleteMeasure = [this](TTimeLinesForm&) {
    FSession->Notify(TProjectChange::Measures);
  };

  // 9. Dashboard charts, their years lined up with the time lines' below.
  FChartsForm = new TChartsForm(ChartsPanel);
  Embed(FChartsForm, ChartsPanel);
  DashboardScenarioLabel = AddScenarioLabel("DashboardScenarioLabel", ChartsPanel);
  // A right margin as wide as a scroll bar keeps the chart years over the same years of the time
  // lines below.
  FChartsForm->SetRightMargin(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  FChartsForm->SetCostChartMaxValue(100);
  // The readout is empty without a current alternative. Otherwise it evaluates that alternative
  // for the given year from the document's evaluation source.
  FChartsForm->ReadoutProvider = [this](int Year) -> std::optional<TYearEvaluation> {
    const int Alternative = Document().Measures.CurrentAlternativeIndex();
    if (Alternative < 0)
      return std::nullopt;
    return ReadoutEvaluation(Document().EvaluationSource(), Alternative, Year);
  };
  FChartsForm->OnCostWindowRequested = [] { ShowWindowInFront(AppDialogs().CostFullScreenForm); };
  FChartsForm->OnPerformanceWindowRequested = [] {
    ShowWindowInFront(AppDialogs().OverallPerformanceFullScreenForm);
  };

  // 10. Summary of alternatives.
  FSummaryForm = new TSummaryForm(SummaryTableSheet);
  Embed(FSummaryForm, SummaryTableSheet);
  FSummaryForm->SetProject(&Document());
  SummaryScenarioLabel = AddScenarioLabel("SummaryScenarioLabel", SummaryTableSheet);
  // The summary's refresh runs UpdateComparison, which fills this table and the comparison by year
  // together.
  FComparisonRefresh = new TRefreshWhenShown(FSummaryForm, [this] { UpdateComparison(); });

  // 11. Comparison by year.
  FSummaryTableForm = new TSummaryTableForm(TabSheet1);
  Embed(FSummaryTableForm, TabSheet1);
  ComparisonScenarioLabel = AddScenarioLabel("ComparisonScenarioLabel", TabSheet1);
  FSummaryTableForm->SetProject(&Document());

  // Tipping points of every alternative under every scenario.
  FTippingPointsForm = new TTippingPointsForm(TippingPointsSheet);
  Embed(FTippingPointsForm, TippingPointsSheet);
  FTippingPointsForm->SetProject(&Document());
  // Pathways map: a double click on a lane takes that alternative to the dashboard.
  FPathwaysMapForm = new TPathwaysMapForm(PathwaysMapSheet);
  Embed(FPathwaysMapForm, PathwaysMapSheet);
  FPathwaysMapForm->SetProject(&Document());
  // A double click selects the alternative in the session, then switches the tab to the dashboard.
  FPathwaysMapForm->OnAlternativeDoubleClicked = [this](TPathwaysMapForm&, int Alternative) {
    FSession->SelectAlternative(Alternative);
    PageControl1->setCurrentWidget(DashboardPage);
  };
  // Explore: the pathway added becomes the current alternative, one step of the history.
  FExploreForm = new TExploreForm(ExploreSheet);
  Embed(FExploreForm, ExploreSheet);
  FExploreForm->SetProject(&Document());
  FExploreForm->OnAddAlternative = [this](TExploreForm&, const TExploreSpace& Space,
                                          const TPathwayRow& Row) {
    // The new pathway's index becomes the current alternative before the change is told, so views
    // refresh with it selected.
    const int Index = AddPathwayAlternative(Document().Measures, Space, Row);
    Document().Measures.SetCurrentAlternativeIndex(Index);
    FSession->Notify(TProjectChange::Alternatives);
    RecordAlternativeCountStep();
    const QString Name =
        QString::fromStdString(NameOnOneLine(Document().Measures.AlternativeName(Index)));
    // The note uses the 1-based number, so index 2 shows "Added alternative 3". The name is
    // HTML-escaped because the note is rich text with a link. The link handler ignores the target
    // and always opens the dashboard.
    ShowStatusNote(this,
                   QString("Added alternative %1, \"%2\". <a href=\"dashboard\">Show it on the "
                           "dashboard</a>")
                       .arg(Index + 1)
                       .arg(Name.toHtmlEscaped()),
                   [this](const QString&) { PageControl1->setCurrentWidget(DashboardPage); });
  };

  // 12, 13.
  SetCummCostFactor(20);
  ApplyCaseSettings();
}

void TForm1::BuildProjectPage() {
  auto* Panel1 = Panel("Panel1", ProjectPage);
  // The bar is 59 high with 14 above and below, which leaves 31 for the 29-high buttons.
  Panel1->setFixedHeight(59);
  auto* Bar = new QHBoxLayout(Panel1);
  Bar->setContentsMargins(8, 14, 8, 14);
  Bar->setSpacing(6);
  auto AddButton = [&](const QString& Caption, const QString& Name) {
    auto* Button = new QPushButton(Caption, Panel1);
    Button->setObjectName(Name);
    // Never narrower than its caption: the bar's width is the window's least width.
    Button->setFixedHeight(29);
    // The width is at least 105, or the caption's size hint when that is wider: a caption needing
    // 130 gets 130.
    Button->setMinimumWidth(std::max(105, Button->sizeHint().width()));
    Button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
  // The undo and redo buttons are kept as members so their state can follow the history.
  ButtonUndo = AddButton("Undo", "ButtonUndo");
  ButtonRedo = AddButton("Redo", "ButtonRedo");
  connect(ButtonUndo, &QPushButton::clicked, this, &TForm1::Undo);
  connect(ButtonRedo, &QPushButton::clicked, this, &TForm1::Redo);
  Bar->addStretch(1);

  // The order of addTab below is the order of the tabs on screen, with the dashboard first.
  PageControl1 = new QTabWidget(ProjectPage);
  PageControl1->setObjectName("PageControl1");
  DashboardPage = Panel("DashboardPage", PageControl1);
  TabSheet2 = Panel("TabSheet2", PageControl1);
  EnsembleSheet = Panel("EnsembleSheet", PageControl1);
  PopulationImpactSheet = Panel("PopulationImpactSheet", PageControl1);
  AssetsImpactSheet = Panel("AssetsImpactSheet", PageControl1);
  TabSheet1 = Panel("TabSheet1", PageControl1);
  SummaryTableSheet = Panel("SummaryTableSheet", PageControl1);
  TippingPointsSheet = Panel("TippingPointsSheet", PageControl1);
  PathwaysMapSheet = Panel("PathwaysMapSheet", PageControl1);
  ExploreSheet = Panel("ExploreSheet", PageControl1);
  PageControl1->addTab(DashboardPage, "Dashboard");
  PageControl1->addTab(TabSheet2, "Pressure development");
  PageControl1->addTab(EnsembleSheet, "Ensemble");
  PageControl1->addTab(PopulationImpactSheet, "Impact function population");
  PageControl1->addTab(AssetsImpactSheet, "Impact function assets");
  PageControl1->addTab(TabSheet1, "Comparison of alternatives");
  PageControl1->addTab(SummaryTableSheet, "Comparison table");
  PageControl1->addTab(TippingPointsSheet, "Tipping points");
  PageControl1->addTab(PathwaysMapSheet, "Pathways map");
  PageControl1->addTab(ExploreSheet, "Explore");

  auto* Page = new QVBoxLayout(ProjectPage);
  Page->setContentsMargins(0, 0, 0, 0);
  Page->setSpacing(0);
  Page->addWidget(Panel1);
  Page->addWidget(PageControl1, 1);

  // The left panel starts at a fixed 265 wide (widened in FormCreate if needed), and the right
  // panel takes all the remaining width.
  DashboardLeftPanel = Panel("DashboardLeftPanel", DashboardPage);
  DashboardLeftPanel->setFixedWidth(265);
  DashboardRightPanel = Panel("DashboardRightPanel", DashboardPage);
  auto* Dashboard = new QHBoxLayout(DashboardPage);
  Dashboard->setContentsMargins(0, 0, 0, 0);
  Dashboard->setSpacing(0);
  Dashboard->addWidget(DashboardLeftPanel);
  Dashboard->addWidget(DashboardRightPanel, 1);

  // The splitter cannot collapse either child. Stretch factor 1 on BasePanel sends extra height to
  // the time lines, and 377/200 is only the starting split.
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

  // Each file dialog is created once and reused. SaveDialog1 is for .pathway files and has no "all
  // files" filter.
  SaveBrenvoliDialog = BrenvoliFileDialog("SaveBrenvoliDialog", QFileDialog::AcceptSave, this);
  OpenBrenvoliDialog = BrenvoliFileDialog("OpenBrenvoliDialog", QFileDialog::AcceptOpen, this);
  SaveDialog1 = new QFileDialog(this);
  SaveDialog1->setObjectName("SaveDialog1");
  SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
  SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog1->setNameFilter("pathway files [*.pathway] (*.pathway)");
  SaveDialog1->setDefaultSuffix("pathway");
}

// This must run after CreateAppDialogs, or the forms receive null dialogs. Both impact forms share
// the one maximum-X dialog.
void TForm1::HandDialogsToForms() {
  const TAppDialogs& Dialogs = AppDialogs();
  FPressuresForm->SetDialogs(Dialogs.PressuresValueDialog, Dialogs.ScenarioLeftAxisDialog);
  FPopulationImpactForm->SetMaxXValueDialog(Dialogs.ImpactMaxXValueDialog);
  FAssetsImpactForm->SetMaxXValueDialog(Dialogs.ImpactMaxXValueDialog);
  FChartsForm->SetFloatDialog(Dialogs.FloatDialog);
}

// The window comes first so it can own the dialogs, and the dialogs come before the forms get
// them. Destroying the returned window deletes the dialogs too, and AppDialogs' pointers then read
// null.
std::unique_ptr<TForm1> CreateProgramWindows() {
  auto MainWindow = std::make_unique<TForm1>();
  CreateAppDialogs(MainWindow.get());
  MainWindow->HandDialogsToForms();
  return MainWindow;
}
