// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ProjectDocument.h"

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class QUndoStack;

// What was current in the editors: an alternative, and a measure of it (-1: none).
struct TProjectSelection {
  int Alternative = -1;
  int Measure = -1;
};

// One state of the project as a step left it, with the bytes "Save..." writes for it.
class TProjectSnapshot {
public:
  // Bytes null: written from Document when first asked for.
  TProjectSnapshot(const TProjectDocument& State, std::shared_ptr<const std::string> Bytes,
                   std::size_t Estimate)
      : Document(State), Cost(Estimate), FBytes(std::move(Bytes)) {}

  const TProjectDocument Document;
  // What the kept state takes, estimated.
  const std::size_t Cost;
  const std::string& Bytes() const;

private:
  mutable std::shared_ptr<const std::string> FBytes;
};

// The undo history of the project: whole-document states in one QUndoStack. The window
// calls RecordStep at the end of each gesture; a step is pushed only when the document
// differs from the state of the last step, so a click that changes nothing adds none.
class TProjectHistory : public QObject {
  Q_OBJECT
public:
  static constexpr int DefaultMaxSteps = 100;
  static constexpr std::size_t DefaultMaxBytes = 64u << 20;

  // Live is the window's document; it outlives the history.
  explicit TProjectHistory(const TProjectDocument& Live, QObject* Parent = nullptr);
  ~TProjectHistory() override;

  QUndoStack* Stack() const { return FStack; }

  // Reads what is current in the editors.
  std::function<TProjectSelection()> SelectionProvider;
  // Puts a recorded state back into the window and refreshes every view.
  std::function<void(const TProjectDocument& Document, TProjectSelection Selection)> OnRestore;

  // A new start from the live document, without steps (program start, opening a file).
  void Reset();
  // The same for a document just read from a file of FileBytes bytes. Its own bytes are
  // written only when first needed: opening a large project does not write it all again.
  void ResetOpened(std::size_t FileBytes);
  // Ends a gesture: one step named Description ("move of measure 'Dike'") when the
  // document changed since the last step. True when a step was added.
  bool RecordStep(const QString& Description);
  // A change of selection outside a gesture: an undo of the next step returns to it.
  void NoteSelection();
  // Puts the project back as the last step (or the start) left it, without a step.
  void RestoreLastRecorded();

  // The state of the last step, and the bytes "Save..." would write for it.
  const TProjectDocument& RecordedDocument() const { return FRecorded->Document; }
  const std::string& RecordedBytes() const { return FRecorded->Bytes(); }
  const std::shared_ptr<const TProjectSnapshot>& Recorded() const { return FRecorded; }
  bool Restoring() const { return FRestoring; }

  // Oldest steps go first once there are more than MaxSteps or they take more than MaxBytes.
  void SetLimits(int MaxSteps, std::size_t MaxBytes);
  // What the kept states take, estimated.
  std::size_t MemoryUse() const;

  // For the steps themselves.
  void Apply(const std::shared_ptr<const TProjectSnapshot>& State, TProjectSelection Selection);

signals:
  // A step was added, undone or redone, or the history started anew.
  void Changed();

private:
  // With the bytes written now, or, given an estimate of their size, when first needed.
  std::shared_ptr<const TProjectSnapshot> Capture(std::size_t LaterBytes = 0) const;
  bool SameAsRecorded(const std::string& Bytes) const;
  TProjectSelection CurrentSelection() const;
  void TrimToLimits();

  const TProjectDocument& FLive;
  QUndoStack* FStack;
  std::shared_ptr<const TProjectSnapshot> FRecorded;
  TProjectSelection FRestSelection;
  int FMaxSteps = DefaultMaxSteps;
  std::size_t FMaxBytes = DefaultMaxBytes;
  bool FRestoring = false;
  bool FPushing = false;
};
