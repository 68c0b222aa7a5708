// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExploreTableModel.h"

#include "ExploreText.h"

#include <algorithm>
#include <numeric>

TExploreTableModel::TExploreTableModel(QObject* Parent) : QAbstractTableModel(Parent) {}

// Points the model at Space and Rows without copying either, so both must stay alive until the
// next Reset. It also drops any filter and any earlier sort: FSorted restarts as 0..n-1. With null
// Rows the model has no rows, and with null Space it has no columns.
void TExploreTableModel::Reset(const TExploreSpace* Space, const std::vector<TPathwayRow>* Rows) {
  beginResetModel();
  FSpace = Space;
  FRows = Rows;
  FHeader = Space ? ExploreHeader(*Space) : std::vector<std::string>();
  FKeep = nullptr;
  FSorted.resize(Rows ? Rows->size() : 0);
  std::iota(FSorted.begin(), FSorted.end(), std::size_t{0});
  Reorder();
  endResetModel();
}

// Keeps the current sort, because FSorted is untouched, and rebuilds only which of its rows are
// shown. The change is reported as a full reset, not as row removals.
void TExploreTableModel::SetFilter(std::function<bool(std::size_t Index)> Keep) {
  beginResetModel();
  FKeep = std::move(Keep);
  Reorder();
  endResetModel();
}

// Walks FSorted once. FPlace covers every row and starts at -1, so a row the filter leaves out
// maps to -1. Example: FSorted {2,0,1} with Keep true for rows 2 and 1 gives FOrder {2,1} and
// FPlace {-1,1,0}.
void TExploreTableModel::Reorder() {
  FOrder.clear();
  FPlace.assign(FSorted.size(), -1);
  for (const std::size_t I : FSorted)
    if (!FKeep || FKeep(I)) {
      FPlace[I] = static_cast<int>(FOrder.size());
      FOrder.push_back(I);
    }
}

// Takes only the indices past the rows already known, and puts them after FSorted's existing
// entries whatever the current sort, so new rows show at the bottom until the next sort. Example:
// 5 rows shown, then 3 appended of which 2 are kept, gives beginInsertRows(5, 6).
void TExploreTableModel::RowsAppended() {
  const std::size_t From = FSorted.size();
  if (!FRows || FRows->size() == From)
    return;
  std::vector<std::size_t> Kept;
  for (std::size_t I = From; I < FRows->size(); ++I) {
    FSorted.push_back(I);
    // FPlace grows with FSorted so that ViewRow answers for every known index, -1 until the row is
    // placed.
    FPlace.push_back(-1);
    if (!FKeep || FKeep(I))
      Kept.push_back(I);
  }
  // When the filter drops every new row, the view is told nothing, though FSorted and FPlace have
  // already grown.
  if (Kept.empty())
    return;
  beginInsertRows(QModelIndex(), static_cast<int>(FOrder.size()),
                  static_cast<int>(FOrder.size() + Kept.size() - 1));
  for (const std::size_t I : Kept) {
    FPlace[I] = static_cast<int>(FOrder.size());
    FOrder.push_back(I);
  }
  endInsertRows();
}

int TExploreTableModel::ViewRow(std::size_t Index) const {
  // An index past the rows known gives -1, the same as a filtered-out row.
  return Index < FPlace.size() ? FPlace[Index] : -1;
}

int TExploreTableModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FOrder.size());
}

int TExploreTableModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FHeader.size());
}

QVariant TExploreTableModel::data(const QModelIndex& Index, int Role) const {
  // Only text and alignment are served. The first column, the pathway text, is left-aligned and
  // the figures are right-aligned.
  if (!Index.isValid() || !FRows || (Role != Qt::DisplayRole && Role != Qt::TextAlignmentRole))
    return {};
  if (Role == Qt::TextAlignmentRole)
    return Index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  const TPathwayRow& Row = (*FRows)[RowIndex(Index.row())];
  // Each cell formats its whole row and keeps one field, so the column index must match
  // ExploreHeader's layout.
  const auto Texts = ExploreRowTexts(*FSpace, Row);
  return QString::fromStdString(Texts[static_cast<std::size_t>(Index.column())]);
}

QVariant TExploreTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Role != Qt::DisplayRole)
    return {};
  if (Orientation == Qt::Vertical)
    return Section + 1;
  return QString::fromStdString(FHeader[static_cast<std::size_t>(Section)]);
}

void TExploreTableModel::sort(int Column, Qt::SortOrder Order) {
  if (!FRows || Column < 0 || Column >= columnCount())
    return;
  const auto& Rows = *FRows;
  const int Scenarios = static_cast<int>(FSpace->ScenarioNames.size());
  // A number to sort by: over the ensemble the exact figure of the column's objective, under
  // the scenarios the columns of each scenario come in threes.
  auto Key = [&](const TPathwayRow& R) -> double {
    if (Column == 1)
      return R.Length;
    // Column 2 maps to the first objective and so on, which relies on the robustness columns
    // following the TObjective order.
    if (FSpace->OverEnsemble)
      return ObjectiveValue(R.Robustness, static_cast<TObjective>(Column - 2));
    // Example with 2 scenarios: columns 2..7 are the triples. Column 6 gives scenario (6-2)/3 = 1
    // and field (6-2)%3 = 1, which is Cost. Column 8 is WorstTipping and column 9 is HighestCost.
    if (Column < 2 + 3 * Scenarios) {
      const TPathwayFigures& F = R.Figures[static_cast<std::size_t>((Column - 2) / 3)];
      switch ((Column - 2) % 3) {
      case 0:
        return F.Tipping;
      case 1:
        return F.Cost;
      default:
        return F.Built;
      }
    }
    return Column == 2 + 3 * Scenarios ? R.WorstTipping : R.HighestCost;
  };
  emit layoutAboutToBeChanged();
  // The selection follows its rows.
  const QModelIndexList Persistent = persistentIndexList();
  // The listing index under each persistent index is recorded before FSorted changes, so that the
  // index can be moved to its row's new place afterwards.
  std::vector<std::size_t> Held;
  for (const QModelIndex& I : Persistent)
    Held.push_back(RowIndex(I.row()));
  std::vector<std::string> Texts;
  // Pathway texts are built once per row, not once per comparison.
  if (Column == 0)
    for (const TPathwayRow& R : Rows)
      Texts.push_back(PathwayText(*FSpace, R));
  auto Less = [&](std::size_t A, std::size_t B) {
    return Column == 0 ? Texts[A] < Texts[B] : Key(Rows[A]) < Key(Rows[B]);
  };
  // Each sort starts again from listing order. A descending sort uses the swapped comparison
  // rather than reversing the result, so ties keep listing order either way.
  std::iota(FSorted.begin(), FSorted.end(), std::size_t{0});
  // Ties stay in listing order either way.
  if (Order == Qt::AscendingOrder)
    std::stable_sort(FSorted.begin(), FSorted.end(), Less);
  else
    std::stable_sort(FSorted.begin(), FSorted.end(),
                     [&](std::size_t A, std::size_t B) { return Less(B, A); });
  Reorder();
  QModelIndexList Moved;
  for (int K = 0; K < Persistent.size(); ++K)
    Moved.push_back(index(ViewRow(Held[static_cast<std::size_t>(K)]), Persistent[K].column()));
  changePersistentIndexList(Persistent, Moved);
  emit layoutChanged();
}
