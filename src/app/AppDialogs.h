// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "impacts/ImpactMaxXValueDialog.h"
#include "measures/AddMeasureDialog.h"
#include "pathways/PathWaysDialog.h"
#include "results/ChartsColorForm.h"
#include "results/ChartsForm.h"
#include "results/FullScreenChartForm.h"
#include "scenarios/PressuresValueDialog.h"
#include "scenarios/ScenarioLeftAxisDialog.h"
#include "widgets/FloatDialog.h"

#include <QPointer>

// The shared dialogs: one each for the whole run, created after the main window.
struct TAppDialogs {
  QPointer<TScenarioLeftAxisDialog> ScenarioLeftAxisDialog;
  QPointer<TImpactMaxXValueDialog> ImpactMaxXValueDialog;
  QPointer<TOverallPerformanceFullScreenForm> OverallPerformanceFullScreenForm;
  QPointer<TCostFullScreenForm> CostFullScreenForm;
  QPointer<TFloatDialog> FloatDialog;
  QPointer<TAddMeasureDialog> AddMeasureDialog;
  QPointer<TPathWaysDialog> PathWaysDialog;
  QPointer<TPressuresValueDialog> PressuresValueDialog;
  QPointer<TChartsColorForm> ChartsColorForm;
};

TAppDialogs& AppDialogs();
// The colours chosen in the chart settings; their defaults before the dialog exists.
TDashboardColors DashboardColors();
// Creates them in their fixed order, owned by the main window.
void CreateAppDialogs(QWidget* MainWindow);
