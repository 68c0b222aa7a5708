// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MainForm.h"
#include "curves/CurveChartView.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <cmath>

// Shows the program's window on the project page with one tab in front, at Size; false when
// the window never shows.
inline bool ShowOnTab(TForm1& Window, const char* Tab, QSize Size) {
  Window.findChild<QStackedWidget*>("PageControl2")
      ->setCurrentWidget(Window.findChild<QWidget*>("ProjectPage"));
  Window.findChild<QTabWidget*>("PageControl1")->setCurrentWidget(Window.findChild<QWidget*>(Tab));
  Window.resize(Size);
  Window.show();
  if (!QTest::qWaitForWindowExposed(&Window))
    return false;
  QCoreApplication::processEvents();
  return true;
}

// The pixel of a curve chart at a value pair.
inline QPoint PixelOf(const TCurveChartView* Chart, double X, double Y) {
  return QPoint(static_cast<int>(std::lround(Chart->BottomValueToPixel(X))),
                static_cast<int>(std::lround(Chart->LeftValueToPixel(Y))));
}
