// SPDX-License-Identifier: GPL-3.0-or-later
#include "SummaryTableForm.h"

#include "ComparisonBarChart.h"
#include "ResultsTable.h"
#include "curves/CurveChartView.h"
#include "formats/OneLine.h"
#include "project/ProjectDocument.h"
#include "widgets/NumberEdit.h"
#include "widgets/RefreshWhenShown.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The index order here is the chart order used everywhere below: ChartValue's cases and ChartRows
// follow it, and ArrangeCharts puts charts 0 to 3 in the upper row and 4 to 7 in the lower one.
const char* const ChartTitles[TSummaryTableForm::ChartCount] = {
    "Pressure",     "Decreased hazard", "Coping Capacity",      "CoBenefits",
    "Yearly Costs", "Cumulative Costs", "Impact on population", "Impact on assets"};
// Fixed column 0 of the ten table rows, written once by the constructor. RefillYear fills row 0
// with the alternatives' names from column 2 on, and paints row 1 in each alternative's colour.
const char* const RowLabels[10] = {"",
                                   "BarColor",
                                   "Pressure",
                                   "Reduced Pressure",
                                   "Coping Capacity",
                                   "Yearly Costs",
                                   "Cumulative Costs",
                                   "Impact Population",
                                   "Impact Assets",
                                   "Co-Benefits"};
// The table row that holds each chart's numbers.
const int ChartRows[TSummaryTableForm::ChartCount] = {2, 3, 4, 9, 5, 6, 7, 8};
// Must list the fields in the same order as ChartTitles and ChartRows. Every index from 7 on falls
// to the default and gives AssetsImpact.
double ChartValue(int Chart, const TYearEvaluation& E) {
  switch (Chart) {
  case 0:
    return E.Pressure;
  case 1:
    return E.DecreasedPressure;
  case 2:
    return E.CopingCapacity;
  case 3:
    return E.CoBenefits;
  case 4:
    return E.YearlyCosts;
  case 5:
    return E.CumulativeCosts;
  case 6:
    return E.PopulationImpact;
  default:
    return E.AssetsImpact;
  }
}

// The range always includes zero. A Max of 1500 gives 0..1500, a Max of -50 gives -50..0, and 0
// gives 0..0.
void SetAxisMax(TComparisonBarChart* Chart, double Max) {
  Chart->SetRange(std::min(0.0, Max), std::max(0.0, Max));
}

} // namespace

TSummaryTableForm::TSummaryTableForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("SummaryTableForm");
  // Ten rows, one per RowLabels entry. The two columns are the labels and the units, which
  // RefillYear reads from column 1. Refill widens the table to one more column per alternative.
  AdvStringGridSummary = new QTableWidget(10, 2, this);
  AdvStringGridSummary->setObjectName("AdvStringGridSummary");
  // Ten rows of 21 pixels take 210 of the 225, and the rest is room for the frame.
  AdvStringGridSummary->setFixedHeight(225);
  AdvStringGridSummary->horizontalHeader()->hide();
  AdvStringGridSummary->verticalHeader()->hide();
  AdvStringGridSummary->setEditTriggers(QAbstractItemView::NoEditTriggers);
  AdvStringGridSummary->setSelectionMode(QAbstractItemView::NoSelection);
  AdvStringGridSummary->setFocusPolicy(Qt::NoFocus);
  AdvStringGridSummary->verticalHeader()->setDefaultSectionSize(21);
  for (int Row = 0; Row < 10; ++Row)
    AdvStringGridSummary->setItem(Row, 0, new QTableWidgetItem(RowLabels[Row]));

  FChartArea = new QWidget(this);
  for (int I = 0; I < ChartCount; ++I) {
    auto* Chart = new TComparisonBarChart(ChartTitles[I], FChartArea);
    Chart->setObjectName(QString("SummaryChart%1").arg(I));
    FCharts[static_cast<std::size_t>(I)] = Chart;
  }
  FKey = new QListWidget(FChartArea);
  FKey->setObjectName("ComparisonKey");
  FKey->setFocusPolicy(Qt::NoFocus);
  FKey->setSelectionMode(QAbstractItemView::NoSelection);
  FKey->setFrameShape(QFrame::NoFrame);
  // Charts 3 (CoBenefits), 6 and 7 (the impacts) keep these ranges. No setter and no refill
  // touches them again.
  FCharts[3]->SetRange(-10, 10);
  FCharts[6]->SetRange(0, 100);
  FCharts[7]->SetRange(0, 100);
  // Charts 4 and 0..2 get these starting maxima. Chart 5 has no setter of its own: Refill derives
  // it from chart 4's maximum.
  SetPressureAxisMaxValue(1500);
  SetYearlyCostsAxisMaxValue(100);

  auto* Bottom = new QWidget(this);
  Bottom->setFixedHeight(56);
  ScrollBarTimeAxis = new QScrollBar(Qt::Horizontal, Bottom);
  ScrollBarTimeAxis->setObjectName("ScrollBarTimeAxis");
  // One year per arrow and one per click on the track.
  ScrollBarTimeAxis->setSingleStep(1);
  ScrollBarTimeAxis->setPageStep(1);
  YearLabel = new QLabel(Bottom);
  YearLabel->setObjectName("YearLabel");
  YearLabel->setMinimumWidth(50);
  auto* BottomLayout = new QHBoxLayout(Bottom);
  BottomLayout->addWidget(new QLabel("Year", Bottom));
  BottomLayout->addWidget(ScrollBarTimeAxis, 1);
  BottomLayout->addWidget(YearLabel);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(AdvStringGridSummary);
  Layout->addWidget(FChartArea, 1);
  Layout->addWidget(Bottom);

  connect(ScrollBarTimeAxis, &QScrollBar::valueChanged, this,
          &TSummaryTableForm::ScrollBarTimeAxisChange);
  // Only sets the range and the label here. FProject is still null, so any RefillYear this
  // triggers returns at once.
  SetBeginYearEndYear(2019, 2100);
  // Behind another tab nobody sees it: the refresh waits until it is shown, so that every
  // change does not rebuild eight hidden charts.
  FRefresh = new TRefreshWhenShown(this, [this] { Refill(); });
}

// Pressure, decreased hazard and coping capacity share one axis, so their bars can be compared
// with each other.
void TSummaryTableForm::SetPressureAxisMaxValue(double Value) {
  for (int I = 0; I < 3; ++I)
    SetAxisMax(FCharts[static_cast<std::size_t>(I)], Value);
}

// The cumulative-costs axis follows this maximum only at the next Refill, where it is recomputed
// from chart 4.
void TSummaryTableForm::SetYearlyCostsAxisMaxValue(double Value) {
  SetAxisMax(FCharts[4], Value);
}

double TSummaryTableForm::YearlyCostsAxisMaxValue() const {
  return FCharts[4]->Max();
}

// Holds the value set by the last Refill.
double TSummaryTableForm::CumulativeCostsAxisMaxValue() const {
  return FCharts[5]->Max();
}

// The signals are blocked so that setValue does not run ScrollBarTimeAxisChange as well. The bars
// are refilled here at most once, and only when the year moved. An EndYear before BeginYear gives
// a one-year range: 2050, 2040 gives 2050..2050.
void TSummaryTableForm::SetBeginYearEndYear(int BeginYear, int EndYear) {
  const QSignalBlocker Quiet(ScrollBarTimeAxis);
  const int Before = ScrollBarTimeAxis->value();
  ScrollBarTimeAxis->setRange(BeginYear, std::max(BeginYear, EndYear));
  ScrollBarTimeAxis->setValue(BeginYear);
  YearLabel->setText(QString::number(BeginYear));
  if (ScrollBarTimeAxis->value() != Before)
    RefillYear();
}

int TSummaryTableForm::CurrentYear() const {
  return ScrollBarTimeAxis->value();
}

// The time bar's minimum doubles as the start year of the cumulative costs in RefillYear.
int TSummaryTableForm::FirstYear() const {
  return ScrollBarTimeAxis->minimum();
}

QString TSummaryTableForm::YearLabelText() const {
  return YearLabel->text();
}

// Connected to valueChanged, so both arrows, the track and a drag end up here.
void TSummaryTableForm::ScrollBarTimeAxisChange(int Value) {
  YearLabel->setText(QString::number(Value));
  RefillYear();
}

void TSummaryTableForm::UpdateScreen() {
  FRefresh->Request();
}

// Sizes the table to labels, units and one column per alternative, sets the cumulative axis, then
// lays out and fills the current year. For example, a factor of 10 with a yearly maximum of 100
// gives a cumulative range of 0..1000.
void TSummaryTableForm::Refill() {
  const TProjectDocument* Project = FProject;
  if (!Project)
    return;
  const int N = Project->Measures.AlternativesCount();
  AdvStringGridSummary->setColumnCount(N + 2);
  SetAxisMax(FCharts[5], Project->CaseInfo.CummCostsFactor() * FCharts[4]->Max());
  AdvStringGridSummary->setColumnWidth(0, 120);
  AdvStringGridSummary->setColumnWidth(1, 120);
  for (int Column = 2; Column < N + 2; ++Column)
    AdvStringGridSummary->setColumnWidth(Column, 128);
  ArrangeCharts();
  RefillYear();
}

// Returns at once while the form is hidden. The refill on showing catches up, so a year change
// behind another tab costs nothing.
void TSummaryTableForm::RefillYear() {
  const TProjectDocument* Project = FProject;
  if (!Project)
    return;
  if (!isVisible())
    return;
  const int N = Project->Measures.AlternativesCount();
  // Checked again because the scroll bar can reach this without a Refill after the number of
  // alternatives changed.
  if (AdvStringGridSummary->columnCount() != N + 2)
    AdvStringGridSummary->setColumnCount(N + 2);
  const int Year = CurrentYear();
  // The text table has the grid's layout, indexed [row][column]: row 0 holds the names, column 1
  // the units, and alternative A sits in column A + 2.
  const TTextTable Table = BuildComparisonTable(*Project, Year, UserDecimalSeparator());
  // The cumulative costs run from the time bar's minimum, the case's first year.
  TEvaluationSource Source = Project->EvaluationSource();
  Source.FirstYear = FirstYear();
  std::vector<TYearEvaluation> Records;
  // One record per alternative, in alternative order, so Records[A] matches table column A + 2 and
  // bar A.
  for (int A = 0; A < N; ++A)
    Records.push_back(EvaluateYear(Source, A, Year, TImpactRule::Ungated));
  // Starts at column 1, so the labels in column 0 stay as the constructor wrote them.
  for (int Row = 0; Row < 10; ++Row)
    for (int Column = 1; Column < N + 2; ++Column) {
      auto* Item = AdvStringGridSummary->item(Row, Column);
      // Columns added by setColumnCount have no items yet, so they are created on first use.
      if (!Item) {
        Item = new QTableWidgetItem;
        AdvStringGridSummary->setItem(Row, Column, Item);
      }
      Item->setText(QString::fromStdString(Table[Row][Column]));
      // Only the numbers are right-aligned. The names in row 0, the colour row 1 and the units in
      // column 1 keep the default alignment.
      if (Row >= 2 && Column >= 2)
        Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Uses the same AlternativeColor(A) as the bars and the key swatches, with A = Column - 2.
      if (Row == 1 && Column >= 2)
        Item->setBackground(ToQColor(AlternativeColor(Column - 2)));
    }

  // Rebuilt from scratch on each refill, so the key always holds exactly N lines, in alternative
  // order.
  FKey->clear();
  for (int A = 0; A < N; ++A) {
    // A 12 by 12 swatch in the alternative's colour, with a dark one-pixel frame drawn from 0 to
    // 11.
    QPixmap Swatch(12, 12);
    Swatch.fill(ToQColor(AlternativeColor(A)));
    QPainter Edge(&Swatch);
    Edge.setPen(QColor(40, 40, 40));
    Edge.drawRect(0, 0, 11, 11);
    // The painter is ended before the pixmap is handed to QIcon.
    Edge.end();
    const QString Name =
        QString::fromStdString(NameOnOneLine(Table[0][static_cast<std::size_t>(A) + 2]));
    // Lines are numbered from 1, e.g. "3  Dike", with the full name kept for the tooltip.
    auto* Item = new QListWidgetItem(QIcon(Swatch), QString("%1  %2").arg(A + 1).arg(Name), FKey);
    Item->setToolTip(Name);
  }
  // Run again because the key's width depends on its longest line, which just changed.
  ArrangeCharts();

  for (int I = 0; I < ChartCount; ++I) {
    // ChartRows picks the text row behind each chart: chart 3 (CoBenefits) reads row 9, and chart
    // 4 reads row 5.
    const std::vector<std::string>& Row = Table[static_cast<std::size_t>(ChartRows[I])];
    const QString Units = QString::fromStdString(Row[1]);
    std::vector<TComparisonBar> Bars(static_cast<std::size_t>(N));
    for (int A = 0; A < N; ++A) {
      TComparisonBar& Bar = Bars[static_cast<std::size_t>(A)];
      const double Value = ChartValue(I, Records[static_cast<std::size_t>(A)]);
      // A value that is not finite draws no bar.
      Bar.Value = std::isfinite(Value) ? Value : 0.0;
      Bar.Color = ToQColor(AlternativeColor(A));
      // For example, the name "A", the cell "12.5" and the units "m" give "A: 12.5 m". With no
      // units there is no trailing space.
      Bar.Readout = QString::fromStdString(Table[0][static_cast<std::size_t>(A) + 2]) + ": " +
                    QString::fromStdString(Row[static_cast<std::size_t>(A) + 2]) +
                    (Units.isEmpty() ? QString() : " " + Units);
    }
    FCharts[static_cast<std::size_t>(I)]->SetBars(std::move(Bars));
  }
}

// Returns the values as stored, so a value that was not finite reads as 0.
QList<double> TSummaryTableForm::BarValues(int Chart) const {
  QList<double> Values;
  for (const TComparisonBar& Bar : FCharts[static_cast<std::size_t>(Chart)]->Bars())
    Values.append(Bar.Value);
  return Values;
}

// at() throws std::out_of_range for an alternative beyond the bars of the last refill.
QColor TSummaryTableForm::BarColor(int Chart, int Alternative) const {
  const std::vector<TComparisonBar>& Bars = FCharts[static_cast<std::size_t>(Chart)]->Bars();
  return Bars.at(static_cast<std::size_t>(Alternative)).Color;
}

void TSummaryTableForm::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  ArrangeCharts();
}

// Lays out the eight charts by hand, as a two-by-four grid with the key to its right.
void TSummaryTableForm::ArrangeCharts() {
  // An odd height gives the spare pixel to the lower row: 301 splits into 150 and 151.
  const int Upper = FChartArea->height() / 2;
  const int Lower = FChartArea->height() - Upper;
  // The key takes what its longest line needs, at most a fifth of the width.
  int KeyWidth = 0;
  for (int Row = 0; Row < FKey->count(); ++Row)
    KeyWidth = std::max(KeyWidth, FKey->fontMetrics().horizontalAdvance(FKey->item(Row)->text()));
  // The 40 leaves room for the icon and margins. A longest line of 160 px in an area 1000 wide
  // gives min(200, 200) = 200. An empty key still takes 40, unless a fifth of the width is less.
  KeyWidth = std::min(KeyWidth + 40, FChartArea->width() / 5);
  FKey->setGeometry(FChartArea->width() - KeyWidth, 0, KeyWidth, FChartArea->height());
  // For example, (1000 - 200) / 4 = 200 per chart. Any remainder from the division is left empty.
  const int Width = (FChartArea->width() - KeyWidth) / 4;
  for (int I = 0; I < ChartCount; ++I) {
    const int Row = I / 4;
    FCharts[static_cast<std::size_t>(I)]->setGeometry((I % 4) * Width, Row == 0 ? 0 : Upper, Width,
                                                      Row == 0 ? Upper : Lower);
  }
}
