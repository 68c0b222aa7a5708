#include "SummaryForm.h"

#include "ChartsColorForm.h"
#include "MiniChart.h"
#include "ResultsTable.h"
#include "curves/CurveChartView.h"
#include "project/NumberEdit.h"
#include "project/NumberText.h"
#include "project/ProjectDocument.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int BlockCount = 9;
constexpr int ChartHeaderHeight = 28;
constexpr int ChartNameWidth = 150;
constexpr int ChartRowHeight = 100;
constexpr int ResultsFixedColumnWidth = 30;
constexpr int ResultsStartHeight = 250;
constexpr int SplitterWidth = 10;
// Results-table columns: the label, the alternative's name, then the years.
constexpr int LabelColumn = 1;
constexpr int NameColumn = 2;
constexpr int FirstYearColumn = 3;

QString Text(const std::string& Value) { return QString::fromStdString(Value); }


// The expand and collapse marker of a group header.
QIcon GroupMarker(bool Expanded) {
  QPixmap Pixmap(11, 11);
  Pixmap.fill(Qt::transparent);
  QPainter Painter(&Pixmap);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(QGuiApplication::palette().color(QPalette::Inactive, QPalette::HighlightedText));
  QPolygonF Triangle;
  if (Expanded)
    Triangle << QPointF(1, 3) << QPointF(10, 3) << QPointF(5.5, 8.5);
  else
    Triangle << QPointF(3, 1) << QPointF(8.5, 5.5) << QPointF(3, 10);
  Painter.drawPolygon(Triangle);
  return QIcon(Pixmap);
}

TMiniSeries Series(TMiniSeriesKind Kind, TMiniAxis Axis, QColor Color, int LineWidth = 1,
                   double BarWidth = 1) {
  TMiniSeries Result;
  Result.Kind = Kind;
  Result.Axis = Axis;
  Result.Color = Color;
  Result.LineWidth = LineWidth;
  Result.BarWidth = BarWidth;
  return Result;
}

} // namespace

// The results table's cells in the grid's own layout (row 0 the years, column 0 the empty
// fixed column), shown either in blocks or grouped by label. Row 0 is shown as the column
// headers and column 0 as the row headers, so both stay in place while the table scrolls.
class TResultsGridModel : public QAbstractTableModel {
public:
  // A view row is a grid row, or the header of a group when GridRow is 0.
  struct TViewRow {
    int GridRow = 0;
    int Group = -1;
  };
  // The column that shows a group's label across the row while the label column is hidden.
  static constexpr int GroupTitleColumn = NameColumn - 1;

  explicit TResultsGridModel(QObject* Parent)
      : QAbstractTableModel(Parent), FExpandedMarker(GroupMarker(true)),
        FCollapsedMarker(GroupMarker(false)) {
    FCells.assign(1, std::vector<QString>(static_cast<std::size_t>(FColumns)));
  }

  int GridRows() const { return static_cast<int>(FCells.size()); }
  int GridColumns() const { return FColumns; }
  QString Cell(int Row, int Column) const {
    if (Row < 0 || Row >= GridRows() || Column < 0 || Column >= FColumns)
      return {};
    return FCells[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Column)];
  }

  // In the block layout only.
  void Resize(int Rows, int Columns) {
    Rows = std::max(Rows, 1);
    Columns = std::max(Columns, 1);
    const int OldRows = GridRows();
    if (Rows > OldRows) {
      beginInsertRows({}, OldRows - 1, Rows - 2);
      FCells.resize(static_cast<std::size_t>(Rows),
                    std::vector<QString>(static_cast<std::size_t>(FColumns)));
      IdentityRows();
      endInsertRows();
    } else if (Rows < OldRows) {
      beginRemoveRows({}, Rows - 1, OldRows - 2);
      FCells.resize(static_cast<std::size_t>(Rows));
      IdentityRows();
      endRemoveRows();
    }
    if (Columns > FColumns) {
      beginInsertColumns({}, FColumns - 1, Columns - 2);
      SetColumns(Columns);
      endInsertColumns();
    } else if (Columns < FColumns) {
      beginRemoveColumns({}, Columns - 1, FColumns - 2);
      SetColumns(Columns);
      endRemoveColumns();
    }
  }

  void SetCell(int Row, int Column, const QString& Value) {
    if (Row < 0 || Row >= GridRows() || Column < 0 || Column >= FColumns)
      return;
    QString& Stored = FCells[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Column)];
    if (Stored == Value)
      return;
    Stored = Value;
    if (Column == 0)
      return;
    if (Row == 0) {
      emit headerDataChanged(Qt::Horizontal, Column - 1, Column - 1);
      return;
    }
    const int ViewRow = FViewRowOfGridRow[static_cast<std::size_t>(Row)];
    emit dataChanged(index(ViewRow, Column - 1), index(ViewRow, Column - 1));
  }

  // The whole table in one step, in the block layout.
  void SetAll(const TTextTable& Table) {
    const int Columns = Table.empty() ? 1 : static_cast<int>(Table.front().size());
    Resize(static_cast<int>(Table.size()), Columns);
    for (std::size_t R = 0; R < FCells.size(); ++R)
      for (std::size_t C = 0; C < FCells[R].size(); ++C)
        FCells[R][C] = C < Table[R].size() ? Text(Table[R][C]) : QString();
    if (FColumns > 1) {
      emit headerDataChanged(Qt::Horizontal, 0, FColumns - 2);
      if (!FRows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, FColumns - 2));
    }
  }

  TTextTable AllCells() const {
    TTextTable Table;
    for (const auto& Row : FCells) {
      Table.emplace_back();
      for (const QString& Cell : Row)
        Table.back().push_back(Cell.toStdString());
    }
    return Table;
  }

  bool Grouped() const { return FGrouped; }
  const TViewRow& ViewRow(int Row) const { return FRows[static_cast<std::size_t>(Row)]; }
  int GroupCount() const { return static_cast<int>(FGroupHeaderRows.size()); }
  int GroupHeaderRow(int Group) const {
    return FGroupHeaderRows[static_cast<std::size_t>(Group)];
  }
  // View rows of the group's members, end exclusive.
  int GroupEndRow(int Group) const {
    return Group + 1 < GroupCount() ? GroupHeaderRow(Group + 1) : rowCount();
  }
  bool Expanded(int Group) const { return FExpanded[static_cast<std::size_t>(Group)]; }
  void SetExpanded(int Group, bool Value) {
    FExpanded[static_cast<std::size_t>(Group)] = Value;
    const int Row = GroupHeaderRow(Group);
    emit dataChanged(index(Row, 0), index(Row, columnCount() - 1));
  }

  // Runs of rows with the same label, in their order, each under a header row.
  void Group() {
    beginResetModel();
    FRows.clear();
    FGroupHeaderRows.clear();
    FLabels.clear();
    for (int R = 1; R < GridRows(); ++R) {
      const QString& Label = FCells[static_cast<std::size_t>(R)][LabelColumn];
      if (FLabels.empty() || FLabels.back() != Label) {
        FLabels.push_back(Label);
        FGroupHeaderRows.push_back(static_cast<int>(FRows.size()));
        FRows.push_back({0, static_cast<int>(FLabels.size()) - 1});
      }
      FViewRowOfGridRow[static_cast<std::size_t>(R)] = static_cast<int>(FRows.size());
      FRows.push_back({R, static_cast<int>(FLabels.size()) - 1});
    }
    FExpanded.assign(FLabels.size(), true);
    FGrouped = true;
    endResetModel();
  }

  void Ungroup() {
    beginResetModel();
    IdentityRows();
    endResetModel();
  }

  int rowCount(const QModelIndex& Parent = {}) const override {
    return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
  }
  int columnCount(const QModelIndex& Parent = {}) const override {
    return Parent.isValid() ? 0 : FColumns - 1;
  }

  QVariant data(const QModelIndex& Index, int Role) const override {
    if (!Index.isValid() || Index.row() >= rowCount() || Index.column() >= columnCount())
      return {};
    const TViewRow& Row = ViewRow(Index.row());
    const int Column = Index.column() + 1;
    if (Row.GridRow == 0)
      return GroupHeaderData(Row.Group, Index.column(), Role);
    switch (Role) {
    case Qt::DisplayRole:
      return Cell(Row.GridRow, Column);
    case Qt::TextAlignmentRole:
      return static_cast<int>(Qt::AlignVCenter |
                              (Column >= FirstYearColumn ? Qt::AlignRight : Qt::AlignLeft));
    default:
      return {};
    }
  }

  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (Role != Qt::DisplayRole)
      return {};
    if (Orientation == Qt::Horizontal)
      return Cell(0, Section + 1);
    return QString();
  }

  Qt::ItemFlags flags(const QModelIndex& Index) const override {
    return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

private:
  QVariant GroupHeaderData(int Group, int Column, int Role) const {
    const QPalette Palette = QGuiApplication::palette();
    switch (Role) {
    case Qt::DisplayRole:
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

  void SetColumns(int Columns) {
    FColumns = Columns;
    for (auto& Row : FCells)
      Row.resize(static_cast<std::size_t>(Columns));
  }

  void IdentityRows() {
    FGrouped = false;
    FRows.clear();
    FGroupHeaderRows.clear();
    FLabels.clear();
    FExpanded.clear();
    FViewRowOfGridRow.assign(FCells.size(), -1);
    for (int R = 1; R < GridRows(); ++R) {
      FViewRowOfGridRow[static_cast<std::size_t>(R)] = R - 1;
      FRows.push_back({R, -1});
    }
  }

  std::vector<std::vector<QString>> FCells;
  int FColumns = FirstYearColumn;
  bool FGrouped = false;
  std::vector<TViewRow> FRows;
  std::vector<int> FViewRowOfGridRow{-1};
  std::vector<int> FGroupHeaderRows;
  std::vector<QString> FLabels;
  std::vector<bool> FExpanded;
  QIcon FExpandedMarker;
  QIcon FCollapsedMarker;
};

TSummaryForm::TSummaryForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("SummaryForm");
  FColorSufficientCapacity = TChartsColorForm::DefaultColorSufficientSystemCapacity;
  FColorInSufficientCapacity = TChartsColorForm::DefaultColorInsufficientSystemCapacity;
  FColorPressure = TChartsColorForm::DefaultColorPressure;
  FColorYearlyCosts = TChartsColorForm::DefaultColorYearlyCosts;
  FColorCummulativeCost = TChartsColorForm::DefaultColorCummulativeCost;
  FColorCoBenefits = TChartsColorForm::DefaultColorCoBenefits;
  FColorPopulationImpact = TChartsColorForm::DefaultColorPopulationImpact;
  FColorAssetsImpact = TChartsColorForm::DefaultColorAssetsImpact;

  // Chart grid: row 0 is the horizontal header, so it stays while the rows scroll.
  AdvStringGrid1 = new QTableWidget(0, 5, this);
  AdvStringGrid1->setObjectName("AdvStringGrid1");
  AdvStringGrid1->verticalHeader()->hide();
  AdvStringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  AdvStringGrid1->verticalHeader()->setDefaultSectionSize(ChartRowHeight);
  AdvStringGrid1->horizontalHeader()->setFixedHeight(ChartHeaderHeight);
  AdvStringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  AdvStringGrid1->horizontalHeader()->setHighlightSections(false);
  AdvStringGrid1->setColumnWidth(0, ChartNameWidth);
  AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  AdvStringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
  AdvStringGrid1->setFocusPolicy(Qt::NoFocus);
  AdvStringGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  AdvStringGrid1->setWordWrap(true);
  AdvStringGrid1->viewport()->installEventFilter(this);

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
  AdvStringGrid2 = new QTableView(this);
  AdvStringGrid2->setObjectName("AdvStringGrid2");
  AdvStringGrid2->setModel(FResults);
  AdvStringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  AdvStringGrid2->setWordWrap(false);
  AdvStringGrid2->verticalHeader()->setFixedWidth(ResultsFixedColumnWidth);
  AdvStringGrid2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  AdvStringGrid2->verticalHeader()->setDefaultSectionSize(
      AdvStringGrid2->fontMetrics().height() + 6);
  AdvStringGrid2->horizontalHeader()->setDefaultSectionSize(64);
  AdvStringGrid2->horizontalHeader()->setHighlightSections(false);
  AdvStringGrid2->setColumnWidth(LabelColumn - 1, 140);
  AdvStringGrid2->setColumnWidth(NameColumn - 1, 200);

  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(SplitterWidth);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(Upper);
  Splitter1->addWidget(AdvStringGrid2);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  Splitter1->installEventFilter(this);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Splitter1);

  connect(CheckBox1, &QCheckBox::toggled, this, &TSummaryForm::CheckBox1Click);
  connect(ButtonSaveForExcel, &QPushButton::clicked, this,
          &TSummaryForm::ButtonSaveForExcelClick);
  connect(ButtonGroup, &QPushButton::clicked, this, &TSummaryForm::ButtonGroupClick);
  connect(ButtonUngroup, &QPushButton::clicked, this, &TSummaryForm::ButtonUngroupClick);
  connect(AdvStringGrid2, &QAbstractItemView::clicked, this, &TSummaryForm::ResultsClicked);
  connect(AdvStringGrid2->verticalHeader(), &QHeaderView::sectionClicked, this,
          &TSummaryForm::ToggleGroupAtRow);

  SetAlternativeCount(3);
  SetFirstLastYear(FFirstYear, FLastYear);
  ShowHeaders();
}

TSummaryForm::~TSummaryForm() = default;

int TSummaryForm::AlternativeCount() const { return AdvStringGrid1->rowCount(); }

void TSummaryForm::SetAlternativeCount(int Value) {
  const int N = std::max(Value, 0);
  UngroupResults();
  FResults->Resize(N * BlockCount + 1, FResults->GridColumns());
  for (int Q = 0; Q < BlockCount; ++Q)
    for (int A = 0; A < N; ++A)
      FResults->SetCell(Q * N + A + 1, LabelColumn, ResultsTableLabels[Q]);

  while (AlternativeCount() > N) {
    FreeChartsFromRow(AlternativeCount());
    AdvStringGrid1->removeRow(AdvStringGrid1->rowCount() - 1);
    FCharts.pop_back();
  }
  while (AlternativeCount() < N)
    AddChartRow();
}

void TSummaryForm::AddChartRow() {
  const int Row = AdvStringGrid1->rowCount();
  AdvStringGrid1->insertRow(Row);
  auto* Name = new QTableWidgetItem;
  QFont Bold = Name->font();
  Bold.setBold(true);
  Name->setFont(Bold);
  Name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  AdvStringGrid1->setItem(Row, 0, Name);

  TRowCharts Charts{};
  for (auto*& Chart : Charts)
    Chart = new TMiniChart;
  using K = TMiniSeriesKind;
  using A = TMiniAxis;
  TMiniChart* Measures = Charts[MeasuresColumn - 1];
  Measures->AddSeries(Series(K::Gantt, A::Left, {}));
  Measures->SetLeftRange(0, FMaxGanttLevel);

  TMiniChart* Performance = Charts[PerformanceColumn - 1];
  Performance->AddSeries(Series(K::Bars, A::Left, ToQColor(clSilver)));
  Performance->AddSeries(Series(K::Line, A::Left, ToQColor(FColorPressure)));
  Performance->AddSeries(Series(K::Bars, A::Right, {}));
  Performance->SetLeftRange(0, FMaxPressureValue);
  Performance->SetRightRange(0, 10);

  TMiniChart* Cost = Charts[CostColumn - 1];
  Cost->AddSeries(Series(K::Bars, A::Right, ToQColor(FColorCoBenefits), 1, 0.7));
  Cost->AddSeries(Series(K::Line, A::Left, ToQColor(FColorYearlyCosts), 2));
  Cost->AddSeries(Series(K::Line, A::Left, ToQColor(FColorCummulativeCost), 2));
  Cost->SetLeftRange(0, FMaxCostsValue);
  Cost->SetRightRange(0, 15);

  TMiniChart* Impact = Charts[ImpactColumn - 1];
  Impact->AddSeries(Series(K::Line, A::Left, ToQColor(FColorPopulationImpact), 2));
  Impact->AddSeries(Series(K::Line, A::Left, ToQColor(FColorAssetsImpact), 2));
  Impact->SetLeftRange(0, 110);

  SetChartYears(Charts);
  for (int Column = MeasuresColumn; Column <= ImpactColumn; ++Column)
    AdvStringGrid1->setCellWidget(Row, Column, Charts[static_cast<std::size_t>(Column - 1)]);
  FCharts.push_back(Charts);
}

void TSummaryForm::SetChartYears(const TRowCharts& Charts) {
  // Measures run from 1 January of the first year to 31 December of the last.
  if (TMiniChart* Measures = Charts[MeasuresColumn - 1])
    Measures->SetBottomRange(FFirstYear, FLastYear + 1);
  for (int Column = PerformanceColumn; Column <= ImpactColumn; ++Column)
    if (TMiniChart* Chart = Charts[static_cast<std::size_t>(Column - 1)])
      Chart->SetBottomRange(FFirstYear, FLastYear);
}

void TSummaryForm::FreeChartsFromRow(int Row) {
  if (Row < 1 || Row > static_cast<int>(FCharts.size()))
    return;
  TRowCharts& Charts = FCharts[static_cast<std::size_t>(Row - 1)];
  for (int Column = MeasuresColumn; Column <= ImpactColumn; ++Column) {
    TMiniChart*& Chart = Charts[static_cast<std::size_t>(Column - 1)];
    if (!Chart)
      continue;
    AdvStringGrid1->removeCellWidget(Row - 1, Column);
    Chart->RemoveAllSeries();
    delete Chart;
    Chart = nullptr;
  }
}

TMiniChart* TSummaryForm::Chart(int Row, int Column) const {
  if (Row < 1 || Row > static_cast<int>(FCharts.size()) || Column < MeasuresColumn ||
      Column > ImpactColumn)
    return nullptr;
  return FCharts[static_cast<std::size_t>(Row - 1)][static_cast<std::size_t>(Column - 1)];
}

TMiniChart* TSummaryForm::RowChart(int Alternative, int Column) const {
  return Chart(Alternative + 1, Column);
}

void TSummaryForm::SetFirstLastYear(int FirstYear, int LastYear) {
  UngroupResults();
  FFirstYear = FirstYear;
  FLastYear = LastYear;
  for (const TRowCharts& Charts : FCharts)
    SetChartYears(Charts);
  const int Columns = std::max(LastYear - FirstYear + 1, 0) + FirstYearColumn;
  FResults->Resize(FResults->GridRows(), Columns);
  for (int Column = FirstYearColumn; Column < Columns; ++Column)
    FResults->SetCell(0, Column, QString::number(FirstYear + Column - FirstYearColumn));
}

void TSummaryForm::ShowHeaders() {
  AdvStringGrid1->setHorizontalHeaderLabels({"", "Measures", "Performance", "Cost", "Impact"});
}

void TSummaryForm::SetAlternativeName(int Alternative, const QString& Caption) {
  const int N = AlternativeCount();
  if (Alternative < 0 || Alternative >= N)
    return;
  if (QTableWidgetItem* Item = AdvStringGrid1->item(Alternative, 0))
    Item->setText(Caption);
  for (int Q = 0; Q < BlockCount; ++Q)
    FResults->SetCell(Q * N + Alternative + 1, NameColumn, Caption);
}

void TSummaryForm::SetMaxPressureValue(double Value) {
  FMaxPressureValue = Value;
  for (const TRowCharts& Charts : FCharts)
    if (TMiniChart* Chart = Charts[PerformanceColumn - 1])
      Chart->SetLeftRange(0, Value);
}

void TSummaryForm::SetMaxCostsValue(double Value) {
  FMaxCostsValue = Value;
  for (const TRowCharts& Charts : FCharts)
    if (TMiniChart* Chart = Charts[CostColumn - 1])
      Chart->SetLeftRange(0, Value);
}

void TSummaryForm::ClearMeasures(int Alternative) {
  if (TMiniChart* Chart = RowChart(Alternative, MeasuresColumn))
    Chart->ClearSeries(GanttSeries);
}

void TSummaryForm::ClearPerformance(int Alternative) {
  TMiniChart* Chart = RowChart(Alternative, PerformanceColumn);
  if (!Chart)
    return;
  for (int S = 0; S < Chart->SeriesCount(); ++S)
    Chart->ClearSeries(S);
  Chart->SetSeriesColor(PressureSeries, ToQColor(FColorPressure));
}

void TSummaryForm::ClearCost(int Alternative) {
  TMiniChart* Chart = RowChart(Alternative, CostColumn);
  if (!Chart)
    return;
  for (int S = 0; S < Chart->SeriesCount(); ++S)
    Chart->ClearSeries(S);
  Chart->SetSeriesColor(YearlyCostsSeries, ToQColor(FColorYearlyCosts));
  Chart->SetSeriesColor(CummulativeCostsSeries, ToQColor(FColorCummulativeCost));
  Chart->SetSeriesColor(CoBenefitsSeries, ToQColor(FColorCoBenefits));
}

void TSummaryForm::ClearImpact(int Alternative) {
  TMiniChart* Chart = RowChart(Alternative, ImpactColumn);
  if (!Chart)
    return;
  for (int S = 0; S < Chart->SeriesCount(); ++S)
    Chart->ClearSeries(S);
  Chart->SetSeriesColor(PopulationImpactSeries, ToQColor(FColorPopulationImpact));
  Chart->SetSeriesColor(AssetsImpactSeries, ToQColor(FColorAssetsImpact));
}

namespace {

TGanttBar MeasureBar(const TMeasure& Measure, int Level) {
  return {.Start = static_cast<double>(Measure.MeasureBeginYear()),
          .End = static_cast<double>(Measure.MeasureEndYear()) + 1,
          .Level = Level,
          .Color = ToQColor(Measure.MeasureColor()),
          .Caption = Text(Measure.MeasureCaption())};
}

} // namespace

void TSummaryForm::UpdateComparison(const TProjectDocument& Project, const TSummaryColors& Colors,
                                    double MaxPressureValue, double MaxCostsValue) {
  UngroupResults();
  // The main window keeps these in step; a refresh must not run past the project either way.
  if (AlternativeCount() != Project.Measures.AlternativesCount())
    SetAlternativeCount(Project.Measures.AlternativesCount());
  if (FFirstYear != Project.FirstYear() || FLastYear != Project.LastYear())
    SetFirstLastYear(Project.FirstYear(), Project.LastYear());
  ShowHeaders();

  SetColorSufficientCapacity(Colors.SufficientCapacity);
  SetColorInSufficientCapacity(Colors.InSufficientCapacity);
  SetColorPressure(Colors.Pressure);
  SetColorYearlyCosts(Colors.YearlyCosts);
  SetColorCummulativeCost(Colors.CummulativeCost);
  SetColorCoBenefits(Colors.CoBenefits);
  SetColorPopulationImpact(Colors.PopulationImpact);
  SetColorAssetsImpact(Colors.AssetsImpact);
  // The same maxima for every alternative: set once rather than once per alternative.
  SetMaxPressureValue(MaxPressureValue);
  SetMaxCostsValue(MaxCostsValue);

  const QColor Sufficient = ToQColor(FColorSufficientCapacity);
  const QColor Insufficient = ToQColor(FColorInSufficientCapacity);
  const TEvaluationSource Source = Project.EvaluationSource();
  for (int A = 0; A < AlternativeCount(); ++A) {
    ClearMeasures(A);
    ClearPerformance(A);
    ClearCost(A);
    ClearImpact(A);
    SetAlternativeName(A, Text(Project.Measures.AlternativeName(A)));

    // Every measure, active or not; from the eleventh on they fall below the chart.
    std::vector<TGanttBar> Bars;
    const TMeasureList& Measures = Project.Measures.AlternativeMeasureListAtIndex(A);
    for (std::size_t I = 0; I < Measures.size(); ++I)
      Bars.push_back(MeasureBar(*Measures[I], FMaxGanttLevel - static_cast<int>(I) - 1));
    RowChart(A, MeasuresColumn)->SetGanttBars(GanttSeries, std::move(Bars));

    const std::vector<TYearEvaluation> Records =
        EvaluateAlternative(Source, A, TImpactRule::Gated);
    std::vector<QPointF> Capacity, Pressure, State, CoBenefits, Yearly, Cummulative, Population,
        Assets;
    std::vector<QColor> StateColors;
    for (const TYearEvaluation& E : Records) {
      const double Year = E.Year;
      Capacity.emplace_back(Year, E.CopingCapacity);
      Pressure.emplace_back(Year, E.DecreasedPressure);
      State.emplace_back(Year, 1);
      StateColors.push_back(SufficientByCapacity(E) ? Sufficient : Insufficient);
      CoBenefits.emplace_back(Year, E.CoBenefits);
      Yearly.emplace_back(Year, E.YearlyCosts);
      Cummulative.emplace_back(Year, E.CumulativeCosts / CummulativeCostsDivisor);
      Population.emplace_back(Year, E.PopulationImpact);
      Assets.emplace_back(Year, E.AssetsImpact);
    }
    TMiniChart* Performance = RowChart(A, PerformanceColumn);
    Performance->SetPoints(CapacitySeries, std::move(Capacity));
    Performance->SetPoints(PressureSeries, std::move(Pressure));
    Performance->SetPoints(CapacityStateSeries, std::move(State), std::move(StateColors));
    TMiniChart* Cost = RowChart(A, CostColumn);
    Cost->SetPoints(CoBenefitsSeries, std::move(CoBenefits));
    Cost->SetPoints(YearlyCostsSeries, std::move(Yearly));
    Cost->SetPoints(CummulativeCostsSeries, std::move(Cummulative));
    TMiniChart* Impact = RowChart(A, ImpactColumn);
    Impact->SetPoints(PopulationImpactSeries, std::move(Population));
    Impact->SetPoints(AssetsImpactSeries, std::move(Assets));
  }
  // The table holds the very texts the spreadsheet file gets.
  FResults->SetAll(BuildResultsTable(Project, UserDecimalSeparator()));
  AdvStringGrid2->setColumnWidth(NameColumn - 1, 200);
}

void TSummaryForm::CheckBox1Click() {
  const bool Show = CheckBox1->isChecked();
  AdvStringGrid2->setVisible(Show);
  ButtonSaveForExcel->setEnabled(Show);
  ButtonGroup->setEnabled(Show);
  ButtonUngroup->setEnabled(Show);
}

void TSummaryForm::ButtonGroupClick() {
  if (AlternativeCount() < 2) {
    QMessageBox::information(this, "Group results",
                             "Grouping only applies to multiple alternatives");
    return;
  }
  GroupResults();
}

void TSummaryForm::ButtonUngroupClick() { UngroupResults(); }

void TSummaryForm::GroupResults() {
  UngroupResults();
  FResults->Group();
  AdvStringGrid2->clearSpans();
  AdvStringGrid2->setColumnHidden(LabelColumn - 1, true);
  const int Columns = FResults->columnCount();
  for (int G = 0; G < FResults->GroupCount(); ++G) {
    const int Row = FResults->GroupHeaderRow(G);
    if (Columns - TResultsGridModel::GroupTitleColumn > 1)
      AdvStringGrid2->setSpan(Row, TResultsGridModel::GroupTitleColumn, 1,
                              Columns - TResultsGridModel::GroupTitleColumn);
    AdvStringGrid2->setRowHidden(Row, false);
  }
  for (int G = 0; G < FResults->GroupCount(); ++G)
    SetGroupExpanded(G, G == 0);
}

void TSummaryForm::UngroupResults() {
  if (!FResults->Grouped())
    return;
  AdvStringGrid2->clearSpans();
  FResults->Ungroup();
  AdvStringGrid2->setColumnHidden(LabelColumn - 1, false);
  for (int Row = 0; Row < FResults->rowCount(); ++Row)
    AdvStringGrid2->setRowHidden(Row, false);
}

bool TSummaryForm::IsGrouped() const { return FResults->Grouped(); }

int TSummaryForm::GroupCount() const { return FResults->GroupCount(); }

bool TSummaryForm::IsGroupExpanded(int Group) const {
  return Group >= 0 && Group < GroupCount() && FResults->Expanded(Group);
}

void TSummaryForm::SetGroupExpanded(int Group, bool Expanded) {
  if (Group < 0 || Group >= GroupCount())
    return;
  FResults->SetExpanded(Group, Expanded);
  for (int Row = FResults->GroupHeaderRow(Group) + 1; Row < FResults->GroupEndRow(Group); ++Row)
    AdvStringGrid2->setRowHidden(Row, !Expanded);
}

void TSummaryForm::ToggleGroupAtRow(int ViewRow) {
  if (!FResults->Grouped() || ViewRow < 0 || ViewRow >= FResults->rowCount())
    return;
  const TResultsGridModel::TViewRow& Row = FResults->ViewRow(ViewRow);
  if (Row.GridRow == 0)
    SetGroupExpanded(Row.Group, !FResults->Expanded(Row.Group));
}

void TSummaryForm::ResultsClicked(const QModelIndex& Index) {
  if (Index.isValid())
    ToggleGroupAtRow(Index.row());
}

int TSummaryForm::ResultsRowCount() const { return FResults->GridRows(); }

int TSummaryForm::ResultsColumnCount() const { return FResults->GridColumns(); }

QString TSummaryForm::ResultsCell(int Row, int Column) const {
  return FResults->Cell(Row, Column);
}

QList<QStringList> TSummaryForm::VisibleResultsRows() const {
  QList<QStringList> Rows;
  for (int Row = 0; Row < FResults->rowCount(); ++Row) {
    if (AdvStringGrid2->isRowHidden(Row))
      continue;
    const QModelIndex Title = FResults->index(Row, TResultsGridModel::GroupTitleColumn);
    if (FResults->ViewRow(Row).GridRow == 0) {
      Rows.append(QStringList{Title.data().toString()});
      continue;
    }
    QStringList Texts;
    for (int Column = 0; Column < FResults->columnCount(); ++Column)
      if (!AdvStringGrid2->isColumnHidden(Column))
        Texts << FResults->index(Row, Column).data().toString();
    Rows.append(Texts);
  }
  return Rows;
}

void TSummaryForm::ButtonSaveForExcelClick() {
  QFileDialog Dialog(this, "Save for Excel");
  Dialog.setObjectName("SaveForExcelDialog");
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.setNameFilter("CSV files [*.csv] (*.csv)");
  Dialog.setDefaultSuffix("csv");
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
    return;
  const QString FileName = Dialog.selectedFiles().front();

  UngroupResults();
  // The cells as shown: the refresh filled them with the core's texts.
  TFileError Error;
  if (!SaveCsvFile(FResults->AllCells(), FileName.toStdString(), Error)) {
    QMessageBox::critical(this, "Save for Excel", "Cannot save " + Text(Error.Message()));
    return;
  }
  if (AlternativeCount() > 1)
    GroupResults();
}

bool TSummaryForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Resize) {
    if (Watched == AdvStringGrid1->viewport())
      FitChartColumns();
    else if (Watched == Splitter1 && !FSplitterPlaced && Splitter1->height() > 0) {
      // The results table starts at its own height; the charts take the rest.
      FSplitterPlaced = true;
      const int Upper = std::max(Splitter1->height() - SplitterWidth - ResultsStartHeight, 0);
      Splitter1->setSizes({Upper, ResultsStartHeight});
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

void TSummaryForm::FitChartColumns() {
  // The grid's client width, so that the four charts fit without a horizontal scroll bar.
  const int Width =
      std::max((AdvStringGrid1->viewport()->width() - AdvStringGrid1->columnWidth(0)) / 4, 1);
  for (int Column = MeasuresColumn; Column <= ImpactColumn; ++Column)
    AdvStringGrid1->setColumnWidth(Column, Width);
}
