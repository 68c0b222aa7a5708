// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QPushButton;
class TNumberEdit;

// "ScenarioLeftAxisDialog": the range of the pressure axis, by hand or from the curve's ends.
class TScenarioLeftAxisDialog : public QDialog {
  Q_OBJECT
public:
  explicit TScenarioLeftAxisDialog(QWidget* Parent = nullptr);

  double MinValue() const;
  void SetMinValue(double Value);
  double MaxValue() const;
  void SetMaxValue(double Value);
  double LinkedSeriesMinValue() const { return FLinkedSeriesMinValue; }
  void SetLinkedSeriesMinValue(double Value) { FLinkedSeriesMinValue = Value; }
  double LinkedSeriesMaxValue() const { return FLinkedSeriesMaxValue; }
  void SetLinkedSeriesMaxValue(double Value) { FLinkedSeriesMaxValue = Value; }

  // Fills the two edits from the linked values; see FLinkedSeriesMinValue.
  void AutoMinMax();

private:
  void UpdateOkButton();

  // The bounds AutoMinMax scales; both stay 0 until set, and then AutoMinMax gives a range of 0 to
  // 0, which OK does not accept.
  double FLinkedSeriesMinValue = 0;
  double FLinkedSeriesMaxValue = 0;
  TNumberEdit* AdvEdit1;
  TNumberEdit* AdvEdit2;
  QPushButton* Button2;
};
