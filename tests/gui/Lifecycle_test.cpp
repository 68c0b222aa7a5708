// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "app/MainForm.h"
#include "curves/CurveChartView.h"
#include "impacts/ImpactsForm.h"
#include "project/CaseInfoForm.h"
#include "scenarios/PressuresForm.h"
#include "widgets/NumberEdit.h"
#include "widgets/YearSpinEdit.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Name of the page PageControl2 shows: "IntroPage" on the start page, "ProjectPage" once a project
// is open.
QString CurrentPage(TForm1& Window) {
  return Window.findChild<QStackedWidget*>("PageControl2")->currentWidget()->objectName();
}

// Serializes the window's document with the file writer, so a whole project can be compared before
// and after a command.
QByteArray ProjectBytes(TForm1& Window) {
  return QByteArray::fromStdString(WriteProjectBytes(Window.Document()));
}

// A failed check here returns only from this helper; QtTest still marks the test as failed.
void WriteBytes(const QString& FileName, const QByteArray& Bytes) {
  QFile File(FileName);
  QVERIFY(File.open(QIODevice::WriteOnly));
  // write returns the number of bytes written, so a short write fails too.
  QCOMPARE(File.write(Bytes), Bytes.size());
}

// Answers the question about unsaved changes with Discard.
TModalScript::TAction DiscardChanges() {
  // Accepts only a message box that has a Discard button and clicks it, so the command goes on
  // without saving; any other dialog yields false and TModalScript records it as unexpected.
  return [](QWidget* Dialog) {
    auto* Box = qobject_cast<QMessageBox*>(Dialog);
    if (!Box || !Box->button(QMessageBox::Discard))
      return false;
    Box->button(QMessageBox::Discard)->click();
    return true;
  };
}

// QVERIFY2 prints the missing button's object name.
void ClickButton(TForm1& Window, const char* Name) {
  auto* Button = Window.findChild<QPushButton*>(Name);
  QVERIFY2(Button, Name);
  Button->click();
}

// Moves every curve away from its defaults, as dragging handles would.
void ShapeCurves(TForm1& Window) {
  // Values chosen away from the defaults for range 1000, so that any reset shows: Y1 1400 instead
  // of 1000, series parameter 1.5 instead of -0.5, population A 120 instead of 50 and power 2.5
  // instead of 0.2, population axis 900, assets power 0.7.
  TSugenoComplementFunction& Scenario = Window.PressuresForm()->CurrentScenario();
  Scenario.SetY1(1400);
  Scenario.SetSeriesParam(1.5);
  TSMFFunction* Population = Window.Document().PopulationImpact.MyImpactFunction();
  Population->SetParamA(120);
  Population->SetParamPower(2.5);
  Window.PopulationImpactForm()->SetPressureAxisMaxValue(900);
  Window.Document().AssetsImpact.MyImpactFunction()->SetParamPower(0.7);
}

// What the case dialog, the pressure editor and the impact editors hold and show.
struct TProjectView {
  // Texts exactly as the case dialog's edits show them, so formatting is compared as well as
  // values.
  QString Label, Units, CostUnits, RangeText, FirstText, LastText;
  int First = 0, Last = 0;
  // X0 and X1 are the scenario's start and end years, Y0 and Y1 its pressures there, and Lambda
  // its series parameter.
  double X0 = 0, X1 = 0, Y0 = 0, Y1 = 0, Lambda = 0;
  // Ranges of the pressure chart's value axis and year axis.
  double AxisMin = 0, AxisMax = 0, YearAxisMin = 0, YearAxisMax = 0;
  QString AxisTitle;
  // Each impact function's parameters, with the maximum of the bottom axis of its definition
  // chart.
  double PopulationA = 0, PopulationB = 0, PopulationPower = 0, PopulationAxis = 0;
  double AssetsA = 0, AssetsB = 0, AssetsPower = 0, AssetsAxis = 0;
};

// Collects the view from the case dialog's widgets, the current scenario, the pressure chart and
// both impact editors.
TProjectView ViewOf(TForm1& Window) {
  TProjectView V;
  TCaseInfoForm* Case = Window.CaseInfoForm();
  V.Label = Case->findChild<QLineEdit*>("PressureLabelEdit")->text();
  V.Units = Case->findChild<QLineEdit*>("AdvEditPressureUnits")->text();
  V.CostUnits = Case->findChild<QLineEdit*>("AdvEditCostUnits")->text();
  V.RangeText = Case->findChild<TNumberEdit*>("PressureRangeValueEdit")->text();
  V.FirstText = Case->findChild<TYearSpinEdit*>("FirstYearEdit")->text();
  V.LastText = Case->findChild<TYearSpinEdit*>("LastYearEdit")->text();
  V.First = Case->FirstYear();
  V.Last = Case->LastYear();
  const TSugenoComplementFunction& S = Window.PressuresForm()->CurrentScenario();
  V.X0 = S.X0();
  V.X1 = S.X1();
  V.Y0 = S.Y0();
  V.Y1 = S.Y1();
  V.Lambda = S.SeriesParam();
  TCurveChartView* Chart = Window.PressuresForm()->PressuresDefinitionChart();
  V.AxisMin = Chart->LeftAxis()->min();
  V.AxisMax = Chart->LeftAxis()->max();
  V.YearAxisMin = Chart->BottomAxis()->min();
  V.YearAxisMax = Chart->BottomAxis()->max();
  // A hidden axis title counts as an empty one.
  V.AxisTitle = Chart->LeftAxis()->isTitleVisible() ? Chart->LeftAxis()->titleText() : QString();
  const TSMFFunction* P = Window.Document().PopulationImpact.MyImpactFunction();
  V.PopulationA = P->ParamA();
  V.PopulationB = P->ParamB();
  V.PopulationPower = P->ParamPower();
  V.PopulationAxis = Window.PopulationImpactForm()->ImpactDefinitionChart()->BottomAxis()->max();
  const TSMFFunction* A = Window.Document().AssetsImpact.MyImpactFunction();
  V.AssetsA = A->ParamA();
  V.AssetsB = A->ParamB();
  V.AssetsPower = A->ParamPower();
  V.AssetsAxis = Window.AssetsImpactForm()->ImpactDefinitionChart()->BottomAxis()->max();
  return V;
}

// One comparison per field, so a failure names the field that differs.
void CompareViews(const TProjectView& Actual, const TProjectView& Expected) {
  QCOMPARE(Actual.Label, Expected.Label);
  QCOMPARE(Actual.Units, Expected.Units);
  QCOMPARE(Actual.CostUnits, Expected.CostUnits);
  QCOMPARE(Actual.RangeText, Expected.RangeText);
  QCOMPARE(Actual.FirstText, Expected.FirstText);
  QCOMPARE(Actual.LastText, Expected.LastText);
  QCOMPARE(Actual.First, Expected.First);
  QCOMPARE(Actual.Last, Expected.Last);
  QCOMPARE(Actual.X0, Expected.X0);
  QCOMPARE(Actual.X1, Expected.X1);
  QCOMPARE(Actual.Y0, Expected.Y0);
  QCOMPARE(Actual.Y1, Expected.Y1);
  QCOMPARE(Actual.Lambda, Expected.Lambda);
  QCOMPARE(Actual.AxisMin, Expected.AxisMin);
  QCOMPARE(Actual.AxisMax, Expected.AxisMax);
  QCOMPARE(Actual.YearAxisMin, Expected.YearAxisMin);
  QCOMPARE(Actual.YearAxisMax, Expected.YearAxisMax);
  QCOMPARE(Actual.AxisTitle, Expected.AxisTitle);
  QCOMPARE(Actual.PopulationA, Expected.PopulationA);
  QCOMPARE(Actual.PopulationB, Expected.PopulationB);
  QCOMPARE(Actual.PopulationPower, Expected.PopulationPower);
  QCOMPARE(Actual.PopulationAxis, Expected.PopulationAxis);
  QCOMPARE(Actual.AssetsA, Expected.AssetsA);
  QCOMPARE(Actual.AssetsB, Expected.AssetsB);
  QCOMPARE(Actual.AssetsPower, Expected.AssetsPower);
  QCOMPARE(Actual.AssetsAxis, Expected.AssetsAxis);
}

// The default project of a case with range R and the given years.
TProjectView DefaultView(double R, int First, int Last) {
  // For R = 1000 this gives Y0 700 and Y1 1000, a pressure axis from 630 to 1100, population A 50
  // and B 650, and assets A 20 and B 1000.
  TProjectView V;
  V.Label = "(MyPressure)";
  V.Units = "[-]";
  V.CostUnits = "[Euro]";
  V.RangeText = TNumberEdit::FormatValue(R);
  V.FirstText = QString::number(First);
  V.LastText = QString::number(Last);
  V.First = First;
  V.Last = Last;
  V.X0 = First;
  V.X1 = Last;
  V.Y0 = 0.7 * R;
  V.Y1 = R;
  V.Lambda = -0.5;
  V.AxisMin = 0.9 * 0.7 * R;
  V.AxisMax = 1.1 * R;
  V.YearAxisMin = First;
  V.YearAxisMax = Last;
  V.AxisTitle = "(MyPressure) [-]";
  V.PopulationA = 0.05 * R;
  V.PopulationB = 0.65 * R;
  V.PopulationPower = 0.2;
  V.PopulationAxis = R;
  V.AssetsA = 0.02 * R;
  V.AssetsB = R;
  V.AssetsPower = 0.2;
  V.AssetsAxis = R;
  return V;
}

} // namespace

// Each slot is one test case; the _data slots give rows of inputs to the slot of the same name.
class TLifecycleTest : public QObject {
  Q_OBJECT
private slots:
  void StartsOnTheStartPageWithDefaults();
  void NewProjectFromTheStartPageShowsTheProjectPage();
  void NewResetsTheCurvesToTheDefaultsOfTheSettings();
  void SavedProjectOpensTheSameInAFreshProgram();
  void CancelledFileDialogsChangeAndWriteNothing();
  void RefusedFileLeavesTheProjectAsItWas_data();
  void RefusedFileLeavesTheProjectAsItWas();
  void RefusedFileFromTheStartPageKeepsTheStartPage();
  void OpeningWhatIsNoRegularFileIsRefused();
  void SavingOverAFifoIsRefused();
  void CurveViewsKeepAValidCurveWhileTheCaseIsApplied();
  void OpenedFileIsShownInEveryEditor();
  void WhatAFileLeavesOutTakesTheNewProjectDefaults_data();
  void WhatAFileLeavesOutTakesTheNewProjectDefaults();
};

// A fresh program shows the start page, unmaximized, with the defaults for range 1000 and the
// years 2019 to 2100.
void TLifecycleTest::StartsOnTheStartPageWithDefaults() {
  auto Window = CreateProgramWindows();
  QCOMPARE(CurrentPage(*Window), QString("IntroPage"));
  QVERIFY(!(Window->windowState() & Qt::WindowMaximized));
  CompareViews(ViewOf(*Window), DefaultView(1000, 2019, 2100));
  QCOMPARE(Window->PressuresForm()->PressureAxisMaxValue(), 1100.0);
  // Default cumulative cost factor 20, with no population and no assets at risk.
  QCOMPARE(Window->CummCostFactor(), 20);
  QCOMPARE(Window->PopulationAtRisk(), 0.0);
  QCOMPARE(Window->AssetAtRisk(), 0.0);
  QCOMPARE(Window->Document().Measures.AlternativesCount(), 1);
}

// The case dialog must open modally over the start page; only after its OK does the project page
// appear, maximized, on the dashboard.
void TLifecycleTest::NewProjectFromTheStartPageShowsTheProjectPage() {
  auto Window = CreateProgramWindows();
  bool ModalCaseInfo = false;
  // The check runs inside the dialog's exec(), while the start page still shows; a QVERIFY cannot
  // stand in this lambda, which must return bool, so the outcome goes into a flag checked
  // afterwards.
  TModalScript Script({Answer<TCaseInfoForm>(true, [&](TCaseInfoForm* Form) {
    ModalCaseInfo = Form->windowTitle() == "Case Info" && Form->isModal() &&
                    CurrentPage(*qobject_cast<TForm1*>(Form->parentWidget())) == "IntroPage";
    Form->SetPressureRangeValue(2000);
  })});
  ClickButton(*Window, "ButtonStartWithNewProject");
  // Finish is true only if its one action ran on a TCaseInfoForm and no other modal dialog
  // appeared.
  QVERIFY(Script.Finish());
  QVERIFY(ModalCaseInfo);
  QCOMPARE(CurrentPage(*Window), QString("ProjectPage"));
  QVERIFY(Window->windowState() & Qt::WindowMaximized);
  auto* Tabs = Window->findChild<QTabWidget*>("PageControl1");
  // All ten main tabs, in this order.
  const QStringList Expected = {"Dashboard",
                                "Pressure development",
                                "Ensemble",
                                "Impact function population",
                                "Impact function assets",
                                "Comparison of alternatives",
                                "Comparison table",
                                "Tipping points",
                                "Pathways map",
                                "Explore"};
  QStringList Captions;
  for (int I = 0; I < Tabs->count(); ++I)
    Captions << Tabs->tabText(I);
  QCOMPARE(Captions, Expected);
  QCOMPARE(Tabs->currentWidget()->objectName(), QString("DashboardPage"));
  // The settings of the dialog reached the editors.
  CompareViews(ViewOf(*Window), DefaultView(2000, 2019, 2100));
}

// Button3 opens the case dialog; on OK every curve returns to the defaults for the settings
// chosen, while the alternatives stay, so the count remains 2.
void TLifecycleTest::NewResetsTheCurvesToTheDefaultsOfTheSettings() {
  auto Window = CreateProgramWindows();
  ShapeCurves(*Window);
  Window->Document().Measures.AddAlternative("Kept");
  TModalScript Script({Answer<TCaseInfoForm>(true, [](TCaseInfoForm* Form) {
    Form->SetPressureRangeValue(500);
    Form->SetFirstYear(2030);
  })});
  ClickButton(*Window, "Button3");
  QVERIFY(Script.Finish());
  CompareViews(ViewOf(*Window), DefaultView(500, 2030, 2100));
  QCOMPARE(Window->Document().Measures.AlternativesCount(), 2);

  // OK without changes resets again, to the same settings.
  ShapeCurves(*Window);
  TModalScript Again({Answer<TCaseInfoForm>(true)});
  ClickButton(*Window, "Button3");
  QVERIFY(Again.Finish());
  CompareViews(ViewOf(*Window), DefaultView(500, 2030, 2100));
}

// The first window lives only inside the block and is destroyed before the second one opens the
// saved file.
void TLifecycleTest::SavedProjectOpensTheSameInAFreshProgram() {
  QTemporaryDir Dir;
  const QString FileName = Dir.filePath("shaped.brenvoli");
  TProjectView Saved;
  {
    auto Window = CreateProgramWindows();
    TModalScript Script({Answer<TCaseInfoForm>(true, [](TCaseInfoForm* Form) {
      Form->SetPressureLabel("Discharge");
      Form->SetPressureUnits("[m3/s]");
      Form->SetCostUnits("[MEuro]");
      Form->SetLastYear(2080);
    })});
    ClickButton(*Window, "Button3");
    QVERIFY(Script.Finish());
    ShapeCurves(*Window);
    Saved = ViewOf(*Window);
    // Button1 saves through a file dialog, answered with FileName.
    TModalScript Save({SelectFile(FileName)});
    ClickButton(*Window, "Button1");
    QVERIFY(Save.Finish());
  }
  QVERIFY(QFile::exists(FileName));

  auto Window = CreateProgramWindows();
  QString Opening;
  // Opening shows a file dialog, then a message box naming the file.
  TModalScript Open({SelectFile(FileName), ReadMessage(&Opening)});
  ClickButton(*Window, "Button2");
  QVERIFY(Open.Finish());
  QCOMPARE(Opening, "Opening " + FileName);
  // Reading keeps a curve's end inside 99 % of its excess axis.
  QCOMPARE(Saved.AssetsB, 1000.0);
  TProjectView Expected = Saved;
  Expected.AssetsB = 990;
  // The pressure axis is fitted to the scenario read.
  Expected.AxisMin = 0.9 * std::min(Saved.Y0, Saved.Y1);
  Expected.AxisMax = 1.1 * std::max(Saved.Y0, Saved.Y1);
  CompareViews(ViewOf(*Window), Expected);
}

// Four dialogs in turn: the start page's Open, which asks nothing first; then Button2Click, which
// asks about the changed project before its file dialog; then Button1Click's save dialog. Each
// file dialog is rejected.
void TLifecycleTest::CancelledFileDialogsChangeAndWriteNothing() {
  QTemporaryDir Dir;
  auto Window = CreateProgramWindows();
  ShapeCurves(*Window);
  const QByteArray Before = ProjectBytes(*Window);
  QTemporaryDir Other;
  const QString Existing = Other.filePath("other.brenvoli");
  // A valid project file exists and is selected in both open dialogs, so only the rejection keeps
  // it from being read.
  WriteBytes(Existing, QByteArray::fromStdString(WriteProjectBytes(TProjectDocument())));

  TModalScript Script({
      Answer<QFileDialog>(false, [&](QFileDialog* D) { D->selectFile(Existing); }),
      DiscardChanges(),
      Answer<QFileDialog>(false, [&](QFileDialog* D) { D->selectFile(Existing); }),
      Answer<QFileDialog>(false,
                          [&](QFileDialog* D) { D->selectFile(Dir.filePath("x.brenvoli")); }),
  });
  ClickButton(*Window, "ButtonOpenExistingProject");
  QCOMPARE(CurrentPage(*Window), QString("IntroPage"));
  Window->Button2Click();
  Window->Button1Click();
  QVERIFY(Script.Finish());
  QCOMPARE(ProjectBytes(*Window), Before);
  // Dir must stay empty, hidden entries included, so a cancelled save leaves no file behind.
  QVERIFY(
      QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// Each row breaks an otherwise valid new project in one way and names the text its error message
// must contain.
void TLifecycleTest::RefusedFileLeavesTheProjectAsItWas_data() {
  QTest::addColumn<QByteArray>("Bytes");
  QTest::addColumn<QString>("Reason");
  const QByteArray Valid = QByteArray::fromStdString(WriteProjectBytes(TProjectDocument()));
  QByteArray BadColour = Valid;
  // Inserts a measure whose colour is not a valid colour name right after the alternative's name.
  BadColour.replace("</alternativename>",
                    "</alternativename><measure id=\"0\"><measurecolor>clNoSuchColour"
                    "</measurecolor></measure>");
  QByteArray BadYear = Valid;
  // The default first year is written as <firstyear>2019</firstyear>; 0 lies outside 1..9999.
  BadYear.replace("<firstyear>2019</firstyear>", "<firstyear>0</firstyear>");
  QTest::newRow("truncated XML") << Valid.left(Valid.size() / 2) << "not well formed";
  QTest::newRow("invalid measure colour")
      << BadColour << "'clNoSuchColour' is not a valid integer value";
  QTest::newRow("year outside 1..9999") << BadYear << "outside 1..9999";
}

// A refused file must leave both the document's bytes and every editor's view as they were.
void TLifecycleTest::RefusedFileLeavesTheProjectAsItWas() {
  QFETCH(QByteArray, Bytes);
  QFETCH(QString, Reason);
  QTemporaryDir Dir;
  const QString FileName = Dir.filePath("broken.brenvoli");
  WriteBytes(FileName, Bytes);
  auto Window = CreateProgramWindows();
  ShapeCurves(*Window);
  Window->Document().Measures.AddAlternative("Kept");
  const QByteArray Before = ProjectBytes(*Window);
  const TProjectView Shown = ViewOf(*Window);

  QString Opening, Error;
  // The project was changed: "Open..." asks first.
  TModalScript Script(
      {DiscardChanges(), SelectFile(FileName), ReadMessage(&Opening), ReadMessage(&Error)});
  ClickButton(*Window, "Button2");
  // On failure, the texts of any unexpected dialogs are printed.
  QVERIFY2(Script.Finish(), qPrintable(Script.Unexpected.join('\n')));
  QVERIFY2(Error.contains(FileName), qPrintable(Error));
  QVERIFY2(Error.contains(Reason), qPrintable(Error));
  QCOMPARE(ProjectBytes(*Window), Before);
  CompareViews(ViewOf(*Window), Shown);
}

// A file refused from the start page must leave the start page up, unmaximized, with its defaults.
void TLifecycleTest::RefusedFileFromTheStartPageKeepsTheStartPage() {
  QTemporaryDir Dir;
  const QString FileName = Dir.filePath("truncated.brenvoli");
  WriteBytes(FileName, "<caseinfo><firstyear>2030</firstyear>");
  auto Window = CreateProgramWindows();
  QString Opening, Error;
  TModalScript Script({SelectFile(FileName), ReadMessage(&Opening), ReadMessage(&Error)});
  ClickButton(*Window, "ButtonOpenExistingProject");
  QVERIFY(Script.Finish());
  QVERIFY(Error.contains(FileName));
  QCOMPARE(CurrentPage(*Window), QString("IntroPage"));
  QVERIFY(!(Window->windowState() & Qt::WindowMaximized));
  CompareViews(ViewOf(*Window), DefaultView(1000, 2019, 2100));
}

// A FIFO and /dev/null are both refused with the exact message shown, and the project is left
// unchanged.
void TLifecycleTest::OpeningWhatIsNoRegularFileIsRefused() {
  QTemporaryDir Dir;
  const QString Fifo = Dir.filePath("pipe.brenvoli");
  // mkfifo creates a named pipe with permissions 0644; it returns 0 on success.
  QVERIFY(::mkfifo(QFile::encodeName(Fifo).constData(), 0644) == 0);
  for (const QString& FileName : {Fifo, QString("/dev/null")}) {
    auto Window = CreateProgramWindows();
    const QByteArray Before = ProjectBytes(*Window);
    QString Error;
    TModalScript Script({ReadMessage(&Error)});
    // A FIFO would wait for a writer for ever.
    QVERIFY(!Window->ReadProjectFile(FileName));
    QVERIFY(Script.Finish());
    QCOMPARE(Error, "Cannot open \"" + FileName + "\": not a regular file");
    QCOMPARE(ProjectBytes(*Window), Before);
  }
}

// Saving over a FIFO is refused; the pipe stays, and no other entry appears in Dir.
void TLifecycleTest::SavingOverAFifoIsRefused() {
  QTemporaryDir Dir;
  const QString Fifo = Dir.filePath("pipe.brenvoli");
  QVERIFY(::mkfifo(QFile::encodeName(Fifo).constData(), 0644) == 0);
  auto Window = CreateProgramWindows();
  QString Error;
  TModalScript Script({ReadMessage(&Error)});
  QVERIFY(!Window->WriteProjectFile(Fifo));
  QVERIFY(Script.Finish());
  QCOMPARE(Error, "Cannot save \"" + Fifo + "\": not a regular file");
  QVERIFY(QFileInfo(Fifo).exists() && !QFileInfo(Fifo).isFile());
  // QDir::System is included so that the pipe itself, a special file, is listed.
  QCOMPARE(QDir(Dir.path())
               .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList{"pipe.brenvoli"});
}

// Views must still find their curve while only the document has applied the new case, before the
// window refreshes them.
void TLifecycleTest::CurveViewsKeepAValidCurveWhileTheCaseIsApplied() {
  auto Window = CreateProgramWindows();
  Window->resize(1000, 700);
  Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  Window->Document().CaseInfo.SetPressureRangeValue(500);
  // The document's part alone, before the main window shows the case anew: a repaint here
  // must find the curve each view points at.
  Window->Document().ApplyCaseSettings();
  for (TImpactsForm* Form : {Window->PopulationImpactForm(), Window->AssetsImpactForm()}) {
    TCurveChartView* Chart = Form->ImpactDefinitionChart();
    QVERIFY(Chart->Curve() == Window->Document().PopulationImpact.MyImpactFunction() ||
            Chart->Curve() == Window->Document().AssetsImpact.MyImpactFunction());
    // grab() forces a paint of the chart; a null pixmap would mean it could not be drawn.
    QVERIFY(!Chart->grab().isNull());
  }
  // After the window applies the case too, the population chart shows the document's function, and
  // assets B follows the new range, 500.
  Window->ApplyCaseSettings();
  QCOMPARE(Window->PopulationImpactForm()->ImpactDefinitionChart()->Curve(),
           Window->Document().PopulationImpact.MyImpactFunction());
  QCOMPARE(Window->Document().AssetsImpact.MyImpactFunction()->ParamB(), 500.0);
}

// Writes a project unlike the defaults, then checks that opening it reaches every editor.
void TLifecycleTest::OpenedFileIsShownInEveryEditor() {
  TProjectDocument Project;
  Project.CaseInfo.SetYears(1990, 2050);
  Project.CaseInfo.SetPressureRangeValue(500);
  Project.CaseInfo.SetPressureLabel("Rainfall");
  Project.CaseInfo.SetPressureUnits("[mm/h]");
  Project.ApplyCaseSettings();
  // A falling scenario: the axis spans 0.9 x its lower and 1.1 x its upper end.
  Project.Pressures.CurrentScenario().SetY0(400);
  Project.Pressures.CurrentScenario().SetY1(300);
  Project.PopulationImpact.SetPressureAxisMaxValue(800);
  Project.AssetsImpact.SetPressureAxisMaxValue(300);
  QTemporaryDir Dir;
  const QString FileName = Dir.filePath("rain.brenvoli");
  WriteBytes(FileName, QByteArray::fromStdString(WriteProjectBytes(Project)));

  auto Window = CreateProgramWindows();
  QString Opening;
  TModalScript Script({SelectFile(FileName), ReadMessage(&Opening)});
  ClickButton(*Window, "ButtonOpenExistingProject");
  QVERIFY(Script.Finish());
  QCOMPARE(Opening, "Opening " + FileName);
  QCOMPARE(CurrentPage(*Window), QString("ProjectPage"));
  QVERIFY(Window->windowState() & Qt::WindowMaximized);

  const TProjectView V = ViewOf(*Window);
  QCOMPARE(V.Label, QString("Rainfall"));
  QCOMPARE(V.RangeText, QString("500.00"));
  QCOMPARE(V.FirstText, QString("1990"));
  QCOMPARE(V.LastText, QString("2050"));
  QCOMPARE(V.YearAxisMin, 1990.0);
  QCOMPARE(V.YearAxisMax, 2050.0);
  QCOMPARE(V.AxisTitle, QString("Rainfall [mm/h]"));
  QCOMPARE(V.AxisMin, 270.0);
  QCOMPARE(V.AxisMax, 440.0);
  QCOMPARE(V.PopulationAxis, 800.0);
  QCOMPARE(V.AssetsAxis, 300.0);
  // The dialog's year bounds follow the file's years.
  auto* First = Window->CaseInfoForm()->findChild<TYearSpinEdit*>("FirstYearEdit");
  auto* Last = Window->CaseInfoForm()->findChild<TYearSpinEdit*>("LastYearEdit");
  // The bounds follow the file's years five years in: the first year can rise no higher than 2045
  // and the last fall no lower than 1995, so setting 1900 yields 1995.
  QCOMPARE(First->Clamped(9999), 2045);
  QCOMPARE(Last->Clamped(0), 1995);
  Window->CaseInfoForm()->SetLastYear(1900);
  QCOMPARE(Window->CaseInfoForm()->LastYear(), 1995);
}

// Sparse files: one with only a version, and one with the default case but empty impact elements.
void TLifecycleTest::WhatAFileLeavesOutTakesTheNewProjectDefaults_data() {
  QTest::addColumn<QByteArray>("Body");
  QTest::newRow("no case, no curves") << QByteArray("<Version>1.0</Version>");
  // The new project's case written out: only the curves are left to the defaults.
  QTest::newRow("case, impacts without impact0")
      << QByteArray("<Version>1.0</Version><caseinfo><pressurelabel>(MyPressure)</pressurelabel>"
                    "<pressureunits>[-]</pressureunits><costunits>[Euro]</costunits>"
                    "<pressurerangevalue>1000</pressurerangevalue><firstyear>2019</firstyear>"
                    "<lastyear>2100</lastyear></caseinfo>"
                    "<populationimpact/><assetsimpact><impact1/></assetsimpact>");
}

// The open project's curves and case must not show through a file that leaves them out: the
// window reads it as brenvoli-cli does, over a new project.
void TLifecycleTest::WhatAFileLeavesOutTakesTheNewProjectDefaults() {
  QFETCH(QByteArray, Body);
  QTemporaryDir Dir;
  const QString FileName = Dir.filePath("sparse.brenvoli");
  // The body follows a UTF-8 byte order mark, an XML declaration and CRLF, as a full project file
  // starts.
  WriteBytes(FileName, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" + Body);

  auto Window = CreateProgramWindows();
  // Loads the river example and reshapes the curves first, so anything not reset by the sparse
  // file would show.
  QVERIFY(Window->ReadProjectFile(BRENVOLI_EXAMPLES_DIR "/river.brenvoli"));
  ShapeCurves(*Window);
  QVERIFY(Window->ReadProjectFile(FileName));
  CompareViews(ViewOf(*Window), DefaultView(1000, 2019, 2100));

  TFileError Error;
  // The core reader, run over a new project, must give the same bytes as the window's document.
  const auto Fresh = ReadProjectFile(TProjectDocument(), FileName.toStdString(), Error);
  QVERIFY(Fresh);
  QCOMPARE(ProjectBytes(*Window), QByteArray::fromStdString(WriteProjectBytes(*Fresh)));
}

// QTEST_MAIN supplies main() and runs every slot of TLifecycleTest, each _data slot feeding its
// test.
QTEST_MAIN(TLifecycleTest)
#include "Lifecycle_test.moc"
