// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartsColorForm.h"

#include "curves/CurveChartView.h"
#include "widgets/DialogLayout.h"
#include "widgets/NumberEdit.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// A colour swatch that can be clicked; the fixed size policy keeps it at its size hint of 41 by
// 17.
TColorShape::TColorShape(QWidget* Parent) : QWidget(Parent) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// update schedules a repaint, so the swatch shows the new colour.
void TColorShape::SetColor(TColor Value) {
  FColor = Value;
  update();
}

QSize TColorShape::sizeHint() const {
  return {41, 17};
}

void TColorShape::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setPen(QPen(Qt::black, 1));
  Painter.setBrush(ToQColor(FColor));
  // The rectangle is shrunk by one pixel so that the 1-pixel pen's right and bottom edges fall
  // inside the widget.
  Painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColorShape::mouseReleaseEvent(QMouseEvent* Event) {
  // The press grabs the mouse: a release after dragging off the swatch is no choice.
  if (rect().contains(Event->position().toPoint()))
    emit MouseUp(this);
  // The event still goes on to QWidget after the signal.
  QWidget::mouseReleaseEvent(Event);
}

TFactorSpinEdit::TFactorSpinEdit(QWidget* Parent) : QSpinBox(Parent) {
  // The range comes from the form's constants; an out-of-range entry is corrected to the nearest
  // bound when editing finishes.
  setRange(TChartsColorForm::MinCummulativeCostFactor, TChartsColorForm::MaxCummulativeCostFactor);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// Reads the text with the widget's locale: a number above the maximum becomes the maximum, one
// below the minimum becomes the minimum, and text that is no number, or empty, becomes the
// minimum.
void TFactorSpinEdit::SettleText() {
  bool Ok = false;
  const int Typed = locale().toInt(cleanText().trimmed(), &Ok);
  const int Settled = Ok ? std::clamp(Typed, minimum(), maximum()) : minimum();
  // setValue runs only when the value or the shown text differs from the settled value, so partly
  // typed text is rewritten too.
  if (value() != Settled || text() != textFromValue(Settled))
    setValue(Settled);
}

void TFactorSpinEdit::focusOutEvent(QFocusEvent* Event) {
  // The text is settled before the base class handles the loss of focus.
  SettleText();
  QSpinBox::focusOutEvent(Event);
}

namespace {

// The box owns a vertical layout, which later calls reach through LayoutOf.
QGroupBox* Group(const QString& Title, QWidget* Parent) {
  auto* Box = new QGroupBox(Title, Parent);
  auto* Layout = new QVBoxLayout(Box);
  Layout->setContentsMargins(10, 8, 10, 10);
  Layout->setSpacing(6);
  return Box;
}

QVBoxLayout* LayoutOf(QGroupBox* Box) {
  // The cast holds only for boxes made by Group, whose layout is a QVBoxLayout.
  return static_cast<QVBoxLayout*>(Box->layout());
}

// A swatch with its caption to the right.
TColorShape* AddShape(QGroupBox* Box, const char* Name, const QString& Caption) {
  auto* Shape = new TColorShape(Box);
  Shape->setObjectName(Name);
  auto* Label = new QLabel(Caption, Box);
  // The caption is the swatch's buddy, and the caption's stretch of 1 keeps the swatch at its
  // fixed size on the left.
  Label->setBuddy(Shape);
  auto* Row = new QHBoxLayout;
  Row->setSpacing(10);
  Row->addWidget(Shape);
  Row->addWidget(Label, 1);
  LayoutOf(Box)->addLayout(Row);
  return Shape;
}

// Right-hand fields share one width so that their edges line up across the groups.
constexpr int FieldWidth = 130;

// The caption is made the field's buddy, so it points to that field.
QLabel* CaptionFor(QWidget* Field, const QString& Caption, QWidget* Parent) {
  auto* Label = new QLabel(Caption, Parent);
  Label->setBuddy(Field);
  return Label;
}

} // namespace

TChartsColorForm::TChartsColorForm(QWidget* Parent) : QDialog(Parent) {
  setObjectName("ChartsColorForm");
  // Title and a size of 360 by 590, which setFixedSize below can still enlarge.
  SetFixedDialogFrame(this, "Charts Color", 360, 590);

  auto* Titles = Group("Titles", this);
  AdvEditPressureLabel = new QLineEdit(Titles);
  AdvEditPressureLabel->setObjectName("AdvEditPressureLabel");
  AdvEditPressureUnits = new QLineEdit(Titles);
  AdvEditPressureUnits->setObjectName("AdvEditPressureUnits");
  AdvEditCostUnits = new QLineEdit(Titles);
  AdvEditCostUnits->setObjectName("AdvEditCostUnits");
  LayoutOf(Titles)->addWidget(
      CaptionFor(AdvEditPressureLabel, "Give a label for the pressure", Titles));
  LayoutOf(Titles)->addWidget(AdvEditPressureLabel);
  // Captions take the stretching column 0 and the fields keep FieldWidth, so the fields' right
  // edges line up with those of the Cost Charts group.
  auto* Units = new QGridLayout;
  Units->setHorizontalSpacing(10);
  Units->addWidget(CaptionFor(AdvEditPressureUnits, "Units for pressure", Titles), 0, 0);
  Units->addWidget(AdvEditPressureUnits, 0, 1);
  Units->addWidget(CaptionFor(AdvEditCostUnits, "Units for costs analysis", Titles), 1, 0);
  Units->addWidget(AdvEditCostUnits, 1, 1);
  AdvEditPressureUnits->setFixedWidth(FieldWidth);
  AdvEditCostUnits->setFixedWidth(FieldWidth);
  Units->setColumnStretch(0, 1);
  LayoutOf(Titles)->addLayout(Units);

  auto* CostCharts = Group("Cost Charts", this);
  AdvEditCostChartMaxLeftAxis = new TNumberEdit(CostCharts);
  AdvEditCostChartMaxLeftAxis->setObjectName("AdvEditCostChartMaxLeftAxis");
  AdvSpinEditCummCostFactor = new TFactorSpinEdit(CostCharts);
  AdvSpinEditCummCostFactor->setObjectName("AdvSpinEditCummCostFactor");
  Button3 = new QPushButton("i", CostCharts);
  Button3->setObjectName("Button3");
  // Not auto-default, so Enter in a field does not press "i" but the default OK button.
  Button3->setAutoDefault(false);
  auto* Numbers = new QGridLayout;
  Numbers->setHorizontalSpacing(10);
  Numbers->addWidget(CaptionFor(AdvEditCostChartMaxLeftAxis, "Max Cost Axis", CostCharts), 0, 0);
  Numbers->addWidget(AdvEditCostChartMaxLeftAxis, 0, 1);
  Numbers->addWidget(CaptionFor(AdvSpinEditCummCostFactor, "Factor Cummulative Costs", CostCharts),
                     1, 0);
  auto* FactorRow = new QHBoxLayout;
  FactorRow->setSpacing(6);
  FactorRow->addWidget(AdvSpinEditCummCostFactor, 1);
  FactorRow->addWidget(Button3);
  Numbers->addLayout(FactorRow, 1, 1);
  AdvEditCostChartMaxLeftAxis->setFixedWidth(FieldWidth);
  // Column 1 holds the spin box and the "i" button together; its minimum width keeps it in line
  // with the other groups' fields.
  Numbers->setColumnMinimumWidth(1, FieldWidth);
  Numbers->setColumnStretch(0, 1);
  LayoutOf(CostCharts)->addLayout(Numbers);
  LayoutOf(CostCharts)->addSpacing(4);
  ShapeYearlyCost = AddShape(CostCharts, "ShapeYearlyCost", "Yearly Costs");
  ShapeCummCost = AddShape(CostCharts, "ShapeCummCost", "Cummulative Costs");
  ShapeCoBenefits = AddShape(CostCharts, "ShapeCoBenefits", "CoBenefits");
  // A square "i" as tall as the field it explains.
  const int FieldHeight = AdvSpinEditCummCostFactor->sizeHint().height();
  // The square button takes the spin box's hinted height, read after the box was made.
  Button3->setFixedSize(FieldHeight, FieldHeight);

  auto* ImpactCharts = Group("Impact Charts", this);
  ShapePopulationColor = AddShape(ImpactCharts, "ShapePopulationColor", "Population");
  ShapeAssetsColor = AddShape(ImpactCharts, "ShapeAssetsColor", "Assets");

  auto* PerformanceCharts = Group("System Performance Charts", this);
  ShapePressureColor = AddShape(PerformanceCharts, "ShapePressureColor", "Pressure");
  ShapeSufficientSystemCapacityColor =
      AddShape(PerformanceCharts, "ShapeSufficientSystemCapacityColor",
               "Sufficient system capacity (No Excess)");
  ShapeInsufficientSystemCapacityColor =
      AddShape(PerformanceCharts, "ShapeInsufficientSystemCapacityColor",
               "Insufficient System Capacity (Excess)");

  Button2 = new QPushButton("Reset Colors", this);
  Button2->setObjectName("Button2");
  // Reset Colors is not auto-default either; OK alone is the default, so Enter accepts the dialog.
  Button2->setAutoDefault(false);
  Button1 = new QPushButton("OK", this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(12, 12, 12, 12);
  Layout->setSpacing(10);
  Layout->addWidget(Titles);
  Layout->addWidget(CostCharts);
  Layout->addWidget(ImpactCharts);
  Layout->addWidget(PerformanceCharts);
  Layout->addStretch(1);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  Buttons->addWidget(Button2);
  Buttons->addWidget(Button1);
  Layout->addLayout(Buttons);
  // A larger system font must not squeeze the fields.
  setFixedSize(size().expandedTo(Layout->totalMinimumSize()));

  // Every swatch made above is found among the children here and connected once; a swatch created
  // after this loop would not open the picker.
  for (TColorShape* Shape : findChildren<TColorShape*>())
    connect(Shape, &TColorShape::MouseUp, this, &TChartsColorForm::ShapeMouseUp);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &TChartsColorForm::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TChartsColorForm::Button3Click);

  // The swatches start at the default colours; a caller sets its own colours after construction.
  ResetColors();
}

// Sets all eight swatches to their default constants; titles, axis maximum and factor stay as they
// are.
void TChartsColorForm::ResetColors() {
  SetColorYearlyCosts(DefaultColorYearlyCosts);
  SetColorCummulativeCost(DefaultColorCummulativeCost);
  SetColorCoBenefits(DefaultColorCoBenefits);
  SetColorPopulationImpact(DefaultColorPopulationImpact);
  SetColorAssetsImpact(DefaultColorAssetsImpact);
  SetColorPressure(DefaultColorPressure);
  SetColorSufficientSystemCapacity(DefaultColorSufficientSystemCapacity);
  SetColorInsufficientSystemCapacity(DefaultColorInsufficientSystemCapacity);
}

void TChartsColorForm::ShapeMouseUp(TColorShape* Shape) {
  // Not the native picker: it could not be answered from a test.
  const QColor Chosen = QColorDialog::getColor(ToQColor(Shape->Color()), this, "Color",
                                               QColorDialog::DontUseNativeDialog);
  // Cancelling gives an invalid colour and the swatch keeps its colour; only red, green and blue
  // are kept, so any alpha is dropped.
  if (Chosen.isValid())
    Shape->SetColor(RGBColor(Chosen.red(), Chosen.green(), Chosen.blue()));
}

void TChartsColorForm::Button2Click() {
  // The Reset Colors button restores only the swatch colours.
  ResetColors();
}

void TChartsColorForm::Button3Click() {
  // The "i" button explains the factor field next to it.
  QMessageBox::information(this, windowTitle(),
                           "To keep cummulative cost values in the range of the chart, all "
                           "cummulative cost values are scaled with this factor");
}

// done runs for accept and reject both, so the factor is settled however the dialog closes.
void TChartsColorForm::done(int Result) {
  // The caller reads the factor as soon as the dialog closes, also when Enter closed it
  // with the field still being typed in.
  AdvSpinEditCummCostFactor->SettleText();
  QDialog::done(Result);
}

// Each colour is read straight from its swatch, with no separate copy: the colour shown is the
// colour returned.
TColor TChartsColorForm::ColorYearlyCosts() const {
  return ShapeYearlyCost->Color();
}
void TChartsColorForm::SetColorYearlyCosts(TColor Value) {
  ShapeYearlyCost->SetColor(Value);
}
TColor TChartsColorForm::ColorCummulativeCost() const {
  return ShapeCummCost->Color();
}
void TChartsColorForm::SetColorCummulativeCost(TColor Value) {
  ShapeCummCost->SetColor(Value);
}
TColor TChartsColorForm::ColorCoBenefits() const {
  return ShapeCoBenefits->Color();
}
void TChartsColorForm::SetColorCoBenefits(TColor Value) {
  ShapeCoBenefits->SetColor(Value);
}
TColor TChartsColorForm::ColorPopulationImpact() const {
  return ShapePopulationColor->Color();
}
void TChartsColorForm::SetColorPopulationImpact(TColor Value) {
  ShapePopulationColor->SetColor(Value);
}
TColor TChartsColorForm::ColorAssetsImpact() const {
  return ShapeAssetsColor->Color();
}
void TChartsColorForm::SetColorAssetsImpact(TColor Value) {
  ShapeAssetsColor->SetColor(Value);
}
TColor TChartsColorForm::ColorPressure() const {
  return ShapePressureColor->Color();
}
void TChartsColorForm::SetColorPressure(TColor Value) {
  ShapePressureColor->SetColor(Value);
}
TColor TChartsColorForm::ColorSufficientSystemCapacity() const {
  return ShapeSufficientSystemCapacityColor->Color();
}
void TChartsColorForm::SetColorSufficientSystemCapacity(TColor Value) {
  ShapeSufficientSystemCapacityColor->SetColor(Value);
}
TColor TChartsColorForm::ColorInsufficientSystemCapacity() const {
  return ShapeInsufficientSystemCapacityColor->Color();
}
void TChartsColorForm::SetColorInsufficientSystemCapacity(TColor Value) {
  ShapeInsufficientSystemCapacityColor->SetColor(Value);
}

double TChartsColorForm::CostAxisMaxValue() const {
  // The left cost axis maximum is held only in its number field.
  return AdvEditCostChartMaxLeftAxis->Value();
}
void TChartsColorForm::SetCostAxisMaxValue(double Value) {
  AdvEditCostChartMaxLeftAxis->SetValue(Value);
}
int TChartsColorForm::CummulativeCostFactor() const {
  // Returns the spin box's value, which done has settled from any text still being typed.
  return AdvSpinEditCummCostFactor->value();
}
void TChartsColorForm::SetCummulativeCostFactor(int Value) {
  // QSpinBox clamps a value set into it to its range.
  AdvSpinEditCummCostFactor->setValue(Value);
}
QString TChartsColorForm::PressureCaption() const {
  // Titles and units pass through as the fields' text, with no trimming or checks.
  return AdvEditPressureLabel->text();
}
void TChartsColorForm::SetPressureCaption(const QString& Value) {
  AdvEditPressureLabel->setText(Value);
}
QString TChartsColorForm::PressureUnitsCaption() const {
  return AdvEditPressureUnits->text();
}
void TChartsColorForm::SetPressureUnitsCaption(const QString& Value) {
  AdvEditPressureUnits->setText(Value);
}
QString TChartsColorForm::CostsUnitsCaption() const {
  return AdvEditCostUnits->text();
}
void TChartsColorForm::SetCostsUnitsCaption(const QString& Value) {
  AdvEditCostUnits->setText(Value);
}
