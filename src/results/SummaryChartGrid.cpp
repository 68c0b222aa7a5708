// SPDX-License-Identifier: GPL-3.0-or-later
#include "SummaryChartGrid.h"

#include "MiniChart.h"
#include "ResultsTable.h"
#include "curves/CurveChartView.h"

#include <QEvent>
#include <QHeaderView>
#include <algorithm>

namespace {

// Pixel sizes of the header, the name column and every row. Rows keep one fixed height, so
// FollowScreen can turn the viewport's top and bottom pixels into alternatives with rowAt.
constexpr int ChartHeaderHeight = 28;
constexpr int ChartNameWidth = 150;
constexpr int ChartRowHeight = 100;

// Builds the descriptor of one series. Most series keep the default line and bar width of 1; the
// cost chart's co-benefit bars pass 0.7.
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

// End is the last year plus one, so the bar covers that whole year on the measures axis, which
// also runs to the last year plus one. For example, a measure from 2025 to 2030 draws from 2025 to
// 2031.
TGanttBar MeasureBar(const TMeasure& Measure, int Level) {
  return {.Start = static_cast<double>(Measure.MeasureBeginYear()),
          .End = static_cast<double>(Measure.MeasureEndYear()) + 1,
          .Level = Level,
          .Color = ToQColor(Measure.MeasureColor()),
          .Caption = QString::fromStdString(Measure.MeasureCaption())};
}

} // namespace

// Five columns: the name, then the four charts. The rows are fixed and scroll per pixel, so
// scrollContentsBy receives pixel offsets and rowAt stays exact.
TSummaryChartGrid::TSummaryChartGrid(QWidget* Parent) : QTableWidget(0, 5, Parent) {
  setObjectName("AdvStringGrid1");
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(ChartRowHeight);
  horizontalHeader()->setFixedHeight(ChartHeaderHeight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  setColumnWidth(0, ChartNameWidth);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(true);
}

TSummaryChartGrid::~TSummaryChartGrid() = default;

// A negative count is treated as zero. Shrinking frees the last row's charts, removes the row and
// then drops its FCharts entry. FreeChartsFromRow takes the 1-based row and looks it up in
// FCharts, so the entry must still be there when it runs.
void TSummaryChartGrid::SetAlternativeCount(int Value) {
  const int N = std::max(Value, 0);
  while (AlternativeCount() > N) {
    FreeChartsFromRow(AlternativeCount());
    removeRow(rowCount() - 1);
    FCharts.pop_back();
  }
  while (AlternativeCount() < N) {
    const int Row = rowCount();
    insertRow(Row);
    auto* Name = new QTableWidgetItem;
    QFont Bold = Name->font();
    Bold.setBold(true);
    Name->setFont(Bold);
    Name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItem(Row, 0, Name);
    // The braced initialiser value-initialises the array to null pointers, which marks the new row
    // as having no charts. FollowScreen below makes charts for any new row that is on screen.
    FCharts.push_back({});
  }
  FollowScreen();
}

// Charts that exist get the new range now. Charts made later read FFirstYear and FLastYear in
// CreateCharts.
void TSummaryChartGrid::SetYears(int FirstYear, int LastYear) {
  FFirstYear = FirstYear;
  FLastYear = LastYear;
  for (const TRowCharts& Charts : FCharts)
    SetChartYears(Charts);
}

void TSummaryChartGrid::SetAlternativeName(int Alternative, const QString& Caption) {
  if (QTableWidgetItem* Item = item(Alternative, 0))
    Item->setText(Caption);
}

// Only existing charts are updated. Rows off screen pick up FMaxPressureValue when CreateCharts
// makes their charts.
void TSummaryChartGrid::SetMaxPressureValue(double Value) {
  FMaxPressureValue = Value;
  for (const TRowCharts& Charts : FCharts)
    if (TMiniChart* Chart = Charts[PerformanceColumn - 1])
      Chart->SetLeftRange(0, Value);
}

void TSummaryChartGrid::SetMaxCostsValue(double Value) {
  FMaxCostsValue = Value;
  for (const TRowCharts& Charts : FCharts)
    if (TMiniChart* Chart = Charts[CostColumn - 1])
      Chart->SetLeftRange(0, Value);
}

// A row's four charts are made and freed together, so the measures chart alone tells whether a row
// has charts. Only those rows are refilled. FollowScreen then makes and fills charts for any row
// that has come on screen without them.
void TSummaryChartGrid::SetTable(std::shared_ptr<TResultsTable> Table) {
  FTable = std::move(Table);
  for (int A = 0; A < AlternativeCount(); ++A)
    if (Chart(A + 1, MeasuresColumn))
      FillCharts(A);
  FollowScreen();
}

// First and Last start as an empty range (N to -1). With no rows, or a viewport of zero height,
// every chart is freed. rowAt returns -1 below the last row, and then Last is the final row. For
// example, with 100-pixel rows and a 250-pixel viewport scrolled to the top, rows 0 to 2 get
// charts.
void TSummaryChartGrid::FollowScreen() {
  const int N = AlternativeCount();
  int First = N;
  int Last = -1;
  if (N > 0 && viewport()->height() > 0) {
    First = std::max(rowAt(0), 0);
    Last = rowAt(viewport()->height() - 1);
    if (Last < 0)
      Last = N - 1;
  }
  for (int A = 0; A < N; ++A) {
    const bool OnScreen = A >= First && A <= Last;
    const bool Made = Chart(A + 1, MeasuresColumn) != nullptr;
    if (OnScreen && !Made) {
      CreateCharts(A);
      FillCharts(A);
    } else if (!OnScreen && Made) {
      FreeChartsFromRow(A + 1);
    }
  }
}

// The series are added in the order of the layout's series constants, so each index from
// TSummaryChartLayout names the right series. Ranges come from the form's current maxima and
// colours from FColors.
void TSummaryChartGrid::CreateCharts(int Alternative) {
  TRowCharts& Charts = FCharts[static_cast<std::size_t>(Alternative)];
  for (auto*& Chart : Charts)
    Chart = new TMiniChart;
  using K = TMiniSeriesKind;
  using A = TMiniAxis;
  TMiniChart* Measures = Charts[MeasuresColumn - 1];
  Measures->AddSeries(Series(K::Gantt, A::Left, {}));
  // The left axis runs from 0 to FMaxGanttLevel, which is 10, so measure levels 9 down to 0 fall
  // inside it.
  Measures->SetLeftRange(0, FMaxGanttLevel);

  TMiniChart* Performance = Charts[PerformanceColumn - 1];
  Performance->AddSeries(Series(K::Bars, A::Left, ToQColor(clSilver)));
  Performance->AddSeries(Series(K::Line, A::Left, ToQColor(FColors.Pressure)));
  Performance->AddSeries(Series(K::Bars, A::Right, {}));
  Performance->SetLeftRange(0, FMaxPressureValue);
  // The state bars are all one unit high on this 0 to 10 right axis, so they draw a coloured strip
  // along the bottom tenth.
  Performance->SetRightRange(0, 10);

  TMiniChart* Cost = Charts[CostColumn - 1];
  Cost->AddSeries(Series(K::Bars, A::Right, ToQColor(FColors.CoBenefits), 1, 0.7));
  Cost->AddSeries(Series(K::Line, A::Left, ToQColor(FColors.YearlyCosts), 2));
  Cost->AddSeries(Series(K::Line, A::Left, ToQColor(FColors.CummulativeCost), 2));
  Cost->SetLeftRange(0, FMaxCostsValue);
  // The co-benefit bars sit on their own right axis from 0 to 15, apart from the cost lines' left
  // range.
  Cost->SetRightRange(0, 15);

  TMiniChart* Impact = Charts[ImpactColumn - 1];
  Impact->AddSeries(Series(K::Line, A::Left, ToQColor(FColors.PopulationImpact), 2));
  Impact->AddSeries(Series(K::Line, A::Left, ToQColor(FColors.AssetsImpact), 2));
  Impact->SetLeftRange(0, 110);

  SetChartYears(Charts);
  for (int Column = MeasuresColumn; Column <= ImpactColumn; ++Column)
    setCellWidget(Alternative, Column, Charts[static_cast<std::size_t>(Column - 1)]);
}

// Every series is cleared first, so a row keeps no stale points when the table has no project or
// the project has fewer alternatives. Callers reach the fill only once the row's charts exist: the
// Chart results below are used without a null check.
void TSummaryChartGrid::FillCharts(int A) {
  ClearMeasures(A);
  ClearPerformance(A);
  ClearCost(A);
  ClearImpact(A);
  const TProjectDocument* Project = FTable ? FTable->Project().get() : nullptr;
  if (!Project || A >= Project->Measures.AlternativesCount())
    return;

  // Every measure, active or not, from the year it begins under the scenario; from the
  // eleventh on they fall below the chart. A tipping measure that is in no year's period
  // keeps its level empty.
  std::vector<TGanttBar> Bars;
  const TEvaluatedMeasures Evaluated = Project->EvaluationSource().MeasuresOf(A);
  const TMeasureList& Measures = Evaluated.List();
  for (std::size_t I = 0; I < Measures.size(); ++I) {
    const TMeasure& M = *Measures[I];
    if (M.IsTippingTriggered() && M.MeasureBeginYear() > M.MeasureEndYear())
      continue;
    // With FMaxGanttLevel at 10, measure 0 takes level 9 and measure 9 takes level 0. The list
    // therefore reads from top to bottom, and a skipped measure still uses up its index.
    Bars.push_back(MeasureBar(M, FMaxGanttLevel - static_cast<int>(I) - 1));
  }
  Chart(A + 1, MeasuresColumn)->SetGanttBars(GanttSeries, std::move(Bars));

  const QColor Sufficient = ToQColor(FColors.SufficientCapacity);
  const QColor Insufficient = ToQColor(FColors.InSufficientCapacity);
  // Each year record adds one point to every series, so all series of the row share the same
  // years.
  const auto Records = FTable->Evaluation(A);
  std::vector<QPointF> Capacity, Pressure, States, CoBenefits, Yearly, Cummulative, Population,
      Assets;
  std::vector<QColor> StateColors;
  for (const TYearEvaluation& E : *Records) {
    const double Year = E.Year;
    Capacity.emplace_back(Year, E.CopingCapacity);
    Pressure.emplace_back(Year, E.DecreasedPressure);
    // The state bar's height is always 1. Only its colour, sufficient or not by capacity, carries
    // the year's state.
    States.emplace_back(Year, 1);
    StateColors.push_back(SufficientByCapacity(E) ? Sufficient : Insufficient);
    CoBenefits.emplace_back(Year, E.CoBenefits);
    Yearly.emplace_back(Year, E.YearlyCosts);
    // For example, cumulative costs of 400 draw at 20 on the left axis shared with the yearly
    // costs.
    Cummulative.emplace_back(Year, E.CumulativeCosts / CummulativeCostsDivisor);
    Population.emplace_back(Year, E.PopulationImpact);
    Assets.emplace_back(Year, E.AssetsImpact);
  }
  TMiniChart* Performance = Chart(A + 1, PerformanceColumn);
  Performance->SetPoints(CapacitySeries, std::move(Capacity));
  Performance->SetPoints(PressureSeries, std::move(Pressure));
  Performance->SetPoints(CapacityStateSeries, std::move(States), std::move(StateColors));
  TMiniChart* Cost = Chart(A + 1, CostColumn);
  Cost->SetPoints(CoBenefitsSeries, std::move(CoBenefits));
  Cost->SetPoints(YearlyCostsSeries, std::move(Yearly));
  Cost->SetPoints(CummulativeCostsSeries, std::move(Cummulative));
  TMiniChart* Impact = Chart(A + 1, ImpactColumn);
  Impact->SetPoints(PopulationImpactSeries, std::move(Population));
  Impact->SetPoints(AssetsImpactSeries, std::move(Assets));
}

void TSummaryChartGrid::SetChartYears(const TRowCharts& Charts) {
  // Measures run from 1 January of the first year to 31 December of the last.
  if (TMiniChart* Measures = Charts[MeasuresColumn - 1])
    Measures->SetBottomRange(FFirstYear, FLastYear + 1);
  // The year-point charts end at the last year itself, since their points sit on whole years.
  for (int Column = PerformanceColumn; Column <= ImpactColumn; ++Column)
    if (TMiniChart* Chart = Charts[static_cast<std::size_t>(Column - 1)])
      Chart->SetBottomRange(FFirstYear, FLastYear);
}

// Takes a 1-based row and ignores any row outside FCharts. The series are removed before each
// chart is deleted, and the slot is nulled so Chart reports the row as off screen.
void TSummaryChartGrid::FreeChartsFromRow(int Row) {
  if (Row < 1 || Row > static_cast<int>(FCharts.size()))
    return;
  TRowCharts& Charts = FCharts[static_cast<std::size_t>(Row - 1)];
  for (int Column = MeasuresColumn; Column <= ImpactColumn; ++Column) {
    TMiniChart*& Chart = Charts[static_cast<std::size_t>(Column - 1)];
    if (!Chart)
      continue;
    removeCellWidget(Row - 1, Column);
    Chart->RemoveAllSeries();
    delete Chart;
    Chart = nullptr;
  }
}

// The row is 1-based and the column must be 1 to 4. Anything else, the name column included, gives
// null.
TMiniChart* TSummaryChartGrid::Chart(int Row, int Column) const {
  if (Row < 1 || Row > static_cast<int>(FCharts.size()) || Column < MeasuresColumn ||
      Column > ImpactColumn)
    return nullptr;
  return FCharts[static_cast<std::size_t>(Row - 1)][static_cast<std::size_t>(Column - 1)];
}

void TSummaryChartGrid::ClearMeasures(int Alternative) {
  if (TMiniChart* Chart = this->Chart(Alternative + 1, MeasuresColumn))
    Chart->ClearSeries(GanttSeries);
}

// Clears the points of every series and restores the pressure colour from FColors, so a colour
// change made through Colors() shows at the next fill. Does nothing while the row has no charts.
void TSummaryChartGrid::ClearPerformance(int Alternative) {
  TMiniChart* Chart = this->Chart(Alternative + 1, PerformanceColumn);
  if (!Chart)
    return;
  for (int S = 0; S < Chart->SeriesCount(); ++S)
    Chart->ClearSeries(S);
  Chart->SetSeriesColor(PressureSeries, ToQColor(FColors.Pressure));
}

// Clears every series and resets all three colours from FColors.
void TSummaryChartGrid::ClearCost(int Alternative) {
  TMiniChart* Chart = this->Chart(Alternative + 1, CostColumn);
  if (!Chart)
    return;
  for (int S = 0; S < Chart->SeriesCount(); ++S)
    Chart->ClearSeries(S);
  Chart->SetSeriesColor(YearlyCostsSeries, ToQColor(FColors.YearlyCosts));
  Chart->SetSeriesColor(CummulativeCostsSeries, ToQColor(FColors.CummulativeCost));
  Chart->SetSeriesColor(CoBenefitsSeries, ToQColor(FColors.CoBenefits));
}

// Clears both impact lines and resets their colours from FColors.
void TSummaryChartGrid::ClearImpact(int Alternative) {
  TMiniChart* Chart = this->Chart(Alternative + 1, ImpactColumn);
  if (!Chart)
    return;
  for (int S = 0; S < Chart->SeriesCount(); ++S)
    Chart->ClearSeries(S);
  Chart->SetSeriesColor(PopulationImpactSeries, ToQColor(FColors.PopulationImpact));
  Chart->SetSeriesColor(AssetsImpactSeries, ToQColor(FColors.AssetsImpact));
}

// The base handler runs first so the viewport already has its new size. A resize refits the chart
// columns and then the set of charts. A show also refreshes the set of charts, since before it the
// viewport may have no height and every row would count as off screen.
bool TSummaryChartGrid::viewportEvent(QEvent* Event) {
  const bool Result = QTableWidget::viewportEvent(Event);
  if (Event->type() == QEvent::Resize) {
    FitChartColumns();
    FollowScreen();
  } else if (Event->type() == QEvent::Show) {
    FollowScreen();
  }
  return Result;
}

void TSummaryChartGrid::scrollContentsBy(int Dx, int Dy) {
  QTableWidget::scrollContentsBy(Dx, Dy);
  // Only vertical scrolling changes which rows are on screen.
  if (Dy != 0)
    FollowScreen();
}

// For example, a viewport 950 pixels wide with the 150-pixel name column gives each chart column
// 200 pixels. The width never drops below 1.
void TSummaryChartGrid::FitChartColumns() {
  // The grid's client width, so that the four charts fit without a horizontal scroll bar.
  const int Width = std::max((viewport()->width() - columnWidth(0)) / 4, 1);
  for (int Column = MeasuresColumn; Column <= ImpactColumn; ++Column)
    setColumnWidth(Column, Width);
}
