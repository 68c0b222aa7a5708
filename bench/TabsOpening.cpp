// SPDX-License-Identifier: GPL-3.0-or-later
#include "TabsOpening.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <QTabWidget>

bool OpenAndPaintEveryTab(TForm1& Window, const QString& FileName, QImage& Image) {
  if (!Window.ReadProjectFile(FileName))
    return false;
  auto* Pages = Window.findChild<QStackedWidget*>("PageControl2");
  Pages->setCurrentWidget(Window.findChild<QWidget*>("ProjectPage"));
  Window.UpdateDashboardCharts();
  auto* Tabs = Window.findChild<QTabWidget*>("PageControl1");
  for (int Tab = 0; Tab < Tabs->count(); ++Tab) {
    Tabs->setCurrentIndex(Tab);
    // Layout requests the change leaves behind are part of the work; only the paint is not.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* Page = Tabs->widget(Tab);
    if (Image.size() != Page->size())
      Image = QImage(Page->size(), QImage::Format_ARGB32_Premultiplied);
    Page->render(&Image);
  }
  return true;
}
