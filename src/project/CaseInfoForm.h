// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CaseSettings.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TNumberEdit;
class TYearSpinEdit;

// "Case Info": edits the case settings of the project. Every field writes through to the
// settings as it changes, so whatever the fields hold when the dialog closes is the case.
class TCaseInfoForm : public QDialog {
  Q_OBJECT
public:
  explicit TCaseInfoForm(QWidget* Parent = nullptr);

  // Binds the dialog to the settings it edits and shows them.
  void SetCaseSettings(TCaseSettings* Settings);
  // Shows the settings again after they changed elsewhere (a file was read).
  void ShowSettings();

  QString PressureLabel() const;
  void SetPressureLabel(const QString& Value);
  double PressureRangeValue() const;
  void SetPressureRangeValue(double Value);
  QString PressureUnits() const;
  void SetPressureUnits(const QString& Value);
  QString CostUnits() const;
  void SetCostUnits(const QString& Value);
  int FirstYear() const;
  void SetFirstYear(int Value);
  int LastYear() const;
  void SetLastYear(int Value);
  double PopulationRangeValue() const;
  void SetPopulationRangeValue(double Value);
  double AssetsRangeValue() const;
  void SetAssetsRangeValue(double Value);
  int CummCostsFactor() const;
  void SetCummCostsFactor(int Value);

  void done(int Result) override;

private:
  void ShowYearBounds();

  TCaseSettings* FSettings = nullptr;
  bool FShowing = false;
  QLineEdit* PressureLabelEdit;
  TNumberEdit* PressureRangeValueEdit;
  QLineEdit* AdvEditPressureUnits;
  QLineEdit* AdvEditCostUnits;
  TYearSpinEdit* FirstYearEdit;
  TYearSpinEdit* LastYearEdit;
  TNumberEdit* PopulationRangeEdit;
  TNumberEdit* AssetsRangeEdit;
  TNumberEdit* DiscountRateEdit;
  QPushButton* OKButton;
};
