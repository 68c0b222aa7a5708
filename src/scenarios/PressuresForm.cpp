#include "PressuresForm.h"

#include "PressuresValueDialog.h"
#include "ScenarioLeftAxisDialog.h"
#include "app/AppDialogs.h"
#include "curves/CurveChartView.h"

#include <QLineSeries>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

TPressuresForm::TPressuresForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("PressuresForm");
  FChart = new TCurveChartView(this);
  FChart->setObjectName("PressuresDefinitionChart");
  FChart->Series()->setObjectName("PressuresDefinitionSeries");
  FChart->Series()->setColor(QColor(255, 128, 64));
  QPen Pen = FChart->Series()->pen();
  Pen.setWidth(3);
  FChart->Series()->setPen(Pen);
  FChart->BottomAxis()->setTitleText("Year");
  FChart->BottomAxis()->setLabelFormat("%.0f");
  FChart->BottomAxis()->setRange(2019, 2100);
  FChart->LeftAxis()->setRange(10, 457.5);

  AxisButton = new QPushButton("Axis", FChart);
  AxisButton->setObjectName("AxisButton");
  AxisButton->setFixedSize(75, 25);
  Button1 = new QPushButton("Values", FChart);
  Button1->setObjectName("Button1");
  Button1->setFixedSize(75, 25);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(FChart);

  connect(AxisButton, &QPushButton::clicked, this, &TPressuresForm::AxisButtonClick);
  connect(Button1, &QPushButton::clicked, this, &TPressuresForm::Button1Click);
  FChart->OnResized = [this] { PlaceButtons(); };
  FChart->OnMouseDown = [this](int X, int Y) {
    if (FScenario)
      CurrentScenario().MouseDown(X, Y);
  };
  FChart->OnMouseMove = [this](int X, int Y) {
    if (FScenario)
      CurrentScenario().MouseMove(X, Y);
  };
  FChart->OnMouseUp = [this](int X, int Y) {
    if (FScenario)
      CurrentScenario().MouseUp(X, Y);
    if (OnScenarioChanged)
      OnScenarioChanged(*this);
  };
}

void TPressuresForm::PlaceButtons() {
  const int Top = FChart->height() - 12 - 25;
  AxisButton->move(14, Top);
  Button1->move(96, Top);
}

void TPressuresForm::SetScenario(TPressureScenario* Scenario) {
  FScenario = Scenario;
  TSugenoComplementFunction& Curve = CurrentScenario();
  Curve.SetLinkedChart(FChart);
  Curve.SetLinkedSeries(&FChart->SeriesLink());
  FChart->SetCurve(&Curve);
  ShowScenario();
}

void TPressuresForm::ShowScenario() {
  TSugenoComplementFunction& Curve = CurrentScenario();
  SetFirstYear(FScenario->FirstYear());
  SetLastYear(FScenario->LastYear());
  ShowPressureAxis();
  Curve.CalculateSeriesValues(FChart->SeriesLink());
  Curve.CreateSliders();
  FChart->viewport()->update();
}

void TPressuresForm::SetFirstYear(int Value) {
  FScenario->SetFirstYear(Value);
  SetYearAxisRange(FChart->BottomAxis(), Value, FScenario->LastYear());
}

void TPressuresForm::SetLastYear(int Value) {
  FScenario->SetLastYear(Value);
  SetYearAxisRange(FChart->BottomAxis(), FScenario->FirstYear(), Value);
}

void TPressuresForm::SetPressureLabel(const QString& Label) {
  FChart->LeftAxis()->setTitleVisible(!Label.trimmed().isEmpty());
  FChart->LeftAxis()->setTitleText(Label);
}

void TPressuresForm::ShowPressureAxis() {
  // Set as one range: a new minimum beyond the old maximum must be accepted too.
  const double Min = FScenario->PressureAxisMinValue();
  const double Max = FScenario->PressureAxisMaxValue();
  FChart->LeftAxis()->setRange(std::min(Min, Max), std::max(Min, Max));
}

void TPressuresForm::AddDefaultScenario() {
  FScenario->AddDefaultScenario();
  ShowPressureAxis();
  FChart->viewport()->update();
}

void TPressuresForm::Button1Click() {
  TPressuresValueDialog* Dialog = AppDialogs().PressuresValueDialog;
  TSugenoComplementFunction& Curve = CurrentScenario();
  const int Middle = static_cast<int>((static_cast<long long>(FirstYear()) + LastYear()) / 2);
  Dialog->SetFirstYear(FirstYear());
  Dialog->SetLastYear(LastYear());
  Dialog->SetAdjustYAxis(true);
  Dialog->SetValue1(Curve.Y0());
  Dialog->SetValue2(Curve.CalculateYValue(Middle));
  Dialog->SetValue3(Curve.Y1());
  if (Dialog->exec() != QDialog::Accepted)
    return;
  Curve.SetY0(Dialog->Value1());
  Curve.SetY1(Dialog->Value3());
  Curve.SetSeriesParam(Curve.CalculateParam(Middle, Dialog->Value2()));
  if (Dialog->AdjustYAxis()) {
    FScenario->FitPressureAxisToScenario();
    ShowPressureAxis();
  }
  Curve.CreateSliders();
  FChart->viewport()->update();
  if (OnDialogAccepted)
    OnDialogAccepted(*this);
}

void TPressuresForm::AxisButtonClick() {
  TScenarioLeftAxisDialog* Dialog = AppDialogs().ScenarioLeftAxisDialog;
  const TSugenoComplementFunction& Curve = CurrentScenario();
  Dialog->SetMinValue(FScenario->PressureAxisMinValue());
  Dialog->SetMaxValue(FScenario->PressureAxisMaxValue());
  Dialog->SetLinkedSeriesMinValue(std::min(Curve.Y0(), Curve.Y1()));
  Dialog->SetLinkedSeriesMaxValue(std::max(Curve.Y0(), Curve.Y1()));
  if (Dialog->exec() != QDialog::Accepted)
    return;
  FScenario->SetPressureAxisRange(Dialog->MinValue(), Dialog->MaxValue());
  ShowPressureAxis();
  FChart->viewport()->update();
  if (OnDialogAccepted)
    OnDialogAccepted(*this);
}
