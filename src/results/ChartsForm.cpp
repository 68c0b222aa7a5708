// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartsForm.h"

#include "DashboardChartView.h"
#include "Readout.h"
#include "curves/CurveChartView.h"
#include "curves/FiniteSeries.h"
#include "widgets/FloatDialog.h"
#include "widgets/NumberEdit.h"

#include <QAreaSeries>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Creates a line series, adds it to the view's chart and ties it to the view's year and value
// axes. It is added to the chart before the axes are attached, because Qt Charts attaches an axis
// only to a series the chart already holds. Width is the pen width in pixels: 3 for the main
// curves, 2 for the impacts and 1 for other scenarios' lines.
QLineSeries* AddLine(TDashboardChartView* View, const QString& Title, int Width) {
  auto* Series = new QLineSeries;
  Series->setName(Title);
  View->chart()->addSeries(Series);
  Series->attachAxis(View->BottomAxis());
  Series->attachAxis(View->LeftAxis());
  QPen Pen = Series->pen();
  Pen.setWidth(Width);
  Series->setPen(Pen);
  return Series;
}

// A band of one value per year; its upper line is filled down to zero.
QAreaSeries* AddBand(TDashboardChartView* View, const QString& Title, const QColor& Color) {
  // Only an upper line is given, so the area fills from it down to zero. With no pen the band has
  // no outline, and only the fill colour shows.
  auto* Upper = new QLineSeries(View);
  auto* Series = new QAreaSeries(Upper);
  Series->setName(Title);
  Series->setColor(Color);
  Series->setPen(Qt::NoPen);
  View->chart()->addSeries(Series);
  Series->attachAxis(View->BottomAxis());
  Series->attachAxis(View->LeftAxis());
  return Series;
}

// Copies the current pen so its width is kept, and changes only its colour.
void SetColor(QLineSeries* Series, TColor Color) {
  QPen Pen = Series->pen();
  Pen.setColor(ToQColor(Color));
  Series->setPen(Pen);
}

// For example, a maximum of 100 gives the range 0..100, and a maximum of -50 gives -50..0.
void SetLeftRange(TDashboardChartView* View, double Max) {
  // An axis needs min <= max: a maximum below zero runs from it up to zero.
  View->LeftAxis()->setRange(std::min(0.0, Max), std::max(0.0, Max));
}

// The top margin a plot keeps when its legend stands beside the title.
constexpr int PlotTopMargin = 22;

// Puts a chart's legend above its plot, never on it: in the title's row, right-aligned, when
// its entries fit there, else in rows of their own under the title, the plot moved down to
// make room. Called again once the plot has been placed anew, which finds the same margin.
void PlaceLegendAbovePlot(TDashboardChartView* View) {
  // PlotLeft and PlotRight match the 45-pixel side margins that SetPlotMargins uses. BesideTitle
  // is the first free x to the right of both the chart title and the axis title, with a 12-pixel
  // gap. For example, a 600-pixel viewport gives PlotRight 555, and a title ending at 200 gives
  // 212. A one-row key 300 wide fits there (512 <= 555), so it is placed at x 255.
  TChartKey* Key = View->Key();
  const int PlotLeft = 45, PlotRight = View->viewport()->width() - 45;
  const QRect Title = View->TitleGeometry();
  const QRect AxisTitle = View->AxisTitleGeometry();
  const int BesideTitle = std::max(Title.isNull() ? PlotLeft : Title.right() + 12,
                                   AxisTitle.isNull() ? 0 : AxisTitle.right() + 12);
  const int OneRow = Key->OneRowWidth();
  int Top = PlotTopMargin;
  if (BesideTitle + OneRow <= PlotRight) {
    // The key is centred vertically in the 22-pixel top margin; std::max keeps it at y 0 when a
    // row is taller than the margin.
    Key->setGeometry(PlotRight - OneRow, std::max(0, (Top - Key->RowHeight()) / 2), OneRow,
                     Key->RowHeight());
  } else {
    // The width is kept at least 1 so that RowsFor always gets a positive width, even on a very
    // narrow viewport.
    const int Width = std::max(PlotRight - PlotLeft, 1);
    const int Below = std::max(Title.bottom(), AxisTitle.bottom()) + 1;
    Key->setGeometry(PlotLeft, Below, Width, Key->RowsFor(Width) * Key->RowHeight());
    Top = Key->geometry().bottom() + 3;
  }
  Key->update();
  // Margins are set only when the top changes. Setting them places the plot again, and
  // OnPlotPlaced then calls this function once more. That second call finds the same Top and
  // stops, so the calls do not repeat forever.
  if (View->TopMargin() != Top)
    View->SetPlotMargins(45, Top, 45, 6);
}

} // namespace

TChartsForm::TChartsForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("ChartsForm");
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->setMinimumHeight(22);

  FCostChart = new TDashboardChartView(this);
  FCostChart->setObjectName("CostChart");
  FCostChart->SetTitle("Costs");
  FCostsSeries = AddLine(FCostChart, "Yearly Costs", 3);
  FCumulativeCostSeries = AddLine(FCostChart, "Cumulative", 3);
  // The label is a child of the cost chart, so it draws over the plot. It ignores the mouse, so
  // moves and clicks over it still reach the chart for the readout and the double-click.
  CummCostLabel = new QLabel(FCostChart);
  CummCostLabel->setObjectName("CummCostLabel");
  CummCostLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

  FImpactChart = new TDashboardChartView(this);
  FImpactChart->setObjectName("ImpactChart");
  FImpactChart->SetTitle("Impact");
  FImpactChart->LeftAxis()->setTitleText("At risk [%]");
  FPopulationImpactSeries = AddLine(FImpactChart, "Population", 2);
  FAssetsImpactSeries = AddLine(FImpactChart, "Assets", 2);

  FPerformanceChart = new TDashboardChartView(this);
  FPerformanceChart->setObjectName("PerformanceChart");
  FPerformanceChart->SetTitle("System performance");
  FCapacitySeries = AddBand(FPerformanceChart, "Capacity", QColor(192, 192, 192));
  FPressureSeries = AddLine(FPerformanceChart, "Pressure", 3);

  FOverallChart = new TDashboardChartView(this);
  FOverallChart->setObjectName("OverallScoresChart");
  // The strip is 16 pixels tall with no legend or axes shown. Its 0..1 value range matches the 0/1
  // cell heights that ShowResults gives it. Its 45-pixel side margins line its years up under the
  // other charts.
  FOverallChart->setFixedHeight(16);
  FOverallChart->chart()->legend()->hide();
  FOverallChart->LeftAxis()->setRange(0, 1);
  FOverallChart->LeftAxis()->setVisible(false);
  FOverallChart->BottomAxis()->setVisible(false);
  FOverallChart->SetPlotMargins(45, 0, 45, 0);
  // In each year exactly one of these two bands has height 1, so the strip shows a single colour
  // per year.
  FSufficientSeries = AddBand(FOverallChart, "Sufficient", Qt::green);
  FInsufficientSeries = AddBand(FOverallChart, "Insufficient", Qt::gray);

  for (TDashboardChartView* View : {FCostChart, FImpactChart, FPerformanceChart}) {
    View->SetPlotMargins(45, PlotTopMargin, 45, 6);
    View->Key();
    View->OnPlotPlaced = [View] { PlaceLegendAbovePlot(View); };
  }
  // The strip also gives the year readout, not just the three charts with legends.
  for (TDashboardChartView* View : {FCostChart, FImpactChart, FPerformanceChart, FOverallChart})
    View->OnMouseMove = [this, View](const QPoint& Pixel) { ChartMouseMove(View, Pixel); };
  FCostChart->OnLeftAxisClick = [this] { CostChartClickAxis(); };
  FPerformanceChart->OnLeftAxisClick = [this] { PerformanceChartClickAxis(); };
  FCostChart->OnDoubleClick = [this] {
    if (OnCostWindowRequested)
      OnCostWindowRequested();
  };
  FPerformanceChart->OnDoubleClick = [this] {
    if (OnPerformanceWindowRequested)
      OnPerformanceWindowRequested();
  };

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(StatusBar1);
  Layout->addWidget(FCostChart);
  // Only the impact chart has a stretch factor. resizeEvent fixes the cost and performance heights
  // and the strip is 16 pixels, so the impact chart takes whatever height is left.
  Layout->addWidget(FImpactChart, 1);
  Layout->addWidget(FPerformanceChart);
  Layout->addWidget(FOverallChart);

  // These starting values equal the member defaults. Going through the setters applies them to the
  // axes as well.
  SetCostChartMaxValue(100);
  SetPressuresChartMaxValue(1500);
  SetCummCostLabel("Cumm Cost factor 20");
}

void TChartsForm::SetRightMargin(int Margin) {
  // The static_cast holds because the constructor installs a QVBoxLayout on this widget.
  auto* Layout = static_cast<QVBoxLayout*>(layout());
  Layout->setContentsMargins(0, 0, Margin, 0);
}

void TChartsForm::SetPressureLabel(const QString& Label) {
  FPerformanceChart->LeftAxis()->setTitleText(Label);
}

void TChartsForm::SetCostLabel(const QString& Label) {
  FCostChart->LeftAxis()->setTitleText(Label);
}

// adjustSize runs first so that PlaceOverlays right-aligns the label by the width of its new text.
void TChartsForm::SetCummCostLabel(const QString& Text) {
  CummCostLabel->setText(Text);
  CummCostLabel->adjustSize();
  PlaceOverlays();
}

QString TChartsForm::CummCostLabelText() const {
  return CummCostLabel->text();
}

void TChartsForm::SetPressuresChartMaxValue(double Value) {
  FPressuresChartMaxValue = Value;
  SetLeftRange(FPerformanceChart, Value);
}

void TChartsForm::SetCostChartMaxValue(double Value) {
  FCostChartMaxValue = Value;
  SetLeftRange(FCostChart, Value);
}

// For example, a height of 600 fixes the cost and performance charts at 200 each. The impact chart
// gets what remains after the status bar and the strip.
void TChartsForm::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // Costs and performance take a third each; the impacts the rest.
  const int Third = height() / 3;
  FCostChart->setFixedHeight(Third);
  FPerformanceChart->setFixedHeight(Third);
  PlaceOverlays();
}

// The legends are placed first, because they may change a chart's top margin and so move its plot.
// The label then goes to the cost plot's bottom-right corner, 4 pixels in from the right and 2 up
// from the bottom.
void TChartsForm::PlaceOverlays() {
  for (TDashboardChartView* View : {FCostChart, FImpactChart, FPerformanceChart})
    PlaceLegendAbovePlot(View);
  const QRectF Plot = FCostChart->chart()->plotArea();
  CummCostLabel->move(static_cast<int>(Plot.right()) - CummCostLabel->width() - 4,
                      static_cast<int>(Plot.bottom()) - CummCostLabel->height() - 2);
}

// Years, colours and points are all set from one evaluation. The impact axis is then rescaled and
// the overlays are placed again.
void TChartsForm::ShowResults(int FirstYear, int LastYear,
                              const std::vector<TYearEvaluation>& Records, int CummCostFactor,
                              const TDashboardColors& Colors) {
  for (TDashboardChartView* View : {FCostChart, FImpactChart, FPerformanceChart, FOverallChart})
    View->SetYears(FirstYear, LastYear);
  SetColor(FPopulationImpactSeries, Colors.PopulationImpact);
  SetColor(FAssetsImpactSeries, Colors.AssetsImpact);
  SetColor(FPressureSeries, Colors.Pressure);
  SetColor(FCostsSeries, Colors.YearlyCosts);
  SetColor(FCumulativeCostSeries, Colors.CummulativeCost);
  const QColor Sufficient = ToQColor(Colors.SufficientSystemCapacity);
  const QColor Insufficient = ToQColor(Colors.InsufficientSystemCapacity);
  FSufficientSeries->setColor(Sufficient);
  FInsufficientSeries->setColor(Insufficient);

  QList<QPointF> Capacity, SufficientCells, InsufficientCells, Costs, Cumulative, Population,
      Assets, Pressure;
  FOverallColors.clear();
  // A factor below 1 is treated as 1, so the division never divides by zero or flips the sign. For
  // example, with factor 20 a cumulative cost of 4000 is drawn at 200.
  const double Factor = CummCostFactor >= 1 ? CummCostFactor : 1;
  for (const TYearEvaluation& E : Records) {
    const double Y = E.Year;
    Capacity.append({Y, E.CopingCapacity});
    const bool IsSufficient = SufficientByExcess(E);
    SufficientCells.append({Y, IsSufficient ? 1.0 : 0.0});
    InsufficientCells.append({Y, IsSufficient ? 0.0 : 1.0});
    // Each year's strip colour is recorded in order, so OverallScoreColors can report what was
    // drawn.
    FOverallColors.append(IsSufficient ? Sufficient : Insufficient);
    Costs.append({Y, E.YearlyCosts});
    Cumulative.append({Y, E.CumulativeCosts / Factor});
    Population.append({Y, E.PopulationImpact});
    Assets.append({Y, E.AssetsImpact});
    Pressure.append({Y, E.DecreasedPressure});
  }
  // The capacity band and the strip cells go through YearSteps before being stored. The costs,
  // impacts and pressure curves are stored from their points directly.
  ReplaceFinite(FCapacitySeries->upperSeries(), YearSteps(Capacity));
  ReplaceFinite(FSufficientSeries->upperSeries(), YearSteps(SufficientCells));
  ReplaceFinite(FInsufficientSeries->upperSeries(), YearSteps(InsufficientCells));
  ReplaceFinite(FCostsSeries, Costs);
  ReplaceFinite(FCumulativeCostSeries, Cumulative);
  ReplaceFinite(FPopulationImpactSeries, Population);
  ReplaceFinite(FAssetsImpactSeries, Assets);
  ReplaceFinite(FPressureSeries, Pressure);

  // The impact axis follows its data.
  double ImpactMax = 0;
  // Points that IsFinitePoint rejects are skipped. A highest value of 40 gives an axis of 0..44.
  // With no positive value the axis falls back to 0..1, so the range is never empty.
  for (const QPointF& P : Population + Assets)
    if (IsFinitePoint(P))
      ImpactMax = std::max(ImpactMax, P.y());
  FImpactChart->LeftAxis()->setRange(0, ImpactMax > 0 ? ImpactMax * 1.1 : 1);
  PlaceOverlays();
}

void TChartsForm::ShowOtherScenarios(const std::vector<TScenarioPressureLine>& Lines) {
  // Existing series are reused. Extra ones are removed from the chart and deleted from the end,
  // missing ones are added as width-1 lines, and then each is renamed, recoloured and refilled in
  // place. For example, 3 shown and 1 requested removes the last two.
  while (FOtherScenarioSeries.size() > Lines.size()) {
    FPerformanceChart->chart()->removeSeries(FOtherScenarioSeries.back());
    delete FOtherScenarioSeries.back();
    FOtherScenarioSeries.pop_back();
  }
  while (FOtherScenarioSeries.size() < Lines.size())
    FOtherScenarioSeries.push_back(AddLine(FPerformanceChart, QString(), 1));
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    QLineSeries* Series = FOtherScenarioSeries[I];
    Series->setName(Lines[I].Name);
    SetColor(Series, Lines[I].Color);
    ReplaceFinite(Series, Lines[I].Points);
  }
  PlaceOverlays();
}

QString TChartsForm::StatusText() const {
  return StatusBar1->currentMessage();
}

// A readout is asked for only inside the plot area and only when a provider is set. The pixel
// becomes an axis value, then a year through YearAtAxisValue. An empty answer clears the status
// bar.
void TChartsForm::ChartMouseMove(TDashboardChartView* Chart, const QPoint& Pixel) {
  std::optional<TYearEvaluation> E;
  if (Chart->InPlotArea(Pixel) && ReadoutProvider)
    E = ReadoutProvider(YearAtAxisValue(Chart->AxisValueAt(Pixel)));
  if (!E) {
    StatusBar1->clearMessage();
    return;
  }
  // The readout text uses the user's decimal separator.
  StatusBar1->showMessage(QString::fromStdString(ReadoutText(*E, UserDecimalSeparator())));
}

// Does nothing until SetFloatDialog has handed over a dialog. The dialog starts at the current
// maximum, and only an accepted dialog changes it.
void TChartsForm::CostChartClickAxis() {
  TFloatDialog* Dialog = FFloatDialog;
  if (!Dialog)
    return;
  Dialog->setWindowTitle("Costs Chart");
  Dialog->SetPrompt("Enter max for left axis");
  Dialog->SetValue(FCostChartMaxValue);
  if (Dialog->exec() == QDialog::Accepted)
    SetCostChartMaxValue(Dialog->Value());
}

// Works the same way as the cost axis click, for the pressure maximum of the performance chart.
void TChartsForm::PerformanceChartClickAxis() {
  TFloatDialog* Dialog = FFloatDialog;
  if (!Dialog)
    return;
  Dialog->setWindowTitle("Performance Chart");
  Dialog->SetPrompt("Enter max for left axis");
  Dialog->SetValue(FPressuresChartMaxValue);
  if (Dialog->exec() == QDialog::Accepted)
    SetPressuresChartMaxValue(Dialog->Value());
}
