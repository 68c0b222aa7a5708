// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuresForm.h"

#include "MeasureAt.h"
#include "curves/CurveChartView.h"
#include "widgets/NumberEdit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

// The rows holding decimal values: they are edited as free text and parsed with TNumberEdit in
// PropertiesGridEditCellDone.
bool IsNumberRow(int Row) {
  return Row == TMeasuresForm::RowCopingCapacity || Row == TMeasuresForm::RowReductionSensitivity ||
         Row == TMeasuresForm::RowDecreaseHazard || Row == TMeasuresForm::RowInvestmentCosts ||
         Row == TMeasuresForm::RowOperationalCosts;
}

// The rows holding whole numbers: they get a TGridSpinEdit bounded by WholeRowBounds, and their
// text is parsed as an integer.
bool IsWholeRow(int Row) {
  return Row == TMeasuresForm::RowStartYear || Row == TMeasuresForm::RowLeadTime ||
         Row == TMeasuresForm::RowEndYear || Row == TMeasuresForm::RowCoBenefits;
}

// The longest lead time: the longest span of years a case may have.
constexpr long long MaxLeadTime = 9998;

QColor FromTColor(TColor Color) {
  return ToQColor(Color);
}

// Alpha is dropped: only red, green and blue go into the stored colour.
TColor ToTColor(const QColor& Color) {
  return RGBColor(Color.red(), Color.green(), Color.blue());
}

// The text every decimal cell shows. It is also used to round an edited value to what the grid
// shows.
QString FloatText(double Value) {
  return TNumberEdit::FormatValue(Value);
}

// The editor of each row of the properties grid; a finished edit goes back to the form.
class TPropertiesDelegate : public QStyledItemDelegate {
public:
  // Parented to the form, which owns it; it reads the form's shown measure and reports finished
  // edits back to it.
  TPropertiesDelegate(TMeasuresForm* Form) : QStyledItemDelegate(Form), FForm(Form) {}

  // Returning no editor keeps a cell closed. That covers the label column, the colour, active and
  // starts rows (which have a click handler or a cell widget), every cell while no measure is
  // shown, and cells ShowTrigger made read-only.
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&,
                        const QModelIndex& Index) const override {
    const TMeasure* M = FForm->ShownMeasure();
    const int Row = Index.row();
    if (!M || Index.column() != 1 || Row == TMeasuresForm::RowColor ||
        Row == TMeasuresForm::RowActive || Row == TMeasuresForm::RowStarts ||
        !(Index.flags() & Qt::ItemIsEditable))
      return nullptr;
    if (IsWholeRow(Row)) {
      // The bounds come from the measure each time, so the start stays below the end.
      const auto [Lower, Upper] = TMeasuresForm::WholeRowBounds(Row, *M);
      // Example: for a measure from 2030 to 2050, the arrows move the start year within
      // 1900..2049.
      return new TGridSpinEdit(Lower, Upper, Parent);
    }
    // Name and decimal rows take free text; PropertiesGridEditCellDone validates it.
    return new QLineEdit(Parent);
  }

  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override {
    const QString Text = Index.data().toString();
    // The spin box takes the cell text as a number; an empty or non-numeric cell gives 0.
    if (auto* Spin = qobject_cast<QSpinBox*>(Editor))
      Spin->setValue(Text.toInt());
    else if (auto* Line = qobject_cast<QLineEdit*>(Editor))
      Line->setText(Text);
  }

  void setModelData(QWidget* Editor, QAbstractItemModel* Model,
                    const QModelIndex& Index) const override {
    QString Text;
    if (auto* Spin = qobject_cast<QSpinBox*>(Editor)) {
      // Commits text still being typed, so the value written is the one on screen even if the spin
      // box has not yet taken it.
      Spin->interpretText();
      Text = QString::number(Spin->value());
    } else if (auto* Line = qobject_cast<QLineEdit*>(Editor)) {
      Text = Line->text();
    }
    // The raw text lands in the cell first. The form then parses it, stores it in the measure and
    // rewrites or restores the cell, so the grid ends up showing the measure's value.
    Model->setData(Index, Text);
    FForm->PropertiesGridEditCellDone(Index.column(), Index.row());
  }

private:
  TMeasuresForm* FForm;
};

} // namespace

// The bounds are kept only for stepping with the arrows or wheel in stepBy.
TGridSpinEdit::TGridSpinEdit(long long LowerBound, long long UpperBound, QWidget* Parent)
    : QSpinBox(Parent), FLowerBound(LowerBound), FUpperBound(UpperBound) {
  // The spin box itself takes any whole number: a bound of its own would change a value read
  // from a file as soon as the editor opens, and would refuse 2035 while it is typed.
  setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void TGridSpinEdit::stepBy(int Steps) {
  // With an empty range, e.g. start year bounds 1900..1899 for a measure ending in 1900, stepping
  // leaves the value alone.
  if (FLowerBound > FUpperBound)
    return;
  // Widened to long long so a step from the int limit does not overflow. A value outside the range
  // jumps into it: 2500 stepped up with an upper bound of 2200 becomes 2200.
  const long long Target =
      std::clamp(static_cast<long long>(value()) + Steps, FLowerBound, FUpperBound);
  setValue(static_cast<int>(Target));
  // Keeps the new value selected so typing replaces it.
  selectAll();
}

// Index 0 is the year trigger and 1 the tipping one, the mapping that ShowTrigger and
// PropertiesGridTriggerChange use.
const char* const TMeasuresForm::TriggerChoices[2] = {"In the start year", "At the tipping point"};

// The width that shows the label column and the whole trigger combo beside a vertical scrollbar,
// plus the grid frames and fixed paddings.
int TMeasuresForm::NeededWidth() const {
  const int Scrollbar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FGrid);
  const int Frames = 2 * FGrid->frameWidth() + 2 * 2 + 2 * 5 + 4;
  return Frames + FGrid->columnWidth(0) + TriggerComboBox->sizeHint().width() + Scrollbar;
}

// Widened to long long so end year - 1 and begin year + 1 cannot overflow for extreme years read
// from a file. Each pair is inclusive and keeps the start below the end: for 2030..2050 the start
// may be 1900..2049 and the end 2031..2200. Any other row (co-benefits) gets -5..5.
std::pair<long long, long long> TMeasuresForm::WholeRowBounds(int Row, const TMeasure& Measure) {
  if (Row == RowStartYear)
    return {1900, static_cast<long long>(Measure.MeasureEndYear()) - 1};
  if (Row == RowLeadTime)
    return {0, MaxLeadTime};
  if (Row == RowEndYear)
    return {static_cast<long long>(Measure.MeasureBeginYear()) + 1, 2200};
  return {-5, 5};
}

// Builds the alternatives list with its Add, Delete and Rename buttons above the measure group.
// The measure group's two-column grid shows one measure's properties, with each property's name in
// column 0.
TMeasuresForm::TMeasuresForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("MeasuresForm");

  auto* AlternativesGroup = new QGroupBox("Alternatives", this);
  AlternativesGroup->setFixedHeight(206);
  auto* AddAlternative = new QPushButton("Add", AlternativesGroup);
  AddAlternative->setObjectName("AddAlternativeButton");
  auto* DeleteAlternative = new QPushButton("Delete", AlternativesGroup);
  DeleteAlternative->setObjectName("DeleteAlternativeButton");
  auto* RenameAlternative = new QPushButton("Rename", AlternativesGroup);
  RenameAlternative->setObjectName("RenameAlternativeButton");
  auto* AlternativeButtons = new QHBoxLayout;
  AlternativeButtons->setSpacing(5);
  for (QPushButton* Button : {AddAlternative, DeleteAlternative, RenameAlternative}) {
    Button->setFixedSize(64, 31);
    AlternativeButtons->addWidget(Button);
  }
  AlternativeButtons->addStretch(1);
  AlternativesListBox = new QListWidget(AlternativesGroup);
  AlternativesListBox->setObjectName("AlternativesListBox");
  AlternativesListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* AlternativesLayout = new QVBoxLayout(AlternativesGroup);
  AlternativesLayout->setContentsMargins(5, 5, 5, 5);
  AlternativesLayout->addLayout(AlternativeButtons);
  AlternativesLayout->addWidget(AlternativesListBox);

  auto* MeasureGroup = new QGroupBox("Measure", this);
  auto* AddMeasure = new QPushButton("Add", MeasureGroup);
  AddMeasure->setObjectName("Button1");
  auto* DeleteMeasure = new QPushButton("Delete", MeasureGroup);
  DeleteMeasure->setObjectName("Button2");
  auto* MeasureButtons = new QHBoxLayout;
  for (QPushButton* Button : {AddMeasure, DeleteMeasure}) {
    Button->setFixedSize(105, 31);
    MeasureButtons->addWidget(Button);
  }
  MeasureButtons->addStretch(1);

  // Fourteen rows: the header row 0, then one row per property, in the order of the Row constants.
  FGrid = new QTableWidget(14, 2, MeasureGroup);
  FGrid->setObjectName("PropertiesGrid");
  FGrid->horizontalHeader()->hide();
  FGrid->verticalHeader()->hide();
  FGrid->verticalHeader()->setDefaultSectionSize(32);
  FGrid->setColumnWidth(0, 126);
  FGrid->horizontalHeader()->setStretchLastSection(true);
  // Any trigger, a single click included, opens the delegate's editor.
  FGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setItemDelegate(new TPropertiesDelegate(this));
  const char* Headers[] = {"Property",
                           "Name",
                           "Color",
                           "Coping Capacity",
                           "Reduction Sensitivity [%]",
                           "Decrease Hazard",
                           "Start year",
                           "Starts",
                           "Lead time [years]",
                           "End year",
                           "Investment costs",
                           "Operational costs",
                           "Co-benefits",
                           "Active"};
  const QBrush HeaderBrush = palette().button();
  for (int Row = 0; Row < 14; ++Row) {
    for (int Col = 0; Col < 2; ++Col) {
      auto* Item = new QTableWidgetItem;
      // The label column and the header row are enabled only, neither selectable nor editable, and
      // painted like buttons so they read as headers.
      if (Col == 0 || Row == 0) {
        Item->setFlags(Qt::ItemIsEnabled);
        Item->setBackground(HeaderBrush);
      }
      FGrid->setItem(Row, Col, Item);
    }
    FGrid->item(Row, 0)->setText(Headers[Row]);
  }
  FGrid->item(0, 1)->setText("Value");
  ActiveCheckBox = new QCheckBox(FGrid);
  ActiveCheckBox->setObjectName("ActiveCheckBox");
  // The active and starts rows are edited through these cell widgets rather than through delegate
  // editors.
  FGrid->setCellWidget(RowActive, 1, ActiveCheckBox);
  TriggerComboBox = new QComboBox(FGrid);
  TriggerComboBox->setObjectName("TriggerComboBox");
  for (const char* Choice : TriggerChoices)
    TriggerComboBox->addItem(Choice);
  TriggerComboBox->setToolTip("In the start year: the measure begins in its start year.\n"
                              "At the tipping point: it begins when the measures before it no "
                              "longer cope,\nthe lead time ahead, in each scenario when that "
                              "scenario needs it.");
  FGrid->setCellWidget(RowStarts, 1, TriggerComboBox);
  auto* MeasureLayout = new QVBoxLayout(MeasureGroup);
  MeasureLayout->setContentsMargins(5, 5, 5, 5);
  MeasureLayout->addLayout(MeasureButtons);
  MeasureLayout->addWidget(FGrid);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(2, 2, 2, 2);
  Layout->addWidget(AlternativesGroup);
  Layout->addWidget(MeasureGroup, 1);

  connect(AddAlternative, &QPushButton::clicked, this, &TMeasuresForm::AddAlternativeActionExecute);
  connect(DeleteAlternative, &QPushButton::clicked, this,
          &TMeasuresForm::DeleteAlternativeActionExecute);
  connect(RenameAlternative, &QPushButton::clicked, this,
          &TMeasuresForm::RenameAlternativeActionExecute);
  // A row chosen with the mouse or the arrow keys selects the alternative; a click on the
  // selected row reports it again.
  AlternativesListBox->viewport()->installEventFilter(this);
  // Any row change, by mouse or arrow keys, marks that this press already selected a row, then
  // reports the selection.
  connect(AlternativesListBox, &QListWidget::currentRowChanged, this, [this](int Row) {
    // The program's own selections block the list's signals.
    if (Row < 0)
      return;
    FPressChangedRow = true;
    AlternativesListBoxClick();
  });
  // A click reports the selection again only when its press did not change the row. A new row is
  // therefore reported once, and a click on the current row still re-reports it.
  connect(AlternativesListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
    if (!FPressChangedRow)
      AlternativesListBoxClick();
    FPressChangedRow = false;
  });
  connect(AddMeasure, &QPushButton::clicked, this, [this] {
    if (OnAddMeasureClicked)
      OnAddMeasureClicked(*this);
  });
  connect(DeleteMeasure, &QPushButton::clicked, this, [this] {
    if (OnDeleteMeasureClicked)
      OnDeleteMeasureClicked(*this);
  });
  // The colour cell has no editor; clicking its value opens the colour picker.
  connect(FGrid, &QTableWidget::cellClicked, this, [this](int Row, int Col) {
    if (Row == RowColor && Col == 1)
      PickColor();
  });
  connect(ActiveCheckBox, &QCheckBox::toggled, this, [this](bool State) {
    // FShowing is set while ShowMeasureParams fills the grid, so its setChecked does not write
    // back to the measure.
    if (!FShowing)
      PropertiesGridCheckBoxClick(1, RowActive, State);
  });
  // activated fires on user choices only; the FShowing guard covers the rest.
  connect(TriggerComboBox, &QComboBox::activated, this, [this](int Choice) {
    if (!FShowing)
      PropertiesGridTriggerChange(Choice);
  });
  // FAlternatives is still null here, so the grid starts disabled and shows "[none]".
  ShowMeasureParams(-1);
}

// ShowAlternatives reads the set straight away, so Alternatives must not be null. The unit
// providers are kept and called each time the labels are shown, so later unit changes appear at
// the next show.
void TMeasuresForm::SetAlternatives(TAlternatives* Alternatives, TUnitsText PressureUnits,
                                    TUnitsText MoneyUnits) {
  FAlternatives = Alternatives;
  FPressureUnits = std::move(PressureUnits);
  FMoneyUnits = std::move(MoneyUnits);
  ShowAlternatives();
  ShowMeasureParams(-1);
}

bool TMeasuresForm::eventFilter(QObject* Watched, QEvent* Event) {
  // Every press in the list clears the flag before the list handles it and may change the current
  // row; the filter never consumes the event.
  if (Watched == AlternativesListBox->viewport() && Event->type() == QEvent::MouseButtonPress)
    FPressChangedRow = false;
  return QWidget::eventFilter(Watched, Event);
}

void TMeasuresForm::ShowAlternatives() {
  // Blocking signals keeps clear, addItems and setCurrentRow from raising currentRowChanged, and
  // so from calling AlternativesListBoxClick.
  const QSignalBlocker Filling(AlternativesListBox);
  AlternativesListBox->clear();
  QStringList Names;
  Names.reserve(FAlternatives->AlternativesCount());
  for (int I = 0; I < FAlternatives->AlternativesCount(); ++I)
    Names.append(AlternativeName(I));
  // In one insertion: a thousand alternatives added one by one are a thousand.
  AlternativesListBox->addItems(Names);
  // An index of -1 leaves no row selected.
  AlternativesListBox->setCurrentRow(FAlternatives->CurrentAlternativeIndex());
}

QString TMeasuresForm::AlternativeName(int Index) const {
  return QString::fromStdString(FAlternatives->AlternativeName(Index));
}

// The model turns an invalid index into -1, and the list shows what the model kept, without
// raising OnAlternativeIndexChanged.
void TMeasuresForm::SetCurrentAlternativeIndex(int Index) {
  FAlternatives->SetCurrentAlternativeIndex(Index);
  const QSignalBlocker Filling(AlternativesListBox);
  AlternativesListBox->setCurrentRow(FAlternatives->CurrentAlternativeIndex());
}

TMeasureList* TMeasuresForm::CurrentAlternativeMeasureList() const {
  // Null when no set is bound or nothing is selected.
  return FAlternatives ? FAlternatives->CurrentAlternativeMeasureList() : nullptr;
}

QString TMeasuresForm::PressureUnits() const {
  // Empty when no units provider was given; the row label then ends in a bare line break.
  return FPressureUnits ? FPressureUnits() : QString();
}

QString TMeasuresForm::MoneyUnitsLabel() const {
  return FMoneyUnits ? FMoneyUnits() : QString();
}

void TMeasuresForm::SetCellText(int Row, const QString& Text) {
  FGrid->item(Row, 1)->setText(Text);
}

// Looked up afresh each time, so after measures are added or removed an index past the end gives
// null rather than a stale measure.
TMeasure* TMeasuresForm::ShownMeasure() const {
  return MeasureAt(CurrentAlternativeMeasureList(), FMeasureIndex);
}

// Unit labels are refreshed on every call, so a change of units shows at the next call. An index
// that names no measure becomes -1, disables the grid and blanks the value cells.
void TMeasuresForm::ShowMeasureParams(int Index) {
  FShowing = true;
  FGrid->item(RowCopingCapacity, 0)->setText("Coping Capacity\n" + PressureUnits());
  FGrid->item(RowDecreaseHazard, 0)->setText("Decrease Hazard\n" + PressureUnits());
  FGrid->item(RowInvestmentCosts, 0)->setText("Investment costs\n" + MoneyUnitsLabel());
  FGrid->item(RowOperationalCosts, 0)->setText("Operational costs\n" + MoneyUnitsLabel());
  FMeasureIndex = Index;
  const TMeasure* Measure = ShownMeasure();
  if (!Measure)
    FMeasureIndex = -1;
  FGrid->setEnabled(Measure != nullptr);
  if (Measure) {
    const TMeasure& M = *Measure;
    SetCellText(RowName, QString::fromStdString(M.MeasureCaption()));
    // The colour row shows only its background.
    SetCellText(RowColor, QString());
    FGrid->item(RowColor, 1)->setBackground(FromTColor(M.MeasureColor()));
    SetCellText(RowCopingCapacity, FloatText(M.MeasureCopingCapacity()));
    SetCellText(RowReductionSensitivity, FloatText(M.MeasureReductionSensitivity()));
    SetCellText(RowDecreaseHazard, FloatText(M.MeasureDecreaseHazard()));
    SetCellText(RowStartYear, QString::number(M.MeasureBeginYear()));
    SetCellText(RowEndYear, QString::number(M.MeasureEndYear()));
    // Runs after the start year text is set, so for a tipping measure it replaces the stored year
    // with the resolved one.
    ShowTrigger();
    SetCellText(RowInvestmentCosts, FloatText(M.MeasureInvestmentCosts()));
    SetCellText(RowOperationalCosts, FloatText(M.MeasureOperationCosts()));
    SetCellText(RowCoBenefits, QString::number(M.MeasureCoBenefits()));
    ActiveCheckBox->setChecked(M.MeasureActive());
  } else {
    SetCellText(RowName, "[none]");
    SetCellText(RowColor, QString());
    // The grid's base colour stands for no colour.
    FGrid->item(RowColor, 1)->setBackground(FGrid->palette().base());
    // Blanks each value cell from coping capacity through co-benefits. The active check box keeps
    // its last state, inside the disabled grid.
    for (int Row = RowCopingCapacity; Row <= RowCoBenefits; ++Row)
      SetCellText(Row, QString());
    ShowTrigger();
  }
  FShowing = false;
}

std::optional<std::int32_t> TMeasuresForm::ResolvedBeginYear() const {
  const TMeasureList* List = CurrentAlternativeMeasureList();
  // Evaluated only when a provider exists and an alternative is selected; the provider may itself
  // return none.
  const std::optional<TEvaluatedMeasures> Evaluated =
      EvaluatedMeasuresProvider && List ? EvaluatedMeasuresProvider() : std::nullopt;
  // The index must fall inside the evaluated list as well as the alternative's own list.
  if (!ShownMeasure() || !Evaluated || FMeasureIndex >= static_cast<int>(Evaluated->List().size()))
    return std::nullopt;
  // The year the evaluation begins the measure, or NeverBegins when it is never needed.
  return Evaluated->BeginYear(static_cast<std::size_t>(FMeasureIndex));
}

void TMeasuresForm::ShowTrigger() {
  TMeasure* const Shown = ShownMeasure();
  QTableWidgetItem* Start = FGrid->item(RowStartYear, 1);
  QTableWidgetItem* Lead = FGrid->item(RowLeadTime, 1);
  // With no measure shown, everything below takes the year-trigger path.
  const bool Tipping = Shown && Shown->IsTippingTriggered();
  TriggerComboBox->setCurrentIndex(Tipping ? 1 : 0);
  TriggerComboBox->setEnabled(Shown != nullptr);
  const Qt::ItemFlags Editable = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  // Where a tipping measure begins is the scenario's to say: the start year only shows it.
  Start->setFlags(Tipping ? Editable & ~Qt::ItemIsEditable : Editable);
  // Under the year trigger the lead time cell is selectable but not enabled, so it greys out and
  // the delegate opens no editor on it.
  Lead->setFlags(Tipping ? Editable : Qt::ItemIsSelectable);
  Start->setToolTip(QString());
  // The lead time shows only for a tipping measure; otherwise the cell is blank.
  SetCellText(RowLeadTime, Tipping ? QString::number(Shown->MeasureLeadTime()) : QString());
  if (!Tipping)
    return;
  const std::optional<std::int32_t> Begin = ResolvedBeginYear();
  const QString Scenario = ScenarioNameProvider ? ScenarioNameProvider() : QString();
  // Without a resolution (no provider, no selection, or the provider gave none) the start year
  // cell is left blank.
  if (!Begin) {
    SetCellText(RowStartYear, QString());
    return;
  }
  // NeverBegins shows as "not needed", otherwise the resolved year. For example, 2042 with a lead
  // time of 8 means the measures before it tip in 2050.
  SetCellText(RowStartYear,
              *Begin == NeverBegins ? QString("not needed") : QString::number(*Begin));
  Start->setToolTip((*Begin == NeverBegins
                         ? "Not needed under the scenario '" + Scenario +
                               "': the measures before it cope throughout."
                         : "Begins in " + QString::number(*Begin) + " under the scenario '" +
                               Scenario + "': " + QString::number(Shown->MeasureLeadTime()) +
                               " years before the measures before it tip.") +
                    "\nSet by the tipping point; choose 'In the start year' to set it yourself.");
}

void TMeasuresForm::PropertiesGridTriggerChange(int Choice) {
  TMeasure* const Shown = ShownMeasure();
  // Only the two combo indexes are taken, and choosing the current trigger again does nothing.
  if (!Shown || Choice < 0 || Choice > 1)
    return;
  const TMeasureTrigger Trigger = Choice == 1 ? TMeasureTrigger::Tipping : TMeasureTrigger::Year;
  if (Trigger == Shown->MeasureTrigger())
    return;
  if (Trigger == TMeasureTrigger::Year) {
    // Where it begins now, unless it is in no year's period: then its own years stay.
    const std::optional<std::int32_t> Begin = ResolvedBeginYear();
    // Example: with a stored start of 2030, a resolved 2042 and an end year of 2060, the start
    // becomes 2042. A resolved 2070 past the end, or "not needed", keeps 2030.
    if (Begin && *Begin != NeverBegins && *Begin <= Shown->MeasureEndYear())
      Shown->SetMeasureBeginYear(*Begin);
    // A year-triggered measure has no lead time, in the file or here.
    Shown->SetMeasureLeadTime(0);
  }
  // Switching to tipping keeps the stored start year and lead time; the resolution decides where
  // the measure begins.
  Shown->SetMeasureTrigger(Trigger);
  // Re-shows the whole grid so the start year, the lead time flags and the tooltip follow the new
  // trigger, then notifies.
  ShowMeasureParams(FMeasureIndex);
  RaiseAfterMeasureChanged();
}

void TMeasuresForm::RaiseAfterMeasureChanged() {
  // Listeners get the measure as changed; it is null only when nothing is shown.
  if (OnAfterMeasureChanged)
    OnAfterMeasureChanged(*this, ShownMeasure());
}

void TMeasuresForm::PropertiesGridEditCellDone(int ACol, int ARow) {
  TMeasure* const Edited = ShownMeasure();
  // Only value-column edits of the rows from name through co-benefits, with a measure shown, go
  // on; the active row has its own handler.
  if (!Edited || ACol != 1 || ARow < RowName || ARow > RowCoBenefits)
    return;
  TMeasure& M = *Edited;
  // What the trigger leaves read-only; the choice of trigger has a control of its own.
  if (ARow == RowStarts || (ARow == RowStartYear && M.IsTippingTriggered()) ||
      (ARow == RowLeadTime && !M.IsTippingTriggered())) {
    // setModelData already wrote the typed text into a read-only cell; re-showing restores the
    // measure's value.
    ShowMeasureParams(FMeasureIndex);
    return;
  }
  // The text setModelData just stored in the cell.
  const QString Text = FGrid->item(ARow, 1)->text();
  bool Changed = false;
  if (ARow == RowName) {
    const std::string Caption = Text.toStdString();
    Changed = Caption != M.MeasureCaption();
    if (Changed)
      M.SetMeasureCaption(Caption);
  } else if (ARow == RowColor) {
    // PickColor puts the chosen colour into the cell's background before calling this, which is
    // where it is read.
    const TColor Color = ToTColor(FGrid->item(RowColor, 1)->background().color());
    Changed = Color != M.MeasureColor();
    if (Changed)
      M.SetMeasureColor(Color);
  } else if (IsNumberRow(ARow)) {
    const std::optional<double> Value = TNumberEdit::TryParseText(Text);
    // A failed parse restores the cell from the measure before reporting, so the grid never keeps
    // the rejected text.
    if (!Value) {
      ShowMeasureParams(FMeasureIndex);
      QMessageBox::critical(this, window()->windowTitle(),
                            "'" + Text + "' is not a valid floating point value");
      return;
    }
    // Member pointers let one path read and write whichever decimal property the row holds; the
    // default branch is the operational costs row, the last decimal row.
    double (TMeasure::*Get)() const = nullptr;
    void (TMeasure::*Set)(double) = nullptr;
    switch (ARow) {
    case RowCopingCapacity:
      Get = &TMeasure::MeasureCopingCapacity;
      Set = &TMeasure::SetMeasureCopingCapacity;
      break;
    case RowReductionSensitivity:
      Get = &TMeasure::MeasureReductionSensitivity;
      Set = &TMeasure::SetMeasureReductionSensitivity;
      break;
    case RowDecreaseHazard:
      Get = &TMeasure::MeasureDecreaseHazard;
      Set = &TMeasure::SetMeasureDecreaseHazard;
      break;
    case RowInvestmentCosts:
      Get = &TMeasure::MeasureInvestmentCosts;
      Set = &TMeasure::SetMeasureInvestmentCosts;
      break;
    default:
      Get = &TMeasure::MeasureOperationCosts;
      Set = &TMeasure::SetMeasureOperationCosts;
    }
    // The value counts as shown, two decimals, as the grid shows it.
    const double Shown = TNumberEdit::ParseText(FloatText(*Value));
    Changed = Shown != (M.*Get)();
    if (Changed)
      (M.*Set)(Shown);
    // The cell ends up showing the stored value, formatted, even when nothing changed.
    SetCellText(ARow, FloatText((M.*Get)()));
  } else {
    bool Ok = false;
    // Surrounding spaces are allowed; other text, or a number beyond the int range, fails.
    const int Value = Text.trimmed().toInt(&Ok);
    if (!Ok) {
      ShowMeasureParams(FMeasureIndex);
      QMessageBox::critical(this, window()->windowTitle(),
                            "'" + Text + "' is not a valid integer value");
      return;
    }
    // Chosen the same way as the decimal ones: start year, lead time, end year, else co-benefits.
    std::int32_t (TMeasure::*Get)() const = ARow == RowStartYear  ? &TMeasure::MeasureBeginYear
                                            : ARow == RowLeadTime ? &TMeasure::MeasureLeadTime
                                            : ARow == RowEndYear  ? &TMeasure::MeasureEndYear
                                                                  : &TMeasure::MeasureCoBenefits;
    void (TMeasure::*Set)(std::int32_t) = ARow == RowStartYear  ? &TMeasure::SetMeasureBeginYear
                                          : ARow == RowLeadTime ? &TMeasure::SetMeasureLeadTime
                                          : ARow == RowEndYear  ? &TMeasure::SetMeasureEndYear
                                                                : &TMeasure::SetMeasureCoBenefits;
    // An unchanged value returns before the bounds apply, so a value read from a file that breaks
    // them stays until it is edited.
    if (Value == (M.*Get)())
      return;
    // Only a changed value is brought into the bounds: one read from a file stays as it is.
    const auto [Lower, Upper] = WholeRowBounds(ARow, M);
    // An empty range, e.g. start year bounds 1900..1899 for a measure ending in 1900, rejects any
    // new value.
    if (Lower > Upper) {
      ShowMeasureParams(FMeasureIndex);
      QMessageBox::critical(this, window()->windowTitle(),
                            "'" + Text + "' is not a valid integer value");
      return;
    }
    // Example: a measure from 2030 to 2050 given an end year of 2020 gets 2031, its lower bound;
    // one given 2300 gets 2200.
    const auto Bounded = static_cast<std::int32_t>(std::clamp<long long>(Value, Lower, Upper));
    Changed = Bounded != (M.*Get)();
    if (Changed)
      (M.*Set)(Bounded);
    // The cell shows the clamped stored value, not the typed one.
    SetCellText(ARow, QString::number((M.*Get)()));
  }
  // Listeners hear of an edit only when the measure actually changed.
  if (Changed)
    RaiseAfterMeasureChanged();
}

// Column and row are ignored, since only the active row has a check box; an unchanged state raises
// nothing.
void TMeasuresForm::PropertiesGridCheckBoxClick(int /*ACol*/, int /*ARow*/, bool State) {
  TMeasure* const Shown = ShownMeasure();
  if (!Shown || State == Shown->MeasureActive())
    return;
  Shown->SetMeasureActive(State);
  RaiseAfterMeasureChanged();
}

void TMeasuresForm::PickColor() {
  TMeasure* const Shown = ShownMeasure();
  if (!Shown)
    return;
  const QColor Chosen = QColorDialog::getColor(FromTColor(Shown->MeasureColor()), this, "Color",
                                               QColorDialog::DontUseNativeDialog);
  if (!Chosen.isValid())
    return;
  // The background is set first because PropertiesGridEditCellDone reads the colour from the cell.
  // A cancelled picker gives an invalid colour, and nothing is stored.
  FGrid->item(RowColor, 1)->setBackground(Chosen);
  PropertiesGridEditCellDone(1, RowColor);
}

void TMeasuresForm::AlternativesListBoxClick() {
  // The model takes the list's current row, which after a click is the clicked one; an invalid row
  // clears the selection.
  FAlternatives->SetCurrentAlternativeIndex(AlternativesListBox->currentRow());
  if (OnAlternativeIndexChanged)
    OnAlternativeIndexChanged(*this);
}

QString TMeasuresForm::AskAlternativeName(const QString& Proposal) {
  QInputDialog Prompt(this);
  Prompt.setObjectName("AlternativeNamePrompt");
  // Clearing NoButtons keeps OK and Cancel on the prompt.
  Prompt.setOption(QInputDialog::NoButtons, false);
  Prompt.setWindowTitle("Enter a name for the alternative");
  Prompt.setLabelText("Name");
  Prompt.setTextValue(Proposal);
  // Cancel returns the proposal unchanged, so callers get the same result as when it is accepted
  // as proposed.
  return Prompt.exec() == QDialog::Accepted ? Prompt.textValue() : Proposal;
}

// Listeners hear the count change before the index change; every add or delete raises both.
void TMeasuresForm::RaiseCountThenIndex() {
  if (OnAlternativeCountChanged)
    OnAlternativeCountChanged(*this);
  if (OnAlternativeIndexChanged)
    OnAlternativeIndexChanged(*this);
}

void TMeasuresForm::AddAlternativeActionExecute() {
  // The proposal counts the alternatives present: with two it is "New alternative2". A cancelled
  // prompt keeps that proposal and adds it; only an emptied name adds nothing.
  const QString Name =
      AskAlternativeName("New alternative" + QString::number(FAlternatives->AlternativesCount()));
  if (Name.isEmpty())
    return;
  // The model selects the new alternative, the refill shows it selected, and the grid is cleared.
  FAlternatives->AddAlternative(Name.toStdString());
  ShowAlternatives();
  ShowMeasureParams(-1);
  RaiseCountThenIndex();
}

void TMeasuresForm::DeleteAlternativeActionExecute() {
  const int Index = FAlternatives->CurrentAlternativeIndex();
  // With nothing selected, or only one alternative left, the delete is refused, so at least one
  // alternative remains.
  if (Index < 0 || FAlternatives->AlternativesCount() < 2)
    return;
  // Cleared before the erase, so the grid keeps no index into the alternative being removed.
  ShowMeasureParams(-1);
  FAlternatives->DeleteAlternative(Index);
  // After the delete the first alternative is selected, whichever one was removed.
  FAlternatives->SetCurrentAlternativeIndex(0);
  ShowAlternatives();
  RaiseCountThenIndex();
}

void TMeasuresForm::RenameAlternativeActionExecute() {
  const int Index = FAlternatives->CurrentAlternativeIndex();
  if (Index < 0)
    return;
  const QString Name = AskAlternativeName(AlternativeName(Index));
  // The name is taken as the prompt returns it, unchanged on cancel. Only this item's text is
  // updated instead of refilling the list.
  FAlternatives->SetAlternativeName(Index, Name.toStdString());
  AlternativesListBox->item(Index)->setText(Name);
  if (OnAlternativeRenamed)
    OnAlternativeRenamed(*this);
}
