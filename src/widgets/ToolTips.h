// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <functional>

class QEvent;
class QPoint;
class QWidget;

// What a widget that paints its own content shows on hover at a point: the text (none hides
// the tip) and the area it stays valid in (empty: until the mouse moves).
struct TToolTip {
  QString Text;
  QRect Area;
};

// Answers a tool-tip event of Widget with TipAt's tip for the event's position; returns
// false for any other event, which the widget handles as before.
bool AnswerToolTip(QWidget* Widget, QEvent* Event, const std::function<TToolTip(QPoint)>& TipAt);
