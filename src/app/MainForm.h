// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ProjectDocument.h"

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
class TImpactsForm;
class TMeasure;
class TMeasuresForm;
class TPathwaysMapForm;
class TExploreForm;
class TPressuresForm;
class TProjectHistory;
class TProjectSnapshot;
class TRecovery;
class TTimeLinesForm;
class TTippingPointsForm;
struct TProjectSelection;

// The program's window: the start page, then the project page with its command buttons and
// tabs. It owns the project document, hands the case to every editor and runs new, open
// and save.
class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  explicit TForm1(QWidget* Parent = nullptr);
  ~TForm1() override;

  TProjectDocument& Document() { return FDocument; }

  int FirstYear() const { return FDocument.CaseInfo.FirstYear(); }
  int LastYear() const { return FDocument.CaseInfo.LastYear(); }
  QString PressureLabel() const;
  QString PressureUnits() const;
  QString MoneyUnits() const;
  double PressureRangeValue() const { return FDocument.CaseInfo.PressureRangeValue(); }
  double PopulationAtRisk() const { return FDocument.CaseInfo.PopulationRangeValue(); }
  double AssetAtRisk() const { return FDocument.CaseInfo.AssetsRangeValue(); }
  int CummCostFactor() const { return FDocument.CaseInfo.CummCostsFactor(); }
  void SetCummCostFactor(int Value) { FDocument.CaseInfo.SetCummCostsFactor(Value); }
  double XMLFileVersion() const { return FDocument.XMLFileVersion; }
  double GetPopulationImpactValue(double Excess) const;
  double GetAssetsImpactValue(double Excess) const;

  TCaseInfoForm* CaseInfoForm() const { return FCaseInfoForm; }
  TPressuresForm* PressuresForm() const { return FPressuresForm; }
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

  // The measure shown in the grid and marked on the time lines; none at times.
  TMeasure* CurrentMeasure() const;
  void SetCurrentMeasure(TMeasure* Measure);

  void ApplyCaseSettings();
  void UpdateDashboardCharts();
  // Evaluates every alternative into the summary of alternatives.
  void UpdateComparison();
  // All or nothing: on failure one message names the file and the reason.
  bool ReadProjectFile(const QString& FileName);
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

  // Undo and redo. RecordStep ends a gesture: the change since the last step becomes one
  // step named Description ("move of measure 'Dike'"); nothing when nothing changed.
  TProjectHistory& History() const { return *FHistory; }
  void RecordStep(const QString& Description);
  void Undo();
  void Redo();
  // Puts the project back as the last step left it, for a command that failed halfway.
  void RestoreLastRecordedState();

  // The file last opened or saved; empty when untitled.
  QString FileName() const { return FFileName; }
  // Whether the bytes "Save..." would write differ from those of the last open or save.
  bool IsModified() const;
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
  // The file the project was last opened from or saved to; empty for a new project.
  QString ProjectFileName() const { return FFileName; }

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
  void MarkSaved(const QString& FileName, std::shared_ptr<const TProjectSnapshot> Current = nullptr);
  const std::string& SavedBytes() const;
  TProjectSelection CurrentSelection() const;
  void RestoreState(const TProjectDocument& Document, const TProjectSelection& Selection);
  // "measure 'Dike'", as steps name it.
  QString MeasureName(const TMeasure* Measure) const;
  void RecordAlternativeCountStep();
  void RecordTimingStep(const TMeasure* Measure);
  void BuildProjectPage();
  // The case's curves, years, labels and axis maxima into every view.
  void ShowCaseInViews();
  // Shows a freshly read document in every editor.
  void ShowDocument();
  void CurveChanged();
  void MeasureChanged();
  void MeasuresAlternativeIndexChanged();
  void MeasuresAlternativeCountChanged();
  void MeasuresDeleteMeasureClicked();
  void TimeLinesCurrentMeasureChanged();
  void TimeLinesAfterDeleteMeasure();
  void ShowCurrentMeasure();
  // Names the scenario the result views show, when there are several.
  void ShowScenarioLabels();
  // Lets go of every measure of the document before it is replaced.
  void ReleaseMeasures();
  void PageControl1Change(int Index);
  void ShowProjectPage();
  // Runs the open dialog and says which file is being opened; empty when cancelled.
  QString AskFileToOpen();
  void PlaceAtFirstStart();
  void AddRecentMenu(QMenu* File);
  void AddRecentFile(const QString& FileName);
  void SetRecentFiles(QStringList Files);

  TProjectDocument FDocument;
  TProjectHistory* FHistory = nullptr;
  TRecovery* FRecovery = nullptr;
  QString FFileName;
  // What the file holds as last saved or opened: most often a state of the history, whose
  // bytes it shares (and an opened one writes only when first compared); else bytes of its own.
  std::shared_ptr<const TProjectSnapshot> FSavedState;
  std::shared_ptr<const std::string> FSavedBytes = std::make_shared<const std::string>();
  // While a file is being opened the history starts anew after it: selections need no note.
  bool FOpening = false;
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
