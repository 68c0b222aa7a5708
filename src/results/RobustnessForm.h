// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultsTable.h"
#include "Robustness.h"
#include "formats/NewestJobThread.h"

#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QLabel;
class QSortFilterProxyModel;
class QTableView;
class TProjectDocument;
class TRobustnessModel;

// Where a strip of tipping years draws within its cell: the years from the first to the last
// on one axis shared by every row, room for the arrow of a range that holds, then a gauge of
// the share of futures that hold.
struct TTippingStrip {
  QRectF Axis;
  QRectF Gauge;
  int FirstYear = 0;
  int LastYear = 0;

  double XOfYear(double Year) const;
  // A percentile's place: its year, or the axis' end when it holds.
  double XOf(std::int32_t Tipping) const;
};
TTippingStrip TippingStripIn(const QRectF& Cell, int FirstYear, int LastYear);

// The robustness table under the ensemble's fan chart: the figures of every alternative over
// the ensemble's futures as `brenvoli-cli robustness` writes them, and beside its name a strip
// of its tipping years (the P10 to P90 bar, a tick at P50, the share that holds). Sortable. The
// figures are computed from a copy of the project on a thread of their own; a newer project
// stops a run still going, and figures not yet those of the project show greyed.
class TRobustnessForm : public QWidget {
  Q_OBJECT
public:
  // The columns of the command's table, then the strip.
  static constexpr int StripColumn = 9;

  explicit TRobustnessForm(QWidget* Parent = nullptr);
  ~TRobustnessForm() override;

  // The project shown; it outlives the view.
  void SetProject(const TProjectDocument* Project) { FProject = Project; }
  // Asks for the figures of the project as it now is; without an ensemble the form hides.
  void UpdateTable();

  // Whether the figures shown are not yet those of the project.
  bool Pending() const { return FWaitingFor != 0; }
  QTableView* Table() const { return RobustnessTable; }
  QLabel* Note() const { return RobustnessNote; }
  // The figures shown, in the alternatives' order.
  const std::vector<TRobustness>& Rows() const;

  // Room for a few alternatives: the fan chart above keeps the rest.
  QSize sizeHint() const override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  static constexpr int MinimumStripWidth = 200;
  struct TResult;
  void Arrived(std::uint64_t Number, TResult Result);
  void ShowNote();
  void FitColumns();
  void FitStrip();

  const TProjectDocument* FProject = nullptr;
  TRobustnessModel* FModel;
  QSortFilterProxyModel* FSorted;
  QLabel* RobustnessNote;
  QTableView* RobustnessTable;
  std::uint64_t FWaitingFor = 0;
  int FMembers = 0;
  QString FFailure;
  // Last: its thread stops before the widgets it reports to go.
  TNewestJobThread FThread;
};
