// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "app/MainForm.h"
#include "curves/CurveChartView.h"
#include "pathways/PathwaysMapForm.h"
#include "pathways/PathwaysMapView.h"
#include "results/ChartsForm.h"
#include "results/DashboardChartView.h"
#include "results/TippingPointsForm.h"
#include "scenarios/PressuresForm.h"

#include <QColorDialog>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Path of the river example with three discharge scenarios; the tests below read it directly or
// rewrite a copy of its bytes.
const QString RiverScenarios = QString(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";

// Makes one scripted answer for a text prompt: the given name is put into the prompt's field, and
// the prompt is then accepted when Ok is true and cancelled when it is false.
TModalScript::TAction TypeName(bool Ok, const QString& Name = {}) {
  return Answer<QInputDialog>(Ok, [Name](QInputDialog* Prompt) { Prompt->setTextValue(Name); });
}

// Answers a question box with that button.
TModalScript::TAction Press(QMessageBox::StandardButton Which) {
  // Reports false when the dialog is not a message box or has no such button, so that this action
  // does not count as answering it.
  return [Which](QWidget* Dialog) {
    auto* Box = qobject_cast<QMessageBox*>(Dialog);
    if (!Box || !Box->button(Which))
      return false;
    Box->button(Which)->click();
    return true;
  };
}

// Script is built before Command runs, so any modal dialog the command opens is met by the
// prepared actions in their order.
void Run(QList<TModalScript::TAction> Actions, const std::function<void()>& Command) {
  TModalScript Script(std::move(Actions));
  Command();
  // A failed Finish shows every unexpected dialog in the test output, joined by "; ".
  QVERIFY2(Script.Finish(), qPrintable(Script.Unexpected.join("; ")));
}

// Members are initialised in declaration order, and each later one reads an earlier one. Window
// must come first, then Form, then what is read from them. The two counters start at zero once the
// window exists, so they count only what a test does afterwards.
struct TFixture {
  std::unique_ptr<TForm1> Window = CreateProgramWindows();
  TPressuresForm* Form = Window->PressuresForm();
  TPressureScenario& Pressures = Window->Document().Pressures;
  QComboBox* Combo = Form->findChild<QComboBox*>("ScenarioComboBox");
  TEventCounter<TPressuresForm> Edited{Form->OnScenariosEdited};
  TEventCounter<TPressuresForm> Changed{Form->OnScenarioChanged};

  QPushButton* Button(const char* Name) const { return Form->findChild<QPushButton*>(Name); }
  // The scenario names exactly as the combo box shows them, in item order. This is where line
  // breaks in names can be seen to be flattened.
  QStringList Names() const {
    QStringList List;
    for (int I = 0; I < Combo->count(); ++I)
      List << Combo->itemText(I);
    return List;
  }
  // Always three entries, in the order dashboard, comparison, summary. A missing or hidden label
  // gives an empty string, which is how "no scenario name shown" is compared.
  QStringList ScenarioLabels() const {
    QStringList Texts;
    for (const char* Name :
         {"DashboardScenarioLabel", "ComparisonScenarioLabel", "SummaryScenarioLabel"}) {
      auto* Label = Window->findChild<QLabel*>(Name);
      Texts << (Label && !Label->isHidden() ? Label->text() : QString());
    }
    return Texts;
  }
  // Pressure of the dashboard's current series at an exact x of Year, or -1 when no point sits on
  // that year.
  double DashboardPressure(int Year) const {
    for (const QPointF& P : Window->ChartsForm()->PressureSeries()->points())
      if (P.x() == Year)
        return P.y();
    return -1;
  }
};

} // namespace

class TScenarioBarTest : public QObject {
  Q_OBJECT
private slots:
  void ShowsTheScenariosOfAFile();
  void SwitchingShowsTheOtherFutureEverywhere();
  void AddRenameRecolourAndDelete();
  void NamesWithLineBreaksShowOnOneLine();
};

// A new project has a single scenario named "Scenario", and loading the river file replaces it
// with three.
void TScenarioBarTest::ShowsTheScenariosOfAFile() {
  TFixture F;
  QCOMPARE(F.Names(), QStringList{"Scenario"});
  // With only one scenario, deleting is not offered.
  QVERIFY(!F.Button("DeleteScenarioButton")->isEnabled());
  QVERIFY(F.Form->OtherScenarioSeries().empty());
  QCOMPARE(F.Form->PressuresDefinitionChart()->Series()->pen().color(), QColor(255, 128, 64));
  QCOMPARE(F.ScenarioLabels(), QStringList(3, QString()));

  QVERIFY(F.Window->ReadProjectFile(RiverScenarios));
  QCOMPARE(F.Names(), (QStringList{"Low discharge", "Middle discharge", "High discharge"}));
  // The file makes the middle scenario current, index 1 of 0..2.
  QCOMPARE(F.Combo->currentIndex(), 1);
  QVERIFY(F.Button("DeleteScenarioButton")->isEnabled());
  // The others as thin lines in their colours; the current one as before.
  const auto& Others = F.Form->OtherScenarioSeries();
  // The other series leave out the current scenario and keep index order: [0] is Low (green) and
  // [1] is High (red).
  QCOMPARE(Others.size(), std::size_t(2));
  QCOMPARE(Others[0]->pen().color(), QColor(0, 128, 0));
  QCOMPARE(Others[1]->pen().color(), QColor(255, 0, 0));
  QCOMPARE(Others[0]->pen().width(), 1);
  // High discharge ends at 3800 and the current Middle one at 3300; the dashboard checks later
  // rely on these two end values.
  QCOMPARE(Others[1]->points().last().y(), 3800.0);
  QCOMPARE(F.Form->PressuresDefinitionChart()->Series()->pen().width(), 3);
  QCOMPARE(F.Form->PressuresDefinitionChart()->Series()->points().last().y(), 3300.0);
  // The chart edits the document's own curve object, compared by address, and not a copy of it.
  QCOMPARE(F.Form->PressuresDefinitionChart()->Curve(), &F.Pressures.Scenario(1));
}

void TScenarioBarTest::SwitchingShowsTheOtherFutureEverywhere() {
  TFixture F;
  QVERIFY(F.Window->ReadProjectFile(RiverScenarios));
  // The dashboard is refreshed explicitly before its series and labels are read.
  F.Window->UpdateDashboardCharts();
  QCOMPARE(F.DashboardPressure(2100), 3300.0);
  // All three result pages name the current scenario with the same text.
  const QStringList Middle(3, "Scenario: Middle discharge");
  QCOMPARE(F.ScenarioLabels(), Middle);
  // The others on the dashboard: thin, in their colours, named in the legend.
  const auto& Others = F.Window->ChartsForm()->OtherScenarioSeries();
  QCOMPARE(Others.size(), std::size_t(2));
  QCOMPARE(Others[0]->name(), QString("Low discharge"));
  QCOMPARE(Others[1]->name(), QString("High discharge"));
  QCOMPARE(Others[1]->pen().width(), 1);
  QCOMPARE(Others[1]->pen().color(), QColor(255, 0, 0));
  QCOMPARE(Others[1]->points().last(), QPointF(2100, 3800));
  // The key above the plot lists it.
  bool Named = false;
  // Searches the performance chart's key for the Low scenario's entry, matching both its label and
  // its green colour.
  for (const TChartKey::TEntry& Entry :
       F.Window->ChartsForm()->PerformanceChart()->Key()->Entries())
    Named |= Entry.Label == "Low discharge" && Entry.Color == QColor(0, 128, 0);
  QVERIFY(Named);
  // The current scenario's series keeps the generic name "Pressure" and is not given the
  // scenario's name.
  QCOMPARE(F.Window->ChartsForm()->PressureSeries()->name(), QString("Pressure"));

  // setCurrentIndex alone does not emit activated, which is the signal the form handles as a
  // user's choice, so the test emits it by hand.
  F.Combo->setCurrentIndex(2);
  emit F.Combo->activated(2);
  QCOMPARE(F.Pressures.CurrentScenarioIndex(), 2);
  // One switch raises one edit event and one change event.
  QCOMPARE(F.Edited.Count, 1);
  QCOMPARE(F.Changed.Count, 1);
  QCOMPARE(F.DashboardPressure(2100), 3800.0);
  QCOMPARE(F.ScenarioLabels(), QStringList(3, "Scenario: High discharge"));
  // With High now current, the others are Low and Middle, so slot [1] now holds Middle and its
  // 3300 end.
  QCOMPARE(Others[1]->name(), QString("Middle discharge"));
  QCOMPARE(Others[1]->points().last(), QPointF(2100, 3300));
  // The left axis is fitted to the new current scenario; the chart drags it.
  QCOMPARE(F.Form->PressureAxisMaxValue(), 1.1 * 3800);
  QCOMPARE(F.Form->PressuresDefinitionChart()->Curve(), &F.Pressures.Scenario(2));
  QCOMPARE(F.Form->PressuresDefinitionChart()->Series()->pen().color(), QColor(255, 0, 0));
  QCOMPARE(F.Form->OtherScenarioSeries()[1]->points().last().y(), 3300.0);

  // Choosing the current one again changes nothing.
  emit F.Combo->activated(2);
  QCOMPARE(F.Edited.Count, 1);
}

void TScenarioBarTest::AddRenameRecolourAndDelete() {
  TFixture F;
  // Gives the current curve a distinct end value of 1500, so that a newly added scenario can be
  // seen to copy it.
  F.Pressures.CurrentScenario().SetY1(1500);

  // Cancel and an empty name add nothing.
  Run({TypeName(false, "Dry")}, [&] { F.Button("AddScenarioButton")->click(); });
  Run({TypeName(true, "")}, [&] { F.Button("AddScenarioButton")->click(); });
  QCOMPARE(F.Pressures.ScenarioCount(), 1);
  QCOMPARE(F.Edited.Count, 0);

  QString Proposal;
  // The prompt's proposed text is read before it is overwritten, which checks the default name
  // "Scenario 2" offered for a second scenario.
  Run({Answer<QInputDialog>(true,
                            [&](QInputDialog* Prompt) {
                              Proposal = Prompt->textValue();
                              Prompt->setTextValue("Wet");
                            })},
      [&] { F.Button("AddScenarioButton")->click(); });
  QCOMPARE(Proposal, QString("Scenario 2"));
  QCOMPARE(F.Names(), (QStringList{"Scenario", "Wet"}));
  // The added scenario becomes the current one.
  QCOMPARE(F.Pressures.CurrentScenarioIndex(), 1);
  QCOMPARE(F.Pressures.CurrentScenario().Y1(), 1500.0); // a copy of the current curve
  QCOMPARE(F.Pressures.ScenarioColor(1), clBlue);
  QVERIFY(F.Button("DeleteScenarioButton")->isEnabled());
  // With two scenarios there is one other series, the first scenario.
  QCOMPARE(F.Form->OtherScenarioSeries().size(), std::size_t(1));

  // Rename: Cancel keeps the name, an empty one is taken.
  Run({TypeName(false, "X")}, [&] { F.Button("RenameScenarioButton")->click(); });
  QCOMPARE(F.Pressures.ScenarioName(1), "Wet");
  Run({TypeName(true, "")}, [&] { F.Button("RenameScenarioButton")->click(); });
  QCOMPARE(F.Pressures.ScenarioName(1), "");
  QCOMPARE(F.Names(), (QStringList{"Scenario", ""}));

  // The chosen colour goes to the document and to the current series' pen; a cancelled colour
  // dialog keeps the colour.
  Run({Answer<QColorDialog>(
          true, [](QColorDialog* Colors) { Colors->setCurrentColor(QColor(1, 2, 3)); })},
      [&] { F.Button("ScenarioColorButton")->click(); });
  QCOMPARE(F.Pressures.ScenarioColor(1), RGBColor(1, 2, 3));
  QCOMPARE(F.Form->PressuresDefinitionChart()->Series()->pen().color(), QColor(1, 2, 3));
  Run({Answer<QColorDialog>(false)}, [&] { F.Button("ScenarioColorButton")->click(); });
  QCOMPARE(F.Pressures.ScenarioColor(1), RGBColor(1, 2, 3));

  // Delete asks; the scenario before becomes current.
  Run({Press(QMessageBox::No)}, [&] { F.Button("DeleteScenarioButton")->click(); });
  QCOMPARE(F.Pressures.ScenarioCount(), 2);
  Run({Press(QMessageBox::Yes)}, [&] { F.Button("DeleteScenarioButton")->click(); });
  QCOMPARE(F.Names(), QStringList{"Scenario"});
  // Deleting index 1 makes index 0 current, and the chart follows that curve.
  QCOMPARE(F.Pressures.CurrentScenarioIndex(), 0);
  QCOMPARE(F.Form->PressuresDefinitionChart()->Curve(), &F.Pressures.Scenario(0));
  QVERIFY(!F.Button("DeleteScenarioButton")->isEnabled());
  QVERIFY(F.Form->OtherScenarioSeries().empty());
  // One scenario again: no names above the results, no other lines.
  QCOMPARE(F.ScenarioLabels(), QStringList(3, QString()));
  QVERIFY(F.Window->ChartsForm()->OtherScenarioSeries().empty());

  // The add, rename, recolour and delete that changed something raised the one event each.
  QCOMPARE(F.Edited.Count, 4);
  QCOMPARE(F.Changed.Count, 4);
}

void TScenarioBarTest::NamesWithLineBreaksShowOnOneLine() {
  // The river's futures renamed in the file, with each kind of line break.
  QFile Example(RiverScenarios);
  QVERIFY(Example.open(QIODevice::ReadOnly));
  QByteArray Bytes = Example.readAll();
  Bytes.replace("Low discharge", "Low\ndischarge");
  Bytes.replace("Middle discharge", "Middle\rdischarge");
  Bytes.replace("High discharge", "High\r\nextreme");
  // The temporary folder and its copy last until the test returns, which covers the reading below.
  QTemporaryDir Dir;
  const QString FileName = Dir.filePath("breaks.brenvoli");
  QFile Copy(FileName);
  QVERIFY(Copy.open(QIODevice::WriteOnly) && Copy.write(Bytes) == Bytes.size());
  Copy.close();

  TFixture F;
  // Shown at a fixed size, so that the window is laid out before any legend placement is read.
  F.Window->resize(1600, 1000);
  F.Window->show();
  QVERIFY(F.Window->ReadProjectFile(FileName));
  // The document keeps the raw name, "\r\n" included; only what is shown is flattened.
  QCOMPARE(F.Pressures.ScenarioName(2), "High\r\nextreme");
  // The project page must be in front before its tabs are switched.
  F.Window->findChild<QStackedWidget*>("PageControl2")
      ->setCurrentWidget(F.Window->findChild<QWidget*>("ProjectPage"));
  auto* Tabs = F.Window->findChild<QTabWidget*>("PageControl1");
  F.Window->UpdateDashboardCharts();

  // Each break becomes one space: "High\r\nextreme" shows as "High extreme", and the "\r\n" pair
  // does not become two spaces.
  QCOMPARE(F.Names(), (QStringList{"Low discharge", "Middle discharge", "High extreme"}));
  QCOMPARE(F.ScenarioLabels(), QStringList(3, "Scenario: Middle discharge"));
  QCOMPARE(F.Form->OtherScenarioSeries()[1]->name(), QString("High extreme"));
  QCOMPARE(F.Window->ChartsForm()->OtherScenarioSeries()[0]->name(), QString("Low discharge"));
  QCOMPARE(F.Window->ChartsForm()->OtherScenarioSeries()[1]->name(), QString("High extreme"));

  Tabs->setCurrentWidget(F.Window->findChild<QWidget*>("TippingPointsSheet"));
  const QAbstractItemModel* Tipping = F.Window->TippingPointsForm()->Grid()->model();
  // Column 2 of the tipping points grid belongs to the third scenario, and its header shows the
  // flattened name.
  QCOMPARE(Tipping->headerData(2, Qt::Horizontal).toString(), QString("High extreme"));
  Tabs->setCurrentWidget(F.Window->findChild<QWidget*>("PathwaysMapSheet"));
  QStringList Legend;
  // Legend labels of the pathways map as placed for drawing, collected so that a failure can print
  // them all.
  for (const TPlacedLegendItem& Item : F.Window->PathwaysMapForm()->View()->Placement().Legend)
    Legend << QString::fromStdString(Item.Label);
  QVERIFY2(Legend.contains("Tipping point: High extreme"), qPrintable(Legend.join("|")));
  QVERIFY2(Legend.contains("Tipping point: Low discharge"), qPrintable(Legend.join("|")));

  // The undo button's tooltip names the step on one line.
  F.Combo->setCurrentIndex(2);
  emit F.Combo->activated(2);
  QCOMPARE(F.ScenarioLabels(), QStringList(3, "Scenario: High extreme"));
  const QString Tip = F.Window->findChild<QPushButton*>("ButtonUndo")->toolTip();
  QVERIFY2(Tip.contains("'High extreme'"), qPrintable(Tip));

  // The file keeps every name exactly.
  const std::string Saved = WriteProjectBytes(F.Window->Document());
  for (const char* Name : {"Low\ndischarge", "Middle\rdischarge", "High\r\nextreme"})
    QVERIFY2(Saved.find(std::string(">") + Name + "<") != std::string::npos, Name);
}

QTEST_MAIN(TScenarioBarTest)
#include "ScenarioBar_test.moc"
