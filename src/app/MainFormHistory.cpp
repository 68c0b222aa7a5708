// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo: the steps the history records, and putting a recorded state back.
#include "MainForm.h"
#include "ProjectHistory.h"
#include "measures/MeasuresForm.h"

#include <QUndoStack>

// Gives "measure 'X'" using the measure's caption, or "a measure" when the pointer is null, for
// use in step descriptions.
QString TForm1::MeasureName(const TMeasure* Measure) const {
  return Measure ? "measure '" + QString::fromStdString(Measure->MeasureCaption()) + "'"
                 : QString("a measure");
}

void TForm1::RecordStep(const QString& Description) {
  History().RecordStep(Description);
}

// Compares the state the history last recorded with the current one to describe a change of
// alternative count. A larger count is taken as an addition at the end.
void TForm1::RecordAlternativeCountStep() {
  const TAlternatives& Before = History().RecordedDocument().Measures;
  const TAlternatives& Now = Document().Measures;
  if (Now.AlternativesCount() > Before.AlternativesCount()) {
    RecordStep("addition of alternative '" +
               QString::fromStdString(Now.AlternativeName(Now.AlternativesCount() - 1)) + "'");
    return;
  }
  // The one that is gone: the first whose name no longer stands at its place.
  int Gone = 0;
  // Walks the names in step until they differ. For example, Before A,B,C and Now A,C differ at
  // index 1, so "B" is named. When the last one was removed, the walk ends at Now's count, which
  // names Before's last entry.
  while (Gone < Now.AlternativesCount() &&
         Now.AlternativeName(Gone) == Before.AlternativeName(Gone))
    ++Gone;
  // If no index is left in Before (for example, when the counts are equal), the name stays empty.
  const QString Name = Gone < Before.AlternativesCount()
                           ? QString::fromStdString(Before.AlternativeName(Gone))
                           : QString();
  RecordStep("deletion of alternative '" + Name + "'");
}

void TForm1::RecordTimingStep(const TMeasure* Measure) {
  // A move shifts both years; a resize moves one end.
  const TProjectSelection Selection = FSession->Selection();
  // Before is the recorded state, taken prior to this change; the live list already holds the new
  // years.
  const TAlternatives& Before = History().RecordedDocument().Measures;
  bool Moved = false;
  if (Selection.Alternative >= 0 && Selection.Alternative < Before.AlternativesCount()) {
    const TMeasureList& List = Before.AlternativeMeasureListAtIndex(Selection.Alternative);
    const TMeasureList* Live = FMeasuresForm->CurrentAlternativeMeasureList();
    // Matches the measure by pointer in the live list and compares it with the entry at the same
    // index in the recorded list. Without a selection or a match, the step counts as a resize.
    for (std::size_t I = 0; Measure && Live && I < Live->size() && I < List.size(); ++I) {
      // A move needs both years to differ: 2030–2040 to 2035–2045 is a move, while 2030–2040 to
      // 2030–2050 is a resize.
      if ((*Live)[I].get() == Measure)
        Moved = List[I]->MeasureBeginYear() != Measure->MeasureBeginYear() &&
                List[I]->MeasureEndYear() != Measure->MeasureEndYear();
    }
  }
  // For example, this gives "move of measure 'Dike'", or "resize of a measure" when the pointer is
  // null.
  RecordStep((Moved ? "move of " : "resize of ") + MeasureName(Measure));
}

// Each call is guarded, so a shortcut pressed with nothing to undo or redo does nothing.
void TForm1::Undo() {
  if (History().Stack()->canUndo())
    History().Stack()->undo();
}

void TForm1::Redo() {
  if (History().Stack()->canRedo())
    History().Stack()->redo();
}

void TForm1::RestoreLastRecordedState() {
  History().RestoreLastRecorded();
}
