// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimeLinesForm.h"

#include "MeasureAt.h"
#include "TimelineBar.h"
#include "curves/CurveChartView.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const QColor Silver(192, 192, 192);
const QColor Grey(128, 128, 128);
const QColor Red(255, 0, 0);

} // namespace

// Builds a scroll area whose panel stacks the bars top-down in a vertical layout, with a fixed
// 40-pixel strip below it that holds the year scale and a padding panel. The bars themselves are
// made later, by ShowTimeLines.
TTimeLinesForm::TTimeLinesForm(QWidget* Parent) : QWidget(Parent) {
  setObjectName("TimeLinesForm");
  FScrollArea = new QScrollArea(this);
  FScrollArea->setObjectName("TimeLinesScrollBox");
  FScrollArea->setWidgetResizable(true);
  FScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScrollArea->setFrameShape(QFrame::NoFrame);
  FBarsPanel = new QWidget;
  FBarsPanel->setObjectName("TimeLinesPanel");
  FBarsPanel->setAutoFillBackground(true);
  QPalette Palette = FBarsPanel->palette();
  Palette.setColor(QPalette::Window, QColor(218, 229, 243));
  FBarsPanel->setPalette(Palette);
  FScrollArea->viewport()->setPalette(Palette);
  FBarsLayout = new QVBoxLayout(FBarsPanel);
  FBarsLayout->setContentsMargins(0, 0, 0, 0);
  FBarsLayout->setSpacing(0);
  // The stretch stays the last item: CreateMeasureTimeLine inserts each new bar at index
  // FBars.size(), which is just before it.
  FBarsLayout->addStretch(1);
  FScrollArea->setWidget(FBarsPanel);

  auto* Strip = new QWidget(this);
  Strip->setFixedHeight(40);
  BaselineTimeline = new TTimelineScale(Strip);
  BaselineTimeline->setObjectName("BaselineTimeline");
  RightPaddingPanelPanel = new QWidget(Strip);
  RightPaddingPanelPanel->setObjectName("RightPaddingPanelPanel");
  // As wide as the bars' scroll bar, so the scale lines up with the bars.
  RightPaddingPanelPanel->setFixedWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  auto* StripLayout = new QHBoxLayout(Strip);
  StripLayout->setContentsMargins(0, 0, 0, 0);
  StripLayout->setSpacing(0);
  StripLayout->addWidget(BaselineTimeline, 1);
  StripLayout->addWidget(RightPaddingPanelPanel);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(FScrollArea, 1);
  Layout->addWidget(Strip);
  // Until SetFirstYearLastYear is called, the scale spans the default years 2000 to 2100.
  SetupBaselineTimeline();
}

void TTimeLinesForm::SetupBaselineTimeline() {
  // These are the same margins of 45 and 2 that CreateMeasureTimeLine gives each bar, so a year
  // falls at the same x on the scale as on every bar.
  BaselineTimeline->SetMargins(45, 2);
  // The range ends at LastYear + 1 so that the last year is drawn whole: years 2000 to 2100 span
  // 2000.0 to 2101.0, which is 101 years.
  BaselineTimeline->SetRange(FFirstYear, static_cast<double>(FLastYear) + 1);
}

void TTimeLinesForm::SetFirstYearLastYear(int NewFirstYear, int NewLastYear) {
  // Equal or reversed years are ignored, and the form keeps the range it had.
  if (!(NewFirstYear < NewLastYear))
    return;
  FFirstYear = NewFirstYear;
  FLastYear = NewLastYear;
  SetupBaselineTimeline();
}

TMeasureList* TTimeLinesForm::MyMeasuresList() const {
  // With no provider the form behaves as if no measures were shown: the count is 0 and no bars are
  // made.
  return MeasuresListProvider ? MeasuresListProvider() : nullptr;
}

int TTimeLinesForm::MeasureCount() const {
  const TMeasureList* List = MyMeasuresList();
  return List ? static_cast<int>(List->size()) : 0;
}

TMeasure* TTimeLinesForm::MeasureOf(const TTimelineBar* Bar) const {
  const TMeasureList* List = MyMeasuresList();
  // A bar's index in FBars is its measure's index in the list. A bar not in FBars gives -1, and an
  // index past the list's end also yields nullptr.
  const qsizetype Index = FBars.indexOf(Bar);
  if (!List || Index < 0 || static_cast<std::size_t>(Index) >= List->size())
    return nullptr;
  return (*List)[static_cast<std::size_t>(Index)].get();
}

TTimelineBar* TTimeLinesForm::TimeLineOf(const TMeasure* Measure) const {
  const TMeasureList* List = MyMeasuresList();
  if (!List || !Measure)
    return nullptr;
  const auto At = std::find_if(List->begin(), List->end(),
                               [Measure](const auto& M) { return M.get() == Measure; });
  // When the measure is not in the list, At is the end and the index equals the list's size, which
  // lies past the bars, so value() returns nullptr.
  return FBars.value(At - List->begin(), nullptr);
}

TMeasure* TTimeLinesForm::CurrentMeasure() const {
  return MeasureAt(MyMeasuresList(), FCurrentIndex);
}

// Every border is reset first, so that at most one bar carries the red mark.
void TTimeLinesForm::MarkCurrentMeasure(int Index) {
  for (TTimelineBar* Bar : FBars)
    Bar->SetBorder(Silver, 1);
  FCurrentIndex = Index;
  // The bars stand in the order of the measures.
  if (TTimelineBar* Bar = FBars.value(Index))
    Bar->SetBorder(Red, 2);
}

// Notifies only when the index really changes, whereas SetCurrentMeasureIndex always notifies.
void TTimeLinesForm::ShowCurrentMeasure(int Index) {
  const bool Changed = Index != FCurrentIndex;
  MarkCurrentMeasure(Index);
  if (Changed && OnCurrentMeasureChanged)
    OnCurrentMeasureChanged(*this, CurrentMeasure());
}

void TTimeLinesForm::SetCurrentMeasureIndex(int Index) {
  MarkCurrentMeasure(Index);
  if (OnCurrentMeasureChanged)
    OnCurrentMeasureChanged(*this, CurrentMeasure());
}

// The bar spans the form's years with the scale's margins. It is appended to FBars, so its index
// matches the measure's place only when ShowTimeLines walks the list in order.
void TTimeLinesForm::CreateMeasureTimeLine(const TMeasure& Measure) {
  auto* Bar = new TTimelineBar(FBarsPanel);
  Bar->setObjectName("MeasureTimeLine");
  Bar->setFixedHeight(41);
  Bar->SetMargins(45, 2);
  Bar->SetBarHeight(30);
  Bar->SetRange(FFirstYear, static_cast<double>(FLastYear) + 1);
  // A section runs from 1 January of the begin year to the end of 31 December of the end year.
  Bar->SetSection(Measure.MeasureBeginYear(), static_cast<double>(Measure.MeasureEndYear()) + 1);
  Bar->SetSectionColor(ToQColor(Measure.MeasureColor()));
  Bar->SetCaption(QString::fromStdString(Measure.MeasureCaption()));
  Bar->SetHandleSize(20);
  Bar->SetHandleColor(Qt::white);
  Bar->SetBorder(Silver, 1);
  // The lambdas capture the bar, not an index, so each handler looks up the bar's place when the
  // event arrives; that place stays right after a deletion shifts the bars.
  connect(Bar, &TTimelineBar::Clicked, this, [this, Bar] { TimeLineClick(Bar); });
  connect(Bar, &TTimelineBar::SectionPositionChanged, this, [this, Bar](double Start, double End) {
    TimeLineSectionPositionChanged(Bar, Start, End);
  });
  // Above the stretch that keeps the bars at the top.
  const auto Index = static_cast<std::size_t>(FBars.size());
  FBarsLayout->insertWidget(static_cast<int>(Index), Bar);
  FBars.append(Bar);
  // Only a tipping measure needs the evaluated list, and here it is fetched once for each such
  // bar.
  if (Measure.IsTippingTriggered())
    ShowTrigger(Bar, Measure, Index, EvaluatedMeasures());
}

std::optional<TEvaluatedMeasures> TTimeLinesForm::EvaluatedMeasures() const {
  // Without a provider the result is nullopt, and ShowTrigger then falls back to the measure's own
  // begin year.
  return EvaluatedMeasuresProvider ? EvaluatedMeasuresProvider() : std::nullopt;
}

void TTimeLinesForm::ShowTrigger(TTimelineBar* Bar, const TMeasure& Measure, std::size_t Index,
                                 const std::optional<TEvaluatedMeasures>& Evaluated) const {
  using TLook = TTimelineBar::TSectionLook;
  const QString Caption = QString::fromStdString(Measure.MeasureCaption());
  const double End = static_cast<double>(Measure.MeasureEndYear()) + 1;
  // A measure that is no longer tipping-triggered gets back its solid look, a movable start, its
  // own years and its plain caption. A bar that is already solid is left alone, because SetSection
  // would end a drag in progress.
  if (!Measure.IsTippingTriggered()) {
    if (Bar->SectionLook() == TLook::Solid)
      return;
    Bar->SetSectionLook(TLook::Solid);
    Bar->SetStartFixed(false);
    Bar->SetSection(Measure.MeasureBeginYear(), End);
    Bar->SetCaption(Caption);
    return;
  }
  // The evaluated list holds the alternative's measures in their order.
  std::optional<std::int32_t> Begin;
  // The index check keeps an evaluated list that is shorter than the bars from being read past its
  // end.
  if (Evaluated && Index < Evaluated->List().size())
    Begin = Evaluated->BeginYear(Index);
  if (!Begin)
    Begin = Measure.MeasureBeginYear();
  const QString Scenario = ScenarioNameProvider ? ScenarioNameProvider() : QString();
  const QString Lead = QString("At the tipping point of the measures before it, with a lead "
                               "time of %1 years")
                           .arg(Measure.MeasureLeadTime());
  // The start handle is locked, because TimeLineSectionPositionChanged never changes the begin
  // year of a tipping measure.
  Bar->SetStartFixed(true);
  // Example: a resolved begin of 2040 with end year 2060 gives a hatched section from 2040.0 to
  // 2061.0; a begin of 2070 gives the outline and "begins after its end".
  if (*Begin != NeverBegins && *Begin <= Measure.MeasureEndYear()) {
    Bar->SetSectionLook(TLook::Hatched);
    Bar->SetSection(*Begin, End);
    Bar->SetCaption(Caption);
    Bar->setToolTip(Caption + "\n" + Lead + ": begins in " + QString::number(*Begin) + " under " +
                    Scenario);
    return;
  }
  // In no year's period: the outline of its own years says why.
  const bool NotNeeded = *Begin == NeverBegins;
  const QString Why =
      NotNeeded ? "not needed under " + Scenario
                : "begins in " + QString::number(*Begin) + " under " + Scenario + ", after its end";
  // Where the whole does not fit, the scenario's name goes first, never half of it.
  const QString Short = NotNeeded ? "not needed" : "begins after its end";
  // The resolved begin lies outside the measure's years, so the dashed outline covers its own
  // begin year through its end year + 1 instead.
  Bar->SetSectionLook(TLook::Outline);
  Bar->SetSection(Measure.MeasureBeginYear(), End);
  // ShownCaption tries the full text first and then these shorter ones in order, and cuts the last
  // one with an ellipsis when even that does not fit.
  Bar->SetCaption(Caption + ": " + Why, {Caption + ": " + Short, Short});
  Bar->setToolTip(Caption + "\n" + Lead + ": " + Why);
}

void TTimeLinesForm::DeleteAllTimeLines() {
  // A bar may be the sender of the event that got us here.
  for (TTimelineBar* Bar : FBars) {
    // Hidden at once, so the bar vanishes before its deferred deletion.
    Bar->hide();
    Bar->deleteLater();
  }
  FBars.clear();
}

void TTimeLinesForm::ShowTimeLines() {
  // Rebuilt from the list in its order, so FBars indices match measure indices again.
  DeleteAllTimeLines();
  if (const TMeasureList* List = MyMeasuresList())
    for (const auto& Measure : *List)
      CreateMeasureTimeLine(*Measure);
}

void TTimeLinesForm::UpdateTimeLines() {
  BaselineTimeline->update();
  // Resolved only when the alternative has a measure that begins at the tipping point.
  std::optional<std::optional<TEvaluatedMeasures>> Evaluated;
  const TMeasureList* List = MyMeasuresList();
  // The loop is bounded by both sizes, so a list and bars that are out of step are never indexed
  // past either end.
  for (std::size_t I = 0; List && I < List->size() && I < static_cast<std::size_t>(FBars.size());
       ++I) {
    TTimelineBar* Bar = FBars[static_cast<qsizetype>(I)];
    const TMeasure* Measure = (*List)[I].get();
    Bar->SetBorder(Silver, 1);
    Bar->SetSectionColor(Measure->MeasureActive() ? ToQColor(Measure->MeasureColor()) : Grey);
    // An inactive measure is greyed and fixed, which removes its handles and blocks any press from
    // dragging it.
    Bar->SetSectionFixed(!Measure->MeasureActive());
    // Bars that are not solid are also passed on, so a measure that stopped being
    // tipping-triggered goes back to its solid look.
    if (Measure->IsTippingTriggered() || Bar->SectionLook() != TTimelineBar::TSectionLook::Solid) {
      if (!Evaluated)
        Evaluated = EvaluatedMeasures();
      ShowTrigger(Bar, *Measure, I, *Evaluated);
    }
  }
  // The current bar is marked again, because the loop reset every border to silver.
  if (TTimelineBar* Bar = FBars.value(FCurrentIndex))
    Bar->SetBorder(Red, 2);
}

void TTimeLinesForm::AddNewMeasure(std::unique_ptr<TMeasure> MyNewMeasure) {
  TMeasureList* List = MyMeasuresList();
  if (!List)
    return;
  List->push_back(std::move(MyNewMeasure));
  ShowTimeLines();
  // The new measure is the last one in the list, so it becomes current and the listeners are told.
  SetCurrentMeasureIndex(static_cast<int>(List->size()) - 1);
}

void TTimeLinesForm::DeleteCurrentMeasure() {
  TMeasureList* List = MyMeasuresList();
  if (!CurrentMeasure())
    return;
  const int Index = FCurrentIndex;
  if (TTimelineBar* Bar = FBars.value(Index)) {
    // The bar is removed at the measure's own index, so the remaining bars still line up with the
    // remaining measures.
    FBars.removeAt(Index);
    Bar->hide();
    Bar->deleteLater();
  }
  FCurrentIndex = -1;
  List->erase(List->begin() + Index);
  // Notifies with no current measure, as the index is now -1.
  SetCurrentMeasureIndex(-1);
  if (OnAfterDeleteMeasure)
    OnAfterDeleteMeasure(*this);
}

void TTimeLinesForm::TimeLineClick(TTimelineBar* Bar) {
  // indexOf gives -1 for an unknown bar, and that leaves no measure current.
  SetCurrentMeasureIndex(static_cast<int>(FBars.indexOf(Bar)));
}

void TTimeLinesForm::TimeLineSectionPositionChanged(TTimelineBar* Bar, double Start, double End) {
  TMeasure* Measure = MeasureOf(Bar);
  if (!Measure)
    return;
  // Only the calendar years of the section's first and last day count. A measure that begins
  // at the tipping point keeps its own begin year: its bar starts where it resolves to.
  if (!Measure->IsTippingTriggered())
    Measure->SetMeasureBeginYear(static_cast<std::int32_t>(std::floor(Start)));
  // Example: a section from 2030.0 to 2046.0 gives begin 2030 and end ceil(2046) - 1 = 2045; a
  // section ending at 2045.3 also gives 2045.
  Measure->SetMeasureEndYear(static_cast<std::int32_t>(std::ceil(End) - 1));
  if (OnMeasureTimingChanged)
    OnMeasureTimingChanged(*this, Measure);
}
