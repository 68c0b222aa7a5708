// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectHistory.h"

#include <QUndoStack>
#include <algorithm>
#include <vector>

namespace {

using TState = std::shared_ptr<const TProjectSnapshot>;

class TSnapshotCommand : public QUndoCommand {
public:
  TSnapshotCommand(TProjectHistory& History, const QString& Text, TState OldState,
                   TProjectSelection OldSelection, TState NewState, TProjectSelection NewSelection)
      : QUndoCommand(Text), FHistory(History), Before(std::move(OldState)),
        BeforeSelection(OldSelection), After(std::move(NewState)), AfterSelection(NewSelection) {}

  void undo() override { FHistory.Apply(Before, BeforeSelection); }
  void redo() override { FHistory.Apply(After, AfterSelection); }

private:
  TProjectHistory& FHistory;

public:
  const TState Before;
  const TProjectSelection BeforeSelection;
  const TState After;
  const TProjectSelection AfterSelection;
};

const TSnapshotCommand& StepAt(const QUndoStack& Stack, int Index) {
  return *static_cast<const TSnapshotCommand*>(Stack.command(Index));
}

} // namespace

TProjectHistory::TProjectHistory(const TProjectDocument& Live, QObject* Parent)
    : QObject(Parent), FLive(Live), FStack(new QUndoStack(this)) {
  FRecorded = Capture();
}

TProjectHistory::~TProjectHistory() {
  // The steps go with the stack; the window that listens may be half gone by then.
  FStack->blockSignals(true);
}

const std::string& TProjectSnapshot::Bytes() const {
  if (!FBytes)
    FBytes = std::make_shared<const std::string>(WriteProjectBytes(Document));
  return *FBytes;
}

std::shared_ptr<const TProjectSnapshot> TProjectHistory::Capture(std::size_t LaterBytes) const {
  if (LaterBytes > 0)
    return std::make_shared<const TProjectSnapshot>(FLive, nullptr,
                                                    sizeof(TProjectSnapshot) + 2 * LaterBytes);
  auto Bytes = std::make_shared<const std::string>(WriteProjectBytes(FLive));
  // The document holds about what its file says, twice over with the bytes kept here.
  const std::size_t Cost = sizeof(TProjectSnapshot) + 2 * Bytes->size();
  return std::make_shared<const TProjectSnapshot>(FLive, std::move(Bytes), Cost);
}

bool TProjectHistory::SameAsRecorded(const std::string& Bytes) const {
  // The pressure axis is not in the file but is the editor's to change.
  const TPressureScenario& Now = FLive.Pressures;
  const TPressureScenario& Then = FRecorded->Document.Pressures;
  return Bytes == FRecorded->Bytes() && Now.PressureAxisMinValue() == Then.PressureAxisMinValue() &&
         Now.PressureAxisMaxValue() == Then.PressureAxisMaxValue();
}

TProjectSelection TProjectHistory::CurrentSelection() const {
  return SelectionProvider ? SelectionProvider() : TProjectSelection{};
}

void TProjectHistory::Reset() {
  ResetOpened(0);
}

void TProjectHistory::ResetOpened(std::size_t FileBytes) {
  FStack->clear();
  FRecorded = Capture(FileBytes);
  FRestSelection = CurrentSelection();
  emit Changed();
}

bool TProjectHistory::RecordStep(const QString& Description) {
  if (FRestoring)
    return false;
  TState After = Capture();
  const TProjectSelection Selection = CurrentSelection();
  if (SameAsRecorded(After->Bytes())) {
    FRestSelection = Selection;
    return false;
  }
  TState Before = FRecorded;
  const TProjectSelection BeforeSelection = FRestSelection;
  FRecorded = After;
  FRestSelection = Selection;
  FPushing = true;
  FStack->push(new TSnapshotCommand(*this, Description, std::move(Before), BeforeSelection,
                                    std::move(After), Selection));
  FPushing = false;
  TrimToLimits();
  emit Changed();
  return true;
}

void TProjectHistory::NoteSelection() {
  // Mid-gesture (a deletion that clears the selection first) the step to come keeps the
  // selection from before it.
  if (FRestoring || !SameAsRecorded(WriteProjectBytes(FLive)))
    return;
  FRestSelection = CurrentSelection();
}

void TProjectHistory::RestoreLastRecorded() {
  Apply(FRecorded, FRestSelection);
}

void TProjectHistory::Apply(const TState& State, TProjectSelection Selection) {
  // A step pushed, or the stack rebuilt, finds its state already live.
  if (FPushing)
    return;
  FRestoring = true;
  FRecorded = State;
  if (OnRestore)
    OnRestore(State->Document, Selection);
  FRestSelection = CurrentSelection();
  FRestoring = false;
  emit Changed();
}

void TProjectHistory::SetLimits(int MaxSteps, std::size_t MaxBytes) {
  FMaxSteps = std::max(1, MaxSteps);
  FMaxBytes = MaxBytes;
  TrimToLimits();
}

std::size_t TProjectHistory::MemoryUse() const {
  const int Count = FStack->count();
  // Neighbouring steps share the state between them.
  std::size_t Total = Count > 0 ? StepAt(*FStack, 0).Before->Cost : FRecorded->Cost;
  for (int I = 0; I < Count; ++I)
    Total += StepAt(*FStack, I).After->Cost;
  return Total;
}

void TProjectHistory::TrimToLimits() {
  const int Count = FStack->count();
  int Drop = 0;
  std::size_t Use = MemoryUse();
  while (Count - Drop > 0 && (Count - Drop > FMaxSteps || Use > FMaxBytes)) {
    // Keep the last step, whatever it costs.
    if (Count - Drop == 1 && Count - Drop <= FMaxSteps)
      break;
    Use -= StepAt(*FStack, Drop).Before->Cost;
    ++Drop;
  }
  if (Drop == 0)
    return;
  // QUndoStack drops old steps by count only: build it again from the steps kept.
  struct TKept {
    QString Text;
    TState Before, After;
    TProjectSelection BeforeSelection, AfterSelection;
  };
  std::vector<TKept> Kept;
  const int Index = FStack->index();
  for (int I = Drop; I < Count; ++I) {
    const TSnapshotCommand& Step = StepAt(*FStack, I);
    Kept.push_back(
        {Step.text(), Step.Before, Step.After, Step.BeforeSelection, Step.AfterSelection});
  }
  FPushing = true;
  FStack->clear();
  for (TKept& Step : Kept)
    FStack->push(new TSnapshotCommand(*this, Step.Text, std::move(Step.Before),
                                      Step.BeforeSelection, std::move(Step.After),
                                      Step.AfterSelection));
  // Steps that were undone stay ready to redo.
  for (int I = FStack->count(); I > std::max(0, Index - Drop); --I)
    FStack->undo();
  FPushing = false;
}
