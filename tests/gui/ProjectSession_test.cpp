// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProjectSession.h"
#include "widgets/RefreshWhenShown.h"

#include <QUndoStack>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Alternatives "A" (two measures) and "B" (one), "A" current.
TProjectDocument TwoAlternatives() {
  // Alternative 0 already exists in a default TProjectDocument and is only renamed here, while "B"
  // is added and becomes index 1, which the loop below relies on.
  TProjectDocument Document;
  TAlternatives& Alternatives = Document.Measures;
  Alternatives.SetAlternativeName(0, "A");
  Alternatives.AddAlternative("B");
  // Each pair gives an alternative index and a caption, and measures are appended in order, so
  // alternative 0 holds A1 at measure 0 and A2 at measure 1, and alternative 1 holds B1 at measure
  // 0.
  for (const auto& [Alternative, Caption] :
       {std::pair{0, "A1"}, std::pair{0, "A2"}, std::pair{1, "B1"}}) {
    auto Measure = std::make_unique<TMeasure>();
    Measure->SetMeasureCaption(Caption);
    Alternatives.AlternativeMeasureListAtIndex(Alternative).push_back(std::move(Measure));
  }
  // Set last because adding "B" makes it current, as the "an alternative added" case below
  // expects, so without this line "B" would be the current alternative.
  Alternatives.SetCurrentAlternativeIndex(0);
  return Document;
}

// Every Changed of a session, in order.
struct TChanges {
  // Appends each Changed payload in the order it arrives, so one list entry stands for one signal
  // and a test can check both the flags and how many signals were sent.
  explicit TChanges(TProjectSession& Session) {
    QObject::connect(&Session, &TProjectSession::Changed,
                     [this](TProjectChanges What) { Told.append(What); });
  }
  QList<TProjectChanges> Told;
};

} // namespace

class TProjectSessionTest : public QObject {
  Q_OBJECT
private slots:
  void TellsWhatEachChangeTouched();
  void UndoPutsBackTheDocumentAndTheMeasureByIndex();
  void ModifiedFollowsTheSavedBytes();
  void HiddenViewRefreshesOnceWhenShown();
};

// Every case starts from the same state: a fresh TwoAlternatives document with measure 1 of
// alternative 0 selected, giving the selection {0, 1}. The case then checks that exactly one
// Changed was sent, that it carried the expected flags, and what the selection is afterwards.
void TProjectSessionTest::TellsWhatEachChangeTouched() {
  using enum TProjectChange;
  const TProjectChanges Content = ProjectContent;
  struct TCase {
    const char* Name;
    std::function<void(TProjectSession&)> Act;
    TProjectChanges Told;
    TProjectSelection After;
  };
  // After holds {alternative, measure}, and -1 means no measure is selected. For example, choosing
  // alternative 1 drops the measure and gives {1, -1}, while a Measures edit keeps {0, 1}.
  const QList<TCase> Cases = {
      {"a measure", [](TProjectSession& S) { S.SelectMeasure(1); }, Selection, {0, 1}},
      {"another alternative",
       [](TProjectSession& S) { S.SelectAlternative(1); },
       Selection,
       {1, -1}},
      {"an edit keeps the measure",
       [](TProjectSession& S) { S.Notify(Measures); },
       Measures,
       {0, 1}},
      // Adding an alternative makes it current in the document: a new selection too.
      {"an alternative added",
       [](TProjectSession& S) {
         S.Document().Measures.AddAlternative("C");
         S.Notify(Alternatives);
       },
       Alternatives | Selection,
       {2, -1}},
      {"a document with the measure",
       [](TProjectSession& S) {
         S.Assign(TwoAlternatives(), {1, 0});
       },
       Content | Selection,
       {1, 0}},
      {"a document without it",
       [](TProjectSession& S) {
         // Alternative 1 has only B1, so measure 5 does not exist and the selection falls back to
         // -1. In the case above, index 0 exists and is kept.
         S.Assign(TwoAlternatives(), {1, 5});
       },
       Content | Selection,
       {1, -1}},
      {"saved", [](TProjectSession& S) { S.MarkSaved("river.brenvoli"); }, File, {0, 1}},
  };
  for (const TCase& Case : Cases) {
    TProjectSession Session;
    Session.Assign(TwoAlternatives());
    Session.SelectMeasure(1);
    // Connected after the setup so the Assign and SelectMeasure signals of the setup are not
    // counted.
    TChanges Changes(Session);
    Case.Act(Session);
    // Comparing whole lists fails on a second signal even when its flags match.
    QVERIFY2(Changes.Told == QList<TProjectChanges>{Case.Told}, Case.Name);
    QCOMPARE(Session.Selection().Alternative, Case.After.Alternative);
    QCOMPARE(Session.Selection().Measure, Case.After.Measure);
  }
}

void TProjectSessionTest::UndoPutsBackTheDocumentAndTheMeasureByIndex() {
  TProjectSession Session;
  Session.Assign(TwoAlternatives());
  // Reset takes the assigned document as the history's base, so the single recorded step below is
  // the only one that undo can revert.
  Session.History().Reset();
  Session.SelectMeasure(1);
  // The selection is noted before the edit so the recorded step carries measure index 1, which
  // undo uses to find the measure again.
  Session.History().NoteSelection();
  // Kept only to compare addresses after undo, because undo puts in a new document whose measures
  // are new objects.
  TMeasure* Before = Session.CurrentMeasure();
  Session.CurrentMeasure()->SetMeasureCaption("A2 renamed");
  Session.Notify(TProjectChange::Measures);
  QVERIFY(Session.History().RecordStep("change of measure 'A2'"));
  TChanges Changes(Session);

  Session.History().Stack()->undo();
  // One assignment, told once; the measure is named again by its index, in the new document.
  QCOMPARE(Changes.Told.size(), 1);
  QVERIFY(Session.CurrentMeasure());
  QVERIFY(Session.CurrentMeasure() != Before);
  QCOMPARE(Session.CurrentMeasure()->MeasureCaption(), std::string("A2"));
  QCOMPARE(Session.Selection().Measure, 1);
}

// IsModified reacts to an edit at once, while RecordedIsModified changes only when a history step
// records the edit.
void TProjectSessionTest::ModifiedFollowsTheSavedBytes() {
  TProjectSession Session;
  Session.History().Reset();
  Session.MarkSaved("river.brenvoli");
  QVERIFY(!Session.IsModified());
  QVERIFY(!Session.RecordedIsModified());
  Session.Document().Measures.AddAlternative("Dike");
  QVERIFY(Session.IsModified());
  // The "*" follows the steps, not the edit under way.
  QVERIFY(!Session.RecordedIsModified());
  Session.History().RecordStep("addition of alternative 'Dike'");
  QVERIFY(Session.RecordedIsModified());
  // Restoring sets the file name but leaves the session modified, because the restored work has
  // not been written to that file.
  Session.MarkRestored("river.brenvoli");
  QCOMPARE(Session.FileName(), QString("river.brenvoli"));
  QVERIFY(Session.IsModified());
}

// Requests made while the page is hidden only mark the view stale, and showing the page runs one
// refresh for all of them.
void TProjectSessionTest::HiddenViewRefreshesOnceWhenShown() {
  QWidget Page;
  int Refreshes = 0;
  auto* Refresh = new TRefreshWhenShown(&Page, [&Refreshes] { ++Refreshes; });
  for (int I = 0; I < 3; ++I)
    Refresh->Request();
  QCOMPARE(Refreshes, 0);
  QVERIFY(Refresh->Stale());
  Page.show();
  QCOMPARE(Refreshes, 1);
  // Shown again with nothing changed: nothing to do.
  Page.hide();
  Page.show();
  QCOMPARE(Refreshes, 1);
  // RefreshIfStale does nothing when no request is pending.
  Refresh->RefreshIfStale();
  QCOMPARE(Refreshes, 1);
  // Seen: at once.
  Refresh->Request();
  QCOMPARE(Refreshes, 2);
  QVERIFY(!Refresh->Stale());
}

QTEST_MAIN(TProjectSessionTest)
#include "ProjectSession_test.moc"
