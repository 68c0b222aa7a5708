// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class TNumberEdit;

// "Enter new max value for X-Axis": the maximum of an impact function's excess axis.
class TImpactMaxXValueDialog : public QDialog {
  Q_OBJECT
public:
  explicit TImpactMaxXValueDialog(QWidget* Parent = nullptr);

  double MaxValue() const;
  void SetMaxValue(double Value);

private:
  TNumberEdit* AdvEdit2;
};
