// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImpactsForm.h"

#include "ImpactMaxXValueDialog.h"
#include "curves/CurveChartView.h"

#include <QHBoxLayout>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValueAxis>

namespace {

// Each entry becomes one line of the read-only memo, joined with line breaks; the empty entries
// give blank lines.
const char* const HelpLines[] = {"This form allows for the definition of ",
                                 "the relation between excess and ",
                                 "impact.",
                                 "",
                                 "On the bottom axis, the excess ",
                                 "value is given. On the left axis the ",
                                 "percentage of population or assets ",
                                 "at ",
                                 "risk is given.",
                                 "",
                                 "The sliders are used to further ",
                                 "define the relation.",
                                 "",
                                 "The bottom axis (excess-value) can ",
                                 "be changed to cover a wider range ",
                                 "with the 'Axis'-button."};

} // namespace

// The axes start at 0..1000 and 0..100, the same ranges CreateScenarios gives a fresh curve. The
// axis button's parent is the chart and it is not in the layout, so it sits over the chart and is
// placed by OnResized.
TImpactsForm::TImpactsForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("ImpactsForm");
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFixedWidth(185);
  QStringList Lines;
  for (const char* Line : HelpLines)
    Lines << Line;
  Memo1->setPlainText(Lines.join('\n'));

  FChart = new TCurveChartView(this);
  FChart->setObjectName("ImpactDefinitionChart");
  FChart->Series()->setObjectName("ImpactDefinitionSeries");
  QPen Pen = FChart->Series()->pen();
  Pen.setWidth(3);
  FChart->Series()->setPen(Pen);
  FChart->Chart()->setTitle("Percentage at risk");
  FChart->BottomAxis()->setTitleText("Excess pressure");
  FChart->BottomAxis()->setRange(0, 1000);
  FChart->LeftAxis()->setRange(0, 100);
  FChart->LeftAxis()->setTitleText("Percentage [%]");

  ImpactAxisButton = new QPushButton("Axis", FChart);
  ImpactAxisButton->setObjectName("ImpactAxisButton");
  ImpactAxisButton->setFixedSize(75, 25);

  auto* Layout = new QHBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(Memo1);
  Layout->addWidget(FChart, 1);

  connect(ImpactAxisButton, &QPushButton::clicked, this, &TImpactsForm::ImpactAxisButtonClick);
  // Keeps the button 14 px from the left and 31 px above the chart's bottom edge (its own 25 px
  // height plus 6) after each resize.
  FChart->OnResized = [this] { ImpactAxisButton->move(14, FChart->height() - 6 - 25); };
  // The editor is linked to the chart and its series before the mouse handlers below pass events
  // to it.
  FCurveEditor.SetLinkedChart(FChart);
  FCurveEditor.SetLinkedSeries(&FChart->SeriesLink());
  FChart->SetEditor(&FCurveEditor);
  FChart->OnMouseDown = [this](int X, int Y) { FCurveEditor.MouseDown(X, Y); };
  FChart->OnMouseMove = [this](int X, int Y) { FCurveEditor.MouseMove(X, Y); };
  // OnImpactChanged fires once per mouse-up, after the editor has taken the release, and not on
  // each move.
  FChart->OnMouseUp = [this](int X, int Y) {
    FCurveEditor.MouseUp(X, Y);
    if (OnImpactChanged)
      OnImpactChanged(*this);
  };
}

// ShowFunction, CreateScenarios and SetPressureAxisMaxValue use FImpact without a check, so an
// impact must be set here before any of them runs.
void TImpactsForm::SetImpact(TImpactFunction* Impact) {
  FImpact = Impact;
  ShowFunction();
}

void TImpactsForm::ShowFunction() {
  const TSMFFunction* F = Function();
  // The axis is set even when there is no curve; then the series is cleared, but the sliders are
  // still rebuilt.
  FChart->BottomAxis()->setRange(0, FImpact->PressureAxisMaxValue());
  if (F) {
    FChart->Series()->setColor(ToQColor(FImpact->SeriesColor()));
    F->CalculateSeriesValues(FChart->SeriesLink());
  } else {
    FChart->Series()->clear();
  }
  FCurveEditor.CreateSliders();
  FChart->viewport()->update();
}

void TImpactsForm::SetChartTitle(const QString& Title) {
  FChart->Chart()->setTitle(Title);
}

void TImpactsForm::SetAxisTitle(const QString& Title) {
  FChart->LeftAxis()->setTitleText(Title);
}

void TImpactsForm::CreateScenarios(double ParamA, double ParamB, TColor SeriesColor) {
  FImpact->CreateScenarios(ParamA, ParamB, SeriesColor);
  ShowFunction();
}

void TImpactsForm::SetPressureAxisMaxValue(double Value) {
  // The curve ends at the axis, and its end is pulled back within it.
  FCurveEditor.Edit([&] { FImpact->SetPressureAxisMaxValue(Value); });
  // The chart's bottom axis takes the impact's new maximum, then the view is redrawn.
  FChart->BottomAxis()->setRange(0, FImpact->PressureAxisMaxValue());
  FChart->viewport()->update();
}

// Does nothing while no dialog is set in FMaxXValueDialog. The dialog starts at the current
// maximum, and on cancel neither the axis nor OnDialogAccepted is touched.
void TImpactsForm::ImpactAxisButtonClick() {
  TImpactMaxXValueDialog* Dialog = FMaxXValueDialog;
  if (!Dialog)
    return;
  Dialog->SetMaxValue(PressureAxisMaxValue());
  if (Dialog->exec() != QDialog::Accepted)
    return;
  // The axis changes before OnDialogAccepted runs, so handlers see the new maximum.
  SetPressureAxisMaxValue(Dialog->MaxValue());
  if (OnDialogAccepted)
    OnDialogAccepted(*this);
}
