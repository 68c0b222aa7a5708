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
class QScatterSeries;
class TCurveChartView;
class TPressuresValueDialog;
class TScenarioLeftAxisDialog;

// The pressure development editor: the scenario curve on a chart of years and pressure,
// shaped by its handles, the "Values" dialog and the "Axis" dialog. A scenario of yearly
// values shows as a line through every year with a mark at each of its points, and is edited
// as a table.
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
  // The handles on the chart; they shape the current scenario, whichever it is, when it is a
  // curve. A scenario of yearly values has none.
  TSugenoCurveEditor& CurveEditor() { return FCurveEditor; }
  // The marks on the points of a scenario of yearly values; empty for a curve.
  QScatterSeries* SeriesPointsSeries() const { return FPointMarks; }
  // The thin lines of the scenarios that are not current, in list order.
  const std::vector<QLineSeries*>& OtherScenarioSeries() const { return FOtherSeries; }

  // Raised when the user releases a mouse button over the chart, and after every scenario
  // command.
  std::function<void(TPressuresForm& Sender)> OnScenarioChanged;
  // Raised by each scenario command (add, rename, recolour, delete, switch, a change between
  // curve and yearly values, new yearly values) just before OnScenarioChanged, and by nothing
  // else.
  std::function<void(TPressuresForm& Sender)> OnScenariosEdited;
  // While those two events run for a scenario command: the step it made, as the undo history
  // names it ("addition of scenario 'High'"); empty for a drag.
  const QString& ScenarioStep() const { return FScenarioStep; }
  // Raised after the "Values" or the "Axis" dialog was accepted.
  std::function<void(TPressuresForm& Sender)> OnDialogAccepted;

  // "Values": the curve's three values, or the table of a scenario's yearly values.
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
  // 0 "Curve", 1 "Yearly values", for the current scenario.
  void ScenarioKindComboBoxChange(int Index);

private:
  TPressuresValueDialog* FValuesDialog = nullptr;
  TScenarioLeftAxisDialog* FAxisDialog = nullptr;
  void ShowPressureAxis();
  void PlaceButtons();
  QWidget* BuildScenarioBar();
  void ShowScenarioBar();
  void ShowOtherScenarios();
  void ShowPointMarks();
  void EditYearlyValues();
  // Whether the current scenario is the base of a sampled ensemble; if so, says that it
  // cannot be What ("deleted") and why.
  bool RefusedAsEnsembleBase(const QString& Title, const QString& What);
  // Every scenario command ends here.
  void ScenarioCommandDone(const QString& Step);
  // A scenario's name on one line, as the drop-down, the legend and the messages show it.
  QString ScenarioText(int Index) const;
  QString ScenarioQuoted(int Index) const;
  QString FScenarioStep;
  // The name typed, or nothing on Cancel.
  std::optional<QString> AskScenarioName(const QString& Title, const QString& Proposal);

  TPressureScenario* FScenario = nullptr;
  TSugenoCurveEditor FCurveEditor{[this]() -> TSugenoComplementFunction* {
    if (!FScenario || FScenario->IsSeriesScenario(FScenario->CurrentScenarioIndex()))
      return nullptr;
    return &FScenario->CurrentScenario();
  }};
  TCurveChartView* FChart;
  QPushButton* AxisButton;
  QPushButton* Button1;
  QComboBox* ScenarioComboBox;
  QPushButton* AddScenarioButton;
  QPushButton* RenameScenarioButton;
  QPushButton* ScenarioColorButton;
  QPushButton* DeleteScenarioButton;
  QComboBox* ScenarioKindComboBox;
  std::vector<QLineSeries*> FOtherSeries;
  QScatterSeries* FPointMarks;
};
