// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "app/MainForm.h"
#include "curves/CurveChartView.h"
#include "measures/MeasuresForm.h"
#include "measures/TimeLinesForm.h"
#include "measures/TimelineBar.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>
#include <memory>

using TRow = TMeasuresForm::TRow;

namespace {

// The program with its dashboard in front, laid out and exposed, so that clicks land.
std::unique_ptr<TForm1> OpenDashboard() {
  auto Window = CreateProgramWindows();
  // Index 1 of this stacked widget is the dashboard page; tests that click into the measures
  // editor need it to be the current page, or the clicks land on hidden widgets.
  Window->findChild<QStackedWidget*>("PageControl2")->setCurrentIndex(1);
  Window->resize(1200, 900);
  Window->show();
  return Window;
}

// The button is looked up by its object name, so these tests follow the form's object names rather
// than its layout; findChild gives null when no child matches.
QPushButton* ButtonOf(TMeasuresForm* Form, const char* Name) {
  return Form->findChild<QPushButton*>(Name);
}

QListWidget* ListOf(TMeasuresForm* Form) {
  return Form->findChild<QListWidget*>("AlternativesListBox");
}

// Reads the list widget's rows top to bottom, so it can be compared with AlternativeNames to check
// that the list mirrors the document.
QStringList ListTexts(TMeasuresForm* Form) {
  QStringList Texts;
  for (int I = 0; I < ListOf(Form)->count(); ++I)
    Texts << ListOf(Form)->item(I)->text();
  return Texts;
}

// Reads the names from the document model rather than from any widget, so it shows what was really
// stored.
QStringList AlternativeNames(TForm1& Window) {
  QStringList Names;
  const TAlternatives& Alternatives = Window.Document().Measures;
  for (int I = 0; I < Alternatives.AlternativesCount(); ++I)
    Names << QString::fromStdString(Alternatives.AlternativeName(I));
  return Names;
}

// Records the editor's events in order while the main window still answers them.
void RecordEvents(TMeasuresForm* Form, QStringList* Log) {
  // Each handler already installed is copied before it is replaced, and the wrapper calls it after
  // logging. The main window therefore still reacts, and the log records the order in which the
  // events were raised. Calling this twice on one form would wrap the handlers twice and log each
  // event twice.
  auto Count = Form->OnAlternativeCountChanged;
  Form->OnAlternativeCountChanged = [Count, Log](TMeasuresForm& Sender) {
    *Log << "count";
    if (Count)
      Count(Sender);
  };
  auto Index = Form->OnAlternativeIndexChanged;
  Form->OnAlternativeIndexChanged = [Index, Log](TMeasuresForm& Sender) {
    *Log << "index";
    if (Index)
      Index(Sender);
  };
  auto Changed = Form->OnAfterMeasureChanged;
  Form->OnAfterMeasureChanged = [Changed, Log](TMeasuresForm& Sender, TMeasure* Measure) {
    *Log << "changed:" + QString::fromStdString(Measure ? Measure->MeasureCaption() : "none");
    if (Changed)
      Changed(Sender, Measure);
  };
}

TMeasure* AppendTestMeasure(TForm1& Window, const std::string& Caption, int Begin = 2020,
                            int End = 2030) {
  // The defaults of 2020 to 2030 and the colour (10, 120, 200) are what later checks expect, for
  // example the bar colour restored in ActiveCheckBoxTogglesTheMeasure.
  auto Measure = std::make_unique<TMeasure>();
  Measure->SetMeasureCaption(Caption);
  Measure->SetMeasureColor(RGBColor(10, 120, 200));
  Measure->SetMeasureBeginYear(Begin);
  Measure->SetMeasureEndYear(End);
  Measure->SetMeasureActive(true);
  // The raw pointer is taken before the move, because the unique_ptr no longer holds the measure
  // afterwards. Tests read and change the measure through this pointer, and they expect it to be
  // shown in the grid right after the call.
  TMeasure* Added = Measure.get();
  Window.TimeLinesForm()->AddNewMeasure(std::move(Measure));
  return Added;
}

// Where a measure stands in the current alternative: views name it so.
int IndexOf(TForm1& Window, const TMeasure* Measure) {
  // Searches by identity, not by value, so two measures with equal fields are still told apart. It
  // returns -1 when the measure is not in the current alternative; ShowMeasureParams(-1) shows no
  // measure.
  const TMeasureList& List = *Window.Document().Measures.CurrentAlternativeMeasureList();
  for (std::size_t I = 0; I < List.size(); ++I)
    if (List[I].get() == Measure)
      return static_cast<int>(I);
  return -1;
}

// Answers the name prompt: checks what it proposes, then types Typed (unless null) and
// presses OK, or presses Cancel.
TModalScript::TAction AnswerPrompt(bool Ok, const QString& Typed, QString* Title, QString* Label,
                                   QString* Proposal) {
  // Captures by value, including the three out-pointers, so those strings must outlive the dialog;
  // the tests keep them as locals until Script.Finish. Returning false declines any dialog that is
  // not the named prompt.
  return [=](QWidget* Dialog) {
    auto* Prompt = qobject_cast<QInputDialog*>(Dialog);
    if (!Prompt || Prompt->objectName() != "AlternativeNamePrompt")
      return false;
    *Title = Prompt->windowTitle();
    *Label = Prompt->labelText();
    *Proposal = Prompt->textValue();
    // A null Typed keeps the proposal. An empty one selects everything and deletes it, because
    // keyClicks with an empty string would type nothing and leave the proposal in place. Any other
    // text is typed over the selection.
    if (!Typed.isNull()) {
      auto* Edit = Prompt->findChild<QLineEdit*>();
      Edit->selectAll();
      if (Typed.isEmpty())
        QTest::keyClick(Edit, Qt::Key_Delete);
      else
        QTest::keyClicks(Edit, Typed);
    }
    // accept and reject are invoked as slots, the same as pressing the dialog's OK or Cancel
    // button.
    QMetaObject::invokeMethod(Prompt, Ok ? "accept" : "reject");
    return true;
  };
}

QModelIndex ValueCell(QTableWidget* Grid, int Row) {
  // Column 1 holds the values and column 0 the property names; row 0 is the "Property"/"Value"
  // header row.
  return Grid->model()->index(Row, 1);
}

QString CellText(QTableWidget* Grid, int Row) {
  return Grid->item(Row, 1)->text();
}

// Clicks a value cell, which opens its editor at once; the header cell is made current
// first so that the click is a change of the current cell rather than a delayed re-edit.
QWidget* OpenCellEditor(QTableWidget* Grid, int Row) {
  Grid->setCurrentCell(0, 0);
  const QModelIndex Index = ValueCell(Grid, Row);
  Grid->scrollTo(Index);
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Grid->visualRect(Index).center());
  // indexWidget gives the open editor for that cell, or null when the click opened none, which
  // GridWithoutMeasureShowsNoneAndTakesNoInput relies on.
  return Grid->indexWidget(Index);
}

// Replaces the editor's text as a user would: everything selected, then typed over.
void TypeOverText(QWidget* Editor, const QString& Text) {
  // Only spin boxes and line edits are selected first; with any other editor the typed text is
  // added at the cursor.
  if (auto* Spin = qobject_cast<QSpinBox*>(Editor))
    Spin->selectAll();
  else if (auto* Line = qobject_cast<QLineEdit*>(Editor))
    Line->selectAll();
  // Delete clears the selected text; typing an empty string would change nothing.
  if (Text.isEmpty())
    QTest::keyClick(Editor, Qt::Key_Delete);
  else
    QTest::keyClicks(Editor, Text);
}

// Enter ends the edit; the view commits it from the event loop.
void EndEditWithEnter(QWidget* Editor) {
  QTest::keyClick(Editor, Qt::Key_Return);
  // Without this, checks right after the key press would still see the value as it was before the
  // commit.
  QCoreApplication::processEvents();
}

double NumberOf(const TMeasure& M, int Row) {
  // Maps a grid row to the measure's getter. The default branch covers operational costs and also
  // any row that is not a number row, so this is only called with the five number rows.
  switch (Row) {
  case TRow::RowCopingCapacity:
    return M.MeasureCopingCapacity();
  case TRow::RowReductionSensitivity:
    return M.MeasureReductionSensitivity();
  case TRow::RowDecreaseHazard:
    return M.MeasureDecreaseHazard();
  case TRow::RowInvestmentCosts:
    return M.MeasureInvestmentCosts();
  default:
    return M.MeasureOperationCosts();
  }
}

void SetNumber(TMeasure& M, int Row, double Value) {
  // Mirror of NumberOf, with the same default branch for operational costs.
  switch (Row) {
  case TRow::RowCopingCapacity:
    M.SetMeasureCopingCapacity(Value);
    break;
  case TRow::RowReductionSensitivity:
    M.SetMeasureReductionSensitivity(Value);
    break;
  case TRow::RowDecreaseHazard:
    M.SetMeasureDecreaseHazard(Value);
    break;
  case TRow::RowInvestmentCosts:
    M.SetMeasureInvestmentCosts(Value);
    break;
  default:
    M.SetMeasureOperationCosts(Value);
  }
}

// Puts the default locale back when a test ends, also when it fails.
class TLocaleGuard {
public:
  // The current default is captured in the initialiser, before setDefault replaces it, so the
  // destructor can restore it.
  explicit TLocaleGuard(const QLocale& Locale) : FPrevious(QLocale()) {
    QLocale::setDefault(Locale);
  }
  ~TLocaleGuard() { QLocale::setDefault(FPrevious); }

private:
  QLocale FPrevious;
};

} // namespace

// Each private slot is one test. A slot ending in _data fills the rows that the slot of the same
// name, without the suffix, reads with QFETCH.
class TMeasuresFormTest : public QObject {
  Q_OBJECT
private slots:
  void AddAlternativeAsksForAName_data();
  void AddAlternativeAsksForAName();
  void AddAlternativeLetsGoOfTheCurrentMeasure();
  void DeleteAlternative_data();
  void DeleteAlternative();
  void RenameAlternative_data();
  void RenameAlternative();
  void ListClickSelectsTheAlternative();
  void ArrowKeysInTheListSelectTheAlternative();
  void GridWithoutMeasureShowsNoneAndTakesNoInput();
  void GridShowsEveryPropertyWithUnits();
  void NumberCellCommitsTheShownValue_data();
  void NumberCellCommitsTheShownValue();
  void NumberCellRefusesText();
  void NumberCellsUseTheUsersDecimalSeparator();
  void TextAndWholeNumberCellsCommitChanges();
  void SpinEditorBoundsFollowTheMeasure_data();
  void SpinEditorBoundsFollowTheMeasure();
  void SpinCellsKeepUneditedValuesAndRefuseEmptyBounds();
  void ActiveCheckBoxTogglesTheMeasure();
};

void TMeasuresFormTest::AddAlternativeAsksForAName_data() {
  QTest::addColumn<int>("Existing");
  QTest::addColumn<bool>("Ok");
  QTest::addColumn<QString>("Typed");
  QTest::addColumn<QString>("Proposal");
  QTest::addColumn<QString>("Added");

  // A fresh document already holds one alternative, so Existing 1 proposes "New alternative1". The
  // proposal is the current count: with Existing 3 it is "New alternative3", and the new row lands
  // at index 3.
  QTest::newRow("OK keeps the proposal") << 1 << true << QString() << "New alternative1"
                                         << "New alternative1";
  QTest::newRow("proposal counts the alternatives") << 3 << true << QString() << "New alternative3"
                                                    << "New alternative3";
  // Both Cancel rows expect the proposal to be added anyway; only OK with an emptied text adds
  // nothing, shown by a null Added.
  QTest::newRow("Cancel still adds the proposal") << 2 << false << QString() << "New alternative2"
                                                  << "New alternative2";
  QTest::newRow("Cancel ignores a typed name") << 1 << false << "Dikes"
                                               << "New alternative1"
                                               << "New alternative1";
  QTest::newRow("OK takes the typed name") << 1 << true << "Dikes"
                                           << "New alternative1"
                                           << "Dikes";
  QTest::newRow("OK with an emptied text adds nothing") << 2 << true << ""
                                                        << "New alternative2" << QString();
}

void TMeasuresFormTest::AddAlternativeAsksForAName() {
  QFETCH(int, Existing);
  QFETCH(bool, Ok);
  QFETCH(QString, Typed);
  QFETCH(QString, Proposal);
  QFETCH(QString, Added);

  QStringList Log;
  auto Window = OpenDashboard();
  TMeasuresForm* Form = Window->MeasuresForm();
  // Starts at 1 because the fresh document already counts as the first alternative.
  for (int I = 1; I < Existing; ++I)
    Window->Document().Measures.AddAlternative("Existing " + std::to_string(I));
  // The alternatives were added to the model directly, so the list is refreshed by hand before the
  // names are compared.
  Form->ShowAlternatives();
  const QStringList Before = AlternativeNames(*Window);
  // Recording starts only after setup, so only events raised by the button click are logged.
  RecordEvents(Form, &Log);

  QString Title, Label, Proposed;
  TModalScript Script({AnswerPrompt(Ok, Typed, &Title, &Label, &Proposed)});
  ButtonOf(Form, "AddAlternativeButton")->click();
  QVERIFY(Script.Finish());

  QCOMPARE(Title, QString("Enter a name for the alternative"));
  QCOMPARE(Label, QString("Name"));
  QCOMPARE(Proposed, Proposal);
  QStringList Expected = Before;
  // A null Added means nothing was added: no events, and both names and list stay as before.
  if (Added.isNull()) {
    QCOMPARE(Log, QStringList());
  } else {
    Expected << Added;
    // The count event comes before the index event, and the new alternative becomes current in
    // both the form and the list.
    QCOMPARE(Log, QStringList({"count", "index"}));
    QCOMPARE(Form->CurrentAlternativeIndex(), Existing);
    QCOMPARE(ListOf(Form)->currentRow(), Existing);
  }
  QCOMPARE(AlternativeNames(*Window), Expected);
  QCOMPARE(ListTexts(Form), Expected);
}

void TMeasuresFormTest::AddAlternativeLetsGoOfTheCurrentMeasure() {
  auto Window = OpenDashboard();
  TMeasuresForm* Form = Window->MeasuresForm();
  AppendTestMeasure(*Window, "Dike");
  QCOMPARE(CellText(Form->PropertiesGrid(), TRow::RowName), QString("Dike"));

  // Only the effects on the current measure matter here, so the prompt is answered with a generic
  // answer.
  TModalScript Script({Answer<QInputDialog>(true)});
  ButtonOf(Form, "AddAlternativeButton")->click();
  QVERIFY(Script.Finish());

  // The new alternative holds no measures, so no measure is current, the grid shows "[none]" and
  // there are no bars. The first alternative still holds its one measure.
  QCOMPARE(Window->CurrentMeasure(), nullptr);
  QCOMPARE(Form->ShownMeasure(), nullptr);
  QCOMPARE(CellText(Form->PropertiesGrid(), TRow::RowName), QString("[none]"));
  QVERIFY(Window->TimeLinesForm()->TimeLines().isEmpty());
  QCOMPARE(Window->Document().Measures.MeasureCount(0), 1);
}

void TMeasuresFormTest::DeleteAlternative_data() {
  QTest::addColumn<int>("Count");
  QTest::addColumn<int>("Selected");
  QTest::addColumn<QStringList>("Left");
  QTest::addColumn<QStringList>("Events");

  // The only alternative is not deleted and nothing is raised. In every other row the selected one
  // goes and index 0 becomes current; for example, deleting the middle of three leaves
  // "Alternative 0" and "A2".
  QTest::newRow("the only alternative stays")
      << 1 << 0 << QStringList{"Alternative 0"} << QStringList();
  QTest::newRow("last of three") << 3 << 2 << QStringList{"Alternative 0", "A1"}
                                 << QStringList{"count", "index"};
  QTest::newRow("middle of three")
      << 3 << 1 << QStringList{"Alternative 0", "A2"} << QStringList{"count", "index"};
  QTest::newRow("first of two") << 2 << 0 << QStringList{"A1"} << QStringList{"count", "index"};
}

void TMeasuresFormTest::DeleteAlternative() {
  QFETCH(int, Count);
  QFETCH(int, Selected);
  QFETCH(QStringList, Left);
  QFETCH(QStringList, Events);

  QStringList Log;
  auto Window = OpenDashboard();
  TMeasuresForm* Form = Window->MeasuresForm();
  // Every alternative holds measures, the selected one with its first measure current.
  for (int I = 1; I < Count; ++I)
    Window->Document().Measures.AddAlternative("A" + std::to_string(I));
  // Each alternative is made current and its bars rebuilt before adding, so its measures "M<i>a"
  // and "M<i>b" go to that alternative.
  for (int I = 0; I < Count; ++I) {
    Form->SetCurrentAlternativeIndex(I);
    Window->TimeLinesForm()->ShowTimeLines();
    AppendTestMeasure(*Window, "M" + std::to_string(I) + "a");
    AppendTestMeasure(*Window, "M" + std::to_string(I) + "b");
  }
  Form->ShowAlternatives();
  Form->SetCurrentAlternativeIndex(Selected);
  Window->TimeLinesForm()->ShowTimeLines();
  // Makes the first measure current, so the test can check that deleting lets go of it.
  Window->Session().SelectMeasure(0);
  RecordEvents(Form, &Log);

  // No question is asked.
  TModalScript Script({});
  ButtonOf(Form, "DeleteAlternativeButton")->click();
  QVERIFY(Script.Finish());

  QCOMPARE(Log, Events);
  QCOMPARE(AlternativeNames(*Window), Left);
  QCOMPARE(ListTexts(Form), Left);
  // In the one-alternative case nothing else changed, so the remaining checks do not apply.
  if (Events.isEmpty())
    return;
  QCOMPARE(Form->CurrentAlternativeIndex(), 0);
  QCOMPARE(ListOf(Form)->currentRow(), 0);
  QCOMPARE(Window->CurrentMeasure(), nullptr);
  QCOMPARE(CellText(Form->PropertiesGrid(), TRow::RowName), QString("[none]"));
  // The bars now show the measures of the new first alternative.
  QStringList Bars;
  for (TTimelineBar* Bar : Window->TimeLinesForm()->TimeLines())
    Bars << Bar->Caption();
  // If "Alternative 0" survived, its measures "M0a" and "M0b" are shown; if the first alternative
  // was deleted, "A1" moved to the front with "M1a" and "M1b".
  const QString First = Left.front() == "Alternative 0" ? "M0" : "M1";
  QCOMPARE(Bars, QStringList({First + "a", First + "b"}));
  // The bars answer with live measures.
  QTest::mouseClick(Window->TimeLinesForm()->TimeLines().back(), Qt::LeftButton);
  QCOMPARE(Window->CurrentMeasure()->MeasureCaption(), (First + "b").toStdString());
}

void TMeasuresFormTest::RenameAlternative_data() {
  QTest::addColumn<bool>("Ok");
  QTest::addColumn<QString>("Typed");
  QTest::addColumn<QString>("Name");

  // An empty name is stored as empty; Cancel keeps "Second" even though a new name was typed.
  QTest::newRow("new name") << true << "Green river"
                            << "Green river";
  QTest::newRow("empty name") << true << ""
                              << "";
  QTest::newRow("Cancel keeps the name") << false << "Green river"
                                         << "Second";
}

void TMeasuresFormTest::RenameAlternative() {
  QFETCH(bool, Ok);
  QFETCH(QString, Typed);
  QFETCH(QString, Name);

  QStringList Log;
  auto Window = OpenDashboard();
  TMeasuresForm* Form = Window->MeasuresForm();
  Window->Document().Measures.AddAlternative("Second");
  Window->Document().Measures.AddAlternative("Third");
  Form->ShowAlternatives();
  Form->SetCurrentAlternativeIndex(1);
  RecordEvents(Form, &Log);

  QString Title, Label, Proposed;
  TModalScript Script({AnswerPrompt(Ok, Typed, &Title, &Label, &Proposed)});
  ButtonOf(Form, "RenameAlternativeButton")->click();
  QVERIFY(Script.Finish());

  QCOMPARE(Title, QString("Enter a name for the alternative"));
  // The prompt proposes the current name of the selected alternative, index 1.
  QCOMPARE(Proposed, QString("Second"));
  const QStringList Expected = {"Alternative 0", Name, "Third"};
  QCOMPARE(AlternativeNames(*Window), Expected);
  QCOMPARE(ListTexts(Form), Expected);
  // Renaming keeps the selection and raises no events.
  QCOMPARE(Form->CurrentAlternativeIndex(), 1);
  QCOMPARE(Log, QStringList());
}

void TMeasuresFormTest::ListClickSelectsTheAlternative() {
  QStringList Log;
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TMeasuresForm* Form = Window->MeasuresForm();
  // The measure goes to the first alternative, which is current at this point.
  AppendTestMeasure(*Window, "First's");
  Window->Document().Measures.AddAlternative("Second");
  // Notify lets the views refresh from the document, so the list gets a row for "Second".
  Window->Session().Notify(TProjectChange::Alternatives);
  RecordEvents(Form, &Log);
  QListWidget* List = ListOf(Form);

  // The click goes to the centre of the item's rect in viewport coordinates, where the list takes
  // its mouse input.
  auto ClickRow = [List](int Row) {
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {},
                      List->visualItemRect(List->item(Row)).center());
  };
  ClickRow(0);
  QCOMPARE(Log, QStringList({"index"}));
  QCOMPARE(Form->CurrentAlternativeIndex(), 0);
  // The first alternative shows its single bar, "First's".
  QCOMPARE(Window->TimeLinesForm()->TimeLines().size(), 1);
  QCOMPARE(Window->TimeLinesForm()->TimeLines().front()->Caption(), QString("First's"));

  // The selected row again: raised again.
  ClickRow(0);
  // Clicking the row that is already selected raises the index event again, although the index
  // does not change.
  QCOMPARE(Log, QStringList({"index", "index"}));

  ClickRow(1);
  QCOMPARE(Log, QStringList({"index", "index", "index"}));
  QCOMPARE(Form->CurrentAlternativeIndex(), 1);
  // The second alternative has no measures, so the bars are cleared.
  QVERIFY(Window->TimeLinesForm()->TimeLines().isEmpty());
}

void TMeasuresFormTest::ArrowKeysInTheListSelectTheAlternative() {
  QStringList Log;
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TMeasuresForm* Form = Window->MeasuresForm();
  Window->Document().Measures.AddAlternative("Second");
  // The measure lands in the second alternative, as the single bar after Down shows; the form is
  // then set back to the first.
  AppendTestMeasure(*Window, "Second's");
  Form->SetCurrentAlternativeIndex(0);
  Window->Session().Notify(TProjectChange::Alternatives);
  RecordEvents(Form, &Log);
  QListWidget* List = ListOf(Form);
  // Focus goes to the list so the arrow keys move its current row.
  List->setFocus();

  // The row the list shows selected is the alternative the measures go to.
  QTest::keyClick(List, Qt::Key_Down);
  QCOMPARE(List->currentRow(), 1);
  QCOMPARE(Form->CurrentAlternativeIndex(), 1);
  QCOMPARE(Log, QStringList({"index"}));
  QCOMPARE(Window->TimeLinesForm()->TimeLines().size(), 1);

  QTest::keyClick(List, Qt::Key_Up);
  QCOMPARE(Form->CurrentAlternativeIndex(), 0);
  QCOMPARE(Log, QStringList({"index", "index"}));
  QVERIFY(Window->TimeLinesForm()->TimeLines().isEmpty());
}

void TMeasuresFormTest::GridWithoutMeasureShowsNoneAndTakesNoInput() {
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TMeasuresForm* Form = Window->MeasuresForm();
  QTableWidget* Grid = Form->PropertiesGrid();
  // Shown once, then let go: the values go, the check box keeps its state.
  TMeasure* Measure = AppendTestMeasure(*Window, "Dike");
  // -1 lets go of the measure. The check after it shows that this does not change the measure's
  // active flag.
  Window->Session().SelectMeasure(-1);
  QCOMPARE(Measure->MeasureActive(), true);

  QVERIFY(!Grid->isEnabled());
  QCOMPARE(CellText(Grid, TRow::RowName), QString("[none]"));
  QCOMPARE(CellText(Grid, TRow::RowColor), QString());
  // Without a measure, the colour cell falls back to the grid's base colour.
  QCOMPARE(Grid->item(TRow::RowColor, 1)->background().color(), Grid->palette().base().color());
  // Every row from coping capacity to co-benefits must be empty; the failure message names the
  // row.
  for (int Row = TRow::RowCopingCapacity; Row <= TRow::RowCoBenefits; ++Row)
    QVERIFY2(CellText(Grid, Row).isEmpty(), qPrintable(QString::number(Row)));
  QVERIFY(Grid->findChild<QCheckBox*>("ActiveCheckBox")->isChecked());

  // Neither a click nor a direct edit call opens an editor while the grid is disabled.
  QCOMPARE(OpenCellEditor(Grid, TRow::RowName), nullptr);
  Grid->edit(ValueCell(Grid, TRow::RowCopingCapacity));
  QCOMPARE(Grid->indexWidget(ValueCell(Grid, TRow::RowCopingCapacity)), nullptr);
}

void TMeasuresFormTest::GridShowsEveryPropertyWithUnits() {
  // The window is never shown here: these checks only read cell texts and colours, with no clicks.
  auto Window = CreateProgramWindows();
  Window->Document().CaseInfo.SetPressureUnits("[m3/s]");
  Window->Document().CaseInfo.SetCostUnits("[kEUR]");
  TMeasure Measure;
  Measure.SetMeasureCaption("Raise the dike");
  Measure.SetMeasureColor(RGBColor(200, 30, 40));
  Measure.SetMeasureCopingCapacity(1.234);
  Measure.SetMeasureReductionSensitivity(12.5);
  Measure.SetMeasureDecreaseHazard(-3.456);
  Measure.SetMeasureBeginYear(2025);
  Measure.SetMeasureEndYear(2030);
  // This value is stored as slightly less than 2.675, so two-decimal formatting gives "2.67", not
  // "2.68".
  Measure.SetMeasureInvestmentCosts(2.675); // just below 2.675 in binary
  Measure.SetMeasureOperationCosts(1000);
  Measure.SetMeasureCoBenefits(-4);
  Measure.SetMeasureActive(false);

  TMeasuresForm* Form = Window->MeasuresForm();
  QTableWidget* Grid = Form->PropertiesGrid();
  // The measure is pushed into the list directly, bypassing AddNewMeasure, so ShowMeasureParams(0)
  // has to be called to show it.
  Window->Document().Measures.CurrentAlternativeMeasureList()->push_back(
      std::make_unique<TMeasure>(Measure));
  Form->ShowMeasureParams(0);

  QVERIFY(Grid->isEnabled());
  // 14 rows: the header row plus 13 properties. Headers[Row - 1] works because RowName is row 1.
  QCOMPARE(Grid->rowCount(), 14);
  QCOMPARE(Grid->item(0, 0)->text(), QString("Property"));
  QCOMPARE(Grid->item(0, 1)->text(), QString("Value"));
  const QStringList Headers = {"Name",
                               "Color",
                               "Coping Capacity\n[m3/s]",
                               "Reduction Sensitivity [%]",
                               "Decrease Hazard\n[m3/s]",
                               "Start year",
                               "Starts",
                               "Lead time [years]",
                               "End year",
                               "Investment costs\n[kEUR]",
                               "Operational costs\n[kEUR]",
                               "Co-benefits",
                               "Active"};
  // Real numbers show two decimals (-3.456 shows "-3.46", 1000 shows "1000.00"), while years and
  // co-benefits show as whole numbers. Colour, "Starts" and "Lead time" carry no text.
  const QStringList Values = {"Raise the dike", "",     "1.23",    "12.50", "-3.46", "2025", "", "",
                              "2030",           "2.67", "1000.00", "-4",    ""};
  for (int Row = TRow::RowName; Row <= TRow::RowActive; ++Row) {
    QCOMPARE(Grid->item(Row, 0)->text(), Headers[Row - 1]);
    // The Active row is shown by the check box, not by text.
    if (Row != TRow::RowActive)
      QCOMPARE(CellText(Grid, Row), Values[Row - 1]);
  }
  QCOMPARE(Grid->item(TRow::RowColor, 1)->background().color(), QColor(200, 30, 40));
  QVERIFY(!Grid->findChild<QCheckBox*>("ActiveCheckBox")->isChecked());

  // The units follow the case whether or not a measure is shown.
  Window->Document().CaseInfo.SetPressureUnits("[m]");
  // -1 shows no measure, but the headers are still rebuilt with the new pressure unit.
  Form->ShowMeasureParams(-1);
  QCOMPARE(Grid->item(TRow::RowCopingCapacity, 0)->text(), QString("Coping Capacity\n[m]"));
  QCOMPARE(Grid->item(TRow::RowInvestmentCosts, 0)->text(), QString("Investment costs\n[kEUR]"));
}

void TMeasuresFormTest::NumberCellCommitsTheShownValue_data() {
  QTest::addColumn<int>("Row");
  QTest::addColumn<double>("Stored");
  QTest::addColumn<QString>("Typed");
  QTest::addColumn<bool>("ByEnter");
  QTest::addColumn<double>("Committed");
  QTest::addColumn<int>("Events");

  // A stored 1.234 is shown as "1.23", and ending the edit stores 1.23 with one event. A stored
  // 1.5 is shown as "1.50" and matches the stored value, so nothing is committed.
  QTest::newRow("more decimals than shown: Enter")
      << int(TRow::RowCopingCapacity) << 1.234 << QString() << true << 1.23 << 1;
  QTest::newRow("more decimals than shown: leaving")
      << int(TRow::RowOperationalCosts) << 1.234 << QString() << false << 1.23 << 1;
  QTest::newRow("shown as stored")
      << int(TRow::RowCopingCapacity) << 1.5 << QString() << true << 1.5 << 0;
  QTest::newRow("same value typed")
      << int(TRow::RowInvestmentCosts) << 1.5 << "1.500" << true << 1.5 << 0;
  // Typed values round to two decimals: "1.239" stores 1.24. An empty text or a lone "-" reads as
  // 0.
  QTest::newRow("typed value") << int(TRow::RowReductionSensitivity) << 0.0 << "12.5" << true
                               << 12.5 << 1;
  QTest::newRow("typed value rounds to two decimals")
      << int(TRow::RowInvestmentCosts) << 0.0 << "1.239" << false << 1.24 << 1;
  QTest::newRow("negative") << int(TRow::RowDecreaseHazard) << 2.0 << "-3.5" << true << -3.5 << 1;
  QTest::newRow("empty reads 0") << int(TRow::RowDecreaseHazard) << 2.0 << "" << true << 0.0 << 1;
  QTest::newRow("lone minus reads 0")
      << int(TRow::RowCopingCapacity) << 2.0 << "-" << true << 0.0 << 1;
}

void TMeasuresFormTest::NumberCellCommitsTheShownValue() {
  QFETCH(int, Row);
  QFETCH(double, Stored);
  QFETCH(QString, Typed);
  QFETCH(bool, ByEnter);
  QFETCH(double, Committed);
  QFETCH(int, Events);

  QStringList Log;
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TMeasuresForm* Form = Window->MeasuresForm();
  QTableWidget* Grid = Form->PropertiesGrid();
  TMeasure* Measure = AppendTestMeasure(*Window, "Dike");
  SetNumber(*Measure, Row, Stored);
  Form->ShowMeasureParams(IndexOf(*Window, Measure));
  RecordEvents(Form, &Log);

  QWidget* Editor = OpenCellEditor(Grid, Row);
  // Number cells edit with a line edit that starts with the cell's shown text.
  QVERIFY(qobject_cast<QLineEdit*>(Editor));
  QCOMPARE(qobject_cast<QLineEdit*>(Editor)->text(), CellText(Grid, Row));
  if (!Typed.isNull())
    TypeOverText(Editor, Typed);
  if (ByEnter) {
    EndEditWithEnter(Editor);
  } else {
    // Leaving for another cell ends the edit.
    OpenCellEditor(Grid, TRow::RowName);
  }

  QCOMPARE(NumberOf(*Measure, Row), Committed);
  // Builds a list of Events copies of "changed:Dike", so 0 means no event and 1 means exactly one.
  QCOMPARE(Log, QStringList(Events, "changed:Dike"));
  // The cell shows the committed value with two decimals, for example 1.24 as "1.24".
  QCOMPARE(CellText(Grid, Row), QString::asprintf("%.2f", Committed));
}

void TMeasuresFormTest::NumberCellRefusesText() {
  struct TCase {
    QLocale Locale;
    QString Typed;
    QString Shown;
  };
  const QLocale German(QLocale::German, QLocale::Germany);
  // A text in another format's separators is no number in the user's: where "," is the
  // decimal point, "1.500" (a thousands separator) must not read as 1.5.
  const QList<TCase> Cases = {{QLocale::c(), "abc", "4.50"}, {QLocale::c(), "1.2.3", "4.50"},
                              {QLocale::c(), "1,5", "4.50"}, {German, "1.500", "4,50"},
                              {German, "1.5", "4,50"},       {German, "1.500,25", "4,50"}};
  for (const TCase& Case : Cases) {
    const QString& Typed = Case.Typed;
    // Declared inside the loop, so the locale is restored at the end of each case, before the next
    // one builds its window.
    TLocaleGuard Locale(Case.Locale);
    QStringList Log;
    auto Window = OpenDashboard();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    TMeasuresForm* Form = Window->MeasuresForm();
    QTableWidget* Grid = Form->PropertiesGrid();
    TMeasure* Measure = AppendTestMeasure(*Window, "Dike");
    Measure->SetMeasureCopingCapacity(4.5);
    Form->ShowMeasureParams(IndexOf(*Window, Measure));
    RecordEvents(Form, &Log);

    QString Message;
    // ReadMessage takes the message box's text into Message; the script must see exactly that one
    // dialog.
    TModalScript Script({ReadMessage(&Message)});
    QWidget* Editor = OpenCellEditor(Grid, TRow::RowCopingCapacity);
    TypeOverText(Editor, Typed);
    EndEditWithEnter(Editor);
    // Exactly one message, naming the text.
    QVERIFY2(Script.Finish(), qPrintable(Typed + ": " + Script.Unexpected.join(" | ")));
    QVERIFY2(Message.contains("'" + Typed + "'"), qPrintable(Message));

    // After the refusal the stored value, the shown text and the shown measure all stay as they
    // were, and no event is raised.
    QCOMPARE(Measure->MeasureCopingCapacity(), 4.5);
    QCOMPARE(Log, QStringList());
    QCOMPARE(CellText(Grid, TRow::RowCopingCapacity), Case.Shown);
    QCOMPARE(Form->ShownMeasure(), Measure);
  }
}

void TMeasuresFormTest::NumberCellsUseTheUsersDecimalSeparator() {
  TLocaleGuard German(QLocale(QLocale::German, QLocale::Germany));
  QStringList Log;
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TMeasuresForm* Form = Window->MeasuresForm();
  QTableWidget* Grid = Form->PropertiesGrid();
  TMeasure* Measure = AppendTestMeasure(*Window, "Dike");
  Measure->SetMeasureCopingCapacity(1.234);
  Measure->SetMeasureInvestmentCosts(1000);
  Form->ShowMeasureParams(IndexOf(*Window, Measure));
  RecordEvents(Form, &Log);
  // The German locale uses a comma as the decimal separator and adds no thousands separator to
  // 1000.
  QCOMPARE(CellText(Grid, TRow::RowCopingCapacity), QString("1,23"));
  QCOMPARE(CellText(Grid, TRow::RowInvestmentCosts), QString("1000,00"));

  QWidget* Editor = OpenCellEditor(Grid, TRow::RowCopingCapacity);
  TypeOverText(Editor, "2,5");
  EndEditWithEnter(Editor);
  // "2,5" reads as 2.5 and is shown back as "2,50".
  QCOMPARE(Measure->MeasureCopingCapacity(), 2.5);
  QCOMPARE(CellText(Grid, TRow::RowCopingCapacity), QString("2,50"));
  QCOMPARE(Log, QStringList({"changed:Dike"}));

  // The shown "1000,00" is the stored value: nothing to commit.
  EndEditWithEnter(OpenCellEditor(Grid, TRow::RowInvestmentCosts));
  QCOMPARE(Log, QStringList({"changed:Dike"}));
}

void TMeasuresFormTest::TextAndWholeNumberCellsCommitChanges() {
  struct TCase {
    int Row;
    QString Typed;
    int Events;
    QString Committed; // null: as typed
  };
  // Events is 0 where the typed text equals the stored value. Bounds for the measure from 2020 to
  // 2030: the start runs from 1900 to end - 1 (so "2035" becomes 2029), the end from start + 1 to
  // 2200 (so "2015" becomes 2021), and co-benefits up to 5.
  const QList<TCase> Cases = {
      {TRow::RowName, "Higher dike", 1, {}},
      {TRow::RowName, "Dike", 0, {}},
      {TRow::RowEndYear, "2045", 1, {}},
      {TRow::RowEndYear, "2030", 0, {}},
      {TRow::RowStartYear, "2021", 1, {}},
      // Past a bound: clamped on commit, so the start stays below the end.
      {TRow::RowStartYear, "2035", 1, "2029"},
      {TRow::RowStartYear, "1850", 1, "1900"},
      {TRow::RowEndYear, "2015", 1, "2021"},
      {TRow::RowEndYear, "2300", 1, "2200"},
      {TRow::RowCoBenefits, "-3", 1, {}},
      {TRow::RowCoBenefits, "9", 1, "5"},
  };
  for (const TCase& Case : Cases) {
    // Labels failure messages with the row number and the typed text.
    const QString Name = QString::number(Case.Row) + " <- " + Case.Typed;
    QStringList Log;
    auto Window = OpenDashboard();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    TMeasuresForm* Form = Window->MeasuresForm();
    QTableWidget* Grid = Form->PropertiesGrid();
    TMeasure* Measure = AppendTestMeasure(*Window, "Dike", 2020, 2030);
    RecordEvents(Form, &Log);

    QWidget* Editor = OpenCellEditor(Grid, Case.Row);
    QVERIFY2(Editor, qPrintable(Name));
    TypeOverText(Editor, Case.Typed);
    EndEditWithEnter(Editor);

    QCOMPARE(Log.size(), Case.Events);
    // The expected text is, in order: the clamped value if one is given; what was typed if it
    // changed something; otherwise the original value of that row.
    const QString Shown = !Case.Committed.isNull()         ? Case.Committed
                          : Case.Events                    ? Case.Typed
                          : Case.Row == TRow::RowName      ? "Dike"
                          : Case.Row == TRow::RowStartYear ? "2020"
                          : Case.Row == TRow::RowEndYear   ? "2030"
                                                           : "0";
    QVERIFY2(CellText(Grid, Case.Row) == Shown, qPrintable(Name + ": " + CellText(Grid, Case.Row)));
    // The measure's stored value must equal the shown text, so the cell and the model cannot
    // disagree.
    const QString Stored =
        Case.Row == TRow::RowName        ? QString::fromStdString(Measure->MeasureCaption())
        : Case.Row == TRow::RowStartYear ? QString::number(Measure->MeasureBeginYear())
        : Case.Row == TRow::RowEndYear   ? QString::number(Measure->MeasureEndYear())
                                         : QString::number(Measure->MeasureCoBenefits());
    QVERIFY2(Stored == Shown, qPrintable(Name + ": " + Stored));
  }
}

void TMeasuresFormTest::SpinEditorBoundsFollowTheMeasure_data() {
  QTest::addColumn<int>("Row");
  QTest::addColumn<int>("Begin");
  QTest::addColumn<int>("End");
  QTest::addColumn<int>("Minimum");
  QTest::addColumn<int>("Maximum");

  // Start bounds are 1900 to end - 1; end bounds are start + 1 to 2200. For a measure from 2050 to
  // 2099 that gives a start maximum of 2098 and an end minimum of 2051. Co-benefits run from -5 to
  // 5.
  QTest::newRow("start year") << int(TRow::RowStartYear) << 2020 << 2030 << 1900 << 2029;
  QTest::newRow("end year") << int(TRow::RowEndYear) << 2020 << 2030 << 2021 << 2200;
  QTest::newRow("start year, later measure")
      << int(TRow::RowStartYear) << 2050 << 2099 << 1900 << 2098;
  QTest::newRow("end year, later measure") << int(TRow::RowEndYear) << 2050 << 2099 << 2051 << 2200;
  QTest::newRow("co-benefits") << int(TRow::RowCoBenefits) << 2020 << 2030 << -5 << 5;
}

void TMeasuresFormTest::SpinEditorBoundsFollowTheMeasure() {
  QFETCH(int, Row);
  QFETCH(int, Begin);
  QFETCH(int, End);
  QFETCH(int, Minimum);
  QFETCH(int, Maximum);

  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  QTableWidget* Grid = Window->MeasuresForm()->PropertiesGrid();
  AppendTestMeasure(*Window, "Dike", Begin, End);

  // Start year, end year and co-benefits edit with this spin editor, whose bounds are read as long
  // long.
  auto* Spin = qobject_cast<TGridSpinEdit*>(OpenCellEditor(Grid, Row));
  QVERIFY(Spin);
  QCOMPARE(Spin->LowerBound(), static_cast<long long>(Minimum));
  QCOMPARE(Spin->UpperBound(), static_cast<long long>(Maximum));
  QCOMPARE(Spin->text(), CellText(Grid, Row));
  // The arrows keep to the bounds.
  Spin->setValue(Maximum);
  Spin->stepBy(1);
  QCOMPARE(Spin->value(), Maximum);
  Spin->setValue(Minimum);
  Spin->stepBy(-1);
  QCOMPARE(Spin->value(), Minimum);
}

void TMeasuresFormTest::SpinCellsKeepUneditedValuesAndRefuseEmptyBounds() {
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TMeasuresForm* Form = Window->MeasuresForm();
  QTableWidget* Grid = Form->PropertiesGrid();
  // As a file may hold them: a start before 1900 and co-benefits beyond 5.
  TMeasure* Measure = AppendTestMeasure(*Window, "Dike", 1850, 2030);
  Measure->SetMeasureCoBenefits(9);
  Form->ShowMeasureParams(IndexOf(*Window, Measure));
  QStringList Log;
  RecordEvents(Form, &Log);
  for (const int Row : {int(TRow::RowStartYear), int(TRow::RowCoBenefits)}) {
    QWidget* Editor = OpenCellEditor(Grid, Row);
    QCOMPARE(qobject_cast<QSpinBox*>(Editor)->text(), CellText(Grid, Row));
    EndEditWithEnter(Editor);
  }
  QCOMPARE(Log, QStringList());
  QCOMPARE(Measure->MeasureBeginYear(), 1850);
  QCOMPARE(Measure->MeasureCoBenefits(), 9);
  QCOMPARE(CellText(Grid, TRow::RowStartYear), QString("1850"));

  // An end year of 1900 leaves the start year no room: a changed start is refused.
  Measure->SetMeasureEndYear(1900);
  // Shown again so the grid's bounds use the new end year before the edit.
  Form->ShowMeasureParams(IndexOf(*Window, Measure));
  QString Message;
  TModalScript Script({ReadMessage(&Message)});
  QWidget* Editor = OpenCellEditor(Grid, TRow::RowStartYear);
  TypeOverText(Editor, "1880");
  EndEditWithEnter(Editor);
  QVERIFY2(Script.Finish(), qPrintable(Script.Unexpected.join(" | ")));
  // The refusal message quotes the typed text, and the old start of 1850 stays both stored and
  // shown.
  QCOMPARE(Message, QString("'1880' is not a valid integer value"));
  QCOMPARE(Measure->MeasureBeginYear(), 1850);
  QCOMPARE(CellText(Grid, TRow::RowStartYear), QString("1850"));
  QCOMPARE(Log, QStringList());
}

void TMeasuresFormTest::ActiveCheckBoxTogglesTheMeasure() {
  QStringList Log;
  auto Window = OpenDashboard();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  TMeasuresForm* Form = Window->MeasuresForm();
  // The Active check box is a child of the grid, so it is found through the grid.
  auto* Box = Form->PropertiesGrid()->findChild<QCheckBox*>("ActiveCheckBox");
  TMeasure* Other = AppendTestMeasure(*Window, "Other");
  Other->SetMeasureActive(false);
  // "Other" is added first and set inactive; "Dike" is added last and is the shown measure, so the
  // box starts checked.
  TMeasure* Measure = AppendTestMeasure(*Window, "Dike");
  RecordEvents(Form, &Log);
  QVERIFY(Box->isChecked());

  // Clicks the centre of the indicator as the current style places it, so the click toggles the
  // box whatever its layout.
  auto ClickBox = [Box] {
    QStyleOptionButton Option;
    Option.initFrom(Box);
    const QRect Indicator =
        Box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &Option, Box);
    QTest::mouseClick(Box, Qt::LeftButton, {}, Indicator.center());
  };
  ClickBox();
  QCOMPARE(Measure->MeasureActive(), false);
  QCOMPARE(Log, QStringList({"changed:Dike"}));
  // An inactive measure's bar turns grey (128, 128, 128); made active again, it takes back the
  // measure's own colour (10, 120, 200).
  QCOMPARE(Window->TimeLinesForm()->TimeLineOf(Measure)->SectionColor(), QColor(128, 128, 128));

  ClickBox();
  QCOMPARE(Measure->MeasureActive(), true);
  QCOMPARE(Log, QStringList({"changed:Dike", "changed:Dike"}));
  QCOMPARE(Window->TimeLinesForm()->TimeLineOf(Measure)->SectionColor(), QColor(10, 120, 200));

  // Showing another measure sets the box without changing anything.
  Window->Session().SelectMeasure(IndexOf(*Window, Other));
  QVERIFY(!Box->isChecked());
  Window->Session().SelectMeasure(IndexOf(*Window, Measure));
  QVERIFY(Box->isChecked());
  QCOMPARE(Other->MeasureActive(), false);
  QCOMPARE(Measure->MeasureActive(), true);
  QCOMPARE(Log.size(), 2);
}

// QTEST_MAIN creates the application object and runs each private slot. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TMeasuresFormTest)
#include "MeasuresForm_test.moc"
