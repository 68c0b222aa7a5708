// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <optional>

// The decimal separator of the user's regional format ('.' when it has none).
char UserDecimalSeparator();

// A field for one decimal number in the user's regional format, shown with two decimals.
// What it holds is what it shows: a value set into it is rounded to two decimals.
class TNumberEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TNumberEdit(QWidget* Parent = nullptr, bool AllowNegative = true);

  // The number shown; empty text, a lone "-" and anything unreadable read as 0.
  double Value() const;
  void SetValue(double Value);

  static QString FormatValue(double Value);
  static double ParseText(const QString& Text);
  // Empty text and a lone "-" read as 0; text that is no number reads as nothing.
  static std::optional<double> TryParseText(const QString& Text);

signals:
  void ValueChanged();
};
