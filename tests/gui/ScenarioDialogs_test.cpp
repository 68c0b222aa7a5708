// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "app/AppDialogs.h"
#include "app/MainForm.h"
#include "curves/CurveChartView.h"
#include "impacts/ImpactMaxXValueDialog.h"
#include "impacts/ImpactsForm.h"
#include "scenarios/PressuresForm.h"
#include "scenarios/PressuresValueDialog.h"
#include "scenarios/ScenarioLeftAxisDialog.h"
#include "widgets/NumberEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QValueAxis>
#include <QtTest>

namespace {

// Finds a number field of a dialog by object name, or null when there is none.
TNumberEdit* Field(QWidget* Dialog, const char* Name) {
  return Dialog->findChild<TNumberEdit*>(Name);
}

QPushButton* Button(QWidget* Parent, const char* Name) {
  return Parent->findChild<QPushButton*>(Name);
}

// The caption label of a field.
QString CaptionOf(QWidget* Dialog, QWidget* Edit) {
  for (auto* Label : Dialog->findChildren<QLabel*>())
    if (Label->buddy() == Edit)
      return Label->text();
  return {};
}

struct TAxisRange {
  double Min, Max;
};

// Reads the pressure chart's left axis as it is now, after whatever a dialog did to it.
TAxisRange LeftAxisOf(TPressuresForm* Form) {
  const QValueAxis* Axis = Form->PressuresDefinitionChart()->LeftAxis();
  return {Axis->min(), Axis->max()};
}

} // namespace

class TScenarioDialogsTest : public QObject {
  Q_OBJECT
private slots:
  void ValuesDialogAllowsOkOnlyForStrictlyMonotoneValues_data();
  void ValuesDialogAllowsOkOnlyForStrictlyMonotoneValues();
  void ValuesDialogLabelsTheFirstMiddleAndLastYear_data();
  void ValuesDialogLabelsTheFirstMiddleAndLastYear();
  void LeftAxisDialogAutoMinMaxAndOkRule_data();
  void LeftAxisDialogAutoMinMaxAndOkRule();
  void ValuesReshapeTheScenario_data();
  void ValuesReshapeTheScenario();
  void ValuesKeepTheBendWhenAnEndSitsOnTheMiddleYear();
  void AxisSetsThePressureAxisOnly();
  void ImpactAxisMovesTheExcessAxisAndRaisesNothing();
};

// Rows cover rising, falling and the failing cases: equal neighbours, a middle value outside the
// ends, all zeros, and values that differ only below the hundredths. 700 and 700.001 count as
// equal.
void TScenarioDialogsTest::ValuesDialogAllowsOkOnlyForStrictlyMonotoneValues_data() {
  QTest::addColumn<double>("V1");
  QTest::addColumn<double>("V2");
  QTest::addColumn<double>("V3");
  QTest::addColumn<bool>("Enabled");
  QTest::newRow("rising") << 700.0 << 800.0 << 1000.0 << true;
  QTest::newRow("falling") << 1000.0 << 800.0 << 700.0 << true;
  QTest::newRow("first two equal") << 700.0 << 700.0 << 1000.0 << false;
  QTest::newRow("middle above both") << 700.0 << 1100.0 << 1000.0 << false;
  QTest::newRow("all zero") << 0.0 << 0.0 << 0.0 << false;
  QTest::newRow("equal within hundredths") << 700.0 << 700.001 << 1000.0 << false;
}

void TScenarioDialogsTest::ValuesDialogAllowsOkOnlyForStrictlyMonotoneValues() {
  QFETCH(double, V1);
  QFETCH(double, V2);
  QFETCH(double, V3);
  QFETCH(bool, Enabled);
  auto Window = CreateProgramWindows();
  TPressuresValueDialog* Dialog = AppDialogs().PressuresValueDialog;
  QPushButton* Ok = Button(Dialog, "Button1");
  // Start from the opposite state, so that the button must follow.
  Dialog->SetValue1(Enabled ? 5 : 1);
  Dialog->SetValue2(Enabled ? 5 : 2);
  Dialog->SetValue3(Enabled ? 5 : 3);
  QCOMPARE(Ok->isEnabled(), !Enabled);
  // The middle value is set last, so the final enabling depends on a complete set of three values.
  Dialog->SetValue1(V1);
  Dialog->SetValue3(V3);
  Dialog->SetValue2(V2);
  QCOMPARE(Ok->isEnabled(), Enabled);
  // Typing is followed as well.
  TypeInto(Field(Dialog, "EditValue2"), "1");
  QVERIFY(!Ok->isEnabled());
  TypeInto(Field(Dialog, "EditValue2"), TNumberEdit::FormatValue(V2));
  QCOMPARE(Ok->isEnabled(), Enabled);
}

void TScenarioDialogsTest::ValuesDialogLabelsTheFirstMiddleAndLastYear_data() {
  QTest::addColumn<int>("First");
  QTest::addColumn<int>("Last");
  QTest::addColumn<QStringList>("Captions");
  // The middle year is the truncated mean of the first and last years: (2019 + 2100) / 2 = 2059.5
  // gives 2059, and (2020 + 2050) / 2 = 2035.
  QTest::newRow("2019..2100") << 2019 << 2100
                              << QStringList{"Enter value for 2019", "Enter value for 2059",
                                             "Enter value for 2100"};
  QTest::newRow("2020..2050") << 2020 << 2050
                              << QStringList{"Enter value for 2020", "Enter value for 2035",
                                             "Enter value for 2050"};
}

void TScenarioDialogsTest::ValuesDialogLabelsTheFirstMiddleAndLastYear() {
  QFETCH(int, First);
  QFETCH(int, Last);
  auto Window = CreateProgramWindows();
  TPressuresValueDialog* Dialog = AppDialogs().PressuresValueDialog;
  Dialog->SetFirstYear(First);
  Dialog->SetLastYear(Last);
  const QStringList Captions = {CaptionOf(Dialog, Field(Dialog, "EditValue1")),
                                CaptionOf(Dialog, Field(Dialog, "EditValue2")),
                                CaptionOf(Dialog, Field(Dialog, "EditValue3"))};
  QTEST(Captions, "Captions");
  // A value is shown with two decimals, and Value2 returns the rounded 798.36 rather than the
  // value that was set.
  Dialog->SetValue2(798.3606557);
  QCOMPARE(Field(Dialog, "EditValue2")->text(), QString("798.36"));
  QCOMPARE(Dialog->Value2(), 798.36);
}

void TScenarioDialogsTest::LeftAxisDialogAutoMinMaxAndOkRule_data() {
  QTest::addColumn<double>("SeriesMin");
  QTest::addColumn<double>("SeriesMax");
  QTest::addColumn<double>("AutoMin");
  QTest::addColumn<double>("AutoMax");
  // The expected auto range is ten percent below the series minimum and ten percent above its
  // maximum. For 700..1000 that is 630 and 1100; for 0..1000 it is 0 and 1100.
  QTest::newRow("700..1000") << 700.0 << 1000.0 << 630.0 << 1100.0;
  QTest::newRow("0..1000") << 0.0 << 1000.0 << 0.0 << 1100.0;
}

void TScenarioDialogsTest::LeftAxisDialogAutoMinMaxAndOkRule() {
  QFETCH(double, SeriesMin);
  QFETCH(double, SeriesMax);
  auto Window = CreateProgramWindows();
  TScenarioLeftAxisDialog* Dialog = AppDialogs().ScenarioLeftAxisDialog;
  QPushButton* Ok = Button(Dialog, "Button2");
  Dialog->SetLinkedSeriesMinValue(SeriesMin);
  Dialog->SetLinkedSeriesMaxValue(SeriesMax);
  // A minimum above the maximum must disable OK before the dialog is opened.
  Dialog->SetMinValue(5);
  Dialog->SetMaxValue(1);
  QVERIFY(!Ok->isEnabled());
  bool StayedOpen = false;
  // Inside exec, the scripted answer clicks the auto button ("Button1") and records that the
  // dialog is still open and OK is enabled. The auto button fills the fields but does not close
  // the dialog; the script's true answer then accepts it.
  TModalScript Script({Answer<TScenarioLeftAxisDialog>(true, [&](TScenarioLeftAxisDialog* D) {
    QTest::mouseClick(Button(D, "Button1"), Qt::LeftButton);
    StayedOpen = D->isVisible() && Ok->isEnabled();
  })});
  QCOMPARE(Dialog->exec(), int(QDialog::Accepted));
  QVERIFY(Script.Finish());
  QVERIFY(StayedOpen);
  QTEST(Dialog->MinValue(), "AutoMin");
  QTEST(Dialog->MaxValue(), "AutoMax");

  // OK needs a minimum strictly below the maximum, also while typing.
  Dialog->SetMinValue(630);
  Dialog->SetMaxValue(630);
  QVERIFY(!Ok->isEnabled());
  TypeInto(Field(Dialog, "AdvEdit2"), "630.01");
  QVERIFY(Ok->isEnabled());
  TypeInto(Field(Dialog, "AdvEdit1"), "631");
  QVERIFY(!Ok->isEnabled());
}

void TScenarioDialogsTest::ValuesReshapeTheScenario_data() {
  QTest::addColumn<QStringList>("Typed");
  QTest::addColumn<bool>("Adjust");
  QTest::addColumn<bool>("Ok");
  QTest::addColumn<double>("AxisMin");
  QTest::addColumn<double>("AxisMax");
  // Axis limits expected after OK: the new values' ends ± 10 % when "adjust" is ticked, for
  // example 600..1200 giving 540..1320. Otherwise, and on Cancel, the default 630..1100 stays.
  QTest::newRow("rising") << QStringList{"700", "900", "1000"} << true << true << 630.0 << 1100.0;
  QTest::newRow("falling") << QStringList{"1000", "900", "700"} << true << true << 630.0 << 1100.0;
  QTest::newRow("axis fitted") << QStringList{"600", "900", "1200"} << true << true << 540.0
                               << 1320.0;
  QTest::newRow("axis kept") << QStringList{"600", "900", "1200"} << false << true << 630.0
                             << 1100.0;
  QTest::newRow("cancel") << QStringList{"600", "900", "1200"} << true << false << 630.0 << 1100.0;
}

void TScenarioDialogsTest::ValuesReshapeTheScenario() {
  QFETCH(QStringList, Typed);
  QFETCH(bool, Adjust);
  QFETCH(bool, Ok);
  auto Window = CreateProgramWindows();
  TPressuresForm* Form = Window->PressuresForm();
  TEventCounter<TPressuresForm> Changes(Form->OnScenarioChanged);
  TSugenoComplementFunction& Curve = Form->CurrentScenario();
  // Clears the dialog's "adjust" flag beforehand; the Ticked check below expects the dialog to
  // show it ticked again when opened from the form.
  AppDialogs().PressuresValueDialog->SetAdjustYAxis(false);

  QStringList Captions, Shown;
  bool Ticked = false;
  // Records the captions and the shown values before typing, so that what the form fills in can be
  // checked apart from what the test enters.
  TModalScript Script({Answer<TPressuresValueDialog>(Ok, [&](TPressuresValueDialog* D) {
    for (const char* Name : {"EditValue1", "EditValue2", "EditValue3"}) {
      Captions << CaptionOf(D, Field(D, Name));
      Shown << Field(D, Name)->text();
    }
    Ticked = D->AdjustYAxis();
    for (int I = 0; I < 3; ++I)
      TypeInto(Field(D, qPrintable(QString("EditValue%1").arg(I + 1))), Typed[I]);
    D->findChild<QCheckBox*>("CheckBox1")->setChecked(Adjust);
  })});
  QTest::mouseClick(Button(Form, "Button1"), Qt::LeftButton);
  QVERIFY(Script.Finish());
  QCOMPARE(Captions,
           (QStringList{"Enter value for 2019", "Enter value for 2059", "Enter value for 2100"}));
  // The default scenario shown to the user: 700 at 2019, 798.36 at 2059 and 1000 at 2100.
  QCOMPARE(Shown, (QStringList{"700.00", "798.36", "1000.00"}));
  QVERIFY(Ticked);
  // Reshaping through the dialog is expected to raise no scenario-change event, for OK and Cancel
  // alike.
  QCOMPARE(Changes.Count, 0);
  QTEST(LeftAxisOf(Form).Min, "AxisMin");
  QTEST(LeftAxisOf(Form).Max, "AxisMax");
  QTEST(Form->PressureAxisMaxValue(), "AxisMax");

  if (!Ok) {
    // Cancel keeps the default curve: ends 700 and 1000 and bend parameter -0.5.
    QCOMPARE(Curve.Y0(), 700.0);
    QCOMPARE(Curve.Y1(), 1000.0);
    QCOMPARE(Curve.SeriesParam(), -0.5);
    return;
  }
  const double V1 = Typed[0].toDouble(), V2 = Typed[1].toDouble(), V3 = Typed[2].toDouble();
  QCOMPARE(Curve.Y0(), V1);
  QCOMPARE(Curve.Y1(), V3);
  QCOMPARE(Form->ScenarioValue(2059), V2);
  // The bend parameter must exceed 0 for rising values and -1 for falling ones.
  QVERIFY(Curve.SeriesParam() > (V1 < V3 ? 0 : -1));
  // Handles are placed anew on the changed curve.
  QCOMPARE(Form->CurveEditor().MySliderY1()->YValue(), V3);
  // After the change the bend handle sits on the curve at the exact middle year, 2059.5, and not
  // at the labelled 2059.
  QCOMPARE(Form->CurveEditor().MySliderParam()->YValue(), Form->ScenarioValue(2059.5));
}

void TScenarioDialogsTest::ValuesKeepTheBendWhenAnEndSitsOnTheMiddleYear() {
  // Runs once with the start of the curve on the middle year 2059 and once with its end there,
  // each in a fresh window.
  for (const bool AtStart : {true, false}) {
    auto Window = CreateProgramWindows();
    TPressuresForm* Form = Window->PressuresForm();
    TSugenoComplementFunction& Curve = Form->CurrentScenario();
    // As a hand-made file may have it: an end of the scenario on the case's middle year.
    if (AtStart)
      Curve.SetX0(2059);
    else
      Curve.SetX1(2059);
    Curve.SetSeriesParam(0.25);
    TModalScript Script({Answer<TPressuresValueDialog>(true, [](TPressuresValueDialog* D) {
      D->SetValue1(700);
      D->SetValue2(900);
      D->SetValue3(1000);
    })});
    QTest::mouseClick(Button(Form, "Button1"), Qt::LeftButton);
    QVERIFY(Script.Finish());
    // When an end lies on the middle year, the typed middle value is expected to leave the bend at
    // 0.25, while both end values still change.
    QCOMPARE(Curve.SeriesParam(), 0.25);
    QCOMPARE(Curve.Y0(), 700.0);
    QCOMPARE(Curve.Y1(), 1000.0);
  }
}

void TScenarioDialogsTest::AxisSetsThePressureAxisOnly() {
  auto Window = CreateProgramWindows();
  TPressuresForm* Form = Window->PressuresForm();
  TEventCounter<TPressuresForm> Changes(Form->OnScenarioChanged);
  const TSugenoComplementFunction& Curve = Form->CurrentScenario();
  // A changed end value of 1200 gives auto limits of 630 and 1320, which differ from the axis now
  // shown (630..1100).
  Form->CurrentScenario().SetY1(1200);

  QStringList Shown;
  // Two answers for two openings. The first types into the minimum and cancels; the second records
  // the fields, presses auto, records them again and types a maximum of 1500.
  TModalScript Script({
      Answer<TScenarioLeftAxisDialog>(
          false, [](TScenarioLeftAxisDialog* D) { TypeInto(Field(D, "AdvEdit1"), "1"); }),
      Answer<TScenarioLeftAxisDialog>(
          true,
          [&](TScenarioLeftAxisDialog* D) {
            Shown << Field(D, "AdvEdit1")->text() << Field(D, "AdvEdit2")->text();
            QTest::mouseClick(Button(D, "Button1"), Qt::LeftButton); // AutoMinMax
            Shown << Field(D, "AdvEdit1")->text() << Field(D, "AdvEdit2")->text();
            TypeInto(Field(D, "AdvEdit2"), "1500");
          }),
  });
  // Called directly and answered by the first, cancelling action: the axis must stay 630..1100.
  Form->AxisButtonClick(); // cancelled
  QCOMPARE(LeftAxisOf(Form).Min, 630.0);
  QCOMPARE(LeftAxisOf(Form).Max, 1100.0);
  QTest::mouseClick(Button(Form, "AxisButton"), Qt::LeftButton);
  QVERIFY(Script.Finish());
  // Filled with the current axis; AutoMinMax from the curve's end values.
  QCOMPARE(Shown, (QStringList{"630.00", "1100.00", "630.00", "1320.00"}));
  QCOMPARE(LeftAxisOf(Form).Min, 630.0);
  QCOMPARE(LeftAxisOf(Form).Max, 1500.0);
  QCOMPARE(Form->PressureAxisMaxValue(), 1500.0);
  // The axis dialog changes the axis only: the curve keeps 700 and 1200, and no change event is
  // raised.
  QCOMPARE(Curve.Y0(), 700.0);
  QCOMPARE(Curve.Y1(), 1200.0);
  QCOMPARE(Changes.Count, 0);
}

void TScenarioDialogsTest::ImpactAxisMovesTheExcessAxisAndRaisesNothing() {
  auto Window = CreateProgramWindows();
  TImpactsForm* Form = Window->PopulationImpactForm();
  TEventCounter<TImpactsForm> Changes(Form->OnImpactChanged);
  const TSMFFunction* Curve = Window->Document().PopulationImpact.MyImpactFunction();
  // Opens the impact axis dialog with one scripted answer, types Value into its maximum field and
  // returns the value shown before typing. The text "unanswered" means the dialog never came up.
  auto SetAxis = [&](const QString& Value, bool Ok) {
    QString Shown;
    TModalScript Script({Answer<TImpactMaxXValueDialog>(Ok, [&](TImpactMaxXValueDialog* D) {
      Shown = Field(D, "AdvEdit2")->text();
      TypeInto(Field(D, "AdvEdit2"), Value);
    })});
    QTest::mouseClick(Button(Form, "ImpactAxisButton"), Qt::LeftButton);
    return Script.Finish() ? Shown : QString("unanswered");
  };
  // From a maximum of 1000, narrowing to 500 pulls the curve in: ParamB and X1 become 500, and
  // ParamA becomes 50.
  QCOMPARE(SetAxis("500", true), QString("1000.00"));
  QCOMPARE(Curve->ParamB(), 500.0);
  QCOMPARE(Curve->X1(), 500.0);
  QCOMPARE(Curve->ParamA(), 50.0);
  QCOMPARE(Form->ImpactDefinitionChart()->BottomAxis()->max(), 500.0);
  // A cancelled dialog shows the current 500 and keeps X1 at 500.
  QCOMPARE(SetAxis("800", false), QString("500.00"));
  QCOMPARE(Curve->X1(), 500.0);
  // Widening again leaves the end where it was pulled back to.
  QCOMPARE(SetAxis("1000", true), QString("500.00"));
  QCOMPARE(Curve->ParamB(), 500.0);
  QCOMPARE(Curve->X1(), 1000.0);
  QCOMPARE(Form->ImpactDefinitionChart()->BottomAxis()->max(), 1000.0);
  QCOMPARE(Changes.Count, 0);
  // The other editor is independent.
  const TSMFFunction* Assets = Window->Document().AssetsImpact.MyImpactFunction();
  // The assets impact curve and chart keep their own maximum of 1000.
  QCOMPARE(Assets->ParamB(), 1000.0);
  QCOMPARE(Window->AssetsImpactForm()->ImpactDefinitionChart()->BottomAxis()->max(), 1000.0);
}

QTEST_MAIN(TScenarioDialogsTest)
#include "ScenarioDialogs_test.moc"
