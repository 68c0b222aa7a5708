// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsGridModel.h"

#include "ResultsTable.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace {

QString Text(const std::string& Value) {
  return QString::fromStdString(Value);
}

// The expand and collapse marker of a group header.
QIcon GroupMarker(bool Expanded) {
  // An 11 by 11 transparent pixmap with one filled triangle, pointing down when expanded and right
  // when collapsed.
  QPixmap Pixmap(11, 11);
  Pixmap.fill(Qt::transparent);
  QPainter Painter(&Pixmap);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(Qt::NoPen);
  // The fill uses the same palette entry as a header row's foreground in GroupHeaderData, so the
  // marker matches the header text.
  Painter.setBrush(QGuiApplication::palette().color(QPalette::Inactive, QPalette::HighlightedText));
  QPolygonF Triangle;
  if (Expanded)
    Triangle << QPointF(1, 3) << QPointF(10, 3) << QPointF(5.5, 8.5);
  else
    Triangle << QPointF(3, 1) << QPointF(8.5, 5.5) << QPointF(3, 10);
  Painter.drawPolygon(Triangle);
  return QIcon(Pixmap);
}

} // namespace

// ---- the cells ----

TResultsGridModel::TResultsGridModel(QObject* Parent)
    : QAbstractTableModel(Parent), FTable(std::make_shared<TResultsTable>(0, 0, -1)) {}

void TResultsGridModel::SetTable(std::shared_ptr<TResultsTable> Table) {
  // A reset makes attached views and the group proxy ask for every count and cell again.
  beginResetModel();
  FTable = std::move(Table);
  endResetModel();
}

void TResultsGridModel::SetAlternativeName(int Alternative, const QString& Name) {
  // Model row Q * N + Alternative shows block Q of this alternative, so its name appears nine
  // times, N rows apart. With N = 3 and alternative 1, rows 1, 4, 7, up to 25.
  const int N = FTable->AlternativeCount();
  if (Alternative < 0 || Alternative >= N)
    return;
  FTable->SetAlternativeName(Alternative, Name.toStdString());
  // The nine rows are not adjacent, so each gets its own dataChanged rather than one range.
  for (int Q = 0; Q < 9; ++Q) {
    const QModelIndex Cell = index(Q * N + Alternative, NameColumn - 1);
    emit dataChanged(Cell, Cell);
  }
}

int TResultsGridModel::rowCount(const QModelIndex& Parent) const {
  // Table row 0 is the horizontal header, so the model has one row fewer than the table.
  return Parent.isValid() ? 0 : FTable->RowCount() - 1;
}

int TResultsGridModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : FTable->ColumnCount() - 1;
}

QVariant TResultsGridModel::data(const QModelIndex& Index, int Role) const {
  // Out-of-range indexes give an empty value instead of reaching the table.
  if (!Index.isValid() || Index.row() >= rowCount() || Index.column() >= columnCount())
    return {};
  const int Column = Index.column() + 1;
  switch (Role) {
  case Qt::DisplayRole:
    return Text(FTable->Cell(Index.row() + 1, Column));
  case Qt::TextAlignmentRole:
    // Year columns are right-aligned; the label and name columns left-aligned.
    return static_cast<int>(Qt::AlignVCenter |
                            (Column >= FirstYearColumn ? Qt::AlignRight : Qt::AlignLeft));
  default:
    return {};
  }
}

QVariant TResultsGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Role != Qt::DisplayRole)
    return {};
  if (Orientation == Qt::Horizontal)
    return Text(FTable->Cell(0, Section + 1));
  return QString();
}

Qt::ItemFlags TResultsGridModel::flags(const QModelIndex& Index) const {
  // Cells can be selected but not edited.
  return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- the groups ----

TResultsGroupModel::TResultsGroupModel(TResultsGridModel* Source, QObject* Parent)
    : QAbstractProxyModel(Parent), FSource(Source), FExpandedMarker(GroupMarker(true)),
      FCollapsedMarker(GroupMarker(false)) {
  // The proxy keeps the source's columns, so only rows are remapped.
  setSourceModel(Source);
  // The source only ever starts afresh or changes cells in place.
  connect(Source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
  connect(Source, &QAbstractItemModel::modelReset, this, [this] {
    // The old mapping no longer matches the new source rows, so after a reset the proxy passes
    // rows through until Group is called again.
    FGrouped = false;
    endResetModel();
  });
  // Changed cells are forwarded through the row mapping, not passed on as they are.
  connect(Source, &QAbstractItemModel::dataChanged, this, &TResultsGroupModel::SourceDataChanged);
  connect(Source, &QAbstractItemModel::headerDataChanged, this,
          &QAbstractItemModel::headerDataChanged);
}

// Each source row gets a proxy row, and a header row is inserted whenever the label differs from
// the previous row's. Labels A, A, B give rows header, 0, 1, header, 2, with FGroupHeaderRows {0,
// 3} and FRowsOfSource {1, 2, 4}. Only adjacent equal labels join: A, B, A makes three groups.
void TResultsGroupModel::Group() {
  beginResetModel();
  FSourceRows.clear();
  // Every entry is overwritten in the loop below; -1 is only the starting value.
  FRowsOfSource.assign(static_cast<std::size_t>(FSource->rowCount()), -1);
  FGroupHeaderRows.clear();
  FLabels.clear();
  for (int R = 0; R < FSource->rowCount(); ++R) {
    const QString Label = FSource->index(R, TResultsGridModel::LabelColumn - 1).data().toString();
    // Only the previous group's label is compared, not all labels seen so far.
    if (FLabels.empty() || FLabels.back() != Label) {
      FLabels.push_back(Label);
      FGroupHeaderRows.push_back(static_cast<int>(FSourceRows.size()));
      FSourceRows.push_back(-1);
    }
    FRowsOfSource[static_cast<std::size_t>(R)] = static_cast<int>(FSourceRows.size());
    FSourceRows.push_back(R);
  }
  FExpanded.assign(FLabels.size(), true);
  FGrouped = true;
  endResetModel();
}

void TResultsGroupModel::Ungroup() {
  beginResetModel();
  FGrouped = false;
  FSourceRows.clear();
  FRowsOfSource.clear();
  FGroupHeaderRows.clear();
  FLabels.clear();
  FExpanded.clear();
  endResetModel();
}

int TResultsGroupModel::GroupEndRow(int Group) const {
  // The group ends where the next header starts, or at the last row: with headers {0, 3} in five
  // rows, group 0 ends at 3 and group 1 at 5.
  return Group + 1 < GroupCount() ? GroupHeaderRow(Group + 1) : rowCount();
}

int TResultsGroupModel::GroupOfHeaderRow(int Row) const {
  // FGroupHeaderRows is built in ascending order, so a binary search finds whether the row is a
  // header.
  const auto Found = std::lower_bound(FGroupHeaderRows.begin(), FGroupHeaderRows.end(), Row);
  return Found != FGroupHeaderRows.end() && *Found == Row
             ? static_cast<int>(Found - FGroupHeaderRows.begin())
             : -1;
}

void TResultsGroupModel::SetExpanded(int Group, bool Value) {
  // Group must be a valid index; there is no bounds check. Only the header row is repainted, since
  // only its marker changes here.
  FExpanded[static_cast<std::size_t>(Group)] = Value;
  const int Row = GroupHeaderRow(Group);
  emit dataChanged(index(Row, 0), index(Row, columnCount() - 1));
}

int TResultsGroupModel::SourceRow(int Row) const {
  // Ungrouped, proxy and source rows are the same.
  return FGrouped ? FSourceRows[static_cast<std::size_t>(Row)] : Row;
}

int TResultsGroupModel::RowOfSource(int SourceRow) const {
  return FGrouped ? FRowsOfSource[static_cast<std::size_t>(SourceRow)] : SourceRow;
}

QModelIndex TResultsGroupModel::index(int Row, int Column, const QModelIndex& Parent) const {
  if (Parent.isValid() || Row < 0 || Row >= rowCount() || Column < 0 || Column >= columnCount())
    return {};
  // The model is flat, so indexes carry no internal pointer and parent() is always invalid.
  return createIndex(Row, Column);
}

QModelIndex TResultsGroupModel::parent(const QModelIndex&) const {
  return {};
}

int TResultsGroupModel::rowCount(const QModelIndex& Parent) const {
  if (Parent.isValid())
    return 0;
  return FGrouped ? static_cast<int>(FSourceRows.size()) : FSource->rowCount();
}

int TResultsGroupModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : FSource->columnCount();
}

QModelIndex TResultsGroupModel::mapToSource(const QModelIndex& Proxy) const {
  if (!Proxy.isValid())
    return {};
  const int Row = SourceRow(Proxy.row());
  // A header row has no source row and maps to an invalid index.
  return Row < 0 ? QModelIndex() : FSource->index(Row, Proxy.column());
}

QModelIndex TResultsGroupModel::mapFromSource(const QModelIndex& Source) const {
  if (!Source.isValid())
    return {};
  // index() rejects rows and columns out of range, so this can return an invalid index.
  return index(RowOfSource(Source.row()), Source.column());
}

QVariant TResultsGroupModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid())
    return {};
  if (SourceRow(Index.row()) < 0)
    return GroupHeaderData(GroupOfHeaderRow(Index.row()), Index.column(), Role);
  return QAbstractProxyModel::data(Index, Role);
}

QVariant TResultsGroupModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation == Qt::Horizontal)
    return FSource->headerData(Section, Orientation, Role);
  // Vertical headers show empty text, both grouped and ungrouped.
  return Role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
}

Qt::ItemFlags TResultsGroupModel::flags(const QModelIndex& Index) const {
  return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TResultsGroupModel::GroupHeaderData(int Group, int Column, int Role) const {
  // Header rows take their colours from the application palette each time they are asked, so they
  // follow palette changes.
  const QPalette Palette = QGuiApplication::palette();
  switch (Role) {
  case Qt::DisplayRole:
    // The label and marker appear only in the title column; the other columns get just the header
    // background, so the row reads as one band.
    return Column == GroupTitleColumn ? FLabels[static_cast<std::size_t>(Group)] : QString();
  case Qt::DecorationRole:
    if (Column == GroupTitleColumn)
      return Expanded(Group) ? FExpandedMarker : FCollapsedMarker;
    return {};
  case Qt::BackgroundRole:
    return Palette.brush(QPalette::Inactive, QPalette::Highlight);
  case Qt::ForegroundRole:
    return Palette.brush(QPalette::Inactive, QPalette::HighlightedText);
  case Qt::FontRole: {
    QFont Bold = QApplication::font();
    Bold.setBold(true);
    return Bold;
  }
  case Qt::TextAlignmentRole:
    return static_cast<int>(Qt::AlignVCenter | Qt::AlignLeft);
  default:
    return {};
  }
}

void TResultsGroupModel::SourceDataChanged(const QModelIndex& TopLeft,
                                           const QModelIndex& BottomRight) {
  // Ungrouped the rows are the same; grouped, a run of source rows stays a run within a group,
  // and the source changes one row at a time.
  const QModelIndex First = mapFromSource(TopLeft);
  const QModelIndex Last = mapFromSource(BottomRight);
  // Both corners must map; if either does not, no signal is sent.
  if (First.isValid() && Last.isValid())
    emit dataChanged(First, Last);
}
