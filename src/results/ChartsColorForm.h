// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/Colors.h"

#include <QDialog>
#include <QSpinBox>
#include <QWidget>

class QLineEdit;
class QPushButton;
class TNumberEdit;

// A small filled rectangle showing one chart colour. Releasing any mouse button over it
// raises MouseUp; choosing the colour is left to its owner.
class TColorShape : public QWidget {
  Q_OBJECT
public:
  explicit TColorShape(QWidget* Parent = nullptr);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);

  QSize sizeHint() const override;

signals:
  void MouseUp(TColorShape* Shape);

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  TColor FColor = clBlack;
};

// The cumulative cost factor field: whole numbers from 1 to 100. Typing past 100 is refused
// and a typed value below 1 is raised to 1 when the field is left; an emptied field becomes
// 1 then too, where a plain spin box would bring back its previous value.
class TFactorSpinEdit : public QSpinBox {
  Q_OBJECT
public:
  explicit TFactorSpinEdit(QWidget* Parent = nullptr);

  // Settles the text as leaving the field does.
  void SettleText();

protected:
  void focusOutEvent(QFocusEvent* Event) override;
};

// "Charts Color": the colours of the results charts, which live here for the whole run,
// and the titles, cost-axis maximum and cumulative cost factor the caller copies in and out.
class TChartsColorForm : public QDialog {
  Q_OBJECT
public:
  static constexpr int MinCummulativeCostFactor = 1;
  static constexpr int MaxCummulativeCostFactor = 100;

  static constexpr TColor DefaultColorYearlyCosts = RGBColor(0xFF, 0xFF, 0x00);
  static constexpr TColor DefaultColorCummulativeCost = RGBColor(0x00, 0x80, 0x00);
  static constexpr TColor DefaultColorCoBenefits = RGBColor(0xFF, 0x80, 0xC0);
  static constexpr TColor DefaultColorPopulationImpact = RGBColor(0x00, 0xFF, 0x00);
  static constexpr TColor DefaultColorAssetsImpact = RGBColor(0x00, 0x00, 0xFF);
  static constexpr TColor DefaultColorPressure = RGBColor(0xFF, 0x80, 0x00);
  static constexpr TColor DefaultColorSufficientSystemCapacity = RGBColor(0x00, 0xFF, 0x00);
  static constexpr TColor DefaultColorInsufficientSystemCapacity = RGBColor(0x80, 0x80, 0x80);

  explicit TChartsColorForm(QWidget* Parent = nullptr);

  TColor ColorYearlyCosts() const;
  void SetColorYearlyCosts(TColor Value);
  TColor ColorCummulativeCost() const;
  void SetColorCummulativeCost(TColor Value);
  TColor ColorCoBenefits() const;
  void SetColorCoBenefits(TColor Value);
  TColor ColorPopulationImpact() const;
  void SetColorPopulationImpact(TColor Value);
  TColor ColorAssetsImpact() const;
  void SetColorAssetsImpact(TColor Value);
  TColor ColorPressure() const;
  void SetColorPressure(TColor Value);
  TColor ColorSufficientSystemCapacity() const;
  void SetColorSufficientSystemCapacity(TColor Value);
  TColor ColorInsufficientSystemCapacity() const;
  void SetColorInsufficientSystemCapacity(TColor Value);

  double CostAxisMaxValue() const;
  void SetCostAxisMaxValue(double Value);
  // Always within 1..100: a value set outside is brought to the nearer limit.
  int CummulativeCostFactor() const;
  void SetCummulativeCostFactor(int Value);
  QString PressureCaption() const;
  void SetPressureCaption(const QString& Value);
  QString PressureUnitsCaption() const;
  void SetPressureUnitsCaption(const QString& Value);
  QString CostsUnitsCaption() const;
  void SetCostsUnitsCaption(const QString& Value);

  void done(int Result) override;

private:
  void ResetColors();
  void ShapeMouseUp(TColorShape* Shape);
  void Button2Click();
  void Button3Click();

  QLineEdit* AdvEditPressureLabel;
  QLineEdit* AdvEditPressureUnits;
  QLineEdit* AdvEditCostUnits;
  TNumberEdit* AdvEditCostChartMaxLeftAxis;
  TFactorSpinEdit* AdvSpinEditCummCostFactor;
  QPushButton* Button3;
  TColorShape* ShapeYearlyCost;
  TColorShape* ShapeCummCost;
  TColorShape* ShapeCoBenefits;
  TColorShape* ShapePopulationColor;
  TColorShape* ShapeAssetsColor;
  TColorShape* ShapePressureColor;
  TColorShape* ShapeSufficientSystemCapacityColor;
  TColorShape* ShapeInsufficientSystemCapacityColor;
  QPushButton* Button2;
  QPushButton* Button1;
};
