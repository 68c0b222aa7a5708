// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBarSet>
#include <QList>
#include <QPointF>
#include <QXYSeries>
#include <cmath>

// A point a chart can place: both coordinates finite.
inline bool IsFinitePoint(const QPointF& Point) {
  return std::isfinite(Point.x()) && std::isfinite(Point.y());
}

// Fills a series in one step, leaving out the points a chart cannot place: replace keeps NaN
// and infinity, and one such point spoils the whole line.
inline void ReplaceFinite(QXYSeries* Series, QList<QPointF> Points) {
  Points.removeIf([](const QPointF& Point) { return !IsFinitePoint(Point); });
  Series->replace(Points);
}

// A bar's value; one that is not finite draws no bar.
inline void ReplaceFinite(QBarSet* Set, int Index, double Value) {
  Set->replace(Index, std::isfinite(Value) ? Value : 0.0);
}
