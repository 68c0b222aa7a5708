// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProjectSession.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QPushButton;
class QSettings;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class TAboutForm;
class TChartsForm;
class TSummaryForm;
class TSummaryTableForm;
class TCaseInfoForm;
class TEnsembleForm;
class TRobustnessForm;
class TImpactsForm;
class TMeasure;
class TMeasuresForm;
class TPathwaysMapForm;
class TExploreForm;
class TPressuresForm;
class TProjectHistory;
class TProjectSnapshot;
class TRecovery;
class TRefreshWhenShown;
class TTimeLinesForm;
class TTippingPointsForm;

// The program's window: the start page, then the project page with its command buttons and
// tabs. It lays out the views, runs the commands (new, open, save, undo) on the project
// session, and keeps the one table of which view follows which change of the project.
class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm1(QWidget* Parent = nullptr);
  ~TForm1() override;

  TProjectSession& Session() const { return *FSession; }
  TProjectDocument& Document() const { return FSession->Document(); }

  int FirstYear() const { return FSession->Document().CaseInfo.FirstYear(); }
  int LastYear() const { return FSession->Document().CaseInfo.LastYear(); }
  QString PressureLabel() const;
  QString PressureUnits() const;
  QString MoneyUnits() const;
  double PressureRangeValue() const { return FSession->Document().CaseInfo.PressureRangeValue(); }
  double PopulationAtRisk() const { return FSession->Document().CaseInfo.PopulationRangeValue(); }
  double AssetAtRisk() const { return FSession->Document().CaseInfo.AssetsRangeValue(); }
  int CummCostFactor() const { return FSession->Document().CaseInfo.CummCostsFactor(); }
  void SetCummCostFactor(int Value) { FSession->Document().CaseInfo.SetCummCostsFactor(Value); }
  double XMLFileVersion() const { return FSession->Document().XMLFileVersion; }
  double GetPopulationImpactValue(double Excess) const;
  double GetAssetsImpactValue(double Excess) const;

  TCaseInfoForm* CaseInfoForm() const { return FCaseInfoForm; }
  TPressuresForm* PressuresForm() const { return FPressuresForm; }
  TEnsembleForm* EnsembleForm() const { return FEnsembleForm; }
  TRobustnessForm* RobustnessForm() const { return FRobustnessForm; }
  TImpactsForm* PopulationImpactForm() const { return FPopulationImpactForm; }
  TImpactsForm* AssetsImpactForm() const { return FAssetsImpactForm; }
  TMeasuresForm* MeasuresForm() const { return FMeasuresForm; }
  TTimeLinesForm* TimeLinesForm() const { return FTimeLinesForm; }
  TChartsForm* ChartsForm() const { return FChartsForm; }
  TSummaryForm* SummaryForm() const { return FSummaryForm; }
  TSummaryTableForm* SummaryTableForm() const { return FSummaryTableForm; }
  TTippingPointsForm* TippingPointsForm() const { return FTippingPointsForm; }
  TPathwaysMapForm* PathwaysMapForm() const { return FPathwaysMapForm; }
  TExploreForm* ExploreForm() const { return FExploreForm; }

  // The measure the session's selection names, shown in the grid and marked on the time
  // lines; none at times.
  TMeasure* CurrentMeasure() const { return FSession->CurrentMeasure(); }

  void ApplyCaseSettings();
  // The dashboard's charts and the full-size windows, at once: they follow every change.
  void UpdateDashboardCharts();
  // Evaluates every alternative into the summary of alternatives; behind its tab the session's
  // changes only mark it, and it is refreshed as it is shown.
  void UpdateComparison();
  // All or nothing: on failure one message names the file and the reason.
  // As a copy, the project opens unnamed: saving it asks for a name, so an example opened
  // from the start page is never written over.
  bool ReadProjectFile(const QString& FileName, bool AsCopy = false);
  bool WriteProjectFile(const QString& FileName);

  void AboutFormNewProjectClicked();
  void AboutFormReadFromProjectFileClicked();
  void Button3Click();
  void Button1Click();
  void Button2Click();
  void AddMeasureFromDialog();
  void ButtonChartSettingsClick();
  void Button4Click();
  // "Save": writes the current file without asking; asks for a name when untitled.
  bool Save();
  // "Save...": asks for a name, proposing the current one. False when cancelled or failed.
  bool SaveAs();
  void Quit() { close(); }
  void About();
  // Opens a file or folder installed with the program in the desktop's own viewer.
  void OpenInstalled(const QString& Path, const QString& What);

  // Undo and redo. RecordStep ends a gesture: the change since the last step becomes one
  // step named Description ("move of measure 'Dike'"); nothing when nothing changed.
  TProjectHistory& History() const { return FSession->History(); }
  void RecordStep(const QString& Description);
  void Undo();
  void Redo();
  // Puts the project back as the last step left it, for a command that failed halfway.
  void RestoreLastRecordedState();

  // The file last opened or saved; empty when untitled.
  QString FileName() const { return FSession->FileName(); }
  // Whether the bytes "Save..." would write differ from those of the last open or save.
  bool IsModified() const { return FSession->IsModified(); }
  // Asks whether to save a modified project: false when the user cancels or saving fails.
  bool MaybeSaveChanges();

  TRecovery& Recovery() const { return *FRecovery; }
  // At start: offers work a stopped program left behind, then opens FileName when given.
  void StartProgram(const QString& FileName);
  // Offers the recovery files of programs no longer running; true when one was restored.
  bool OfferRecovery();

  // Writes the pathways map file; on failure one message names the file and the reason.
  bool SavePathwaysFile(const QString& FileName, const QStringList& CodeList,
                        const QStringList& CaptionList);

  // "Report..." and "Print..."; the caller puts them in a menu.
  QList<QAction*> CreateReportActions();
  void ReportClick();
  void PrintClick();
  // Writes the PDF report, with progress when it takes a while; on failure one message names
  // the file and the reason.
  bool WriteReport(const QString& FileName);
  // Gives the editors the shared dialogs they ask with, once these exist.
  void HandDialogsToForms();
  // A command stopped by an exception: one message tells the user, the project goes back to
  // the last state the undo history recorded, then OnCommandFailed runs.
  void CommandFailed(const QString& Reason);
  std::function<void()> OnCommandFailed;

  // The window, its splitters, its tab and the recent files are kept in Settings (owned from
  // now on) and restored from it; without it (tests, benchmarks) nothing is kept.
  void RememberIn(QSettings* Settings);
  void SaveWindowSettings();
  // The newest first; "Open Recent" in the File menu.
  QStringList RecentFiles() const { return FRecentFiles; }
  void OpenRecentFile(const QString& FileName);
  void OpenExample(const QString& FileName);
  static constexpr int RecentFileCount = 8;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  void FormCreate();
  void BuildMenus();
  void UpdateTitle();
  void UpdateCommands();
  // The file is saved as it is now (or opened): the project is not modified. Current, when
  // given, is the history's state of the document as it is now.
  void MarkSaved(const QString& FileName,
                 std::shared_ptr<const TProjectSnapshot> Current = nullptr);
  // "measure 'Dike'", as steps name it.
  QString MeasureName(const TMeasure* Measure) const;
  void RecordAlternativeCountStep();
  void RecordTimingStep(const TMeasure* Measure);
  void BuildProjectPage();
  // The one table of subscriptions: each view refreshes on the parts of the project it shows.
  void ProjectChanged(TProjectChanges What);
  // The case's curves, years, labels and axis maxima into every view.
  void ShowCaseInViews();
  void MeasuresDeleteMeasureClicked();
  // The session's current measure into the grid and the time lines.
  void ShowCurrentMeasure();
  // The tabs of results over all alternatives; those behind another tab wait until shown.
  void UpdateResultTabs();
  // Names the scenario the result views show, when there are several.
  void ShowScenarioLabels();
  void ShowProjectPage();
  // Runs the open dialog and says which file is being opened; empty when cancelled.
  QString AskFileToOpen();
  void PlaceAtFirstStart();
  void AddRecentMenu(QMenu* File);
  void AddRecentFile(const QString& FileName);
  void SetRecentFiles(QStringList Files);

  TProjectSession* FSession;
  TRecovery* FRecovery = nullptr;
  // The alternative the time lines and the dashboard show.
  int FShownAlternative = -1;
  TRefreshWhenShown* FComparisonRefresh = nullptr;
  TRefreshWhenShown* FEnsembleRefresh = nullptr;
  TRefreshWhenShown* FRobustnessRefresh = nullptr;
  QFileDialog* FReportDialog = nullptr;
  QSettings* FSettings = nullptr;
  // A remembered window is shown as it was left, not maximised as a first start is.
  bool FPlacementRestored = false;
  QStringList FRecentFiles;
  QMenu* FRecentMenu = nullptr;

  QStackedWidget* PageControl2;
  QWidget* IntroPage;
  QWidget* ProjectPage;
  QTabWidget* PageControl1;
  QWidget* DashboardPage;
  QWidget* TabSheet2;
  QWidget* EnsembleSheet;
  QWidget* PopulationImpactSheet;
  QWidget* AssetsImpactSheet;
  QWidget* TabSheet1;
  QWidget* SummaryTableSheet;
  QWidget* TippingPointsSheet;
  QWidget* PathwaysMapSheet;
  QWidget* ExploreSheet;
  QWidget* DashboardLeftPanel;
  QWidget* DashboardRightPanel;
  QWidget* ChartsPanel;
  QSplitter* AdvSplitter1;
  QWidget* BasePanel;
  QLabel* DashboardScenarioLabel;
  QLabel* ComparisonScenarioLabel;
  QLabel* SummaryScenarioLabel;
  QFileDialog* SaveBrenvoliDialog;
  QFileDialog* OpenBrenvoliDialog;
  QFileDialog* SaveDialog1;
  QPushButton* ButtonUndo;
  QPushButton* ButtonRedo;
  QList<QAction*> FProjectActions;
  QAction* ActionUndo;
  QAction* ActionRedo;

  TAboutForm* FAboutForm;
  TCaseInfoForm* FCaseInfoForm;
  TPressuresForm* FPressuresForm;
  TEnsembleForm* FEnsembleForm;
  TRobustnessForm* FRobustnessForm;
  TImpactsForm* FPopulationImpactForm;
  TImpactsForm* FAssetsImpactForm;
  TMeasuresForm* FMeasuresForm;
  TTimeLinesForm* FTimeLinesForm;
  TChartsForm* FChartsForm;
  TSummaryForm* FSummaryForm;
  TSummaryTableForm* FSummaryTableForm;
  TTippingPointsForm* FTippingPointsForm;
  TPathwaysMapForm* FPathwaysMapForm;
  TExploreForm* FExploreForm = nullptr;
};

// Where the window opens at first start: the size its content needs, at least 1280 x 800
// but within 90 % of the screen's available area, centred on it.
QRect FirstStartGeometry(QSize Needed, const QRect& Available);

// Creates the main window, then the shared dialogs, as the program starts.
std::unique_ptr<TForm1> CreateProgramWindows();
