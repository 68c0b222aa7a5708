// SPDX-License-Identifier: GPL-3.0-or-later
#include "../core/MeasuresBuilder.h"
#include "GuiTestSupport.h"
#include "UserActions.h"
#include "app/AppDialogs.h"
#include "app/MainForm.h"
#include "results/ChartsColorForm.h"
#include "results/ChartsForm.h"
#include "results/MiniChart.h"
#include "results/ResultsTable.h"
#include "results/SummaryForm.h"
#include "widgets/NumberEdit.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Eight colours for the summary charts. The test below expects the second one, grey, as the colour
// of an insufficient capacity state, and the fifth, dark green, as the cumulative costs line.
const TSummaryColors Colors{RGBColor(0, 255, 0),   RGBColor(128, 128, 128), RGBColor(255, 128, 0),
                            RGBColor(255, 255, 0), RGBColor(0, 128, 0),     RGBColor(255, 128, 192),
                            RGBColor(0, 255, 0),   RGBColor(0, 0, 255)};

// Two alternatives over 2020..2026 with a flat pressure of 400: "A" holds 350 (an excess of
// 50), "B, wide" exactly 400 (no excess, yet insufficient by the summary's rule).
TProjectDocument TwoAlternatives() {
  TProjectDocument Project;
  // Years 2020 to 2026 give seven yearly values, the count the chart checks below expect.
  SetCaseYears(Project, 2020, 2026);
  SetFlatPressure(Project, 400);
  Project.CaseInfo.SetPopulationRangeValue(10000);
  // A new project starts with one alternative.
  Project.Measures.SetAlternativeName(0, "A");
  Project.Measures.AddAlternative("B, wide");
  AddMeasure(Project.Measures, 0,
             {.Caption = "Dike", .Begin = 2020, .End = 2026, .Capacity = 350, .Investment = 3000});
  // "B, wide" contains a comma, which the CSV check must see quoted.
  AddMeasure(Project.Measures, 1, {.Caption = "Wall", .Begin = 2020, .End = 2026, .Capacity = 400});
  // "Pump" is inactive and runs 2022..2024, so that the Gantt check can see inactive measures
  // drawn and their bars end a year later, at 2025.
  AddMeasure(Project.Measures, 1, {.Caption = "Pump", .Begin = 2022, .End = 2024, .Active = false});
  return Project;
}

TProjectDocument OneAlternative() {
  // Deleting index 1 leaves only "A" with its dike.
  TProjectDocument Project = TwoAlternatives();
  Project.Measures.DeleteAlternative(1);
  return Project;
}

// Splits on CRLF after removing one final CRLF, so a file ending in a line break gives no empty
// last entry. A file that cannot be opened gives an empty list.
QStringList FileLines(const QString& FileName) {
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return {};
  QString Text = QString::fromUtf8(File.readAll());
  if (Text.endsWith("\r\n"))
    Text.chop(2);
  return Text.split("\r\n");
}

QPushButton* Button(QWidget& Form, const char* Name) {
  return Form.findChild<QPushButton*>(Name);
}

// Charts exist for the rows on screen only: shown this tall, the form has room for six rows.
void ShowTall(QWidget& Form) {
  Form.resize(1200, 1000);
  Form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&Form));
}

// Alternatives 2..Count-1 are added, each with a dike whose capacity equals its index, so
// alternative N-1 shows a capacity of N-1 in every year. Count must be at least 2.
TProjectDocument ManyAlternatives(int Count) {
  TProjectDocument Project = TwoAlternatives();
  for (int A = 2; A < Count; ++A) {
    Project.Measures.AddAlternative("Alternative " + std::to_string(A));
    AddMeasure(Project.Measures, A,
               {.Caption = "Dike", .Begin = 2020, .End = 2026, .Capacity = static_cast<double>(A)});
  }
  return Project;
}

// Every cell of the results grid as its view gets it, the years from its header, against the
// core's table of the project as it is now; the first difference found.
QString GridDiffersFromProject(TForm1& Window) {
  // The table's row 0 holds the years and its column 0 has no column in the model, so the model's
  // column c is compared with the table's column c + 1 and its row r with the table's row r + 1.
  // An empty result means that every cell matches.
  const TTextTable Table = BuildResultsTable(Window.Document(), UserDecimalSeparator());
  const QAbstractItemModel* Model = Window.SummaryForm()->ResultsGrid()->model();
  if (Model->rowCount() != static_cast<int>(Table.size()) - 1)
    return QString("rows %1, table %2").arg(Model->rowCount()).arg(Table.size() - 1);
  for (std::size_t Row = 0; Row < Table.size(); ++Row) {
    if (static_cast<int>(Table[Row].size()) - 1 != Model->columnCount())
      return QString("columns %1, table %2").arg(Model->columnCount()).arg(Table[Row].size() - 1);
    for (int Column = 0; Column < Model->columnCount(); ++Column) {
      const QString Shown = Row == 0
                                ? Model->headerData(Column, Qt::Horizontal).toString()
                                : Model->index(static_cast<int>(Row) - 1, Column).data().toString();
      const QString Expected =
          QString::fromStdString(Table[Row][static_cast<std::size_t>(Column) + 1]);
      if (Shown != Expected)
        return QString("row %1 column %2: '%3', table '%4'")
            .arg(Row)
            .arg(Column)
            .arg(Shown, Expected);
    }
  }
  return {};
}

} // namespace

class TSummaryFormTest : public QObject {
  Q_OBJECT
private slots:
  // Runs after each test, so that a German locale set by one test does not reach the next.
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  void RowsFollowTheAlternativeCount();
  void ChartsShowEachAlternative();
  void ChartsExistOnlyForRowsOnScreen();
  void TableShowsTheBlocksInTheUsersFormat();
  void GroupingNeedsTwoAlternatives();
  void GroupingFoldsAllButTheFirstBlock();
  void ShowHidesTheTableAndItsCommands();
  void SaveForExcel_data();
  void SaveForExcel();
  void SaveForExcelCancelledOrFailedWritesNothing();
  void MainWindowKeepsTheSummaryInStep();
  void GridShowsCurrentValuesAfterEveryChangeOfShape();
};

void TSummaryFormTest::RowsFollowTheAlternativeCount() {
  TSummaryForm Form;
  ShowTall(Form);
  // A fresh form starts with three alternative rows.
  QCOMPARE(Form.AlternativeCount(), 3);
  // A QPointer turns null when its chart is deleted, which tells freeing apart from hiding.
  QPointer<TMiniChart> LastRowChart = Form.Chart(3, TSummaryForm::CostColumn);
  QVERIFY(LastRowChart);

  Form.SetAlternativeCount(2);
  QCOMPARE(Form.AlternativeCount(), 2);
  QVERIFY(!LastRowChart); // freed, not just hidden
  QVERIFY(!Form.Chart(3, TSummaryForm::CostColumn));
  // Nine blocks of two rows each plus the header row: 2 × 9 + 1 = 19. Row 2 × 8 + 2 = 18 is the
  // last block's second alternative.
  QCOMPARE(Form.ResultsRowCount(), 2 * 9 + 1);
  QCOMPARE(Form.ResultsCell(1, 1), QString("Pressure"));
  QCOMPARE(Form.ResultsCell(2 * 8 + 2, 1), QString("Asset Impact [actual]"));

  Form.SetAlternativeCount(4);
  for (int Column = TSummaryForm::MeasuresColumn; Column <= TSummaryForm::ImpactColumn; ++Column)
    QVERIFY(Form.Chart(4, Column));

  Form.SetFirstLastYear(2030, 2040);
  // 2030..2040 is eleven years, plus three leading columns.
  QCOMPARE(Form.ResultsColumnCount(), 11 + 3);
  QCOMPARE(Form.ResultsCell(0, 3), QString("2030"));
  QCOMPARE(Form.ResultsCell(0, 13), QString("2040"));
  // Measures run to the end of the last year; the others end on it.
  QCOMPARE(Form.Chart(4, TSummaryForm::MeasuresColumn)->BottomMax(), 2041.0);
  QCOMPARE(Form.Chart(4, TSummaryForm::ImpactColumn)->BottomMax(), 2040.0);
}

void TSummaryFormTest::ChartsShowEachAlternative() {
  TSummaryForm Form;
  ShowTall(Form);
  const TProjectDocument Project = TwoAlternatives();
  // 777 and 5000 set the left maxima of the performance and cost charts, as the next checks read
  // back.
  Form.UpdateComparison(Project, Colors, 777, 5000);

  QCOMPARE(Form.AlternativeCount(), 2);
  // Grid rows are zero-based, so row 1 is "B, wide", while Chart rows count from 1 for the first
  // alternative.
  QCOMPARE(Form.ChartGrid()->item(1, 0)->text(), QString("B, wide"));
  QCOMPARE(Form.Chart(1, TSummaryForm::PerformanceColumn)->LeftMax(), 777.0);
  QCOMPARE(Form.Chart(2, TSummaryForm::CostColumn)->LeftMax(), 5000.0);

  // Inactive measures are drawn too, one level down per position.
  const TMiniSeries& Gantt = Form.Chart(2, TSummaryForm::MeasuresColumn)->Series(0);
  QCOMPARE(int(Gantt.Gantt.size()), 2);
  QCOMPARE(Gantt.Gantt[1].Caption, QString("Pump"));
  // The second of B's two measures is drawn at level 8 and is not skipped for being inactive.
  QCOMPARE(Gantt.Gantt[1].Level, 8);
  QCOMPARE(Gantt.Gantt[1].Start, 2022.0);
  QCOMPARE(Gantt.Gantt[1].End, 2025.0);

  // Capacity equal to the pressure counts as insufficient here.
  for (int Row : {1, 2}) {
    const TMiniSeries& State =
        Form.Chart(Row, TSummaryForm::PerformanceColumn)->Series(TSummaryForm::CapacityStateSeries);
    // Seven states, one per year. The first is grey, the insufficient colour, because capacity
    // equal to the pressure does not count as enough.
    QCOMPARE(int(State.Colors.size()), 7);
    QCOMPARE(State.Colors.front(), QColor(128, 128, 128));
  }

  // The cumulative line is drawn at a twentieth, whatever the case's factor.
  const TMiniSeries& Cummulative =
      Form.Chart(1, TSummaryForm::CostColumn)->Series(TSummaryForm::CummulativeCostsSeries);
  // A's investment of 3000 drawn at a twentieth: 3000 / 20 = 150.
  QCOMPARE(Cummulative.Points.front().y(), 150.0);
  QCOMPARE(Cummulative.Color, QColor(0, 128, 0));

  // A second refresh replaces, never appends.
  Form.UpdateComparison(Project, Colors, 777, 5000);
  // A reference into the form's series, read after a second refresh: the series still has seven
  // points, not fourteen.
  QCOMPARE(int(Cummulative.Points.size()), 7);
}

void TSummaryFormTest::ChartsExistOnlyForRowsOnScreen() {
  TSummaryForm Form;
  ShowTall(Form);
  const int N = 60;
  // Sixty alternatives, far more than the six rows a tall form shows.
  Form.UpdateComparison(ManyAlternatives(N), Colors, 600, 100);
  QCOMPARE(Form.AlternativeCount(), N);
  const int Charts = int(Form.findChildren<TMiniChart*>().size());
  // The bound of 4 × 8 = 32 allows for eight rows of four charts each, a little more than the rows
  // on screen.
  QVERIFY2(Charts > 0 && Charts <= 4 * 8, qPrintable(QString::number(Charts)));
  QVERIFY(Form.Chart(1, TSummaryForm::CostColumn));
  QVERIFY(!Form.Chart(N, TSummaryForm::CostColumn));

  // Scrolled to the end: the last rows get their charts, filled; those scrolled out are freed.
  QPointer<TMiniChart> First = Form.Chart(1, TSummaryForm::PerformanceColumn);
  Form.ChartGrid()->scrollToBottom();
  QVERIFY(!First);
  // Scrolling frees the charts of rows that leave the view and creates charts for rows that come
  // into it, so the total stays the same.
  QCOMPARE(int(Form.findChildren<TMiniChart*>().size()), Charts);
  TMiniChart* Last = Form.Chart(N, TSummaryForm::PerformanceColumn);
  QVERIFY(Last);
  QCOMPARE(int(Last->Series(TSummaryForm::CapacitySeries).Points.size()), 7);
  // The last alternative, index 59, has a capacity of N - 1 = 59.
  QCOMPARE(Last->Series(TSummaryForm::CapacitySeries).Points.front().y(), double(N - 1));
  QCOMPARE(Form.ChartGrid()->item(N - 1, 0)->text(), QString("Alternative %1").arg(N - 1));
  // The table's cells are made when asked for, from the same refresh.
  QCOMPARE(Form.ResultsCell(1 * N + N, 3), QString("%1.00").arg(N - 1));
}

void TSummaryFormTest::TableShowsTheBlocksInTheUsersFormat() {
  // German format uses a decimal comma, so the cells must read "400,00" and not "400.00".
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TSummaryForm Form;
  Form.UpdateComparison(TwoAlternatives(), Colors, 600, 100);
  const int N = 2;
  // Row of a block for an alternative: Block × N + Alternative + 1, where the 1 skips the header
  // row. Column 3 is the first year.
  auto Cell = [&](int Block, int Alternative) {
    return Form.ResultsCell(Block * N + Alternative + 1, 3);
  };
  QCOMPARE(Form.ResultsCell(0, 3), QString("2020"));
  QCOMPARE(Form.ResultsCell(2, 2), QString("B, wide"));
  QCOMPARE(Cell(0, 0), QString("400,00"));
  QCOMPARE(Cell(1, 0), QString("350,00"));
  // Block 2 is the excess: A has 400 - 350 = 50, and B has 0 at exactly 400.
  QCOMPARE(Cell(2, 0), QString("50,00"));
  QCOMPARE(Cell(2, 1), QString("0,00"));
  // Block 4 holds A's investment of 3000 in its year.
  QCOMPARE(Cell(4, 0), QString("3000,00"));
  // Seven years, 2020..2026, plus three leading columns.
  QCOMPARE(Form.ResultsColumnCount(), 7 + 3);
}

void TSummaryFormTest::GroupingNeedsTwoAlternatives() {
  TSummaryForm Form;
  Form.UpdateComparison(OneAlternative(), Colors, 600, 100);
  const QList<QStringList> Before = Form.VisibleResultsRows();
  QString Message;
  // The message box raised by the click is closed, and its text is captured.
  CloseMessage(&Message);
  Button(Form, "ButtonGroup")->click();
  QCOMPARE(Message, QString("Grouping only applies to multiple alternatives"));
  QVERIFY(!Form.IsGrouped());
  QCOMPARE(Form.VisibleResultsRows(), Before);
}

void TSummaryFormTest::GroupingFoldsAllButTheFirstBlock() {
  TSummaryForm Form;
  Form.UpdateComparison(TwoAlternatives(), Colors, 600, 100);
  const QList<QStringList> Blocks = Form.VisibleResultsRows();
  Button(Form, "ButtonGroup")->click();

  QVERIFY(Form.IsGrouped());
  // One group per block, nine in all. Only the first is open, showing its two alternative rows;
  // the other eight show just their header.
  QCOMPARE(Form.GroupCount(), 9);
  const QList<QStringList> Shown = Form.VisibleResultsRows();
  // "Pressure" open with its two rows, the label column gone; eight closed headers.
  QCOMPARE(Shown.size(), 1 + 2 + 8);
  QCOMPARE(Shown[0], QStringList{"Pressure"});
  QCOMPARE(Shown[1].front(), QString("A"));
  QCOMPARE(Shown[2].front(), QString("B, wide"));
  QCOMPARE(Shown[3], QStringList{"Capacity"});
  QCOMPARE(Shown[10], QStringList{"Asset Impact [actual]"});

  Form.SetGroupExpanded(2, true);
  // Opening group 2 adds its two rows.
  QCOMPARE(Form.VisibleResultsRows().size(), Shown.size() + 2);
  // Grouping leaves the cells in their block layout.
  QCOMPARE(Form.ResultsCell(1, 1), QString("Pressure"));

  Button(Form, "ButtonUngroup")->click();
  QVERIFY(!Form.IsGrouped());
  QCOMPARE(Form.VisibleResultsRows(), Blocks);

  // A refresh leaves the table ungrouped.
  Button(Form, "ButtonGroup")->click();
  // A refresh after grouping is expected to leave the table ungrouped.
  Form.UpdateComparison(TwoAlternatives(), Colors, 600, 100);
  QVERIFY(!Form.IsGrouped());
}

void TSummaryFormTest::ShowHidesTheTableAndItsCommands() {
  TSummaryForm Form;
  Form.show();
  auto* Show = Form.findChild<QCheckBox*>("CheckBox1");
  QVERIFY(Show->isChecked());
  Show->click();
  QVERIFY(!Form.ResultsGrid()->isVisible());
  // Saving and grouping are disabled with the table hidden and enabled again when it is shown.
  for (const char* Name : {"ButtonSaveForExcel", "ButtonGroup", "ButtonUngroup"})
    QVERIFY2(!Button(Form, Name)->isEnabled(), Name);
  Show->click();
  QVERIFY(Form.ResultsGrid()->isVisible());
  for (const char* Name : {"ButtonSaveForExcel", "ButtonGroup", "ButtonUngroup"})
    QVERIFY2(Button(Form, Name)->isEnabled(), Name);
}

void TSummaryFormTest::SaveForExcel_data() {
  QTest::addColumn<bool>("Two");
  QTest::addColumn<bool>("GroupedBefore");
  QTest::addColumn<int>("Lines");
  QTest::addColumn<bool>("GroupedAfter");
  // One alternative gives 1 + 9 lines. Two give 1 + 9 × 2 = 19 lines, and the table ends grouped
  // whether or not it was grouped before.
  QTest::newRow("one alternative") << false << false << 10 << false;
  QTest::newRow("two, ungrouped before") << true << false << 19 << true;
  QTest::newRow("two, grouped before") << true << true << 19 << true;
}

void TSummaryFormTest::SaveForExcel() {
  QFETCH(bool, Two);
  QFETCH(bool, GroupedBefore);
  QFETCH(int, Lines);
  QFETCH(bool, GroupedAfter);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTemporaryDir Dir;
  TSummaryForm Form;
  const TProjectDocument Project = Two ? TwoAlternatives() : OneAlternative();
  Form.UpdateComparison(Project, Colors, 600, 100);
  if (GroupedBefore)
    Button(Form, "ButtonGroup")->click();

  // The chosen name has no extension; ".csv" is expected to be added.
  ChooseFile(Dir.filePath("results"));
  Button(Form, "ButtonSaveForExcel")->click();

  // The default extension is added; the table's texts go out as shown, streamed, byte for byte
  // the whole table's file.
  QFile Written(Dir.filePath("results.csv"));
  QVERIFY(Written.open(QIODevice::ReadOnly));
  // The file must match, byte for byte, the core's CSV of the table built with ',' as separator,
  // whether or not the table was grouped.
  QCOMPARE(Written.readAll().toStdString(), CsvFileBytes(BuildResultsTable(Project, ',')));
  const QStringList File = FileLines(Dir.filePath("results.csv"));
  QCOMPARE(File.size(), Lines);
  // The first line starts with the byte order mark, and its first three header cells are empty,
  // quoted strings.
  QCOMPARE(File[0], QString("\uFEFF\"\",\"\",\"\",2020,2021,2022,2023,2024,2025,2026"));
  QVERIFY(File[1].startsWith("\"\",Pressure,A,\"400,00\",\"400,00\","));
  if (Two)
    QVERIFY(File[2].startsWith("\"\",Pressure,\"B, wide\",\"400,00\""));
  QCOMPARE(Form.IsGrouped(), GroupedAfter);
}

void TSummaryFormTest::SaveForExcelCancelledOrFailedWritesNothing() {
  QTemporaryDir Dir;
  TSummaryForm Form;
  Form.UpdateComparison(TwoAlternatives(), Colors, 600, 100);

  // Every modal dialog is rejected, so the save is cancelled and the folder must stay empty.
  WhenModal([](QWidget* Dialog) { qobject_cast<QDialog*>(Dialog)->reject(); });
  Button(Form, "ButtonSaveForExcel")->click();
  QVERIFY(QDir(Dir.path()).isEmpty());

  // A folder that cannot exist: a plain file stands in its place.
  QFile Blocker(Dir.filePath("plain"));
  QVERIFY(Blocker.open(QIODevice::WriteOnly));
  Blocker.close();
  Button(Form, "ButtonGroup")->click();
  QString Message;
  // The first dialog picks that path and the second reads the error message, which must name it.
  TModalScript Script({SelectFile(Dir.filePath("plain/results.csv")), ReadMessage(&Message)});
  Button(Form, "ButtonSaveForExcel")->click();
  QVERIFY(Script.Finish());
  QVERIFY2(Message.contains("plain/results.csv"), qPrintable(Message));
  // The failed save leaves the table ungrouped, and "plain" stays the only file.
  QVERIFY(!Form.IsGrouped());
  QCOMPARE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain"});
}

void TSummaryFormTest::MainWindowKeepsTheSummaryInStep() {
  auto Window = CreateProgramWindows();
  ShowTall(*Window);
  TSummaryForm* Summary = Window->SummaryForm();
  QVERIFY(Window->ReadProjectFile(BRENVOLI_EXAMPLES_DIR "/river.brenvoli"));
  QCOMPARE(Summary->AlternativeCount(), 3);
  QCOMPARE(Summary->ResultsCell(0, 3), QString::number(Window->FirstYear()));

  // Not refreshed until its tab is shown.
  QVERIFY(Summary->ChartGrid()->item(0, 0)->text().isEmpty());
  auto* Pages = Window->findChild<QStackedWidget*>("PageControl2");
  Pages->setCurrentWidget(Window->findChild<QWidget*>("ProjectPage"));
  auto* Tabs = Window->findChild<QTabWidget*>("PageControl1");
  Tabs->setCurrentWidget(Window->findChild<QWidget*>("SummaryTableSheet"));
  QCOMPARE(Summary->ChartGrid()->item(0, 0)->text(),
           QString::fromStdString(Window->Document().Measures.AlternativeName(0)));

  // The chart settings command refreshes it with the dialog's colours, OK or not.
  TModalScript Script({Answer<TChartsColorForm>(
      false, [](TChartsColorForm* Dialog) { Dialog->SetColorPressure(RGBColor(1, 2, 3)); })});
  Button(*Window, "ButtonChartSettings")->click();
  QVERIFY(Script.Finish());
  QCOMPARE(Summary->Chart(1, TSummaryForm::PerformanceColumn)
               ->Series(TSummaryForm::PressureSeries)
               .Color,
           QColor(1, 2, 3));
  // The summary's performance chart shares its left maximum with the dashboard's pressure chart.
  QCOMPARE(Summary->Chart(1, TSummaryForm::PerformanceColumn)->LeftMax(),
           Window->ChartsForm()->PressuresChartMaxValue());

  // Opening a project with fewer alternatives drops the extra rows.
  QVERIFY(Window->ReadProjectFile(BRENVOLI_EXAMPLES_DIR "/urban.brenvoli"));
  QCOMPARE(Summary->AlternativeCount(), 2);
  QVERIFY(!Summary->Chart(3, TSummaryForm::ImpactColumn));
}

void TSummaryFormTest::GridShowsCurrentValuesAfterEveryChangeOfShape() {
  using namespace UserActions;
  // The user's decimal comma, so that a stale copy could not pass for the project's numbers.
  QLocale::setDefault(QLocale(QLocale::German));
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  QVERIFY(Window->ReadProjectFile(BRENVOLI_EXAMPLES_DIR "/river.brenvoli"));
  // Year count inclusive of both ends, used for the expected column counts: years plus three
  // leading columns.
  const int Years = Window->LastYear() - Window->FirstYear() + 1;
  ShowTab(*Window, "SummaryTableSheet");
  QCOMPARE(GridDiffersFromProject(*Window), QString());

  // Each change and its undo with the table behind another tab, then with it in front (adding
  // and deleting bring the dashboard to the front themselves): no refresh in between but the
  // ones the change and the undo make.
  const struct {
    const char* Name;
    std::function<bool()> Change;
    int Alternatives;
    int YearCount;
  } Changes[] = {
      {"add an alternative", [&] { return AddAlternative(*Window, true, "Fourth"); }, 4, Years},
      {"delete one", [&] { return DeleteAlternative(*Window); }, 2, Years},
      {"change the last year",
       [&] { return NewCase(*Window, true, Window->PressureRangeValue(), 2090); }, 3, Years - 10},
  };
  // The whole list runs first with the summary behind the dashboard, then with it in front.
  for (const bool InFront : {false, true}) {
    for (const auto& C : Changes) {
      const QString Step = QString("%1, table %2").arg(C.Name, InFront ? "in front" : "behind");
      ShowTab(*Window, InFront ? "SummaryTableSheet" : "DashboardPage");
      QVERIFY2(C.Change(), qPrintable(Step));
      QCOMPARE(Window->Document().Measures.AlternativesCount(), C.Alternatives);
      QCOMPARE(Window->SummaryForm()->ResultsColumnCount(), C.YearCount + 3);
      QVERIFY2(GridDiffersFromProject(*Window).isEmpty(),
               qPrintable(Step + ": " + GridDiffersFromProject(*Window)));

      // The tab is chosen again before the undo, because a change may have brought another page to
      // the front.
      ShowTab(*Window, InFront ? "SummaryTableSheet" : "DashboardPage");
      QVERIFY2(Click(*Window, "ButtonUndo"), qPrintable(Step));
      // Each undo returns to the three alternatives and the full years of the river file.
      QCOMPARE(Window->Document().Measures.AlternativesCount(), 3);
      QCOMPARE(Window->SummaryForm()->ResultsColumnCount(), Years + 3);
      QVERIFY2(GridDiffersFromProject(*Window).isEmpty(),
               qPrintable(Step + ", undone: " + GridDiffersFromProject(*Window)));
    }
  }
}

QTEST_MAIN(TSummaryFormTest)
#include "SummaryForm_test.moc"
