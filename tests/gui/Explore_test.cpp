// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownWindow.h"
#include "app/ProjectHistory.h"
#include "explore/ExploreChart.h"
#include "explore/ExploreForm.h"
#include "explore/ExploreText.h"
#include "formats/SafeFile.h"
#include "measures/MeasuresForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// Example project loaded by all three tests; the directory comes from the BRENVOLI_EXAMPLES_DIR
// macro defined for the build.
const QString RiverScenarios = QString(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";

// The command's bytes for the same inputs, from the core.
std::string CommandBytes(const TProjectDocument& Project, int Start, int Length, int LeadTime) {
  // Rebuilds, from the core alone, what the form's run produces, so that the saved table can be
  // compared byte for byte: first the explore space of Project from Start with LeadTime, then its
  // header as the first CSV line.
  const TExploreSpace Space = BuildExploreSpace(Project, Start, LeadTime);
  std::string Bytes = ExploreCsvLine(ExploreHeader(Space));
  TExploreOptions Options;
  // MaxLength caps how many steps a pathway may take; the form's LengthSpinBox sets the same
  // limit, as the second test shows with 8.
  Options.MaxLength = Length;
  TPathwayFront Front;
  ExplorePathways(
      Space, Options,
      [&](std::vector<TPathwayRow>& Rows) {
        // Rows arrive in batches through the callback; each row becomes one CSV line, appended
        // after the header in the order the batches come.
        for (const TPathwayRow& Row : Rows)
          Bytes += ExploreCsvLine(ExploreRowTexts(Space, Row));
      },
      Front);
  return Bytes;
}

} // namespace

// Each private slot is run as one test case by QTEST_MAIN; every case builds its own program
// windows and loads the river scenarios anew.
class TExploreTest : public QObject {
  Q_OBJECT
private slots:
  void ExploresTheRiverAndAddsTheCheapestFrontPathwayAsOneStep();
  void CancellingLeavesNothingAndUncheckedCandidatesAreLeftOut();
  void LengthRunsFromTheStartSetAloneToTheLongestTheCommandTakes();
};

void TExploreTest::ExploresTheRiverAndAddsTheCheapestFrontPathwayAsOneStep() {
  auto Window = CreateProgramWindows();
  QVERIFY(Window->ReadProjectFile(RiverScenarios));
  QVERIFY(ShowOnTab(*Window, "ExploreSheet", QSize(1600, 1000)));
  auto* Tabs = Window->findChild<QTabWidget*>("PageControl1");
  // Explore must be the tab right after "Pathways map", so the index one lower is checked as well.
  const int Tab = Tabs->indexOf(Window->findChild<QWidget*>("ExploreSheet"));
  QCOMPARE(Tabs->tabText(Tab), QString("Explore"));
  QCOMPARE(Tabs->tabText(Tab - 1), QString("Pathways map"));

  TExploreForm* Form = Window->ExploreForm();
  auto* Candidates = Form->findChild<QListView*>("CandidatesList");
  // Before any run, the count label shows only an upper bound ("At most ...") for the candidates
  // listed.
  QVERIFY(Candidates->model()->rowCount() > 2);
  QVERIFY(Form->findChild<QLabel*>("CountLabel")->text().startsWith("At most "));
  QTest::mouseClick(Form->findChild<QPushButton*>("ExploreButton"), Qt::LeftButton);
  // The run goes on while the event loop turns; QTRY polls for up to 20 s until the form stops
  // running.
  QTRY_VERIFY_WITH_TIMEOUT(!Form->Running(), 20000);
  QVERIFY(!Form->Rows().empty());
  QVERIFY(!Form->Front().empty());

  // "Save table..." writes the command's bytes.
  QTemporaryDir Dir;
  const QString Csv = Dir.filePath("explore.csv");
  QVERIFY(Form->SaveTable(Csv));
  std::string Saved;
  TFileError Error;
  QVERIFY(ReadWholeFile(Csv.toStdString(), Saved, Error));
  // Start 0, length 3 and lead time 0 must be what the form runs with by default, or the saved
  // bytes differ from the command's.
  QCOMPARE(Saved, CommandBytes(Window->Document(), 0, 3, 0));

  // Sorted by the highest cost, the cheapest row comes first; the chart marks what the table
  // selects and the reverse.
  const int CostColumn = Form->Table()->model()->columnCount() - 1;
  Form->Table()->sortByColumn(CostColumn, Qt::AscendingOrder);
  // The cheapest front row is found by a scan that starts at the front's first entry; the strict <
  // keeps the earliest on a tie. After an ascending sort, row 0 must show its cost formatted with
  // two decimals.
  std::size_t Cheapest = Form->Front()[0];
  for (const std::size_t I : Form->Front())
    if (Form->Rows()[I].HighestCost < Form->Rows()[Cheapest].HighestCost)
      Cheapest = I;
  QCOMPARE(Form->Table()->model()->index(0, CostColumn).data().toString(),
           QString::fromStdString(FormatFloat2(Form->Rows()[Cheapest].HighestCost)));
  // Selecting row 2 needs at least three rows; the chart must then mark the same row the form
  // reports.
  Form->Table()->selectRow(2);
  QVERIFY(Form->SelectedRow() >= 0);
  QCOMPARE(Form->Chart()->Selected(), Form->SelectedRow());
  // PointOf gives where the chart draws that row, so a click there must select it in the form: the
  // reverse direction of the link.
  const QPointF Point = Form->Chart()->PointOf(Form->Rows()[Cheapest]);
  QTest::mouseClick(Form->Chart(), Qt::LeftButton, {}, Point.toPoint());
  QCOMPARE(Form->SelectedRow(), static_cast<long long>(Cheapest));

  // The new alternative lands at index Before and is named by PathwayText over a space from start
  // 0 with lead time 0.
  const int Before = Window->Document().Measures.AlternativesCount();
  const std::string Name =
      PathwayText(BuildExploreSpace(Window->Document(), 0, 0), Form->Rows()[Cheapest]);
  // The undo stack's size is kept so that the add can be checked to be exactly one step.
  const int Steps = Window->History().Stack()->count();
  QTest::mouseClick(Form->findChild<QPushButton*>("AddAlternativeButton"), Qt::LeftButton);
  const TAlternatives& Alternatives = Window->Document().Measures;
  QCOMPARE(Alternatives.AlternativesCount(), Before + 1);
  QCOMPARE(Alternatives.AlternativeName(Before), Name);
  QCOMPARE(Alternatives.CurrentAlternativeIndex(), Before);
  // Each step of the pathway becomes one measure with its tipping triggered, so their count must
  // equal the row's Length.
  int Tipping = 0;
  for (const auto& M : Alternatives.AlternativeMeasureListAtIndex(Before))
    Tipping += M->IsTippingTriggered();
  QCOMPARE(Tipping, Form->Rows()[Cheapest].Length);
  QCOMPARE(Window->History().Stack()->count(), Steps + 1);
  // The status bar names it and offers the dashboard.
  auto* Note = Window->statusBar()->findChild<QLabel*>("StatusNoteLabel");
  QVERIFY(Note);
  // The note numbers alternatives from 1, hence Before + 1; the label shows rich text, so the name
  // appears HTML-escaped.
  QVERIFY(Note->text().startsWith(QString("Added alternative %1, ").arg(Before + 1)));
  QVERIFY(Note->text().contains(QString::fromStdString(Name).toHtmlEscaped()));
  // Emitting the signal acts as a click on the note's "dashboard" link, which must switch the main
  // tabs to the dashboard page.
  emit Note->linkActivated("dashboard");
  QCOMPARE(Window->findChild<QTabWidget*>("PageControl1")->currentWidget(),
           Window->findChild<QWidget*>("DashboardPage"));
  // The alternative added changes nothing the run explored.
  QVERIFY(!Form->OutOfDate());

  // Undoing the added alternative must not mark the run out of date either.
  Window->Undo();
  QCOMPARE(Window->Document().Measures.AlternativesCount(), Before);
  QVERIFY(!Form->OutOfDate());

  // A change of a candidate after the run: the rows stay, marked out of date.
  const std::size_t Rows = Form->Rows().size();
  // Measure 0 of alternative 0 belongs to the start set, which the run explored, so changing its
  // coping capacity must affect the results.
  TMeasure* Measure =
      Window->Document().Measures.AlternativeMeasureAtIndex(0, 0); // the start set's
  Measure->SetMeasureCopingCapacity(Measure->MeasureCopingCapacity() + 1);
  // Notify and RecordStep together stand in for an edit made in the window; the form must keep its
  // rows and only mark them out of date.
  Window->Session().Notify(TProjectChange::Measures);
  Window->RecordStep("change of a measure");
  QVERIFY(Form->OutOfDate());
  QCOMPARE(Form->Rows().size(), Rows);
  QVERIFY(Form->findChild<QLabel*>("StateLabel")->text().contains("Out of date"));
}

// A run cut short must leave no rows; a full run afterwards must list only the pathways without
// the unchecked first candidate.
void TExploreTest::CancellingLeavesNothingAndUncheckedCandidatesAreLeftOut() {
  auto Window = CreateProgramWindows();
  QVERIFY(Window->ReadProjectFile(RiverScenarios));
  QVERIFY(ShowOnTab(*Window, "ExploreSheet", QSize(1200, 800)));
  TExploreForm* Form = Window->ExploreForm();
  auto* Candidates = Form->findChild<QListView*>("CandidatesList");
  auto* Count = Form->findChild<QLabel*>("CountLabel");
  const QString All = Count->text();
  // Unchecked as a click on its box does.
  const QModelIndex First = Candidates->model()->index(0, 0);
  QCOMPARE(First.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  const QRect Box = Candidates->visualRect(First);
  // The click lands just right of half a row's height from the item's left edge, at its vertical
  // middle, where the check indicator is drawn.
  QTest::mouseClick(Candidates->viewport(), Qt::LeftButton, {},
                    QPoint(Box.left() + Box.height() / 2 + 2, Box.center().y()));
  QCOMPARE(First.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  // With one candidate fewer, the count label must change.
  QVERIFY(Count->text() != All);
  // Length 8 makes the run long enough to still be going right after the click, so Cancel can
  // interrupt it.
  Form->findChild<QSpinBox*>("LengthSpinBox")->setValue(8);
  Form->ExploreButtonClick();
  QVERIFY(Form->Running());
  // Cancelling stops the run at once: no rows in the form and none in the table's model.
  Form->CancelButtonClick();
  QVERIFY(!Form->Running());
  QVERIFY(Form->Rows().empty());
  QCOMPARE(Form->Table()->model()->rowCount(), 0);

  Form->ExploreButtonClick();
  QTRY_VERIFY_WITH_TIMEOUT(!Form->Running(), 20000);
  // The expected count: the same space with KeepCandidates given {false}, leaving out the first
  // candidate as its unchecked box does.
  TExploreSpace Space = BuildExploreSpace(Window->Document(), 0, 0);
  const std::size_t Rows = Form->Rows().size();
  KeepCandidates(Space, {false});
  std::size_t Expected = 0;
  TPathwayFront Front;
  TExploreOptions Options;
  Options.MaxLength = 8;
  // Batches are only counted; their total must equal the form's rows, and the front sizes must
  // agree.
  ExplorePathways(
      Space, Options, [&](std::vector<TPathwayRow>& Listed) { Expected += Listed.size(); }, Front);
  QCOMPARE(Rows, Expected);
  QCOMPARE(Form->Front().size(), Front.Rows().size());
}

// QTEST_MAIN supplies main() and runs every slot declared in TExploreTest, including the one
// defined below it.
QTEST_MAIN(TExploreTest)
void TExploreTest::LengthRunsFromTheStartSetAloneToTheLongestTheCommandTakes() {
  auto Window = CreateProgramWindows();
  QVERIFY(Window->ReadProjectFile(RiverScenarios));
  QVERIFY(ShowOnTab(*Window, "ExploreSheet", QSize(1200, 800)));
  TExploreForm* Form = Window->ExploreForm();
  auto* Length = Form->findChild<QSpinBox*>("LengthSpinBox");
  QCOMPARE(Length->minimum(), 0);
  QCOMPARE(Length->minimum(), MinPathwayLength);
  QCOMPARE(Length->maximum(), MaxPathwayLength);

  // At length 0 only the start set itself is a pathway: the label says "At most 1 pathway", and
  // the run yields one row of length 0.
  Length->setValue(0);
  QCOMPARE(Length->value(), 0);
  QCOMPARE(Form->findChild<QLabel*>("CountLabel")->text(), QString("At most 1 pathway"));
  Form->ExploreButtonClick();
  QTRY_VERIFY_WITH_TIMEOUT(!Form->Running(), 20000);
  QCOMPARE(Form->Rows().size(), std::size_t{1});
  QCOMPARE(Form->Rows()[0].Length, 0);
}

#include "Explore_test.moc"
