// SPDX-License-Identifier: GPL-3.0-or-later
// A scenario given by yearly values in the pressure editor: the choice of kind, the chart, the
// table of values with paste and import, the ensemble's base, and undo.
#include "ShownWindow.h"
#include "UserActions.h"
#include "app/ProjectHistory.h"
#include "results/ChartsForm.h"

#include <QClipboard>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QValueAxis>
#include <QtTest>

using namespace UserActions;

namespace {

// Every TFixture loads this file.
const QString RiverScenarios = QString(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";

// The river's three futures, "Middle discharge" (2200 in 2020 to 3300 in 2100) current.
struct TFixture {
  // Members are initialised in declaration order, so Window exists before Form, Pressures, Kind,
  // Stack and Edited are taken from it.
  std::unique_ptr<TForm1> Window = CreateProgramWindows();
  TPressuresForm* Form = Window->PressuresForm();
  TPressureScenario& Pressures = Window->Document().Pressures;
  QComboBox* Kind = Form->findChild<QComboBox*>("ScenarioKindComboBox");
  QUndoStack& Stack = *Window->History().Stack();
  // Counts OnScenariosEdited events; the tests compare it to the number of real edits.
  TEventCounter<TPressuresForm> Edited{Form->OnScenariosEdited};

  // The file's scenario 1, "Middle discharge", is current once it is read.
  TFixture() { QVERIFY(Window->ReadProjectFile(RiverScenarios)); }

  // Line is the current scenario's drawn line; Marks are its point markers, empty while the
  // scenario is a curve.
  QList<QPointF> Line() const { return Form->PressuresDefinitionChart()->Series()->points(); }
  QList<QPointF> Marks() const { return Form->SeriesPointsSeries()->points(); }
  QString ValuesCaption() const { return Form->findChild<QPushButton*>("Button1")->text(); }
  // setCurrentIndex alone does not emit activated, so it is emitted here to act like a choice made
  // by the user.
  void Choose(int Index) const {
    Kind->setCurrentIndex(Index);
    emit Kind->activated(Index);
  }
  // Returns -1 when no point of the dashboard's pressure series has exactly that year.
  double DashboardPressure(int Year) const {
    for (const QPointF& P : Window->ChartsForm()->PressureSeries()->points())
      if (P.x() == Year)
        return P.y();
    return -1;
  }
};

// The table's cells, row by row, "year value".
QStringList Cells(const TSeriesValuesDialog& Dialog) {
  QStringList Rows;
  const QTableWidget* Table = Dialog.ValuesTable();
  for (int Row = 0; Row < Table->rowCount(); ++Row) {
    const QTableWidgetItem* Year = Table->item(Row, 0);
    const QTableWidgetItem* Value = Table->item(Row, 1);
    // A missing item reads as empty text, so a row with a value only shows as " 7".
    Rows << (Year ? Year->text() : QString()) + " " + (Value ? Value->text() : QString());
  }
  return Rows;
}

QPushButton* ButtonOf(QWidget* Parent, const char* Name) {
  return Parent->findChild<QPushButton*>(Name);
}

TSeriesPoints Points(std::vector<int> Years, std::vector<double> Values) {
  return {std::move(Years), std::move(Values)};
}

} // namespace

class TYearlyValuesTest : public QObject {
  Q_OBJECT
private slots:
  void SwitchingKeepsTheLineAndHidesTheHandles();
  void OtherScenariosShowTheirOwnPressure();
  void TableIsAppliedOrCancelled();
  void TableIsRefusedAsTheReaderWouldSay();
  void UntouchedTableChangesNothing();
  void PasteFromASpreadsheet();
  void ImportACsvFile();
  void EnsembleBaseKeepsItsCurve();
  void EachChangeIsOneStepThatUndoAndRedoPutBack();
};

void TYearlyValuesTest::SwitchingKeepsTheLineAndHidesTheHandles() {
  TFixture F;
  QVERIFY(ShowOnTab(*F.Window, "TabSheet2", {1200, 800}));
  const TSugenoComplementFunction Curve = F.Pressures.CurrentScenario();
  QCOMPARE(F.Kind->currentIndex(), 0);
  QVERIFY(F.Form->CurveEditor().MySliderParam());
  // The handle's pixel is taken now, since the handle is gone once the kind changes.
  const QPoint Bend =
      PixelOf(F.Form->PressuresDefinitionChart(), F.Form->CurveEditor().MySliderParam()->XValue(),
              F.Form->CurveEditor().MySliderParam()->YValue());
  QVERIFY(F.Marks().isEmpty());
  QCOMPARE(F.ValuesCaption(), QString("Values"));

  // Index 1 of the kind box is yearly values; one switch gives one edit event.
  F.Choose(1);
  QVERIFY(F.Pressures.IsSeriesScenario(1));
  QCOMPARE(F.Edited.Count, 1);
  // A point every year, on the curve in the first year, every tenth and the last.
  const QList<QPointF> Line = F.Line();
  // 81 points: one for each year from 2020 to 2100.
  QCOMPARE(Line.size(), 81);
  for (const QPointF& P : Line)
    if (static_cast<int>(P.x()) % 10 == 0)
      QCOMPARE(P.y(), Curve.CalculateYValue(P.x()));
  QCOMPARE(Line.first(), QPointF(2020, 2200));
  QCOMPARE(Line.last(), QPointF(2100, 3300));
  // A mark on each point, none of the curve's handles.
  QCOMPARE(F.Marks().size(), 9);
  QCOMPARE(F.Marks()[1], QPointF(2030, Curve.CalculateYValue(2030)));
  QVERIFY(!F.Form->CurveEditor().MySliderParam());
  QVERIFY(!F.Form->PressuresDefinitionChart()->Curve());
  QCOMPARE(F.ValuesCaption(), QString("Values..."));
  // The results follow the same line.
  F.Window->UpdateDashboardCharts();
  QCOMPARE(F.DashboardPressure(2100), 3300.0);
  QCOMPARE(F.DashboardPressure(2030), Curve.CalculateYValue(2030));

  // A drag from where the bend handle was moves nothing.
  const QByteArray Before = QByteArray::fromStdString(WriteProjectBytes(F.Window->Document()));
  QWidget* View = F.Form->PressuresDefinitionChart()->viewport();
  QTest::mousePress(View, Qt::LeftButton, {}, Bend);
  QTest::mouseMove(View, Bend + QPoint(20, 40));
  QTest::mouseRelease(View, Qt::LeftButton, {}, Bend + QPoint(20, 40));
  QCOMPARE(QByteArray::fromStdString(WriteProjectBytes(F.Window->Document())), Before);

  // Back to the curve it kept, with its handles.
  F.Choose(0);
  QVERIFY(!F.Pressures.IsSeriesScenario(1));
  QVERIFY(F.Pressures.CurrentScenario() == Curve);
  // The curve is drawn with 101 points instead of 81.
  QCOMPARE(F.Line().size(), 101);
  QVERIFY(F.Marks().isEmpty());
  QVERIFY(F.Form->CurveEditor().MySliderParam());
  QCOMPARE(F.Form->PressuresDefinitionChart()->Curve(), &F.Pressures.Scenario(1));
  QCOMPARE(F.ValuesCaption(), QString("Values"));
  QCOMPARE(F.Edited.Count, 2);

  // Choosing the kind it has changes nothing.
  F.Choose(0);
  QCOMPARE(F.Edited.Count, 2);
}

void TYearlyValuesTest::OtherScenariosShowTheirOwnPressure() {
  TFixture F;
  // "Low discharge" by yearly values: its thin line goes through them, whatever its curve.
  F.Pressures.SetScenarioSeries(0, Points({2000, 2050, 2200}, {1000, 3000, 3000}));
  F.Pressures.SetScenarioKind(0, TScenarioKind::Series);
  F.Form->ShowScenario();
  const QList<QPointF> Low = F.Form->OtherScenarioSeries()[0]->points();
  QCOMPARE(Low.size(), 81);
  // At 2020 the line runs between 2000 and 2050: 1000 + 2000 x 20 / 50 = 1800.
  QCOMPARE(Low[0], QPointF(2020, 1000 + (3000.0 - 1000) * 20 / 50));
  // Index 30 is 2020 + 30 = 2050.
  QCOMPARE(Low[30], QPointF(2050, 3000));
  // Between 2050 and 2200 both values are 3000, so 2100 reads 3000.
  QCOMPARE(Low[80], QPointF(2100, 3000));
  // The marks are the current scenario's only, and it is a curve.
  QVERIFY(F.Marks().isEmpty());

  // Made current: a mark on the one point within the years shown, the axis fitted to its
  // pressure from 2020 (1800) to 2100 (3000), and the middle one drawn as its curve.
  auto* Scenarios = F.Form->findChild<QComboBox*>("ScenarioComboBox");
  Scenarios->setCurrentIndex(0);
  emit Scenarios->activated(0);
  // The kind box follows the scenario made current: yearly values.
  QCOMPARE(F.Kind->currentIndex(), 1);
  // 2000 and 2200 lie outside 2020 to 2100, so only 2050 gets a mark.
  QCOMPARE(F.Marks(), QList<QPointF>{QPointF(2050, 3000)});
  // The axis spans 90 % of the least pressure to 110 % of the greatest: 1620 to 3300.
  QCOMPARE(F.Form->PressuresDefinitionChart()->LeftAxis()->min(), 0.9 * 1800);
  QCOMPARE(F.Form->PressuresDefinitionChart()->LeftAxis()->max(), 1.1 * 3000);
  // Index 0 of the other scenarios is now "Middle discharge", drawn as its 101-point curve.
  QCOMPARE(F.Form->OtherScenarioSeries()[0]->points().size(), 101);
  QCOMPARE(F.Form->OtherScenarioSeries()[0]->points().last(), QPointF(2100, 3300));
  QVERIFY(!F.Form->CurveEditor().MySliderY1());
  // The axis dialog's automatic range is taken from the same pressure.
  double Least = 0, Greatest = 0;
  // The axis dialog is read, then answered with false.
  QVERIFY(Run({Answer<TScenarioLeftAxisDialog>(false,
                                               [&](TScenarioLeftAxisDialog* D) {
                                                 Least = D->LinkedSeriesMinValue();
                                                 Greatest = D->LinkedSeriesMaxValue();
                                               })},
              [&] { ButtonOf(F.Form, "AxisButton")->click(); }));
  QCOMPARE(Least, 1800.0);
  QCOMPARE(Greatest, 3000.0);
}

void TYearlyValuesTest::TableIsAppliedOrCancelled() {
  TFixture F;
  // true switches the current scenario to yearly values.
  QVERIFY(SwitchScenarioKind(*F.Window, true));
  // A name with a line break shows on one line.
  F.Pressures.SetScenarioName(1, "Middle\r\ndischarge");
  F.Window->RecordStep("renaming");
  TSeriesPoints Expected = F.Pressures.ScenarioSeries(1);
  const int Steps = F.Stack.count();
  // Row 1, column 1 is the value for 2030; the blanks around it and the decimal comma must still
  // be read.
  auto NewValue = [](TSeriesValuesDialog* D) { SetValueCell(D, 1, 1, " 2400,5 "); };

  // Cancel takes nothing.
  QString Title;
  // false cancels the dialog after the edit.
  QVERIFY(EditYearlyValues(*F.Window, false, [&](TSeriesValuesDialog* D) {
    Title = D->windowTitle();
    NewValue(D);
  }));
  // The line break in the name is shown as a single space.
  QCOMPARE(Title, QString("Yearly values of 'Middle discharge'"));
  QVERIFY(F.Pressures.ScenarioSeries(1) == Expected);
  QCOMPARE(F.Stack.count(), Steps);

  // A value typed with a decimal comma, on the chart at once.
  QVERIFY(EditYearlyValues(*F.Window, true, NewValue));
  Expected.Values[1] = 2400.5;
  QVERIFY(F.Pressures.ScenarioSeries(1) == Expected);
  QCOMPARE(F.Stack.count(), Steps + 1);
  QCOMPARE(F.Stack.undoText(),
           QString("change of the yearly values of scenario 'Middle discharge'"));
  QCOMPARE(F.Marks()[1], QPointF(2030, 2400.5));
  // 2035 is halfway between 2030 and 2040, so its value is 2400.5 plus half the way to the 2040
  // value.
  QCOMPARE(F.Line()[15], QPointF(2035, 2400.5 + (Expected.Values[2] - 2400.5) * 5 / 10));

  // Rows deleted, one added below the current one.
  QVERIFY(EditYearlyValues(*F.Window, true, [](TSeriesValuesDialog* D) {
    // Rows 1 to 7, both columns; of the nine rows only 2020 and 2100 remain.
    D->ValuesTable()->setRangeSelected(QTableWidgetSelectionRange(1, 0, 7, 1), true);
    ButtonOf(D, "DeleteRowsButton")->click();
    D->ValuesTable()->setCurrentCell(0, 1);
    // Added below row 0, so the new row is row 1 and becomes current.
    ButtonOf(D, "AddRowButton")->click();
    QCOMPARE(D->ValuesTable()->currentRow(), 1);
    SetValueCell(D, 1, 0, "2060");
    SetValueCell(D, 1, 1, "5e3");
  }));
  QVERIFY(F.Pressures.ScenarioSeries(1) == Points({2020, 2060, 2100}, {2200, 5000, 3300}));
  QCOMPARE(F.Marks(), (QList<QPointF>{{2020, 2200}, {2060, 5000}, {2100, 3300}}));
  QCOMPARE(F.Stack.count(), Steps + 2);
  // The axis was fitted to the new values, as the check box asked.
  QCOMPARE(F.Form->PressuresDefinitionChart()->LeftAxis()->max(), 1.1 * 5000);
}

void TYearlyValuesTest::TableIsRefusedAsTheReaderWouldSay() {
  // Row and column are zero-based in the table and one-based in the message.
  const struct {
    const char* Name;
    std::function<void(TSeriesValuesDialog*)> Edit;
    QString Error;
    // The cell made current; none for a table without rows.
    int Row, Column;
  } Cases[] = {
      {"year out of order", [](TSeriesValuesDialog* D) { SetValueCell(D, 2, 0, "2030"); },
       "row 3, column 1: expected a year after 2030, found 2030", 2, 0},
      {"unreadable value", [](TSeriesValuesDialog* D) { SetValueCell(D, 4, 1, "2.600,5"); },
       "row 5, column 2: expected a number, found '2.600,5'", 4, 1},
      {"a row without a year",
       [](TSeriesValuesDialog* D) {
         D->ValuesTable()->setCurrentCell(3, 0);
         // The new row, row 4, has a value but no year.
         ButtonOf(D, "AddRowButton")->click();
         SetValueCell(D, 4, 1, "1");
       },
       "row 5, column 1: expected a year, a whole number from 1 to 9999, found an empty cell", 4,
       0},
      {"every row deleted",
       [](TSeriesValuesDialog* D) {
         D->ValuesTable()->selectAll();
         ButtonOf(D, "DeleteRowsButton")->click();
       },
       "expected a row with a year and its value, found none", -1, -1},
  };
  TFixture F;
  QVERIFY(SwitchScenarioKind(*F.Window, true));
  const TSeriesPoints Before = F.Pressures.ScenarioSeries(1);
  const int Steps = F.Stack.count();
  for (const auto& C : Cases) {
    QString Error;
    int Row = -1, Column = -1;
    bool StayedOpen = false;
    // OK is pressed twice: first to see what it says, then by the answer; the dialog stays
    // open and is then cancelled.
    QVERIFY2(EditYearlyValues(*F.Window, true,
                              [&](TSeriesValuesDialog* D) {
                                C.Edit(D);
                                // accept on a table that cannot be read keeps the dialog open and
                                // sets the error text.
                                D->accept();
                                StayedOpen = D->isVisible();
                                Error = D->ErrorText();
                                Row = D->ValuesTable()->currentRow();
                                Column = D->ValuesTable()->currentColumn();
                              }),
             C.Name);
    QVERIFY2(StayedOpen, C.Name);
    QCOMPARE(Error, C.Error);
    if (C.Row >= 0) {
      QCOMPARE(Row, C.Row);
      QCOMPARE(Column, C.Column);
    }
    // Each refused table leaves the series and the undo stack as they were.
    QVERIFY2(F.Pressures.ScenarioSeries(1) == Before, C.Name);
    QCOMPARE(F.Stack.count(), Steps);
  }
}

void TYearlyValuesTest::UntouchedTableChangesNothing() {
  TFixture F;
  // Values whose shortest texts are long, and one tiny: each must read back as itself.
  const TSeriesPoints Awkward = Points({1, 2020, 9999}, {0.1 + 0.2, -1e-7, 123456.78901234567});
  F.Pressures.SetScenarioSeries(1, Awkward);
  F.Pressures.SetScenarioKind(1, TScenarioKind::Series);
  F.Form->ShowScenario();
  F.Window->RecordStep("yearly values");
  const int Steps = F.Stack.count();
  QStringList Shown;
  // The axis left as it is, as the check box allows.
  QVERIFY(EditYearlyValues(*F.Window, true, [&](TSeriesValuesDialog* D) {
    Shown = Cells(*D);
    D->SetAdjustYAxis(false);
  }));
  // Each cell holds the shortest text that reads back as the same double.
  QCOMPARE(Shown, (QStringList{"1 0.30000000000000004", "2020 -1e-07", "9999 123456.78901234567"}));
  QVERIFY(F.Pressures.ScenarioSeries(1) == Awkward);
  // OK on an unchanged table records no step.
  QCOMPARE(F.Stack.count(), Steps);
}

void TYearlyValuesTest::PasteFromASpreadsheet() {
  // A dialog on its own, without a program window.
  TSeriesValuesDialog Dialog;
  Dialog.SetSeries(Points({2020}, {1}));
  // A spreadsheet's copy: tabs between cells, a decimal comma, a header line.
  QGuiApplication::clipboard()->setText("Year\tDischarge\n2020\t2200,5\n2050\t2600\n");
  ButtonOf(&Dialog, "PasteButton")->click();
  QCOMPARE(Cells(Dialog), (QStringList{"2020 2200.5", "2050 2600"}));
  QCOMPARE(Dialog.ErrorText(), QString());

  // What the reader refuses leaves the table as it was.
  QGuiApplication::clipboard()->setText("2020\t1\n2030\tx\n");
  ButtonOf(&Dialog, "PasteButton")->click();
  QCOMPARE(Dialog.ErrorText(), QString("The clipboard holds no table of years and values: line 2, "
                                       "column 2: expected a number, found 'x'"));
  QVERIFY(Dialog.findChild<QLabel*>("ErrorLabel")->isVisibleTo(&Dialog));
  QCOMPARE(Cells(Dialog), (QStringList{"2020 2200.5", "2050 2600"}));

  // Ctrl+V on the table does the same.
  QGuiApplication::clipboard()->setText("2040\t7\r\n");
  Dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&Dialog));
  Dialog.ValuesTable()->setFocus();
  // The paste replaces the whole table, so only the pasted row remains.
  QTest::keyClick(Dialog.ValuesTable(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Cells(Dialog), QStringList{"2040 7"});
  QCOMPARE(Dialog.ErrorText(), QString());
  Dialog.accept();
  QVERIFY(Dialog.Series() == Points({2040}, {7}));
}

void TYearlyValuesTest::ImportACsvFile() {
  QTemporaryDir Folder;
  auto Write = [&](const char* Name, const QByteArray& Bytes) {
    QFile File(Folder.filePath(Name));
    QVERIFY(File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size());
  };
  // A byte-order mark, semicolons, CRLF line ends and a blank line, all of which must be read.
  Write("river.csv", "\xEF\xBB\xBFYear;Discharge\r\n2020;2200,5\r\n\r\n2050;2600\r\n");
  Write("backwards.csv", "Year,Discharge\n2020,1\n2010,2\n");
  TSeriesValuesDialog Dialog;
  Dialog.SetSeries(Points({2020}, {1}));
  auto Import = [&](QList<TModalScript::TAction> Answers) {
    TModalScript Script(std::move(Answers));
    ButtonOf(&Dialog, "ImportButton")->click();
    QVERIFY(Script.Finish());
  };

  Import({SelectFile(Folder.filePath("river.csv"))});
  QCOMPARE(Cells(Dialog), (QStringList{"2020 2200.5", "2050 2600"}));

  Import({SelectFile(Folder.filePath("backwards.csv"))});
  QCOMPARE(Dialog.ErrorText(), "\"" + Folder.filePath("backwards.csv") +
                                   "\" holds no table of years and values: line 3, column 1: "
                                   "expected a year after 2020, found 2010");
  QCOMPARE(Cells(Dialog), (QStringList{"2020 2200.5", "2050 2600"}));

  // Cancel keeps the table.
  Import({Answer<QFileDialog>(false)});
  QCOMPARE(Cells(Dialog), (QStringList{"2020 2200.5", "2050 2600"}));
  Dialog.accept();
  QVERIFY(Dialog.Series() == Points({2020, 2050}, {2200.5, 2600}));
}

void TYearlyValuesTest::EnsembleBaseKeepsItsCurve() {
  TFixture F;
  TEnsemble Ensemble;
  // The line break in the name shows as a space in the message.
  Ensemble.Name = "Five\nhundred";
  // Base 1 is "Middle discharge", the current scenario.
  Ensemble.Base = 1;
  Ensemble.Size = 5;
  F.Pressures.SetEnsemble(Ensemble);
  F.Window->RecordStep("ensemble");
  const int Steps = F.Stack.count();

  QString Message;
  TModalScript Script({ReadMessage(&Message)});
  F.Choose(1);
  QVERIFY(Script.Finish());
  QVERIFY2(Message.contains("The scenario 'Middle discharge' is the base of the ensemble 'Five "
                            "hundred'") &&
               Message.contains("cannot be given yearly values"),
           qPrintable(Message));
  QVERIFY(!F.Pressures.IsSeriesScenario(1));
  QCOMPARE(F.Kind->currentIndex(), 0);
  QVERIFY(F.Form->CurveEditor().MySliderParam());
  // The refusal sends no edit event.
  QCOMPARE(F.Edited.Count, 0);
  // The keyboard too: a message, and it stays a curve.
  QVERIFY(SwitchScenarioKind(*F.Window, true));
  QVERIFY(!F.Pressures.IsSeriesScenario(1));

  TModalScript Delete({ReadMessage(&Message)});
  ButtonOf(F.Form, "DeleteScenarioButton")->click();
  QVERIFY(Delete.Finish());
  QVERIFY2(Message.contains("cannot be deleted"), qPrintable(Message));
  QCOMPARE(F.Pressures.ScenarioCount(), 3);
  // Neither refusal records a step.
  QCOMPARE(F.Stack.count(), Steps);

  // Any other scenario may take yearly values.
  QVERIFY(ChooseScenario(*F.Window, 2));
  QVERIFY(SwitchScenarioKind(*F.Window, true));
  QVERIFY(F.Pressures.IsSeriesScenario(2));
}

void TYearlyValuesTest::EachChangeIsOneStepThatUndoAndRedoPutBack() {
  TFixture F;
  auto Bytes = [&] { return WriteProjectBytes(F.Window->Document()); };
  // The editor shows what the document holds.
  auto Shown = [&] {
    const int Current = F.Pressures.CurrentScenarioIndex();
    const bool Yearly = F.Pressures.IsSeriesScenario(Current);
    const qsizetype Points =
        Yearly ? static_cast<qsizetype>(F.Pressures.ScenarioSeries(Current).Years.size()) : 0;
    return F.Kind->currentIndex() == (Yearly ? 1 : 0) && F.Marks().size() == Points &&
           (F.Form->CurveEditor().MySliderParam() != nullptr) == !Yearly &&
           F.Line().size() == (Yearly ? 81 : 101);
  };
  // States[0] is the project before any step.
  std::vector<std::string> States = {Bytes()};
  const int Start = F.Stack.count();
  auto Step = [&](bool Done, const char* What) {
    QVERIFY2(Done, What);
    // After the k-th step the stack holds Start + k commands, k being States.size() before the
    // push.
    QCOMPARE(F.Stack.count(), Start + static_cast<int>(States.size()));
    // Every step must change the project's bytes.
    QVERIFY2(Bytes() != States.back(), What);
    States.push_back(Bytes());
    QVERIFY2(Shown(), What);
  };
  Step(SwitchScenarioKind(*F.Window, true), "to yearly values");
  QCOMPARE(F.Stack.undoText(), QString("change to yearly values of scenario 'Middle discharge'"));
  Step(EditYearlyValues(*F.Window, true,
                        [](TSeriesValuesDialog* D) { SetValueCell(D, 3, 1, "1234.5"); }),
       "a value");
  Step(EditYearlyValues(*F.Window, true,
                        [](TSeriesValuesDialog* D) {
                          // Row 8 is the last row, year 2100.
                          D->ValuesTable()->setCurrentCell(8, 0);
                          ButtonOf(D, "DeleteRowsButton")->click();
                        }),
       "a row fewer");
  // The copy of a scenario with yearly values gets yearly values too; it becomes scenario 3.
  Step(AddScenario(*F.Window, true, "Copy"), "a copy of yearly values");
  QVERIFY(F.Pressures.IsSeriesScenario(3));
  Step(SwitchScenarioKind(*F.Window, false), "back to the curve");
  QCOMPARE(F.Stack.undoText(), QString("change to a curve of scenario 'Copy'"));

  // Undo walks back from the last step, each time to the state before it.
  for (std::size_t I = States.size() - 1; I > 0; --I) {
    F.Window->Undo();
    QVERIFY(Bytes() == States[I - 1]);
    QVERIFY(Shown());
  }
  // Redo walks forward again to each state in turn.
  for (std::size_t I = 1; I < States.size(); ++I) {
    F.Window->Redo();
    QVERIFY(Bytes() == States[I]);
    QVERIFY(Shown());
  }
}

QTEST_MAIN(TYearlyValuesTest)
#include "YearlyValues_test.moc"
