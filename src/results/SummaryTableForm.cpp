// SPDX-License-Identifier: GPL-3.0-or-later
#include "SummaryTableForm.h"

#include "ResultsTable.h"
#include "curves/ChartImage.h"
#include "curves/CurveChartView.h"
#include "curves/FiniteSeries.h"
#include "project/ProjectDocument.h"
#include "widgets/NumberEdit.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLocale>
#include <QScrollBar>
#include <QBarSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

namespace {

const char* const ChartTitles[TSummaryTableForm::ChartCount] = {
    "Pressure",     "Decreased hazard",   "Coping Capacity",      "CoBenefits",
    "Yearly Costs", "Cumulative Costs",   "Impact on population", "Impact on assets"};
const char* const RowLabels[10] = {"",           "BarColor",         "Pressure",
                                   "Reduced Pressure", "Coping Capacity", "Yearly Costs",
                                   "Cumulative Costs", "Impact Population", "Impact Assets",
                                   "Co-Benefits"};
double ChartValue(int Chart, const TYearEvaluation& E) {
  switch (Chart) {
  case 0: return E.Pressure;
  case 1: return E.DecreasedPressure;
  case 2: return E.CopingCapacity;
  case 3: return E.CoBenefits;
  case 4: return E.YearlyCosts;
  case 5: return E.CumulativeCosts;
  case 6: return E.PopulationImpact;
  default: return E.AssetsImpact;
  }
}

void SetAxisMax(QValueAxis* Axis, double Max) {
  Axis->setRange(std::min(0.0, Max), std::max(0.0, Max));
}

} // namespace

TSummaryTableForm::TSummaryTableForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("SummaryTableForm");
  AdvStringGridSummary = new QTableWidget(10, 2, this);
  AdvStringGridSummary->setObjectName("AdvStringGridSummary");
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
    auto* Chart = new QChart;
    Chart->setTitle(ChartTitles[I]);
    Chart->legend()->hide();
    // Room for labels that grow after the layout was made, such as a widened cost axis.
    Chart->setMargins(QMargins(16, 2, 2, 2));
    Chart->setBackgroundRoundness(0);
    // One category holding one bar set per alternative: each bar has its own colour and
    // the series stays as small as the number of alternatives.
    auto* Series = new QBarSeries;
    Series->setBarWidth(0.8);
    Chart->addSeries(Series);
    auto* Bottom = new QBarCategoryAxis;
    Bottom->setCategories({"1"});
    Bottom->setLabelsVisible(false);
    Chart->addAxis(Bottom, Qt::AlignBottom);
    Series->attachAxis(Bottom);
    auto* Left = new QValueAxis;
    QFont Small = Left->labelsFont();
    Small.setPointSize(7);
    Left->setLabelsFont(Small);
    Left->setLabelFormat("%.0f");
    Left->setTruncateLabels(false);
    Chart->addAxis(Left, Qt::AlignLeft);
    Series->attachAxis(Left);
    auto* View = new QChartView(Chart, FChartArea);
    View->setObjectName(QString("SummaryChart%1").arg(I));
    View->setRenderHint(QPainter::Antialiasing);
    AddChartViewImageMenu(View);
    FCharts[I] = {View, Series, Bottom, Left};
  }
  FCharts[3].LeftAxis->setRange(-10, 10);
  FCharts[6].LeftAxis->setRange(0, 100);
  FCharts[7].LeftAxis->setRange(0, 100);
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
  SetBeginYearEndYear(2019, 2100);
}

void TSummaryTableForm::SetPressureAxisMaxValue(double Value) {
  for (int I = 0; I < 3; ++I)
    SetAxisMax(FCharts[I].LeftAxis, Value);
}

void TSummaryTableForm::SetYearlyCostsAxisMaxValue(double Value) {
  SetAxisMax(FCharts[4].LeftAxis, Value);
}

double TSummaryTableForm::YearlyCostsAxisMaxValue() const { return FCharts[4].LeftAxis->max(); }

double TSummaryTableForm::CumulativeCostsAxisMaxValue() const { return FCharts[5].LeftAxis->max(); }

void TSummaryTableForm::SetBeginYearEndYear(int BeginYear, int EndYear) {
  const QSignalBlocker Quiet(ScrollBarTimeAxis);
  const int Before = ScrollBarTimeAxis->value();
  ScrollBarTimeAxis->setRange(BeginYear, std::max(BeginYear, EndYear));
  ScrollBarTimeAxis->setValue(BeginYear);
  YearLabel->setText(QString::number(BeginYear));
  if (ScrollBarTimeAxis->value() != Before)
    RefillYear();
}

int TSummaryTableForm::CurrentYear() const { return ScrollBarTimeAxis->value(); }

int TSummaryTableForm::FirstYear() const { return ScrollBarTimeAxis->minimum(); }

QString TSummaryTableForm::YearLabelText() const { return YearLabel->text(); }

void TSummaryTableForm::ScrollBarTimeAxisChange(int Value) {
  YearLabel->setText(QString::number(Value));
  RefillYear();
}

void TSummaryTableForm::UpdateScreen() {
  const TProjectDocument* Project = ProjectProvider ? ProjectProvider() : nullptr;
  if (!Project)
    return;
  // Behind another tab nobody sees it: the refresh waits until it is shown, so that every
  // dashboard refresh does not rebuild eight hidden charts.
  if (!isVisible()) {
    FStale = true;
    return;
  }
  FStale = false;
  const int N = Project->Measures.AlternativesCount();
  AdvStringGridSummary->setColumnCount(N + 2);
  SetAxisMax(FCharts[5].LeftAxis,
             Project->CaseInfo.CummCostsFactor() * FCharts[4].LeftAxis->max());
  AdvStringGridSummary->setColumnWidth(0, 120);
  AdvStringGridSummary->setColumnWidth(1, 120);
  for (int Column = 2; Column < N + 2; ++Column)
    AdvStringGridSummary->setColumnWidth(Column, 128);
  ArrangeCharts();
  RefillYear();
  // A new axis range may need wider labels than the layout made room for.
  for (const TBarChart& Chart : FCharts)
    if (QGraphicsLayout* ChartLayout = Chart.View->chart()->layout())
      ChartLayout->invalidate();
}

void TSummaryTableForm::RefillYear() {
  const TProjectDocument* Project = ProjectProvider ? ProjectProvider() : nullptr;
  if (!Project)
    return;
  if (!isVisible()) {
    FStale = true;
    return;
  }
  const int N = Project->Measures.AlternativesCount();
  if (AdvStringGridSummary->columnCount() != N + 2)
    AdvStringGridSummary->setColumnCount(N + 2);
  const int Year = CurrentYear();
  const TTextTable Table = BuildComparisonTable(*Project, Year, UserDecimalSeparator());
  // The cumulative costs run from the time bar's minimum, the case's first year.
  TEvaluationSource Source = Project->EvaluationSource();
  Source.FirstYear = FirstYear();
  std::vector<TYearEvaluation> Records;
  for (int A = 0; A < N; ++A)
    Records.push_back(EvaluateYear(Source, A, Year, TImpactRule::Ungated));
  for (int Row = 0; Row < 10; ++Row)
    for (int Column = 1; Column < N + 2; ++Column) {
      auto* Item = AdvStringGridSummary->item(Row, Column);
      if (!Item) {
        Item = new QTableWidgetItem;
        AdvStringGridSummary->setItem(Row, Column, Item);
      }
      Item->setText(QString::fromStdString(Table[Row][Column]));
      if (Row >= 2 && Column >= 2)
        Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (Row == 1 && Column >= 2)
        Item->setBackground(ToQColor(AlternativeColor(Column - 2)));
    }

  for (int I = 0; I < ChartCount; ++I) {
    const TBarChart& Chart = FCharts[I];
    QBarSeries* Series = Chart.Series;
    QList<QBarSet*> Sets = Series->barSets();
    // Sets are kept while the number of alternatives stays, so moving the time bar only
    // replaces values.
    const bool Rebuild = Sets.size() != N;
    std::vector<QString> Labels;
    Labels.reserve(static_cast<std::size_t>(N));
    bool Changed = Rebuild;
    for (int A = 0; A < N; ++A) {
      Labels.push_back(QString::fromStdString(Project->Measures.AlternativeName(A)));
      if (!Changed) {
        const double Value = ChartValue(I, Records[static_cast<std::size_t>(A)]);
        Changed = Sets[A]->label() != Labels.back() ||
                  Sets[A]->color() != ToQColor(AlternativeColor(A)) ||
                  Sets[A]->at(0) != (std::isfinite(Value) ? Value : 0.0);
      }
    }
    if (!Changed)
      continue;
    // The chart redraws every bar on each change of one set; while it is off the chart the
    // sets change quietly and the chart lays them out once when it takes the series back.
    QChart* Owner = Chart.View->chart();
    const double Min = Chart.LeftAxis->min();
    const double Max = Chart.LeftAxis->max();
    Owner->removeSeries(Series);
    if (Rebuild) {
      Series->clear();
      Sets.clear();
      for (int A = 0; A < N; ++A) {
        auto* Set = new QBarSet(QString());
        Set->setBorderColor(Qt::black);
        Set->append(0.0);
        Sets.append(Set);
      }
      Series->append(Sets);
    }
    for (int A = 0; A < N; ++A) {
      QBarSet* Set = Sets[A];
      Set->setLabel(Labels[static_cast<std::size_t>(A)]);
      Set->setColor(ToQColor(AlternativeColor(A)));
      ReplaceFinite(Set, 0, ChartValue(I, Records[static_cast<std::size_t>(A)]));
    }
    Owner->addSeries(Series);
    Series->attachAxis(Chart.BottomAxis);
    Series->attachAxis(Chart.LeftAxis);
    Chart.LeftAxis->setRange(Min, Max);
  }
}

QList<double> TSummaryTableForm::BarValues(int Chart) const {
  QList<double> Values;
  const QList<QBarSet*> Sets = FCharts[Chart].Series->barSets();
  for (int A = 0; A < Sets.size(); ++A)
    Values.append(Sets[A]->at(0));
  return Values;
}

QColor TSummaryTableForm::BarColor(int Chart, int Alternative) const {
  return FCharts[Chart].Series->barSets().value(Alternative)->color();
}

void TSummaryTableForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (FStale)
    UpdateScreen();
}

void TSummaryTableForm::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  ArrangeCharts();
}

void TSummaryTableForm::ArrangeCharts() {
  const int Upper = FChartArea->height() / 2;
  const int Lower = FChartArea->height() - Upper;
  const int Width = FChartArea->width() / 4;
  for (int I = 0; I < ChartCount; ++I) {
    const int Row = I / 4;
    FCharts[I].View->setGeometry((I % 4) * Width, Row == 0 ? 0 : Upper, Width,
                                 Row == 0 ? Upper : Lower);
  }
}
