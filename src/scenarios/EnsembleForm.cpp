// SPDX-License-Identifier: GPL-3.0-or-later
#include "EnsembleForm.h"

#include "FanBands.h"
#include "FanChartView.h"
#include "formats/CsvTable.h"
#include "formats/OneLine.h"
#include "formats/SafeFile.h"
#include "widgets/NumberEdit.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Names are flattened by NameOnOneLine for the title, the combo box and the name field. The name
// edits compare with this same form.
QString OneLine(const std::string& Name) {
  return QString::fromStdString(NameOnOneLine(Name));
}

// Bounds and BoundNames run in step. Entry B sits in grid row B / 2 + 1 (start value, end value,
// bend) and column B % 2 + 1 (min, max). BoundEdited indexes FBoundEdits by the enum's value,
// which only works because Bounds lists the enum in declaration order.
constexpr TEnsembleBound Bounds[] = {TEnsembleBound::Y0Min,     TEnsembleBound::Y0Max,
                                     TEnsembleBound::Y1Min,     TEnsembleBound::Y1Max,
                                     TEnsembleBound::LambdaMin, TEnsembleBound::LambdaMax};
const char* const BoundNames[] = {"EnsembleY0MinEdit",     "EnsembleY0MaxEdit",
                                  "EnsembleY1MinEdit",     "EnsembleY1MaxEdit",
                                  "EnsembleLambdaMinEdit", "EnsembleLambdaMaxEdit"};

// This text is used both as the tooltip of the disabled button and as the warning when switching
// to the sampled kind finds no base.
const char* const NoBaseText = "A sampled ensemble is drawn from a curve scenario whose first and "
                               "last years differ, and this project has none.";

QString FuturesText(int Count) {
  return Count == 1 ? QString("1 future") : QString("%1 futures").arg(Count);
}

} // namespace

TEnsembleForm::TEnsembleForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("EnsembleForm");
  // The worker's thread hands its bands to the window's thread; those of a form already gone
  // are dropped with the form's posted events.
  FWorker = std::make_unique<TFanBandsWorker>(
      [this](std::uint64_t Number, std::vector<TFanBand> Bands, const std::string& Failure) {
        // The callback runs on the worker's thread. Failure becomes a QString there, and the
        // queued call carries the bands to the form's thread, where BandsArrived runs. The inner
        // lambda is mutable so that Bands can be moved out of it.
        QMetaObject::invokeMethod(
            this,
            [this, Number, Bands = std::move(Bands),
             Failure = QString::fromStdString(Failure)]() mutable {
              BandsArrived(Number, std::move(Bands), Failure);
            },
            Qt::QueuedConnection);
      });

  // The panel keeps a fixed width. The stacked pages are added in this order because ShowControls
  // picks page 1 when there is an ensemble and page 0 otherwise.
  auto* Panel = new QWidget(this);
  Panel->setObjectName("EnsemblePanel");
  Panel->setFixedWidth(340);
  FPages = new QStackedWidget(Panel);
  FPages->setObjectName("EnsemblePages");
  FPages->addWidget(BuildEmptyPage());
  FPages->addWidget(BuildEditPage());
  auto* PanelLayout = new QVBoxLayout(Panel);
  PanelLayout->setContentsMargins(8, 8, 8, 8);
  PanelLayout->addWidget(FPages);

  FChart = new TFanChartView(this);
  // The chart passes the band under the mouse, or null, and the readout line follows it.
  FChart->OnHover = [this](const TFanBand* Band) { ShowReadout(Band); };
  EnsembleReadout = new QLabel(this);
  EnsembleReadout->setObjectName("EnsembleReadout");
  EnsembleReadout->setContentsMargins(8, 2, 8, 4);
  EnsembleReadout->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* ChartSide = new QWidget(this);
  auto* ChartLayout = new QVBoxLayout(ChartSide);
  ChartLayout->setContentsMargins(0, 0, 0, 0);
  ChartLayout->setSpacing(0);
  ChartLayout->addWidget(FChart, 1);
  ChartLayout->addWidget(EnsembleReadout);
  // The splitter holds the chart and its readout first. PlaceUnderChart adds views below them.
  FChartSplitter = new QSplitter(Qt::Vertical, this);
  FChartSplitter->setObjectName("EnsembleChartSplitter");
  FChartSplitter->setChildrenCollapsible(false);
  FChartSplitter->addWidget(ChartSide);

  auto* Layout = new QHBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(Panel);
  // Only the splitter stretches, so the panel keeps its 340 pixels when the window grows.
  Layout->addWidget(FChartSplitter, 1);
}

void TEnsembleForm::PlaceUnderChart(QWidget* View) {
  FChartSplitter->addWidget(View);
  // The view takes the room it asks for; the chart takes what the window gains.
  FChartSplitter->setStretchFactor(0, 1);
  // The chart is at index 0. The added view is looked up by indexOf because more than one view may
  // be placed under the chart.
  FChartSplitter->setStretchFactor(FChartSplitter->indexOf(View), 0);
}

TEnsembleForm::~TEnsembleForm() {
  // The thread stops before the widgets it reports to go.
  FWorker.reset();
}

QWidget* TEnsembleForm::BuildEmptyPage() {
  // The page has no parent here; adding it to FPages gives it one.
  auto* Page = new QWidget;
  Page->setObjectName("NoEnsemblePage");
  auto* Layout = new QVBoxLayout(Page);
  Layout->setContentsMargins(0, 0, 0, 0);
  auto* Text = new QLabel(
      "<p><b>This project has no ensemble.</b></p>"
      "<p>An ensemble holds many futures, each giving a pressure in every year. Sample them "
      "from ranges of a scenario's start value, end value and bend, or import them from a "
      "table of yearly values: a year column, then one column per future.</p>",
      Page);
  Text->setWordWrap(true);
  Layout->addWidget(Text);
  NewSampledEnsembleButton = new QPushButton("New sampled ensemble", Page);
  NewSampledEnsembleButton->setObjectName("NewSampledEnsembleButton");
  NewTableEnsembleButton = new QPushButton("Import table...", Page);
  NewTableEnsembleButton->setObjectName("NewTableEnsembleButton");
  NewTableEnsembleButton->setToolTip("One future per value column of a CSV table.");
  Layout->addWidget(NewSampledEnsembleButton);
  Layout->addWidget(NewTableEnsembleButton);
  Layout->addStretch(1);
  connect(NewSampledEnsembleButton, &QPushButton::clicked, this,
          &TEnsembleForm::NewSampledEnsembleClick);
  connect(NewTableEnsembleButton, &QPushButton::clicked, this,
          &TEnsembleForm::NewTableEnsembleClick);
  return Page;
}

QWidget* TEnsembleForm::BuildEditPage() {
  auto* Page = new QWidget;
  Page->setObjectName("EnsembleEditPage");
  auto* Layout = new QVBoxLayout(Page);
  Layout->setContentsMargins(0, 0, 0, 0);

  auto* Head = new QFormLayout;
  EnsembleNameEdit = new QLineEdit(Page);
  EnsembleNameEdit->setObjectName("EnsembleNameEdit");
  Head->addRow("Name", EnsembleNameEdit);
  EnsembleKindComboBox = new QComboBox(Page);
  EnsembleKindComboBox->setObjectName("EnsembleKindComboBox");
  EnsembleKindComboBox->addItems({"Sampled from a scenario", "Table of values"});
  Head->addRow("Kind", EnsembleKindComboBox);
  Layout->addLayout(Head);

  EnsembleMembersLabel = new QLabel(Page);
  EnsembleMembersLabel->setObjectName("EnsembleMembersLabel");
  EnsembleMembersLabel->setWordWrap(true);
  Layout->addWidget(EnsembleMembersLabel);
  ImportTableButton = new QPushButton("Import table...", Page);
  ImportTableButton->setObjectName("ImportTableButton");
  ImportTableButton->setToolTip("Replaces the futures by those of another table.");
  Layout->addWidget(ImportTableButton);

  SampledGroup = new QGroupBox("Sampling", Page);
  SampledGroup->setObjectName("SampledGroup");
  auto* Sampling = new QFormLayout;
  EnsembleBaseComboBox = new QComboBox(SampledGroup);
  EnsembleBaseComboBox->setObjectName("EnsembleBaseComboBox");
  EnsembleBaseComboBox->setToolTip(
      "The curve scenario whose first and last years the futures take.");
  // The placeholder shows when no item is current, which happens when findData does not find the
  // ensemble's base among the choices.
  EnsembleBaseComboBox->setPlaceholderText("(choose a curve scenario)");
  Sampling->addRow("Base scenario", EnsembleBaseComboBox);
  EnsembleSizeSpinBox = new QSpinBox(SampledGroup);
  EnsembleSizeSpinBox->setObjectName("EnsembleSizeSpinBox");
  EnsembleSizeSpinBox->setRange(1, MaxEnsembleMembers);
  // Without keyboard tracking, valueChanged comes only once the typing is finished. Typing 500 is
  // therefore one edit of the ensemble, not edits for 5, 50 and 500.
  EnsembleSizeSpinBox->setKeyboardTracking(false);
  Sampling->addRow("Futures", EnsembleSizeSpinBox);
  // Seeds take all of 32 bits, beyond a spin box of int.
  EnsembleSeedSpinBox = new QDoubleSpinBox(SampledGroup);
  EnsembleSeedSpinBox->setObjectName("EnsembleSeedSpinBox");
  EnsembleSeedSpinBox->setDecimals(0);
  // The top of the range, 4294967295, is a whole number a double holds exactly, so no seed is lost
  // on the way through the spin box.
  EnsembleSeedSpinBox->setRange(0, static_cast<double>(MaxEnsembleSeed));
  EnsembleSeedSpinBox->setKeyboardTracking(false);
  EnsembleSeedSpinBox->setToolTip("The same seed draws the same futures on every machine.");
  Sampling->addRow("Seed", EnsembleSeedSpinBox);

  auto* Ranges = new QGridLayout;
  Ranges->addWidget(new QLabel("Min", SampledGroup), 0, 1, Qt::AlignCenter);
  Ranges->addWidget(new QLabel("Max", SampledGroup), 0, 2, Qt::AlignCenter);
  const char* const Rows[] = {"Start value", "End value", "Bend \u03bb"};
  for (int R = 0; R < 3; ++R)
    Ranges->addWidget(new QLabel(Rows[R], SampledGroup), R + 1, 0);
  for (std::size_t B = 0; B < std::size(Bounds); ++B) {
    auto* Edit = new TNumberEdit(SampledGroup);
    Edit->setObjectName(BoundNames[B]);
    Ranges->addWidget(Edit, static_cast<int>(B / 2) + 1, static_cast<int>(B % 2) + 1);
    FBoundEdits.push_back(Edit);
    // B is captured by value, so each field reports its own bound.
    connect(Edit, &QLineEdit::editingFinished, this, [this, B] { BoundEdited(Bounds[B]); });
  }
  auto* GroupLayout = new QVBoxLayout(SampledGroup);
  GroupLayout->addLayout(Sampling);
  GroupLayout->addSpacing(4);
  GroupLayout->addLayout(Ranges);
  Layout->addWidget(SampledGroup);

  Layout->addStretch(1);
  RemoveEnsembleButton = new QPushButton("Remove ensemble", Page);
  RemoveEnsembleButton->setObjectName("RemoveEnsembleButton");
  Layout->addWidget(RemoveEnsembleButton);

  connect(EnsembleNameEdit, &QLineEdit::editingFinished, this, &TEnsembleForm::NameEdited);
  // activated is used because it comes only from the user. The setCurrentIndex calls in
  // ShowControls do not come back here as edits.
  connect(EnsembleKindComboBox, &QComboBox::activated, this, &TEnsembleForm::KindChosen);
  connect(EnsembleBaseComboBox, &QComboBox::activated, this, &TEnsembleForm::BaseChosen);
  connect(EnsembleSizeSpinBox, &QSpinBox::valueChanged, this, &TEnsembleForm::SizeEdited);
  // valueChanged also fires on setValue, which is why ShowControls blocks these boxes while it
  // fills them.
  connect(EnsembleSeedSpinBox, &QDoubleSpinBox::valueChanged, this, &TEnsembleForm::SeedEdited);
  connect(ImportTableButton, &QPushButton::clicked, this, &TEnsembleForm::ImportTableClick);
  connect(RemoveEnsembleButton, &QPushButton::clicked, this, &TEnsembleForm::RemoveEnsembleClick);
  return Page;
}

void TEnsembleForm::SetScenario(TPressureScenario* Scenarios) {
  // A null scenario pointer leaves the form as it is, because ShowEnsemble returns at once.
  FScenarios = Scenarios;
  ShowEnsemble();
}

void TEnsembleForm::SetPressureLabel(const QString& Label) {
  FChart->SetPressureLabel(Label);
}

void TEnsembleForm::ShowEnsemble() {
  if (!FScenarios)
    return;
  // The readout is set last, after AskForBands has set FWaitingFor, so it can say the bands are
  // being computed.
  ShowControls();
  FChart->SetYears(FScenarios->FirstYear(), FScenarios->LastYear());
  ShowScenarioLines();
  AskForBands();
  ShowReadout(nullptr);
}

void TEnsembleForm::ShowControls() {
  const std::optional<TEnsemble>& Shown = FScenarios->Ensemble();
  // The button for a new sampled ensemble is usable only when some scenario can be its base.
  const bool CanSample = DefaultEnsembleBase(*FScenarios).has_value();
  NewSampledEnsembleButton->setEnabled(CanSample);
  NewSampledEnsembleButton->setToolTip(
      CanSample ? QString("%1 futures drawn from the current scenario, each range at the "
                          "scenario's own value: widen the ranges to spread them.")
                      .arg(DefaultEnsembleSize)
                : QString(NoBaseText));
  FPages->setCurrentIndex(Shown ? 1 : 0);
  if (!Shown) {
    FChart->SetTitle(QString());
    return;
  }
  const TEnsemble& E = *Shown;
  FChart->SetTitle(OneLine(E.Name) + ": " + FuturesText(E.MemberCount()));
  // A name with line breaks shows them as spaces; it is only replaced when edited.
  if (EnsembleNameEdit->text() != OneLine(E.Name))
    EnsembleNameEdit->setText(OneLine(E.Name));
  const bool Sampled = E.Kind == TEnsembleKind::Sampled;
  // setCurrentIndex does not emit activated, so this does not reach KindChosen.
  EnsembleKindComboBox->setCurrentIndex(Sampled ? 0 : 1);
  SampledGroup->setVisible(Sampled);
  EnsembleMembersLabel->setVisible(!Sampled);
  ImportTableButton->setVisible(!Sampled);
  if (!Sampled) {
    EnsembleMembersLabel->setText(FuturesText(E.MemberCount()) + ", read from a table.");
    return;
  }
  {
    // The combo box is rebuilt with signals blocked. Each item carries its scenario index as data,
    // so findData locates the base, or gives -1 and leaves the placeholder.
    const QSignalBlocker Quiet(EnsembleBaseComboBox);
    EnsembleBaseComboBox->clear();
    for (const int S : EnsembleBaseChoices(*FScenarios))
      EnsembleBaseComboBox->addItem(OneLine(FScenarios->ScenarioName(S)), S);
    EnsembleBaseComboBox->setCurrentIndex(EnsembleBaseComboBox->findData(E.Base));
  }
  {
    const QSignalBlocker Quiet(EnsembleSizeSpinBox);
    // Without the blocker, this value would come back through SizeEdited as an edit of the
    // ensemble.
    EnsembleSizeSpinBox->setValue(E.Size);
  }
  {
    const QSignalBlocker Quiet(EnsembleSeedSpinBox);
    EnsembleSeedSpinBox->setValue(static_cast<double>(E.Seed));
  }
  // Each of the six fields shows its bound, in the order of Bounds.
  for (std::size_t B = 0; B < std::size(Bounds); ++B)
    FBoundEdits[B]->SetValue(EnsembleBound(E, Bounds[B]));
}

void TEnsembleForm::ShowScenarioLines() {
  std::vector<TFanScenarioLine> Lines;
  for (int S = 0; S < FScenarios->ScenarioCount(); ++S) {
    TFanScenarioLine& Line = Lines.emplace_back();
    // One line per scenario, in index order, with a point for each year from the project's first
    // year to its last.
    Line.Name = OneLine(FScenarios->ScenarioName(S));
    Line.Color = FScenarios->ScenarioColor(S);
    const TScenarioPressure Pressure = FScenarios->Pressure(S);
    for (int Year = FScenarios->FirstYear(); Year <= FScenarios->LastYear(); ++Year)
      Line.Points.append(QPointF(Year, Pressure.CalculateYValue(Year)));
  }
  FChart->ShowScenarios(Lines);
}

void TEnsembleForm::AskForBands() {
  // Without an ensemble, no job is kept, nothing is awaited and the chart is emptied, so the
  // readout line goes blank.
  if (!FScenarios->Ensemble()) {
    FJob.reset();
    FWaitingFor = 0;
    FFailure.clear();
    FChart->ShowBands({});
    return;
  }
  auto Job = std::make_shared<const TFanBandsJob>(FanBandsJobOf(*FScenarios));
  // A job equal to the last one submitted is not sent again, and whatever is awaited stays
  // awaited.
  if (FJob && *FJob == *Job)
    return;
  FJob = std::move(Job);
  FFailure.clear();
  // Submit's number is the one BandsArrived will accept; any earlier job's reply no longer matches
  // it.
  FWaitingFor = FWorker->Submit(FJob);
}

void TEnsembleForm::BandsArrived(std::uint64_t Number, std::vector<TFanBand> Bands,
                                 const QString& Failure) {
  // Bands of an ensemble edited since are dropped.
  if (Number != FWaitingFor)
    return;
  // Zero means nothing is awaited. It is cleared before ShowReadout, which reads it to choose
  // between the waiting text and the rest.
  FWaitingFor = 0;
  FFailure = Failure;
  // The default text is set before the bands, so that a readout the chart gives under the mouse
  // while taking them is the one left shown.
  ShowReadout(nullptr);
  // Under the mouse the chart reads out the new bands of its year.
  FChart->ShowBands(std::move(Bands));
}

void TEnsembleForm::ShowReadout(const TFanBand* Band) {
  QString Text;
  // The order of precedence: a band under the mouse, then no ensemble (empty), then waiting, then
  // a failure, then the hint.
  if (Band)
    Text = QString::fromStdString(FanBandReadout(*Band, UserDecimalSeparator(), "    "));
  else if (!FScenarios || !FScenarios->Ensemble())
    Text = QString();
  else if (FWaitingFor)
    Text = "Computing the bands of " + FuturesText(FScenarios->Ensemble()->MemberCount()) + "...";
  else if (!FFailure.isEmpty())
    Text = "The bands could not be computed: " + FFailure;
  else
    Text = "Point at a year to read its bands.";
  EnsembleReadout->setText(Text);
}

void TEnsembleForm::Changed(const QString& Step) {
  // Step reads like "renaming of ensemble 'Wet'". Without a callback set, the change is still made
  // but goes unreported.
  if (OnEnsembleChanged)
    OnEnsembleChanged(*this, Step);
}

QString TEnsembleForm::EnsembleQuoted() const {
  const std::optional<TEnsemble>& E = FScenarios->Ensemble();
  // The name is read at call time, so after a removal it would give empty quotes.
  return "ensemble '" + (E ? OneLine(E->Name) : QString()) + "'";
}

bool TEnsembleForm::PutEnsemble(std::optional<TEnsemble> Next, const QString& What) {
  // No ensemble to put, as when an import is cancelled or fails, means nothing changes and false
  // tells the caller so.
  if (!Next)
    return false;
  FScenarios->SetEnsemble(std::move(Next));
  // The quoted name comes from the ensemble just set, so a renaming reports the new name.
  Changed(What + EnsembleQuoted());
  return true;
}

void TEnsembleForm::NewSampledEnsembleClick() {
  // The new ensemble is named "Ensemble" and has DefaultEnsembleSize members.
  if (const std::optional<int> Base = DefaultEnsembleBase(*FScenarios))
    PutEnsemble(SampledEnsembleOf(*FScenarios, *Base, "Ensemble"), "addition of ");
}

void TEnsembleForm::NewTableEnsembleClick() {
  PutEnsemble(AskTable("Ensemble"), "import of ");
}

void TEnsembleForm::ImportTableClick() {
  // An imported table replaces the futures but keeps the ensemble's name.
  if (FScenarios->Ensemble())
    PutEnsemble(AskTable(FScenarios->Ensemble()->Name), "import of a table into ");
}

void TEnsembleForm::RemoveEnsembleClick() {
  if (!FScenarios->Ensemble())
    return;
  // The step text is built before the removal, while EnsembleQuoted can still read the name.
  const QString Step = "removal of " + EnsembleQuoted();
  FScenarios->SetEnsemble(std::nullopt);
  Changed(Step);
}

void TEnsembleForm::EditEnsemble(const QString& What, const std::function<void(TEnsemble&)>& Edit) {
  if (!FScenarios->Ensemble())
    return;
  TEnsemble Edited = *FScenarios->Ensemble();
  Edit(Edited);
  // An edit that changes nothing reports no change. An example is a spin box set to the value it
  // already had.
  if (Edited != *FScenarios->Ensemble())
    PutEnsemble(std::move(Edited), What);
}

void TEnsembleForm::NameEdited() {
  // A name with line breaks shows them as spaces: only a new text replaces it.
  if (!FScenarios->Ensemble() || EnsembleNameEdit->text() == OneLine(FScenarios->Ensemble()->Name))
    return;
  EditEnsemble("renaming of ",
               [this](TEnsemble& E) { E.Name = EnsembleNameEdit->text().toStdString(); });
}

void TEnsembleForm::KindChosen(int Index) {
  if (!FScenarios->Ensemble())
    return;
  const TEnsemble& Now = *FScenarios->Ensemble();
  const TEnsembleKind Kind = Index == 0 ? TEnsembleKind::Sampled : TEnsembleKind::Table;
  // Choosing the kind already shown does nothing.
  if (Kind == Now.Kind)
    return;
  std::optional<TEnsemble> Next;
  if (Kind == TEnsembleKind::Table) {
    // Switching to a table asks for a file. Switching to sampled draws from the default base. Both
    // keep the ensemble's name.
    Next = AskTable(Now.Name);
  } else if (const std::optional<int> Base = DefaultEnsembleBase(*FScenarios)) {
    Next = SampledEnsembleOf(*FScenarios, *Base, Now.Name);
  } else {
    QMessageBox::warning(this, "Ensemble", NoBaseText);
  }
  if (!PutEnsemble(std::move(Next), "change of the kind of "))
    ShowControls();
}

void TEnsembleForm::BaseChosen(int Index) {
  const QVariant Base = EnsembleBaseComboBox->itemData(Index);
  // An index without data, such as -1, gives an invalid QVariant and no edit.
  if (Base.isValid())
    EditEnsemble("change of the base of ", [&](TEnsemble& E) { E.Base = Base.toInt(); });
}

void TEnsembleForm::SizeEdited(int Value) {
  EditEnsemble("change of the size of ", [Value](TEnsemble& E) { E.Size = Value; });
}

void TEnsembleForm::SeedEdited(double Value) {
  EditEnsemble("change of the seed of ",
               [Value](TEnsemble& E) { E.Seed = static_cast<std::uint32_t>(Value); });
}

void TEnsembleForm::BoundEdited(TEnsembleBound Bound) {
  if (!FScenarios->Ensemble())
    return;
  TNumberEdit* Edit = FBoundEdits[static_cast<std::size_t>(Bound)];
  const double Current = EnsembleBound(*FScenarios->Ensemble(), Bound);
  // A bound read with more digits than the field shows stays as it is until edited.
  if (Edit->text() == TNumberEdit::FormatValue(Current))
    return;
  const std::optional<double> Value = TNumberEdit::TryParseText(Edit->text());
  std::string Refusal = Value ? std::string() : std::string("That is not a number.");
  // When the text is not a number, or SetEnsembleBound refuses the value, E stays equal to the
  // ensemble, so EditEnsemble puts nothing.
  EditEnsemble("change of the ranges of ", [&](TEnsemble& E) {
    if (Value)
      Refusal = SetEnsembleBound(E, Bound, *Value);
  });
  if (!Refusal.empty()) {
    // Put back first: the message takes the focus, and the field must not commit again.
    Edit->SetValue(Current);
    QMessageBox::warning(this, "Ensemble", QString::fromStdString(Refusal));
  }
}

std::optional<TEnsemble> TEnsembleForm::AskTable(const std::string& Name) {
  // The dialog opens in the folder of the table last chosen in this form, once there is one.
  QFileDialog Dialog(this, "Import table");
  Dialog.setObjectName("EnsembleTableDialog");
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.setAcceptMode(QFileDialog::AcceptOpen);
  Dialog.setFileMode(QFileDialog::ExistingFile);
  Dialog.setNameFilters({"tables [*.csv] (*.csv)", "all files [*.*] (*)"});
  if (!FTableFolder.isEmpty())
    Dialog.setDirectory(FTableFolder);
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
    return std::nullopt;
  const QString FileName = Dialog.selectedFiles().front();
  // The folder is remembered as soon as a file is chosen, even if that file then fails to read.
  FTableFolder = QFileInfo(FileName).absolutePath();
  std::string Bytes;
  TFileError Error;
  if (!ReadWholeFile(FileName.toStdString(), Bytes, Error)) {
    QMessageBox::warning(this, "Import table",
                         "Cannot read " + QString::fromStdString(Error.Message()));
    return std::nullopt;
  }
  TCsvEnsemble Table;
  TCsvError Refusal;
  if (!ReadCsvEnsemble(Bytes, Table, Refusal)) {
    QMessageBox::warning(this, "Import table",
                         "The table \"" + QFileInfo(FileName).fileName() +
                             "\" cannot be read: " + QString::fromStdString(CsvErrorText(Refusal)));
    return std::nullopt;
  }
  // The table ensemble keeps the default base, seed and ranges, which only a sampled ensemble
  // uses.
  TEnsemble Ensemble;
  Ensemble.Name = Name;
  Ensemble.Kind = TEnsembleKind::Table;
  Ensemble.Members = TTableMembers::FromCsv(std::move(Table));
  return Ensemble;
}
