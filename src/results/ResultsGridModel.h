// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QIcon>
#include <memory>
#include <vector>

class TResultsTable;

// The summary's results table for a view: its cells are asked of the core table when they
// are painted, never copied. Row 0 of the table (the years) is the horizontal header and its
// empty column 0 the vertical header, so model row r is table row r + 1 and model column c
// table column c + 1.
class TResultsGridModel : public QAbstractTableModel {
public:
  // Table columns: the label, the alternative's name, then the years.
  static constexpr int LabelColumn = 1;
  static constexpr int NameColumn = 2;
  static constexpr int FirstYearColumn = 3;

  explicit TResultsGridModel(QObject* Parent);

  const std::shared_ptr<TResultsTable>& Table() const { return FTable; }
  // A new table, shown from scratch.
  void SetTable(std::shared_ptr<TResultsTable> Table);
  // The name in the alternative's nine rows.
  void SetAlternativeName(int Alternative, const QString& Name);

  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

private:
  std::shared_ptr<TResultsTable> FTable;
};

// The results table grouped by label: before each run of rows with the same label a header
// row that shows the label, with a marker that tells whether its group is open. Ungrouped it
// passes the rows through as they are. The rows themselves stay in the table below.
class TResultsGroupModel : public QAbstractProxyModel {
public:
  // The column that shows a group's label across the row while the label column is hidden.
  static constexpr int GroupTitleColumn = TResultsGridModel::NameColumn - 1;

  explicit TResultsGroupModel(TResultsGridModel* Source, QObject* Parent);

  bool Grouped() const { return FGrouped; }
  // Runs of rows with the same label, in their order, each under a header row; all open.
  void Group();
  void Ungroup();
  int GroupCount() const { return static_cast<int>(FGroupHeaderRows.size()); }
  int GroupHeaderRow(int Group) const { return FGroupHeaderRows[static_cast<std::size_t>(Group)]; }
  // Rows of the group's members, end exclusive.
  int GroupEndRow(int Group) const;
  // The group whose header row this is; -1 for any other row.
  int GroupOfHeaderRow(int Row) const;
  bool Expanded(int Group) const { return FExpanded[static_cast<std::size_t>(Group)]; }
  void SetExpanded(int Group, bool Value);

  QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
  QModelIndex parent(const QModelIndex& Child) const override;
  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  QModelIndex mapToSource(const QModelIndex& Proxy) const override;
  QModelIndex mapFromSource(const QModelIndex& Source) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

private:
  // The source row a row shows; -1 for a group header.
  int SourceRow(int Row) const;
  int RowOfSource(int SourceRow) const;
  QVariant GroupHeaderData(int Group, int Column, int Role) const;
  void SourceDataChanged(const QModelIndex& TopLeft, const QModelIndex& BottomRight);

  TResultsGridModel* FSource;
  bool FGrouped = false;
  // Grouped only: the source row of each row (-1 for a header), and back.
  std::vector<int> FSourceRows;
  std::vector<int> FRowsOfSource;
  std::vector<int> FGroupHeaderRows;
  std::vector<QString> FLabels;
  std::vector<bool> FExpanded;
  QIcon FExpandedMarker;
  QIcon FCollapsedMarker;
};
