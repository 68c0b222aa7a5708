// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/Series.h"

#include <QDialog>
#include <string_view>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Yearly values": a scenario's years and values as a table to edit, to paste into from a
// spreadsheet or to fill from a CSV file. OK takes the table only when it reads as yearly
// values; otherwise the dialog says where it is wrong, as the CSV reader does, and stays open.
class TSeriesValuesDialog : public QDialog {
  Q_OBJECT
public:
  explicit TSeriesValuesDialog(QWidget* Parent = nullptr);

  // Fills the table.
  void SetSeries(const TSeriesPoints& Series);
  // The values OK took.
  const TSeriesPoints& Series() const { return FSeries; }
  bool AdjustYAxis() const;
  void SetAdjustYAxis(bool Value);
  QTableWidget* ValuesTable() const { return FTable; }
  // What is wrong with the table, the clipboard or the file last tried; empty when nothing is.
  QString ErrorText() const;

  // Takes the table and closes, or shows what is wrong and stays open.
  void accept() override;
  // A blank row below the current one, to type a year and a value into.
  void AddRowButtonClick();
  // Deletes the selected rows, or the current one.
  void DeleteRowsButtonClick();
  // Replaces the table by years and values copied from a spreadsheet.
  void PasteButtonClick();
  // Replaces the table by a CSV file's.
  void ImportButtonClick();

private:
  void ShowRows(const std::vector<int>& Years, const std::vector<double>& Values);
  // Shows the table the CSV text holds, or says why it holds none; Source names the text.
  void LoadTable(std::string_view Bytes, const QString& Source);
  void ShowError(const QString& Text);

  TSeriesPoints FSeries;
  QTableWidget* FTable;
  QLabel* FErrorLabel;
  QCheckBox* FAdjustYAxis;
};
