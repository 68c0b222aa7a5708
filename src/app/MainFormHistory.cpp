// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo: the steps the history records, and putting a recorded state back.
#include "MainForm.h"

#include "ProjectHistory.h"
#include "explore/ExploreForm.h"
#include "measures/MeasuresForm.h"

#include <QUndoStack>

QString TForm1::MeasureName(const TMeasure* Measure) const {
  return Measure ? "measure '" + QString::fromStdString(Measure->MeasureCaption()) + "'" : QString("a measure");
}

void TForm1::RecordStep(const QString& Description) {
  FHistory->RecordStep(Description);
  if (FExploreForm)
    FExploreForm->ProjectChanged();
}

void TForm1::RecordAlternativeCountStep() {
  const TAlternatives& Before = FHistory->RecordedDocument().Measures;
  const TAlternatives& Now = FDocument.Measures;
  if (Now.AlternativesCount() > Before.AlternativesCount()) {
    RecordStep("addition of alternative '" +
               QString::fromStdString(Now.AlternativeName(Now.AlternativesCount() - 1)) + "'");
    return;
  }
  // The one that is gone: the first whose name no longer stands at its place.
  int Gone = 0;
  while (Gone < Now.AlternativesCount() &&
         Now.AlternativeName(Gone) == Before.AlternativeName(Gone))
    ++Gone;
  const QString Name =
      Gone < Before.AlternativesCount() ? QString::fromStdString(Before.AlternativeName(Gone)) : QString();
  RecordStep("deletion of alternative '" + Name + "'");
}

void TForm1::RecordTimingStep(const TMeasure* Measure) {
  // A move shifts both years; a resize moves one end.
  const TProjectSelection Selection = CurrentSelection();
  const TAlternatives& Before = FHistory->RecordedDocument().Measures;
  bool Moved = false;
  if (Selection.Alternative >= 0 && Selection.Alternative < Before.AlternativesCount()) {
    const TMeasureList& List = Before.AlternativeMeasureListAtIndex(Selection.Alternative);
    const TMeasureList* Live = FMeasuresForm->CurrentAlternativeMeasureList();
    for (std::size_t I = 0; Measure && Live && I < Live->size() && I < List.size(); ++I) {
      if ((*Live)[I].get() == Measure)
        Moved = List[I]->MeasureBeginYear() != Measure->MeasureBeginYear() &&
                List[I]->MeasureEndYear() != Measure->MeasureEndYear();
    }
  }
  RecordStep((Moved ? "move of " : "resize of ") + MeasureName(Measure));
}

void TForm1::Undo() {
  if (FHistory->Stack()->canUndo())
    FHistory->Stack()->undo();
}

void TForm1::Redo() {
  if (FHistory->Stack()->canRedo())
    FHistory->Stack()->redo();
}

void TForm1::RestoreLastRecordedState() {
  FHistory->RestoreLastRecorded();
}

TProjectSelection TForm1::CurrentSelection() const {
  TProjectSelection Selection;
  Selection.Alternative = FDocument.Measures.CurrentAlternativeIndex();
  const TMeasure* Current = CurrentMeasure();
  if (const TMeasureList* List = FMeasuresForm->CurrentAlternativeMeasureList()) {
    for (std::size_t I = 0; Current && I < List->size(); ++I)
      if ((*List)[I].get() == Current)
        Selection.Measure = static_cast<int>(I);
  }
  return Selection;
}

void TForm1::RestoreState(const TProjectDocument& Document, const TProjectSelection& Selection) {
  ReleaseMeasures();
  FDocument = Document;
  if (Selection.Alternative >= 0 && Selection.Alternative < FDocument.Measures.AlternativesCount())
    FDocument.Measures.SetCurrentAlternativeIndex(Selection.Alternative);
  ShowDocument();
  const TMeasureList* List = FMeasuresForm->CurrentAlternativeMeasureList();
  if (List && Selection.Measure >= 0 && Selection.Measure < static_cast<int>(List->size()))
    SetCurrentMeasure((*List)[Selection.Measure].get());
}
