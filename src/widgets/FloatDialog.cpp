// SPDX-License-Identifier: GPL-3.0-or-later
#include "FloatDialog.h"

#include "DialogLayout.h"
#include "NumberEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Lays the prompt over the number field, then a stretch, then the row that OkCancelRow builds, so
// that any extra height goes between the field and the buttons.
TFloatDialog::TFloatDialog(QWidget* Parent) : QDialog(Parent) {
  setObjectName("FloatDialog");
  SetFixedDialogFrame(this, "FloatDialog", 328, 96);
  PromptLabel = new QLabel("Prompt", this);
  PromptLabel->setObjectName("PromptLabel");
  AdvEdit1 = new TNumberEdit(this);
  AdvEdit1->setObjectName("AdvEdit1");
  // A mnemonic in the prompt text moves focus to the number field.
  PromptLabel->setBuddy(AdvEdit1);

  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(PromptLabel);
  Layout->addWidget(AdvEdit1);
  Layout->addStretch(1);
  Layout->addLayout(OkCancelRow(this, "Button2", "Button1"));
}

QString TFloatDialog::Prompt() const {
  return PromptLabel->text();
}
void TFloatDialog::SetPrompt(const QString& Value) {
  PromptLabel->setText(Value);
}
// Empty or unreadable text in the field reads as 0 here.
double TFloatDialog::Value() const {
  return AdvEdit1->Value();
}
void TFloatDialog::SetValue(double Value) {
  AdvEdit1->SetValue(Value);
}
