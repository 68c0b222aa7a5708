// SPDX-License-Identifier: GPL-3.0-or-later
#include "PressuresForm.h"

#include "PressuresValueDialog.h"
#include "ScenarioLeftAxisDialog.h"
#include "SeriesValuesDialog.h"
#include "curves/CurveChartView.h"
#include "curves/FiniteSeries.h"
#include "formats/OneLine.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

// Edits the pressure scenarios of a TPressureScenario that SetScenario hands in and that every
// other method reads through: a bar above the chart picks, adds, renames, recolours, deletes and
// converts scenarios, while the chart shows the current one as a thick line that the curve editor
// drags, marks its yearly values, and draws the others as thin lines. Each bar command changes the
// model, redraws through ShowScenario and then calls ScenarioCommandDone, which runs
// OnScenariosEdited and OnScenarioChanged with a step text readable from FScenarioStep. The Values
// and Axis buttons float over the chart's bottom-left corner and open dialogs held in
// FValuesDialog and FAxisDialog, doing nothing while these are unset.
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
  FPointMarks = new QScatterSeries;
  FPointMarks->setObjectName("SeriesPointsSeries");
  FPointMarks->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  FPointMarks->setMarkerSize(11);
  // Hollow, so that they stand out on the line of their own colour.
  FPointMarks->setBrush(Qt::white);
  // The marks share the chart's axes; a series must be in the chart before attachAxis can tie it
  // to them.
  FChart->Chart()->addSeries(FPointMarks);
  FPointMarks->attachAxis(FChart->BottomAxis());
  FPointMarks->attachAxis(FChart->LeftAxis());

  // Children of the chart view, not of the layout, so they float over the plot; PlaceButtons moves
  // them on each resize.
  AxisButton = new QPushButton("Axis", FChart);
  AxisButton->setObjectName("AxisButton");
  AxisButton->setFixedSize(75, 25);
  Button1 = new QPushButton("Values", FChart);
  Button1->setObjectName("Button1");
  Button1->setFixedSize(75, 25);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  // Above the chart, so that it hides nothing of it.
  Layout->addWidget(BuildScenarioBar());
  Layout->addWidget(FChart, 1);

  connect(AxisButton, &QPushButton::clicked, this, &TPressuresForm::AxisButtonClick);
  connect(Button1, &QPushButton::clicked, this, &TPressuresForm::Button1Click);
  FChart->OnResized = [this] { PlaceButtons(); };
  // The editor, chart and series are linked both ways before the mouse handlers forward to the
  // editor.
  FCurveEditor.SetLinkedChart(FChart);
  FCurveEditor.SetLinkedSeries(&FChart->SeriesLink());
  FChart->SetEditor(&FCurveEditor);
  FChart->OnMouseDown = [this](int X, int Y) { FCurveEditor.MouseDown(X, Y); };
  FChart->OnMouseMove = [this](int X, int Y) { FCurveEditor.MouseMove(X, Y); };
  // Only the release reports a change, so a whole drag gives one OnScenarioChanged.
  FChart->OnMouseUp = [this](int X, int Y) {
    FCurveEditor.MouseUp(X, Y);
    if (OnScenarioChanged)
      OnScenarioChanged(*this);
  };
}

void TPressuresForm::PlaceButtons() {
  // 12 px above the bottom edge for 25-px buttons: a 400-px-high view puts their tops at 363;
  // Button1 sits 7 px right of AxisButton's 75-px width.
  const int Top = FChart->height() - 12 - 25;
  AxisButton->move(14, Top);
  Button1->move(96, Top);
}

QWidget* TPressuresForm::BuildScenarioBar() {
  auto* Bar = new QWidget(this);
  Bar->setObjectName("ScenarioBar");
  auto* Row = new QHBoxLayout(Bar);
  Row->setContentsMargins(8, 6, 8, 2);
  Row->setSpacing(6);
  Row->addWidget(new QLabel("Scenario", Bar));
  ScenarioComboBox = new QComboBox(Bar);
  ScenarioComboBox->setObjectName("ScenarioComboBox");
  ScenarioComboBox->setMinimumWidth(200);
  ScenarioComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  Row->addWidget(ScenarioComboBox);
  auto AddButton = [&](const QString& Caption, const QString& Name) {
    auto* Button = new QPushButton(Caption, Bar);
    Button->setObjectName(Name);
    Row->addWidget(Button);
    return Button;
  };
  AddScenarioButton = AddButton("Add", "AddScenarioButton");
  RenameScenarioButton = AddButton("Rename", "RenameScenarioButton");
  // No caption: ShowScenarioBar gives it a swatch of the current scenario's colour as its icon.
  ScenarioColorButton = AddButton(QString(), "ScenarioColorButton");
  ScenarioColorButton->setToolTip("Colour of the scenario");
  ScenarioColorButton->setFixedWidth(40);
  DeleteScenarioButton = AddButton("Delete", "DeleteScenarioButton");
  Row->addSpacing(18);
  Row->addWidget(new QLabel("Given as", Bar));
  ScenarioKindComboBox = new QComboBox(Bar);
  ScenarioKindComboBox->setObjectName("ScenarioKindComboBox");
  // The item order matters: index 1 is read as yearly values by ShowScenarioBar and
  // ScenarioKindComboBoxChange.
  ScenarioKindComboBox->addItems({"Curve", "Yearly values"});
  ScenarioKindComboBox->setToolTip("A curve shaped by its handles, or a value for each year "
                                   "given as a table");
  Row->addWidget(ScenarioKindComboBox);
  Row->addStretch(1);

  // activated fires only on a user's choice, not when ShowScenarioBar sets the index.
  connect(ScenarioComboBox, &QComboBox::activated, this, &TPressuresForm::ScenarioComboBoxChange);
  connect(AddScenarioButton, &QPushButton::clicked, this, &TPressuresForm::AddScenarioButtonClick);
  connect(RenameScenarioButton, &QPushButton::clicked, this,
          &TPressuresForm::RenameScenarioButtonClick);
  connect(ScenarioColorButton, &QPushButton::clicked, this,
          &TPressuresForm::ScenarioColorButtonClick);
  connect(DeleteScenarioButton, &QPushButton::clicked, this,
          &TPressuresForm::DeleteScenarioButtonClick);
  connect(ScenarioKindComboBox, &QComboBox::activated, this,
          &TPressuresForm::ScenarioKindComboBoxChange);
  return Bar;
}

void TPressuresForm::SetScenario(TPressureScenario* Scenario) {
  // Every other method reads through FScenario, so this must come first.
  FScenario = Scenario;
  ShowScenario();
}

void TPressuresForm::ShowScenario() {
  QPen Pen = FChart->Series()->pen();
  Pen.setColor(ToQColor(FScenario->ScenarioColor(FScenario->CurrentScenarioIndex())));
  FChart->Series()->setPen(Pen);
  // Years and axis come before the series values, as yearly values are drawn over every year from
  // the first to the last.
  SetFirstYear(FScenario->FirstYear());
  SetLastYear(FScenario->LastYear());
  ShowPressureAxis();
  FScenario->CalculateSeriesValues(FScenario->CurrentScenarioIndex(), FChart->SeriesLink());
  ShowPointMarks();
  // None for yearly values: the editor then has no curve.
  FCurveEditor.CreateSliders();
  ShowOtherScenarios();
  ShowScenarioBar();
  FChart->viewport()->update();
}

void TPressuresForm::ShowScenarioBar() {
  // Refilling the box would otherwise emit its change signals.
  const QSignalBlocker Blocker(ScenarioComboBox);
  ScenarioComboBox->clear();
  for (int S = 0; S < FScenario->ScenarioCount(); ++S)
    ScenarioComboBox->addItem(ScenarioText(S));
  // Box items follow the model's order, so the current index maps straight across.
  ScenarioComboBox->setCurrentIndex(FScenario->CurrentScenarioIndex());
  QPixmap Swatch(20, 14);
  Swatch.fill(ToQColor(FScenario->ScenarioColor(FScenario->CurrentScenarioIndex())));
  ScenarioColorButton->setIcon(QIcon(Swatch));
  ScenarioColorButton->setIconSize(Swatch.size());
  // Matches DeleteScenario, which refuses to remove the last scenario.
  DeleteScenarioButton->setEnabled(FScenario->ScenarioCount() > 1);
  const bool Yearly = FScenario->IsSeriesScenario(FScenario->CurrentScenarioIndex());
  ScenarioKindComboBox->setCurrentIndex(Yearly ? 1 : 0);
  Button1->setText(Yearly ? "Values..." : "Values");
  Button1->setToolTip(Yearly ? "The table of yearly values"
                             : "The values in the first, the "
                               "middle and the last year");
}

void TPressuresForm::ShowPointMarks() {
  const int Index = FScenario->CurrentScenarioIndex();
  QList<QPointF> Marks;
  // Only yearly values get marks, and only those from the first year to the last; a curve scenario
  // gets an empty list, clearing marks left by the previous one.
  if (FScenario->IsSeriesScenario(Index)) {
    const TSeriesPoints& Points = FScenario->ScenarioSeries(Index);
    for (std::size_t I = 0; I < Points.Years.size(); ++I)
      if (Points.Years[I] >= FScenario->FirstYear() && Points.Years[I] <= FScenario->LastYear())
        Marks.append(QPointF(Points.Years[I], Points.Values[I]));
  }
  // The ring's pen takes the scenario's colour, so it changes along with the line.
  FPointMarks->setPen(QPen(ToQColor(FScenario->ScenarioColor(Index)), 2.5));
  ReplaceFinite(FPointMarks, std::move(Marks));
}

void TPressuresForm::ShowOtherScenarios() {
  // The pool of thin lines is trimmed from the end or grown to one per scenario besides the
  // current, so series are reused rather than rebuilt on each redraw.
  const std::size_t Others = static_cast<std::size_t>(FScenario->ScenarioCount() - 1);
  while (FOtherSeries.size() > Others) {
    FChart->Chart()->removeSeries(FOtherSeries.back());
    delete FOtherSeries.back();
    FOtherSeries.pop_back();
  }
  while (FOtherSeries.size() < Others) {
    auto* Series = new QLineSeries;
    Series->setObjectName("OtherScenarioSeries");
    FChart->Chart()->addSeries(Series);
    Series->attachAxis(FChart->BottomAxis());
    Series->attachAxis(FChart->LeftAxis());
    FOtherSeries.push_back(Series);
  }
  std::size_t Next = 0;
  // Lines fill in list order skipping the current: with four scenarios and the second current,
  // scenarios 0, 2 and 3 go to pool slots 0, 1 and 2.
  for (int S = 0; S < FScenario->ScenarioCount(); ++S) {
    if (S == FScenario->CurrentScenarioIndex())
      continue;
    QLineSeries* Series = FOtherSeries[Next++];
    QPen Pen(ToQColor(FScenario->ScenarioColor(S)));
    Pen.setWidth(1);
    Series->setPen(Pen);
    Series->setName(ScenarioText(S));
    TQtLineSeries Link(Series);
    FScenario->CalculateSeriesValues(S, Link);
  }
}

void TPressuresForm::SetCurrentScenarioIndex(int Index) {
  // Out-of-range indices are ignored here too; a valid choice refits the pressure axis to the
  // newly current scenario, so switching replaces a manually set axis range.
  if (Index < 0 || Index >= FScenario->ScenarioCount())
    return;
  FScenario->SetCurrentScenarioIndex(Index);
  FScenario->FitPressureAxisToScenario();
  ShowScenario();
}

void TPressuresForm::ScenarioCommandDone(const QString& Step) {
  // FScenarioStep names the step only while the two callbacks run, edits first and then change; it
  // is empty again afterwards.
  FScenarioStep = Step;
  if (OnScenariosEdited)
    OnScenariosEdited(*this);
  if (OnScenarioChanged)
    OnScenarioChanged(*this);
  FScenarioStep.clear();
}

QString TPressuresForm::ScenarioText(int Index) const {
  return QString::fromStdString(NameOnOneLine(FScenario->ScenarioName(Index)));
}

QString TPressuresForm::ScenarioQuoted(int Index) const {
  return "'" + ScenarioText(Index) + "'";
}

// Returns nullopt on cancel; an accepted empty name comes back as is, which Add rejects and Rename
// keeps.
std::optional<QString> TPressuresForm::AskScenarioName(const QString& Title,
                                                       const QString& Proposal) {
  QInputDialog Prompt(this);
  Prompt.setObjectName("ScenarioNamePrompt");
  Prompt.setWindowTitle(Title);
  Prompt.setLabelText("Name");
  Prompt.setTextValue(Proposal);
  if (Prompt.exec() != QDialog::Accepted)
    return std::nullopt;
  return Prompt.textValue();
}

void TPressuresForm::ScenarioComboBoxChange(int Index) {
  // activated also fires when the current item is picked again, which changes nothing.
  if (Index == CurrentScenarioIndex())
    return;
  SetCurrentScenarioIndex(Index);
  ScenarioCommandDone("choice of scenario " + ScenarioQuoted(Index));
}

void TPressuresForm::AddScenarioButtonClick() {
  // The proposal uses the count as position: with two scenarios it proposes "Scenario 3".
  const auto Name = AskScenarioName(
      "Add scenario",
      QString::fromStdString(TPressureScenario::DefaultScenarioName(FScenario->ScenarioCount())));
  if (!Name || Name->isEmpty())
    return;
  const int Index = FScenario->AddScenario(Name->toStdString());
  // AddScenario has already made it current; this call refits the axis and redraws.
  SetCurrentScenarioIndex(Index);
  ScenarioCommandDone("addition of scenario " + ScenarioQuoted(Index));
}

void TPressuresForm::RenameScenarioButtonClick() {
  const int Index = CurrentScenarioIndex();
  const auto Name =
      AskScenarioName("Rename scenario", QString::fromStdString(FScenario->ScenarioName(Index)));
  if (!Name)
    return;
  // Taken before renaming, so the step text names the scenario as it was.
  const QString Before = ScenarioQuoted(Index);
  FScenario->SetScenarioName(Index, Name->toStdString());
  ShowScenario();
  ScenarioCommandDone("renaming of scenario " + Before);
}

void TPressuresForm::ScenarioColorButtonClick() {
  const int Index = CurrentScenarioIndex();
  const QColor Chosen =
      QColorDialog::getColor(ToQColor(FScenario->ScenarioColor(Index)), this, "Scenario colour",
                             QColorDialog::DontUseNativeDialog);
  // An invalid colour means the dialog was cancelled; of the choice only red, green and blue are
  // kept.
  if (!Chosen.isValid())
    return;
  FScenario->SetScenarioColor(Index, RGBColor(Chosen.red(), Chosen.green(), Chosen.blue()));
  ShowScenario();
  ScenarioCommandDone("colour of scenario " + ScenarioQuoted(Index));
}

bool TPressuresForm::RefusedAsEnsembleBase(const QString& Title, const QString& What) {
  const int Index = CurrentScenarioIndex();
  if (!FScenario->IsEnsembleBase(Index))
    return false;
  // Ensemble() holds a value here, since IsEnsembleBase is true only when there is one.
  const QString Ensemble = QString::fromStdString(NameOnOneLine(FScenario->Ensemble()->Name));
  QMessageBox::information(this, Title,
                           "The scenario " + ScenarioQuoted(Index) +
                               " is the base of the ensemble '" + Ensemble +
                               "': its futures are drawn from its curve, so it cannot be " + What +
                               ". Remove the ensemble or draw it from another scenario first.");
  return true;
}

void TPressuresForm::ScenarioKindComboBoxChange(int Index) {
  const int Scenario = CurrentScenarioIndex();
  const bool Yearly = Index == 1;
  // Picking the kind already shown changes nothing.
  if (Yearly == FScenario->IsSeriesScenario(Scenario))
    return;
  if (Yearly && RefusedAsEnsembleBase("Yearly values", "given yearly values")) {
    // Puts the box back on Curve, as the user's pick left it on Yearly values.
    ShowScenarioBar();
    return;
  }
  // From the curve's own values, so that the line does not move; back, the curve it kept.
  if (Yearly)
    FScenario->ConvertToSeries(Scenario);
  else
    FScenario->ConvertToCurve(Scenario);
  ShowScenario();
  ScenarioCommandDone(
      (Yearly ? "change to yearly values of scenario " : "change to a curve of scenario ") +
      ScenarioQuoted(Scenario));
}

void TPressuresForm::EditYearlyValues() {
  const int Index = CurrentScenarioIndex();
  // The table starts from the current yearly values and replaces them only on acceptance; a
  // requested axis fit happens before ShowScenario, which applies it.
  TSeriesValuesDialog Dialog(this);
  Dialog.setWindowTitle("Yearly values of " + ScenarioQuoted(Index));
  Dialog.SetSeries(FScenario->ScenarioSeries(Index));
  if (Dialog.exec() != QDialog::Accepted)
    return;
  FScenario->SetScenarioSeries(Index, Dialog.Series());
  if (Dialog.AdjustYAxis())
    FScenario->FitPressureAxisToScenario();
  ShowScenario();
  ScenarioCommandDone("change of the yearly values of scenario " + ScenarioQuoted(Index));
}

void TPressuresForm::DeleteScenarioButtonClick() {
  // Both refusals come before the question, so the user is never asked about a deletion that
  // cannot happen.
  if (FScenario->ScenarioCount() <= 1 || RefusedAsEnsembleBase("Delete scenario", "deleted"))
    return;
  const int Index = CurrentScenarioIndex();
  // Kept before deleting, as the step text needs the name of the removed scenario.
  const QString Name = ScenarioText(Index);
  if (QMessageBox::question(this, "Delete scenario", "Delete the scenario \"" + Name + "\"?") !=
      QMessageBox::Yes)
    return;
  FScenario->DeleteScenario(Index);
  // The model has already chosen the scenario before the deleted one; this refits the axis and
  // redraws.
  SetCurrentScenarioIndex(FScenario->CurrentScenarioIndex());
  ScenarioCommandDone("deletion of scenario '" + Name + "'");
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
  // A label of only blanks hides the title too.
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
  // Resets without ScenarioCommandDone, so neither callback runs.
  FScenario->AddDefaultScenario();
  ShowScenario();
}

void TPressuresForm::Button1Click() {
  // Yearly values open the table; a curve opens the three-value dialog.
  if (FScenario->IsSeriesScenario(CurrentScenarioIndex())) {
    EditYearlyValues();
    return;
  }
  TPressuresValueDialog* Dialog = FValuesDialog;
  if (!Dialog)
    return;
  TSugenoComplementFunction& Curve = CurrentScenario();
  // The sum is taken in long long to stay clear of int overflow; 2019 and 2100 give 4119 / 2 =
  // 2059.
  const int Middle = static_cast<int>((static_cast<long long>(FirstYear()) + LastYear()) / 2);
  Dialog->SetFirstYear(FirstYear());
  Dialog->SetLastYear(LastYear());
  Dialog->SetAdjustYAxis(true);
  Dialog->SetValue1(Curve.Y0());
  Dialog->SetValue2(Curve.CalculateYValue(Middle));
  Dialog->SetValue3(Curve.Y1());
  if (Dialog->exec() != QDialog::Accepted)
    return;
  FCurveEditor.Edit([&] {
    Curve.SetY0(Dialog->Value1());
    Curve.SetY1(Dialog->Value3());
    // A scenario whose end sits on the middle year has no bend through it: keep the one it has.
    Curve.SetSeriesParamThrough(Middle, Dialog->Value2());
  });
  // With an axis fit asked for, the range is refit from the new end values and applied at once, as
  // ShowScenario is not called here.
  if (Dialog->AdjustYAxis()) {
    FScenario->FitPressureAxisToScenario();
    ShowPressureAxis();
  }
  // Sliders are rebuilt for the changed curve, and OnDialogAccepted runs in place of
  // ScenarioCommandDone.
  FCurveEditor.CreateSliders();
  FChart->viewport()->update();
  if (OnDialogAccepted)
    OnDialogAccepted(*this);
}

void TPressuresForm::AxisButtonClick() {
  TScenarioLeftAxisDialog* Dialog = FAxisDialog;
  if (!Dialog)
    return;
  // The dialog gets both the stored axis range and the current scenario's least and greatest
  // pressure.
  const auto [Least, Greatest] = FScenario->PressureExtent(CurrentScenarioIndex());
  Dialog->SetMinValue(FScenario->PressureAxisMinValue());
  Dialog->SetMaxValue(FScenario->PressureAxisMaxValue());
  Dialog->SetLinkedSeriesMinValue(Least);
  Dialog->SetLinkedSeriesMaxValue(Greatest);
  if (Dialog->exec() != QDialog::Accepted)
    return;
  // ShowPressureAxis orders the two values, so a minimum given above the maximum still yields a
  // valid range.
  FScenario->SetPressureAxisRange(Dialog->MinValue(), Dialog->MaxValue());
  ShowPressureAxis();
  FChart->viewport()->update();
  if (OnDialogAccepted)
    OnDialogAccepted(*this);
}
