// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeriesValuesDialog.h"

#include "formats/CsvTable.h"
#include "formats/SafeFile.h"
#include "widgets/DialogLayout.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

TSeriesValuesDialog::TSeriesValuesDialog(QWidget* Parent) : QDialog(Parent) {
  setObjectName("SeriesValuesDialog");
  setWindowTitle("Yearly values");
  resize(420, 520);

  // Starts empty; SetSeries or a paste or an import fills it, two columns of year and value.
  FTable = new QTableWidget(0, 2, this);
  FTable->setObjectName("SeriesValuesTable");
  FTable->setHorizontalHeaderLabels({"Year", "Value"});
  FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  FTable->verticalHeader()->setDefaultSectionSize(22);
  // Whole rows are selected, which DeleteRowsButtonClick relies on when it collects the selected
  // rows.
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Typing over a cell replaces it, as in a spreadsheet.
  FTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);

  auto* Buttons = new QVBoxLayout;
  // Each button is created with its object name and tip and stacked in the right-hand column, in
  // the order of the calls below.
  auto AddButton = [&](const QString& Caption, const QString& Name, const QString& Tip) {
    auto* Button = new QPushButton(Caption, this);
    Button->setObjectName(Name);
    Button->setToolTip(Tip);
    Buttons->addWidget(Button);
    return Button;
  };
  QPushButton* AddRow = AddButton("Add row", "AddRowButton", "A blank row below the current one");
  QPushButton* DeleteRows =
      AddButton("Delete rows", "DeleteRowsButton", "Deletes the selected rows");
  QPushButton* Paste = AddButton("Paste", "PasteButton",
                                 "Replaces the table by years and values copied from a "
                                 "spreadsheet: a year and a value on each line");
  QPushButton* Import = AddButton("Import...", "ImportButton",
                                  "Replaces the table by a CSV file's: a year and a value on "
                                  "each line, an optional header line");
  Buttons->addStretch(1);

  auto* Body = new QHBoxLayout;
  Body->addWidget(FTable, 1);
  Body->addLayout(Buttons);

  // Hidden until ShowError gets a non-empty text.
  FErrorLabel = new QLabel(this);
  FErrorLabel->setObjectName("ErrorLabel");
  FErrorLabel->setWordWrap(true);
  FErrorLabel->setStyleSheet("color: #b00000");
  FErrorLabel->hide();
  FAdjustYAxis = new QCheckBox("Adjust Chart Y-Axis min-max", this);
  FAdjustYAxis->setObjectName("AdjustYAxisCheckBox");
  // Checked unless SetAdjustYAxis says otherwise.
  FAdjustYAxis->setChecked(true);

  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Body, 1);
  Layout->addWidget(FErrorLabel);
  Layout->addWidget(FAdjustYAxis);
  Layout->addLayout(OkCancelRow(this, "CancelButton", "OkButton"));
  // Enter finishes a cell; only a click on OK takes the table.
  OkButtonOf(this)->setDefault(false);
  OkButtonOf(this)->setAutoDefault(false);

  connect(AddRow, &QPushButton::clicked, this, &TSeriesValuesDialog::AddRowButtonClick);
  connect(DeleteRows, &QPushButton::clicked, this, &TSeriesValuesDialog::DeleteRowsButtonClick);
  connect(Paste, &QPushButton::clicked, this, &TSeriesValuesDialog::PasteButtonClick);
  connect(Import, &QPushButton::clicked, this, &TSeriesValuesDialog::ImportButtonClick);
  // A widget shortcut fires only while the table itself has focus, so Paste in an open cell editor
  // still pastes into that cell.
  auto* PasteKey = new QShortcut(QKeySequence::Paste, FTable, nullptr, nullptr, Qt::WidgetShortcut);
  connect(PasteKey, &QShortcut::activated, this, &TSeriesValuesDialog::PasteButtonClick);
  // What was wrong is out of date once the table changes.
  connect(FTable, &QTableWidget::itemChanged, this, [this] { ShowError({}); });
}

// FSeries is set too, so Series() returns these points when the dialog is cancelled.
void TSeriesValuesDialog::SetSeries(const TSeriesPoints& Series) {
  FSeries = Series;
  ShowRows(Series.Years, Series.Values);
}

void TSeriesValuesDialog::ShowRows(const std::vector<int>& Years,
                                   const std::vector<double>& Values) {
  FTable->setRowCount(0);
  FTable->setRowCount(static_cast<int>(Years.size()));
  for (std::size_t R = 0; R < Years.size(); ++R) {
    const int Row = static_cast<int>(R);
    // Every digit a value needs to read back as itself: OK on an untouched table changes
    // nothing.
    const std::string Texts[] = {std::to_string(Years[R]), CsvNumberText(Values[R])};
    for (int Column = 0; Column < 2; ++Column) {
      auto* Item = new QTableWidgetItem(QString::fromStdString(Texts[Column]));
      Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      FTable->setItem(Row, Column, Item);
    }
  }
  // A new table makes any earlier message stale, including one from a failed paste or import.
  ShowError({});
}

bool TSeriesValuesDialog::AdjustYAxis() const {
  return FAdjustYAxis->isChecked();
}
void TSeriesValuesDialog::SetAdjustYAxis(bool Value) {
  FAdjustYAxis->setChecked(Value);
}

QString TSeriesValuesDialog::ErrorText() const {
  return FErrorLabel->text();
}

void TSeriesValuesDialog::ShowError(const QString& Text) {
  FErrorLabel->setText(Text);
  FErrorLabel->setVisible(!Text.isEmpty());
}

void TSeriesValuesDialog::accept() {
  // One row of texts per table row; a cell without an item keeps its row's default text, so a
  // blank row reaches the reader as well.
  std::vector<TSeriesRow> Rows(static_cast<std::size_t>(FTable->rowCount()));
  for (int Row = 0; Row < FTable->rowCount(); ++Row)
    for (int Column = 0; Column < 2; ++Column)
      if (const QTableWidgetItem* Item = FTable->item(Row, Column))
        (Column == 0 ? Rows[Row].Year : Rows[Row].Value) = Item->text().toStdString();
  TCsvSeries Read;
  TCsvError Error;
  // On failure QDialog::accept is not called, so the dialog stays open with the message shown.
  if (!ReadSeriesRows(Rows, Read, Error)) {
    ShowError(QString::fromStdString(CsvErrorText(Error, "row")));
    // The error's line and column are taken as 1-based table row and column; a column of 0 or less
    // selects the year cell.
    if (Error.Line > 0) {
      FTable->setCurrentCell(Error.Line - 1, std::max(Error.Column - 1, 0));
      FTable->setFocus();
    }
    return;
  }
  // Replaced only after a clean read, so a failed OK leaves the points from before.
  FSeries = {std::move(Read.Years), std::move(Read.Values)};
  QDialog::accept();
}

void TSeriesValuesDialog::AddRowButtonClick() {
  const int Current = FTable->currentRow();
  // With three rows and row 1 current, the new row goes in at 2; with no current row it is
  // appended at 3.
  const int Row = Current < 0 ? FTable->rowCount() : Current + 1;
  FTable->insertRow(Row);
  // Cells get items at once, so they align like the rest and accept reads them as text.
  for (int Column = 0; Column < 2; ++Column) {
    auto* Item = new QTableWidgetItem;
    Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FTable->setItem(Row, Column, Item);
  }
  // Puts the cursor on the new year cell, ready for typing.
  FTable->setCurrentCell(Row, 0);
  FTable->setFocus();
}

void TSeriesValuesDialog::DeleteRowsButtonClick() {
  // A set, since selectedIndexes gives one index per cell and both cells of a row would name it
  // twice; the set also sorts them.
  std::set<int> Rows;
  for (const QModelIndex& Index : FTable->selectionModel()->selectedIndexes())
    Rows.insert(Index.row());
  // With nothing selected, only the current row goes; with no current row either, nothing is
  // deleted.
  if (Rows.empty() && FTable->currentRow() >= 0)
    Rows.insert(FTable->currentRow());
  // From the bottom up, so that each row number still holds.
  for (auto Row = Rows.rbegin(); Row != Rows.rend(); ++Row)
    FTable->removeRow(*Row);
  ShowError({});
}

void TSeriesValuesDialog::PasteButtonClick() {
  // The UTF-8 bytes outlive the view, which LoadTable reads only before it returns.
  const QByteArray Text = QGuiApplication::clipboard()->text().toUtf8();
  LoadTable(std::string_view(Text.constData(), static_cast<std::size_t>(Text.size())),
            "The clipboard");
}

void TSeriesValuesDialog::ImportButtonClick() {
  QFileDialog Files(this, "Import yearly values");
  Files.setObjectName("ImportSeriesDialog");
  Files.setOption(QFileDialog::DontUseNativeDialog);
  Files.setAcceptMode(QFileDialog::AcceptOpen);
  Files.setFileMode(QFileDialog::ExistingFile);
  Files.setNameFilters({"Tables of values (*.csv *.txt)", "All files (*)"});
  // Cancel leaves the table and any message as they were.
  if (Files.exec() != QDialog::Accepted || Files.selectedFiles().isEmpty())
    return;
  const QString FileName = Files.selectedFiles().front();
  std::string Bytes;
  TFileError Error;
  // A file that cannot be read leaves the table untouched and says why.
  if (!ReadWholeFile(FileName.toStdString(), Bytes, Error)) {
    ShowError("Cannot import " + QString::fromStdString(Error.Message()));
    return;
  }
  // The file name is quoted so the message reads, for instance, "data.csv" holds no table of years
  // and values.
  LoadTable(Bytes, "\"" + FileName + "\"");
}

// Success replaces only the rows shown; FSeries changes only when OK accepts them.
void TSeriesValuesDialog::LoadTable(std::string_view Bytes, const QString& Source) {
  TCsvSeries Read;
  TCsvError Error;
  // On failure the table keeps its rows and the message starts with Source.
  if (!ReadCsvSeries(Bytes, Read, Error)) {
    ShowError(Source + " holds no table of years and values: " +
              QString::fromStdString(CsvErrorText(Error)));
    return;
  }
  ShowRows(Read.Years, Read.Values);
}
