// SPDX-License-Identifier: GPL-3.0-or-later
#include "RefreshWhenShown.h"

#include <QEvent>
#include <QWidget>

TRefreshWhenShown::TRefreshWhenShown(QWidget* View, std::function<void()> Refresh)
    : QObject(View), FView(View), FRefresh(std::move(Refresh)) {
  // Before the view's own showEvent, so that it paints what is current.
  View->installEventFilter(this);
}

void TRefreshWhenShown::Request() {
  FStale = true;
  if (FView->isVisible())
    RefreshIfStale();
}

void TRefreshWhenShown::RefreshIfStale() {
  if (!FStale)
    return;
  FStale = false;
  FRefresh();
}

bool TRefreshWhenShown::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FView && Event->type() == QEvent::Show)
    RefreshIfStale();
  return QObject::eventFilter(Watched, Event);
}
