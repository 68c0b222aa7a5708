// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParallelCoordinatesDrive.h"
#include "ShownWindow.h"
#include "app/ProjectHistory.h"
#include "explore/ExploreForm.h"
#include "explore/ExploreTableModel.h"
#include "explore/ExploreText.h"
#include "formats/SafeFile.h"
#include "widgets/ParallelCoordinatesView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <cmath>

namespace {

// Example project with an ensemble, so the judge list offers "the ensemble".
const QString RiverEnsemble = QString(BRENVOLI_EXAMPLES_DIR) + "/river-ensemble.brenvoli";
// The parallel coordinates' axis of "Holds [%]": after the measures.
constexpr int HoldsAxis = 1;

// The rows the table shows, top to bottom, as indices into the form's rows.
std::vector<std::size_t> ShownRows(TExploreForm& Form) {
  // The cast takes the table's model to be a TExploreTableModel; RowIndex maps each shown row back
  // to an index into Form.Rows(), so sorting and brushing can be compared as index lists.
  const auto* Model = static_cast<const TExploreTableModel*>(Form.Table()->model());
  std::vector<std::size_t> Rows;
  for (int Row = 0; Row < Model->rowCount(); ++Row)
    Rows.push_back(Model->RowIndex(Row));
  return Rows;
}

double HoldsShare(const TPathwayRow& Row) {
  // Percentage of the members in which the pathway holds; 45 of 50 gives 90.
  return 100.0 * Row.Robustness.Holding / Row.Robustness.Members;
}

// The command's bytes for the same inputs, from the core: every row, over the ensemble.
std::string CommandBytes(const TProjectDocument& Project, int Length) {
  // Builds the space with the ensemble as judge, like the form, and sets only the length as the
  // form's run uses.
  const TExploreSpace Space = BuildExploreSpace(Project, 0, 0, TExploreJudge::Ensemble);
  std::string Bytes = ExploreCsvLine(ExploreHeader(Space));
  TExploreOptions Options;
  Options.MaxLength = Length;
  // Header first, then each batch of rows appended as CSV lines; the saved table must equal these
  // bytes.
  TPathwayFront Front(DefaultObjectives);
  ExplorePathways(
      Space, Options,
      [&](std::vector<TPathwayRow>& Rows) {
        for (const TPathwayRow& Row : Rows)
          AppendExploreCsvLine(Space, Row, Bytes);
      },
      Front);
  return Bytes;
}

void JudgeOverTheEnsemble(TExploreForm& Form) {
  auto* Judge = Form.findChild<QComboBox*>("JudgeComboBox");
  // Two entries once the project has an ensemble.
  QCOMPARE(Judge->count(), 2);
  Judge->setCurrentIndex(Judge->findText("the ensemble"));
  QCOMPARE(Form.Judge(), TExploreJudge::Ensemble);
}

// Sets the length, starts the run and waits up to 30000 ms for it to end; a run with no rows
// fails.
void ExploreAtLength(TExploreForm& Form, int Length) {
  Form.findChild<QSpinBox*>("LengthSpinBox")->setValue(Length);
  QTest::mouseClick(Form.findChild<QPushButton*>("ExploreButton"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!Form.Running(), 30000);
  QVERIFY(!Form.Rows().empty());
}

QCheckBox* ObjectiveBox(TExploreForm& Form, TObjective Objective) {
  const std::string_view Name = ObjectiveName(Objective);
  // Each objective's box is named "Objective_" followed by the objective's name.
  return Form.findChild<QCheckBox*>("Objective_" + QString::fromUtf8(Name.data(), Name.size()));
}

} // namespace

class TExploreEnsembleTest : public QObject {
  Q_OBJECT
private slots:
  void BrushesAndAddsTheCheapestPathwayThatHoldsInNineOfTenFutures();
  void ObjectivesStayBetweenTwoAndFourAndOtherChoicesMarkTheRowsOutOfDate();
};

void TExploreEnsembleTest::BrushesAndAddsTheCheapestPathwayThatHoldsInNineOfTenFutures() {
  auto Window = CreateProgramWindows();
  QVERIFY(Window->ReadProjectFile(RiverEnsemble));
  QVERIFY(ShowOnTab(*Window, "ExploreSheet", QSize(1600, 1000)));
  TExploreForm* Form = Window->ExploreForm();
  JudgeOverTheEnsemble(*Form);
  ExploreAtLength(*Form, 4);
  QTableView* Table = Form->Table();
  // Column 2 is "Holds [%]"; the objective columns follow from there.
  QCOMPARE(Table->model()->headerData(2, Qt::Horizontal).toString(), QString("Holds [%]"));

  QTemporaryDir Dir;
  const QString Csv = Dir.filePath("explore.csv");
  QVERIFY(Form->SaveTable(Csv));
  std::string Saved;
  TFileError Error;
  QVERIFY(ReadWholeFile(Csv.toStdString(), Saved, Error));
  // Byte for byte, so the saved table and the core's output agree on order and number format.
  QCOMPARE(Saved, CommandBytes(Window->Document(), 4));

  // Brushed from the top of the holds axis down to 80 %: the table keeps exactly the rows
  // inside the brush.
  TParallelCoordinatesView* View = Form->ParallelCoordinates();
  QVERIFY(View->isVisible());
  QCOMPARE(View->RowCount(), static_cast<int>(Form->Rows().size()));
  // From 4 pixels above the top of the scale down to the 80 % mark.
  DragAlong(*View, HoldsAxis, View->ScaleTop() - 4, View->ValueY(HoldsAxis, 80));
  const auto Brush = View->Brush(HoldsAxis);
  QVERIFY(Brush);
  std::vector<std::size_t> Inside;
  // Rows whose share lies within the brush, both ends included.
  for (std::size_t I = 0; I < Form->Rows().size(); ++I)
    if (HoldsShare(Form->Rows()[I]) >= Brush->Low && HoldsShare(Form->Rows()[I]) <= Brush->High)
      Inside.push_back(I);
  QVERIFY(!Inside.empty());
  // The brush must keep some rows but not all, or the comparison would prove nothing.
  QVERIFY(Inside.size() < Form->Rows().size());
  QCOMPARE(ShownRows(*Form), Inside);

  // The cheapest pathway that holds in at least 90 % of the futures comes first when the
  // rows inside the brush are sorted by mean cost, held to that share.
  std::optional<std::size_t> Cheapest;
  for (const std::size_t I : Inside) {
    const TPathwayRow& Row = Form->Rows()[I];
    // 10 * Holding >= 9 * Members tests at least 90 % in whole numbers: 9 of 10 passes, 17 of 20
    // fails. On equal cost the first row found stays.
    if (10 * Row.Robustness.Holding >= 9 * Row.Robustness.Members &&
        (!Cheapest || Row.Robustness.MeanCost < Form->Rows()[*Cheapest].Robustness.MeanCost))
      Cheapest = I;
  }
  QVERIFY(Cheapest);
  // Mean cost's column is 2 plus its objective's number.
  const int MeanCostColumn = 2 + static_cast<int>(TObjective::MeanCost);
  QCOMPARE(Table->model()->headerData(MeanCostColumn, Qt::Horizontal).toString(),
           QString("Mean cost"));
  Table->sortByColumn(MeanCostColumn, Qt::AscendingOrder);
  // Sorted on exact values: the costs never fall down the table.
  const std::vector<std::size_t> Sorted = ShownRows(*Form);
  // Each pair of neighbours must be in non-decreasing order of cost.
  for (std::size_t K = 1; K < Sorted.size(); ++K)
    QVERIFY(Form->Rows()[Sorted[K - 1]].Robustness.MeanCost <=
            Form->Rows()[Sorted[K]].Robustness.MeanCost);
  Form->SelectRow(*Cheapest);
  QCOMPARE(Form->SelectedRow(), static_cast<long long>(*Cheapest));
  // Selecting in the form also selects the line in the view.
  QCOMPARE(View->SelectedRow(), static_cast<int>(*Cheapest));

  const TPathwayRow Row = Form->Rows()[*Cheapest];
  const int Before = Window->Document().Measures.AlternativesCount();
  QTest::mouseClick(Form->findChild<QPushButton*>("AddAlternativeButton"), Qt::LeftButton);
  QCOMPARE(Window->Document().Measures.AlternativesCount(), Before + 1);
  // The robustness the document computes for the added alternative must equal the row's.
  QCOMPARE(ComputeRobustness(Window->Document())[static_cast<std::size_t>(Before)], Row.Robustness);
  Window->Undo();
  QCOMPARE(Window->Document().Measures.AlternativesCount(), Before);

  // A click on a line selects its row.
  const QPointF Between = (View->RowPoint(static_cast<int>(Inside.back()), 2) +
                           View->RowPoint(static_cast<int>(Inside.back()), 3)) /
                          2;
  const int Line = View->RowAt(Between);
  QVERIFY(Line >= 0);
  QTest::mouseClick(View, Qt::LeftButton, {}, Pixel(Between));
  QCOMPARE(Form->SelectedRow(), static_cast<long long>(Line));

  // A double click on the axis clears its brush and the table shows every row again.
  DoubleClick(*View, Pixel({View->AxisX(HoldsAxis), View->ValueY(HoldsAxis, 50)}));
  QVERIFY(!View->HasBrushes());
  QCOMPARE(ShownRows(*Form).size(), Form->Rows().size());
}

void TExploreEnsembleTest::ObjectivesStayBetweenTwoAndFourAndOtherChoicesMarkTheRowsOutOfDate() {
  auto Window = CreateProgramWindows();
  QVERIFY(Window->ReadProjectFile(RiverEnsemble));
  QVERIFY(ShowOnTab(*Window, "ExploreSheet", QSize(1280, 800)));
  TExploreForm* Form = Window->ExploreForm();
  // Holds cannot be chosen before the ensemble is the judge.
  QVERIFY(!ObjectiveBox(*Form, TObjective::Holds)->isEnabled());
  JudgeOverTheEnsemble(*Form);
  QCOMPARE(Form->CheckedObjectives(), DefaultObjectives);

  // Clicks on every box in turn: a click that would leave fewer than 2 or more than 4 finds
  // the box disabled and changes nothing.
  const struct {
    TObjective Clicked;
    TObjectives After;
  } Cases[] = {
      {TObjective::Holds, {TObjective::TippingP10, TObjective::MeanCost}},
      {TObjective::TippingP10, {TObjective::TippingP10, TObjective::MeanCost}},
      {TObjective::P90Cost, {TObjective::TippingP10, TObjective::MeanCost, TObjective::P90Cost}},
      {TObjective::MeanAssets,
       {TObjective::TippingP10, TObjective::MeanCost, TObjective::P90Cost, TObjective::MeanAssets}},
      {TObjective::Holds,
       {TObjective::TippingP10, TObjective::MeanCost, TObjective::P90Cost, TObjective::MeanAssets}},
      {TObjective::MeanCost, {TObjective::TippingP10, TObjective::P90Cost, TObjective::MeanAssets}},
  };
  // Cases run in order, each from the state the one before left.
  for (const auto& Case : Cases) {
    QCheckBox* Box = ObjectiveBox(*Form, Case.Clicked);
    // Clicked near the left edge, at mid height.
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(8, Box->height() / 2));
    QCOMPARE(Form->CheckedObjectives(), Case.After);
  }

  // After a fresh run the rows are up to date; changing the judge marks them out of date, and
  // changing it back clears the mark.
  ExploreAtLength(*Form, 2);
  QVERIFY(!Form->OutOfDate());
  auto* Judge = Form->findChild<QComboBox*>("JudgeComboBox");
  Judge->setCurrentIndex(0);
  QVERIFY(Form->OutOfDate());
  QVERIFY(Form->findChild<QLabel*>("StateLabel")->text().contains("Out of date"));
  Judge->setCurrentIndex(1);
  QVERIFY(!Form->OutOfDate());
  // Two clicks on Holds return to the run's choices, which clears the mark again.
  ObjectiveBox(*Form, TObjective::Holds)->click();
  QVERIFY(Form->OutOfDate());
  ObjectiveBox(*Form, TObjective::Holds)->click();
  QVERIFY(!Form->OutOfDate());

  // Without the ensemble the choice falls back to the named scenarios.
  Window->Document().Pressures.SetEnsemble(std::nullopt);
  Window->Session().Notify(TProjectChange::Scenarios);
  Window->RecordStep("remove the ensemble");
  QCOMPARE(Judge->count(), 1);
  QCOMPARE(Form->Judge(), TExploreJudge::Scenarios);
  QVERIFY(Form->OutOfDate());
}

QTEST_MAIN(TExploreEnsembleTest)
#include "ExploreEnsemble_test.moc"
