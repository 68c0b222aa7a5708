// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectSession.h"

#include "measures/MeasureAt.h"

// FToldAlternative is taken from the fresh document before any notification. Undo and redo reach
// the session through OnRestore, so a restored state goes through Assign exactly as an opened
// document does.
TProjectSession::TProjectSession(QObject* Parent) : QObject(Parent) {
  FToldAlternative = FDocument.Measures.CurrentAlternativeIndex();
  FHistory = new TProjectHistory(FDocument, this);
  FHistory->SelectionProvider = [this] { return Selection(); };
  FHistory->OnRestore = [this](const TProjectDocument& Document, TProjectSelection Selection) {
    Assign(Document, Selection);
  };
}

TProjectSelection TProjectSession::Selection() const {
  // The measure is reported as -1 whenever FMeasure no longer resolves to a measure of the current
  // alternative.
  return {FDocument.Measures.CurrentAlternativeIndex(), CurrentMeasure() ? FMeasure : -1};
}

TMeasure* TProjectSession::CurrentMeasure() const {
  const TAlternatives& Alternatives = FDocument.Measures;
  const int Alternative = Alternatives.CurrentAlternativeIndex();
  // An index outside 0..count-1, including -1 when there are no alternatives, yields nullptr
  // without calling MeasureAt.
  if (Alternative < 0 || Alternative >= Alternatives.AlternativesCount())
    return nullptr;
  return MeasureAt(&Alternatives.AlternativeMeasureListAtIndex(Alternative), FMeasure);
}

void TProjectSession::SelectAlternative(int Index) {
  FDocument.Measures.SetCurrentAlternativeIndex(Index);
  // The index is read back rather than taken from Index, so FToldAlternative holds whatever the
  // document actually kept.
  FToldAlternative = FDocument.Measures.CurrentAlternativeIndex();
  FMeasure = -1;
  emit Changed(TProjectChange::Selection);
}

void TProjectSession::SelectMeasure(int Index) {
  // A measure of the alternative current now: that alternative is the one told.
  FToldAlternative = FDocument.Measures.CurrentAlternativeIndex();
  FMeasure = Index;
  emit Changed(TProjectChange::Selection);
}

void TProjectSession::Assign(TProjectDocument Document, TProjectSelection Selection) {
  FDocument = std::move(Document);
  // An out-of-range alternative leaves the document's own current index as it was. A measure that
  // does not resolve is then dropped to -1.
  if (Selection.Alternative >= 0 && Selection.Alternative < FDocument.Measures.AlternativesCount())
    FDocument.Measures.SetCurrentAlternativeIndex(Selection.Alternative);
  FToldAlternative = FDocument.Measures.CurrentAlternativeIndex();
  FMeasure = Selection.Measure;
  if (!CurrentMeasure())
    FMeasure = -1;
  // The file's name and saved state are the command's to set.
  emit Changed(ProjectContent | TProjectChange::Selection);
}

void TProjectSession::Notify(TProjectChanges What) {
  // An edit that moved the current alternative clears the measure and adds Selection.
  // FToldAlternative is updated so the next Notify does not report it again.
  if (FDocument.Measures.CurrentAlternativeIndex() != FToldAlternative) {
    FToldAlternative = FDocument.Measures.CurrentAlternativeIndex();
    FMeasure = -1;
    What |= TProjectChange::Selection;
  }
  emit Changed(What);
}

void TProjectSession::MarkSaved(const QString& FileName,
                                std::shared_ptr<const TProjectSnapshot> Current) {
  FFileName = FileName;
  FSavedState = std::move(Current);
  // After this block exactly one of FSavedState and FSavedBytes is non-null, which SavedBytes
  // relies on.
  FSavedBytes = nullptr;
  if (!FSavedState) {
    std::string Bytes = WriteProjectBytes(FDocument);
    // Most often the history's last step holds these very bytes: one copy serves both.
    if (FHistory->RecordedBytes() == Bytes)
      FSavedState = FHistory->Recorded();
    else
      FSavedBytes = std::make_shared<const std::string>(std::move(Bytes));
  }
  emit Changed(TProjectChange::File);
}

void TProjectSession::MarkRestored(const QString& FileName) {
  FFileName = FileName;
  FSavedState = nullptr;
  // With no saved state, IsModified compares against these bytes of its own.
  FSavedBytes = std::make_shared<const std::string>();
  emit Changed(TProjectChange::File);
}

bool TProjectSession::IsModified() const {
  // Writes the whole document on every call.
  return WriteProjectBytes(FDocument) != SavedBytes();
}

bool TProjectSession::RecordedIsModified() const {
  // When the last step's snapshot is the saved one, the pointer test alone answers, and no bytes
  // are written.
  return FHistory->Recorded() != FSavedState && FHistory->RecordedBytes() != SavedBytes();
}

const std::string& TProjectSession::SavedBytes() const {
  return FSavedState ? FSavedState->Bytes() : *FSavedBytes;
}
