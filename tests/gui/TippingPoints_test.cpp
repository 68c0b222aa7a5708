// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"
#include "app/MainForm.h"
#include "results/TippingPointsForm.h"

#include <QAbstractItemModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

// The project file lies in the examples folder given at build time.
const QString RiverScenarios = QString(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";

QStringList Row(QAbstractItemModel* Model, int R) {
  // The vertical header comes first, so index 0 is the alternative name and index 1 the first
  // scenario.
  QStringList Cells{Model->headerData(R, Qt::Vertical).toString()};
  for (int C = 0; C < Model->columnCount(); ++C)
    Cells << Model->index(R, C).data().toString();
  return Cells;
}

QStringList Header(QAbstractItemModel* Model) {
  QStringList Names;
  for (int C = 0; C < Model->columnCount(); ++C)
    Names << Model->headerData(C, Qt::Horizontal).toString();
  return Names;
}

} // namespace

class TTippingPointsTest : public QObject {
  Q_OBJECT
private slots:
  void TabShowsEveryAlternativeUnderEveryScenario();
};

void TTippingPointsTest::TabShowsEveryAlternativeUnderEveryScenario() {
  auto Window = CreateProgramWindows();
  Window->resize(1400, 900);
  Window->show();
  QVERIFY(Window->ReadProjectFile(RiverScenarios));
  auto* Pages = Window->findChild<QStackedWidget*>("PageControl2");
  Pages->setCurrentWidget(Window->findChild<QWidget*>("ProjectPage"));
  auto* Tabs = Window->findChild<QTabWidget*>("PageControl1");
  QWidget* Sheet = Window->findChild<QWidget*>("TippingPointsSheet");
  const int Index = Tabs->indexOf(Sheet);
  QCOMPARE(Tabs->tabText(Index), QString("Tipping points"));
  // The tipping points tab comes right after the comparison table.
  QCOMPARE(Tabs->tabText(Index - 1), QString("Comparison table"));

  TTippingPointsForm* Form = Window->TippingPointsForm();
  QAbstractItemModel* Model = Form->Grid()->model();
  Tabs->setCurrentIndex(Index);
  // Scenarios form the columns and alternatives the rows; "holds" marks an alternative that does
  // not tip under that scenario.
  QCOMPARE(Header(Model), (QStringList{"Low discharge", "Middle discharge", "High discharge"}));
  QCOMPARE(Model->rowCount(), 3);
  QCOMPARE(Row(Model, 0), (QStringList{"Dike raising", "holds", "2090", "2056"}));
  QCOMPARE(Row(Model, 1), (QStringList{"Room for the river", "holds", "2031", "2030"}));

  // Bars from the first year to the tipping year, or to the last year with the mark.
  const TTippingChart* Chart = Form->Chart();
  // A tipping bar runs from 2020 to its tipping year, 2090; a bar that holds runs to 2100 and
  // carries the mark.
  QCOMPARE(Chart->BarRect(0, 1).left(), Chart->XOfYear(2020));
  QCOMPARE(Chart->BarRect(0, 1).right(), Chart->XOfYear(2090));
  QVERIFY(!Chart->HoldsMark(0, 1));
  QCOMPARE(Chart->BarRect(0, 0).right(), Chart->XOfYear(2100));
  QVERIFY(Chart->HoldsMark(0, 0));
  // Grouped by alternative: the next alternative's bars lie below all of these.
  QVERIFY(Chart->BarRect(1, 0).top() > Chart->BarRect(0, 2).bottom());

  // A change refreshes the shown tab; behind another tab it waits until shown.
  Window->Document().Pressures.Scenario(0).SetY1(3800);
  Window->Session().Notify(TProjectChange::Scenarios);
  QCOMPARE(Row(Model, 1)[1], QString("2027"));
  Tabs->setCurrentIndex(0);
  Window->Document().Pressures.Scenario(0).SetY1(2600);
  Window->Session().Notify(TProjectChange::Scenarios);
  QCOMPARE(Row(Model, 1)[1], QString("2027"));
  Tabs->setCurrentIndex(Index);
  QCOMPARE(Row(Model, 1)[1], QString("holds"));
}

QTEST_MAIN(TTippingPointsTest)
#include "TippingPoints_test.moc"
