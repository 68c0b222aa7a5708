// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "app/AppDialogs.h"
#include "app/MainForm.h"
#include "project/CaseInfoForm.h"
#include "scenarios/PressuresForm.h"
#include "widgets/FloatDialog.h"
#include "widgets/NumberEdit.h"
#include "widgets/YearSpinEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The program with its case dialog shown (not modal), so that fields take and lose focus.
struct TCaseDialog {
  // The members are initialized in declaration order, so the window exists before its case form is
  // fetched, and the form before its fields are looked up.
  std::unique_ptr<TForm1> Window = CreateProgramWindows();
  TCaseInfoForm* Form = Window->CaseInfoForm();
  TYearSpinEdit* First = Form->findChild<TYearSpinEdit*>("FirstYearEdit");
  TYearSpinEdit* Last = Form->findChild<TYearSpinEdit*>("LastYearEdit");
  TNumberEdit* Range = Form->findChild<TNumberEdit*>("PressureRangeValueEdit");
  QLineEdit* Label = Form->findChild<QLineEdit*>("PressureLabelEdit");

  bool Show() {
    Form->show();
    // Waits until the form is the active window, as the focus changes the tests rely on need it.
    return QTest::qWaitForWindowActive(Form);
  }
};

// Restores the program's locale however a test ends.
struct TLocaleGuard {
  explicit TLocaleGuard(const QLocale& Locale) { QLocale::setDefault(Locale); }
  ~TLocaleGuard() { QLocale::setDefault(Previous); }
  // This initializer runs before the constructor body, so Previous holds the default locale from
  // before the change, which the destructor puts back.
  QLocale Previous = QLocale();
};

} // namespace

class TCaseInfoFormTest : public QObject {
  Q_OBJECT
private slots:
  void ProgramSetYearsKeepFiveYearsApart_data();
  void ProgramSetYearsKeepFiveYearsApart();
  void TypedFirstYearIsClampedWhenOkIsPressed();
  void TypedLastYearNeverMovesTheFirstYearWhenTheDialogCloses();
  void ArrowsStopAtTheBound_data();
  void ArrowsStopAtTheBound();
  void EmptiedYearFieldsWhenLeft();
  void YearsStayWithinWhatAFileMayHold();
  void PressureRangeReadsTwoDecimalsAndAtLeastAHundredth_data();
  void PressureRangeReadsTwoDecimalsAndAtLeastAHundredth();
  void NumberFieldsFollowTheUsersDecimalSeparator();
  void FloatDialogCancelKeepsTheCallersValue();
  void DiscountRateIsTypedAndBroughtIntoItsRange();
};

void TCaseInfoFormTest::ProgramSetYearsKeepFiveYearsApart_data() {
  QTest::addColumn<bool>("SetFirst");
  QTest::addColumn<int>("Value");
  QTest::addColumn<int>("FirstYear");
  QTest::addColumn<int>("LastYear");
  QTest::addColumn<int>("LowestLastYear");
  // The first and last years are kept at least five years apart: a first year of 2099 against 2100
  // becomes 2095, and a last year of 2020 after 2019 becomes 2024.
  QTest::newRow("first 2099 below last 2100") << true << 2099 << 2095 << 2100 << 2100;
  QTest::newRow("last 2020 after first 2019") << false << 2020 << 2019 << 2024 << 2024;
  // Moving the first year down to 1950 leaves the last year at 2100 but lowers its bound to 1950 +
  // 5 = 1955.
  QTest::newRow("first 1950, no lower limit") << true << 1950 << 1950 << 2100 << 1955;
}

void TCaseInfoFormTest::ProgramSetYearsKeepFiveYearsApart() {
  QFETCH(bool, SetFirst);
  QFETCH(int, Value);
  TCaseDialog D;
  if (SetFirst)
    D.Form->SetFirstYear(Value);
  else
    D.Form->SetLastYear(Value);
  // QTEST compares each value with the named column of the current data row.
  QTEST(D.Form->FirstYear(), "FirstYear");
  QTEST(D.Form->LastYear(), "LastYear");
  QTEST(D.First->text().toInt(), "FirstYear");
  QTEST(D.Last->text().toInt(), "LastYear");
  // The last year now goes down to its moved bound and no further.
  D.Form->SetLastYear(0);
  QTEST(D.Form->LastYear(), "LowestLastYear");
}

void TCaseInfoFormTest::TypedFirstYearIsClampedWhenOkIsPressed() {
  TCaseDialog D;
  TModalScript Script({[](QWidget* Dialog) {
    auto* Form = qobject_cast<TCaseInfoForm*>(Dialog);
    if (!Form)
      return false;
    auto* First = Form->findChild<TYearSpinEdit*>("FirstYearEdit");
    // The handler returns false if the typed text was cut short, which leaves the dialog
    // unanswered and makes Finish fail.
    TypeInto(First, "2099");
    // Not cut short at 209 by a bound while typing.
    if (First->text() != "2099")
      return false;
    QTest::mouseClick(Form->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
    return true;
  }});
  // Button3Click opens the case dialog modally; OK settles 2099 to 2100 - 5 = 2095.
  D.Window->Button3Click();
  QVERIFY(Script.Finish());
  QCOMPARE(D.Form->FirstYear(), 2095);
  QCOMPARE(D.Form->LastYear(), 2100);
  QCOMPARE(D.First->text(), QString("2095"));
  // "New..." applied the settled year.
  QCOMPARE(D.Window->PressuresForm()->CurrentScenario().X0(), 2095.0);
}

void TCaseInfoFormTest::TypedLastYearNeverMovesTheFirstYearWhenTheDialogCloses() {
  TCaseDialog D;
  TModalScript Script({[](QWidget* Dialog) {
    auto* Form = qobject_cast<TCaseInfoForm*>(Dialog);
    if (!Form)
      return false;
    auto* Last = Form->findChild<TYearSpinEdit*>("LastYearEdit");
    TypeInto(Last, "2020");
    // Escape closes the dialog; the typed 2020 still ends as 2019 + 5 = 2024.
    QTest::keyClick(Last, Qt::Key_Escape);
    return true;
  }});
  D.Window->Button3Click();
  QVERIFY(Script.Finish());
  // Only the field being typed in is clamped: by the first year, not the other way round.
  QCOMPARE(D.Form->FirstYear(), 2019);
  QCOMPARE(D.Form->LastYear(), 2024);
  QCOMPARE(D.First->text(), QString("2019"));
  QCOMPARE(D.Last->text(), QString("2024"));
}

void TCaseInfoFormTest::ArrowsStopAtTheBound_data() {
  QTest::addColumn<bool>("OnFirst");
  QTest::addColumn<int>("Start");
  QTest::addColumn<int>("Steps");
  QTest::addColumn<int>("Expected");
  // The first year stops at last year minus five, 2100 - 5 = 2095, after one of three steps; the
  // last year stops at 2019 + 5 = 2024.
  QTest::newRow("first up to its bound") << true << 2094 << 3 << 2095;
  QTest::newRow("first down, no lower limit") << true << 2019 << -2 << 2017;
  QTest::newRow("last down to its bound") << false << 2025 << -3 << 2024;
  QTest::newRow("last up, no upper limit") << false << 2100 << 2 << 2102;
}

void TCaseInfoFormTest::ArrowsStopAtTheBound() {
  QFETCH(bool, OnFirst);
  QFETCH(int, Start);
  QFETCH(int, Steps);
  QFETCH(int, Expected);
  TCaseDialog D;
  QVERIFY(D.Show());
  TYearSpinEdit* Field = OnFirst ? D.First : D.Last;
  auto Year = [&] { return OnFirst ? D.Form->FirstYear() : D.Form->LastYear(); };
  // Each row runs twice, first with stepBy and then with the Up and Down keys, starting again from
  // the same year.
  for (const bool ByKey : {false, true}) {
    OnFirst ? D.Form->SetFirstYear(Start) : D.Form->SetLastYear(Start);
    QCOMPARE(Year(), Start);
    Field->setFocus();
    for (int I = 0; I < std::abs(Steps); ++I)
      if (ByKey)
        QTest::keyClick(Field, Steps > 0 ? Qt::Key_Up : Qt::Key_Down);
      else
        Field->stepBy(Steps > 0 ? 1 : -1);
    QCOMPARE(Year(), Expected);
    QCOMPARE(Field->text().toInt(), Expected);
  }
}

void TCaseInfoFormTest::EmptiedYearFieldsWhenLeft() {
  TCaseDialog D;
  QVERIFY(D.Show());
  D.Form->SetFirstYear(2030);
  // An emptied last year reads 0 and rises to its bound.
  TypeInto(D.Last, "");
  // Moving focus to the label field is what makes the emptied field be read.
  D.Label->setFocus();
  QCOMPARE(D.Form->LastYear(), 2035);
  QCOMPARE(D.Last->text(), QString("2035"));
  // An emptied first year has no bound to rise to: it takes its previous value back.
  TypeInto(D.First, "");
  D.Label->setFocus();
  QCOMPARE(D.Form->FirstYear(), 2030);
  QCOMPARE(D.First->text(), QString("2030"));
  QCOMPARE(D.Form->LastYear(), 2035);
}

void TCaseInfoFormTest::PressureRangeReadsTwoDecimalsAndAtLeastAHundredth_data() {
  QTest::addColumn<bool>("Typed");
  QTest::addColumn<QString>("Input");
  QTest::addColumn<double>("Expected");
  // Values are kept to two decimals, 1234.567 reads 1234.57, and anything at or below zero, or not
  // a number, reads 0.01.
  QTest::newRow("set 1234.567") << false << "1234.567" << 1234.57;
  QTest::newRow("set 0") << false << "0" << 0.01;
  QTest::newRow("set negative") << false << "-250" << 0.01;
  QTest::newRow("typed 1234.567") << true << "1234.567" << 1234.57;
  QTest::newRow("typed empty") << true << "" << 0.01;
  QTest::newRow("typed lone minus") << true << "-" << 0.01;
}

void TCaseInfoFormTest::PressureRangeReadsTwoDecimalsAndAtLeastAHundredth() {
  QFETCH(bool, Typed);
  QFETCH(QString, Input);
  QFETCH(double, Expected);
  TCaseDialog D;
  QVERIFY(D.Show());
  if (Typed) {
    TypeInto(D.Range, Input);
    // While typing, the field keeps the raw text, even an empty one or a lone minus; it is read
    // only when focus leaves it.
    QCOMPARE(D.Range->text(), Input);
    D.Label->setFocus();
  } else {
    D.Form->SetPressureRangeValue(Input.toDouble());
  }
  QCOMPARE(D.Form->PressureRangeValue(), Expected);
  // The shown form is hidden before "New..." opens it again as a modal dialog, which Answer
  // accepts.
  D.Form->hide();
  // "New..." takes that value as the range of the default curves.
  TModalScript Script({Answer<TCaseInfoForm>(true)});
  D.Window->Button3Click();
  QVERIFY(Script.Finish());
  QCOMPARE(D.Window->PressuresForm()->CurrentScenario().Y1(), Expected);
}

void TCaseInfoFormTest::NumberFieldsFollowTheUsersDecimalSeparator() {
  TLocaleGuard German(QLocale(QLocale::German, QLocale::Germany));
  TCaseDialog D;
  QVERIFY(D.Show());
  // Under a German locale the default range is shown with a comma and two decimals, and typed text
  // with a comma is read the same way.
  QCOMPARE(D.Range->text(), QString("1000,00"));
  TypeInto(D.Range, "1234,5");
  D.Label->setFocus();
  QCOMPARE(D.Form->PressureRangeValue(), 1234.5);
  QCOMPARE(D.Range->text(), QString("1234,50"));
}

void TCaseInfoFormTest::FloatDialogCancelKeepsTheCallersValue() {
  auto Window = CreateProgramWindows();
  TFloatDialog* Dialog = AppDialogs().FloatDialog;
  QVERIFY(Dialog);
  QCOMPARE(Dialog->Prompt(), QString("Prompt"));
  QCOMPARE(Dialog->Value(), 0.0);
  // As a chart's axis-click handler uses it: the maximum changes on OK only.
  auto AskMaximum = [Dialog](double Maximum, const char* Button) {
    Dialog->SetPrompt("Enter max for left axis");
    Dialog->SetValue(Maximum);
    TModalScript Script({[Button](QWidget* Modal) {
      if (Modal != AppDialogs().FloatDialog)
        return false;
      TypeInto(Modal->findChild<TNumberEdit*>("AdvEdit1"), "250");
      QTest::mouseClick(Modal->findChild<QPushButton*>(Button), Qt::LeftButton);
      return true;
    }});
    if (Dialog->exec() == QDialog::Accepted)
      Maximum = Dialog->Value();
    return Script.Finish() ? Maximum : -1;
  };
  QCOMPARE(AskMaximum(100, "Button2"), 100.0); // Cancel
  QCOMPARE(AskMaximum(100, "Button1"), 250.0); // OK
}

void TCaseInfoFormTest::YearsStayWithinWhatAFileMayHold() {
  // A case the program cannot open again must not be made in the first place.
  TCaseDialog D;
  QVERIFY(D.Show());
  // Typing a six-digit year must not leave a last year above 9999 once focus leaves the field.
  TypeInto(D.Last, "123456");
  D.First->setFocus();
  QVERIFY2(D.Form->LastYear() <= 9999, qPrintable(D.Last->text()));
  TypeInto(D.Last, "9999");
  D.First->setFocus();
  QCOMPARE(D.Form->LastYear(), 9999);
  // The first year then clamps to 9999 - 5 = 9994 to keep five years below the last.
  D.Form->SetFirstYear(9999);
  QCOMPARE(D.Form->FirstYear(), 9994);
  // Typing 0 must leave a first year of at least 1.
  TypeInto(D.First, "0");
  D.Last->setFocus();
  QVERIFY2(D.Form->FirstYear() >= 1, qPrintable(D.First->text()));
}

void TCaseInfoFormTest::DiscountRateIsTypedAndBroughtIntoItsRange() {
  TCaseDialog D;
  auto* Rate = D.Form->findChild<TNumberEdit*>("DiscountRateEdit");
  QVERIFY(Rate);
  QCOMPARE(Rate->text(), QString("0.00"));
  // A typed 3.5 is kept, while 35 is brought down to 20, and each is shown with two decimals.
  for (const auto& [Typed, Expected, Shown] :
       {std::tuple{"3.5", 3.5, "3.50"}, std::tuple{"35", 20.0, "20.00"}}) {
    // The init-capture copies the text into the handler, which the modal script calls only once
    // the dialog opens.
    TModalScript Script({[Typed = QString(Typed)](QWidget* Dialog) {
      auto* Form = qobject_cast<TCaseInfoForm*>(Dialog);
      if (!Form)
        return false;
      TypeInto(Form->findChild<TNumberEdit*>("DiscountRateEdit"), Typed);
      QTest::mouseClick(Form->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
      return true;
    }});
    D.Window->Button3Click();
    QVERIFY(Script.Finish());
    // Each iteration opens the dialog anew with Button3Click and presses OK, so the document takes
    // the rate and the field shows it in its formatted form.
    QCOMPARE(D.Window->Document().CaseInfo.DiscountRate(), Expected);
    QCOMPARE(Rate->text(), QString(Shown));
  }
}

QTEST_MAIN(TCaseInfoFormTest)
#include "CaseInfoForm_test.moc"
