// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Refreshes a view at once while it can be seen; behind another tab it only marks the view
// stale, and the view refreshes once as it is next shown. Every tab that waits so uses this
// one helper: a change nobody sees costs nothing, and showing a tab that nothing changed
// costs nothing either.
class TRefreshWhenShown : public QObject {
public:
  TRefreshWhenShown(QWidget* View, std::function<void()> Refresh);

  // The view's data changed.
  void Request();
  // Refreshes now if a change is still waiting (a command that reads what the view shows).
  void RefreshIfStale();
  bool Stale() const { return FStale; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QWidget* FView;
  std::function<void()> FRefresh;
  bool FStale = true;
};
