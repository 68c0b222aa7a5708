// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/ParallelCoordinatesView.h"

#include <QtTest>
#include <cmath>

// Driving a parallel-coordinates view with the mouse, as a user does, on its own geometry.

inline QPoint Pixel(QPointF At) {
  return QPoint(static_cast<int>(std::lround(At.x())), static_cast<int>(std::lround(At.y())));
}

// A drag along the axis from one height to another, with a move halfway.
inline void DragAlong(TParallelCoordinatesView& View, int Axis, double FromY, double ToY) {
  const double X = View.AxisX(Axis);
  const QPoint From = Pixel({X, FromY});
  const QPoint To = Pixel({X, ToY});
  QTest::mousePress(&View, Qt::LeftButton, {}, From);
  QTest::mouseMove(&View, (From + To) / 2);
  QTest::mouseMove(&View, To);
  QTest::mouseRelease(&View, Qt::LeftButton, {}, To);
}

inline void DoubleClick(TParallelCoordinatesView& View, QPoint At) {
  // A real double click: a click, then a second press that Qt reports as a double click.
  QTest::mouseClick(&View, Qt::LeftButton, {}, At);
  QTest::mouseDClick(&View, Qt::LeftButton, {}, At);
  QTest::mouseRelease(&View, Qt::LeftButton, {}, At);
}
