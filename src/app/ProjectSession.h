// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProjectHistory.h"
#include "project/ProjectDocument.h"

#include <QFlags>
#include <QObject>
#include <QString>
#include <memory>
#include <string>

class TMeasure;

// The parts of the project a change touched: each view refreshes on the parts it shows.
enum class TProjectChange {
  Case = 0x01,         // years, ranges, labels and units, the chart settings
  Scenarios = 0x02,    // the pressure scenarios and which one is current
  Impacts = 0x04,      // the two impact functions
  Alternatives = 0x08, // alternatives added, deleted or renamed
  Measures = 0x10,     // the measures of an alternative: added, deleted, edited, moved
  Selection = 0x20,    // the current alternative or the current measure
  File = 0x40,         // the file's name or what it holds as last saved
};
Q_DECLARE_FLAGS(TProjectChanges, TProjectChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(TProjectChanges)

// The parts a file holds; a change of any of them changes results.
inline constexpr TProjectChanges ProjectContent =
    TProjectChange::Case | TProjectChange::Scenarios | TProjectChange::Impacts |
    TProjectChange::Alternatives | TProjectChange::Measures;

// The project being worked on: its document, its undo history, its file and what is current
// in it. Whatever changes it says so once, through Changed; the views follow from there.
class TProjectSession : public QObject {
  Q_OBJECT
public:
  explicit TProjectSession(QObject* Parent = nullptr);

  TProjectDocument& Document() { return FDocument; }
  const TProjectDocument& Document() const { return FDocument; }
  TProjectHistory& History() const { return *FHistory; }

  // The current alternative (the document keeps it) and the current measure of it, by index.
  TProjectSelection Selection() const;
  // The measure the selection names; none when it names none.
  TMeasure* CurrentMeasure() const;
  // Makes an alternative current, with no current measure.
  void SelectAlternative(int Index);
  // Makes a measure of the current alternative current; -1 for none.
  void SelectMeasure(int Index);

  // Puts a whole document in place (opening, undo, recovery) with Selection current where
  // it still exists.
  void Assign(TProjectDocument Document, TProjectSelection Selection = {});
  // An edit of the document changed What. A current alternative changed by the edit (one
  // added or deleted) is told as a change of selection too.
  void Notify(TProjectChanges What);

  // The file last opened or saved; empty when untitled.
  QString FileName() const { return FFileName; }
  // The file holds the project as it is now (just opened or saved). Current, when given, is
  // the history's state of the document as it is now.
  void MarkSaved(const QString& FileName,
                 std::shared_ptr<const TProjectSnapshot> Current = nullptr);
  // Work restored from a recovery file: unsaved until saved, under its own file's name.
  void MarkRestored(const QString& FileName);
  // Whether the bytes "Save..." would write differ from those of the last open or save.
  bool IsModified() const;
  // The same for the state of the last step, cheaply: the window's "*".
  bool RecordedIsModified() const;
  const std::string& SavedBytes() const;

signals:
  void Changed(TProjectChanges What);

private:
  TProjectDocument FDocument;
  TProjectHistory* FHistory;
  QString FFileName;
  int FMeasure = -1;
  // The current alternative last told: a change of it is a change of selection.
  int FToldAlternative = -1;
  // What the file holds as last saved or opened: most often a state of the history, whose
  // bytes it shares (and an opened one writes only when first compared); else bytes of its own.
  std::shared_ptr<const TProjectSnapshot> FSavedState;
  std::shared_ptr<const std::string> FSavedBytes = std::make_shared<const std::string>();
};
