// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImpactMaxXValueDialog.h"

#include "widgets/DialogLayout.h"
#include "widgets/NumberEdit.h"

#include <QFormLayout>
#include <QVBoxLayout>

// A fixed-size dialog holding one number edit and a row from OkCancelRow; callers fill it with
// SetMaxValue before exec and read MaxValue after.
TImpactMaxXValueDialog::TImpactMaxXValueDialog(QWidget* Parent) : QDialog(Parent) {
  setObjectName("ImpactMaxXValueDialog");
  SetFixedDialogFrame(this, "Enter new max value for X-Axis", 250, 106);
  AdvEdit2 = new TNumberEdit(this, false);
  AdvEdit2->setObjectName("AdvEdit2");
  auto* Layout = new QVBoxLayout(this);
  auto* Form = new QFormLayout;
  Form->addRow("MaxValue", AdvEdit2);
  Layout->addLayout(Form);
  Layout->addStretch(1);
  Layout->addLayout(OkCancelRow(this, "Button2", "Button1"));
}

// The edit's value as entered; this dialog itself does no range check on it.
double TImpactMaxXValueDialog::MaxValue() const {
  return AdvEdit2->Value();
}
void TImpactMaxXValueDialog::SetMaxValue(double Value) {
  AdvEdit2->SetValue(Value);
}
