// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "app/AppDialogs.h"
#include "app/MainForm.h"
#include "measures/AddMeasureDialog.h"
#include "measures/MeasuresForm.h"
#include "measures/TimeLinesForm.h"
#include "measures/TimelineBar.h"
#include "widgets/NumberEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace {

std::unique_ptr<TForm1> OpenDashboard() {
  auto Window = CreateProgramWindows();
  Window->findChild<QStackedWidget*>("PageControl2")->setCurrentIndex(1);
  Window->resize(1200, 900);
  Window->show();
  return Window;
}

// Everything the dialog shows when it opens.
struct TDialogView {
  // Caption of the dialog's measure, as it reads when the dialog opens.
  QString Caption;
  TColor Color = 0;
  int Begin = 0, End = 0, CoBenefits = 0;
  double Coping = 0, Reduction = 0, Decrease = 0, Investment = 0, Operational = 0;
  // Only the labels with non-empty text, so that unit suffixes can be looked up with contains().
  QStringList Labels;
  bool OkEnabled = false;
};

// Takes a snapshot of every preset while the dialog is still open inside the modal script, so that
// the comparisons can run in the test function after RunAddMeasure has closed the dialog.
TDialogView ViewOf(TAddMeasureDialog* Dialog) {
  TDialogView V;
  V.Caption = Dialog->MeasureCaption();
  V.Color = Dialog->MeasureColor();
  V.Begin = Dialog->BeginYear();
  V.End = Dialog->EndYear();
  V.CoBenefits = Dialog->CoBenefits();
  V.Coping = Dialog->CopingCapacity();
  V.Reduction = Dialog->ReductionSensitivity();
  V.Decrease = Dialog->DecreaseHazard();
  V.Investment = Dialog->Investment();
  V.Operational = Dialog->Operational();
  // Collects the labels of the whole dialog, in findChildren order; a label with empty text adds
  // nothing.
  for (QLabel* Label : Dialog->findChildren<QLabel*>())
    if (!Label->text().isEmpty())
      V.Labels << Label->text();
  // The OK button's enabled state is part of the view, because a preset that leaves the begin year
  // at or after the end year would disable it.
  V.OkEnabled = Dialog->findChild<QPushButton*>("OKButton")->isEnabled();
  return V;
}

// Types over a field of the dialog, as a user would.
void TypeOverField(TAddMeasureDialog* Dialog, const char* Name, const QString& Text) {
  // The field is looked up by object name, so a renamed widget fails here with its name in the
  // message.
  QWidget* Field = Dialog->findChild<QWidget*>(Name);
  QVERIFY2(Field, Name);
  // Selecting all first makes the typed keys replace the field's text rather than be inserted into
  // it; a widget that is neither spin box nor line edit gets the keys at its current cursor.
  if (auto* Spin = qobject_cast<QSpinBox*>(Field))
    Spin->selectAll();
  else if (auto* Line = qobject_cast<QLineEdit*>(Field))
    Line->selectAll();
  QTest::keyClicks(Field, Text);
}

// Opens the dialog with the measures "Add" button; Answer looks at it and fills it in,
// then OK (only when it is enabled) or Cancel closes it.
void RunAddMeasure(TForm1& Window, bool Ok, std::function<void(TAddMeasureDialog*)> Answer) {
  // The handler ignores any modal widget other than the shared add-measure dialog by returning
  // false, and returns true once it has clicked a button.
  TModalScript Script({[Ok, Answer](QWidget* Widget) {
    auto* Dialog = qobject_cast<TAddMeasureDialog*>(Widget);
    if (!Dialog || Dialog != AppDialogs().AddMeasureDialog)
      return false;
    // Answer may be empty, as in the plain OK runs of OkAppendsTheMeasureAndMakesItCurrent; then
    // the presets are taken unchanged.
    if (Answer)
      Answer(Dialog);
    QTest::mouseClick(Dialog->findChild<QPushButton*>(Ok ? "OKButton" : "CancelButton"),
                      Qt::LeftButton);
    return true;
  }});
  // The click opens the dialog modally, and the script answers it while that dialog runs; Finish
  // is only checked once the click has returned.
  Window.MeasuresForm()->findChild<QPushButton*>("Button1")->click();
  QVERIFY(Script.Finish());
}

// The list of whichever alternative is current in the document, read again at each call, so it
// reflects measures added since the last call.
const TMeasureList& Measures(TForm1& Window) {
  return Window.Document().Measures.AlternativeMeasureListAtIndex(
      Window.Document().Measures.CurrentAlternativeIndex());
}

} // namespace

class TAddMeasureTest : public QObject {
  Q_OBJECT
private slots:
  void DialogIsPresetFromTheCase_data();
  void DialogIsPresetFromTheCase();
  void OkOnlyWhileTheBeginIsBeforeTheEnd();
  void CancelAddsNothing();
  void OkAppendsTheMeasureAndMakesItCurrent();
  void SecondUseKeepsTheCostsAndPresetsTheRest();
};

// End is the midpoint year, rounded down: (2019 + 2100) / 2 = 2059.5 gives 2059, (2020 + 2030) / 2
// gives 2025 and (2030 + 2035) / 2 = 2032.5 gives 2032.
void TAddMeasureTest::DialogIsPresetFromTheCase_data() {
  QTest::addColumn<int>("First");
  QTest::addColumn<int>("Last");
  QTest::addColumn<double>("Range");
  QTest::addColumn<int>("End");

  QTest::newRow("default case") << 2019 << 2100 << 1000.0 << 2059;
  QTest::newRow("even span") << 2020 << 2030 << 250.0 << 2025;
  QTest::newRow("shortest span") << 2030 << 2035 << 0.5 << 2032;
}

void TAddMeasureTest::DialogIsPresetFromTheCase() {
  QFETCH(int, First);
  QFETCH(int, Last);
  QFETCH(double, Range);
  QFETCH(int, End);

  auto Window = OpenDashboard();
  TCaseSettings& Case = Window->Document().CaseInfo;
  // The years, range and units go into the case settings first; ApplyCaseSettings then carries
  // them into the window, as the FirstYear and LastYear checks confirm.
  Case.SetYears(First, Last);
  Case.SetPressureRangeValue(Range);
  Case.SetPressureUnits("[m3/s]");
  Case.SetCostUnits("[kEUR]");
  Window->ApplyCaseSettings();
  QCOMPARE(Window->FirstYear(), First);
  QCOMPARE(Window->LastYear(), Last);
  // Leftovers of an earlier use that the presets must replace.
  TAddMeasureDialog* Shared = AppDialogs().AddMeasureDialog;
  Shared->SetMeasureCaption("Old");
  Shared->SetDecreaseHazard(7);
  Shared->SetReductionSensitivity(8);
  Shared->SetCoBenefits(4);
  // Both the shared generator and a local one are seeded with 11, so the local one's first Next()
  // is the colour the dialog should draw when it opens.
  RandomColors().Seed(11);
  TRandomColorGenerator Expected(11);

  TDialogView View;
  bool Modal = false;
  // Cancel is pressed after the snapshot, so the run adds no measure.
  RunAddMeasure(*Window, false, [&](TAddMeasureDialog* Dialog) {
    View = ViewOf(Dialog);
    Modal = Dialog->isModal();
  });

  QVERIFY(Modal);
  QCOMPARE(View.Caption, QString("New Measure"));
  // The coping capacity preset is half the pressure range: 1000 gives 500, 250 gives 125 and 0.5
  // gives 0.25.
  QCOMPARE(View.Coping, Range / 2);
  QCOMPARE(View.Decrease, 0.0);
  QCOMPARE(View.Reduction, 0.0);
  QCOMPARE(View.Begin, First);
  QCOMPARE(View.End, End);
  QCOMPARE(View.CoBenefits, 0);
  QCOMPARE(View.Color, Expected.Next());
  QVERIFY(View.OkEnabled);
  // Each expected label carries the pressure or cost units set above, so the labels are rebuilt
  // from the case on opening.
  for (const char* Label : {"Coping capacity [m3/s]", "Decrease hazard [m3/s]",
                            "Enter investment costs for the measure [kEUR]",
                            "Enter operational (yearly) costs for the measure [kEUR]"})
    QVERIFY2(View.Labels.contains(Label), qPrintable(View.Labels.join(" | ")));
}

void TAddMeasureTest::OkOnlyWhileTheBeginIsBeforeTheEnd() {
  struct TCase {
    QString Begin, End;
    bool Enabled;
  };
  // Begin must be strictly before end: equal years and a begin after the end disable OK. The cases
  // are typed one after the other into the same open dialog.
  const QList<TCase> Cases = {{"2030", "2030", false},
                              {"2031", "2030", false},
                              {"2029", "2030", true},
                              {"2040", "2100", true},
                              {"2101", "2100", false}};
  auto Window = OpenDashboard();
  // Mismatches are collected rather than failed at once, so that one run reports every wrong case.
  QStringList Wrong;
  // Stays -1 if the handler never ran; 0 means the dialog was still visible after the click and
  // Enter, 1 that it had closed.
  int Accepted = -1;
  RunAddMeasure(*Window, false, [&](TAddMeasureDialog* Dialog) {
    auto* Ok = Dialog->findChild<QPushButton*>("OKButton");
    for (const TCase& Case : Cases) {
      TypeOverField(Dialog, "FirstYearEdit", Case.Begin);
      TypeOverField(Dialog, "LastYearEdit", Case.End);
      if (Ok->isEnabled() != Case.Enabled)
        Wrong << Case.Begin + ".." + Case.End;
    }
    // Neither a click on the disabled button nor Enter closes the dialog.
    QTest::mouseClick(Ok, Qt::LeftButton);
    QTest::keyClick(Dialog, Qt::Key_Return);
    Accepted = Dialog->isVisible() ? 0 : 1;
  });
  QCOMPARE(Wrong, QStringList());
  QCOMPARE(Accepted, 0);
  QVERIFY(Measures(*Window).empty());
}

void TAddMeasureTest::CancelAddsNothing() {
  auto Window = OpenDashboard();
  TMeasure Kept;
  Kept.SetMeasureCaption("Kept");
  // A copy of Kept is handed to the time lines form; selecting -1 afterwards leaves no current
  // measure, which Cancel must not change.
  auto First = std::make_unique<TMeasure>(Kept);
  Window->TimeLinesForm()->AddNewMeasure(std::move(First));
  Window->Session().SelectMeasure(-1);

  RunAddMeasure(*Window, false, [](TAddMeasureDialog* Dialog) {
    TypeOverField(Dialog, "MeasureCaptionEdit", "Dropped");
  });

  QCOMPARE(Measures(*Window).size(), size_t(1));
  QCOMPARE(Window->TimeLinesForm()->TimeLines().size(), 1);
  QCOMPARE(Window->CurrentMeasure(), nullptr);
  QCOMPARE(Window->MeasuresForm()->PropertiesGrid()->item(TMeasuresForm::RowName, 1)->text(),
           QString("[none]"));
}

void TAddMeasureTest::OkAppendsTheMeasureAndMakesItCurrent() {
  QStringList CurrentLog;
  auto Window = OpenDashboard();
  // The window must be exposed before the bars' geometry and visibility are compared further down.
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  auto Previous = Window->TimeLinesForm()->OnCurrentMeasureChanged;
  // The new handler logs each change and then calls the one it replaced, so the form's own
  // reaction to a change of current measure still happens.
  Window->TimeLinesForm()->OnCurrentMeasureChanged = [&CurrentLog, Previous](TTimeLinesForm& Sender,
                                                                             TMeasure* Measure) {
    CurrentLog << QString::fromStdString(Measure ? Measure->MeasureCaption() : "none");
    if (Previous)
      Previous(Sender, Measure);
  };
  // Two measures with default presets come first, so the typed one is the third, and the log is
  // cleared so that only its notifications count.
  RunAddMeasure(*Window, true, {});
  RunAddMeasure(*Window, true, {});
  CurrentLog.clear();

  RunAddMeasure(*Window, true, [](TAddMeasureDialog* Dialog) {
    TypeOverField(Dialog, "MeasureCaptionEdit", "Raise the dike");
    Dialog->SetMeasureColor(RGBColor(12, 34, 56));
    TypeOverField(Dialog, "FirstYearEdit", "2025");
    TypeOverField(Dialog, "LastYearEdit", "2040");
    TypeOverField(Dialog, "CopingCapacityEdit", "250.5");
    TypeOverField(Dialog, "ReductionSensitivityEdit", "12.25");
    TypeOverField(Dialog, "DecreaseHazardEdit", "-3.5");
    TypeOverField(Dialog, "InvestmentEdit", "1500");
    TypeOverField(Dialog, "OperationalEdit", "12.5");
    TypeOverField(Dialog, "CoBenefitsEdit", "3");
  });

  const TMeasureList& List = Measures(*Window);
  QCOMPARE(List.size(), size_t(3));
  const TMeasure& M = *List.back();
  QCOMPARE(M.MeasureCaption(), std::string("Raise the dike"));
  QCOMPARE(M.MeasureColor(), RGBColor(12, 34, 56));
  QCOMPARE(M.MeasureBeginYear(), 2025);
  QCOMPARE(M.MeasureEndYear(), 2040);
  QCOMPARE(M.MeasureCopingCapacity(), 250.5);
  QCOMPARE(M.MeasureReductionSensitivity(), 12.25);
  QCOMPARE(M.MeasureDecreaseHazard(), -3.5);
  QCOMPARE(M.MeasureInvestmentCosts(), 1500.0);
  QCOMPARE(M.MeasureOperationCosts(), 12.5);
  QCOMPARE(M.MeasureCoBenefits(), 3);
  QVERIFY(M.MeasureActive());

  TTimeLinesForm* TimeLines = Window->TimeLinesForm();
  QCOMPARE(Window->CurrentMeasure(), List.back().get());
  // Exactly one change of current measure is expected for the third addition.
  QCOMPARE(CurrentLog, QStringList({"Raise the dike"}));
  // Lets pending layout events run, so the bars have their final geometry before it is compared.
  QCoreApplication::processEvents();
  QList<TTimelineBar*> Bars = TimeLines->TimeLines();
  QCOMPARE(Bars.size(), 3);
  TTimelineBar* Bar = TimeLines->TimeLineOf(&M);
  QVERIFY(Bar);
  for (TTimelineBar* Other : Bars) {
    QVERIFY(Other->isVisible());
    if (Other != Bar) {
      // Every earlier bar lies wholly above the new one, so the new bar was placed below the
      // others.
      QVERIFY(Other->geometry().bottom() < Bar->geometry().top());
      QCOMPARE(Other->BorderColor(), QColor(192, 192, 192));
      QCOMPARE(Other->BorderWidth(), 1);
    }
  }
  QCOMPARE(Bar->BorderColor(), QColor(255, 0, 0));
  QCOMPARE(Bar->BorderWidth(), 2);
  QCOMPARE(Bar->Caption(), QString("Raise the dike"));
  QCOMPARE(Bar->SectionColor(), QColor(12, 34, 56));
  QCOMPARE(Bar->SectionStart(), 2025.0);
  // The section ends at 2041 for an end year of 2040: the bar covers the whole of its last year.
  QCOMPARE(Bar->SectionEnd(), 2041.0);
  QTableWidget* Grid = Window->MeasuresForm()->PropertiesGrid();
  QVERIFY(Grid->isEnabled());
  QCOMPARE(Grid->item(TMeasuresForm::RowName, 1)->text(), QString("Raise the dike"));
  QCOMPARE(Grid->item(TMeasuresForm::RowEndYear, 1)->text(), QString("2040"));
}

void TAddMeasureTest::SecondUseKeepsTheCostsAndPresetsTheRest() {
  auto Window = OpenDashboard();
  RandomColors().Seed(5);
  // Two draws from a generator seeded like the shared one give the colours of the first and the
  // second opening; the first opening draws its colour even though it is then overwritten by
  // SetMeasureColor.
  TRandomColorGenerator Expected(5);
  const TColor FirstColor = Expected.Next();
  const TColor SecondColor = Expected.Next();

  TDialogView First;
  RunAddMeasure(*Window, true, [&](TAddMeasureDialog* Dialog) {
    First = ViewOf(Dialog);
    TypeOverField(Dialog, "MeasureCaptionEdit", "Dike");
    TypeOverField(Dialog, "FirstYearEdit", "2030");
    TypeOverField(Dialog, "LastYearEdit", "2090");
    TypeOverField(Dialog, "CopingCapacityEdit", "90");
    TypeOverField(Dialog, "ReductionSensitivityEdit", "5");
    TypeOverField(Dialog, "DecreaseHazardEdit", "6");
    TypeOverField(Dialog, "InvestmentEdit", "1234.5");
    TypeOverField(Dialog, "OperationalEdit", "67.25");
    TypeOverField(Dialog, "CoBenefitsEdit", "-2");
    Dialog->SetMeasureColor(RGBColor(1, 2, 3));
  });
  // Units changed between the uses reach the labels.
  Window->Document().CaseInfo.SetCostUnits("[MEUR]");

  TDialogView Second;
  RunAddMeasure(*Window, false, [&](TAddMeasureDialog* Dialog) { Second = ViewOf(Dialog); });

  QCOMPARE(First.Color, FirstColor);
  QCOMPARE(Second.Color, SecondColor);
  QVERIFY(Second.Color != First.Color);
  QCOMPARE(Second.Investment, 1234.5);
  QCOMPARE(Second.Operational, 67.25);
  QCOMPARE(Second.Caption, QString("New Measure"));
  // The years and coping capacity fall back to the presets of the default case, 2019, 2059 and
  // 1000 / 2, while the two costs keep what was typed before.
  QCOMPARE(Second.Begin, 2019);
  QCOMPARE(Second.End, 2059);
  QCOMPARE(Second.Coping, 500.0);
  QCOMPARE(Second.Reduction, 0.0);
  QCOMPARE(Second.Decrease, 0.0);
  QCOMPARE(Second.CoBenefits, 0);
  QVERIFY(Second.Labels.contains("Enter investment costs for the measure [MEUR]"));
  // The second run was cancelled, so only the first measure exists, with the cost typed into it.
  QCOMPARE(Measures(*Window).size(), size_t(1));
  QCOMPARE(Measures(*Window).front()->MeasureInvestmentCosts(), 1234.5);
}

QTEST_MAIN(TAddMeasureTest)
#include "AddMeasure_test.moc"
