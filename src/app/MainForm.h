#pragma once

#include "project/ProjectDocument.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QFileDialog;
class QPushButton;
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
class TPressuresForm;
class TTimeLinesForm;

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
  TPathwaysMapForm* PathwaysMapForm() const { return FPathwaysMapForm; }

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
  // Writes the pathways map file; on failure one message names the file and the reason.
  bool SavePathwaysFile(const QString& FileName, const QStringList& CodeList,
                        const QStringList& CaptionList);

  // "Report..." and "Print...", disabled while the start page shows; the caller puts them in
  // a menu.
  QList<QAction*> CreateReportActions();
  void ReportClick();
  void PrintClick();
  // Writes the PDF report, with progress when it takes a while; on failure one message names
  // the file and the reason.
  bool WriteReport(const QString& FileName);
  // The file the project was last opened from or saved to; empty for a new project.
  QString ProjectFileName() const { return FProjectFileName; }

  // Gives the editors the shared dialogs they ask with, once these exist.
  void HandDialogsToForms();
  // A command stopped by an exception: one message tells the user, then OnCommandFailed runs.
  void CommandFailed(const QString& Reason);
  // Runs after the message of a failed command; meant to put the project back as it was
  // before the command (from the undo history). Empty: the project stays as the command left it.
  std::function<void()> OnCommandFailed;

private:
  void FormCreate();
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
  // Lets go of every measure of the document before it is replaced.
  void ReleaseMeasures();
  void PageControl1Change(int Index);
  void ShowProjectPage();
  // Runs the open dialog and says which file is being opened; empty when cancelled.
  QString AskFileToOpen();

  TProjectDocument FDocument;
  QString FProjectFileName;
  QFileDialog* FReportDialog = nullptr;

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
  QWidget* PathwaysMapSheet;
  QWidget* DashboardLeftPanel;
  QWidget* DashboardRightPanel;
  QWidget* ChartsPanel;
  QSplitter* AdvSplitter1;
  QWidget* BasePanel;
  QFileDialog* SaveBrenvoliDialog;
  QFileDialog* OpenBrenvoliDialog;
  QFileDialog* SaveDialog1;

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
  TPathwaysMapForm* FPathwaysMapForm;
};

// Creates the main window, then the shared dialogs, as the program starts.
std::unique_ptr<TForm1> CreateProgramWindows();
