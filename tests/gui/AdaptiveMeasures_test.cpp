// SPDX-License-Identifier: GPL-3.0-or-later
// Measures that begin at the tipping point in the editors: the grid, the time lines and a
// change of scenario, each change one step of the history.
#include "UserActions.h"
#include "app/ProjectHistory.h"

#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using namespace UserActions;

class TAdaptiveMeasuresTest : public QObject {
  Q_OBJECT
private slots:
  void TheBarsAndTheGridFollowTheScenario();
};

void TAdaptiveMeasuresTest::TheBarsAndTheGridFollowTheScenario() {
  QTemporaryDir Folder;
  qputenv("BRENVOLI_RECOVERY_DIR", Folder.filePath("recovery").toUtf8());
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  QVERIFY(Window->ReadProjectFile(BRENVOLI_EXAMPLES_DIR "/river-adaptive.brenvoli"));
  QVERIFY(SelectAlternative(*Window, 3));
  QVERIFY(SelectMeasure(*Window, 3));
  TMeasure* Raise = Window->CurrentMeasure();
  QCOMPARE(Raise->MeasureCaption(), std::string("Dike raising stage 2"));
  QTableWidget* Grid = Window->MeasuresForm()->PropertiesGrid();
  auto* Starts = Grid->findChild<QComboBox*>("TriggerComboBox");
  TTimelineBar* Bar = Window->TimeLinesForm()->TimeLineOf(Raise);
  QUndoStack& Steps = *Window->History().Stack();
  using TLook = TTimelineBar::TSectionLook;
  using R = TMeasuresForm;

  // The middle discharge: it begins in 2050, which the grid shows but does not take.
  QCOMPARE(Starts->currentIndex(), 1);
  QCOMPARE(Grid->item(R::RowStartYear, 1)->text(), QString("2050"));
  QVERIFY(!(Grid->item(R::RowStartYear, 1)->flags() & Qt::ItemIsEditable));
  QVERIFY(Grid->item(R::RowStartYear, 1)->toolTip().contains("Middle discharge"));
  QCOMPARE(Grid->item(R::RowLeadTime, 1)->text(), QString("10"));
  QCOMPARE(Bar->SectionLook(), TLook::Hatched);
  QCOMPARE(Bar->SectionStart(), 2050.0);
  QVERIFY(Bar->StartFixed());
  QVERIFY(Bar->toolTip().contains("lead time of 10 years"));
  QVERIFY(!EditCell(*Window, R::RowStartYear, "2030"));

  // The low discharge never needs it; the high one needs it from 2046.
  QVERIFY(ChooseScenario(*Window, 0));
  QCOMPARE(Steps.count(), 1);
  QCOMPARE(Bar->SectionLook(), TLook::Outline);
  QCOMPARE(Bar->SectionStart(), 2060.0); // its own years
  QVERIFY(Bar->Caption().endsWith("not needed under Low discharge"));
  QCOMPARE(Grid->item(R::RowStartYear, 1)->text(), QString("not needed"));
  QVERIFY(ChooseScenario(*Window, 2));
  QCOMPARE(Bar->SectionLook(), TLook::Hatched);
  QCOMPARE(Bar->SectionStart(), 2046.0);

  // Five years of lead time less: it begins five years later.
  const int Before = Steps.count();
  QVERIFY(EditCell(*Window, R::RowLeadTime, "5"));
  QCOMPARE(Raise->MeasureLeadTime(), 5);
  QCOMPARE(Bar->SectionStart(), 2051.0);
  QCOMPARE(Steps.count(), Before + 1);

  // Back in the start year, it stays where it began; one step, undone as one.
  QVERIFY(SwitchTrigger(*Window, 0));
  QCOMPARE(Steps.count(), Before + 2);
  QVERIFY(!Raise->IsTippingTriggered());
  QCOMPARE(Raise->MeasureBeginYear(), 2051);
  QCOMPARE(Bar->SectionLook(), TLook::Solid);
  QCOMPARE(Bar->SectionStart(), 2051.0);
  QVERIFY(!Bar->StartFixed());
  QVERIFY(Grid->item(R::RowStartYear, 1)->flags() & Qt::ItemIsEditable);
  QVERIFY(!(Grid->item(R::RowLeadTime, 1)->flags() & Qt::ItemIsEditable));
  Window->Undo();
  Raise = Window->CurrentMeasure();
  QVERIFY(Raise && Raise->IsTippingTriggered());
  QCOMPARE(Raise->MeasureBeginYear(), 2060);
  QCOMPARE(Raise->MeasureLeadTime(), 5);
  QCOMPARE(Window->TimeLinesForm()->TimeLineOf(Raise)->SectionStart(), 2051.0);

  // "Add Measure" offers the same choice: a raising after the others, not needed yet.
  QVERIFY(Run({Answer<TAddMeasureDialog>(true,
                                         [](TAddMeasureDialog* D) {
                                           D->SetMeasureCaption("Raise again");
                                           D->SetTrigger(TMeasureTrigger::Tipping);
                                           D->SetLeadTime(4);
                                         })},
              [&] { Click(*Window->MeasuresForm(), "Button1"); }));
  TMeasure* Added = Window->CurrentMeasure();
  QVERIFY(Added && Added->IsTippingTriggered());
  QCOMPARE(Added->MeasureLeadTime(), 4);
  QCOMPARE(Starts->currentIndex(), 1);
  QCOMPARE(Window->TimeLinesForm()->TimeLineOf(Added)->SectionLook(), TLook::Outline);
}

QTEST_MAIN(TAdaptiveMeasuresTest)
#include "AdaptiveMeasures_test.moc"
