// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TNumberEdit;

// "Pressures Values": the pressure in the first, the middle and the last year.
class TPressuresValueDialog : public QDialog {
  Q_OBJECT
public:
  explicit TPressuresValueDialog(QWidget* Parent = nullptr);

  double Value1() const;
  void SetValue1(double Value);
  double Value2() const;
  void SetValue2(double Value);
  double Value3() const;
  void SetValue3(double Value);
  int FirstYear() const { return FFirstYear; }
  void SetFirstYear(int Value);
  int LastYear() const { return FLastYear; }
  void SetLastYear(int Value);
  bool AdjustYAxis() const;
  void SetAdjustYAxis(bool Value);

  // OK only for strictly rising or strictly falling values.
  bool ValuesAreMonotone() const;

private:
  void UpdateLabels();
  void UpdateOkButton();

  int FFirstYear = 2019;
  int FLastYear = 2100;
  TNumberEdit* EditValue1;
  TNumberEdit* EditValue2;
  TNumberEdit* EditValue3;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QCheckBox* CheckBox1;
  QPushButton* Button1;
};
