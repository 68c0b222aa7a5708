// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddMeasureDialog.h"

#include "curves/CurveChartView.h"
#include "widgets/DialogLayout.h"
#include "widgets/NumberEdit.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace {

// Creates a label that wraps its text to the width the form gives it, so long prompts such as the
// cost questions take several lines instead of widening the fixed-size dialog.
QLabel* WrappedLabel(const QString& Text, QWidget* Parent) {
  auto* Label = new QLabel(Text, Parent);
  Label->setWordWrap(true);
  return Label;
}

} // namespace

// Builds three group boxes (general fields, costs and co-benefits) above the OK/Cancel row. It
// wires the year and trigger controls, then starts in a known state: year trigger, colour 0, and
// the OK button checked against the current years.
TAddMeasureDialog::TAddMeasureDialog(QWidget* Parent) : QDialog(Parent) {
  setObjectName("AddMeasureDialog");
  SetFixedDialogFrame(this, "Add Measure", 382, 588);

  auto* General = new QGroupBox("General", this);
  NameEdit = new QLineEdit(General);
  NameEdit->setObjectName("MeasureCaptionEdit");
  auto* SetColor = new QPushButton("Set Color", General);
  SetColor->setObjectName("SetColorButton");
  // Not auto-default, so it never becomes the dialog's default button: Enter, even after it had
  // focus, does not open the colour dialog.
  SetColor->setAutoDefault(false);
  ColorSwatch = new QLabel(General);
  ColorSwatch->setObjectName("ColorSwatch");
  ColorSwatch->setFixedSize(60, 24);
  ColorSwatch->setFrameShape(QFrame::Box);
  // The swatch paints the Window colour of its palette, which SetMeasureColor sets; without auto
  // fill the label would stay transparent.
  ColorSwatch->setAutoFillBackground(true);
  FirstYearEdit = new QSpinBox(General);
  FirstYearEdit->setObjectName("FirstYearEdit");
  LastYearEdit = new QSpinBox(General);
  LastYearEdit->setObjectName("LastYearEdit");
  // Qt spin boxes default to 0..99, which would clamp a preset year such as 2030 to 99. The full
  // int range keeps whatever the caller sets, and only UpdateOkButton judges the pair.
  for (QSpinBox* Spin : {FirstYearEdit, LastYearEdit})
    Spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  StartsComboBox = new QComboBox(General);
  StartsComboBox->setObjectName("StartsComboBox");
  StartsComboBox->addItems({"In the start year", "At the tipping point"});
  StartsComboBox->setToolTip("At the tipping point: the measure begins when the measures before "
                             "it no longer cope,\nthe lead time ahead, in each scenario when "
                             "that scenario needs it.");
  LeadTimeEdit = new QSpinBox(General);
  LeadTimeEdit->setObjectName("LeadTimeEdit");
  // The same upper limit the lead time row of the measures grid uses.
  LeadTimeEdit->setRange(0, 9998);
  CopingCapacityEdit = new TNumberEdit(General, false);
  CopingCapacityEdit->setObjectName("CopingCapacityEdit");
  ReductionSensitivityEdit = new TNumberEdit(General, false);
  ReductionSensitivityEdit->setObjectName("ReductionSensitivityEdit");
  DecreaseHazardEdit = new TNumberEdit(General, true);
  DecreaseHazardEdit->setObjectName("DecreaseHazardEdit");
  CopingCapacityLabel = WrappedLabel("Coping capacity", General);
  DecreaseHazardLabel = WrappedLabel("Decrease hazard ", General);

  auto* ColorRow = new QHBoxLayout;
  ColorRow->addWidget(SetColor);
  ColorRow->addWidget(ColorSwatch);
  ColorRow->addStretch(1);
  auto* GeneralForm = new QFormLayout(General);
  GeneralForm->addRow(WrappedLabel("Enter a name for the measure", General));
  GeneralForm->addRow(NameEdit);
  GeneralForm->addRow(ColorRow);
  GeneralForm->addRow("First year", FirstYearEdit);
  GeneralForm->addRow("Starts", StartsComboBox);
  GeneralForm->addRow("Lead time [years]", LeadTimeEdit);
  GeneralForm->addRow("Last year", LastYearEdit);
  GeneralForm->addRow(CopingCapacityLabel, CopingCapacityEdit);
  GeneralForm->addRow(WrappedLabel("Reduction in sensitivity  [%]", General),
                      ReductionSensitivityEdit);
  GeneralForm->addRow(DecreaseHazardLabel, DecreaseHazardEdit);

  auto* Costs = new QGroupBox("Cost structure", this);
  InvestmentEdit = new TNumberEdit(Costs, false);
  InvestmentEdit->setObjectName("InvestmentEdit");
  OperationalEdit = new TNumberEdit(Costs, false);
  OperationalEdit->setObjectName("OperationalEdit");
  InvestmentLabel = WrappedLabel("Enter investment costs for the measure", Costs);
  OperationalLabel = WrappedLabel("Enter operational (yearly) costs for the measure", Costs);
  auto* CostsForm = new QFormLayout(Costs);
  CostsForm->addRow(InvestmentLabel, InvestmentEdit);
  CostsForm->addRow(OperationalLabel, OperationalEdit);

  auto* CoBenefits = new QGroupBox("Co-Benefits", this);
  CoBenefitsEdit = new QSpinBox(CoBenefits);
  CoBenefitsEdit->setObjectName("CoBenefitsEdit");
  // Matches the -5..5 bounds the measures grid puts on co-benefits.
  CoBenefitsEdit->setRange(-5, 5);
  auto* CoBenefitsForm = new QFormLayout(CoBenefits);
  CoBenefitsForm->addRow("Co-benefits for measure", CoBenefitsEdit);

  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(General);
  Layout->addWidget(Costs);
  Layout->addWidget(CoBenefits);
  Layout->addStretch(1);
  Layout->addLayout(OkCancelRow(this, "CancelButton", "OKButton"));
  // Kept so UpdateOkButton can enable or disable it.
  OkButton = OkButtonOf(this);

  connect(SetColor, &QPushButton::clicked, this, &TAddMeasureDialog::SetColorClick);
  // Any change to either year re-checks whether OK may be pressed.
  connect(FirstYearEdit, &QSpinBox::valueChanged, this, &TAddMeasureDialog::UpdateOkButton);
  connect(LastYearEdit, &QSpinBox::valueChanged, this, &TAddMeasureDialog::UpdateOkButton);
  // Index 1 is "At the tipping point"; only then does a lead time apply, so the lead time field is
  // enabled for that index alone.
  connect(StartsComboBox, &QComboBox::currentIndexChanged, this,
          [this](int Index) { LeadTimeEdit->setEnabled(Index == 1); });
  // SetTrigger sets the lead time field's state directly, because setting the index the combo
  // already has (0) raises no currentIndexChanged.
  SetTrigger(TMeasureTrigger::Year);
  // Sets FColor and the swatch to colour 0, so they agree before any caller presets a colour.
  SetMeasureColor(0);
  // Both years start at 0, so OK begins disabled until the caller presets a valid span.
  UpdateOkButton();
}

QString TAddMeasureDialog::MeasureCaption() const {
  return NameEdit->text();
}
void TAddMeasureDialog::SetMeasureCaption(const QString& Value) {
  NameEdit->setText(Value);
}

// FColor is the value MeasureColor returns; the swatch only shows it.
void TAddMeasureDialog::SetMeasureColor(TColor Value) {
  FColor = Value;
  QPalette Palette = ColorSwatch->palette();
  Palette.setColor(QPalette::Window, ToQColor(Value));
  ColorSwatch->setPalette(Palette);
}

int TAddMeasureDialog::BeginYear() const {
  return FirstYearEdit->value();
}
void TAddMeasureDialog::SetBeginYear(int Value) {
  FirstYearEdit->setValue(Value);
}
int TAddMeasureDialog::EndYear() const {
  return LastYearEdit->value();
}
void TAddMeasureDialog::SetEndYear(int Value) {
  LastYearEdit->setValue(Value);
}
// Any index other than 1 reads as the year trigger.
TMeasureTrigger TAddMeasureDialog::Trigger() const {
  return StartsComboBox->currentIndex() == 1 ? TMeasureTrigger::Tipping : TMeasureTrigger::Year;
}
// Enables or disables the lead time field itself as well, since the combo raises no signal when
// the index does not change.
void TAddMeasureDialog::SetTrigger(TMeasureTrigger Value) {
  StartsComboBox->setCurrentIndex(Value == TMeasureTrigger::Tipping ? 1 : 0);
  LeadTimeEdit->setEnabled(Value == TMeasureTrigger::Tipping);
}
int TAddMeasureDialog::LeadTime() const {
  return LeadTimeEdit->value();
}
void TAddMeasureDialog::SetLeadTime(int Value) {
  LeadTimeEdit->setValue(Value);
}
double TAddMeasureDialog::CopingCapacity() const {
  return CopingCapacityEdit->Value();
}
void TAddMeasureDialog::SetCopingCapacity(double Value) {
  CopingCapacityEdit->SetValue(Value);
}
double TAddMeasureDialog::ReductionSensitivity() const {
  return ReductionSensitivityEdit->Value();
}
void TAddMeasureDialog::SetReductionSensitivity(double Value) {
  ReductionSensitivityEdit->SetValue(Value);
}
double TAddMeasureDialog::DecreaseHazard() const {
  return DecreaseHazardEdit->Value();
}
void TAddMeasureDialog::SetDecreaseHazard(double Value) {
  DecreaseHazardEdit->SetValue(Value);
}
double TAddMeasureDialog::Investment() const {
  return InvestmentEdit->Value();
}
void TAddMeasureDialog::SetInvestment(double Value) {
  InvestmentEdit->SetValue(Value);
}
double TAddMeasureDialog::Operational() const {
  return OperationalEdit->Value();
}
void TAddMeasureDialog::SetOperational(double Value) {
  OperationalEdit->SetValue(Value);
}
int TAddMeasureDialog::CoBenefits() const {
  return CoBenefitsEdit->value();
}
void TAddMeasureDialog::SetCoBenefits(int Value) {
  CoBenefitsEdit->setValue(Value);
}

// Replaces the whole label text each time, so calling it again with other units does not pile them
// up.
void TAddMeasureDialog::SetPressureUnitsLabel(const QString& Units) {
  CopingCapacityLabel->setText("Coping capacity " + Units);
  DecreaseHazardLabel->setText("Decrease hazard " + Units);
}

void TAddMeasureDialog::SetMoneyUnitsLabel(const QString& Units) {
  InvestmentLabel->setText("Enter investment costs for the measure " + Units);
  OperationalLabel->setText("Enter operational (yearly) costs for the measure " + Units);
}

// A cancelled dialog yields an invalid colour and leaves the current one. A chosen colour is
// stored from its red, green and blue only.
void TAddMeasureDialog::SetColorClick() {
  const QColor Chosen =
      QColorDialog::getColor(ToQColor(FColor), this, "Color", QColorDialog::DontUseNativeDialog);
  if (Chosen.isValid())
    SetMeasureColor(RGBColor(Chosen.red(), Chosen.green(), Chosen.blue()));
}

// OK needs the first year strictly before the last: 2030 and 2031 enable it, 2030 and 2030 do not.
void TAddMeasureDialog::UpdateOkButton() {
  OkButton->setEnabled(BeginYear() < EndYear());
}
