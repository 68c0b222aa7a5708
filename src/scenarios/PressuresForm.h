#pragma once

#include "PressureScenario.h"

#include <QWidget>
#include <functional>

class QPushButton;
class TCurveChartView;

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
  int CurrentScenarioIndex() const { return 0; }
  void SetCurrentScenarioIndex(int) {}
  TSugenoComplementFunction& CurrentScenario() { return FScenario->CurrentScenario(); }

  void AddDefaultScenario();
  double ScenarioValue(double X) const { return FScenario->ScenarioValue(X); }
  double PressureAxisMaxValue() const { return FScenario->PressureAxisMaxValue(); }

  TCurveChartView* PressuresDefinitionChart() const { return FChart; }

  // Raised when the user releases a mouse button over the chart.
  std::function<void(TPressuresForm& Sender)> OnScenarioChanged;
  // Raised after the "Values" or the "Axis" dialog was accepted.
  std::function<void(TPressuresForm& Sender)> OnDialogAccepted;

  void Button1Click();
  void AxisButtonClick();

private:
  void ShowPressureAxis();
  void PlaceButtons();

  TPressureScenario* FScenario = nullptr;
  TCurveChartView* FChart;
  QPushButton* AxisButton;
  QPushButton* Button1;
};
