// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Explorer.h"

#include <QAbstractTableModel>
#include <functional>

// The listed pathways with the command's columns; cells are made when shown. Sorting keeps
// an order of indices, ties in listing order; a filter leaves rows out of it.
class TExploreTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TExploreTableModel(QObject* Parent = nullptr);

  // The rows stay owned by the caller.
  void Reset(const TExploreSpace* Space, const std::vector<TPathwayRow>* Rows);
  // Rows were appended to the end, in listing order.
  void RowsAppended();
  // Only the rows for which Keep is true are shown; none: all are.
  void SetFilter(std::function<bool(std::size_t Index)> Keep);
  std::size_t RowIndex(int ViewRow) const { return FOrder[static_cast<std::size_t>(ViewRow)]; }
  // The row's place in the view; -1 when it is filtered out.
  int ViewRow(std::size_t Index) const;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  void sort(int Column, Qt::SortOrder Order) override;

private:
  // FOrder and FPlace from FSorted and the filter, the persistent indices following their rows.
  void Reorder();

  const TExploreSpace* FSpace = nullptr;
  const std::vector<TPathwayRow>* FRows = nullptr;
  std::vector<std::string> FHeader;
  std::function<bool(std::size_t)> FKeep;
  // Every row in the order sorted.
  std::vector<std::size_t> FSorted;
  // The rows shown, in that order.
  std::vector<std::size_t> FOrder;
  // Where each row stands in FOrder.
  std::vector<int> FPlace;
};
