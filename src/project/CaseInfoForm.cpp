// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaseInfoForm.h"

#include "widgets/NumberEdit.h"
#include "widgets/YearSpinEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Dialog that edits a bound TCaseSettings and writes each field change straight into it. The
// constructor builds the fields, lays them out and connects each change signal to a write. Those
// writes are skipped while no settings are bound or while ShowSettings fills the fields
// (FShowing). ShowSettings loads the values with the year bounds cleared and then sets the bounds
// again. ShowYearBounds keeps each year field bounded by the other's text. done() shows the
// clamped discount rate and settles typed years before closing. The getters read the settings; the
// setters go through the fields, so their changes follow the same path.
TCaseInfoForm::TCaseInfoForm(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle("Case Info");
  setObjectName("CaseInfoForm");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(340, 441);

  PressureLabelEdit = new QLineEdit(this);
  PressureLabelEdit->setObjectName("PressureLabelEdit");
  PressureRangeValueEdit = new TNumberEdit(this);
  PressureRangeValueEdit->setObjectName("PressureRangeValueEdit");
  AdvEditPressureUnits = new QLineEdit(this);
  AdvEditPressureUnits->setObjectName("AdvEditPressureUnits");
  AdvEditCostUnits = new QLineEdit(this);
  AdvEditCostUnits->setObjectName("AdvEditCostUnits");
  FirstYearEdit = new TYearSpinEdit(this);
  FirstYearEdit->setObjectName("FirstYearEdit");
  LastYearEdit = new TYearSpinEdit(this);
  LastYearEdit->setObjectName("LastYearEdit");
  // An emptied last year reads 0 and is raised to its bound; an emptied first year has no
  // lower bound, so it takes its previous value back.
  LastYearEdit->SetEmptyRule(TYearSpinEdit::TEmptyRule::ReadAsZero);
  PopulationRangeEdit = new TNumberEdit(this);
  PopulationRangeEdit->setObjectName("PopulationRangeEdit");
  AssetsRangeEdit = new TNumberEdit(this);
  AssetsRangeEdit->setObjectName("AssetsRangeEdit");
  DiscountRateEdit = new TNumberEdit(this, false);
  DiscountRateEdit->setObjectName("DiscountRateEdit");
  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  // Enter in any field presses OK and so closes the dialog through done().
  OKButton->setDefault(true);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(16, 16, 16, 16);
  Layout->setSpacing(6);
  Layout->addWidget(new QLabel("Give a label for the pressure", this));
  Layout->addWidget(PressureLabelEdit);
  Layout->addSpacing(8);
  Layout->addWidget(new QLabel("Give the approximate value for the pressure", this));
  auto* RangeRow = new QHBoxLayout;
  RangeRow->addWidget(PressureRangeValueEdit, 1);
  RangeRow->addSpacing(12);
  RangeRow->addWidget(new QLabel("Units", this));
  RangeRow->addWidget(AdvEditPressureUnits, 1);
  Layout->addLayout(RangeRow);
  Layout->addSpacing(8);
  auto* CostRow = new QHBoxLayout;
  CostRow->addStretch(1);
  CostRow->addWidget(new QLabel("Give units for costs analysis", this));
  AdvEditCostUnits->setFixedWidth(110);
  CostRow->addWidget(AdvEditCostUnits);
  Layout->addLayout(CostRow);
  Layout->addSpacing(8);
  auto* Years = new QGridLayout;
  Years->addWidget(new QLabel("First year of analysis", this), 0, 0);
  Years->addWidget(new QLabel("Last year of analysis", this), 0, 1);
  Years->addWidget(FirstYearEdit, 1, 0);
  Years->addWidget(LastYearEdit, 1, 1);
  Layout->addLayout(Years);
  Layout->addSpacing(8);
  auto* DiscountRow = new QHBoxLayout;
  DiscountRow->addStretch(1);
  DiscountRow->addWidget(new QLabel("Discount rate [%/year]", this));
  DiscountRateEdit->setFixedWidth(110);
  DiscountRateEdit->setToolTip(
      "Future costs are discounted to the first year by this rate, from 0 to 20");
  DiscountRow->addWidget(DiscountRateEdit);
  Layout->addLayout(DiscountRow);

  // Never shown: they change only by reading a project file.
  auto* Hidden = new QWidget(this);
  auto* HiddenLayout = new QVBoxLayout(Hidden);
  HiddenLayout->addWidget(
      new QLabel("Give approximate value for number of people affected", Hidden));
  HiddenLayout->addWidget(PopulationRangeEdit);
  HiddenLayout->addWidget(
      new QLabel("Give approximate value for maximum value for assets at risk", Hidden));
  HiddenLayout->addWidget(AssetsRangeEdit);
  Hidden->hide();

  Layout->addStretch(1);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  Buttons->addWidget(OKButton);
  Layout->addLayout(Buttons);

  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  // Write turns a settings action into a slot. The action runs only with settings bound and
  // outside ShowSettings, so a field filled from the settings does not write its shown value back.
  // PressureRangeValue shows max(held, 0.01), so without this guard a held 0 could be replaced by
  // 0.01.
  auto Write = [this](auto Action) {
    // The slot takes and ignores any signal arguments, so one wrapper fits textChanged(QString)
    // and ValueChanged alike; the action reads the widget itself.
    return [this, Action](auto&&...) {
      if (FSettings && !FShowing)
        Action(*FSettings);
    };
  };
  // The text fields are stored verbatim, blanks included.
  connect(PressureLabelEdit, &QLineEdit::textChanged, this, Write([this](TCaseSettings& S) {
            S.SetPressureLabel(PressureLabelEdit->text().toStdString());
          }));
  connect(AdvEditPressureUnits, &QLineEdit::textChanged, this, Write([this](TCaseSettings& S) {
            S.SetPressureUnits(AdvEditPressureUnits->text().toStdString());
          }));
  connect(AdvEditCostUnits, &QLineEdit::textChanged, this, Write([this](TCaseSettings& S) {
            S.SetCostUnits(AdvEditCostUnits->text().toStdString());
          }));
  // The settings round this value to two decimals and store 0 for a non-finite value, so the field
  // and the stored value can differ until ShowSettings runs.
  connect(PressureRangeValueEdit, &TNumberEdit::ValueChanged, this, Write([this](TCaseSettings& S) {
            S.SetPressureRangeValue(PressureRangeValueEdit->Value());
          }));
  connect(PopulationRangeEdit, &TNumberEdit::ValueChanged, this, Write([this](TCaseSettings& S) {
            S.SetPopulationRangeValue(PopulationRangeEdit->Value());
          }));
  connect(AssetsRangeEdit, &TNumberEdit::ValueChanged, this,
          Write([this](TCaseSettings& S) { S.SetAssetsRangeValue(AssetsRangeEdit->Value()); }));
  // The settings clamp the rate to 0..20 at once, while the field keeps the typed text until
  // done() shows the clamped value.
  connect(DiscountRateEdit, &TNumberEdit::ValueChanged, this,
          Write([this](TCaseSettings& S) { S.SetDiscountRate(DiscountRateEdit->Value()); }));

  // Each change of a year's text moves the other year's bound, also mid-typing.
  connect(FirstYearEdit, &TYearSpinEdit::YearTextChanged, this, [this](int Value) {
    // The unbounded setter keeps the year exactly as typed and moves only the other year's bound
    // in the settings.
    if (FSettings && !FShowing)
      FSettings->SetFirstYearUnbounded(Value);
    // This runs even with no settings bound or while showing, because the bounds come from the
    // fields' text and not from the settings.
    ShowYearBounds();
  });
  connect(LastYearEdit, &TYearSpinEdit::YearTextChanged, this, [this](int Value) {
    if (FSettings && !FShowing)
      FSettings->SetLastYearUnbounded(Value);
    ShowYearBounds();
  });
}

// The dialog stores only the pointer. A null pointer leaves the fields as they are, and every
// field write is then skipped.
void TCaseInfoForm::SetCaseSettings(TCaseSettings* Settings) {
  FSettings = Settings;
  ShowSettings();
}

void TCaseInfoForm::ShowSettings() {
  if (!FSettings)
    return;
  // FShowing is held for the whole fill, so Write and the year slots do not write the values being
  // shown back into the settings.
  FShowing = true;
  PressureLabelEdit->setText(QString::fromStdString(FSettings->PressureLabel()));
  PressureRangeValueEdit->SetValue(FSettings->PressureRangeValue());
  AdvEditPressureUnits->setText(QString::fromStdString(FSettings->PressureUnits()));
  AdvEditCostUnits->setText(QString::fromStdString(FSettings->CostUnits()));
  PopulationRangeEdit->SetValue(FSettings->PopulationRangeValue());
  AssetsRangeEdit->SetValue(FSettings->AssetsRangeValue());
  DiscountRateEdit->SetValue(FSettings->DiscountRate());
  // The bounds are cleared first so the loaded years are not held to bounds left from the previous
  // values.
  FirstYearEdit->SetLowerBound(std::nullopt);
  FirstYearEdit->SetUpperBound(std::nullopt);
  LastYearEdit->SetLowerBound(std::nullopt);
  LastYearEdit->SetUpperBound(std::nullopt);
  FirstYearEdit->SetBoundedValue(FSettings->FirstYear());
  LastYearEdit->SetBoundedValue(FSettings->LastYear());
  FShowing = false;
  // The bounds are set again from the loaded years; 2019 and 2100 give a first year of at most
  // 2095 and a last year of at least 2024.
  ShowYearBounds();
}

void TCaseInfoForm::ShowYearBounds() {
  // The bounds use the text being typed, so they follow each keystroke; with "2030" typed as the
  // last year, the first year can be at most 2025.
  FirstYearEdit->SetUpperBound(LastYearEdit->TextValue() - TCaseSettings::YearGap);
  LastYearEdit->SetLowerBound(FirstYearEdit->TextValue() + TCaseSettings::YearGap);
}

// accept() and reject() both end here, so the rate is corrected and the typed years are settled
// however the dialog closes.
void TCaseInfoForm::done(int Result) {
  // A rate typed outside 0..20 shows what it was brought to.
  if (FSettings)
    DiscountRateEdit->SetValue(FSettings->DiscountRate());
  // A typed year counts as left when the dialog closes, whichever way it closes. The field
  // typed in settles first: the other year's bound comes from its clamped value.
  TYearSpinEdit* Typed = LastYearEdit->HasTypedValue() ? LastYearEdit : FirstYearEdit;
  TYearSpinEdit* Other = Typed == LastYearEdit ? FirstYearEdit : LastYearEdit;
  Typed->SettleTypedValue();
  Other->SettleTypedValue();
  QDialog::done(Result);
}

// The getters read the settings, not the fields, and dereference FSettings without a check, so
// settings must be bound first.
QString TCaseInfoForm::PressureLabel() const {
  return QString::fromStdString(FSettings->PressureLabel());
}
// QLineEdit::setText emits textChanged, so this reaches the settings through the field's write
// slot, under the same guards.
void TCaseInfoForm::SetPressureLabel(const QString& Value) {
  PressureLabelEdit->setText(Value);
}
double TCaseInfoForm::PressureRangeValue() const {
  return FSettings->PressureRangeValue();
}
void TCaseInfoForm::SetPressureRangeValue(double Value) {
  PressureRangeValueEdit->SetValue(Value);
}
QString TCaseInfoForm::PressureUnits() const {
  return QString::fromStdString(FSettings->PressureUnits());
}
void TCaseInfoForm::SetPressureUnits(const QString& Value) {
  AdvEditPressureUnits->setText(Value);
}
QString TCaseInfoForm::CostUnits() const {
  return QString::fromStdString(FSettings->CostUnits());
}
void TCaseInfoForm::SetCostUnits(const QString& Value) {
  AdvEditCostUnits->setText(Value);
}
int TCaseInfoForm::FirstYear() const {
  return FSettings->FirstYear();
}
void TCaseInfoForm::SetFirstYear(int Value) {
  FirstYearEdit->SetBoundedValue(Value);
}
int TCaseInfoForm::LastYear() const {
  return FSettings->LastYear();
}
void TCaseInfoForm::SetLastYear(int Value) {
  LastYearEdit->SetBoundedValue(Value);
}
double TCaseInfoForm::PopulationRangeValue() const {
  return FSettings->PopulationRangeValue();
}
void TCaseInfoForm::SetPopulationRangeValue(double Value) {
  PopulationRangeEdit->SetValue(Value);
}
double TCaseInfoForm::AssetsRangeValue() const {
  return FSettings->AssetsRangeValue();
}
void TCaseInfoForm::SetAssetsRangeValue(double Value) {
  AssetsRangeEdit->SetValue(Value);
}
// No field shows this factor; it is read from and written to the settings directly.
int TCaseInfoForm::CummCostsFactor() const {
  return FSettings->CummCostsFactor();
}
void TCaseInfoForm::SetCummCostsFactor(int Value) {
  FSettings->SetCummCostsFactor(Value);
}
