// SPDX-License-Identifier: GPL-3.0-or-later
// The project's life: new, open and save, the unsaved-work question, start and recovery.
#include "MainForm.h"
#include "ProjectHistory.h"
#include "Recovery.h"
#include "pathways/PathwaysMapForm.h"
#include "project/CaseInfoForm.h"
#include "widgets/FileChoice.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

// The case dialog's result is not checked: the project page is shown, the settings are applied and
// a step is recorded either way.
void TForm1::AboutFormNewProjectClicked() {
  FCaseInfoForm->exec();
  ShowProjectPage();
  ApplyCaseSettings();
  RecordStep("change of the case settings");
}

// Returns an empty string when the dialog is cancelled or nothing is selected; callers treat empty
// as "do nothing".
QString TForm1::AskFileToOpen() {
  FileChoice::Prepare(OpenBrenvoliDialog);
  if (OpenBrenvoliDialog->exec() != QDialog::Accepted ||
      OpenBrenvoliDialog->selectedFiles().isEmpty())
    return {};
  const QString FileName = OpenBrenvoliDialog->selectedFiles().front();
  FileChoice::Remember(FileName);
  // The notice appears before the read, so the user sees the name even if the read then fails.
  QMessageBox::information(this, windowTitle(), "Opening " + FileName);
  return FileName;
}

// The project page is shown only after a successful read; otherwise the start page stays.
void TForm1::AboutFormReadFromProjectFileClicked() {
  const QString FileName = AskFileToOpen();
  if (FileName.isEmpty() || !ReadProjectFile(FileName))
    return;
  ShowProjectPage();
}

// The result of exec is ignored here too: the settings are applied and a step recorded on either
// outcome.
void TForm1::Button3Click() {
  FCaseInfoForm->ShowSettings();
  FCaseInfoForm->exec();
  ApplyCaseSettings();
  RecordStep("change of the case settings");
}

// Answering Cancel to the unsaved-work question stops the command before any file dialog opens.
void TForm1::Button2Click() {
  if (!MaybeSaveChanges())
    return;
  const QString FileName = AskFileToOpen();
  if (!FileName.isEmpty())
    ReadProjectFile(FileName);
}

void TForm1::Button1Click() {
  SaveAs();
}

// AsCopy opens the file without taking its name, so the next Save asks for a new one and the file
// is not added to the recent list.
bool TForm1::ReadProjectFile(const QString& FileName, bool AsCopy) {
  TFileError Error;
  // Read over a new project, not the open one, so a file opens here as in brenvoli-cli:
  // what it leaves out takes the defaults, not the last project's values.
  std::optional<TProjectDocument> Read =
      ::ReadProjectFile(TProjectDocument(), FileName.toStdString(), Error);
  // A failed read returns before Assign, so the open project is left as it was.
  if (!Read) {
    QMessageBox::critical(this, windowTitle(),
                          "Cannot open " + QString::fromStdString(Error.Message()));
    return false;
  }
  FSession->Assign(std::move(*Read));
  // Captions typed for another project's combinations are not this one's.
  FPathwaysMapForm->ClearUserCaptions();
  // A new start: nothing to undo, nothing modified, nothing to recover. Its bytes are the
  // history's, written when first needed; the title follows the saved state, set next.
  {
    // The blocker silences the history's signals only inside this block; the saved state and the
    // title are set right after it.
    const QSignalBlocker Quiet(&History());
    // Passes the file's byte size, never below 1, so an empty file gives 1.
    History().ResetOpened(
        static_cast<std::size_t>(std::max<qint64>(1, QFileInfo(FileName).size())));
  }
  // An empty name makes Save go through SaveAs, and MarkSaved adds no recent entry for it.
  MarkSaved(AsCopy ? QString() : FileName, History().Recorded());
  // The recovery copy is dropped because the document now matches a file on disk.
  FRecovery->Remove();
  return true;
}

bool TForm1::WriteProjectFile(const QString& FileName) {
  TFileError Error;
  if (::WriteProjectFile(Document(), FileName.toStdString(), Error))
    return true;
  QMessageBox::critical(this, windowTitle(),
                        "Cannot save " + QString::fromStdString(Error.Message()));
  return false;
}

// Only a named file joins the recent list; the session records the name and the snapshot as the
// saved state.
void TForm1::MarkSaved(const QString& FileName, std::shared_ptr<const TProjectSnapshot> Current) {
  if (!FileName.isEmpty())
    AddRecentFile(FileName);
  FSession->MarkSaved(FileName, std::move(Current));
}

// The "[*]" placeholder is where Qt shows the modified mark when setWindowModified is true.
void TForm1::UpdateTitle() {
  const QString Name =
      FileName().isEmpty() ? QString("untitled") : QFileInfo(FileName()).fileName();
  setWindowTitle("Tolvex Brenvoli Tool - " + Name + "[*]");
  setWindowModified(FSession->RecordedIsModified());
}

// Returns true when the caller may go on: nothing modified, a successful save, or Discard. It
// returns false on Cancel, on closing the box, or when the save is cancelled or fails.
bool TForm1::MaybeSaveChanges() {
  if (!IsModified())
    return true;
  const QString Name =
      FileName().isEmpty() ? QString("untitled") : QFileInfo(FileName()).fileName();
  QMessageBox Box(QMessageBox::Warning, "Tolvex Brenvoli Tool", "Save the changes to " + Name + "?",
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  Box.setObjectName("SaveChangesQuestion");
  Box.setInformativeText("Your changes are lost if you do not save them.");
  Box.setDefaultButton(QMessageBox::Save);
  // Save's own result is returned, so a cancelled SaveAs or a failed write also stops the caller.
  switch (Box.exec()) {
  case QMessageBox::Save:
    return Save();
  case QMessageBox::Discard:
    return true;
  default:
    return false;
  }
}

// An untitled project goes through SaveAs. After a write, the recovery copy is removed because
// nothing unsaved remains.
bool TForm1::Save() {
  if (FileName().isEmpty())
    return SaveAs();
  if (!WriteProjectFile(FileName()))
    return false;
  MarkSaved(FileName());
  FRecovery->Remove();
  return true;
}

// For a named project, the dialog opens in the file's folder with that file selected; otherwise
// FileChoice prepares it.
bool TForm1::SaveAs() {
  if (!FileName().isEmpty()) {
    const QFileInfo Current(FileName());
    SaveBrenvoliDialog->setDirectory(Current.absolutePath());
    SaveBrenvoliDialog->selectFile(Current.fileName());
  } else {
    FileChoice::Prepare(SaveBrenvoliDialog);
  }
  if (SaveBrenvoliDialog->exec() != QDialog::Accepted ||
      SaveBrenvoliDialog->selectedFiles().isEmpty())
    return false;
  // From here the local FileName hides the member function, so the calls below use the chosen
  // path.
  const QString FileName = SaveBrenvoliDialog->selectedFiles().front();
  FileChoice::Remember(FileName);
  if (!WriteProjectFile(FileName))
    return false;
  MarkSaved(FileName);
  FRecovery->Remove();
  return true;
}

void TForm1::closeEvent(QCloseEvent* Event) {
  // Ignoring the event keeps the window open when the user cancels or a save fails.
  if (!MaybeSaveChanges()) {
    Event->ignore();
    return;
  }
  // The recovery copy is removed only once closing is certain, and before the window settings are
  // stored.
  FRecovery->Remove();
  SaveWindowSettings();
  Event->accept();
}

// Recovery is started before looking for leftover copies. A restored copy takes the place of the
// file given at start, and with no file the start page stays.
void TForm1::StartProgram(const QString& FileName) {
  FRecovery->Start();
  if (OfferRecovery() || FileName.isEmpty())
    return;
  if (ReadProjectFile(FileName))
    ShowProjectPage();
}

bool TForm1::OfferRecovery() {
  std::vector<TRecovery::TOrphan> Orphans = FRecovery->FindOrphans();
  // Each leftover copy is asked about in turn. A refused or unreadable one is discarded; the first
  // one restored ends the loop, and any after it are not asked about in this call.
  for (TRecovery::TOrphan& Orphan : Orphans) {
    const QString Name = Orphan.Content.FileName.isEmpty()
                             ? QString("an untitled project")
                             : "\"" + QFileInfo(Orphan.Content.FileName).fileName() + "\"";
    QMessageBox Box(QMessageBox::Question, "Tolvex Brenvoli Tool",
                    "Brenvoli stopped before the changes to " + Name + " were saved.", {}, this);
    Box.setObjectName("RecoveryQuestion");
    Box.setInformativeText("A copy was kept on " +
                           QLocale().toString(Orphan.Written, QLocale::LongFormat) +
                           ". Restore it?");
    QPushButton* Restore = Box.addButton("Restore", QMessageBox::AcceptRole);
    Box.addButton("Discard", QMessageBox::DestructiveRole);
    Box.setDefaultButton(Restore);
    Box.exec();
    // Any answer other than Restore, including closing the box, discards the copy.
    if (Box.clickedButton() != Restore) {
      TRecovery::Discard(Orphan);
      continue;
    }
    // Reads over a fresh document, as ReadProjectFile does, so missing parts take the defaults.
    TProjectReadResult Read = ReadProjectBytes(TProjectDocument(), Orphan.Content.Bytes);
    if (!Read.Project) {
      QMessageBox::critical(this, "Tolvex Brenvoli Tool",
                            "Cannot restore the kept copy: " + QString::fromStdString(Read.Reason));
      TRecovery::Discard(Orphan);
      continue;
    }
    FSession->Assign(std::move(*Read.Project));
    ShowProjectPage();
    // Restored work is unsaved work: modified until saved, under its own file's name.
    FSession->MarkRestored(Orphan.Content.FileName);
    // The history is reset after the restored state is marked, so undo cannot step back past the
    // restore.
    History().Reset();
    // Kept by this program from now on, before the old copy goes.
    FRecovery->WriteNow();
    TRecovery::Discard(Orphan);
    return true;
  }
  return false;
}
