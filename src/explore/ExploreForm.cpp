// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExploreForm.h"

#include "ExploreCandidatesModel.h"
#include "ExploreChart.h"
#include "ExploreTableModel.h"
#include "ExploreText.h"
#include "formats/NumberText.h"
#include "widgets/FileChoice.h"
#include "widgets/ParallelCoordinatesView.h"
#include "widgets/RefreshWhenShown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

// Two measures count as the same only when every one of the twelve getters compared here agrees,
// so any edit to a caption, year, cost, trigger or lead time makes a difference.
bool SameMeasure(const TMeasure& A, const TMeasure& B) {
  return A.MeasureCaption() == B.MeasureCaption() &&
         A.MeasureCopingCapacity() == B.MeasureCopingCapacity() &&
         A.MeasureDecreaseHazard() == B.MeasureDecreaseHazard() &&
         A.MeasureReductionSensitivity() == B.MeasureReductionSensitivity() &&
         A.MeasureBeginYear() == B.MeasureBeginYear() && A.MeasureEndYear() == B.MeasureEndYear() &&
         A.MeasureInvestmentCosts() == B.MeasureInvestmentCosts() &&
         A.MeasureOperationCosts() == B.MeasureOperationCosts() &&
         A.MeasureCoBenefits() == B.MeasureCoBenefits() && A.MeasureActive() == B.MeasureActive() &&
         A.MeasureTrigger() == B.MeasureTrigger() && A.MeasureLeadTime() == B.MeasureLeadTime();
}

bool SameMeasures(const std::vector<TMeasure>& A, const std::vector<TMeasure>& B) {
  // The four-iterator std::equal also compares lengths, so lists of different sizes differ, and
  // the order matters: the same measures in another order are not the same.
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), SameMeasure);
}

// Whether a search of B would list what a search of A listed.
bool SameSpace(const TExploreSpace& A, const TExploreSpace& B) {
  // Every field must match, candidate order included, so reordering the project's measures also
  // marks a shown run as out of date.
  return A.FirstYear == B.FirstYear && A.LastYear == B.LastYear &&
         SameMeasures(A.StartSet, B.StartSet) && SameMeasures(A.Candidates, B.Candidates) &&
         A.ScenarioNames == B.ScenarioNames && A.Pressures == B.Pressures &&
         A.DiscountFactors == B.DiscountFactors && A.OverEnsemble == B.OverEnsemble &&
         A.PopulationImpact == B.PopulationImpact && A.AssetsImpact == B.AssetsImpact &&
         A.PopulationAtRisk == B.PopulationAtRisk && A.AssetsAtRisk == B.AssetsAtRisk;
}

bool IsTipping(TObjective Objective) {
  return Objective == TObjective::TippingP10 || Objective == TObjective::TippingP50 ||
         Objective == TObjective::TippingP90;
}

// What a chart or an axis shows of an objective: the exact value, the share of the members
// for holds, as its column has it.
double ShownValue(const TRobustness& Figures, TObjective Objective) {
  // Holds is shown as a percentage of the members, for example 3 holding of 4 members gives 75;
  // with no members it gives 0 rather than dividing by zero.
  if (Objective == TObjective::Holds)
    return Figures.Members > 0 ? 100.0 * Figures.Holding / Figures.Members : 0;
  return ObjectiveValue(Figures, Objective);
}

QString ObjectiveTitle(TObjective Objective) {
  // The header is indexed by the enum's value, so the order of RobustnessHeader must follow the
  // order of TObjective.
  return QString::fromStdString(RobustnessHeader()[static_cast<std::size_t>(Objective)]);
}

// The parallel coordinates' axes: the measures of a pathway, then every figure of the
// robustness table, each a column of the table after the pathway.
std::vector<TParallelAxis> ParallelAxes() {
  // Axis 0 is always the measures and objective O sits at axis 1 + O; AppendParallelValues and the
  // colour axis in ShowViews both count on this layout.
  std::vector<TParallelAxis> Axes;
  TParallelAxis& Measures = Axes.emplace_back();
  Measures.Title = "Measures";
  Measures.HigherIsBetter = false;
  Measures.WholeNumbers = true;
  for (int O = 0; O < ObjectiveCount; ++O) {
    const auto Objective = static_cast<TObjective>(O);
    TParallelAxis& Axis = Axes.emplace_back();
    Axis.Title = ObjectiveTitle(Objective);
    Axis.HigherIsBetter = HigherIsBetter(Objective);
    if (Objective == TObjective::Holds)
      Axis.Label = [](double Share) { return QString::number(Share, 'g', 3); };
    // Tipping figures are years, so their axes use whole numbers and carry HoldsThroughout as the
    // value beyond the scale.
    if (IsTipping(Objective)) {
      Axis.WholeNumbers = true;
      Axis.Beyond = static_cast<double>(HoldsThroughout);
    }
  }
  return Axes;
}

void AppendParallelValues(const TPathwayRow& Row, std::vector<double>& Values) {
  // Pushed in the same order as ParallelAxes builds its axes: the length for the measures axis,
  // then one value per objective. If the two orders drift apart, every later column shifts.
  Values.push_back(Row.Length);
  for (int O = 0; O < ObjectiveCount; ++O)
    Values.push_back(ShownValue(Row.Robustness, static_cast<TObjective>(O)));
}

QString Count(std::uint64_t N) {
  // The largest uint64 is shown as a bound instead of a figure; any other count is written with
  // the locale's digit grouping.
  return N == std::numeric_limits<std::uint64_t>::max()
             ? QString("more than 10^19")
             : QLocale().toString(static_cast<qulonglong>(N));
}

} // namespace

TExploreForm::TExploreForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("ExploreForm");
  // FillInputs runs through FInputs, so the lists are rebuilt when the tab is shown rather than on
  // every project edit.
  FInputs = new TRefreshWhenShown(this, [this] { FillInputs(); });
  // The inputs, the candidates and the run in one column beside the results, so that the
  // tab does not widen the window.
  auto* Left = new QWidget(this);
  auto* LeftLayout = new QVBoxLayout(Left);
  LeftLayout->setContentsMargins(8, 6, 0, 8);
  auto* Inputs = new QFormLayout;
  StartAlternativeComboBox = new QComboBox(Left);
  StartAlternativeComboBox->setObjectName("StartAlternativeComboBox");
  StartAlternativeComboBox->setMinimumContentsLength(8);
  StartAlternativeComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Inputs->addRow("Start alternative", StartAlternativeComboBox);
  LengthSpinBox = new QSpinBox(Left);
  LengthSpinBox->setObjectName("LengthSpinBox");
  LengthSpinBox->setRange(MinPathwayLength, MaxPathwayLength);
  LengthSpinBox->setValue(3);
  Inputs->addRow("Maximum length", LengthSpinBox);
  LeadTimeSpinBox = new QSpinBox(Left);
  LeadTimeSpinBox->setObjectName("LeadTimeSpinBox");
  LeadTimeSpinBox->setRange(0, 100);
  Inputs->addRow("Default lead time [years]", LeadTimeSpinBox);
  JudgeComboBox = new QComboBox(Left);
  JudgeComboBox->setObjectName("JudgeComboBox");
  JudgeComboBox->addItem("the named scenarios");
  Inputs->addRow("Judge under:", JudgeComboBox);
  LeftLayout->addLayout(Inputs);
  auto* Objectives = new QGroupBox("Objectives of the front", Left);
  FObjectivesBox = Objectives;
  auto* ObjectivesGrid = new QGridLayout(Objectives);
  ObjectivesGrid->setContentsMargins(6, 4, 6, 4);
  ObjectivesGrid->setVerticalSpacing(2);
  for (int O = 0; O < ObjectiveCount; ++O) {
    const auto Objective = static_cast<TObjective>(O);
    auto* Box = new QCheckBox(ObjectiveTitle(Objective), Objectives);
    Box->setObjectName("Objective_" + QString::fromUtf8(ObjectiveName(Objective).data(),
                                                        ObjectiveName(Objective).size()));
    // A box starts checked exactly when its objective is among DefaultObjectives.
    Box->setChecked(std::ranges::find(DefaultObjectives, Objective) != DefaultObjectives.end());
    // Four boxes per column: objective O goes to row O % 4 and column O / 4, so objective 5 lands
    // in row 1 of the second column.
    ObjectivesGrid->addWidget(Box, O % 4, O / 4);
    // Stored by objective value, which is the order CheckedObjectives reads them in, so the
    // checked list always comes out in ascending objective order.
    ObjectiveCheckBoxes[static_cast<std::size_t>(O)] = Box;
  }
  LeftLayout->addWidget(Objectives);
  LeftLayout->addWidget(new QLabel("Candidates", Left));
  CandidatesList = new QListView(Left);
  CandidatesList->setObjectName("CandidatesList");
  FCandidates = new TExploreCandidatesModel(CandidatesList);
  CandidatesList->setModel(FCandidates);
  // Thousands of candidates in a large project lay out without measuring each.
  CandidatesList->setUniformItemSizes(true);
  LeftLayout->addWidget(CandidatesList, 1);
  CountLabel = new QLabel(Left);
  CountLabel->setObjectName("CountLabel");
  CountLabel->setWordWrap(true);
  LeftLayout->addWidget(CountLabel);
  auto* Run = new QHBoxLayout;
  ExploreButton = new QPushButton("Explore", Left);
  ExploreButton->setObjectName("ExploreButton");
  Run->addWidget(ExploreButton);
  CancelButton = new QPushButton("Cancel", Left);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setEnabled(false);
  Run->addWidget(CancelButton);
  LeftLayout->addLayout(Run);
  ExploreProgressBar = new QProgressBar(Left);
  ExploreProgressBar->setObjectName("ExploreProgressBar");
  // A range of 0 to 1000 lets TakeRows map the run's progress fraction to a whole step, for
  // example 0.25 to 250.
  ExploreProgressBar->setRange(0, 1000);
  ExploreProgressBar->setTextVisible(false);
  LeftLayout->addWidget(ExploreProgressBar);

  auto* ChartPanel = new QWidget(this);
  auto* ChartLayout = new QVBoxLayout(ChartPanel);
  ChartLayout->setContentsMargins(0, 6, 8, 0);
  auto* ChartBar = new QHBoxLayout;
  StateLabel = new QLabel(ChartPanel);
  StateLabel->setObjectName("StateLabel");
  ChartBar->addWidget(StateLabel, 1);
  // Which two objectives the scatter plots, over the ensemble.
  FAxisChoices = new QWidget(ChartPanel);
  auto* AxisLayout = new QHBoxLayout(FAxisChoices);
  AxisLayout->setContentsMargins(0, 0, 0, 0);
  ScatterXComboBox = new QComboBox(FAxisChoices);
  ScatterXComboBox->setObjectName("ScatterXComboBox");
  ScatterYComboBox = new QComboBox(FAxisChoices);
  ScatterYComboBox->setObjectName("ScatterYComboBox");
  AxisLayout->addWidget(new QLabel("Scatter across:", FAxisChoices));
  AxisLayout->addWidget(ScatterXComboBox);
  AxisLayout->addWidget(new QLabel("up:", FAxisChoices));
  AxisLayout->addWidget(ScatterYComboBox);
  ChartBar->addWidget(FAxisChoices);
  FrontOnlyCheckBox = new QCheckBox("Front only", ChartPanel);
  FrontOnlyCheckBox->setObjectName("FrontOnlyCheckBox");
  ChartBar->addWidget(FrontOnlyCheckBox);
  ChartLayout->addLayout(ChartBar);
  FViews = new QTabWidget(ChartPanel);
  FViews->setObjectName("ExploreViews");
  FViews->setDocumentMode(true);
  // The scatter is tab 0 and the parallel view tab 1; ShowViews hides and selects tabs by these
  // indices.
  FChart = new TExploreChart(FViews);
  FViews->addTab(FChart, "Scatter");
  FParallel = new TParallelCoordinatesView(FViews);
  FParallel->setObjectName("ParallelCoordinates");
  FParallel->SetAxes(ParallelAxes());
  FParallel->SetEmptyText("Explore over the ensemble to see every figure of each pathway.");
  FViews->addTab(FParallel, "Parallel coordinates");
  ChartLayout->addWidget(FViews, 1);

  auto* TablePanel = new QWidget(this);
  auto* TableLayout = new QVBoxLayout(TablePanel);
  TableLayout->setContentsMargins(0, 0, 8, 8);
  ExploreTable = new QTableView(TablePanel);
  ExploreTable->setObjectName("ExploreTable");
  FModel = new TExploreTableModel(this);
  ExploreTable->setModel(FModel);
  ExploreTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  ExploreTable->setSelectionMode(QAbstractItemView::SingleSelection);
  ExploreTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // An indicator of -1 means no column is sorted, so the table opens in listing order.
  ExploreTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  ExploreTable->setSortingEnabled(true);
  ExploreTable->verticalHeader()->setDefaultSectionSize(22);
  TableLayout->addWidget(ExploreTable, 1);
  auto* Buttons = new QHBoxLayout;
  AddAlternativeButton = new QPushButton("Add as alternative", TablePanel);
  AddAlternativeButton->setObjectName("AddAlternativeButton");
  SaveTableButton = new QPushButton("Save table...", TablePanel);
  SaveTableButton->setObjectName("SaveTableButton");
  Buttons->addWidget(AddAlternativeButton);
  Buttons->addWidget(SaveTableButton);
  Buttons->addStretch(1);
  TableLayout->addLayout(Buttons);

  auto* Right = new QSplitter(Qt::Vertical, this);
  Right->setObjectName("ExploreRightSplitter");
  Right->addWidget(ChartPanel);
  Right->addWidget(TablePanel);
  Right->setStretchFactor(0, 3);
  Right->setStretchFactor(1, 2);
  auto* Main = new QSplitter(Qt::Horizontal, this);
  Main->setObjectName("ExploreSplitter");
  Main->addWidget(Left);
  Main->addWidget(Right);
  Main->setStretchFactor(1, 1);
  Main->setSizes({300, 1000});

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Main, 1);

  FSaveTableDialog = new QFileDialog(this, "Save table");
  FSaveTableDialog->setObjectName("SaveTableDialog");
  FSaveTableDialog->setOption(QFileDialog::DontUseNativeDialog);
  FSaveTableDialog->setAcceptMode(QFileDialog::AcceptSave);
  FSaveTableDialog->setFileMode(QFileDialog::AnyFile);
  FSaveTableDialog->setNameFilter("CSV files [*.csv] (*.csv)");
  FSaveTableDialog->setDefaultSuffix("csv");

  // Rows are pulled from the run on the GUI thread by this timer every 50 ms; it runs only between
  // ExploreButtonClick and Finish or CancelButtonClick.
  FPoll = new QTimer(this);
  FPoll->setInterval(50);
  connect(FPoll, &QTimer::timeout, this, &TExploreForm::TakeRows);
  // FFilling is set while FillInputs rebuilds the list; that method calls FillCandidates itself
  // once it is done, so the signals raised by clearing and refilling are ignored.
  connect(StartAlternativeComboBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!FFilling)
      FillCandidates();
  });
  connect(LengthSpinBox, &QSpinBox::valueChanged, this, [this] { UpdateCount(); });
  connect(LeadTimeSpinBox, &QSpinBox::valueChanged, this, [this] { UpdateCount(); });
  // Unchecked candidates are remembered by caption, not by row, so the choice survives a refill of
  // the list for another start alternative. Only the top row of the changed range is read.
  connect(FCandidates, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& Top) {
    const std::string& Caption = FCandidates->Caption(Top.row());
    if (FCandidates->Checked(Top.row()))
      FUnchecked.erase(Caption);
    else
      FUnchecked.insert(Caption);
    UpdateCount();
  });
  connect(ExploreButton, &QPushButton::clicked, this, &TExploreForm::ExploreButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TExploreForm::CancelButtonClick);
  connect(AddAlternativeButton, &QPushButton::clicked, this,
          &TExploreForm::AddAlternativeButtonClick);
  connect(SaveTableButton, &QPushButton::clicked, this, &TExploreForm::SaveTableButtonClick);
  connect(FrontOnlyCheckBox, &QCheckBox::toggled, FChart, &TExploreChart::SetFrontOnly);
  connect(ExploreTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& Current) {
            // The table's view row is mapped through the model to an index into FRows, since
            // sorting and filtering make view rows differ from row indices. The parallel view
            // holds rows only over the ensemble.
            const long long Index =
                Current.isValid() ? static_cast<long long>(FModel->RowIndex(Current.row())) : -1;
            FChart->SetSelected(Index);
            if (FSpace.OverEnsemble)
              FParallel->SetSelectedRow(static_cast<int>(Index));
          });
  // The current row changes before the selection does.
  connect(ExploreTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ShowState(); });
  // Under FFilling, FillInputs compares the judge before and after and calls
  // JudgeOrObjectivesChanged itself if it changed.
  connect(JudgeComboBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!FFilling)
      JudgeOrObjectivesChanged();
  });
  for (QCheckBox* Box : ObjectiveCheckBoxes)
    connect(Box, &QCheckBox::toggled, this, [this] { JudgeOrObjectivesChanged(); });
  // FillAxisChoices refills both lists under FFilling and calls ShowChartAxes once at the end,
  // rather than once per cleared or added item.
  for (QComboBox* Choice : {ScatterXComboBox, ScatterYComboBox})
    connect(Choice, &QComboBox::currentIndexChanged, this, [this] {
      if (!FFilling)
        ShowChartAxes();
    });
  // Clicks in the chart and the parallel view go through the table's selection, so every view
  // follows the one selected row.
  FChart->OnPointClicked = [this](std::size_t Index) { SelectRow(Index); };
  FParallel->OnRowSelected = [this](int Row) { SelectRow(static_cast<std::size_t>(Row)); };
  FParallel->OnBrushChanged = [this] { BrushChanged(); };
  FParallel->RowName = [this](int Row) {
    return QString::fromStdString(PathwayText(FSpace, FRows[static_cast<std::size_t>(Row)]));
  };
  FChart->TooltipText = [this](std::size_t Index) {
    const TPathwayRow& Row = FRows[Index];
    const QString Text = QString::fromStdString(PathwayText(FSpace, Row));
    const QString Name = Text.isEmpty() ? QString("(no measures)") : Text;
    // Under the scenarios the tooltip gives the worst tipping and highest cost, the two figures
    // the scenario axes plot.
    if (!FSpace.OverEnsemble)
      return Name + "\nWorst tipping: " + QString::fromStdString(TippingText(Row.WorstTipping)) +
             ", highest cost: " + QString::fromStdString(FormatFloat2(Row.HighestCost));
    // The two figures plotted, as their columns write them.
    const auto Texts = ExploreRowTexts(FSpace, Row);
    auto Figure = [&](const QComboBox* Choice) {
      const int O = Choice->currentData().toInt();
      return ObjectiveTitle(static_cast<TObjective>(O)) + ": " +
             QString::fromStdString(Texts[static_cast<std::size_t>(2 + O)]);
    };
    return Name + "\n" + Figure(ScatterXComboBox) + ", " + Figure(ScatterYComboBox);
  };
  // Sets the enabled boxes, the axis choices and the views once, so the form starts consistent
  // before any signal fires.
  JudgeOrObjectivesChanged();
  ShowViews();
  ShowState();
}

TExploreForm::~TExploreForm() = default;

void TExploreForm::ProjectChanged() {
  // A large project's lists cost more than the edit that changed it: a hidden tab waits.
  FInputs->Request();
  // Only while results are shown and not already marked; once marked, the flag stays until
  // ClearResults. The space is rebuilt with the run's own start, lead time and judge, so later
  // changes to the inputs alone do not count as a project change.
  if (!FSpace.Pressures.empty() && !FOutOfDate) {
    const TProjectDocument* Project = FProject;
    // What the shown rows explored, rebuilt from the project as it is now.
    TExploreSpace Now =
        Project ? BuildExploreSpace(*Project, FRunStart, FRunLeadTime, FRunJudge) : TExploreSpace();
    std::vector<bool> Keep;
    for (const TMeasure& C : Now.Candidates)
      Keep.push_back(!FRunUnchecked.contains(C.MeasureCaption()));
    KeepCandidates(Now, Keep);
    FOutOfDate = !SameSpace(Now, FSpace);
  }
  ShowState();
}

void TExploreForm::FillInputs() {
  const TProjectDocument* Project = FProject;
  // Clearing and refilling the combo boxes fires currentIndexChanged; FFilling makes the handlers
  // skip those signals.
  FFilling = true;
  const int Was = StartAlternativeComboBox->currentIndex();
  StartAlternativeComboBox->clear();
  if (Project) {
    QStringList Names;
    Names.reserve(Project->Measures.AlternativesCount());
    for (int A = 0; A < Project->Measures.AlternativesCount(); ++A)
      Names.append(QString::fromStdString(Project->Measures.AlternativeName(A)));
    // In one go: item by item, a thousand alternatives are a thousand insertions.
    StartAlternativeComboBox->addItems(Names);
  }
  // The old choice is kept within the new range: an index of 5 with three alternatives becomes 2,
  // and -1 or an empty list gives 0.
  StartAlternativeComboBox->setCurrentIndex(
      std::clamp(Was, 0, std::max(0, StartAlternativeComboBox->count() - 1)));
  // The ensemble is offered while the project has one; without it the choice falls back.
  const bool HasEnsemble = Project && Project->Pressures.Ensemble();
  const TExploreJudge WasJudge = Judge();
  // A count of 1 means only the scenarios item is present; the ensemble is always item 1, which is
  // what Judge reads.
  if (HasEnsemble && JudgeComboBox->count() == 1)
    JudgeComboBox->addItem("the ensemble");
  if (!HasEnsemble && JudgeComboBox->count() > 1)
    JudgeComboBox->removeItem(1);
  FFilling = false;
  // Removing the ensemble item can move the judge back to the scenarios while the handler is held
  // off by FFilling, so the change is applied here.
  if (Judge() != WasJudge)
    JudgeOrObjectivesChanged();
  // With no rows and no run, the empty chart is still given the project's year span for its axes.
  if (Project && FRows.empty() && !Running())
    FChart->SetRows(nullptr, {}, Project->FirstYear(), Project->LastYear());
  FillCandidates();
}

TExploreSpace TExploreForm::CurrentSpace() const {
  const TProjectDocument* Project = FProject;
  if (!Project)
    return {};
  // The current inputs, minus the candidates unchecked in the list, as ExploreButtonClick will
  // search them.
  TExploreSpace Space = BuildExploreSpace(*Project, StartAlternativeComboBox->currentIndex(),
                                          LeadTimeSpinBox->value(), Judge());
  std::vector<bool> Keep;
  for (const TMeasure& C : Space.Candidates)
    Keep.push_back(!FUnchecked.contains(C.MeasureCaption()));
  KeepCandidates(Space, Keep);
  return Space;
}

void TExploreForm::FillCandidates() {
  const TProjectDocument* Project = FProject;
  // FUnchecked is passed along so that candidates keep their check marks by caption when the list
  // is rebuilt.
  FCandidates->Reset(Project ? ListCandidates(*Project, StartAlternativeComboBox->currentIndex())
                             : std::vector<TCandidateName>(),
                     FUnchecked);
  UpdateCount();
}

void TExploreForm::UpdateCount() {
  const std::uint64_t Most =
      CountPathwaysAtMost(FCandidates->CheckedCount(), LengthSpinBox->value());
  // Over MostPathways the Explore button is disabled and the label says how to bring the count
  // down.
  const bool TooMany = Most > MostPathways;
  CountLabel->setText("At most " + Count(Most) + (Most == 1 ? " pathway" : " pathways") +
                      (TooMany ? ": more than the " + Count(MostPathways) +
                                     " shown here; uncheck candidates or shorten the length"
                               : QString()));
  // Explore is enabled only with a project, no run going and a count within the limit.
  ExploreButton->setEnabled(!Running() && !TooMany && FProject);
}

void TExploreForm::ClearResults() {
  // The chart and the model hold pointers into FRows, so they are detached before FRows is
  // cleared.
  FChart->SetRows(nullptr, {}, FSpace.FirstYear, FSpace.LastYear);
  FModel->Reset(nullptr, nullptr);
  FParallel->ClearRows();
  FParallel->ClearBrushes();
  FChart->SetPasses(nullptr);
  FRows.clear();
  // clear keeps the capacity; shrink_to_fit lets the memory of a large run go.
  FRows.shrink_to_fit();
  FFront.clear();
  // An empty space has no pressures, which OutOfDate and ProjectChanged read as no results shown.
  FSpace = TExploreSpace();
  FOutOfDate = false;
}

void TExploreForm::ExploreButtonClick() {
  // A project edit may only have requested a refresh, so the inputs are refreshed before the
  // button state is trusted.
  FInputs->RefreshIfStale();
  if (Running() || !ExploreButton->isEnabled())
    return;
  ClearResults();
  FSpace = CurrentSpace();
  // The run's inputs are recorded for ProjectChanged and OutOfDate, which compare them later
  // against the project and the form.
  FRunStart = StartAlternativeComboBox->currentIndex();
  FRunLeadTime = LeadTimeSpinBox->value();
  FRunUnchecked = FUnchecked;
  FRunJudge = Judge();
  FRunObjectives = CheckedObjectives();
  TExploreOptions Options;
  Options.MaxLength = LengthSpinBox->value();
  Options.Threads = ProcessorCount();
  if (FSpace.OverEnsemble)
    Options.Objectives = FRunObjectives;
  try {
    FRun = std::make_unique<TExploreRun>(FSpace, Options);
  } catch (const std::exception& Error) {
    // No thread or no memory for the run: told like a search that failed.
    ClearResults();
    QMessageBox::critical(this, "Explore",
                          "The search failed: " + QString::fromStdString(Error.what()));
    UpdateCount();
    ShowState();
    return;
  }
  // The model gets the vector itself, not its elements, since appends during the run may
  // reallocate FRows.
  FModel->Reset(&FSpace, &FRows);
  // Widths from the header alone: a million rows are not measured.
  QHeaderView* Header = ExploreTable->horizontalHeader();
  // The first column, the pathway, gets a fixed 420 pixels; each other column gets its header
  // text's width plus 24.
  for (int C = 0; C < FModel->columnCount(); ++C)
    Header->resizeSection(
        C, C == 0 ? 420
                  : Header->fontMetrics().horizontalAdvance(
                        FModel->headerData(C, Qt::Horizontal, Qt::DisplayRole).toString()) +
                        24);
  // No front yet: it is known only when the run finishes.
  FChart->SetRows(&FRows, {}, FSpace.FirstYear, FSpace.LastYear);
  ShowViews();
  ExploreTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // The header is not clickable during the run, so the table cannot be sorted while rows arrive;
  // Finish and CancelButtonClick make it clickable again.
  ExploreTable->horizontalHeader()->setSectionsClickable(false);
  ExploreProgressBar->setValue(0);
  FPoll->start();
  UpdateCount();
  ShowState();
}

void TExploreForm::TakeRows() {
  if (!FRun)
    return;
  // Finished is read before the rows are taken, so a finish seen here comes with every row the run
  // produced before it.
  const bool Finished = FRun->Finished();
  std::vector<TPathwayRow> Rows = FRun->TakeRows();
  if (!Rows.empty()) {
    FRows.insert(FRows.end(), std::make_move_iterator(Rows.begin()),
                 std::make_move_iterator(Rows.end()));
    // The parallel view holds rows only over the ensemble; each row adds one value per axis, hence
    // the reserve.
    if (FSpace.OverEnsemble) {
      std::vector<double> Values;
      Values.reserve(Rows.size() * static_cast<std::size_t>(FParallel->AxisCount()));
      for (const TPathwayRow& Row : Rows)
        AppendParallelValues(Row, Values);
      FParallel->AppendRows(Values);
    }
    FModel->RowsAppended();
    FChart->RowsAdded();
  }
  // Progress is a fraction scaled to the bar's 0 to 1000 range.
  ExploreProgressBar->setValue(static_cast<int>(FRun->Progress() * 1000));
  if (Finished)
    Finish();
  else
    ShowState();
}

void TExploreForm::Finish() {
  FPoll->stop();
  // A completed run gives its front; any other finish is a failure whose message is read before
  // the run is dropped and nothing is kept.
  if (FRun->Completed()) {
    // Rows are numbered by their place in the listing, which is their place here.
    for (const TPathwayRow& Row : FRun->Front())
      FFront.push_back(static_cast<std::size_t>(Row.Number));
    FChart->SetRows(&FRows, FFront, FSpace.FirstYear, FSpace.LastYear);
    if (FSpace.OverEnsemble) {
      // The parallel view takes int row indices, so the front indices are converted.
      const std::vector<int> Strong(FFront.begin(), FFront.end());
      FParallel->SetStrongRows(Strong);
    }
  } else {
    const QString Failure = QString::fromStdString(FRun->Failure());
    FRun.reset();
    ClearResults();
    QMessageBox::critical(this, "Explore", "The search failed: " + Failure);
  }
  // After either outcome the run is dropped; a second reset after the failure branch does nothing.
  FRun.reset();
  ExploreProgressBar->setValue(ExploreProgressBar->maximum());
  // Sorting is allowed again now that no rows are arriving.
  ExploreTable->horizontalHeader()->setSectionsClickable(true);
  UpdateCount();
  ShowState();
}

void TExploreForm::CancelButtonClick() {
  if (!FRun)
    return;
  // The timer stops first so TakeRows does not poll a run that is being dropped.
  FPoll->stop();
  FRun->Cancel();
  FRun.reset();
  ClearResults();
  ExploreProgressBar->setValue(0);
  ExploreTable->horizontalHeader()->setSectionsClickable(true);
  UpdateCount();
  ShowState();
  // Set after ShowState, which would otherwise overwrite the text.
  StateLabel->setText("Cancelled: nothing was kept.");
}

void TExploreForm::ShowState() {
  QString Text;
  if (Running())
    Text = "Exploring: " + Count(FRows.size()) + " pathways so far";
  else if (!FRows.empty())
    Text = Count(FRows.size()) + " pathways, " + Count(FFront.size()) + " on the front";
  // Over the ensemble with brushes set, the count of rows passing every brush is added.
  if (FSpace.OverEnsemble && FParallel->HasBrushes())
    Text += ", " + Count(static_cast<std::uint64_t>(FParallel->PassingRowCount())) +
            " inside the brushes";
  // A project change takes precedence in the message over a change of judge or objectives.
  if (FOutOfDate)
    Text += "  Out of date: the project has changed since this run.";
  else if (OutOfDate())
    Text += "  Out of date: judged under other objectives than chosen now.";
  StateLabel->setText(Text);
  StateLabel->setStyleSheet(OutOfDate() ? "color: #a00000; font-weight: bold" : QString());
  CancelButton->setEnabled(Running());
  const bool Done = !Running() && !FRows.empty();
  // Adding an alternative needs a finished run and a selected row.
  AddAlternativeButton->setEnabled(Done && SelectedRow() >= 0);
  SaveTableButton->setEnabled(Done);
}

bool TExploreForm::OutOfDate() const {
  if (FOutOfDate)
    return true;
  // With no results shown there is nothing to be out of date.
  if (FSpace.Pressures.empty())
    return false;
  // A different judge always counts; the objectives count only over the ensemble, since the
  // scenarios search does not use them. Both lists are in ascending objective order, so comparing
  // the vectors compares the sets.
  return FRunJudge != Judge() ||
         (FRunJudge == TExploreJudge::Ensemble && FRunObjectives != CheckedObjectives());
}

TExploreJudge TExploreForm::Judge() const {
  // Item 1 exists only while the project has an ensemble, so without one the judge is always the
  // scenarios.
  return JudgeComboBox->currentIndex() == 1 ? TExploreJudge::Ensemble : TExploreJudge::Scenarios;
}

TObjectives TExploreForm::CheckedObjectives() const {
  TObjectives Objectives;
  for (int O = 0; O < ObjectiveCount; ++O)
    if (ObjectiveCheckBoxes[static_cast<std::size_t>(O)]->isChecked())
      Objectives.push_back(static_cast<TObjective>(O));
  return Objectives;
}

void TExploreForm::JudgeOrObjectivesChanged() {
  const bool Ensemble = Judge() == TExploreJudge::Ensemble;
  const auto Checked = static_cast<int>(CheckedObjectives().size());
  // Only what keeps 2 to 4 checked can be clicked.
  FObjectivesBox->setEnabled(Ensemble);
  for (QCheckBox* Box : ObjectiveCheckBoxes)
    Box->setEnabled(Box->isChecked() ? Checked > MinObjectives : Checked < MaxObjectives);
  FAxisChoices->setVisible(Ensemble);
  FillAxisChoices();
  ShowState();
}

void TExploreForm::FillAxisChoices() {
  // The checked objectives, keeping the choices that are still among them, else the first two.
  const TObjectives Checked = CheckedObjectives();
  const QVariant WasX = ScatterXComboBox->currentData(), WasY = ScatterYComboBox->currentData();
  FFilling = true;
  for (QComboBox* Choice : {ScatterXComboBox, ScatterYComboBox}) {
    Choice->clear();
    for (const TObjective O : Checked)
      Choice->addItem(ObjectiveTitle(O), static_cast<int>(O));
  }
  // X keeps its old objective if it is still checked, else it falls to the first item.
  const int X = std::max(0, ScatterXComboBox->findData(WasX));
  const int Y = ScatterYComboBox->findData(WasY);
  ScatterXComboBox->setCurrentIndex(X);
  // Y keeps its old objective if it is still checked and differs from X; otherwise it takes item 1
  // when X is item 0, else item 0. With A, B, C checked and X on C, an unchecked Y becomes A.
  ScatterYComboBox->setCurrentIndex(Y >= 0 && Y != X ? Y : X == 0 ? 1 : 0);
  FFilling = false;
  // Called once, after FFilling is cleared, with both choices settled.
  ShowChartAxes();
}

void TExploreForm::ShowChartAxes() {
  // The shown results decide the axes, not the current judge: results from the scenarios keep the
  // scenario axes even after the ensemble is chosen.
  if (!FSpace.OverEnsemble) {
    FChart->SetScenarioAxes();
    return;
  }
  auto Axis = [](const QComboBox* Choice) {
    const auto O = static_cast<TObjective>(Choice->currentData().toInt());
    return TExploreChartAxis{ObjectiveTitle(O),
                             [O](const TPathwayRow& Row) { return ShownValue(Row.Robustness, O); },
                             IsTipping(O)};
  };
  const auto X = static_cast<TObjective>(ScatterXComboBox->currentData().toInt());
  const auto Y = static_cast<TObjective>(ScatterYComboBox->currentData().toInt());
  // The front reads as a line only when it weighs the two figures plotted.
  const bool Join = FRunObjectives.size() == 2 &&
                    std::ranges::find(FRunObjectives, X) != FRunObjectives.end() &&
                    std::ranges::find(FRunObjectives, Y) != FRunObjectives.end() && X != Y;
  FChart->SetAxes(Axis(ScatterXComboBox), Axis(ScatterYComboBox), Join);
}

void TExploreForm::ShowViews() {
  // Under the scenarios the scatter alone, as the tab always showed it.
  const bool Ensemble = FSpace.OverEnsemble;
  // Under the scenarios the parallel tab and the tab bar are hidden, leaving the scatter.
  FViews->setTabVisible(1, Ensemble);
  FViews->tabBar()->setVisible(Ensemble);
  FViews->setCurrentIndex(Ensemble ? 1 : 0);
  if (Ensemble) {
    FParallel->SetAxes(ParallelAxes());
    // Coloured by the first objective of the front.
    FParallel->SetColorAxis(FRunObjectives.empty() ? 1 : 1 + static_cast<int>(FRunObjectives[0]));
  }
  ShowChartAxes();
}

void TExploreForm::BrushChanged() {
  // The selection is saved first because a new filter changes the view rows; it is restored
  // afterwards if the row still passes, and SelectRow leaves it alone if not.
  const long long Selected = SelectedRow();
  if (FParallel->HasBrushes()) {
    auto Passes = [this](std::size_t Index) {
      return FParallel->RowPasses(static_cast<int>(Index));
    };
    FModel->SetFilter(Passes);
    FChart->SetPasses(Passes);
  } else {
    FModel->SetFilter(nullptr);
    FChart->SetPasses(nullptr);
  }
  if (Selected >= 0)
    SelectRow(static_cast<std::size_t>(Selected));
  ShowState();
}

long long TExploreForm::SelectedRow() const {
  const QModelIndex Current = ExploreTable->selectionModel()->currentIndex();
  // A current index alone is not a selection: the row must also be selected, else -1.
  if (!Current.isValid() || !ExploreTable->selectionModel()->isRowSelected(Current.row(), {}))
    return -1;
  return static_cast<long long>(FModel->RowIndex(Current.row()));
}

void TExploreForm::SelectRow(std::size_t Index) {
  // A negative view row means the row is not shown, for example filtered out by the brushes, and
  // the selection is left as it is.
  const int Row = FModel->ViewRow(Index);
  if (Row < 0)
    return;
  ExploreTable->selectRow(Row);
  ExploreTable->scrollTo(FModel->index(Row, 0));
}

void TExploreForm::AddAlternativeButtonClick() {
  const long long Row = SelectedRow();
  // Only a finished run's selected row is handed on, together with the space it was searched in.
  if (Row < 0 || Running() || !OnAddAlternative)
    return;
  OnAddAlternative(*this, FSpace, FRows[static_cast<std::size_t>(Row)]);
}

void TExploreForm::SaveTableButtonClick() {
  if (Running() || FRows.empty())
    return;
  FileChoice::Prepare(FSaveTableDialog);
  // A cancelled dialog or one without a file writes nothing.
  if (FSaveTableDialog->exec() != QDialog::Accepted || FSaveTableDialog->selectedFiles().isEmpty())
    return;
  const QString FileName = FSaveTableDialog->selectedFiles().front();
  if (SaveTable(FileName))
    FileChoice::AnnounceWritten(this, FileName);
}

bool TExploreForm::SaveTable(const QString& FileName) {
  TFileError Error;
  // On failure the error's message is shown and false returned, so no written-file notice follows.
  if (SaveExploreTable(FSpace, FRows, FileName.toStdString(), Error))
    return true;
  QMessageBox::critical(this, "Save table",
                        "Cannot save " + QString::fromStdString(Error.Message()));
  return false;
}
