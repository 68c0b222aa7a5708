// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Explorer.h"

#include <QAbstractTableModel>

// The listed pathways with the command's columns; cells are made when shown. Sorting keeps
// an order of indices, ties in listing order.
class TExploreTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TExploreTableModel(QObject* Parent = nullptr);

  // The rows stay owned by the caller.
  void Reset(const TExploreSpace* Space, const std::vector<TPathwayRow>* Rows);
  // Rows were appended to the end, in listing order.
  void RowsAppended();
  std::size_t RowIndex(int ViewRow) const { return FOrder[static_cast<std::size_t>(ViewRow)]; }
  int ViewRow(std::size_t Index) const;

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  void sort(int Column, Qt::SortOrder Order) override;

private:
  const TExploreSpace* FSpace = nullptr;
  const std::vector<TPathwayRow>* FRows = nullptr;
  std::vector<std::string> FHeader;
  std::vector<std::size_t> FOrder;
  // Where each row stands in FOrder.
  std::vector<int> FPlace;
};
