// SPDX-License-Identifier: GPL-3.0-or-later#include "MainForm.h"

// The command buttons, the menus and the report.
#include "AboutForm.h"
#include "AppDialogs.h"
#include "Installed.h"
#include "MainForm.h"
#include "ProjectHistory.h"
#include "measures/MeasuresForm.h"
#include "pathways/Pathways.h"
#include "pathways/PathwaysMapForm.h"
#include "project/CaseInfoForm.h"
#include "report/Report.h"
#include "results/ChartsForm.h"
#include "results/SummaryTableForm.h"
#include "widgets/FileChoice.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QUndoStack>
#include <QUrl>

// Fills the pathways dialog from the document's code list, then asks for a file and saves the
// codes with the captions the user typed. There are two modal steps, and cancelling either one
// ends the command; only an accepted pathways dialog reaches the file dialog.
void TForm1::Button4Click() {
  TCodeList List;
  FillCodeList(Document(), List);
  // Conversion keeps the order of the vectors, so the entry at index i of Codes, ShortNames and
  // LongNames still describes the same combination after it.
  auto ToStringList = [](const std::vector<std::string>& Texts) {
    QStringList Result;
    for (const std::string& Text : Texts)
      Result << QString::fromStdString(Text);
    return Result;
  };
  const QStringList Codes = ToStringList(List.Codes);
  TPathWaysDialog* Dialog = AppDialogs().PathWaysDialog;
  Dialog->AddCodeList(Codes, ToStringList(List.ShortNames), ToStringList(List.LongNames));
  if (Dialog->exec() != QDialog::Accepted)
    return;
  // The captions reach the map form as soon as the pathways dialog is accepted, so they stay on
  // the map even if the save dialog that follows is cancelled.
  FPathwaysMapForm->SetUserCaptions(Codes, Dialog->UserCaptionList());
  FileChoice::Prepare(SaveDialog1);
  // A cancelled dialog or an empty selection ends the command without writing anything.
  if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
    return;
  const QString FileName = SaveDialog1->selectedFiles().front();
  // The announcement comes only after a successful write; on failure SavePathwaysFile has already
  // shown its own error box.
  if (SavePathwaysFile(FileName, Codes, Dialog->UserCaptionList()))
    FileChoice::AnnounceWritten(this, FileName);
}

// Converts both lists to std::string vectors, keeping their order, and hands them to the free save
// function; returns true on success without any message, so the caller decides what to announce.
bool TForm1::SavePathwaysFile(const QString& FileName, const QStringList& CodeList,
                              const QStringList& CaptionList) {
  std::vector<std::string> Codes, Captions;
  for (const QString& Code : CodeList)
    Codes.push_back(Code.toStdString());
  for (const QString& Caption : CaptionList)
    Captions.push_back(Caption.toStdString());
  TFileError Error;
  // The leading :: is needed because, inside this member, the unqualified name would find this
  // same member function, not the free function that writes the file.
  if (::SavePathwaysFile(Document(), FileName.toStdString(), Codes, Captions, Error))
    return true;
  QMessageBox::critical(this, windowTitle(),
                        "Cannot save " + QString::fromStdString(Error.Message()));
  return false;
}

// Loads the dialog with the current pressure label and units, the money units, the cost chart's
// axis maximum and the cumulative cost factor. Only an accepted dialog writes these values back.
void TForm1::ButtonChartSettingsClick() {
  TChartsColorForm* Dialog = AppDialogs().ChartsColorForm;
  Dialog->SetPressureCaption(PressureLabel());
  Dialog->SetPressureUnitsCaption(PressureUnits());
  Dialog->SetCostsUnitsCaption(MoneyUnits());
  Dialog->SetCostAxisMaxValue(FChartsForm->CostChartMaxValue());
  Dialog->SetCummulativeCostFactor(CummCostFactor());
  // The three captions go into the document's case info; the axis maximum and the factor go back
  // to the charts form and the form's own setter.
  if (Dialog->exec() == QDialog::Accepted) {
    Document().CaseInfo.SetPressureLabel(Dialog->PressureCaption().toStdString());
    Document().CaseInfo.SetPressureUnits(Dialog->PressureUnitsCaption().toStdString());
    Document().CaseInfo.SetCostUnits(Dialog->CostsUnitsCaption().toStdString());
    FChartsForm->SetCostChartMaxValue(Dialog->CostAxisMaxValue());
    SetCummCostFactor(Dialog->CummulativeCostFactor());
  }
  // Colours chosen in the dialog show whatever its result.
  FSession->Notify(TProjectChange::Case);
  // Runs on either dialog result, after the notification, so one recorded step covers both the
  // accepted values and the colours.
  RecordStep("change of the chart settings");
}

// Reports why a command stopped, rolls the document back, and only then calls the optional
// callback, so that callback sees the restored state.
void TForm1::CommandFailed(const QString& Reason) {
  QMessageBox::critical(this, windowTitle(), "The command was stopped: " + Reason);
  // Whatever the command had changed goes back to the last state the history holds.
  RestoreLastRecordedState();
  // The callback is optional; an unset one is skipped.
  if (OnCommandFailed)
    OnCommandFailed();
}

// Enables the project-only actions just while the project page is shown, and keeps undo and redo
// in the menu and on the buttons in step with the history's stack.
void TForm1::UpdateCommands() {
  const bool Project = PageControl2->currentWidget() == ProjectPage;
  for (QAction* Action : FProjectActions)
    Action->setEnabled(Project);
  const QUndoStack* Stack = History().Stack();
  // A tooltip is "Undo " or "Redo " followed by the stack's text for that step, and empty when
  // there is no such step.
  const QString UndoTip = Stack->canUndo() ? "Undo " + Stack->undoText() : QString();
  const QString RedoTip = Stack->canRedo() ? "Redo " + Stack->redoText() : QString();
  // The menu actions need both the project page and an available step; the buttons below follow
  // the stack alone.
  ActionUndo->setEnabled(Project && Stack->canUndo());
  ActionRedo->setEnabled(Project && Stack->canRedo());
  ActionUndo->setToolTip(UndoTip);
  ActionRedo->setToolTip(RedoTip);
  ButtonUndo->setEnabled(Stack->canUndo());
  ButtonRedo->setEnabled(Stack->canRedo());
  ButtonUndo->setToolTip(UndoTip);
  ButtonRedo->setToolTip(RedoTip);
}

// Builds the File, Edit and Help menus. Actions marked as needing a project go into
// FProjectActions, which UpdateCommands enables or disables with the page.
void TForm1::BuildMenus() {
  // Shared helper for every menu entry: it names the action, sets its shortcuts, connects it to
  // the given slot and returns it so callers can keep it.
  auto Add = [this](QMenu* Menu, const QString& Text, const QString& Name, QList<QKeySequence> Keys,
                    auto Slot, bool NeedsProject) {
    QAction* Action = Menu->addAction(Text);
    Action->setObjectName(Name);
    Action->setShortcuts(Keys);
    connect(Action, &QAction::triggered, this, Slot);
    if (NeedsProject)
      FProjectActions << Action;
    return Action;
  };
  auto OnProjectPage = [this] { return PageControl2->currentWidget() == ProjectPage; };
  QMenu* File = menuBar()->addMenu("&File");
  File->setObjectName("FileMenu");
  // On the project page New goes through Button3Click to the case settings; on the start page it
  // starts a new project.
  Add(
      File, "New...", "ActionNew", {QKeySequence("Ctrl+N")},
      [this, OnProjectPage] { OnProjectPage() ? Button3Click() : AboutFormNewProjectClicked(); },
      false);
  // On the project page Open goes through Button2Click, which first asks about unsaved changes;
  // from the start page it reads the chosen file directly.
  Add(
      File, "Open...", "ActionOpen", {QKeySequence("Ctrl+O")},
      [this, OnProjectPage] {
        OnProjectPage() ? Button2Click() : AboutFormReadFromProjectFileClicked();
      },
      false);
  AddRecentMenu(File);
  Add(
      File, "Save", "ActionSave", {QKeySequence("Ctrl+S")}, [this] { Save(); }, true);
  Add(
      File, "Save...", "ActionSaveAs", {QKeySequence("Ctrl+Shift+S")}, [this] { SaveAs(); }, true);
  Add(
      File, "Save as Pathways", "ActionSaveAsPathways", {}, [this] { Button4Click(); }, true);
  File->addSeparator();
  // The report actions are created apart from Add, so they are added to FProjectActions by hand to
  // be disabled off the project page as well.
  const QList<QAction*> Reports = CreateReportActions();
  File->addActions(Reports);
  FProjectActions << Reports;
  File->addSeparator();
  Add(
      File, "Quit", "ActionQuit", {QKeySequence("Ctrl+Q")}, [this] { Quit(); }, false);
  QMenu* Edit = menuBar()->addMenu("&Edit");
  Edit->setObjectName("EditMenu");
  // Kept in members because UpdateCommands sets their enabled state and tooltips itself; they are
  // not in FProjectActions.
  ActionUndo = Add(
      Edit, "Undo", "ActionUndo", {QKeySequence("Ctrl+Z")}, [this] { Undo(); }, false);
  ActionRedo = Add(
      Edit, "Redo", "ActionRedo", {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")},
      [this] { Redo(); }, false);
  QMenu* Help = menuBar()->addMenu("&Help");
  Help->setObjectName("HelpMenu");
  Add(
      Help, "User guide", "ActionUserGuide", {QKeySequence::HelpContents},
      [this] { OpenInstalled(UserGuideFile(), "user guide"); }, false);
  Add(
      Help, "Examples", "ActionExamples", {},
      [this] { OpenInstalled(ExamplesFolder(), "examples"); }, false);
  Add(
      Help, "About Brenvoli", "ActionAbout", {}, [this] { About(); }, false);
  // This must come after ActionUndo and ActionRedo are assigned above, because UpdateCommands uses
  // both.
  UpdateCommands();
}

// An empty path counts as not installed; a path the desktop cannot open is named in the warning.
void TForm1::OpenInstalled(const QString& Path, const QString& What) {
  // For example, an empty user guide path gives "Cannot open the user guide: it is not
  // installed.", while a failed open appends ": " and the path.
  if (Path.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(Path)))
    QMessageBox::warning(this, windowTitle(),
                         "Cannot open the " + What +
                             (Path.isEmpty() ? ": it is not installed." : ": " + Path));
}

void TForm1::About() {
  // The version macro joins the adjacent literals at compile time; the build date is formatted in
  // the user's locale.
  QMessageBox Box(
      QMessageBox::NoIcon, "About Brenvoli",
      "<h3>Brenvoli " BRENVOLI_VERSION "</h3>"
      "<p>Built " +
          QLocale().toString(BuildDate(), QLocale::LongFormat) +
          ".</p>"
          "<p>Decision support for climate-adaptation planning.</p>"
          "<p>Brenvoli is free software: you can redistribute it and/or modify it under "
          "the terms of the GNU General Public License, version 3 or (at your option) "
          "any later version (GPL-3.0-or-later). It comes with no warranty.</p>"
          "<p>It uses Qt (LGPLv3; Qt Charts GPLv3) and pugixml (MIT).</p>",
      QMessageBox::Ok, this);
  Box.setObjectName("AboutBox");
  // Rich text makes the HTML tags in the message render instead of showing as text.
  Box.setTextFormat(Qt::RichText);
  Box.exec();
}

// Both actions are children of the form, which owns them; BuildMenus puts them in the File menu
// and in FProjectActions.
QList<QAction*> TForm1::CreateReportActions() {
  // The report shortcut is left unset; only Print gets the platform's standard print shortcut.
  auto* Report = new QAction("Report...", this);
  Report->setObjectName("ReportAction");
  auto* Print = new QAction("Print...", this);
  Print->setObjectName("PrintAction");
  Print->setShortcut(QKeySequence::Print);
  connect(Report, &QAction::triggered, this, [this] { ReportClick(); });
  connect(Print, &QAction::triggered, this, [this] { PrintClick(); });
  return {Report, Print};
}

namespace {

// Bundles the project's file name with the dashboard colours, and is used by both the PDF path and
// the print path.
TReportInfo ReportInfo(const QString& ProjectFileName) {
  TReportInfo Info;
  Info.FileName = ProjectFileName;
  Info.Colors = DashboardColors();
  return Info;
}

// Shown only when the report takes longer than a moment.
TReportProgress ShowReportProgress(QProgressDialog& Dialog, QWidget* Parent) {
  // Passing the dialog's own window flags keeps it a separate window while it is parented to the
  // form, so it can be window-modal over it.
  Dialog.setParent(Parent, Dialog.windowFlags());
  Dialog.setObjectName("ReportProgressDialog");
  Dialog.setLabelText("Writing the report...");
  Dialog.setWindowModality(Qt::WindowModal);
  // With 400 ms as the minimum duration, a fast report never shows the dialog at all.
  Dialog.setMinimumDuration(400);
  // With no cancel button, the report cannot be stopped part way.
  Dialog.setCancelButton(nullptr);
  // The callback captures the dialog by reference, so the dialog must outlive every call; both
  // callers keep it as a local across the report call. The maximum is set on each call, so Done 3
  // with Total 10 shows 30 %.
  return [&Dialog](int Done, int Total) {
    Dialog.setMaximum(Total);
    Dialog.setValue(Done);
  };
}

} // namespace

void TForm1::ReportClick() {
  // The dialog is created once and kept as a child of the form, so its folder and settings carry
  // over between reports.
  if (!FReportDialog) {
    FReportDialog = new QFileDialog(this);
    FReportDialog->setObjectName("SaveReportDialog");
    FReportDialog->setOption(QFileDialog::DontUseNativeDialog);
    FReportDialog->setAcceptMode(QFileDialog::AcceptSave);
    FReportDialog->setWindowTitle("Report");
    FReportDialog->setNameFilter("PDF document (*.pdf)");
    FReportDialog->setDefaultSuffix("pdf");
  }
  // The suggested name is the project's file name with its last suffix swapped for .pdf, for
  // example "plan.v2.brv" becomes "plan.v2.pdf". An untitled project gets no suggestion.
  FileChoice::Prepare(FReportDialog, FileName().isEmpty()
                                         ? QString()
                                         : QFileInfo(FileName()).completeBaseName() + ".pdf");
  // A cancelled dialog or an empty selection writes nothing.
  if (FReportDialog->exec() != QDialog::Accepted || FReportDialog->selectedFiles().isEmpty())
    return;
  const QString Report = FReportDialog->selectedFiles().front();
  if (WriteReport(Report))
    FileChoice::AnnounceWritten(this, Report);
}

// Builds the whole PDF in memory first and only then writes it, so a failed write shows an error
// without leaving progress on screen.
bool TForm1::WriteReport(const QString& FileName) {
  QProgressDialog Progress;
  // The parameter FileName hides the member function, so the project's name is reached through the
  // TForm1:: qualification.
  const QByteArray Bytes =
      ReportPdf(Document(), ReportInfo(TForm1::FileName()), ShowReportProgress(Progress, this));
  // Closes the progress dialog before the write and any error box.
  Progress.reset();
  TFileError Error;
  // The byte count is cast from Qt's signed size to std::size_t for the string_view over the PDF
  // bytes.
  if (WriteFileSafely(FileName.toStdString(),
                      std::string_view(Bytes.constData(), static_cast<std::size_t>(Bytes.size())),
                      Error))
    return true;
  QMessageBox::critical(this, windowTitle(),
                        "Cannot save " + QString::fromStdString(Error.Message()));
  return false;
}

void TForm1::PrintClick() {
  // High resolution makes the printer use the device's full resolution when the report is drawn.
  QPrinter Printer(QPrinter::HighResolution);
  Printer.setDocName("Brenvoli report");
  QPrintDialog Dialog(&Printer, this);
  Dialog.setObjectName("PrintDialog");
  if (Dialog.exec() != QDialog::Accepted)
    return;
  QProgressDialog Progress;
  // Drawing goes straight to the chosen printer. The progress dialog is local and outlives this
  // call, as the progress callback requires.
  DrawReport(Printer, Document(), ReportInfo(FileName()), ShowReportProgress(Progress, this));
}
