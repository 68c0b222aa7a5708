// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearSpinEdit.h"

#include "formats/Years.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

TYearSpinEdit::TYearSpinEdit(QWidget* Parent) : QSpinBox(Parent) {
  // The coupling bounds are ours; the spin box itself only keeps to the years a project
  // file may hold, so that no case is saved that cannot be opened again.
  setRange(MinYear, MaxYear);
  setAccelerated(true);
  connect(lineEdit(), &QLineEdit::textChanged, this,
          [this](const QString&) { emit YearTextChanged(TextValue()); });
}

int TYearSpinEdit::TextValue() const {
  bool Ok = false;
  const int Value = lineEdit()->text().trimmed().toInt(&Ok);
  return Ok ? Value : 0;
}

int TYearSpinEdit::Clamped(int Value) const {
  if (FLowerBound)
    Value = std::max(Value, *FLowerBound);
  if (FUpperBound)
    Value = std::min(Value, *FUpperBound);
  return std::clamp(Value, minimum(), maximum());
}

void TYearSpinEdit::SetBoundedValue(int Value) {
  FSettledValue = Clamped(Value);
  const QString Before = lineEdit()->text();
  setValue(FSettledValue);
  // setValue is silent when the value is unchanged but the text was edited.
  if (lineEdit()->text() != textFromValue(FSettledValue))
    lineEdit()->setText(textFromValue(FSettledValue));
  else if (lineEdit()->text() != Before)
    // QSpinBox writes its text with the line edit's signals blocked.
    emit YearTextChanged(TextValue());
}

void TYearSpinEdit::stepBy(int Steps) {
  const long long Target = static_cast<long long>(TextValue()) + Steps;
  const int Value = static_cast<int>(std::clamp<long long>(Target, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
  SetBoundedValue(Value);
  emit YearSettled(FSettledValue);
}

bool TYearSpinEdit::HasTypedValue() const {
  return lineEdit()->text() != textFromValue(FSettledValue);
}

void TYearSpinEdit::SettleTypedValue() {
  const QString Text = lineEdit()->text().trimmed();
  int Value = TextValue();
  if (Text.isEmpty() && FEmptyRule == TEmptyRule::RestorePrevious)
    Value = FSettledValue;
  SetBoundedValue(Value);
  emit YearSettled(FSettledValue);
}

void TYearSpinEdit::focusOutEvent(QFocusEvent* Event) {
  SettleTypedValue();
  QSpinBox::focusOutEvent(Event);
}

void TYearSpinEdit::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
    SettleTypedValue();
  QSpinBox::keyPressEvent(Event);
}
