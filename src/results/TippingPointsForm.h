// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Tipping.h"

#include <QWidget>
#include <functional>

class QScrollArea;
class QTableView;
class TProjectDocument;
class TRefreshWhenShown;
class TTippingTableModel;

// The tipping years as bars: for each alternative one horizontal bar per scenario in the
// scenario's colour, from the first year to the tipping year, or to the last year with an
// arrow when the alternative holds. Paints only the groups in view.
class TTippingChart : public QWidget {
  Q_OBJECT
public:
  explicit TTippingChart(QWidget* Parent = nullptr);

  void SetTable(const TTippingTable* Table);
  // Where a bar lies in the chart's own coordinates; empty without one.
  QRectF BarRect(int Alternative, int Scenario) const;
  double XOfYear(double Year) const;
  // Whether the bar ends in the mark that says the alternative holds.
  bool HoldsMark(int Alternative, int Scenario) const;

  static constexpr int NameWidth = 170;
  static constexpr int RightMargin = 60;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  int BarHeight() const;
  int GroupHeight() const;
  void UpdateHeight();

  const TTippingTable* FTable = nullptr;
};

// The year scale and the legend of the scenarios, kept in view above the scrolled bars.
class TTippingScale : public QWidget {
  Q_OBJECT
public:
  explicit TTippingScale(const TTippingChart* Chart, QWidget* Parent = nullptr);
  void SetTable(const TTippingTable* Table);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  const TTippingChart* FChart;
  const TTippingTable* FTable = nullptr;
};

// The "Tipping points" tab: the year each alternative stops coping under each scenario, in
// a table and a bar chart.
class TTippingPointsForm : public QWidget {
  Q_OBJECT
public:
  explicit TTippingPointsForm(QWidget* Parent = nullptr);
  ~TTippingPointsForm() override;

  // The project shown; it outlives the view.
  void SetProject(const TProjectDocument* Project) { FProject = Project; }

  // Recomputes and refills; behind another tab the refill waits until the tab is shown.
  void UpdateScreen();

  const TTippingTable& Table() const;
  QTableView* Grid() const { return TippingPointsGrid; }
  TTippingChart* Chart() const { return TippingPointsChart; }

private:
  void Refill();

  TRefreshWhenShown* FRefresh;
  // Holds the table the grid, the chart and the scale show.
  TTippingTableModel* FModel;
  QTableView* TippingPointsGrid;
  TTippingChart* TippingPointsChart;
  TTippingScale* FScale;
  QScrollArea* FChartScroll;
  const TProjectDocument* FProject = nullptr;
};
