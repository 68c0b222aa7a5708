// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "app/AppDialogs.h"
#include "app/MainForm.h"
#include "pathways/PathWaysDialog.h"
#include "pathways/Pathways.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

// Parallel lists with one entry per row: the code fills column 0, the long name fills column 2,
// and the short name is the starting caption in column 3.
const QStringList Codes{"1", "1A", "1AB", "2"};
const QStringList Shorts{"(A1)", "(A1)M0", "(A1)M0+M1", "(A2)"};
const QStringList Longs{"Root", "Dike", "Dike+Pump", "Root"};

// Reads column C from top to bottom; every cell must hold an item.
QStringList Column(QTableWidget* Grid, int C) {
  QStringList Texts;
  for (int R = 0; R < Grid->rowCount(); ++R)
    Texts << Grid->item(R, C)->text();
  return Texts;
}

// Clicks the centre of the cell on the viewport, so the grid must be shown and laid out for
// visualRect to place the click.
void ClickCell(QTableWidget* Grid, int Row, int C) {
  const QRect Cell = Grid->visualRect(Grid->model()->index(Row, C));
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
}

// Types a caption into a cell through its editor, as a user would.
void EditCaption(QTableWidget* Grid, int Row, const QString& Text) {
  // Column 3 holds the caption. The open editor becomes the viewport's focus widget, which is what
  // receives the typing. A failed QVERIFY here only leaves this helper, but the test is still
  // marked failed.
  Grid->setCurrentCell(Row, 3);
  Grid->editItem(Grid->item(Row, 3));
  auto* Editor = Grid->viewport()->focusWidget();
  QVERIFY(Editor && Editor != Grid->viewport());
  TypeInto(Editor, Text);
}

// Each caption is expected on its own line, with <caption/> giving an empty caption. Tags are
// stripped as plain text, so entities stay escaped. A file that cannot be opened gives an empty
// list.
QStringList Captions(const QString& FileName) {
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return {};
  QStringList Result;
  for (const QByteArray& Line : File.readAll().split('\n'))
    if (Line.trimmed() == "<caption/>")
      Result << QString();
    else if (Line.trimmed().startsWith("<caption>"))
      Result << QString::fromUtf8(Line.trimmed()).remove("<caption>").remove("</caption>");
  return Result;
}

// Edits the captions, then presses "Save...".
TModalScript::TAction SaveCaptions(std::function<void(TPathWaysDialog*)> Edit = {}) {
  // Any other modal widget makes the action return false without touching it. Button1 is the
  // Save... button.
  return [Edit](QWidget* Widget) {
    auto* Dialog = qobject_cast<TPathWaysDialog*>(Widget);
    if (!Dialog)
      return false;
    if (Edit)
      Edit(Dialog);
    Dialog->findChild<QPushButton*>("Button1")->click();
    return true;
  };
}

} // namespace

// Drives the pathways dialog directly and through the main window's Button4 command, with a
// TModalScript answering each modal dialog in the listed order.
class TPathWaysDialogTest : public QObject {
  Q_OBJECT
private slots:
  void ShowsTheExplanationAndOneRowPerCode();
  void ClickCopiesIntoTheCaption();
  void SaveHandsBackTheCaptionsInRowOrder();
  void RefillingForgetsEarlierCaptions();
  void CommandWritesTheCaptionsTheUserSettled();
  void CancellingEitherDialogWritesNothing_data();
  void CancellingEitherDialogWritesNothing();
  void FileThatCannotBeWrittenShowsOneMessage();
};

void TPathWaysDialogTest::ShowsTheExplanationAndOneRowPerCode() {
  TPathWaysDialog Dialog;
  Dialog.AddCodeList(Codes, Shorts, Longs);
  QCOMPARE(Dialog.windowTitle(), QString("PathWaysDialog"));
  auto* Memo = Dialog.findChild<QPlainTextEdit*>("Memo1");
  QVERIFY(Memo->isReadOnly());
  // The read-only explanation has eleven paragraphs, and the last one is checked in full.
  QCOMPARE(Memo->blockCount(), 11);
  QCOMPARE(Memo->document()->findBlockByNumber(10).text(),
           QString("capacity starts to decrease are truncated at that point. "));

  QTableWidget* Grid = Dialog.Grid();
  QCOMPARE(Dialog.ItemsCount(), 4);
  QCOMPARE(Grid->rowCount(), 4);
  QCOMPARE(Grid->horizontalHeaderItem(3)->text(), QString("User defined caption"));
  QCOMPARE(Column(Grid, 0), Codes);
  QCOMPARE(Column(Grid, 2), Longs);
  QCOMPARE(Column(Grid, 3), Shorts);
  // Only the caption column may be edited; row 1 is checked as a sample.
  for (int C = 0; C < 4; ++C)
    QCOMPARE(bool(Grid->item(1, C)->flags() & Qt::ItemIsEditable), C == 3);
}

void TPathWaysDialogTest::ClickCopiesIntoTheCaption() {
  TPathWaysDialog Dialog;
  Dialog.AddCodeList(Codes, Shorts, Longs);
  // The dialog is sized, shown and exposed so that the cell rectangles used by ClickCell are real.
  Dialog.resize(804, 561);
  Dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
  QTableWidget* Grid = Dialog.Grid();
  // A click on the long name of row 2 copies it into the caption, and a later click on the code
  // replaces it; no other row changes.
  ClickCell(Grid, 2, 2);
  QCOMPARE(Grid->item(2, 3)->text(), QString("Dike+Pump"));
  ClickCell(Grid, 2, 0);
  QCOMPARE(Grid->item(2, 3)->text(), QString("1AB"));
  QCOMPARE(Grid->item(1, 3)->text(), QString("(A1)M0")); // other rows untouched
  // The header row and the caption column copy nothing.
  Dialog.AdvStringGrid1ButtonClick(2, 0);
  Dialog.AdvStringGrid1ButtonClick(3, 3);
  QCOMPARE(Column(Grid, 3), (QStringList{"(A1)", "(A1)M0", "1AB", "(A2)"}));
}

void TPathWaysDialogTest::SaveHandsBackTheCaptionsInRowOrder() {
  TPathWaysDialog Dialog;
  Dialog.AddCodeList(Codes, Shorts, Longs);
  Dialog.show();
  QTableWidget* Grid = Dialog.Grid();
  EditCaption(Grid, 1, "Dike first");
  EditCaption(Grid, 3, "");
  // Still in the editor when "Save..." is pressed: it counts as typed.
  Dialog.findChild<QPushButton*>("Button1")->click();
  // Save accepts the dialog. UserCaptionList gives every caption in row order, with an emptied
  // caption as an empty string.
  QCOMPARE(Dialog.result(), int(QDialog::Accepted));
  QCOMPARE(Dialog.UserCaptionList(), (QStringList{"(A1)", "Dike first", "(A1)M0+M1", ""}));
}

void TPathWaysDialogTest::RefillingForgetsEarlierCaptions() {
  TPathWaysDialog Dialog;
  Dialog.AddCodeList(Codes, Shorts, Longs);
  Dialog.Grid()->item(0, 3)->setText("Old");
  // A second fill replaces both the rows and their captions, so the Old caption is gone.
  Dialog.AddCodeList({"7"}, {"(A7)"}, {"Root"});
  QCOMPARE(Dialog.Grid()->rowCount(), 1);
  QCOMPARE(Column(Dialog.Grid(), 3), QStringList{"(A7)"});
}

void TPathWaysDialogTest::CommandWritesTheCaptionsTheUserSettled() {
  QTemporaryDir Dir;
  // The river example is read into a full program window. Button4 opens the pathways dialog, and
  // the script then answers the file dialog.
  auto Window = CreateProgramWindows();
  QVERIFY(Window->ReadProjectFile(BRENVOLI_EXAMPLES_DIR "/river.brenvoli"));
  QStringList Listed;
  TModalScript Script({SaveCaptions([&Listed](TPathWaysDialog* Dialog) {
                         QTableWidget* Grid = Dialog->Grid();
                         Listed = Column(Grid, 0);
                         // With the handler's header-counted rows, (2, 2) copies the long name of
                         // grid row 1 into that row's caption. Rows 2 and 3 are then set directly.
                         Dialog->AdvStringGrid1ButtonClick(2, 2);
                         Grid->item(2, 3)->setText("Raise once");
                         Grid->item(3, 3)->setText("");
                       }),
                       SelectFile(Dir.filePath("river"))});
  Window->findChild<QPushButton*>("Button4")->click();
  QVERIFY2(Script.Finish(), qPrintable(Script.Unexpected.join("; ")));

  // The root and the combinations of every alternative, the roots first in each.
  QCOMPARE(Listed.mid(0, 4), (QStringList{"1", "1A", "1AB", "1ABC"}));
  QVERIFY(Listed.contains("2") && Listed.contains("3"));
  const QStringList InFile = Captions(Dir.filePath("river.pathway"));
  // Captions 1 to 3 in the file are those of grid rows 1 to 3.
  QCOMPARE(InFile.mid(1, 3), (QStringList{"Existing dikes", "Raise once", ""}));
}

void TPathWaysDialogTest::CancellingEitherDialogWritesNothing_data() {
  QTest::addColumn<bool>("AtCaptions");
  QTest::newRow("captions dialog") << true;
  QTest::newRow("save dialog") << false;
}

void TPathWaysDialogTest::CancellingEitherDialogWritesNothing() {
  QFETCH(bool, AtCaptions);
  QTemporaryDir Dir;
  auto Window = CreateProgramWindows();
  // Either the captions dialog is cancelled, or its captions are saved and the file dialog is
  // cancelled.
  QList<TModalScript::TAction> Actions{AtCaptions ? Answer<TPathWaysDialog>(false)
                                                  : SaveCaptions()};
  if (!AtCaptions)
    Actions << Answer<QFileDialog>(false);
  TModalScript Script(Actions);
  Window->findChild<QPushButton*>("Button4")->click();
  QVERIFY2(Script.Finish(), qPrintable(Script.Unexpected.join("; ")));
  // Nothing appears in the temporary folder.
  QVERIFY(QDir(Dir.path()).isEmpty());
}

void TPathWaysDialogTest::FileThatCannotBeWrittenShowsOneMessage() {
  QTemporaryDir Dir;
  // A plain file named plain makes plain/x.pathway impossible to create, because its folder is a
  // file.
  QFile Blocker(Dir.filePath("plain"));
  QVERIFY(Blocker.open(QIODevice::WriteOnly));
  Blocker.close();
  auto Window = CreateProgramWindows();
  QString Message;
  TModalScript Script(
      {SaveCaptions(), SelectFile(Dir.filePath("plain/x.pathway")), ReadMessage(&Message)});
  Window->findChild<QPushButton*>("Button4")->click();
  QVERIFY2(Script.Finish(), qPrintable(Script.Unexpected.join("; ")));
  // The message names the path that failed. Afterwards only the blocker is left, hidden files
  // included.
  QVERIFY2(Message.contains("plain/x.pathway"), qPrintable(Message));
  QCOMPARE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain"});
}

QTEST_MAIN(TPathWaysDialogTest)
#include "PathWaysDialog_test.moc"
