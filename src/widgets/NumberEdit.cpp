// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberEdit.h"

#include "formats/NumberText.h"

#include <QLocale>
#include <QRegularExpressionValidator>
#include <cmath>

char UserDecimalSeparator() {
  const QString Point = QLocale().decimalPoint();
  return Point.isEmpty() ? '.' : Point.front().toLatin1();
}

namespace {

QChar DecimalPoint() {
  return QChar(UserDecimalSeparator());
}

} // namespace

TNumberEdit::TNumberEdit(QWidget* Parent, bool AllowNegative) : QLineEdit(Parent) {
  const QString Point = QRegularExpression::escape(QString(DecimalPoint()));
  const QString Pattern =
      (AllowNegative ? QString("-?") : QString()) + "[0-9]*(" + Point + "[0-9]*)?";
  setValidator(new QRegularExpressionValidator(QRegularExpression(Pattern), this));
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SetValue(0);
  connect(this, &QLineEdit::textChanged, this, &TNumberEdit::ValueChanged);
  // Leaving the field shows the number as it is held: two decimals.
  connect(this, &QLineEdit::editingFinished, this, [this] {
    const QString Shown = FormatValue(Value());
    if (text() != Shown)
      setText(Shown);
  });
}

QString TNumberEdit::FormatValue(double Value) {
  return QString::fromStdString(FormatFloat2(Value, DecimalPoint().toLatin1()));
}

std::optional<double> TNumberEdit::TryParseText(const QString& Text) {
  QString Plain = Text.trimmed();
  if (Plain.isEmpty() || Plain == "-")
    return 0.0;
  // Where the user's separator is not ".", a "." is another format's separator or a group
  // separator: "1.500" must not read as 1.5.
  if (DecimalPoint() != QChar('.') && Plain.contains(QChar('.')))
    return std::nullopt;
  Plain.replace(DecimalPoint(), QChar('.'));
  bool Ok = false;
  QLocale CLocale = QLocale::c();
  // "1,5" must not read as 15 where "," is no decimal point.
  CLocale.setNumberOptions(QLocale::RejectGroupSeparator);
  const double Value = CLocale.toDouble(Plain, &Ok);
  if (!Ok || !std::isfinite(Value))
    return std::nullopt;
  return Value;
}

double TNumberEdit::ParseText(const QString& Text) {
  return TryParseText(Text).value_or(0);
}

double TNumberEdit::Value() const {
  return ParseText(text());
}

void TNumberEdit::SetValue(double Value) {
  setText(FormatValue(Value));
}
