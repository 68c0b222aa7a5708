// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Explorer.h"

#include <QAbstractListModel>
#include <set>

// The candidates of the inputs, each with a check box; a large project's tens of thousands
// are texts made only when shown. The user role gives a candidate's caption.
class TExploreCandidatesModel : public QAbstractListModel {
  Q_OBJECT
public:
  explicit TExploreCandidatesModel(QObject* Parent = nullptr);

  // Those whose caption is in Unchecked start unchecked.
  void Reset(std::vector<TCandidateName> Names, const std::set<std::string>& Unchecked);
  const std::string& Caption(int Row) const {
    return FNames[static_cast<std::size_t>(Row)].Caption;
  }
  bool Checked(int Row) const { return FChecked[static_cast<std::size_t>(Row)] != 0; }
  std::size_t CheckedCount() const { return FCheckedCount; }

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;

private:
  std::vector<TCandidateName> FNames;
  std::vector<char> FChecked;
  std::size_t FCheckedCount = 0;
};
