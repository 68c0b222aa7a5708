// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolTips.h"

#include <QHelpEvent>
#include <QToolTip>

bool AnswerToolTip(QWidget* Widget, QEvent* Event, const std::function<TToolTip(QPoint)>& TipAt) {
  if (Event->type() != QEvent::ToolTip)
    return false;
  const auto* Help = static_cast<QHelpEvent*>(Event);
  const TToolTip Tip = TipAt(Help->pos());
  // An empty text hides any tip still shown from an earlier point; the event counts as answered
  // either way, so true is returned.
  if (Tip.Text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(Help->globalPos(), Tip.Text, Widget, Tip.Area);
  return true;
}
