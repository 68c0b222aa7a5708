// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExploreCandidatesModel.h"

TExploreCandidatesModel::TExploreCandidatesModel(QObject* Parent) : QAbstractListModel(Parent) {}

void TExploreCandidatesModel::Reset(std::vector<TCandidateName> Names,
                                    const std::set<std::string>& Unchecked) {
  // Bracketing the swap tells attached views to drop every cached row at once.
  beginResetModel();
  FNames = std::move(Names);
  // Every row starts checked and the count starts full; each row whose caption is in Unchecked
  // takes one off, and rows sharing a caption are unchecked separately.
  FChecked.assign(FNames.size(), 1);
  FCheckedCount = FNames.size();
  // An empty set skips the lookups entirely.
  if (!Unchecked.empty())
    for (std::size_t I = 0; I < FNames.size(); ++I)
      if (Unchecked.contains(FNames[I].Caption)) {
        FChecked[I] = 0;
        --FCheckedCount;
      }
  endResetModel();
}

int TExploreCandidatesModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FNames.size());
}

QVariant TExploreCandidatesModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Index.row() >= rowCount())
    return {};
  const TCandidateName& Name = FNames[static_cast<std::size_t>(Index.row())];
  switch (Role) {
  case Qt::DisplayRole:
    // The text is built on each request, e.g. caption "A" with origin "B" shows as "A  (B)".
    return QString::fromStdString(Name.Caption) + "  (" + QString::fromStdString(Name.Origin) + ")";
  case Qt::CheckStateRole:
    return Checked(Index.row()) ? Qt::Checked : Qt::Unchecked;
  case Qt::UserRole:
    return QString::fromStdString(Name.Caption);
  default:
    return {};
  }
}

Qt::ItemFlags TExploreCandidatesModel::flags(const QModelIndex& Index) const {
  return QAbstractListModel::flags(Index) | Qt::ItemIsUserCheckable;
}

bool TExploreCandidatesModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  // Only the check box is editable, and only within the rows.
  if (Role != Qt::CheckStateRole || !Index.isValid() || Index.row() >= rowCount())
    return false;
  // Any state other than Qt::Checked, partial included, counts as unchecked.
  const bool Check = Value.toInt() == Qt::Checked;
  char& Now = FChecked[static_cast<std::size_t>(Index.row())];
  // An unchanged state returns early without touching the count, so repeated sets cannot make it
  // drift, and no signal is sent.
  if ((Now != 0) == Check)
    return true;
  Now = Check ? 1 : 0;
  FCheckedCount = Check ? FCheckedCount + 1 : FCheckedCount - 1;
  // Only the check role is reported, so views need not refetch the text.
  emit dataChanged(Index, Index, {Qt::CheckStateRole});
  return true;
}
