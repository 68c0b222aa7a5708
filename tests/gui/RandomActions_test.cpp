// SPDX-License-Identifier: GPL-3.0-or-later
// Random user actions on the real forms, then the whole history undone and redone.
//
// BRENVOLI_RANDOM_SEED repeats a run; BRENVOLI_RANDOM_ACTIONS sets its length (300 by
// default); BRENVOLI_RANDOM_TRACE=1 prints each action. Every failure names the seed and the
// actions so far.

#include "UserActions.h"
#include "app/ProjectHistory.h"
#include "widgets/NumberEdit.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <random>

using namespace UserActions;

// Drives the real window with random actions and, after each one, checks that the history's
// recorded bytes equal the document's bytes. Every 25 actions it saves the project and checks that
// the file reads and writes back stably. At the end it redoes everything, undoes everything back
// to the starting bytes, then redoes everything to the final bytes.
class TRandomActionsTest : public QObject {
  Q_OBJECT
private slots:
  void UndoAllAndRedoAllGiveTheBytesBack();

private:
  // Seeded once from FSeed, so a run with the same seed draws the same numbers, provided each
  // action consumes the same draws.
  std::mt19937 FRandom;
  quint32 FSeed = 0;
  // One entry per action, read by Context to build failure messages.
  QStringList FLog;

  // Both bounds are inclusive, so Pick(0, 2) yields 0, 1 or 2.
  int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }
  double Real(double Low, double High) {
    // Two decimals, as a user types them.
    return std::round(std::uniform_real_distribution<double>(Low, High)(FRandom) * 100) / 100;
  }
  // Chance(75) is true for 75 of the 100 possible picks, and Chance(0) is never true.
  bool Chance(int Percent) { return Pick(1, 100) <= Percent; }
  QString Context() const {
    // Lists at most the last eight logged actions, joined by " | ".
    return QString("seed %1 (BRENVOLI_RANDOM_SEED=%1), after %2 actions; last: %3")
        .arg(FSeed)
        .arg(FLog.size())
        .arg(FLog.mid(std::max<qsizetype>(0, FLog.size() - 8)).join(" | "));
  }
  // One random action; false when the window did not behave as a user would expect.
  bool Act(TForm1& Window, int Number);
  // True when the current pressure scenario holds yearly values rather than a curve, as case 19
  // below names the two kinds.
  static bool CurrentIsYearly(TForm1& Window) {
    const TPressureScenario& Pressures = Window.Document().Pressures;
    return Pressures.IsSeriesScenario(Pressures.CurrentScenarioIndex());
  }
  // A new value, a row fewer or a year added at the end of the table of yearly values.
  std::function<void(TSeriesValuesDialog*)> YearlyValuesEdit();
  bool ActOnEnsemble(TForm1& Window, int Number);
  // Tables of futures to import: one read, one refused.
  QString FGoodTable, FBadTable;
};

// Every check made through this macro reports the seed and the recent actions on failure.
#define CHECK(Condition) QVERIFY2(Condition, qPrintable(Context()))

std::function<void(TSeriesValuesDialog*)> TRandomActionsTest::YearlyValuesEdit() {
  // All numbers are drawn here, before the dialog is seen, so the random stream does not depend on
  // how many rows the table has.
  const int What = Pick(0, 2);
  const double Where = Real(0, 1);
  const int Gap = Pick(1, 10);
  const QString Value = QString::number(Real(100, 3000));
  return [=](TSeriesValuesDialog* Dialog) {
    QTableWidget* Table = Dialog->ValuesTable();
    const int Rows = Table->rowCount();
    // Where scales to a row index, and Where = 1 would give Rows, so it is clamped to the last
    // row. For example, Rows = 4 and Where = 0.6 give row 2.
    const int Row = std::min(static_cast<int>(Where * Rows), Rows - 1);
    // A single row is never deleted; that case falls through to editing a value, so the table
    // keeps at least one row.
    if (What == 1 && Rows > 1) {
      Table->setCurrentCell(Row, 0);
      Click(*Dialog, "DeleteRowsButton");
      return;
    }
    // Column 0 holds the year as text. A new row gets year Last + Gap, as long as that stays at
    // most 9999, so a last year of 2100 with a gap of 7 appends 2107.
    const int Last = Table->item(Rows - 1, 0)->text().toInt();
    if (What == 2 && Last + Gap <= 9999) {
      Table->setCurrentCell(Rows - 1, 0);
      Click(*Dialog, "AddRowButton");
      // Row index Rows is the row that AddRowButton has just appended after the last one.
      SetValueCell(Dialog, Rows, 0, QString::number(Last + Gap));
      SetValueCell(Dialog, Rows, 1, Value);
      return;
    }
    SetValueCell(Dialog, Row, 1, Value);
  };
}

// Ok and Name are drawn before every action, whether the action uses them or not, and Name is
// unique per action number, for example "N12".
bool TRandomActionsTest::Act(TForm1& Window, int Number) {
  const bool Ok = Chance(75);
  const QString Name = QString("N%1").arg(Number);
  TAlternatives& Alternatives = Window.Document().Measures;
  // 22 outcomes: 16 is undo, and the default case, which only 17 reaches, is redo.
  switch (Pick(0, 21)) {
  case 0:
    // A handle the axis left outside the chart cannot be grabbed: no action then.
    FLog << "drag pressure";
    // True regardless of the outcome, because the drag may find nothing to grab.
    DragPressure(Window, Pick(0, 2), {Pick(-60, 60), Pick(-80, 80)});
    return true;
  case 1:
    FLog << "drag impact";
    DragImpact(Window, Chance(50), Pick(0, 2), {Pick(-80, 80), Pick(-80, 80)});
    return true;
  case 2:
    if (CurrentIsYearly(Window)) {
      FLog << QString("yearly values %1").arg(Ok);
      return EditYearlyValues(Window, Ok, YearlyValuesEdit());
    }
    FLog << QString("values %1").arg(Ok);
    return PressureValues(Window, Ok, Real(100, 3000));
  case 3: {
    FLog << QString("pressure axis %1").arg(Ok);
    const double Min = Real(0, 500);
    return PressureAxis(Window, Ok, Min, Min + Real(100, 5000));
  }
  case 4:
    FLog << QString("impact axis %1").arg(Ok);
    return ImpactAxis(Window, Chance(50), Ok, Real(100, 5000));
  case 5:
    FLog << QString("new %1").arg(Ok);
    return NewCase(Window, Ok, Real(100, 5000), Window.FirstYear() + Pick(5, 150));
  case 6:
    FLog << QString("add alternative %1").arg(Ok);
    return AddAlternative(Window, Ok, Name);
  case 7:
    FLog << "delete alternative";
    return DeleteAlternative(Window);
  case 8:
    FLog << QString("rename alternative %1").arg(Ok);
    return RenameAlternative(Window, Ok, Name);
  case 9:
    FLog << "select alternative";
    return SelectAlternative(Window, Pick(0, Alternatives.AlternativesCount() - 1));
  case 10:
    FLog << QString("add measure %1").arg(Ok);
    return AddMeasure(Window, Ok, Name);
  case 11: {
    FLog << "select measure";
    const int Count = Window.TimeLinesForm()->MeasureCount();
    // With no measures there is nothing to select, and that counts as expected.
    return Count == 0 || SelectMeasure(Window, Pick(0, Count - 1));
  }
  case 12:
    FLog << "delete measure";
    return DeleteMeasure(Window);
  case 13: {
    if (!Window.CurrentMeasure())
      return true;
    using R = TMeasuresForm;
    const int Row = Pick(R::RowName, R::RowCoBenefits);
    // The trigger has a choice of its own; what the trigger leaves read-only takes no typing.
    QTableWidget* Grid = Window.MeasuresForm()->PropertiesGrid();
    // The Color and Starts rows, and any row whose value cell is not editable, are skipped as
    // "none".
    if (Row == R::RowColor || Row == R::RowStarts ||
        !(Grid->item(Row, 1)->flags() & Qt::ItemIsEditable)) {
      FLog << QString("edit row %1: none").arg(Row);
      return true;
    }
    QString Text;
    if (Row == R::RowName)
      Text = Name;
    else if (Row == R::RowStartYear || Row == R::RowEndYear)
      Text = QString::number(Window.FirstYear() + Pick(-5, 100));
    else if (Row == R::RowLeadTime)
      Text = QString::number(Pick(-2, 40));
    else if (Row == R::RowCoBenefits)
      Text = QString::number(Pick(-5, 5));
    else
      Text = QString::number(Real(0, 900));
    FLog << QString("edit row %1: %2").arg(Row).arg(Text);
    return EditCell(Window, Row, Text);
  }
  case 14:
    FLog << "drag bar";
    // A bar squeezed to nothing cannot be grabbed: no action then.
    DragCurrentBar(Window, Pick(-20, 20), Chance(60));
    return true;
  case 15:
    FLog << QString("chart settings %1").arg(Ok);
    return ChartSettings(Window, Ok, Name, Pick(1, 100));
  case 18: {
    if (!Window.CurrentMeasure()) {
      FLog << "starts: no measure";
      return true;
    }
    // Lead time is edited only for a measure triggered at the tipping point; otherwise, and in
    // half of those cases, the trigger is switched instead.
    if (Window.CurrentMeasure()->IsTippingTriggered() && Chance(50)) {
      const QString Text = QString::number(Pick(-2, 40));
      FLog << QString("lead time %1").arg(Text);
      return EditCell(Window, TMeasuresForm::RowLeadTime, Text);
    }
    const int Choice = Pick(0, 1);
    FLog << QString("starts %1").arg(Choice);
    return SwitchTrigger(Window, Choice);
  }
  case 19: {
    if (Chance(40)) {
      const bool Yearly = !CurrentIsYearly(Window);
      FLog << QString("kind %1").arg(Yearly ? "yearly values" : "curve");
      return SwitchScenarioKind(Window, Yearly);
    }
    const int Count = Window.Document().Pressures.ScenarioCount();
    // New scenarios are added only while there are fewer than three, which keeps their number
    // small over a long run.
    if (Count < 3 && Chance(40)) {
      FLog << QString("add scenario %1").arg(Ok);
      return AddScenario(Window, Ok, Name);
    }
    const int Index = Pick(0, Count - 1);
    FLog << QString("scenario %1").arg(Index);
    return ChooseScenario(Window, Index);
  }
  case 20:
    // Another future: measures at the tipping point move with it.
    if (CurrentIsYearly(Window)) {
      FLog << QString("yearly values %1").arg(Ok);
      return EditYearlyValues(Window, Ok, YearlyValuesEdit());
    }
    FLog << "drag pressure end";
    // Moves the third handle (index 2) vertically only.
    DragPressure(Window, 2, {0, Pick(-80, 80)});
    return true;
  case 21:
    return ActOnEnsemble(Window, Number);
  case 16:
    FLog << "undo";
    // Undo and redo go through the keyboard shortcuts, as a user would press them.
    return PressKey(Window, Qt::Key_Z, Qt::ControlModifier);
  default:
    FLog << "redo";
    return PressKey(Window, Qt::Key_Y, Qt::ControlModifier);
  }
}

// Without an ensemble one is made: a sampled one 60% of the time, otherwise an imported table that
// is good 70% of the time. With an ensemble, one of eight edits is picked, and edits that apply
// only to sampled ensembles pass without acting on a table ensemble.
bool TRandomActionsTest::ActOnEnsemble(TForm1& Window, int Number) {
  const TPressureScenario& Pressures = Window.Document().Pressures;
  if (!Pressures.Ensemble()) {
    if (Chance(60)) {
      FLog << "new sampled ensemble";
      // Counts as expected when creation worked, or when it failed and DefaultEnsembleBase gives
      // no base to sample from.
      return NewSampledEnsemble(Window) || !DefaultEnsembleBase(Pressures);
    }
    const bool Good = Chance(70);
    FLog << QString("new table ensemble %1").arg(Good);
    // The last argument says whether a refusal is expected, which is the case for the bad table.
    return ImportEnsembleTable(Window, "NewTableEnsembleButton", Good ? FGoodTable : FBadTable,
                               !Good);
  }
  const TEnsemble& Ensemble = *Pressures.Ensemble();
  const bool Sampled = Ensemble.Kind == TEnsembleKind::Sampled;
  switch (Pick(0, 7)) {
  case 0:
    FLog << "remove ensemble";
    return RemoveEnsemble(Window);
  case 1:
    FLog << "ensemble name";
    return EditEnsembleField(Window, "EnsembleNameEdit", QString("E%1").arg(Number), false);
  case 2: {
    // Another kind: a sampled one asks for a table, which may be cancelled or refused.
    const bool Good = Chance(70);
    FLog << QString("ensemble kind %1 %2").arg(Sampled).arg(Good);
    if (!Sampled)
      return ChooseInEnsembleList(Window, "EnsembleKindComboBox", 0) ||
             !DefaultEnsembleBase(Pressures);
    const bool Cancel = Chance(20);
    // A 20% chance cancels the file dialog; otherwise a file is chosen, and choosing the bad file
    // also reads the refusal message into Message.
    QList<TModalScript::TAction> Answers{Cancel ? Answer<QFileDialog>(false)
                                                : SelectFile(Good ? FGoodTable : FBadTable)};
    QString Message;
    if (!Good && !Cancel)
      Answers << ReadMessage(&Message);
    return ChooseInEnsembleList(Window, "EnsembleKindComboBox", 1, Answers);
  }
  case 3:
    if (!Sampled) {
      const bool Good = Chance(70);
      FLog << QString("import table %1").arg(Good);
      return ImportEnsembleTable(Window, "ImportTableButton", Good ? FGoodTable : FBadTable, !Good);
    }
    FLog << "ensemble base";
    return ChooseInEnsembleList(
        Window, "EnsembleBaseComboBox",
        Pick(0, static_cast<int>(EnsembleBaseChoices(Pressures).size()) - 1));
  case 4:
    if (!Sampled)
      return true;
    FLog << "ensemble size";
    return EditEnsembleField(Window, "EnsembleSizeSpinBox", QString::number(Pick(1, 3000)), false);
  case 5:
    if (!Sampled)
      return true;
    FLog << "ensemble seed";
    return EditEnsembleField(Window, "EnsembleSeedSpinBox",
                             Chance(20) ? QString("4294967295") : QString::number(Pick(0, 1 << 30)),
                             false);
  default: {
    if (!Sampled)
      return true;
    // A bound a range may refuse: the refusal is told, as the core rules.
    const int Bound = Pick(0, 5);
    // Bounds 4 and 5 are the lambda fields, drawn from -1.5 to 3; bounds 0 to 3 are drawn from 0
    // to 5000. Bound is the index into Fields.
    const double Value = Bound >= 4 ? Real(-1.5, 3) : Real(0, 5000);
    const char* const Fields[] = {"EnsembleY0MinEdit",     "EnsembleY0MaxEdit",
                                  "EnsembleY1MinEdit",     "EnsembleY1MaxEdit",
                                  "EnsembleLambdaMinEdit", "EnsembleLambdaMaxEdit"};
    // The value is formatted and parsed as the edit would do it, then applied to a copy through
    // SetEnsembleBound; a non-empty result there means the window must show a refusal too.
    const QString Text = TNumberEdit::FormatValue(Value);
    TEnsemble Copy = Ensemble;
    const bool Refused =
        !SetEnsembleBound(Copy, static_cast<TEnsembleBound>(Bound), TNumberEdit::ParseText(Text))
             .empty();
    FLog << QString("ensemble bound %1: %2").arg(Bound).arg(Text);
    return EditEnsembleField(Window, Fields[Bound], Text, Refused);
  }
  }
}

void TRandomActionsTest::UndoAllAndRedoAllGiveTheBytesBack() {
  bool Given = false;
  // Without a usable BRENVOLI_RANDOM_SEED, the clock supplies a seed, which qInfo prints so the
  // run can be repeated.
  FSeed = qEnvironmentVariable("BRENVOLI_RANDOM_SEED").toUInt(&Given);
  if (!Given)
    FSeed = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch());
  const int Actions = qEnvironmentVariableIntValue("BRENVOLI_RANDOM_ACTIONS", &Given);
  // A missing or non-positive length falls back to 300 actions.
  const int Count = Given && Actions > 0 ? Actions : 300;
  FRandom.seed(FSeed);
  qInfo("seed %u, %d actions", FSeed, Count);

  QTemporaryDir Folder;
  QVERIFY(Folder.isValid());
  // Recovery files go inside the temporary folder, so the run leaves none behind.
  qputenv("BRENVOLI_RECOVERY_DIR", Folder.filePath("recovery").toUtf8());
  FGoodTable = Folder.filePath("futures.csv");
  FBadTable = Folder.filePath("refused.csv");
  // The good table has a year column and two numeric futures; the refused one has a non-numeric
  // value.
  for (const auto& [Name, Bytes] :
       {std::pair{FGoodTable, QByteArray("Year,Wet,Dry\n2020,900,800\n2100,1400,950\n")},
        std::pair{FBadTable, QByteArray("Year,Wet\n2020,1\n2030,x\n")}}) {
    QFile File(Name);
    QVERIFY(File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size());
  }
  auto Window = OpenProjectWindow();
  QVERIFY(Window);
  // Very high limits keep every step, so undoing all of them reaches the starting bytes.
  Window->History().SetLimits(1 << 30, std::size_t(1) << 40);
  const std::string Start = WriteProjectBytes(Window->Document());
  const QString FileName = Folder.filePath("random.brenvoli");

  for (int Number = 0; Number < Count; ++Number) {
    CHECK(Act(*Window, Number));
    if (qEnvironmentVariableIsSet("BRENVOLI_RANDOM_TRACE"))
      qInfo("%d: %s", Number, qPrintable(FLog.last()));
    // Every change went into the history: nothing is live that a step did not record.
    CHECK(Window->History().RecordedBytes() == WriteProjectBytes(Window->Document()));
    // Saves after actions 24, 49, 74 and so on.
    if (Number % 25 != 24)
      continue;
    // An intermediate save, opened and saved again, is stable from then on. The first asks
    // for a name; later ones are "Save" to the same file.
    const bool Named = !Window->FileName().isEmpty();
    // Only the first save shows a file dialog, which is answered with FileName.
    CHECK(Run(Named ? QList<TModalScript::TAction>{}
                    : QList<TModalScript::TAction>{SelectFile(FileName)},
              [&] { CHECK(PressKey(*Window, Qt::Key_S, Qt::ControlModifier)); }));
    CHECK(!Window->IsModified());
    std::string Bytes;
    TFileError Error;
    CHECK(ReadWholeFile(FileName.toStdString(), Bytes, Error));
    CHECK(Bytes == WriteProjectBytes(Window->Document()));
    std::string Again = Bytes;
    // Round 0 may change the bytes; rounds 1 and 2 must write back exactly what they read.
    for (int Round = 0; Round < 3; ++Round) {
      TProjectReadResult Read = ReadProjectBytes(TProjectDocument(), Again);
      CHECK(Read.Project.has_value());
      const std::string Next = WriteProjectBytes(*Read.Project);
      // Reading may clamp once; after that the bytes hold.
      if (Round > 0)
        CHECK(Next == Again);
      Again = Next;
    }
  }

  QUndoStack& Stack = *Window->History().Stack();
  // Redone first, so End is the last state of the whole history even if the last actions were
  // undos.
  while (Stack.canRedo())
    Window->Redo();
  const std::string End = WriteProjectBytes(Window->Document());
  FLog << QString("undo all %1").arg(Stack.count());
  while (Stack.canUndo())
    Window->Undo();
  CHECK(WriteProjectBytes(Window->Document()) == Start);
  FLog << "redo all";
  while (Stack.canRedo())
    Window->Redo();
  CHECK(WriteProjectBytes(Window->Document()) == End);
  qInfo("%lld steps, %zu KiB of history", static_cast<long long>(Stack.count()),
        Window->History().MemoryUse() / 1024);
}

QTEST_MAIN(TRandomActionsTest)
#include "RandomActions_test.moc"
