// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "ShownWindow.h"
#include "UserActions.h"
#include "app/MainForm.h"
#include "app/ProjectHistory.h"
#include "curves/CurveChartView.h"
#include "scenarios/EnsembleForm.h"
#include "scenarios/FanBands.h"
#include "scenarios/FanChartView.h"
#include "widgets/NumberEdit.h"

#include <QAreaSeries>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUndoStack>
#include <QValueAxis>
#include <QtTest>

namespace {

// Project that every test here opens through TFixture::Open; its three discharge scenarios and
// their span of years give the counts checked below, such as three scenario lines and 81 fan
// bands.
const QString RiverScenarios = QString(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";

// The river's three discharge scenarios (the middle one current) on the Ensemble tab.
struct TFixture {
  // Members are initialised in declaration order, so Window must stay first: Form and Pressures
  // are read from it, and moving it below them would hand them an unset pointer.
  std::unique_ptr<TForm1> Window = CreateProgramWindows();
  TEnsembleForm* Form = Window->EnsembleForm();
  // Reference into the window's document. Tests that change scenarios or the ensemble through it
  // must then call Session().Notify so the form sees the change.
  TPressureScenario& Pressures = Window->Document().Pressures;
  // Holds the files written by Table; the folder and its files go away with the fixture, so each
  // test starts with its own.
  QTemporaryDir Folder;

  // The && skips ShowOnTab when reading fails, and the test's QVERIFY then reports the failure.
  bool Open() {
    return Window->ReadProjectFile(RiverScenarios) &&
           ShowOnTab(*Window, "EnsembleSheet", QSize(1400, 900));
  }
  // findChild returns null when no child has that name and type.
  template <typename T> T* Find(const char* Name) const { return Form->findChild<T*>(Name); }
  void Click(const char* Name) const { Find<QPushButton>(Name)->click(); }
  // Tests compare count and undoText before and after an action to show that it added exactly one
  // step.
  QUndoStack& Stack() const { return *Window->History().Stack(); }
  // Comparing these bytes before and after undo checks every saved field of the project at once,
  // not only the one the test edits.
  std::string Bytes() const { return WriteProjectBytes(Window->Document()); }
  // Dereferences without a check, so call it only once an ensemble exists.
  const TEnsemble& Ensemble() const { return *Pressures.Ensemble(); }
  // The object name of the shown page, NoEnsemblePage or EnsembleEditPage, tells whether the form
  // is offering to create an ensemble or editing one.
  QString Page() const {
    return Find<QStackedWidget>("EnsemblePages")->currentWidget()->objectName();
  }
  // Types into a field and presses Enter, as a user ends an edit.
  void Commit(const char* Field, const QString& Text) const {
    // Found as a plain QWidget so the same helper serves line edits and spin boxes.
    QWidget* Widget = Find<QWidget>(Field);
    TypeInto(Widget, Text);
    // Return ends the edit; processEvents lets the queued handlers run before the test reads the
    // ensemble.
    QTest::keyClick(Widget, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // Writes Bytes to a file of that name in the fixture's folder and returns its path; the path
  // comes back even when the open fails.
  QString Table(const QString& Name, const QByteArray& Bytes) const {
    const QString FileName = Folder.filePath(Name);
    QFile File(FileName);
    if (File.open(QIODevice::WriteOnly))
      File.write(Bytes);
    return FileName;
  }
  // Polls until the form has no band computation pending, for at most 60000 ms; false on time-out
  // lets QVERIFY fail the test.
  bool BandsArrive() const {
    return QTest::qWaitFor([this] { return !Form->BandsPending(); }, 60000);
  }
};

// Computes the expected bands straight from the project's members and years, without the form, so
// the chart can be compared point by point.
std::vector<TFanBand> BandsOfTheProject(const TPressureScenario& Pressures) {
  return FanChartBands(Pressures.EnsembleMembers(), Pressures.FirstYear(), Pressures.LastYear());
}

// One field of each band, picked by member pointer, becomes a point (year, value); &TFanBand::P50,
// for example, gives the median line.
QList<QPointF> Line(const std::vector<TFanBand>& Bands, double TFanBand::*Value) {
  QList<QPointF> Points;
  for (const TFanBand& B : Bands)
    Points.append(QPointF(B.Year, B.*Value));
  return Points;
}

} // namespace

class TEnsembleFormTest : public QObject {
  Q_OBJECT
private slots:
  void TheTabFollowsThePressureDevelopment();
  void ANewSampledEnsembleIsTheCurrentScenarioAsOneStep();
  void EveryFieldIsOneStepThatUndoRestores();
  void ARangeThatWouldBreakIsRefused();
  void TheBaseListOffersCurveScenariosOnly();
  void ImportingATable();
  void SwitchingTheKind();
  void RemovingIsOneStep();
  void TheFanChartShowsTheBandsOfTheMembers();
  void NamesWithLineBreaksShowOnOneLine();
  void BehindAnotherTabTheFormWaitsUntilShown();
};

void TEnsembleFormTest::TheTabFollowsThePressureDevelopment() {
  TFixture F;
  QVERIFY(F.Open());
  auto* Tabs = F.Window->findChild<QTabWidget*>("PageControl1");
  const int Index = Tabs->indexOf(F.Window->findChild<QWidget*>("EnsembleSheet"));
  QCOMPARE(Tabs->tabText(Index), QString("Ensemble"));
  // The Ensemble tab must come right after TabSheet2, its neighbour at Index - 1.
  QCOMPARE(Tabs->widget(Index - 1)->objectName(), QString("TabSheet2"));
  QVERIFY(F.Window->findChild<QWidget*>("EnsembleSheet")->isAncestorOf(F.Form));
  // Without an ensemble the page offers to make one; the chart shows the scenarios alone.
  QCOMPARE(F.Page(), QString("NoEnsemblePage"));
  QVERIFY(F.Find<QPushButton>("NewSampledEnsembleButton")->isEnabled());
  QVERIFY(F.Find<QPushButton>("NewTableEnsembleButton")->isEnabled());
  QVERIFY(F.Form->FanChart()->Bands().empty());
  // One line for each of the project's three scenarios.
  QCOMPARE(F.Form->FanChart()->ScenarioLines().size(), std::size_t(3));
  QVERIFY(!F.Form->FanChart()->MedianLine()->isVisible());
}

void TEnsembleFormTest::ANewSampledEnsembleIsTheCurrentScenarioAsOneStep() {
  TFixture F;
  QVERIFY(F.Open());
  // Taken before the click so undo can be checked against the exact earlier project.
  const std::string Before = F.Bytes();
  const int Steps = F.Stack().count();
  F.Click("NewSampledEnsembleButton");
  QCOMPARE(F.Stack().count(), Steps + 1);
  // The step is named after the new ensemble's default name, "Ensemble".
  QCOMPARE(F.Stack().undoText(), QString("addition of ensemble 'Ensemble'"));
  const TEnsemble& E = F.Ensemble();
  QCOMPARE(E.Kind, TEnsembleKind::Sampled);
  // Base 1 is the middle scenario, the current one; every range below starts with both ends equal.
  QCOMPARE(E.Base, 1);
  QCOMPARE(E.Size, 500);
  QCOMPARE(E.Y0, (TRange{2200, 2200}));
  QCOMPARE(E.Y1, (TRange{3300, 3300}));
  QCOMPARE(E.Lambda, (TRange{-0.3, -0.3}));
  QCOMPARE(F.Page(), QString("EnsembleEditPage"));
  QCOMPARE(F.Find<QLineEdit>("EnsembleNameEdit")->text(), QString("Ensemble"));
  QCOMPARE(F.Find<QComboBox>("EnsembleBaseComboBox")->currentText(), QString("Middle discharge"));
  QCOMPARE(F.Find<QSpinBox>("EnsembleSizeSpinBox")->value(), 500);
  // Values are shown with two decimals, so 3300 reads "3300.00".
  QCOMPARE(F.Find<QLineEdit>("EnsembleY1MaxEdit")->text(), QString("3300.00"));
  QVERIFY(F.Find<QWidget>("SampledGroup")->isVisible());
  QVERIFY(!F.Find<QWidget>("ImportTableButton")->isVisible());
  const std::string After = F.Bytes();

  // Undo takes the ensemble away and the form goes back to NoEnsemblePage; Redo must give the same
  // bytes as right after the click.
  F.Window->Undo();
  QCOMPARE(F.Bytes(), Before);
  QVERIFY(!F.Pressures.Ensemble());
  QCOMPARE(F.Page(), QString("NoEnsemblePage"));
  F.Window->Redo();
  QCOMPARE(F.Bytes(), After);
  QCOMPARE(F.Page(), QString("EnsembleEditPage"));
}

void TEnsembleFormTest::EveryFieldIsOneStepThatUndoRestores() {
  TFixture F;
  QVERIFY(F.Open());
  F.Click("NewSampledEnsembleButton");
  // Each case names a field, the text typed into it, a check on the ensemble and the expected undo
  // text; an empty Step skips the text check.
  const struct {
    const char* Field;
    QString Text;
    std::function<bool(const TEnsemble&)> Holds;
    QString Step;
  } Cases[] = {
      {"EnsembleNameEdit", "Wet years", [](const TEnsemble& E) { return E.Name == "Wet years"; },
       "renaming of ensemble 'Wet years'"},
      {"EnsembleSizeSpinBox", "750", [](const TEnsemble& E) { return E.Size == 750; },
       "change of the size of ensemble 'Wet years'"},
      {"EnsembleSeedSpinBox", "4294967295",
       [](const TEnsemble& E) { return E.Seed == 4294967295u; },
       "change of the seed of ensemble 'Wet years'"},
      {"EnsembleY0MinEdit", "2100",
       [](const TEnsemble& E) {
         // Only the minimum moves: the maximum stays at the 2200 the ensemble started with.
         return E.Y0 == TRange{2100, 2200};
       },
       "change of the ranges of ensemble 'Wet years'"},
      {"EnsembleY0MaxEdit", "2300.5",
       [](const TEnsemble& E) {
         // Cases build on each other, since every one ends with Redo: this maximum joins the 2100
         // set by the case before.
         return E.Y0 == TRange{2100, 2300.5};
       },
       ""},
      {"EnsembleY1MinEdit", "2600",
       [](const TEnsemble& E) {
         return E.Y1 == TRange{2600, 3300};
       },
       ""},
      {"EnsembleY1MaxEdit", "3800",
       [](const TEnsemble& E) {
         return E.Y1 == TRange{2600, 3800};
       },
       ""},
      {"EnsembleLambdaMinEdit", "-0.5",
       [](const TEnsemble& E) {
         return E.Lambda == TRange{-0.5, -0.3};
       },
       ""},
      {"EnsembleLambdaMaxEdit", "0.25",
       [](const TEnsemble& E) {
         return E.Lambda == TRange{-0.5, 0.25};
       },
       ""},
  };
  // For each field: commit once and expect one step, commit the same text and expect none, then
  // undo, checking the bytes and the shown value, and redo.
  for (const auto& C : Cases) {
    const std::string Before = F.Bytes();
    const int Steps = F.Stack().count();
    // Line edits are read through "text" and spin boxes through "value", so Shown is what the
    // field showed before the edit.
    const QString Shown =
        F.Find<QWidget>(C.Field)
            ->property(qobject_cast<QLineEdit*>(F.Find<QWidget>(C.Field)) ? "text" : "value")
            .toString();
    F.Commit(C.Field, C.Text);
    // QVERIFY2 puts the field's name in the failure message.
    QVERIFY2(C.Holds(F.Ensemble()), C.Field);
    QVERIFY2(F.Stack().count() == Steps + 1, C.Field);
    if (!C.Step.isEmpty())
      QCOMPARE(F.Stack().undoText(), C.Step);
    const std::string After = F.Bytes();
    // The same text again changes nothing.
    F.Commit(C.Field, C.Text);
    QVERIFY2(F.Stack().count() == Steps + 1, C.Field);

    // Undo must restore both the saved bytes and the field's shown value; Redo brings back After
    // so the next case starts from there.
    F.Window->Undo();
    QVERIFY2(F.Bytes() == Before, C.Field);
    const QString Undone =
        F.Find<QWidget>(C.Field)
            ->property(qobject_cast<QLineEdit*>(F.Find<QWidget>(C.Field)) ? "text" : "value")
            .toString();
    QCOMPARE(Undone, Shown);
    F.Window->Redo();
    QVERIFY2(F.Bytes() == After, C.Field);
  }
  // The base, chosen in its list.
  auto* Base = F.Find<QComboBox>("EnsembleBaseComboBox");
  const std::string Before = F.Bytes();
  // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice, so the
  // test emits it to act as one.
  Base->setCurrentIndex(2);
  emit Base->activated(2);
  // In this list, index 2 gives base 2.
  QCOMPARE(F.Ensemble().Base, 2);
  QCOMPARE(F.Stack().undoText(), QString("change of the base of ensemble 'Wet years'"));
  F.Window->Undo();
  QCOMPARE(F.Bytes(), Before);
  // The list follows the undo back to the middle scenario.
  QCOMPARE(Base->currentText(), QString("Middle discharge"));
}

void TEnsembleFormTest::ARangeThatWouldBreakIsRefused() {
  TFixture F;
  QVERIFY(F.Open());
  F.Click("NewSampledEnsembleButton");
  // The end value's range is now 3300 to 3800, so 3900 as its minimum lies above its maximum.
  F.Commit("EnsembleY1MaxEdit", "3800");
  const struct {
    const char* Field;
    QString Text;
    QString Message;
  } Cases[] = {
      {"EnsembleY1MinEdit", "3900", "The minimum of the end value cannot be above its maximum."},
      {"EnsembleY0MaxEdit", "2000", "The maximum of the start value cannot be below its minimum."},
      {"EnsembleLambdaMinEdit", "-1", "The bend must be greater than -1."},
      {"EnsembleLambdaMinEdit", "-3", "The bend must be greater than -1."},
  };
  // A refused edit shows the message, adds no step, leaves the bytes unchanged and puts the field
  // back to its old text.
  for (const auto& C : Cases) {
    const std::string Before = F.Bytes();
    const int Steps = F.Stack().count();
    const QString Shown = F.Find<QLineEdit>(C.Field)->text();
    QString Message;
    // The commit shows a message box; ReadMessage, given to UserActions::Run, stores its text in
    // Message for the comparison below.
    QVERIFY(UserActions::Run({ReadMessage(&Message)}, [&] { F.Commit(C.Field, C.Text); }));
    QCOMPARE(Message, C.Message);
    QCOMPARE(F.Bytes(), Before);
    QCOMPARE(F.Stack().count(), Steps);
    // The field shows what the ensemble holds.
    QCOMPARE(F.Find<QLineEdit>(C.Field)->text(), Shown);
  }
}

void TEnsembleFormTest::TheBaseListOffersCurveScenariosOnly() {
  TFixture F;
  QVERIFY(F.Open());
  // Low discharge becomes yearly values; a fourth scenario is a curve within one year.
  F.Pressures.ConvertToSeries(0);
  F.Pressures.AddScenario("Flat");
  // X1 set to X0 gives the curve no span of years.
  F.Pressures.Scenario(3).SetX1(F.Pressures.Scenario(3).X0());
  F.Pressures.AddScenario("Steep");
  F.Pressures.Scenario(4).SetX1(2090);
  // With the converted scenario current, the new ensemble cannot take the current scenario as its
  // base.
  F.Pressures.SetCurrentScenarioIndex(0);
  // Tells the window about changes made straight in the document, so the form rebuilds its list.
  F.Window->Session().Notify(TProjectChange::Scenarios);
  F.Click("NewSampledEnsembleButton");
  // The current scenario cannot be the base: the first that can is.
  QCOMPARE(F.Ensemble().Base, 1);
  auto* Base = F.Find<QComboBox>("EnsembleBaseComboBox");
  QStringList Names;
  for (int I = 0; I < Base->count(); ++I)
    Names << Base->itemText(I);
  // Low discharge (yearly values) and Flat (one year) are missing; Steep, ending at 2090, is
  // offered.
  QCOMPARE(Names, (QStringList{"Middle discharge", "High discharge", "Steep"}));
  // List index 0 shows scenario 1, so list and scenario indices differ here.
  QCOMPARE(Base->currentIndex(), 0);
}

void TEnsembleFormTest::ImportingATable() {
  TFixture F;
  QVERIFY(F.Open());
  // ';' separates the fields, lines end in \r\n, the third column has no name, and "2250,5" uses a
  // comma as its decimal mark.
  const QString Good = F.Table("futures.csv", "Year;Wet;;Dry\r\n2020;2200;2250,5;2100\r\n"
                                              "2100;3900;3300;2500\r\n");
  int Steps = F.Stack().count();
  // SelectFile answers the file dialog that the button opens.
  QVERIFY(UserActions::Run({SelectFile(Good)}, [&] { F.Click("NewTableEnsembleButton"); }));
  QCOMPARE(F.Stack().count(), Steps + 1);
  QCOMPARE(F.Stack().undoText(), QString("import of ensemble 'Ensemble'"));
  const TEnsemble& E = F.Ensemble();
  QCOMPARE(E.Kind, TEnsembleKind::Table);
  QCOMPARE(E.MemberCount(), 3);
  QCOMPARE(MemberName(E, 0), std::string("Wet"));
  // The unnamed column becomes "Future" followed by the member's number counted from 1.
  QCOMPARE(MemberName(E, 1), std::string("Future 2"));
  QCOMPARE(MemberName(E, 2), std::string("Dry"));
  // "2250,5" is read as 2250.5.
  QCOMPARE(E.Members.Series(1).Value(0), 2250.5);
  QCOMPARE(E.Members.Series(1).Value(1), 3300.0);
  // Index 1 of the kind list is the table kind.
  QCOMPARE(F.Find<QComboBox>("EnsembleKindComboBox")->currentIndex(), 1);
  QCOMPARE(F.Find<QLabel>("EnsembleMembersLabel")->text(),
           QString("3 futures, read from a table."));
  QVERIFY(F.Find<QWidget>("ImportTableButton")->isVisible());
  QVERIFY(!F.Find<QWidget>("SampledGroup")->isVisible());

  // A refused table says where, and changes nothing.
  const QString Bad = F.Table("bad.csv", "Year,A,B\n2020,1,2\n\n2019,3,4\n");
  const std::string Before = F.Bytes();
  Steps = F.Stack().count();
  QString Message;
  QVERIFY(UserActions::Run({SelectFile(Bad), ReadMessage(&Message)},
                           [&] { F.Click("ImportTableButton"); }));
  QVERIFY2(Message.startsWith("The table \"bad.csv\" cannot be read: line 4, column 1"),
           qPrintable(Message));
  QCOMPARE(F.Bytes(), Before);
  QCOMPARE(F.Stack().count(), Steps);

  // Another table replaces the futures and keeps the name.
  F.Commit("EnsembleNameEdit", "Projections");
  // This table has no names, so its single member is called "Future 1".
  const QString Other = F.Table("other.csv", "2020,1\n2050,2\n");
  QVERIFY(UserActions::Run({SelectFile(Other)}, [&] { F.Click("ImportTableButton"); }));
  QCOMPARE(F.Ensemble().Name, std::string("Projections"));
  QCOMPARE(F.Ensemble().MemberCount(), 1);
  QCOMPARE(MemberName(F.Ensemble(), 0), std::string("Future 1"));
  // An import into an existing ensemble is a step of its own kind, named after the kept name.
  QCOMPARE(F.Stack().undoText(), QString("import of a table into ensemble 'Projections'"));
  // One undo brings back the three futures and the label that counts them.
  F.Window->Undo();
  QCOMPARE(F.Ensemble().MemberCount(), 3);
  QCOMPARE(F.Find<QLabel>("EnsembleMembersLabel")->text(),
           QString("3 futures, read from a table."));
}

void TEnsembleFormTest::SwitchingTheKind() {
  TFixture F;
  QVERIFY(F.Open());
  F.Click("NewSampledEnsembleButton");
  F.Commit("EnsembleNameEdit", "Mine");
  auto* Kind = F.Find<QComboBox>("EnsembleKindComboBox");
  // setCurrentIndex and then activated, so the choice acts as a user's.
  auto Choose = [Kind](int Index) {
    Kind->setCurrentIndex(Index);
    emit Kind->activated(Index);
  };
  // A table asked for and not given: the ensemble stays sampled.
  const std::string Sampled = F.Bytes();
  // Answer<QFileDialog>(false) cancels the file dialog: the ensemble stays sampled and the list
  // goes back to index 0.
  QVERIFY(UserActions::Run({Answer<QFileDialog>(false)}, [&] { Choose(1); }));
  QCOMPARE(F.Bytes(), Sampled);
  QCOMPARE(Kind->currentIndex(), 0);

  const QString Table = F.Table("t.csv", "Year,A,B\n2020,1,2\n2100,3,4\n");
  // With a file given, the switch completes as one step and the name "Mine" carries over.
  QVERIFY(UserActions::Run({SelectFile(Table)}, [&] { Choose(1); }));
  QCOMPARE(F.Ensemble().Kind, TEnsembleKind::Table);
  QCOMPARE(F.Ensemble().Name, std::string("Mine"));
  QCOMPARE(F.Stack().undoText(), QString("change of the kind of ensemble 'Mine'"));
  // Back to sampled: drawn from the current scenario, as a new one is.
  Choose(0);
  QCOMPARE(F.Ensemble().Kind, TEnsembleKind::Sampled);
  QCOMPARE(F.Ensemble().Name, std::string("Mine"));
  QCOMPARE(F.Ensemble().Y1, (TRange{3300, 3300}));
  QCOMPARE(F.Stack().undoText(), QString("change of the kind of ensemble 'Mine'"));
  // Two undos reverse both switches, back to the sampled bytes.
  F.Window->Undo();
  F.Window->Undo();
  QCOMPARE(F.Bytes(), Sampled);
}

void TEnsembleFormTest::RemovingIsOneStep() {
  TFixture F;
  QVERIFY(F.Open());
  F.Click("NewSampledEnsembleButton");
  // An edit before removal, so seeing 3800.00 after undo shows that the removed ensemble's own
  // values came back, not new defaults.
  F.Commit("EnsembleY1MaxEdit", "3800");
  const std::string Before = F.Bytes();
  const int Steps = F.Stack().count();
  F.Click("RemoveEnsembleButton");
  QVERIFY(!F.Pressures.Ensemble());
  QCOMPARE(F.Stack().count(), Steps + 1);
  QCOMPARE(F.Stack().undoText(), QString("removal of ensemble 'Ensemble'"));
  QCOMPARE(F.Page(), QString("NoEnsemblePage"));
  // The chart is recomputed after removal too; once that finishes, it holds no bands.
  QVERIFY(F.BandsArrive());
  QVERIFY(F.Form->FanChart()->Bands().empty());
  F.Window->Undo();
  QCOMPARE(F.Bytes(), Before);
  QCOMPARE(F.Find<QLineEdit>("EnsembleY1MaxEdit")->text(), QString("3800.00"));
}

void TEnsembleFormTest::TheFanChartShowsTheBandsOfTheMembers() {
  TFixture F;
  QVERIFY(F.Open());
  F.Click("NewSampledEnsembleButton");
  // Edits in quick succession: only the bands of the last arrive.
  F.Commit("EnsembleSizeSpinBox", "20000");
  F.Commit("EnsembleY1MinEdit", "2600");
  F.Commit("EnsembleY1MaxEdit", "3800");
  F.Commit("EnsembleLambdaMinEdit", "-0.5");
  QVERIFY(F.Form->BandsPending());
  QVERIFY(F.BandsArrive());
  TFanChartView* Chart = F.Form->FanChart();
  // Expected bands for the final project: a chart that matches them shows the bands of the last
  // edit, not of an earlier one.
  const std::vector<TFanBand> Expected = BandsOfTheProject(F.Pressures);
  // One band a year; with bands indexed from FirstYear and the lines ending at 2100, the years run
  // 2020 to 2100.
  QCOMPARE(Expected.size(), std::size_t(81));
  // Range area Min to Max, outer band P10 to P90, inner band P25 to P75, each one point a year.
  QCOMPARE(Chart->RangeArea()->upperSeries()->points(), Line(Expected, &TFanBand::Max));
  QCOMPARE(Chart->RangeArea()->lowerSeries()->points(), Line(Expected, &TFanBand::Min));
  QCOMPARE(Chart->OuterBandArea()->upperSeries()->points(), Line(Expected, &TFanBand::P90));
  QCOMPARE(Chart->OuterBandArea()->lowerSeries()->points(), Line(Expected, &TFanBand::P10));
  QCOMPARE(Chart->InnerBandArea()->upperSeries()->points(), Line(Expected, &TFanBand::P75));
  QCOMPARE(Chart->InnerBandArea()->lowerSeries()->points(), Line(Expected, &TFanBand::P25));
  QCOMPARE(Chart->MedianLine()->points(), Line(Expected, &TFanBand::P50));
  QVERIFY(Chart->MedianLine()->isVisible());
  // The named scenarios on top, in their colours.
  const auto& Lines = Chart->ScenarioLines();
  QCOMPARE(Lines.size(), std::size_t(3));
  for (int S = 0; S < 3; ++S) {
    QCOMPARE(Lines[S]->name(), QString::fromStdString(F.Pressures.ScenarioName(S)));
    QCOMPARE(Lines[S]->pen().color(), ToQColor(F.Pressures.ScenarioColor(S)));
    // Each scenario line ends at 2100 with its curve's value there.
    QCOMPARE(Lines[S]->points().last(),
             QPointF(2100, F.Pressures.Pressure(S).CalculateYValue(2100)));
  }
  // The title shows the ensemble's name and its member count.
  QCOMPARE(Chart->chart()->title(), QString("Ensemble: 20000 futures"));
  // The axis holds the fan and the scenarios.
  double Greatest = 0;
  for (const TFanBand& B : Expected)
    Greatest = std::max(Greatest, B.Max);
  // The left axis must reach at least the largest Max of any year.
  QVERIFY(Chart->LeftAxis()->max() >= Greatest);

  // Hovering a year reads out its bands.
  QChart* Plot = Chart->chart();
  // Year 2050 at the axis' mid height, mapped to chart and then to viewport pixels, so the mouse
  // lands in the 2050 column.
  const QPointF InChart =
      Plot->mapToPosition(QPointF(2050, (Chart->LeftAxis()->min() + Chart->LeftAxis()->max()) / 2));
  const QPoint Pixel = Chart->mapFromScene(Plot->mapToScene(InChart));
  QTest::mouseMove(Chart->viewport(), Pixel);
  QCoreApplication::processEvents();
  // Bands are indexed by years since FirstYear: 2050 - 2020 gives 30.
  const TFanBand& Year2050 = Expected[static_cast<std::size_t>(2050 - F.Pressures.FirstYear())];
  // The readout joins the values with four spaces; the tool tip below uses line breaks.
  QCOMPARE(F.Find<QLabel>("EnsembleReadout")->text(),
           QString::fromStdString(FanBandReadout(Year2050, UserDecimalSeparator(), "    ")));
  QCOMPARE(Chart->BandAt(Pixel)->Year, 2050);
  // The point (1, 1) gives no band.
  QVERIFY(!Chart->BandAt(QPoint(1, 1)));
  // And so does its tool tip, a value a line.
  QHelpEvent Help(QEvent::ToolTip, Pixel, Chart->viewport()->mapToGlobal(Pixel));
  QApplication::sendEvent(Chart->viewport(), &Help);
  QCOMPARE(QToolTip::text(),
           QString::fromStdString(FanBandReadout(Year2050, UserDecimalSeparator(), "\n")));
}

void TEnsembleFormTest::NamesWithLineBreaksShowOnOneLine() {
  TFixture F;
  QVERIFY(F.Open());
  // \r\n in a scenario name here and \n in the ensemble's name below.
  F.Pressures.SetScenarioName(2, "High\r\ndischarge");
  // Ten members drawn from scenario 2.
  TEnsemble E = SampledEnsembleOf(F.Pressures, 2, "Wet\nfutures", 10);
  F.Pressures.SetEnsemble(E);
  F.Window->Session().Notify(TProjectChange::Scenarios);
  // Records the direct changes as one step named "test".
  F.Window->RecordStep("test");
  // The line break shows as a space.
  QCOMPARE(F.Find<QLineEdit>("EnsembleNameEdit")->text(), QString("Wet futures"));
  QCOMPARE(F.Find<QComboBox>("EnsembleBaseComboBox")->currentText(), QString("High discharge"));
  QCOMPARE(F.Form->FanChart()->ScenarioLines()[2]->name(), QString("High discharge"));
  QCOMPARE(F.Form->FanChart()->chart()->title(), QString("Wet futures: 10 futures"));
  // Leaving the field unchanged keeps the name as it is.
  const int Steps = F.Stack().count();
  // The shown text only replaces the break, so committing it unchanged keeps "Wet\nfutures" and
  // adds no step.
  F.Commit("EnsembleNameEdit", "Wet futures");
  QCOMPARE(F.Ensemble().Name, std::string("Wet\nfutures"));
  QCOMPARE(F.Stack().count(), Steps);
  F.Click("RemoveEnsembleButton");
  // The undo text also uses the one-line name.
  QCOMPARE(F.Stack().undoText(), QString("removal of ensemble 'Wet futures'"));
}

void TEnsembleFormTest::BehindAnotherTabTheFormWaitsUntilShown() {
  TFixture F;
  QVERIFY(F.Open());
  auto* Tabs = F.Window->findChild<QTabWidget*>("PageControl1");
  // Tab 0 hides the Ensemble tab before the change.
  Tabs->setCurrentIndex(0);
  F.Pressures.SetEnsemble(SampledEnsembleOf(F.Pressures, 1, "Later", 10));
  F.Window->Session().Notify(TProjectChange::Scenarios);
  // Hidden, the form has not yet taken up the new ensemble.
  QCOMPARE(F.Page(), QString("NoEnsemblePage"));
  // Showing the tab makes the form catch up: it shows the edit page and starts on the bands.
  Tabs->setCurrentWidget(F.Window->findChild<QWidget*>("EnsembleSheet"));
  QCOMPARE(F.Page(), QString("EnsembleEditPage"));
  QCOMPARE(F.Find<QLineEdit>("EnsembleNameEdit")->text(), QString("Later"));
  QVERIFY(F.BandsArrive());
  QCOMPARE(F.Form->FanChart()->Bands().size(), std::size_t(81));
}

QTEST_MAIN(TEnsembleFormTest)
#include "EnsembleForm_test.moc"
