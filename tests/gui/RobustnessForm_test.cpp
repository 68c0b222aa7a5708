// SPDX-License-Identifier: GPL-3.0-or-later
#include "../core/MeasuresBuilder.h"
#include "GuiTestSupport.h"
#include "ShownWindow.h"
#include "app/MainForm.h"
#include "results/RobustnessForm.h"
#include "widgets/NumberEdit.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// The ensemble example the fixture opens by default.
const QString RiverEnsemble = QString(BRENVOLI_EXAMPLES_DIR) + "/river-ensemble.brenvoli";

// The river's 500 futures on the Ensemble tab.
struct TFixture {
  // Members are initialised in declaration order: Window, then Form from it, then Table from Form.
  // Reordering them would read a pointer before it is set.
  std::unique_ptr<TForm1> Window = CreateProgramWindows();
  TRobustnessForm* Form = Window->RobustnessForm();
  QTableView* Table = Form->Table();

  // && stops at a failed read, so the tab is only shown for a project that opened.
  bool Open(const QString& FileName = RiverEnsemble) {
    return Window->ReadProjectFile(FileName) &&
           ShowOnTab(*Window, "EnsembleSheet", QSize(1400, 900));
  }
  bool Computed() const {
    // Processes events until the form is no longer pending; returns false after 120 s.
    return QTest::qWaitFor([this] { return !Form->Pending(); }, 120000);
  }
  TProjectDocument& Project() const { return Window->Document(); }
  // The command's table for the project as it now is, a line of cells per row.
  QStringList Expected() const {
    // Computes the figures directly on this thread with the user's decimal separator. This gives
    // the reference that the form's own result must match.
    return Lines(
        RobustnessTextTable(Project(), ComputeRobustness(Project()), UserDecimalSeparator()));
  }
  // The header and the rows as the table shows them, in the order shown, without the strip.
  QStringList Shown() const {
    TTextTable Cells(1);
    const QAbstractItemModel& Model = *Table->model();
    // Only the columns before StripColumn, so the drawn strip is left out. Entry 0 holds the
    // header texts.
    for (int C = 0; C < TRobustnessForm::StripColumn; ++C)
      Cells[0].push_back(Model.headerData(C, Qt::Horizontal).toString().toStdString());
    for (int R = 0; R < Model.rowCount(); ++R) {
      auto& Row = Cells.emplace_back();
      for (int C = 0; C < TRobustnessForm::StripColumn; ++C)
        Row.push_back(Model.index(R, C).data().toString().toStdString());
    }
    return Lines(Cells);
  }
  static QStringList Lines(const TTextTable& Cells) {
    QStringList Result;
    for (const auto& Row : Cells) {
      QStringList Line;
      for (const std::string& Cell : Row)
        Line << QString::fromStdString(Cell);
      // A row {"Dike raising", "40.0"} becomes "Dike raising | 40.0".
      Result << Line.join(" | ");
    }
    return Result;
  }
  // One step of the history, as a form makes it.
  void Edit(TProjectChanges What, const std::function<void(TProjectDocument&)>& Change) const {
    // Change, notify, then record the step. This is the order a form uses, and it gives Undo and
    // Redo a step to work with.
    Change(Project());
    Window->Session().Notify(What);
    Window->RecordStep("test edit");
  }
  // The figures are not the project's yet, and say so.
  bool ShowsComputing() const {
    // Still pending, the table greyed, and the note announcing the computation, all at once.
    return Form->Pending() && !Table->isEnabled() &&
           Form->Note()->text().startsWith("Computing the robustness over");
  }
};

// "Dike raising" made to hold in every future at a cost of thousands: its figures run past
// every other's, and its texts sort before theirs.
void MakeTheFirstHold(TProjectDocument& Project) {
  // Gives alternative 0 a measure of capacity 5000 over the whole of 2020 to 2100.
  AddMeasure(Project.Measures, 0,
             {.Caption = "Ring dike",
              .Begin = 2020,
              .End = 2100,
              .Capacity = 5000,
              .Investment = 2400,
              .Operation = 5});
}

} // namespace

class TRobustnessFormTest : public QObject {
  Q_OBJECT
private slots:
  void TheTableIsTheCommandsOnceComputed();
  void WithoutAnEnsembleTheTableHides();
  void EveryEditAndItsUndoComputesAnew();
  void OnlyTheNewestFiguresArrive();
  void ColumnsSortByTheirValuesHoldsAfterEveryYear();
  void TheStripDrawsThePercentilesOnTheYears();
};

void TRobustnessFormTest::TheTableIsTheCommandsOnceComputed() {
  TFixture F;
  QVERIFY(F.Open());
  QVERIFY(F.Form->isVisible());
  QVERIFY(F.Computed());
  QCOMPARE(F.Shown(), F.Expected());
  // A header line plus one line for each of the three alternatives.
  QCOMPARE(F.Shown().size(), 4);
  QVERIFY(F.Table->isEnabled());
  QCOMPARE(F.Form->Note()->text(), QString("Robustness over 500 futures"));
  QCOMPARE(F.Table->objectName(), QString("RobustnessTable"));
  // The strip says in words what it draws.
  QCOMPARE(F.Table->model()->index(0, TRobustnessForm::StripColumn).data(Qt::ToolTipRole),
           QVariant("P10 2027, P50 2091, P90 holds; holds in 40.0 % of the futures"));
}

void TRobustnessFormTest::WithoutAnEnsembleTheTableHides() {
  TFixture F;
  QVERIFY(F.Open(QString(BRENVOLI_EXAMPLES_DIR) + "/river.brenvoli"));
  QVERIFY(!F.Form->isVisible());
  QVERIFY(!F.Form->Pending());
  // An ensemble removed while its figures are computed: nothing of them comes back.
  QVERIFY(F.Open());
  QVERIFY(F.Form->isVisible());
  // 20000 members keep the run busy long enough that it is still pending when the ensemble is
  // removed next.
  F.Edit(TProjectChange::Scenarios, [](TProjectDocument& P) {
    TEnsemble E = *P.Pressures.Ensemble();
    E.Size = 20000;
    P.Pressures.SetEnsemble(E);
  });
  QVERIFY(F.ShowsComputing());
  F.Edit(TProjectChange::Scenarios,
         [](TProjectDocument& P) { P.Pressures.SetEnsemble(std::nullopt); });
  // Removing the ensemble hides the form and drops the pending state at once.
  QVERIFY(!F.Form->isVisible());
  QVERIFY(!F.Form->Pending());
  // 300 ms gives a result from the dropped run time to arrive; the model must still be empty
  // afterwards.
  QTest::qWait(300);
  QCOMPARE(F.Table->model()->rowCount(), 0);
  // Undo brings back the ensemble of 20000, so Computed may use much of its 120 s.
  F.Window->Undo();
  QVERIFY(F.Form->isVisible());
  QVERIFY(F.Computed());
  QCOMPARE(F.Shown(), F.Expected());
}

void TRobustnessFormTest::EveryEditAndItsUndoComputesAnew() {
  TFixture F;
  QVERIFY(F.Open());
  QVERIFY(F.Computed());
  const QStringList Before = F.Shown();
  // One edit for each kind of project change, each tagged with the part it notifies.
  const struct {
    const char* What;
    TProjectChange Part;
    std::function<void(TProjectDocument&)> Change;
  } Cases[] = {
      {"discount rate", TProjectChange::Case,
       [](TProjectDocument& P) { P.CaseInfo.SetDiscountRate(3.5); }},
      {"population at risk", TProjectChange::Case,
       [](TProjectDocument& P) { P.CaseInfo.SetPopulationRangeValue(90000); }},
      {"measure", TProjectChange::Measures,
       [](TProjectDocument& P) {
         // Changes the first measure of alternative 1.
         P.Measures.AlternativeMeasureAtIndex(1, 0)->SetMeasureCopingCapacity(2500);
       }},
      {"alternative added", TProjectChange::Alternatives,
       [](TProjectDocument& P) {
         const int A = P.Measures.AddAlternative("Wall");
         AddMeasure(
             P.Measures, A,
             {.Caption = "Wall", .Begin = 2020, .End = 2100, .Capacity = 3000, .Investment = 50});
       }},
      {"alternative renamed", TProjectChange::Alternatives,
       [](TProjectDocument& P) { P.Measures.SetAlternativeName(2, "Mixed"); }},
      {"impact function", TProjectChange::Impacts,
       [](TProjectDocument& P) { SetFlatImpact(P.PopulationImpact, 12.5); }},
      {"ensemble", TProjectChange::Scenarios,
       [](TProjectDocument& P) {
         TEnsemble E = *P.Pressures.Ensemble();
         E.Seed = 7;
         E.Size = 300;
         P.Pressures.SetEnsemble(E);
       }},
  };
  // Each case runs edit, undo, redo and undo, so every case starts from the opened project's
  // figures.
  for (const auto& C : Cases) {
    F.Edit(C.Part, C.Change);
    // Until the new figures arrive the old ones show greyed, never as current.
    QVERIFY2(F.ShowsComputing(), C.What);
    QVERIFY2(F.Computed(), C.What);
    const QStringList After = F.Expected();
    // The edit must change the figures; otherwise showing them would not prove they were
    // recomputed.
    QVERIFY2(After != Before, C.What);
    QCOMPARE(F.Shown(), After);
    F.Window->Undo();
    QVERIFY2(F.ShowsComputing(), C.What);
    QVERIFY2(F.Computed(), C.What);
    QCOMPARE(F.Shown(), Before);
    F.Window->Redo();
    QVERIFY2(F.Computed(), C.What);
    QCOMPARE(F.Shown(), After);
    // Returns to the opened project for the next case.
    F.Window->Undo();
    QVERIFY2(F.Computed(), C.What);
  }
}

void TRobustnessFormTest::OnlyTheNewestFiguresArrive() {
  TFixture F;
  QVERIFY(F.Open());
  QVERIFY(F.Computed());
  // A slow run overtaken by quick edits: only the figures of the last are shown.
  F.Edit(TProjectChange::Scenarios, [](TProjectDocument& P) {
    TEnsemble E = *P.Pressures.Ensemble();
    // A slow run that the quick edits below will overtake.
    E.Size = 20000;
    P.Pressures.SetEnsemble(E);
  });
  // Each rate adds a case edit and a resize to 200, so six edits are stacked on the slow run.
  for (const double Rate : {1.0, 2.0, 4.5}) {
    F.Edit(TProjectChange::Case, [Rate](TProjectDocument& P) { P.CaseInfo.SetDiscountRate(Rate); });
    QVERIFY(F.ShowsComputing());
    F.Edit(TProjectChange::Scenarios, [](TProjectDocument& P) {
      TEnsemble E = *P.Pressures.Ensemble();
      E.Size = 200;
      P.Pressures.SetEnsemble(E);
    });
  }
  QVERIFY(F.Computed());
  // 200 members shows the figures came from the last edit, not from the 20000-member run.
  QCOMPARE(F.Form->Rows().front().Members, 200);
  QCOMPARE(F.Shown(), F.Expected());
  QCOMPARE(F.Form->Note()->text(), QString("Robustness over 200 futures"));

  // Figures that were done and on their way as the project changed again are not current.
  F.Edit(TProjectChange::Case, [](TProjectDocument& P) { P.CaseInfo.SetDiscountRate(6); });
  // Blocks this thread for 3 s without processing events, so the rate-6 run can finish while its
  // result waits in the queue. The rate-7 edit then arrives before that result is delivered.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  F.Edit(TProjectChange::Case, [](TProjectDocument& P) { P.CaseInfo.SetDiscountRate(7); });
  // Delivers the stale rate-6 result, which must not end the pending state.
  QCoreApplication::processEvents();
  QVERIFY(F.ShowsComputing());
  QVERIFY(F.Computed());
  QCOMPARE(F.Shown(), F.Expected());
}

void TRobustnessFormTest::ColumnsSortByTheirValuesHoldsAfterEveryYear() {
  TFixture F;
  QVERIFY(F.Open());
  // Alternative 0 now holds in all 500 futures.
  F.Edit(TProjectChange::Measures, MakeTheFirstHold);
  QVERIFY(F.Computed());
  const std::vector<TRobustness>& Rows = F.Form->Rows();
  QCOMPARE(Rows[0].Holding, 500);
  QAbstractItemModel& Model = *F.Table->model();
  // The alternative shown in each row.
  auto Order = [&] {
    std::vector<std::size_t> Shown;
    for (int R = 0; R < Model.rowCount(); ++R)
      for (std::size_t A = 0; A < Rows.size(); ++A)
        if (Model.index(R, 0).data().toString().toStdString() ==
            F.Project().Measures.AlternativeName(static_cast<int>(A)))
          Shown.push_back(A);
    return Shown;
  };
  using TValue = std::function<double(const TRobustness&)>;
  // Column number and the value it sorts by. Column 1 is the holding share in percent, e.g. 500 of
  // 500 gives 100.0.
  const std::pair<int, TValue> Columns[] = {
      {1, [](const TRobustness& R) { return 100.0 * R.Holding / R.Members; }},
      {2, [](const TRobustness& R) { return double(R.TippingP10); }},
      {3, [](const TRobustness& R) { return double(R.TippingP50); }},
      {4, [](const TRobustness& R) { return double(R.TippingP90); }},
      {5, [](const TRobustness& R) { return R.MeanCost; }},
      {6, [](const TRobustness& R) { return R.P90Cost; }},
      {7, [](const TRobustness& R) { return R.MeanPopulation; }},
      {8, [](const TRobustness& R) { return R.MeanAssets; }},
  };
  for (const auto& [Column, Value] : Columns) {
    for (const Qt::SortOrder SortOrder : {Qt::AscendingOrder, Qt::DescendingOrder}) {
      F.Table->sortByColumn(Column, SortOrder);
      std::vector<double> Values;
      for (const std::size_t A : Order())
        Values.push_back(Value(Rows[A]));
      QCOMPARE(Values.size(), Rows.size());
      // Descending values are reversed, so one is_sorted check serves both orders.
      if (SortOrder == Qt::DescendingOrder)
        std::reverse(Values.begin(), Values.end());
      QVERIFY2(std::is_sorted(Values.begin(), Values.end()), qPrintable(QString::number(Column)));
    }
  }
  // A click on a tipping column's header: the alternative that holds comes after every year.
  F.Table->sortByColumn(-1, Qt::AscendingOrder);
  QCOMPARE(Order(), (std::vector<std::size_t>{0, 1, 2}));
  QHeaderView* Header = F.Table->horizontalHeader();
  // The point in the middle of section 2's header, the P10 column.
  const QPoint P10(Header->sectionViewportPosition(2) + Header->sectionSize(2) / 2,
                   Header->height() / 2);
  QTest::mouseClick(Header->viewport(), Qt::LeftButton, {}, P10);
  QCOMPARE(Header->sortIndicatorSection(), 2);
  // After the click's ascending sort on P10, the last row shows "holds": the holding alternative
  // sorts after every year.
  QCOMPARE(Model.index(2, 2).data().toString(), QString("holds"));
  QCOMPARE(Order().back(), std::size_t(0));
  // New figures keep the order chosen.
  F.Edit(TProjectChange::Case, [](TProjectDocument& P) { P.CaseInfo.SetDiscountRate(2); });
  QVERIFY(F.Computed());
  // After new figures the chosen order still puts "holds" last.
  QCOMPARE(Model.index(2, 2).data().toString(), QString("holds"));
}

void TRobustnessFormTest::TheStripDrawsThePercentilesOnTheYears() {
  TFixture F;
  QVERIFY(F.Open());
  QVERIFY(F.Computed());
  // Row 0 is Dike raising, unchanged.
  const TRobustness R = F.Form->Rows()[0];
  // Dike raising: from 2027 to past the last year, its median in 2091, 40 % holding.
  QCOMPARE(R.TippingP10, 2027);
  QCOMPARE(R.TippingP50, 2091);
  QCOMPARE(R.TippingP90, HoldsThroughout);
  const QRect Cell = F.Table->visualRect(F.Table->model()->index(0, TRobustnessForm::StripColumn));
  const QImage Image = F.Table->viewport()->grab().toImage();
  // Gives the strip's geometry in the cell for the span 2020 to 2100; the probes read greys along
  // the axis's middle row.
  const TTippingStrip Strip = TippingStripIn(QRectF(Cell), 2020, 2100);
  const int Mid = static_cast<int>(Strip.Axis.center().y());
  auto Gray = [&](double X) { return qGray(Image.pixel(static_cast<int>(std::lround(X)), Mid)); };
  // Each probe has an x and an allowed grey range. Before P10 is near white, the bar between P10
  // and P90 is mid grey, the P50 tick is dark, and 40 % holding makes 0.2 of the gauge's width
  // dark and 0.7 light.
  const struct {
    const char* What;
    double X;
    int Least;
    int Most;
  } Pixels[] = {
      {"before P10", Strip.XOfYear(2025.5), 245, 255},
      {"from P10", Strip.XOfYear(2028.5), 190, 235},
      {"bar", Strip.XOfYear(2045.5), 190, 235},
      {"P50 tick", Strip.XOfYear(2091), 0, 150},
      {"arrow of the futures that hold", Strip.Axis.right() + 3, 190, 235},
      {"share that holds", Strip.Gauge.left() + 0.2 * Strip.Gauge.width(), 0, 150},
      {"share that tips", Strip.Gauge.left() + 0.7 * Strip.Gauge.width(), 245, 255},
  };
  // The message names the probe and its actual grey.
  for (const auto& P : Pixels)
    QVERIFY2(Gray(P.X) >= P.Least && Gray(P.X) <= P.Most,
             qPrintable(QString("%1: %2").arg(P.What).arg(Gray(P.X))));
}

QTEST_MAIN(TRobustnessFormTest)
#include "RobustnessForm_test.moc"
