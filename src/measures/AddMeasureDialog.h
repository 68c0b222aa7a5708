// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Measure.h"
#include "formats/Colors.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TNumberEdit;

// "Add Measure": the fields of a new measure. One instance serves every use, so a field the
// caller does not preset keeps its last value.
class TAddMeasureDialog : public QDialog {
  Q_OBJECT
public:
  explicit TAddMeasureDialog(QWidget* Parent = nullptr);

  QString MeasureCaption() const;
  void SetMeasureCaption(const QString& Value);
  TColor MeasureColor() const { return FColor; }
  void SetMeasureColor(TColor Value);
  int BeginYear() const;
  void SetBeginYear(int Value);
  int EndYear() const;
  void SetEndYear(int Value);
  // In the start year, or at the tipping point of the measures before it, a lead time ahead.
  TMeasureTrigger Trigger() const;
  void SetTrigger(TMeasureTrigger Value);
  int LeadTime() const;
  void SetLeadTime(int Value);
  double CopingCapacity() const;
  void SetCopingCapacity(double Value);
  double ReductionSensitivity() const;
  void SetReductionSensitivity(double Value);
  double DecreaseHazard() const;
  void SetDecreaseHazard(double Value);
  double Investment() const;
  void SetInvestment(double Value);
  double Operational() const;
  void SetOperational(double Value);
  int CoBenefits() const;
  void SetCoBenefits(int Value);
  void SetPressureUnitsLabel(const QString& Units);
  void SetMoneyUnitsLabel(const QString& Units);

  void SetColorClick();

private:
  void UpdateOkButton();

  TColor FColor = 0;
  class QLineEdit* NameEdit;
  QLabel* ColorSwatch;
  QSpinBox* FirstYearEdit;
  QSpinBox* LastYearEdit;
  QComboBox* StartsComboBox;
  QSpinBox* LeadTimeEdit;
  TNumberEdit* CopingCapacityEdit;
  TNumberEdit* ReductionSensitivityEdit;
  TNumberEdit* DecreaseHazardEdit;
  TNumberEdit* InvestmentEdit;
  TNumberEdit* OperationalEdit;
  QSpinBox* CoBenefitsEdit;
  QLabel* CopingCapacityLabel;
  QLabel* DecreaseHazardLabel;
  QLabel* InvestmentLabel;
  QLabel* OperationalLabel;
  QPushButton* OkButton;
};
