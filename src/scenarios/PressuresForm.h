// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PressureScenario.h"
#include "curves/CurveEditor.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineSeries;
class QPushButton;
class TCurveChartView;
class TPressuresValueDialog;
class TScenarioLeftAxisDialog;

// The pressure development editor: the scenario curve on a chart of years and pressure,
// shaped by its handles, the "Values" dialog and the "Axis" dialog.
class TPressuresForm : public QWidget {
  Q_OBJECT
public:
  explicit TPressuresForm(QWidget* Parent = nullptr);

  // Binds the editor to the scenario it shows and edits.
  void SetScenario(TPressureScenario* Scenario);
  // Shows the scenario as it now is: years, curve, fresh handles, pressure axis.
  void ShowScenario();

  int FirstYear() const { return FScenario->FirstYear(); }
  void SetFirstYear(int Value);
  int LastYear() const { return FScenario->LastYear(); }
  void SetLastYear(int Value);
  double PressureRange() const { return FScenario->PressureRange(); }
  void SetPressureRange(double Value) { FScenario->SetPressureRange(Value); }
  // A blank label hides the axis title; any other text is shown as it is.
  void SetPressureLabel(const QString& Label);
  int CurrentScenarioIndex() const { return FScenario->CurrentScenarioIndex(); }
  // Makes another scenario current and shows it, its axis fitted; raises nothing.
  void SetCurrentScenarioIndex(int Index);
  TSugenoComplementFunction& CurrentScenario() { return FScenario->CurrentScenario(); }

  void AddDefaultScenario();
  double ScenarioValue(double X) const { return FScenario->ScenarioValue(X); }
  double PressureAxisMaxValue() const { return FScenario->PressureAxisMaxValue(); }

  TCurveChartView* PressuresDefinitionChart() const { return FChart; }
  // The handles on the chart; they shape the current scenario, whichever it is.
  TSugenoCurveEditor& CurveEditor() { return FCurveEditor; }
  // The thin lines of the scenarios that are not current, in list order.
  const std::vector<QLineSeries*>& OtherScenarioSeries() const { return FOtherSeries; }

  // Raised when the user releases a mouse button over the chart, and after every scenario
  // command.
  std::function<void(TPressuresForm& Sender)> OnScenarioChanged;
  // Raised by each scenario command (add, rename, recolour, delete, switch) just before
  // OnScenarioChanged, and by nothing else.
  std::function<void(TPressuresForm& Sender)> OnScenariosEdited;
  // While those two events run for a scenario command: the step it made, as the undo history
  // names it ("addition of scenario 'High'"); empty for a drag.
  const QString& ScenarioStep() const { return FScenarioStep; }
  // Raised after the "Values" or the "Axis" dialog was accepted.
  std::function<void(TPressuresForm& Sender)> OnDialogAccepted;

  void Button1Click();
  void AxisButtonClick();
  // The shared dialogs of "Values" and "Axis"; the main window hands them over.
  void SetDialogs(TPressuresValueDialog* Values, TScenarioLeftAxisDialog* Axis) {
    FValuesDialog = Values;
    FAxisDialog = Axis;
  }
  void ScenarioComboBoxChange(int Index);
  void AddScenarioButtonClick();
  void RenameScenarioButtonClick();
  void ScenarioColorButtonClick();
  void DeleteScenarioButtonClick();

private:
  TPressuresValueDialog* FValuesDialog = nullptr;
  TScenarioLeftAxisDialog* FAxisDialog = nullptr;
  void ShowPressureAxis();
  void PlaceButtons();
  QWidget* BuildScenarioBar();
  void ShowScenarioBar();
  void ShowOtherScenarios();
  // Every scenario command ends here.
  void ScenarioCommandDone(const QString& Step);
  // A scenario's name on one line, as the drop-down, the legend and the messages show it.
  QString ScenarioText(int Index) const;
  QString ScenarioQuoted(int Index) const;
  QString FScenarioStep;
  // The name typed, or nothing on Cancel.
  std::optional<QString> AskScenarioName(const QString& Title, const QString& Proposal);

  TPressureScenario* FScenario = nullptr;
  TSugenoCurveEditor FCurveEditor{
      [this] { return FScenario ? &FScenario->CurrentScenario() : nullptr; }};
  TCurveChartView* FChart;
  QPushButton* AxisButton;
  QPushButton* Button1;
  QComboBox* ScenarioComboBox;
  QPushButton* AddScenarioButton;
  QPushButton* RenameScenarioButton;
  QPushButton* ScenarioColorButton;
  QPushButton* DeleteScenarioButton;
  std::vector<QLineSeries*> FOtherSeries;
};
