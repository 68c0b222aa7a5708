// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImpactFunction.h"
#include "curves/CurveEditor.h"

#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class TCurveChartView;
class TImpactMaxXValueDialog;

// The impact function editor: percentage affected by excess pressure, shaped by its
// handles; the "Axis" button widens or narrows the excess range.
class TImpactsForm : public QWidget {
  Q_OBJECT
public:
  explicit TImpactsForm(QWidget* Parent = nullptr);

  // Binds the editor to the impact function it shows and edits.
  void SetImpact(TImpactFunction* Impact);
  // Shows the function as it now is (it may be a new curve): line, colour, axis, handles.
  void ShowFunction();

  void SetChartTitle(const QString& Title);
  void SetAxisTitle(const QString& Title);
  void SetFirstYear(int Value) { FImpact->SetFirstYear(Value); }
  void SetLastYear(int Value) { FImpact->SetLastYear(Value); }
  void CreateScenarios(double ParamA, double ParamB, TColor SeriesColor);
  double PressureAxisMaxValue() const { return FImpact->PressureAxisMaxValue(); }
  void SetPressureAxisMaxValue(double Value);
  double ImpactValue(double Excess) const { return FImpact->ImpactValue(Excess); }

  TCurveChartView* ImpactDefinitionChart() const { return FChart; }
  // The handles on the chart, which shape the impact function shown.
  TSMFCurveEditor& CurveEditor() { return FCurveEditor; }

  // Raised when the user releases a mouse button over the chart.
  std::function<void(TImpactsForm& Sender)> OnImpactChanged;
  // Raised after the "Axis" dialog was accepted.
  std::function<void(TImpactsForm& Sender)> OnDialogAccepted;

  void ImpactAxisButtonClick();
  // The shared excess-axis dialog; the main window hands it over.
  void SetMaxXValueDialog(TImpactMaxXValueDialog* Dialog) { FMaxXValueDialog = Dialog; }

private:
  TImpactMaxXValueDialog* FMaxXValueDialog = nullptr;
  TSMFFunction* Function() const { return FImpact ? FImpact->MyImpactFunction() : nullptr; }

  TImpactFunction* FImpact = nullptr;
  TSMFCurveEditor FCurveEditor{[this] { return Function(); }};
  QPlainTextEdit* Memo1;
  TCurveChartView* FChart;
  QPushButton* ImpactAxisButton;
};
