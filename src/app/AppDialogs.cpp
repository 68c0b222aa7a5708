// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppDialogs.h"

#include "report/Report.h"

// The dialogs live in one function-local static, made on the first call and kept for the whole
// run. Each QPointer holds null until CreateAppDialogs fills it, and turns null again once its
// dialog is deleted.
TAppDialogs& AppDialogs() {
  static TAppDialogs Dialogs;
  return Dialogs;
}

void CreateAppDialogs(QWidget* MainWindow) {
  TAppDialogs& D = AppDialogs();
  D.ScenarioLeftAxisDialog = new TScenarioLeftAxisDialog(MainWindow);
  // Every dialog gets MainWindow as its Qt parent, so all of them are deleted with the main
  // window.
  D.ImpactMaxXValueDialog = new TImpactMaxXValueDialog(MainWindow);
  // Windows of their own, closed with the main window that owns them.
  D.OverallPerformanceFullScreenForm = new TOverallPerformanceFullScreenForm(MainWindow);
  D.CostFullScreenForm = new TCostFullScreenForm(MainWindow);
  D.FloatDialog = new TFloatDialog(MainWindow);
  D.AddMeasureDialog = new TAddMeasureDialog(MainWindow);
  D.PathWaysDialog = new TPathWaysDialog(MainWindow);
  D.PressuresValueDialog = new TPressuresValueDialog(MainWindow);
  D.ChartsColorForm = new TChartsColorForm(MainWindow);
}

TDashboardColors DashboardColors() {
  const TChartsColorForm* Settings = AppDialogs().ChartsColorForm;
  // The pointer is null before CreateAppDialogs runs and after the form is destroyed; the defaults
  // stand in then.
  if (!Settings)
    return DefaultDashboardColors();
  // This is a braced list, so the colours must come in the order of TDashboardColors' members.
  return {Settings->ColorYearlyCosts(),
          Settings->ColorCummulativeCost(),
          Settings->ColorPopulationImpact(),
          Settings->ColorAssetsImpact(),
          Settings->ColorPressure(),
          Settings->ColorSufficientSystemCapacity(),
          Settings->ColorInsufficientSystemCapacity()};
}
