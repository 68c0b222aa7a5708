// SPDX-License-Identifier: GPL-3.0-or-later
#include "SummaryForm.h"

#include "ChartsColorForm.h"
#include "ResultsGridModel.h"
#include "ResultsTable.h"
#include "project/ProjectDocument.h"
#include "widgets/FileChoice.h"
#include "widgets/NumberEdit.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int BlockCount = 9;
// Width of the results view's vertical header, the first height of the results table in the
// splitter, and the splitter's handle width.
constexpr int ResultsFixedColumnWidth = 30;
constexpr int ResultsStartHeight = 250;
constexpr int SplitterWidth = 10;
// The model counts its columns with the header column as 0, so the view's column is one less, as
// the calls to setColumnWidth and setColumnHidden use.
constexpr int LabelColumn = TResultsGridModel::LabelColumn;
constexpr int NameColumn = TResultsGridModel::NameColumn;

} // namespace

// Builds a vertical splitter. The top holds the chart grid over a bar of table controls, and the
// bottom holds the results view on the group model, which wraps the grid model. It starts with
// three alternatives, the default years and the headers, so the form has its shape before any
// project is set.
TSummaryForm::TSummaryForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("SummaryForm");

  // Chart grid: row 0 is the horizontal header, so it stays while the rows scroll.
  AdvStringGrid1 = new TSummaryChartGrid(this);
  // This braced list fills TSummaryColors in declaration order, so the defaults must follow that
  // order.
  Colors() = {TChartsColorForm::DefaultColorSufficientSystemCapacity,
              TChartsColorForm::DefaultColorInsufficientSystemCapacity,
              TChartsColorForm::DefaultColorPressure,
              TChartsColorForm::DefaultColorYearlyCosts,
              TChartsColorForm::DefaultColorCummulativeCost,
              TChartsColorForm::DefaultColorCoBenefits,
              TChartsColorForm::DefaultColorPopulationImpact,
              TChartsColorForm::DefaultColorAssetsImpact};

  GroupBoxTable = new QGroupBox("Table of results", this);
  GroupBoxTable->setObjectName("GroupBoxTable");
  CheckBox1 = new QCheckBox("Show", GroupBoxTable);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setChecked(true);
  ButtonSaveForExcel = new QPushButton("Save for Excel", GroupBoxTable);
  ButtonSaveForExcel->setObjectName("ButtonSaveForExcel");
  ButtonGroup = new QPushButton("Group results", GroupBoxTable);
  ButtonGroup->setObjectName("ButtonGroup");
  ButtonUngroup = new QPushButton("Ungroup", GroupBoxTable);
  ButtonUngroup->setObjectName("ButtonUngroup");
  auto* BoxLayout = new QHBoxLayout(GroupBoxTable);
  BoxLayout->addWidget(CheckBox1);
  BoxLayout->addSpacing(12);
  BoxLayout->addWidget(ButtonSaveForExcel);
  BoxLayout->addWidget(ButtonGroup);
  BoxLayout->addWidget(ButtonUngroup);

  auto* Upper = new QWidget(this);
  auto* UpperLayout = new QVBoxLayout(Upper);
  UpperLayout->setContentsMargins(0, 0, 0, 0);
  UpperLayout->addWidget(AdvStringGrid1, 1);
  auto* Bar = new QHBoxLayout;
  Bar->addWidget(GroupBoxTable);
  Bar->addStretch(1);
  UpperLayout->addLayout(Bar);

  // Results table: row 0 (the years) and column 0 are the headers, fixed while it scrolls.
  FResults = new TResultsGridModel(this);
  FGroups = new TResultsGroupModel(FResults, this);
  AdvStringGrid2 = new QTableView(this);
  AdvStringGrid2->setObjectName("AdvStringGrid2");
  AdvStringGrid2->setModel(FGroups);
  AdvStringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  AdvStringGrid2->setWordWrap(false);
  AdvStringGrid2->verticalHeader()->setFixedWidth(ResultsFixedColumnWidth);
  AdvStringGrid2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Each results row is the font's height plus 6 pixels.
  AdvStringGrid2->verticalHeader()->setDefaultSectionSize(AdvStringGrid2->fontMetrics().height() +
                                                          6);
  AdvStringGrid2->horizontalHeader()->setDefaultSectionSize(64);
  AdvStringGrid2->horizontalHeader()->setHighlightSections(false);
  // Grouping and refreshing start the view afresh; the two text columns keep their widths.
  auto FitTextColumns = [this] {
    AdvStringGrid2->setColumnWidth(LabelColumn - 1, 140);
    AdvStringGrid2->setColumnWidth(NameColumn - 1, 200);
  };
  FitTextColumns();
  connect(FGroups, &QAbstractItemModel::modelReset, this, FitTextColumns);

  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(SplitterWidth);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(Upper);
  Splitter1->addWidget(AdvStringGrid2);
  // Extra height goes to the charts; the results table keeps its size.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  // The splitter's first resize places the divider; see eventFilter.
  Splitter1->installEventFilter(this);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Splitter1);

  connect(CheckBox1, &QCheckBox::toggled, this, &TSummaryForm::CheckBox1Click);
  connect(ButtonSaveForExcel, &QPushButton::clicked, this, &TSummaryForm::ButtonSaveForExcelClick);
  connect(ButtonGroup, &QPushButton::clicked, this, &TSummaryForm::ButtonGroupClick);
  connect(ButtonUngroup, &QPushButton::clicked, this, &TSummaryForm::ButtonUngroupClick);
  // Clicking a row or its vertical header toggles the group whose header row it is. Data rows are
  // ignored in ToggleGroupAtRow.
  connect(AdvStringGrid2, &QAbstractItemView::clicked, this, &TSummaryForm::ResultsClicked);
  connect(AdvStringGrid2->verticalHeader(), &QHeaderView::sectionClicked, this,
          &TSummaryForm::ToggleGroupAtRow);

  SetAlternativeCount(3);
  SetFirstLastYear(FFirstYear, FLastYear);
  ShowHeaders();
}

TSummaryForm::~TSummaryForm() = default;

int TSummaryForm::AlternativeCount() const {
  return AdvStringGrid1->AlternativeCount();
}

// The grouping is dropped first, since the group model's rows follow the old table. The table is
// rebuilt only when the count changes, and then the grid's rows follow.
void TSummaryForm::SetAlternativeCount(int Value) {
  const int N = std::max(Value, 0);
  UngroupResults();
  if (N != FResults->Table()->AlternativeCount())
    Reshape(N, FFirstYear, FLastYear);
  AdvStringGrid1->SetAlternativeCount(N);
}

// The grid's years change at once. The table is reshaped at its present alternative count only
// when its years differ.
void TSummaryForm::SetFirstLastYear(int FirstYear, int LastYear) {
  UngroupResults();
  FFirstYear = FirstYear;
  FLastYear = LastYear;
  AdvStringGrid1->SetYears(FirstYear, LastYear);
  const TResultsTable& Table = *FResults->Table();
  if (Table.FirstYear() != FirstYear || Table.LastYear() != LastYear)
    Reshape(Table.AlternativeCount(), FirstYear, LastYear);
}

// When the project has exactly this shape, the table is built from a copy of the project with its
// full figures. Otherwise an empty table of the shape takes over the names of the alternatives
// both shapes share. For example, going from 3 to 5 alternatives keeps names 0 to 2.
void TSummaryForm::Reshape(int Alternatives, int FirstYear, int LastYear) {
  // Cells are asked of the table when painted: one of the old shape's values would show
  // nothing, or the wrong rows, until the next refresh.
  const TProjectDocument* Project = FProject;
  if (Project && Project->Measures.AlternativesCount() == Alternatives &&
      Project->FirstYear() == FirstYear && Project->LastYear() == LastYear) {
    SetTable(std::make_shared<TResultsTable>(std::make_shared<const TProjectDocument>(*Project),
                                             UserDecimalSeparator()));
    return;
  }
  const TResultsTable& Old = *FResults->Table();
  auto Table = std::make_shared<TResultsTable>(Alternatives, FirstYear, LastYear);
  for (int A = 0; A < std::min(Alternatives, Old.AlternativeCount()); ++A)
    Table->SetAlternativeName(A, Old.AlternativeName(A));
  SetTable(std::move(Table));
}

// The results model and the chart grid share one table object.
void TSummaryForm::SetTable(std::shared_ptr<TResultsTable> Table) {
  FResults->SetTable(Table);
  AdvStringGrid1->SetTable(std::move(Table));
}

void TSummaryForm::ShowHeaders() {
  AdvStringGrid1->setHorizontalHeaderLabels({"", "Measures", "Performance", "Cost", "Impact"});
}

// An alternative outside the grid's rows is ignored. Otherwise the name goes to both the grid and
// the results model.
void TSummaryForm::SetAlternativeName(int Alternative, const QString& Caption) {
  if (Alternative < 0 || Alternative >= AlternativeCount())
    return;
  AdvStringGrid1->SetAlternativeName(Alternative, Caption);
  FResults->SetAlternativeName(Alternative, Caption);
}

void TSummaryForm::UpdateComparison(const TProjectDocument& Project, const TSummaryColors& Colors,
                                    double MaxPressureValue, double MaxCostsValue) {
  UngroupResults();
  // The main window keeps these in step; a refresh must not run past the project either way.
  if (AlternativeCount() != Project.Measures.AlternativesCount())
    SetAlternativeCount(Project.Measures.AlternativesCount());
  if (FFirstYear != Project.FirstYear() || FLastYear != Project.LastYear())
    SetFirstLastYear(Project.FirstYear(), Project.LastYear());
  ShowHeaders();

  // Colours and maxima are set before SetTable, because SetTable refills the charts on screen and
  // the clear steps of each fill read FColors.
  this->Colors() = Colors;
  // The same maxima for every alternative: set once rather than once per alternative.
  SetMaxPressureValue(MaxPressureValue);
  SetMaxCostsValue(MaxCostsValue);
  // The table holds the very texts the spreadsheet file gets, made from this copy when shown.
  SetTable(std::make_shared<TResultsTable>(std::make_shared<const TProjectDocument>(Project),
                                           UserDecimalSeparator()));
  // The names are set last, so they land on the new table.
  for (int A = 0; A < AlternativeCount(); ++A)
    SetAlternativeName(A, QString::fromStdString(Project.Measures.AlternativeName(A)));
}

// Hides the results view and disables the three buttons that work on it; checking the box again
// restores them.
void TSummaryForm::CheckBox1Click() {
  const bool Show = CheckBox1->isChecked();
  AdvStringGrid2->setVisible(Show);
  ButtonSaveForExcel->setEnabled(Show);
  ButtonGroup->setEnabled(Show);
  ButtonUngroup->setEnabled(Show);
}

// Grouping needs at least two alternatives; otherwise a message is shown and nothing changes.
void TSummaryForm::ButtonGroupClick() {
  if (AlternativeCount() < 2) {
    QMessageBox::information(this, "Group results",
                             "Grouping only applies to multiple alternatives");
    return;
  }
  GroupResults();
}

void TSummaryForm::ButtonUngroupClick() {
  UngroupResults();
}

// Starts from the flat model and hides the label column. Each group's header row spans from the
// title column to the end when more than one column is left. Only the first group opens: with
// three groups, groups 1 and 2 show just their header rows.
void TSummaryForm::GroupResults() {
  UngroupResults();
  FGroups->Group();
  AdvStringGrid2->clearSpans();
  AdvStringGrid2->setColumnHidden(LabelColumn - 1, true);
  const int Columns = FGroups->columnCount();
  const int Title = TResultsGroupModel::GroupTitleColumn;
  for (int G = 0; G < FGroups->GroupCount(); ++G) {
    const int Row = FGroups->GroupHeaderRow(G);
    if (Columns - Title > 1)
      AdvStringGrid2->setSpan(Row, Title, 1, Columns - Title);
    AdvStringGrid2->setRowHidden(Row, false);
  }
  for (int G = 0; G < FGroups->GroupCount(); ++G)
    SetGroupExpanded(G, G == 0);
}

// Does nothing when not grouped. Spans are cleared while the grouped rows still stand, then every
// row of the flat model is shown again.
void TSummaryForm::UngroupResults() {
  if (!FGroups->Grouped())
    return;
  AdvStringGrid2->clearSpans();
  FGroups->Ungroup();
  AdvStringGrid2->setColumnHidden(LabelColumn - 1, false);
  for (int Row = 0; Row < FGroups->rowCount(); ++Row)
    AdvStringGrid2->setRowHidden(Row, false);
}

bool TSummaryForm::IsGrouped() const {
  return FGroups->Grouped();
}

int TSummaryForm::GroupCount() const {
  return FGroups->GroupCount();
}

bool TSummaryForm::IsGroupExpanded(int Group) const {
  return Group >= 0 && Group < GroupCount() && FGroups->Expanded(Group);
}

// The rows after the group's header row, up to but not including its end row, are hidden or shown.
// An out-of-range group is ignored.
void TSummaryForm::SetGroupExpanded(int Group, bool Expanded) {
  if (Group < 0 || Group >= GroupCount())
    return;
  FGroups->SetExpanded(Group, Expanded);
  for (int Row = FGroups->GroupHeaderRow(Group) + 1; Row < FGroups->GroupEndRow(Group); ++Row)
    AdvStringGrid2->setRowHidden(Row, !Expanded);
}

// GroupOfHeaderRow is negative for a row that heads no group, so only header rows toggle.
void TSummaryForm::ToggleGroupAtRow(int ViewRow) {
  if (!FGroups->Grouped() || ViewRow < 0 || ViewRow >= FGroups->rowCount())
    return;
  const int Group = FGroups->GroupOfHeaderRow(ViewRow);
  if (Group >= 0)
    SetGroupExpanded(Group, !FGroups->Expanded(Group));
}

void TSummaryForm::ResultsClicked(const QModelIndex& Index) {
  if (Index.isValid())
    ToggleGroupAtRow(Index.row());
}

int TSummaryForm::ResultsRowCount() const {
  return FResults->Table()->RowCount();
}

int TSummaryForm::ResultsColumnCount() const {
  return FResults->Table()->ColumnCount();
}

QString TSummaryForm::ResultsCell(int Row, int Column) const {
  return QString::fromStdString(FResults->Table()->Cell(Row, Column));
}

// The texts as the view shows them: hidden rows and hidden columns are skipped, and a group's
// header row gives a single cell with its title.
QList<QStringList> TSummaryForm::VisibleResultsRows() const {
  QList<QStringList> Rows;
  for (int Row = 0; Row < FGroups->rowCount(); ++Row) {
    if (AdvStringGrid2->isRowHidden(Row))
      continue;
    if (FGroups->GroupOfHeaderRow(Row) >= 0 && FGroups->Grouped()) {
      Rows.append(
          QStringList{FGroups->index(Row, TResultsGroupModel::GroupTitleColumn).data().toString()});
      continue;
    }
    QStringList Texts;
    for (int Column = 0; Column < FGroups->columnCount(); ++Column)
      if (!AdvStringGrid2->isColumnHidden(Column))
        Texts << FGroups->index(Row, Column).data().toString();
    Rows.append(Texts);
  }
  return Rows;
}

// The file is written from the results table itself, flat, so the view is ungrouped first. A
// failed write leaves it ungrouped. After a successful write, results with more than one
// alternative are grouped again, whatever the grouping was before.
void TSummaryForm::ButtonSaveForExcelClick() {
  QFileDialog Dialog(this, "Save for Excel");
  Dialog.setObjectName("SaveForExcelDialog");
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.setNameFilter("CSV files [*.csv] (*.csv)");
  Dialog.setDefaultSuffix("csv");
  FileChoice::Prepare(&Dialog);
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
    return;
  const QString FileName = Dialog.selectedFiles().front();

  UngroupResults();
  // The cells as shown: the texts of the last refresh, streamed row by row.
  TFileError Error;
  if (!SaveResultsCsv(*FResults->Table(), FileName.toStdString(), Error)) {
    QMessageBox::critical(this, "Save for Excel",
                          "Cannot save " + QString::fromStdString(Error.Message()));
    return;
  }
  FileChoice::AnnounceWritten(this, FileName);
  if (AlternativeCount() > 1)
    GroupResults();
}

// Runs once, at the first resize that gives the splitter a height. For example, a splitter 800
// pixels high gives the charts 800 − 10 − 250 = 540 pixels. The event is always passed on.
bool TSummaryForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Resize && Watched == Splitter1 && !FSplitterPlaced &&
      Splitter1->height() > 0) {
    // The results table starts at its own height; the charts take the rest.
    FSplitterPlaced = true;
    const int Upper = std::max(Splitter1->height() - SplitterWidth - ResultsStartHeight, 0);
    Splitter1->setSizes({Upper, ResultsStartHeight});
  }
  return QWidget::eventFilter(Watched, Event);
}
