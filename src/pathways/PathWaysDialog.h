// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QTableWidget;

// Lets the user settle the caption of every measure combination before the pathways map
// file is written.
class TPathWaysDialog : public QDialog {
  Q_OBJECT
public:
  explicit TPathWaysDialog(QWidget* Parent = nullptr);

  // One row per code; the captions start as the short names. Replaces what was there.
  void AddCodeList(const QStringList& MyCodeList, const QStringList& MyShortList,
                   const QStringList& MyLongNameList);
  int ItemsCount() const { return FItemsCount; }
  // The captions in row order, as "Save..." left them.
  const QStringList& UserCaptionList() const { return FUserCaptionList; }

  QTableWidget* Grid() const { return AdvStringGrid1; }
  // A click on a code, short name or long name copies it into the row's caption.
  void AdvStringGrid1ButtonClick(int ACol, int ARow);
  void Button1Click();
  void Button2Click();

private:
  QPlainTextEdit* Memo1;
  QTableWidget* AdvStringGrid1;
  int FItemsCount = 0;
  QStringList FUserCaptionList;
};
