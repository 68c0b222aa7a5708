// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserActions.h"
#include "app/ProjectHistory.h"
#include "results/ChartsForm.h"

#include <QTemporaryDir>
#include <QUndoStack>
#include <QValueAxis>
#include <QtTest>

using namespace UserActions;

namespace {

// Everything a step must put back: the file's bytes and the pressure axis the editor shows.
struct TState {
  // Bytes holds the serialised project; equality compares all four fields, so a step must restore
  // both the file and the shown axis and alternative.
  std::string Bytes;
  double AxisMin = 0, AxisMax = 0;
  int Alternative = -1;
  bool operator==(const TState&) const = default;
};

TState StateOf(TForm1& Window) {
  const TCurveChartView* Chart = Window.PressuresForm()->PressuresDefinitionChart();
  // The axis range is read from the chart view, so a stale view shows up as a difference even when
  // the bytes match.
  return {WriteProjectBytes(Window.Document()), Chart->LeftAxis()->min(), Chart->LeftAxis()->max(),
          Window.Document().Measures.CurrentAlternativeIndex()};
}

QUndoStack& StackOf(TForm1& Window) {
  // The history's undo stack, whose count, texts and index the tests inspect.
  return *Window.History().Stack();
}

QString Tip(TForm1& Window, const char* Button) {
  // The tooltip of the push button found by object name.
  return Window.findChild<QPushButton*>(Button)->toolTip();
}

// A project with two alternatives, the second holding two measures, the first current.
void Populate(TForm1& Window) {
  // The boolean chooses between confirming and cancelling; the cancel test passes false and
  // expects no step.
  QVERIFY(AddAlternative(Window, true, "Room for the river"));
  QVERIFY(AddMeasure(Window, true, "Dike raising stage 1"));
  QVERIFY(AddMeasure(Window, true, "Bypass"));
  QVERIFY(SelectMeasure(Window, 0));
}

} // namespace

class TUndoTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void EveryKindOfChangeIsOneStep_data();
  void EveryKindOfChangeIsOneStep();
  void CancelledDialogsAndClicksAddNoStep();
  void UndoBringsBackTheAlternativeAndMeasureOfTheStep();
  void KeysAndButtonsFollowTheHistory();
  void HistoryKeepsTheNewestStepsWithinItsLimits();
  void RestoreLastRecordedPutsBackAHalfDoneCommand();
  void OpeningAFileStartsANewHistory();

private:
  QTemporaryDir FFolder;
};

void TUndoTest::initTestCase() {
  QVERIFY(FFolder.isValid());
  // Recovery files go into the temporary folder, which lives as long as the test object; the
  // variable is set before any window opens.
  qputenv("BRENVOLI_RECOVERY_DIR", FFolder.filePath("recovery").toUtf8());
}

using TGesture = std::function<bool(TForm1&)>;
// The declaration lets std::function be stored in a QTest data column.
Q_DECLARE_METATYPE(TGesture)

void TUndoTest::EveryKindOfChangeIsOneStep_data() {
  QTest::addColumn<TGesture>("Gesture");
  QTest::addColumn<QString>("Step");
  auto Row = [](const char* Name, TGesture Gesture, const QString& Step) {
    QTest::newRow(Name) << Gesture << Step;
  };
  Row(
      "pressure drag",
      [](TForm1& W) {
        return DragPressure(W, 1, {40, -60});
      },
      "change of the pressure development");
  Row(
      "pressure end drag",
      [](TForm1& W) {
        return DragPressure(W, 2, {0, -50});
      },
      "change of the pressure development");
  Row(
      "pressure values", [](TForm1& W) { return PressureValues(W, true, 500); },
      "change of the pressure development");
  Row(
      "pressure axis", [](TForm1& W) { return PressureAxis(W, true, 100, 3000); },
      "change of the pressure development");
  Row(
      "population drag",
      [](TForm1& W) {
        return DragImpact(W, true, 1, {60, 0});
      },
      "change of the population impact function");
  Row(
      "assets axis", [](TForm1& W) { return ImpactAxis(W, false, true, 2500); },
      "change of the assets impact function");
  Row(
      "new case", [](TForm1& W) { return NewCase(W, true, 4000, 2150); },
      "change of the case settings");
  Row(
      "add alternative", [](TForm1& W) { return AddAlternative(W, true, "Retreat"); },
      "addition of alternative 'Retreat'");
  Row(
      "rename alternative", [](TForm1& W) { return RenameAlternative(W, true, "Stay"); },
      "renaming of alternative 'Stay'");
  Row(
      "delete alternative",
      [](TForm1& W) { return SelectAlternative(W, 1) && DeleteAlternative(W); },
      "deletion of alternative 'Room for the river'");
  Row(
      "add measure", [](TForm1& W) { return AddMeasure(W, true, "Pump"); },
      "addition of measure 'Pump'");
  Row(
      "delete measure", [](TForm1& W) { return DeleteMeasure(W); },
      "deletion of measure 'Dike raising stage 1'");
  Row(
      "grid edit", [](TForm1& W) { return EditCell(W, TMeasuresForm::RowCopingCapacity, "123"); },
      "change of measure 'Dike raising stage 1'");
  Row(
      "grid name", [](TForm1& W) { return EditCell(W, TMeasuresForm::RowName, "Dike 2"); },
      "change of measure 'Dike 2'");
  Row(
      "time line move", [](TForm1& W) { return DragCurrentBar(W, 6); },
      "move of measure 'Dike raising stage 1'");
  Row(
      "time line resize", [](TForm1& W) { return DragCurrentBar(W, 9, false); },
      "resize of measure 'Dike raising stage 1'");
  Row(
      "chart settings", [](TForm1& W) { return ChartSettings(W, true, "Discharge", 35); },
      "change of the chart settings");
}

void TUndoTest::EveryKindOfChangeIsOneStep() {
  QFETCH(TGesture, Gesture);
  QFETCH(QString, Step);
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  Populate(*Window);
  // Counting steps from here leaves Populate's own steps out.
  const int Steps = StackOf(*Window).count();
  const TState Before = StateOf(*Window);

  QVERIFY(Gesture(*Window));
  QCOMPARE(StackOf(*Window).count(), Steps + 1);
  QCOMPARE(StackOf(*Window).undoText(), Step);
  QCOMPARE(Tip(*Window, "ButtonUndo"), "Undo " + Step);
  const TState After = StateOf(*Window);
  // Every gesture must really change the state.
  QVERIFY(!(After == Before));

  // Undo and redo must restore the full state, not just the bytes.
  Window->Undo();
  QVERIFY(StateOf(*Window) == Before);
  QCOMPARE(Tip(*Window, "ButtonRedo"), "Redo " + Step);
  Window->Redo();
  QVERIFY(StateOf(*Window) == After);
  // The views show the restored document, not a stale copy: one more undo and the
  // dashboard refresh still agree with the document.
  Window->Undo();
  QCOMPARE(Window->PressuresForm()->PressureAxisMaxValue(), Before.AxisMax);
  QCOMPARE(Window->ChartsForm()->PressuresChartMaxValue(),
           Window->PressuresForm()->PressureAxisMaxValue());
  // Undo and redo move through the stack without adding or removing steps.
  QCOMPARE(StackOf(*Window).count(), Steps + 1);
}

void TUndoTest::CancelledDialogsAndClicksAddNoStep() {
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  Populate(*Window);
  const int Steps = StackOf(*Window).count();
  const TState Before = StateOf(*Window);
  // Each call with false cancels its dialog; the helpers still return true, as they succeeded.
  QVERIFY(PressureValues(*Window, false, 500));
  QVERIFY(PressureAxis(*Window, false, 1, 2));
  QVERIFY(ImpactAxis(*Window, true, false, 5));
  QVERIFY(ChartSettings(*Window, false, "X", 50));
  QVERIFY(AddMeasure(*Window, false, "Cancelled"));
  // A click on the chart away from the handles.
  ShowTab(*Window, "TabSheet2");
  QTest::mouseClick(Window->PressuresForm()->PressuresDefinitionChart()->viewport(), Qt::LeftButton,
                    {}, QPoint(3, 3));
  QVERIFY(SelectMeasure(*Window, 1));
  QVERIFY(AddAlternative(*Window, true, "Kept"));
  QCOMPARE(StackOf(*Window).count(), Steps + 1);
  // Index Steps is the newest and only new step.
  QCOMPARE(StackOf(*Window).text(Steps), QString("addition of alternative 'Kept'"));
  Window->Undo();
  // Undoing the one step restores Before's bytes, so nothing earlier changed the document.
  QVERIFY(StateOf(*Window).Bytes == Before.Bytes);
}

void TUndoTest::UndoBringsBackTheAlternativeAndMeasureOfTheStep() {
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  Populate(*Window);
  QVERIFY(SelectMeasure(*Window, 1));
  const double Investment = Window->CurrentMeasure()->MeasureInvestmentCosts();
  QVERIFY(EditCell(*Window, TMeasuresForm::RowInvestmentCosts, "77"));
  // Elsewhere before undoing.
  QVERIFY(SelectAlternative(*Window, 0));
  Window->Undo();
  // Undo makes the alternative and measure of the step current again.
  QCOMPARE(Window->Document().Measures.CurrentAlternativeIndex(), 1);
  QVERIFY(Window->CurrentMeasure());
  QCOMPARE(Window->CurrentMeasure()->MeasureCaption(), std::string("Bypass"));
  QCOMPARE(Window->MeasuresForm()->ShownMeasure(), Window->CurrentMeasure());
  QCOMPARE(Window->CurrentMeasure()->MeasureInvestmentCosts(), Investment);
  QVERIFY(Investment != 77);

  // A deleted measure comes back current; its bar is there again.
  QVERIFY(SelectMeasure(*Window, 0));
  // Removes one of the two bars of this alternative.
  QVERIFY(DeleteMeasure(*Window));
  QCOMPARE(Window->TimeLinesForm()->TimeLines().size(), 1);
  Window->Undo();
  QCOMPARE(Window->TimeLinesForm()->TimeLines().size(), 2);
  QVERIFY(Window->CurrentMeasure());
  QCOMPARE(Window->CurrentMeasure()->MeasureCaption(), std::string("Dike raising stage 1"));
}

void TUndoTest::KeysAndButtonsFollowTheHistory() {
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  auto* Undo = Window->findChild<QPushButton*>("ButtonUndo");
  auto* Redo = Window->findChild<QPushButton*>("ButtonRedo");
  QVERIFY(Undo && Redo);
  QVERIFY(!Undo->isEnabled() && !Redo->isEnabled());
  // After "Chart Settings" in the bar.
  QVERIFY(Undo->x() > Window->findChild<QPushButton*>("ButtonChartSettings")->x());
  QCOMPARE(Undo->text(), QString("Undo"));

  const std::string Start = WriteProjectBytes(Window->Document());
  QVERIFY(AddAlternative(*Window, true, "A"));
  QVERIFY(AddAlternative(*Window, true, "B"));
  const std::string End = WriteProjectBytes(Window->Document());
  // Both steps recorded and nothing undone yet: only Undo is enabled.
  QVERIFY(Undo->isEnabled() && !Redo->isEnabled());
  QVERIFY(PressKey(*Window, Qt::Key_Z, Qt::ControlModifier));
  QVERIFY(PressKey(*Window, Qt::Key_Z, Qt::ControlModifier));
  QCOMPARE(WriteProjectBytes(Window->Document()), Start);
  QVERIFY(!Undo->isEnabled() && Redo->isEnabled());
  // Both Ctrl+Shift+Z and Ctrl+Y redo.
  QVERIFY(PressKey(*Window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
  QVERIFY(PressKey(*Window, Qt::Key_Y, Qt::ControlModifier));
  QCOMPARE(WriteProjectBytes(Window->Document()), End);
  Undo->click();
  // The project opens with one alternative, so after A and B there are three.
  QCOMPARE(Window->Document().Measures.AlternativesCount(), 2);
  Redo->click();
  QCOMPARE(Window->Document().Measures.AlternativesCount(), 3);
}

void TUndoTest::HistoryKeepsTheNewestStepsWithinItsLimits() {
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  TAlternatives& Alternatives = Window->Document().Measures;
  auto Rename = [&](int I) {
    Alternatives.SetAlternativeName(0, "Name " + std::to_string(I));
    Window->RecordStep(QString("step %1").arg(I));
  };
  // 130 steps; the oldest kept is "step 30", so the limit is 100 steps.
  for (int I = 0; I < 130; ++I)
    Rename(I);
  QCOMPARE(StackOf(*Window).count(), TProjectHistory::DefaultMaxSteps);
  QCOMPARE(StackOf(*Window).text(0), QString("step 30"));
  // Undoing all that is kept goes back to the state before step 30, not further.
  while (StackOf(*Window).canUndo())
    Window->Undo();
  // The base state is the one left by step 29.
  QCOMPARE(Alternatives.AlternativeName(0), std::string("Name 29"));
  while (StackOf(*Window).canRedo())
    Window->Redo();
  QCOMPARE(Alternatives.AlternativeName(0), std::string("Name 129"));

  // A memory cap of a few states keeps only the newest steps that fit.
  const std::size_t State = Window->History().MemoryUse() / (TProjectHistory::DefaultMaxSteps + 1);
  // A cap of 5.5 states holds five: four steps and their base.
  Window->History().SetLimits(1000, 5 * State + State / 2);
  QVERIFY(Window->History().MemoryUse() <= 5 * State + State / 2);
  QCOMPARE(StackOf(*Window).count(), 4);
  Rename(500);
  QCOMPARE(StackOf(*Window).count(), 4);
  QCOMPARE(StackOf(*Window).text(3), QString("step 500"));
  // One step always stays, even when a single state is over the cap.
  Window->History().SetLimits(1000, 1);
  QCOMPARE(StackOf(*Window).count(), 1);
  // Undoing the single kept step gives the state before "step 500".
  Window->Undo();
  QCOMPARE(Alternatives.AlternativeName(0), std::string("Name 129"));
}

void TUndoTest::RestoreLastRecordedPutsBackAHalfDoneCommand() {
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  Populate(*Window);
  const TState Recorded = StateOf(*Window);
  // A command that fails halfway leaves changes no step recorded.
  Window->Document().Measures.DeleteAlternative(1);
  Window->Document().Pressures.SetPressureAxisRange(1, 2);
  // Returns the document to the last recorded state, including the bars of the timelines form.
  Window->RestoreLastRecordedState();
  QVERIFY(StateOf(*Window) == Recorded);
  QCOMPARE(Window->TimeLinesForm()->TimeLines().size(), 2);
}

void TUndoTest::OpeningAFileStartsANewHistory() {
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  QVERIFY(AddAlternative(*Window, true, "A"));
  QVERIFY(StackOf(*Window).canUndo());
  // Reading a project clears the history, so there is nothing left to undo.
  QVERIFY(Window->ReadProjectFile(BRENVOLI_EXAMPLES_DIR "/river.brenvoli"));
  QCOMPARE(StackOf(*Window).count(), 0);
  QVERIFY(!Window->findChild<QPushButton*>("ButtonUndo")->isEnabled());
}

QTEST_MAIN(TUndoTest)
#include "Undo_test.moc"
