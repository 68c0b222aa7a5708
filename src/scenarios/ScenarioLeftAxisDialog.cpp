// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScenarioLeftAxisDialog.h"

#include "widgets/DialogLayout.h"
#include "widgets/NumberEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out the "AutoMinMax" button above the minimum and maximum edits and the OK and Cancel row,
// and checks OK against the starting values.
TScenarioLeftAxisDialog::TScenarioLeftAxisDialog(QWidget* Parent) : QDialog(Parent) {
  setObjectName("ScenarioLeftAxisDialog");
  SetFixedDialogFrame(this, "ScenarioLeftAxisDialog", 250, 171);
  auto* Auto = new QPushButton("AutoMinMax", this);
  Auto->setObjectName("Button1");
  // Without auto-default, pressing Enter while this button has focus is not taken as a click on
  // it.
  Auto->setAutoDefault(false);
  AdvEdit1 = new TNumberEdit(this, false);
  AdvEdit1->setObjectName("AdvEdit1");
  AdvEdit2 = new TNumberEdit(this, false);
  AdvEdit2->setObjectName("AdvEdit2");

  auto* Layout = new QVBoxLayout(this);
  auto* Top = new QHBoxLayout;
  Top->addWidget(Auto);
  Top->addStretch(1);
  Layout->addLayout(Top);
  auto* Form = new QFormLayout;
  Form->addRow("Minimum", AdvEdit1);
  Form->addRow("Maximum", AdvEdit2);
  Layout->addLayout(Form);
  Layout->addStretch(1);
  Layout->addLayout(OkCancelRow(this, "Button3", "Button2"));
  // Found before the connections and the first UpdateOkButton, which both need it.
  Button2 = OkButtonOf(this);

  connect(Auto, &QPushButton::clicked, this, &TScenarioLeftAxisDialog::AutoMinMax);
  connect(AdvEdit1, &TNumberEdit::ValueChanged, this, &TScenarioLeftAxisDialog::UpdateOkButton);
  connect(AdvEdit2, &TNumberEdit::ValueChanged, this, &TScenarioLeftAxisDialog::UpdateOkButton);
  UpdateOkButton();
}

double TScenarioLeftAxisDialog::MinValue() const {
  return AdvEdit1->Value();
}
void TScenarioLeftAxisDialog::SetMinValue(double Value) {
  AdvEdit1->SetValue(Value);
}
double TScenarioLeftAxisDialog::MaxValue() const {
  return AdvEdit2->Value();
}
void TScenarioLeftAxisDialog::SetMaxValue(double Value) {
  AdvEdit2->SetValue(Value);
}

// Widens the linked range by a tenth at each end: a minimum of 10 and a maximum of 50 give 9 and
// 55.
void TScenarioLeftAxisDialog::AutoMinMax() {
  SetMinValue(0.9 * FLinkedSeriesMinValue);
  SetMaxValue(1.1 * FLinkedSeriesMaxValue);
}

void TScenarioLeftAxisDialog::UpdateOkButton() {
  // OK stays disabled while the minimum is equal to or above the maximum, so 5 and 5 cannot be
  // accepted.
  Button2->setEnabled(MinValue() < MaxValue());
}
