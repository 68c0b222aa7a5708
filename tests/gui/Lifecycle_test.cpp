#include "GuiTestSupport.h"
#include "app/MainForm.h"
#include "impacts/ImpactsForm.h"
#include "project/CaseInfoForm.h"
#include "scenarios/PressuresForm.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

class TLifecycleTest : public QObject {
  Q_OBJECT
private slots:
  void StartsOnTheStartPageWithDefaults();
};

void TLifecycleTest::StartsOnTheStartPageWithDefaults() {
  auto Window = CreateProgramWindows();
  auto* Pages = Window->findChild<QStackedWidget*>("PageControl2");
  QCOMPARE(Pages->currentWidget()->objectName(), QString("IntroPage"));
  QCOMPARE(Window->PressuresForm()->PressureAxisMaxValue(), 1100.0);
  QCOMPARE(Window->CummCostFactor(), 20);
}

QTEST_MAIN(TLifecycleTest)
#include "Lifecycle_test.moc"
