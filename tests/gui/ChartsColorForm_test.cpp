// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/CurveChartView.h"
#include "results/ChartsColorForm.h"
#include "widgets/NumberEdit.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <array>
#include <functional>

namespace {

// One row per colour swatch: the object name of its TColorShape, the text of its buddy label, its
// default colour as a hex string, and member pointers to the form's getter and setter for that
// colour.
struct TSwatch {
  const char* Shape;
  const char* Caption;
  const char* DefaultColor;
  TColor (TChartsColorForm::*Get)() const;
  void (TChartsColorForm::*Set)(TColor);
};

// The order fixes the indexes the data rows use: 0 is Yearly Costs, 2 CoBenefits, 5 Pressure.
// Population and Sufficient system capacity share #00FF00, so the tests go by index rather than by
// colour.
const std::array<TSwatch, 8> Swatches{{
    {"ShapeYearlyCost", "Yearly Costs", "#FFFF00", &TChartsColorForm::ColorYearlyCosts,
     &TChartsColorForm::SetColorYearlyCosts},
    {"ShapeCummCost", "Cummulative Costs", "#008000", &TChartsColorForm::ColorCummulativeCost,
     &TChartsColorForm::SetColorCummulativeCost},
    {"ShapeCoBenefits", "CoBenefits", "#FF80C0", &TChartsColorForm::ColorCoBenefits,
     &TChartsColorForm::SetColorCoBenefits},
    {"ShapePopulationColor", "Population", "#00FF00", &TChartsColorForm::ColorPopulationImpact,
     &TChartsColorForm::SetColorPopulationImpact},
    {"ShapeAssetsColor", "Assets", "#0000FF", &TChartsColorForm::ColorAssetsImpact,
     &TChartsColorForm::SetColorAssetsImpact},
    {"ShapePressureColor", "Pressure", "#FF8000", &TChartsColorForm::ColorPressure,
     &TChartsColorForm::SetColorPressure},
    {"ShapeSufficientSystemCapacityColor", "Sufficient system capacity (No Excess)", "#00FF00",
     &TChartsColorForm::ColorSufficientSystemCapacity,
     &TChartsColorForm::SetColorSufficientSystemCapacity},
    {"ShapeInsufficientSystemCapacityColor", "Insufficient System Capacity (Excess)", "#808080",
     &TChartsColorForm::ColorInsufficientSystemCapacity,
     &TChartsColorForm::SetColorInsufficientSystemCapacity},
}};

// Only red, green and blue reach RGBColor; alpha is dropped.
TColor ColorOf(const QColor& Color) {
  return RGBColor(Color.red(), Color.green(), Color.blue());
}

// Calls the swatch's getter through its member pointer and turns the result into a QColor, so it
// compares directly with QColor(DefaultColor).
QColor Get(const TChartsColorForm& Form, const TSwatch& Swatch) {
  return ToQColor((Form.*Swatch.Get)());
}

// Null when no child has that object name, which SwatchesStartWithTheirDefaults checks.
TColorShape* Shape(TChartsColorForm& Form, const TSwatch& Swatch) {
  return Form.findChild<TColorShape*>(Swatch.Shape);
}

// The first label whose buddy is the field gives the caption; with none the result is empty, so a
// missing caption fails the comparison instead of crashing.
QString CaptionOf(QWidget* Dialog, QWidget* Field) {
  for (auto* Label : Dialog->findChildren<QLabel*>())
    if (Label->buddy() == Field)
      return Label->text();
  return {};
}

// One data row per swatch, named by the shape's object name and carrying its index into Swatches.
void AddSwatchColumn() {
  QTest::addColumn<int>("Index");
  for (int Index = 0; Index < static_cast<int>(Swatches.size()); ++Index)
    QTest::newRow(Swatches[static_cast<std::size_t>(Index)].Shape) << Index;
}

// Answers the next modal dialog while it is open inside a call that blocks the test; stops
// answering when it goes out of scope, so that it cannot reach a later test.
class TModalAnswer : public QObject {
public:
  // The timer fires inside the event loop that the modal dialog runs, which is how it reaches the
  // dialog while the test is blocked; the answer must therefore be built before the call that
  // opens the dialog.
  explicit TModalAnswer(std::function<void(QWidget*)> Action) : FAction(std::move(Action)) {
    connect(&FTimer, &QTimer::timeout, this, [this] {
      // Ticks before the dialog exists or is shown do nothing and leave the timer polling.
      QWidget* Modal = QApplication::activeModalWidget();
      if (!Modal || !Modal->isVisible())
        return;
      // Stopped before the action so only the first dialog is answered. A failing QVERIFY inside
      // the action returns from the action alone, and the reject below still frees the test.
      FTimer.stop();
      Answered = true;
      FAction(Modal);
      // Whatever the action did, the dialog must not block the test.
      if (Modal->isVisible())
        if (auto* Dialog = qobject_cast<QDialog*>(Modal))
          Dialog->reject();
    });
    FTimer.start(5);
  }
  // Set once a dialog was answered, so a test can check that the dialog opened at all.
  bool Answered = false;

private:
  QTimer FTimer;
  std::function<void(QWidget*)> FAction;
};

// The dialog shown (not modal), so that its fields take and lose the focus.
struct TShownForm {
  TChartsColorForm Form;
  // Initialised after Form because members are built in declaration order; both are found by
  // object name once the form exists.
  QSpinBox* Factor = Form.findChild<QSpinBox*>("AdvSpinEditCummCostFactor");
  QLineEdit* Label = Form.findChild<QLineEdit*>("AdvEditPressureLabel");

  TShownForm() {
    Form.show();
    // A dialog that does not become active only warns; the focus checks later in the test may then
    // fail.
    if (!QTest::qWaitForWindowActive(&Form))
      qWarning("the dialog did not become active");
  }
};

} // namespace

class TChartsColorFormTest : public QObject {
  Q_OBJECT
private slots:
  void DialogFrameAndLayout();
  void SwatchesStartWithTheirDefaults_data();
  void SwatchesStartWithTheirDefaults();
  void ResetRestoresColoursAndKeepsTheOtherFields();
  void FactorSetIsBroughtIntoRange_data();
  void FactorSetIsBroughtIntoRange();
  void TypedFactorSettlesWhenTheFieldIsLeft_data();
  void TypedFactorSettlesWhenTheFieldIsLeft();
  void ReleaseOnSwatchPicksColour_data();
  void ReleaseOnSwatchPicksColour();
  void InfoButtonExplainsTheFactor();
};

void TChartsColorFormTest::DialogFrameAndLayout() {
  TChartsColorForm Form;
  QCOMPARE(Form.objectName(), QString("ChartsColorForm"));
  QCOMPARE(Form.windowTitle(), QString("Charts Color"));
  // Equal minimum and maximum sizes mean the dialog cannot be resized.
  QCOMPARE(Form.minimumSize(), Form.maximumSize());
  QVERIFY(!Form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(!Form.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));

  // Titles are compared as an ordered list, so the order findChildren yields them in must match.
  QStringList Groups;
  for (auto* Box : Form.findChildren<QGroupBox*>())
    Groups << Box->title();
  QCOMPARE(Groups,
           QStringList({"Titles", "Cost Charts", "Impact Charts", "System Performance Charts"}));

  // Each field is found by object name and checked through the label that names it as buddy, not
  // by position.
  const QList<QPair<const char*, QString>> Captions{
      {"AdvEditPressureLabel", "Give a label for the pressure"},
      {"AdvEditPressureUnits", "Units for pressure"},
      {"AdvEditCostUnits", "Units for costs analysis"},
      {"AdvEditCostChartMaxLeftAxis", "Max Cost Axis"},
      {"AdvSpinEditCummCostFactor", "Factor Cummulative Costs"}};
  for (const auto& [Name, Caption] : Captions) {
    auto* Field = Form.findChild<QWidget*>(Name);
    QVERIFY2(Field, Name);
    QCOMPARE(CaptionOf(&Form, Field), Caption);
  }
  // The maximum axis field must be a TNumberEdit.
  QVERIFY(qobject_cast<TNumberEdit*>(Form.findChild<QWidget*>("AdvEditCostChartMaxLeftAxis")));
  QCOMPARE(Form.findChild<QPushButton*>("Button1")->text(), QString("OK"));
  QCOMPARE(Form.findChild<QPushButton*>("Button2")->text(), QString("Reset Colors"));
  QCOMPARE(Form.findChild<QPushButton*>("Button3")->text(), QString("i"));

  Form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&Form));
  // Nothing clipped or squeezed: every label gets its full width, every widget at least its
  // smallest size, and all lie inside the dialog.
  for (auto* Label : Form.findChildren<QLabel*>())
    QVERIFY2(Label->width() >= Label->sizeHint().width(), qPrintable(Label->text()));
  for (auto* Widget : Form.findChildren<QWidget*>()) {
    // Only the dialog's own controls, not the parts Qt builds inside them.
    if (!Widget->isVisible() || Widget->objectName().startsWith("qt_"))
      continue;
    const QString Name = Widget->objectName() + " " + Widget->metaObject()->className();
    // The widget's rectangle mapped into dialog coordinates must fit inside the dialog.
    const QRect Area(Widget->mapTo(&Form, QPoint(0, 0)), Widget->size());
    QVERIFY2(Form.rect().contains(Area), qPrintable(Name));
    QVERIFY2(Widget->height() >= Widget->minimumSizeHint().height(), qPrintable(Name));
  }
  // The right-hand fields share their edges.
  const QStringList Fields{"AdvEditPressureUnits", "AdvEditCostUnits",
                           "AdvEditCostChartMaxLeftAxis"};
  // Each field's left edge and width are compared with the first field's; the first is compared
  // with itself.
  for (const QString& Name : Fields) {
    auto* Field = Form.findChild<QWidget*>(Name);
    auto* First = Form.findChild<QWidget*>(Fields.front());
    QCOMPARE(Field->mapTo(&Form, QPoint(0, 0)).x(), First->mapTo(&Form, QPoint(0, 0)).x());
    QCOMPARE(Field->width(), First->width());
  }
  // The "i" sits right of the factor field, on its line.
  auto* Factor = Form.findChild<QWidget*>("AdvSpinEditCummCostFactor");
  auto* Info = Form.findChild<QWidget*>("Button3");
  QVERIFY(Info->mapTo(&Form, QPoint(0, 0)).x() > Factor->mapTo(&Form, QPoint(0, 0)).x());
  // Vertical centres are compared, so a button and a field of different heights still count as one
  // line.
  QCOMPARE(Info->mapTo(&Form, QPoint(0, Info->height() / 2)).y(),
           Factor->mapTo(&Form, QPoint(0, Factor->height() / 2)).y());
  // Swatches line up in one column, and OK is the rightmost button.
  int SwatchX = -1;
  for (const TSwatch& Swatch : Swatches) {
    const int X = Shape(Form, Swatch)->mapTo(&Form, QPoint(0, 0)).x();
    if (SwatchX < 0)
      SwatchX = X;
    QCOMPARE(X, SwatchX);
  }
  QVERIFY(Form.findChild<QWidget*>("Button1")->x() > Form.findChild<QWidget*>("Button2")->x());
}

void TChartsColorFormTest::SwatchesStartWithTheirDefaults_data() {
  AddSwatchColumn();
}

void TChartsColorFormTest::SwatchesStartWithTheirDefaults() {
  QFETCH(int, Index);
  const TSwatch& Swatch = Swatches[static_cast<std::size_t>(Index)];
  TChartsColorForm Form;
  TColorShape* Swatched = Shape(Form, Swatch);
  QVERIFY(Swatched);
  QCOMPARE(Get(Form, Swatch), QColor(Swatch.DefaultColor));
  QCOMPARE(CaptionOf(&Form, Swatched), QString(Swatch.Caption));
  QCOMPARE(Swatched->cursor().shape(), Qt::PointingHandCursor);
  // The swatch shows its colour, and its caption lies to its right on the same line.
  Form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&Form));
  // The centre pixel comes from a grab of the shown swatch, so it checks what is painted, not only
  // the stored colour.
  const QImage Picture = Swatched->grab().toImage();
  QCOMPARE(Picture.pixelColor(Picture.rect().center()), QColor(Swatch.DefaultColor));
  for (auto* Label : Form.findChildren<QLabel*>())
    if (Label->buddy() == Swatched) {
      // The label starts at or past the swatch's right edge, and its height spans the swatch's
      // vertical centre.
      QVERIFY(Label->x() >= Swatched->x() + Swatched->width());
      QVERIFY(Label->geometry().contains(Label->x(), Swatched->geometry().center().y()));
    }
}

void TChartsColorFormTest::ResetRestoresColoursAndKeepsTheOtherFields() {
  TChartsColorForm Form;
  // Non-colour fields are set first so the test can see that Reset Colors leaves them as they are.
  Form.SetPressureCaption("Discharge");
  Form.SetPressureUnitsCaption("m3/s");
  Form.SetCostsUnitsCaption("M EUR");
  Form.SetCostAxisMaxValue(5000);
  Form.SetCummulativeCostFactor(40);
  // One colour picked through its swatch, the others set.
  TModalAnswer Picker([](QWidget* Dialog) {
    auto* Colors = qobject_cast<QColorDialog*>(Dialog);
    QVERIFY(Colors);
    Colors->setCurrentColor(QColor(1, 2, 3));
    QMetaObject::invokeMethod(Colors, "accept");
  });
  QTest::mouseRelease(Shape(Form, Swatches[0]), Qt::LeftButton);
  QCOMPARE(Get(Form, Swatches[0]), QColor(1, 2, 3));
  // The other swatches get distinct colours with blue set to their index, e.g. index 3 becomes
  // (10, 20, 3), so none equals its default before the reset.
  for (std::size_t Index = 1; Index < Swatches.size(); ++Index)
    (Form.*Swatches[Index].Set)(RGBColor(10, 20, static_cast<int>(Index)));

  // Button2 is Reset Colors.
  QTest::mouseClick(Form.findChild<QPushButton*>("Button2"), Qt::LeftButton);

  for (const TSwatch& Swatch : Swatches)
    QCOMPARE(Get(Form, Swatch), QColor(Swatch.DefaultColor));
  QCOMPARE(Form.PressureCaption(), QString("Discharge"));
  QCOMPARE(Form.PressureUnitsCaption(), QString("m3/s"));
  QCOMPARE(Form.CostsUnitsCaption(), QString("M EUR"));
  QCOMPARE(Form.CostAxisMaxValue(), 5000.0);
  QCOMPARE(Form.CummulativeCostFactor(), 40);
}

// The factor is kept between 1 and 100: 0 and -7 become 1, 250 becomes 100, values in range stay.
void TChartsColorFormTest::FactorSetIsBroughtIntoRange_data() {
  QTest::addColumn<int>("Set");
  QTest::addColumn<int>("Expected");
  QTest::newRow("0") << 0 << 1;
  QTest::newRow("-7") << -7 << 1;
  QTest::newRow("1") << 1 << 1;
  QTest::newRow("50") << 50 << 50;
  QTest::newRow("100") << 100 << 100;
  QTest::newRow("250") << 250 << 100;
}

void TChartsColorFormTest::FactorSetIsBroughtIntoRange() {
  QFETCH(int, Set);
  QFETCH(int, Expected);
  TChartsColorForm Form;
  // Starts from a value other than the expected one, 20 when 50 is expected and 50 otherwise, so
  // an ignored set cannot pass.
  Form.SetCummulativeCostFactor(Expected == 50 ? 20 : 50);
  Form.SetCummulativeCostFactor(Set);
  QCOMPARE(Form.CummulativeCostFactor(), Expected);
  // The spin box must show the clamped value too.
  QCOMPARE(Form.findChild<QSpinBox*>("AdvSpinEditCummCostFactor")->text(),
           QString::number(Expected));
}

void TChartsColorFormTest::TypedFactorSettlesWhenTheFieldIsLeft_data() {
  QTest::addColumn<QString>("Typed");
  QTest::addColumn<bool>("LeaveByOk");
  QTest::addColumn<int>("Expected");
  // Each row gives the typed text, whether the field is left by Return or by moving focus, and the
  // value that must result.
  QTest::newRow("emptied, focus moves") << "" << false << 1;
  QTest::newRow("emptied, OK") << "" << true << 1;
  QTest::newRow("0, focus moves") << "0" << false << 1;
  QTest::newRow("42, focus moves") << "42" << false << 42;
  // A keystroke past the upper bound is refused.
  QTest::newRow("250, focus moves") << "250" << false << 25;
}

void TChartsColorFormTest::TypedFactorSettlesWhenTheFieldIsLeft() {
  QFETCH(QString, Typed);
  QFETCH(bool, LeaveByOk);
  QFETCH(int, Expected);
  TShownForm Shown;
  // The 37 is replaced: select all and Backspace empty the field before typing.
  Shown.Form.SetCummulativeCostFactor(37);
  Shown.Factor->setFocus();
  Shown.Factor->selectAll();
  QTest::keyClick(Shown.Factor, Qt::Key_Backspace);
  QTest::keyClicks(Shown.Factor, Typed);
  // At most two characters get in: "250" shows as "25", shorter input appears as typed.
  QCOMPARE(Shown.Factor->text(), Typed.left(2));
  if (LeaveByOk) {
    // Return in the factor field must accept the whole dialog and hide it; the value is then read
    // after the dialog has closed.
    QTest::keyClick(Shown.Factor, Qt::Key_Return);
    QCOMPARE(Shown.Form.result(), int(QDialog::Accepted));
    QVERIFY(!Shown.Form.isVisible());
  } else {
    // Moving focus to the pressure label field leaves the factor field, where an empty or 0 entry
    // settles to 1.
    Shown.Label->setFocus();
    QVERIFY(Shown.Label->hasFocus());
  }
  // Both the stored value and the shown text must have settled, e.g. an emptied field becomes 1
  // and shows "1".
  QCOMPARE(Shown.Form.CummulativeCostFactor(), Expected);
  QCOMPARE(Shown.Factor->text(), QString::number(Expected));
}

void TChartsColorFormTest::ReleaseOnSwatchPicksColour_data() {
  QTest::addColumn<int>("Index");
  QTest::addColumn<Qt::MouseButton>("MouseButton");
  QTest::addColumn<bool>("Confirm");
  // Every swatch is released with the left button and confirmed; the other rows show that right
  // and middle releases also open the picker and that a cancel keeps the earlier colour.
  for (int Index = 0; Index < static_cast<int>(Swatches.size()); ++Index)
    QTest::addRow("%s", Swatches[static_cast<std::size_t>(Index)].Shape)
        << Index << Qt::LeftButton << true;
  QTest::newRow("right button") << 5 << Qt::RightButton << true;
  QTest::newRow("middle button") << 2 << Qt::MiddleButton << true;
  QTest::newRow("cancelled") << 5 << Qt::LeftButton << false;
  QTest::newRow("cancelled, right button") << 0 << Qt::RightButton << false;
}

void TChartsColorFormTest::ReleaseOnSwatchPicksColour() {
  QFETCH(int, Index);
  QFETCH(Qt::MouseButton, MouseButton);
  QFETCH(bool, Confirm);
  const TSwatch& Swatch = Swatches[static_cast<std::size_t>(Index)];
  TChartsColorForm Form;
  // A colour unlike every default, so the Preselected check shows the picker opens on the current
  // colour, and a cancel can be told apart from a reset.
  const QColor Before(0x12, 0x34, 0x56);
  (Form.*Swatch.Set)(ColorOf(Before));
  const QColor Picked(0xAB, 0xCD, 0xEF);
  QColor Preselected;
  TModalAnswer Picker([&](QWidget* Dialog) {
    auto* Colors = qobject_cast<QColorDialog*>(Dialog);
    QVERIFY(Colors);
    Preselected = Colors->currentColor();
    Colors->setCurrentColor(Picked);
    // Accept or reject is called by name as the row asks; Picked is set either way, so only an
    // accepted dialog may keep it.
    QMetaObject::invokeMethod(Colors, Confirm ? "accept" : "reject");
  });

  // Only a release is sent, with the row's button; no press comes before it.
  QTest::mouseRelease(Shape(Form, Swatch), MouseButton);

  // Answered proves the picker opened for this button.
  QVERIFY(Picker.Answered);
  QCOMPARE(Preselected, Before);
  QCOMPARE(Get(Form, Swatch), Confirm ? Picked : Before);
  // The swatch itself must hold the same colour the form's getter reports.
  QCOMPARE(ToQColor(Shape(Form, Swatch)->Color()), Confirm ? Picked : Before);
  // The other swatches keep their defaults.
  for (const TSwatch& Other : Swatches)
    if (&Other != &Swatch)
      QCOMPARE(Get(Form, Other), QColor(Other.DefaultColor));
}

void TChartsColorFormTest::InfoButtonExplainsTheFactor() {
  TChartsColorForm Form;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  // The i button opens a message box; its text and icon are captured and it is accepted so the
  // click returns.
  TModalAnswer Message([&](QWidget* Dialog) {
    auto* Box = qobject_cast<QMessageBox*>(Dialog);
    QVERIFY(Box);
    Text = Box->text();
    Icon = Box->icon();
    Box->accept();
  });
  QTest::mouseClick(Form.findChild<QPushButton*>("Button3"), Qt::LeftButton);
  QVERIFY(Message.Answered);
  QCOMPARE(Text, QString("To keep cummulative cost values in the range of the chart, all "
                         "cummulative cost values are scaled with this factor"));
  QCOMPARE(Icon, QMessageBox::Information);
}

QTEST_MAIN(TChartsColorFormTest)
#include "ChartsColorForm_test.moc"
