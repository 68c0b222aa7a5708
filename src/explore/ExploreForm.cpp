// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExploreForm.h"

#include "ExploreCandidatesModel.h"
#include "ExploreChart.h"
#include "ExploreTableModel.h"
#include "ExploreText.h"
#include "formats/NumberText.h"
#include "widgets/FileChoice.h"
#include "widgets/RefreshWhenShown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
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
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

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
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), SameMeasure);
}

// Whether a search of B would list what a search of A listed.
bool SameSpace(const TExploreSpace& A, const TExploreSpace& B) {
  return A.FirstYear == B.FirstYear && A.LastYear == B.LastYear &&
         SameMeasures(A.StartSet, B.StartSet) && SameMeasures(A.Candidates, B.Candidates) &&
         A.ScenarioNames == B.ScenarioNames && A.Pressures == B.Pressures;
}

QString Count(std::uint64_t N) {
  return N == std::numeric_limits<std::uint64_t>::max()
             ? QString("more than 10^19")
             : QLocale().toString(static_cast<qulonglong>(N));
}

} // namespace

TExploreForm::TExploreForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("ExploreForm");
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
  LeftLayout->addLayout(Inputs);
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
  FrontOnlyCheckBox = new QCheckBox("Front only", ChartPanel);
  FrontOnlyCheckBox->setObjectName("FrontOnlyCheckBox");
  ChartBar->addWidget(FrontOnlyCheckBox);
  ChartLayout->addLayout(ChartBar);
  FChart = new TExploreChart(ChartPanel);
  ChartLayout->addWidget(FChart, 1);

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

  FPoll = new QTimer(this);
  FPoll->setInterval(50);
  connect(FPoll, &QTimer::timeout, this, &TExploreForm::TakeRows);
  connect(StartAlternativeComboBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!FFilling)
      FillCandidates();
  });
  connect(LengthSpinBox, &QSpinBox::valueChanged, this, [this] { UpdateCount(); });
  connect(LeadTimeSpinBox, &QSpinBox::valueChanged, this, [this] { UpdateCount(); });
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
            FChart->SetSelected(
                Current.isValid() ? static_cast<long long>(FModel->RowIndex(Current.row())) : -1);
          });
  // The current row changes before the selection does.
  connect(ExploreTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ShowState(); });
  FChart->OnPointClicked = [this](std::size_t Index) { SelectRow(Index); };
  FChart->TooltipText = [this](std::size_t Index) {
    const TPathwayRow& Row = FRows[Index];
    const QString Text = QString::fromStdString(PathwayText(FSpace, Row));
    return (Text.isEmpty() ? QString("(no measures)") : Text) +
           "\nWorst tipping: " + QString::fromStdString(TippingText(Row.WorstTipping)) +
           ", highest cost: " + QString::fromStdString(FormatFloat2(Row.HighestCost));
  };
  ShowState();
}

TExploreForm::~TExploreForm() = default;

void TExploreForm::ProjectChanged() {
  // A large project's lists cost more than the edit that changed it: a hidden tab waits.
  FInputs->Request();
  if (!FSpace.ScenarioNames.empty() && !FOutOfDate) {
    const TProjectDocument* Project = FProject;
    // What the shown rows explored, rebuilt from the project as it is now.
    TExploreSpace Now =
        Project ? BuildExploreSpace(*Project, FRunStart, FRunLeadTime) : TExploreSpace();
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
  StartAlternativeComboBox->setCurrentIndex(
      std::clamp(Was, 0, std::max(0, StartAlternativeComboBox->count() - 1)));
  FFilling = false;
  if (Project && FRows.empty() && !Running())
    FChart->SetRows(nullptr, {}, Project->FirstYear(), Project->LastYear());
  FillCandidates();
}

TExploreSpace TExploreForm::CurrentSpace() const {
  const TProjectDocument* Project = FProject;
  if (!Project)
    return {};
  TExploreSpace Space = BuildExploreSpace(*Project, StartAlternativeComboBox->currentIndex(),
                                          LeadTimeSpinBox->value());
  std::vector<bool> Keep;
  for (const TMeasure& C : Space.Candidates)
    Keep.push_back(!FUnchecked.contains(C.MeasureCaption()));
  KeepCandidates(Space, Keep);
  return Space;
}

void TExploreForm::FillCandidates() {
  const TProjectDocument* Project = FProject;
  FCandidates->Reset(Project ? ListCandidates(*Project, StartAlternativeComboBox->currentIndex())
                             : std::vector<TCandidateName>(),
                     FUnchecked);
  UpdateCount();
}

void TExploreForm::UpdateCount() {
  const std::uint64_t Most =
      CountPathwaysAtMost(FCandidates->CheckedCount(), LengthSpinBox->value());
  const bool TooMany = Most > MostPathways;
  CountLabel->setText("At most " + Count(Most) + (Most == 1 ? " pathway" : " pathways") +
                      (TooMany ? ": more than the " + Count(MostPathways) +
                                     " shown here; uncheck candidates or shorten the length"
                               : QString()));
  ExploreButton->setEnabled(!Running() && !TooMany && FProject);
}

void TExploreForm::ClearResults() {
  FChart->SetRows(nullptr, {}, FSpace.FirstYear, FSpace.LastYear);
  FModel->Reset(nullptr, nullptr);
  FRows.clear();
  FRows.shrink_to_fit();
  FFront.clear();
  FSpace = TExploreSpace();
  FOutOfDate = false;
}

void TExploreForm::ExploreButtonClick() {
  FInputs->RefreshIfStale();
  if (Running() || !ExploreButton->isEnabled())
    return;
  ClearResults();
  FSpace = CurrentSpace();
  FRunStart = StartAlternativeComboBox->currentIndex();
  FRunLeadTime = LeadTimeSpinBox->value();
  FRunUnchecked = FUnchecked;
  TExploreOptions Options;
  Options.MaxLength = LengthSpinBox->value();
  Options.Threads = ProcessorCount();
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
  FModel->Reset(&FSpace, &FRows);
  // Widths from the header alone: a million rows are not measured.
  QHeaderView* Header = ExploreTable->horizontalHeader();
  for (int C = 0; C < FModel->columnCount(); ++C)
    Header->resizeSection(
        C, C == 0 ? 420
                  : Header->fontMetrics().horizontalAdvance(
                        FModel->headerData(C, Qt::Horizontal, Qt::DisplayRole).toString()) +
                        24);
  FChart->SetRows(&FRows, {}, FSpace.FirstYear, FSpace.LastYear);
  ExploreTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  ExploreTable->horizontalHeader()->setSectionsClickable(false);
  ExploreProgressBar->setValue(0);
  FPoll->start();
  UpdateCount();
  ShowState();
}

void TExploreForm::TakeRows() {
  if (!FRun)
    return;
  const bool Finished = FRun->Finished();
  std::vector<TPathwayRow> Rows = FRun->TakeRows();
  if (!Rows.empty()) {
    FRows.insert(FRows.end(), std::make_move_iterator(Rows.begin()),
                 std::make_move_iterator(Rows.end()));
    FModel->RowsAppended();
    FChart->RowsAdded();
  }
  ExploreProgressBar->setValue(static_cast<int>(FRun->Progress() * 1000));
  if (Finished)
    Finish();
  else
    ShowState();
}

void TExploreForm::Finish() {
  FPoll->stop();
  if (FRun->Completed()) {
    // Rows are numbered by their place in the listing, which is their place here.
    for (const TPathwayRow& Row : FRun->Front())
      FFront.push_back(static_cast<std::size_t>(Row.Number));
    FChart->SetRows(&FRows, FFront, FSpace.FirstYear, FSpace.LastYear);
  } else {
    const QString Failure = QString::fromStdString(FRun->Failure());
    FRun.reset();
    ClearResults();
    QMessageBox::critical(this, "Explore", "The search failed: " + Failure);
  }
  FRun.reset();
  ExploreProgressBar->setValue(ExploreProgressBar->maximum());
  ExploreTable->horizontalHeader()->setSectionsClickable(true);
  UpdateCount();
  ShowState();
}

void TExploreForm::CancelButtonClick() {
  if (!FRun)
    return;
  FPoll->stop();
  FRun->Cancel();
  FRun.reset();
  ClearResults();
  ExploreProgressBar->setValue(0);
  ExploreTable->horizontalHeader()->setSectionsClickable(true);
  UpdateCount();
  ShowState();
  StateLabel->setText("Cancelled: nothing was kept.");
}

void TExploreForm::ShowState() {
  QString Text;
  if (Running())
    Text = "Exploring: " + Count(FRows.size()) + " pathways so far";
  else if (!FRows.empty())
    Text = Count(FRows.size()) + " pathways, " + Count(FFront.size()) + " on the front";
  if (FOutOfDate)
    Text += "  Out of date: the project has changed since this run.";
  StateLabel->setText(Text);
  StateLabel->setStyleSheet(FOutOfDate ? "color: #a00000; font-weight: bold" : QString());
  CancelButton->setEnabled(Running());
  const bool Done = !Running() && !FRows.empty();
  AddAlternativeButton->setEnabled(Done && SelectedRow() >= 0);
  SaveTableButton->setEnabled(Done);
}

long long TExploreForm::SelectedRow() const {
  const QModelIndex Current = ExploreTable->selectionModel()->currentIndex();
  if (!Current.isValid() || !ExploreTable->selectionModel()->isRowSelected(Current.row(), {}))
    return -1;
  return static_cast<long long>(FModel->RowIndex(Current.row()));
}

void TExploreForm::SelectRow(std::size_t Index) {
  const int Row = FModel->ViewRow(Index);
  if (Row < 0)
    return;
  ExploreTable->selectRow(Row);
  ExploreTable->scrollTo(FModel->index(Row, 0));
}

void TExploreForm::AddAlternativeButtonClick() {
  const long long Row = SelectedRow();
  if (Row < 0 || Running() || !OnAddAlternative)
    return;
  OnAddAlternative(*this, FSpace, FRows[static_cast<std::size_t>(Row)]);
}

void TExploreForm::SaveTableButtonClick() {
  if (Running() || FRows.empty())
    return;
  FileChoice::Prepare(FSaveTableDialog);
  if (FSaveTableDialog->exec() != QDialog::Accepted || FSaveTableDialog->selectedFiles().isEmpty())
    return;
  const QString FileName = FSaveTableDialog->selectedFiles().front();
  if (SaveTable(FileName))
    FileChoice::AnnounceWritten(this, FileName);
}

bool TExploreForm::SaveTable(const QString& FileName) {
  TFileError Error;
  if (SaveExploreTable(FSpace, FRows, FileName.toStdString(), Error))
    return true;
  QMessageBox::critical(this, "Save table",
                        "Cannot save " + QString::fromStdString(Error.Message()));
  return false;
}
