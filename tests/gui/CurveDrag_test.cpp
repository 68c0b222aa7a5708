// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "ShownWindow.h"
#include "app/MainForm.h"
#include "curves/CurveChartView.h"
#include "impacts/ImpactsForm.h"
#include "scenarios/PressuresForm.h"

#include <QLineSeries>
#include <QStackedWidget>
#include <QTabWidget>
#include <QValueAxis>
#include <QtTest>
#include <cmath>

namespace {

// The program's window, sized and shown on the project page with one editor's tab in front.
std::unique_ptr<TForm1> ShowEditor(const char* Tab) {
  // ShowOnTab can fail to show the window at 1000 by 700. In that case a null pointer comes back,
  // and every test checks it with QVERIFY before it reaches any form.
  auto Window = CreateProgramWindows();
  if (!ShowOnTab(*Window, Tab, {1000, 700}))
    return nullptr;
  return Window;
}

// Reads the handle's current X and Y, so call it before a drag moves the handle. After the drag it
// gives the new spot.
QPoint PixelOf(const TCurveChartView* Chart, const TSlider* Handle) {
  return PixelOf(Chart, Handle->XValue(), Handle->YValue());
}

// A press, two moves with the button held, no release.
void PressAndMove(TCurveChartView* Chart, QPoint From, QPoint To,
                  Qt::MouseButton Button = Qt::LeftButton) {
  // The release is left to the caller, so a test can check state while the button is still down.
  // The first test does this: it expects no change event until the release.
  QWidget* View = Chart->viewport();
  QTest::mousePress(View, Button, {}, From);
  QTest::mouseMove(View, (From + To) / 2);
  QTest::mouseMove(View, To);
}

// A move with no button held, as the mouse passes over the chart.
void Hover(TCurveChartView* Chart, QPoint At) {
  // Built by hand with no button and no modifier. sendEvent delivers it at once to the viewport,
  // as a plain pass of the mouse over the chart.
  QWidget* View = Chart->viewport();
  QMouseEvent Move(QEvent::MouseMove, QPointF(At), View->mapToGlobal(QPointF(At)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(View, &Move);
}

void Release(TCurveChartView* Chart, QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
  QTest::mouseRelease(Chart->viewport(), Button, {}, At);
}

// Value per pixel of the chart, to judge how near a drag can come to a target.
double BottomResolution(const TCurveChartView* Chart) {
  // The value span of one pixel step, taken from pixel 100 to 101. fabs keeps the result positive
  // whichever way the axis runs.
  return std::fabs(Chart->BottomPixelToValue(101) - Chart->BottomPixelToValue(100));
}

double LeftResolution(const TCurveChartView* Chart) {
  return std::fabs(Chart->LeftPixelToValue(101) - Chart->LeftPixelToValue(100));
}

} // namespace

class TCurveDragTest : public QObject {
  Q_OBJECT
private slots:
  void DraggingTheBendHandleReshapesTheScenario_data();
  void DraggingTheBendHandleReshapesTheScenario();
  void ClickMissingEveryHandleRaisesOneChange();
  void QuickSecondPressDragsTheHandle();
  void DraggingTheShapeHandleSetsTheExponent();
  void EndHandlesKeepTheirMargins_data();
  void EndHandlesKeepTheirMargins();
};

void TCurveDragTest::DraggingTheBendHandleReshapesTheScenario_data() {
  QTest::addColumn<Qt::MouseButton>("Button");
  QTest::newRow("left button") << Qt::LeftButton;
  QTest::newRow("right button") << Qt::RightButton;
}

// Runs once per data row, once with the left button and once with the right. Both buttons must
// drag the bend handle and leave the axes unzoomed.
void TCurveDragTest::DraggingTheBendHandleReshapesTheScenario() {
  QFETCH(Qt::MouseButton, Button);
  auto Window = ShowEditor("TabSheet2");
  QVERIFY(Window);
  TPressuresForm* Form = Window->PressuresForm();
  TCurveChartView* Chart = Form->PressuresDefinitionChart();
  // A plot wider than 300 pixels keeps one pixel small in value terms, so the one-pixel tolerances
  // below stay tight.
  QVERIFY(Chart->Chart()->plotArea().width() > 300);
  TEventCounter<TPressuresForm> Changes(Form->OnScenarioChanged);
  TSugenoComplementFunction& Curve = Form->CurrentScenario();
  const TSlider* Bend = Form->CurveEditor().MySliderParam();
  // These are the handle's starting values. The drag target (2040, 900) lies left of this spot and
  // above it.
  QCOMPARE(Bend->XValue(), 2059.5);
  QCOMPARE(Bend->YValue(), 800.0);

  const QPoint Target = PixelOf(Chart, 2040, 900);
  PressAndMove(Chart, PixelOf(Chart, Bend), Target, Button);
  // While the button is held, the handle moves but no OnScenarioChanged is raised yet.
  QCOMPARE(Changes.Count, 0);
  // The handle follows the mouse and the curve passes through it.
  QVERIFY(std::fabs(Bend->XValue() - 2040) <= BottomResolution(Chart));
  // Raising the handle from 800 to 900 bends the curve so that SeriesParam becomes positive.
  // SeriesParam starts at -0.5, as the next test shows.
  QVERIFY(std::fabs(Bend->YValue() - 900) <= LeftResolution(Chart));
  QVERIFY(Curve.SeriesParam() > 0);
  QVERIFY(std::fabs(Curve.CalculateYValue(Bend->XValue()) - Bend->YValue()) < 1e-6);
  // Only the bend changes; the end values 700 and 1000 stay where they were.
  QCOMPARE(Curve.Y0(), 700.0);
  QCOMPARE(Curve.Y1(), 1000.0);
  // The line on the chart is the reshaped curve.
  const QPointF Middle = Chart->Series()->at(50);
  // Point 50 of the drawn series must equal the curve's value at the same x exactly. So the line
  // is redrawn from the reshaped curve, not merely moved.
  QCOMPARE(Middle.y(), Curve.CalculateYValue(Middle.x()));

  Release(Chart, Target, Button);
  // The release raises exactly one change for the whole drag.
  QCOMPARE(Changes.Count, 1);
  // No zooming, whatever the button.
  QCOMPARE(Chart->BottomAxis()->min(), 2019.0);
  // These four limits are the chart's starting ranges. A drag with either button must leave them
  // untouched.
  QCOMPARE(Chart->BottomAxis()->max(), 2100.0);
  QCOMPARE(Chart->LeftAxis()->min(), 630.0);
  QCOMPARE(Chart->LeftAxis()->max(), 1100.0);
  // Released: further moves change nothing.
  const double Lambda = Curve.SeriesParam();
  // This move has no button held, so it must not move the handle, the curve or the change count.
  Hover(Chart, PixelOf(Chart, 2080, 720));
  QCOMPARE(Curve.SeriesParam(), Lambda);
  QCOMPARE(Changes.Count, 1);
}

// The press lands on no handle, and the held move then passes over the bend handle. The click
// still raises one change, yet the curve keeps its starting parameters.
void TCurveDragTest::ClickMissingEveryHandleRaisesOneChange() {
  auto Window = ShowEditor("TabSheet2");
  QVERIFY(Window);
  TPressuresForm* Form = Window->PressuresForm();
  TCurveChartView* Chart = Form->PressuresDefinitionChart();
  TEventCounter<TPressuresForm> Changes(Form->OnScenarioChanged);
  const TSugenoComplementFunction& Curve = Form->CurrentScenario();
  // Far from every handle; the moves pass over the bend handle, with and without a button.
  const QPoint Miss = PixelOf(Chart, 2030, 1050);
  // The press is at Miss and the move ends on the bend handle. Only the press decides whether a
  // handle is grabbed.
  PressAndMove(Chart, Miss, PixelOf(Chart, Form->CurveEditor().MySliderParam()));
  Release(Chart, Miss);
  Hover(Chart, PixelOf(Chart, 2030, 1050));
  Hover(Chart, PixelOf(Chart, 2080, 720));
  // The hovers after the release add no change, so the single change comes from the click itself.
  QCOMPARE(Changes.Count, 1);
  QCOMPARE(Curve.SeriesParam(), -0.5);
  QCOMPARE(Curve.Y0(), 700.0);
  QCOMPARE(Curve.Y1(), 1000.0);
  QCOMPARE(Form->CurveEditor().MySliderParam()->YValue(), 800.0);
}

// ClickThenQuickPress leaves the button held on the handle. DragHeldTo then carries it to the
// target.
void TCurveDragTest::QuickSecondPressDragsTheHandle() {
  auto Window = ShowEditor("TabSheet2");
  QVERIFY(Window);
  TPressuresForm* Form = Window->PressuresForm();
  TCurveChartView* Chart = Form->PressuresDefinitionChart();
  TEventCounter<TPressuresForm> Changes(Form->OnScenarioChanged);
  const TSlider* Bend = Form->CurveEditor().MySliderParam();
  const QPoint Handle = PixelOf(Chart, Bend);
  // The second press comes as a double click, and must grab the handle all the same.
  ClickThenQuickPress(Chart->viewport(), Handle, Handle);
  // The first click counts as one change, even though it lands on the handle.
  QCOMPARE(Changes.Count, 1);
  DragHeldTo(Chart->viewport(), PixelOf(Chart, 2040, 900));
  // The drag raises the second change.
  QCOMPARE(Changes.Count, 2);
  // On failure, the reached X is printed, since the double-click path might leave the handle where
  // it was.
  QVERIFY2(std::fabs(Bend->XValue() - 2040) <= BottomResolution(Chart),
           qPrintable(QString::number(Bend->XValue())));
  QVERIFY(std::fabs(Bend->YValue() - 900) <= LeftResolution(Chart));
}

// Works on the population impact curve. ParamA and ParamB are its start and end, and ParamPower is
// its exponent, which the shape handle sets.
void TCurveDragTest::DraggingTheShapeHandleSetsTheExponent() {
  auto Window = ShowEditor("PopulationImpactSheet");
  QVERIFY(Window);
  TImpactsForm* Form = Window->PopulationImpactForm();
  TCurveChartView* Chart = Form->ImpactDefinitionChart();
  QVERIFY(Chart->Chart()->plotArea().width() > 300);
  TEventCounter<TImpactsForm> Changes(Form->OnImpactChanged);
  const TSMFFunction* Curve = Window->Document().PopulationImpact.MyImpactFunction();
  const TSlider* Shape = Form->CurveEditor().MySliderParamPower();
  QCOMPARE(Shape->XValue(), 350.0);

  // Through (350, 50) the exponent is 1.
  QPoint Target = PixelOf(Chart, 350, 50);
  // The target is (350, 50). The existing comment says the exponent there is 1.
  PressAndMove(Chart, PixelOf(Chart, Shape), Target);
  Release(Chart, Target);
  QCOMPARE(Changes.Count, 1);
  // The pixel grid limits how close the drop comes to (350, 50), so the exponent is checked within
  // 0.05 rather than exactly.
  QVERIFY2(std::fabs(Curve->ParamPower() - 1) < 0.05,
           qPrintable(QString::number(Curve->ParamPower())));
  QVERIFY(std::fabs(Curve->CalculateYValue(Shape->XValue()) - Shape->YValue()) < 1e-6);
  // Moving the shape handle leaves the start at 50 and the end at 650.
  QCOMPARE(Curve->ParamA(), 50.0);
  QCOMPARE(Curve->ParamB(), 650.0);

  // Far off the chart the handle stops at 1 % inside start, end, foot and top.
  Target = QPoint(-3000, Chart->viewport()->height() + 3000);
  // The target is 3000 pixels left of the viewport and 3000 below it, so the handle must be
  // clamped.
  PressAndMove(Chart, PixelOf(Chart, Shape), Target);
  Release(Chart, Target);
  QCOMPARE(Changes.Count, 2);
  // The clamped spot is (60, 1). The curve must still pass through it, with a finite, positive
  // exponent.
  QCOMPARE(Shape->XValue(), 60.0);
  QCOMPARE(Shape->YValue(), 1.0);
  QVERIFY(std::isfinite(Curve->ParamPower()) && Curve->ParamPower() > 0);
  QVERIFY(std::fabs(Curve->CalculateYValue(60) - 1) < 1e-6);
  // The other impact curve is untouched.
  QCOMPARE(Window->Document().AssetsImpact.MyImpactFunction()->ParamPower(), 0.2);
}

// Each row drags one end handle far to one side. The rows show the limits: the start stops at 10
// or at 640, ten below the end at 650. The end stops at 990 or at 60, ten above the start at 50.
void TCurveDragTest::EndHandlesKeepTheirMargins_data() {
  QTest::addColumn<bool>("Start");
  QTest::addColumn<bool>("Rightwards");
  QTest::addColumn<double>("ParamA");
  QTest::addColumn<double>("ParamB");
  QTest::newRow("start far left") << true << false << 10.0 << 650.0;
  QTest::newRow("start far right") << true << true << 640.0 << 650.0;
  QTest::newRow("end far right") << false << true << 50.0 << 990.0;
  QTest::newRow("end far left") << false << false << 50.0 << 60.0;
}

void TCurveDragTest::EndHandlesKeepTheirMargins() {
  QFETCH(bool, Start);
  QFETCH(bool, Rightwards);
  auto Window = ShowEditor("PopulationImpactSheet");
  QVERIFY(Window);
  TImpactsForm* Form = Window->PopulationImpactForm();
  TCurveChartView* Chart = Form->ImpactDefinitionChart();
  TEventCounter<TImpactsForm> Changes(Form->OnImpactChanged);
  const TSMFFunction* Curve = Window->Document().PopulationImpact.MyImpactFunction();
  const TSMFCurveEditor& Editor = Form->CurveEditor();
  const TSlider* Handle = Start ? Editor.MySliderParamA() : Editor.MySliderParamB();
  const double HandleY = Handle->YValue();
  const QPoint From = PixelOf(Chart, Handle);
  // The target is also 3000 pixels above the handle. The end handle's Y must still not change, so
  // end handles move only sideways.
  const QPoint Target(Rightwards ? Chart->viewport()->width() + 3000 : -3000, From.y() - 3000);
  PressAndMove(Chart, From, Target);
  Release(Chart, Target);
  QTEST(Curve->ParamA(), "ParamA");
  QTEST(Curve->ParamB(), "ParamB");
  // The handle's X must match the column of the end being dragged, picked by Start.
  QTEST(Handle->XValue(), Start ? "ParamA" : "ParamB");
  QCOMPARE(Handle->YValue(), HandleY);
  // The shape handle slid onto the changed curve.
  const TSlider* Shape = Editor.MySliderParamPower();
  // Moving an end reshapes the curve, and the shape handle must lie on the new curve.
  QVERIFY(std::fabs(Curve->CalculateYValue(Shape->XValue()) - Shape->YValue()) < 1e-6);
  // One drag, one change.
  QCOMPARE(Changes.Count, 1);
}

QTEST_MAIN(TCurveDragTest)
#include "CurveDrag_test.moc"
