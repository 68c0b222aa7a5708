// SPDX-License-Identifier: GPL-3.0-or-later
#include "PressuresValueDialog.h"

#include "widgets/DialogLayout.h"
#include "widgets/NumberEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds three rows of a year label and a number edit, with the checkbox and the OK and Cancel row
// below; the labels get their text only in UpdateLabels at the end, once all three exist.
TPressuresValueDialog::TPressuresValueDialog(QWidget* Parent) : QDialog(Parent) {
  setObjectName("PressuresValueDialog");
  SetFixedDialogFrame(this, "Pressures Values", 309, 218);
  auto* Form = new QFormLayout;
  // Pointers to the members, so one loop can create and wire the three rows in the same way.
  TNumberEdit** Edits[] = {&EditValue1, &EditValue2, &EditValue3};
  QLabel** Labels[] = {&Label1, &Label2, &Label3};
  for (int I = 0; I < 3; ++I) {
    *Edits[I] = new TNumberEdit(this, false);
    (*Edits[I])->setObjectName(QString("EditValue%1").arg(I + 1));
    *Labels[I] = new QLabel(this);
    (*Labels[I])->setBuddy(*Edits[I]);
    Form->addRow(*Labels[I], *Edits[I]);
    // Any change to one of the three values checks OK again.
    connect(*Edits[I], &TNumberEdit::ValueChanged, this, &TPressuresValueDialog::UpdateOkButton);
  }
  CheckBox1 = new QCheckBox("Adjust Chart Y-Axis min-max", this);
  CheckBox1->setObjectName("CheckBox1");

  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Form);
  Layout->addWidget(CheckBox1);
  Layout->addStretch(1);
  Layout->addLayout(OkCancelRow(this, "Button2", "Button1"));
  // Button1 must be found before UpdateOkButton runs, since it enables or disables this button.
  Button1 = OkButtonOf(this);
  UpdateLabels();
  UpdateOkButton();
}

double TPressuresValueDialog::Value1() const {
  return EditValue1->Value();
}
void TPressuresValueDialog::SetValue1(double Value) {
  EditValue1->SetValue(Value);
}
double TPressuresValueDialog::Value2() const {
  return EditValue2->Value();
}
void TPressuresValueDialog::SetValue2(double Value) {
  EditValue2->SetValue(Value);
}
double TPressuresValueDialog::Value3() const {
  return EditValue3->Value();
}
void TPressuresValueDialog::SetValue3(double Value) {
  EditValue3->SetValue(Value);
}
bool TPressuresValueDialog::AdjustYAxis() const {
  return CheckBox1->isChecked();
}
void TPressuresValueDialog::SetAdjustYAxis(bool Value) {
  CheckBox1->setChecked(Value);
}

void TPressuresValueDialog::SetFirstYear(int Value) {
  FFirstYear = Value;
  UpdateLabels();
}

void TPressuresValueDialog::SetLastYear(int Value) {
  FLastYear = Value;
  UpdateLabels();
}

void TPressuresValueDialog::UpdateLabels() {
  // Summed as long long, so adding two large years cannot overflow int; integer division
  // truncates, so 2019 and 2100 give 2059.
  const int Middle = static_cast<int>((static_cast<long long>(FFirstYear) + FLastYear) / 2);
  Label1->setText(QString("Enter value for %1").arg(FFirstYear));
  Label2->setText(QString("Enter value for %1").arg(Middle));
  Label3->setText(QString("Enter value for %1").arg(FLastYear));
}

bool TPressuresValueDialog::ValuesAreMonotone() const {
  const double V1 = Value1(), V2 = Value2(), V3 = Value3();
  // Values of 1, 2, 3 or 3, 2, 1 pass; 1, 1, 2 and 1, 3, 2 do not, so equal neighbours also keep
  // OK disabled.
  return (V1 < V2 && V2 < V3) || (V1 > V2 && V2 > V3);
}

void TPressuresValueDialog::UpdateOkButton() {
  Button1->setEnabled(ValuesAreMonotone());
}
