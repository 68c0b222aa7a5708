// SPDX-License-Identifier: GPL-3.0-or-later
// Measures that begin at the tipping point in the editors: the grid, the time lines and a
// change of scenario, each change one step of the history.
#include "UserActions.h"
#include "app/ProjectHistory.h"
#include "results/ChartsForm.h"
#include "results/DashboardChartView.h"

#include <QLabel>
#include <QStyle>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using namespace UserActions;

class TAdaptiveMeasuresTest : public QObject {
  Q_OBJECT
private slots:
  void TheBarsAndTheGridFollowTheScenario();
  void NoTextIsCutAtTheSizeANewPlannerSees();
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

// As a new planner sees the adaptive example: the grid's value column, a long measure name,
// the performance axis title and a time line that is not needed each show their whole text.
void TAdaptiveMeasuresTest::NoTextIsCutAtTheSizeANewPlannerSees() {
  QTemporaryDir Folder;
  qputenv("BRENVOLI_RECOVERY_DIR", Folder.filePath("recovery").toUtf8());
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  QVERIFY(Window->ReadProjectFile(BRENVOLI_EXAMPLES_DIR "/river-adaptive.brenvoli"));
  Window->resize(1580, 980);
  QCoreApplication::processEvents();
  QVERIFY(SelectAlternative(*Window, 3));
  QTableWidget* Grid = Window->MeasuresForm()->PropertiesGrid();
  auto* Starts = Grid->findChild<QComboBox*>("TriggerComboBox");
  for (int Choice = 0; Choice < Starts->count(); ++Choice) {
    Starts->setCurrentIndex(Choice);
    QVERIFY2(Starts->width() >= Starts->sizeHint().width(), qPrintable(Starts->currentText()));
  }
  const int Count = Window->Document().Measures.MeasureCount(3);
  for (int M = 0; M < Count; ++M) {
    QVERIFY(SelectMeasure(*Window, M));
    const QString Name = Grid->item(TMeasuresForm::RowName, 1)->text();
    const int Room =
        Grid->columnWidth(1) - 2 * Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 2;
    QVERIFY2(Grid->fontMetrics().horizontalAdvance(Name) <= Room, qPrintable(Name));
  }
  for (TDashboardChartView* Chart :
       {Window->ChartsForm()->CostChart(), Window->ChartsForm()->ImpactChart(),
        Window->ChartsForm()->PerformanceChart()}) {
    const auto* Title = Chart->findChild<QLabel*>("AxisTitle");
    QVERIFY(Title);
    QVERIFY2(Title->width() >= Title->sizeHint().width(), qPrintable(Title->text()));
  }
  // Under the low discharge the last raising is not needed.
  QVERIFY(ChooseScenario(*Window, 0));
  bool NotNeeded = false;
  for (int M = 0; M < Count; ++M) {
    TTimelineBar* Bar = Window->TimeLinesForm()->TimeLineOf(
        Window->Document().Measures.AlternativeMeasureAtIndex(3, M));
    const QString Shown = Bar->ShownCaption();
    QVERIFY2(!Shown.contains(QChar(0x2026)), qPrintable(Shown));
    if (Bar->Caption().contains("not needed under Low discharge")) {
      NotNeeded = true;
      QVERIFY(Bar->toolTip().contains("not needed under Low discharge"));
    }
  }
  QVERIFY(NotNeeded);
}

QTEST_MAIN(TAdaptiveMeasuresTest)
#include "AdaptiveMeasures_test.moc"
