// SPDX-License-Identifier: GPL-3.0-or-later
#include "TippingPointsForm.h"

#include "curves/ChartImage.h"
#include "curves/CurveChartView.h"
#include "formats/OneLine.h"
#include "project/ProjectDocument.h"
#include "widgets/RefreshWhenShown.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// The table's cells come from the tipping table as they are shown.
class TTippingTableModel : public QAbstractTableModel {
public:
  explicit TTippingTableModel(QObject* Parent) : QAbstractTableModel(Parent) {}

  const TTippingTable& Table() const { return FOwn; }
  // The reset brackets the move so that attached views drop the old rows. Table() returns FOwn at
  // a fixed address, so pointers that the chart and scale hold to it stay valid across refills.
  void SetTable(TTippingTable Table) {
    beginResetModel();
    FOwn = std::move(Table);
    FTable = &FOwn;
    endResetModel();
  }

  // A flat table: an index with a parent has no children, and there are no rows before the first
  // SetTable.
  int rowCount(const QModelIndex& Parent = {}) const override {
    return Parent.isValid() || !FTable ? 0 : static_cast<int>(FTable->Years.size());
  }
  int columnCount(const QModelIndex& Parent = {}) const override {
    return Parent.isValid() || !FTable ? 0 : static_cast<int>(FTable->ScenarioNames.size());
  }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (!FTable || !Index.isValid())
      return {};
    // The row is the alternative and the column the scenario, as in Years.
    const auto& Year = FTable->Years[static_cast<std::size_t>(Index.row())]
                                    [static_cast<std::size_t>(Index.column())];
    if (Role == Qt::DisplayRole)
      return Year ? QString::number(*Year) : QString("holds");
    if (Role == Qt::TextAlignmentRole)
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  // Scenario names are flattened to one line for the column headers; alternative names are shown
  // as they are.
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (!FTable || Role != Qt::DisplayRole)
      return {};
    if (Orientation == Qt::Horizontal)
      return QString::fromStdString(
          NameOnOneLine(FTable->ScenarioNames[static_cast<std::size_t>(Section)]));
    return QString::fromStdString(FTable->AlternativeNames[static_cast<std::size_t>(Section)]);
  }

private:
  TTippingTable FOwn;
  // Null until the first SetTable. Every model method tests it, so an empty model shows nothing.
  const TTippingTable* FTable = nullptr;
};

namespace {

// Pixels between two alternatives' groups of bars, and above the first group.
constexpr int GroupGap = 12;
constexpr int TopMargin = 6;

} // namespace

// ---- TTippingChart ----

TTippingChart::TTippingChart(QWidget* Parent) : QWidget(Parent) {
  setObjectName("TippingPointsChart");
  setAutoFillBackground(true);
  setPalette(QPalette(Qt::white));
  AddChartImageMenu(this, [this] { return WidgetImage(this); });
}

// The table is not owned: the form passes the model's table, which outlives the chart. The height
// is updated because the number of groups may have changed.
void TTippingChart::SetTable(const TTippingTable* Table) {
  FTable = Table;
  UpdateHeight();
  update();
}

// Bars get thinner as scenarios grow: 3 scenarios give 14, 6 give 8, 12 give 5. With no table it
// counts as one scenario, so 14.
int TTippingChart::BarHeight() const {
  const std::size_t Scenarios = FTable ? FTable->ScenarioNames.size() : 1;
  return Scenarios <= 4 ? 14 : Scenarios <= 10 ? 8 : 5;
}

// Tall enough for all the bars or for one line of text, whichever is more, plus the gap. For
// example, 3 × 14 = 42 against a 16-pixel font gives 54.
int TTippingChart::GroupHeight() const {
  const int Scenarios = FTable ? static_cast<int>(FTable->ScenarioNames.size()) : 1;
  return std::max(Scenarios * BarHeight(), fontMetrics().height()) + GroupGap;
}

// This minimum height is what makes the scroll area scroll: 5 groups of 54 plus 6 need 276 pixels.
void TTippingChart::UpdateHeight() {
  const int Groups = FTable ? static_cast<int>(FTable->Years.size()) : 0;
  setMinimumHeight(TopMargin + Groups * GroupHeight());
}

// Maps years linearly from NameWidth to width - RightMargin. Right is kept at least Left + 1 and
// Span at least 1, so a narrow widget or a one-year range does not divide by zero. Over
// 2020..2100, year 2060 lands halfway.
double TTippingChart::XOfYear(double Year) const {
  if (!FTable)
    return NameWidth;
  const double Left = NameWidth;
  const double Right = std::max(Left + 1.0, static_cast<double>(width() - RightMargin));
  const double Span = std::max(1, FTable->LastYear - FTable->FirstYear);
  return Left + (Year - FTable->FirstYear) * (Right - Left) / Span;
}

// Returns an empty rectangle for any index out of range. A bar runs from the first year to the
// tipping year, or to the last year when the alternative holds.
QRectF TTippingChart::BarRect(int Alternative, int Scenario) const {
  if (!FTable || Alternative < 0 || Alternative >= static_cast<int>(FTable->Years.size()) ||
      Scenario < 0 || Scenario >= static_cast<int>(FTable->ScenarioNames.size()))
    return {};
  const auto& Year =
      FTable->Years[static_cast<std::size_t>(Alternative)][static_cast<std::size_t>(Scenario)];
  const double Top = TopMargin + Alternative * GroupHeight() + Scenario * BarHeight();
  const double Left = XOfYear(FTable->FirstYear);
  const double End = XOfYear(Year ? *Year : FTable->LastYear);
  // A first-year tipping still shows as a sliver.
  return QRectF(Left, Top, std::max(End - Left, 2.0), BarHeight() - 1);
}

// True only for a valid bar whose year is empty, i.e. the alternative holds under that scenario.
bool TTippingChart::HoldsMark(int Alternative, int Scenario) const {
  return FTable && !BarRect(Alternative, Scenario).isEmpty() &&
         !FTable->Years[static_cast<std::size_t>(Alternative)][static_cast<std::size_t>(Scenario)];
}

void TTippingChart::paintEvent(QPaintEvent* Event) {
  QPainter Painter(this);
  if (!FTable)
    return;
  const QRect Dirty = Event->rect();
  // The grid step comes from RoundYearStep with at most 10 ticks. The step is at least 1, so the
  // loop always ends.
  const double Span = FTable->LastYear - FTable->FirstYear;
  const double Interval = RoundYearStep(Span, 10);
  // The grid on round years.
  Painter.setPen(QPen(QColor(225, 225, 225), 1));
  // Starts at the first round year not before FirstYear: 2019 with a step of 10 gives ceil(201.9)
  // × 10 = 2020.
  for (double Y = std::ceil(FTable->FirstYear / Interval) * Interval; Y <= FTable->LastYear;
       Y += Interval)
    Painter.drawLine(QPointF(XOfYear(Y), Dirty.top()), QPointF(XOfYear(Y), Dirty.bottom()));

  const int Groups = static_cast<int>(FTable->Years.size());
  const int Height = GroupHeight();
  // Only groups that meet the dirty rectangle are painted. With a top of 100 and groups of 54,
  // (100 - 6) / 54 = 1.
  const int First = std::max(0, (Dirty.top() - TopMargin) / Height);
  // Clamped to the last group. With no alternatives Last is -1, and the loop does not run.
  const int Last = std::min(Groups - 1, (Dirty.bottom() - TopMargin) / Height);
  const QFontMetrics Metrics = fontMetrics();
  for (int A = First; A <= Last; ++A) {
    const int Top = TopMargin + A * Height;
    Painter.setPen(Qt::black);
    const QString Name = Metrics.elidedText(
        QString::fromStdString(FTable->AlternativeNames[static_cast<std::size_t>(A)]),
        Qt::ElideRight, NameWidth - 10);
    // The text box leaves out the gap, so the name is centred on the group's bars.
    Painter.drawText(QRect(4, Top, NameWidth - 8, Height - GroupGap),
                     Qt::AlignLeft | Qt::AlignVCenter, Name);
    for (int S = 0; S < static_cast<int>(FTable->ScenarioNames.size()); ++S) {
      const QRectF Bar = BarRect(A, S);
      const QColor Color = ToQColor(FTable->ScenarioColors[static_cast<std::size_t>(S)]);
      Painter.fillRect(Bar, Color);
      if (!HoldsMark(A, S))
        continue;
      // An arrow past the last year: this alternative holds under this scenario.
      const double X = Bar.right() + 2;
      const double Mid = Bar.center().y();
      // Half is at least 2.5, so the thinnest bars, 4 pixels high, still get a visible arrow.
      const double Half = std::max(Bar.height() / 2, 2.5);
      const QPointF Arrow[3] = {{X, Mid - Half}, {X + 1.6 * Half, Mid}, {X, Mid + Half}};
      Painter.setPen(Qt::NoPen);
      Painter.setBrush(Color);
      Painter.drawPolygon(Arrow, 3);
      // Bars are BarHeight - 1 high: 13, 7 or 4. So the label appears only when there are at most
      // four scenarios.
      if (Bar.height() >= 8) {
        Painter.setPen(Qt::black);
        Painter.drawText(QPointF(X + 1.6 * Half + 3, Mid + Metrics.ascent() / 2.0 - 1), "holds");
      }
    }
  }
}

// ---- TTippingScale ----

TTippingScale::TTippingScale(const TTippingChart* Chart, QWidget* Parent)
    : QWidget(Parent), FChart(Chart) {
  setObjectName("TippingPointsScale");
  // Room for two text lines, the legend and the year numbers, plus 14 pixels of spacing.
  setFixedHeight(2 * fontMetrics().height() + 14);
}

void TTippingScale::SetTable(const TTippingTable* Table) {
  FTable = Table;
  update();
}

void TTippingScale::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.fillRect(rect(), Qt::white);
  if (!FTable)
    return;
  const QFontMetrics Metrics = fontMetrics();
  // The legend: each scenario's colour and name, then what the arrow means.
  int X = 6;
  const int LegendBase = 4 + Metrics.ascent();
  // Each entry is a 14-pixel swatch, 4 pixels of space, the name, then a 14-pixel gap before the
  // next one.
  for (std::size_t S = 0; S < FTable->ScenarioNames.size(); ++S) {
    Painter.fillRect(QRect(X, 4 + 2, 14, Metrics.height() - 4),
                     ToQColor(FTable->ScenarioColors[S]));
    X += 18;
    const QString Name = QString::fromStdString(NameOnOneLine(FTable->ScenarioNames[S]));
    Painter.setPen(Qt::black);
    Painter.drawText(QPoint(X, LegendBase), Name);
    X += Metrics.horizontalAdvance(Name) + 14;
  }
  Painter.drawText(QPoint(X, LegendBase), QString::fromUtf8("\u25B6 holds until the last year"));

  // The year scale, lined up with the bars below (the chart may be offset by its frame).
  const int Offset = FChart->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
  const double Interval = RoundYearStep(FTable->LastYear - FTable->FirstYear, 10);
  // The base line lies 4 pixels above the bottom. Ticks rise 3 pixels from it, and the labels sit
  // 5 above it.
  const int Base = height() - 4;
  Painter.setPen(QColor(128, 128, 128));
  Painter.drawLine(QPointF(Offset + FChart->XOfYear(FTable->FirstYear), Base),
                   QPointF(Offset + FChart->XOfYear(FTable->LastYear), Base));
  Painter.setPen(Qt::black);
  for (double Y = std::ceil(FTable->FirstYear / Interval) * Interval; Y <= FTable->LastYear;
       Y += Interval) {
    const double At = Offset + FChart->XOfYear(Y);
    Painter.drawLine(QPointF(At, Base - 3), QPointF(At, Base));
    const QString Text = QString::number(Y, 'f', 0);
    Painter.drawText(QPointF(At - Metrics.horizontalAdvance(Text) / 2.0, Base - 5), Text);
  }
}

// ---- TTippingPointsForm ----

TTippingPointsForm::TTippingPointsForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("TippingPointsForm");
  // Behind another tab nobody sees it: the refill waits until it is shown.
  FRefresh = new TRefreshWhenShown(this, [this] { Refill(); });
  // The model has the form as parent, and the chart and scale read its table through pointers.
  FModel = new TTippingTableModel(this);
  TippingPointsGrid = new QTableView(this);
  TippingPointsGrid->setObjectName("TippingPointsGrid");
  TippingPointsGrid->setModel(FModel);
  TippingPointsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TippingPointsGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  TippingPointsGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  TippingPointsGrid->horizontalHeader()->setDefaultSectionSize(110);

  auto* ChartPanel = new QWidget(this);
  // Created without a parent; setWidget below hands it to the scroll area.
  TippingPointsChart = new TTippingChart;
  FChartScroll = new QScrollArea(ChartPanel);
  FChartScroll->setObjectName("TippingPointsChartScroll");
  // The chart follows the viewport's width, and its minimum height from UpdateHeight makes it
  // scroll vertically.
  FChartScroll->setWidgetResizable(true);
  FChartScroll->setWidget(TippingPointsChart);
  FChartScroll->setFrameShape(QFrame::NoFrame);
  // The scale needs the chart to line its ticks up with the bars.
  FScale = new TTippingScale(TippingPointsChart, ChartPanel);
  auto* ChartLayout = new QVBoxLayout(ChartPanel);
  ChartLayout->setContentsMargins(0, 0, 0, 0);
  ChartLayout->setSpacing(0);
  ChartLayout->addWidget(FScale);
  ChartLayout->addWidget(FChartScroll, 1);

  auto* Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName("TippingPointsSplitter");
  Splitter->addWidget(TippingPointsGrid);
  Splitter->addWidget(ChartPanel);
  // A resize gives its extra width to the chart panel; 560 and 1000 are only the starting sizes.
  Splitter->setStretchFactor(1, 1);
  Splitter->setSizes({560, 1000});
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Splitter);
}

TTippingPointsForm::~TTippingPointsForm() = default;

void TTippingPointsForm::UpdateScreen() {
  FRefresh->Request();
}

// The model takes the new table first. The chart and scale are then pointed at the model's copy,
// which also repaints them and sets the chart's height.
void TTippingPointsForm::Refill() {
  const TProjectDocument* Project = FProject;
  if (!Project)
    return;
  FModel->SetTable(BuildTippingTable(*Project));
  TippingPointsChart->SetTable(&FModel->Table());
  FScale->SetTable(&FModel->Table());
}

const TTippingTable& TTippingPointsForm::Table() const {
  return FModel->Table();
}
