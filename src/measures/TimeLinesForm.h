// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Alternatives.h"
#include "Resolution.h"

#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;
class TTimelineBar;
class TTimelineScale;

// The measures of the current alternative as bars on a year scale, the current one marked by
// its index; a click on a bar makes its measure current, dragging a bar changes its years.
class TTimeLinesForm : public QWidget {
  Q_OBJECT
public:
  explicit TTimeLinesForm(QWidget* Parent = nullptr);

  // Where the current alternative's measures come from.
  std::function<TMeasureList*()> MeasuresListProvider;
  // The current alternative's measures as the current scenario takes them, and that
  // scenario's name: a measure that begins at the tipping point is drawn where it begins.
  std::function<std::optional<TEvaluatedMeasures>()> EvaluatedMeasuresProvider;
  std::function<QString()> ScenarioNameProvider;

  int FirstYear() const { return FFirstYear; }
  int LastYear() const { return FLastYear; }
  void SetFirstYearLastYear(int NewFirstYear, int NewLastYear);
  TMeasureList* MyMeasuresList() const;
  int MeasureCount() const;

  // The current measure's index in the alternative's list; -1 for none.
  int CurrentMeasureIndex() const { return FCurrentIndex; }
  TMeasure* CurrentMeasure() const;
  // Marks the measure at Index as current, chosen elsewhere; says so when it is another one.
  void ShowCurrentMeasure(int Index);

  void AddNewMeasure(std::unique_ptr<TMeasure> MyNewMeasure);
  void DeleteCurrentMeasure();
  void ShowTimeLines();
  void UpdateTimeLines();
  void DeleteAllTimeLines();

  // The bars from top to bottom.
  QList<TTimelineBar*> TimeLines() const { return FBars; }
  // A measure's bar and a bar's measure, found by the measure's place in the alternative
  // shown; none for a measure or bar not shown.
  TTimelineBar* TimeLineOf(const TMeasure* Measure) const;
  TMeasure* MeasureOf(const TTimelineBar* Bar) const;

  std::function<void(TTimeLinesForm& Sender, TMeasure* Measure)> OnMeasureTimingChanged;
  std::function<void(TTimeLinesForm& Sender, TMeasure* Measure)> OnCurrentMeasureChanged;
  std::function<void(TTimeLinesForm& Sender)> OnAfterDeleteMeasure;

private:
  // Makes the measure at Index current and says so.
  void SetCurrentMeasureIndex(int Index);
  void MarkCurrentMeasure(int Index);
  void CreateMeasureTimeLine(const TMeasure& Measure);
  // Draws the bar of a measure that begins at the tipping point from where it begins under
  // the current scenario. A bar that was drawn so and whose measure now begins in its start
  // year goes back to its years. Index is the measure's place in the alternative.
  void ShowTrigger(TTimelineBar* Bar, const TMeasure& Measure, std::size_t Index,
                   const std::optional<TEvaluatedMeasures>& Evaluated) const;
  std::optional<TEvaluatedMeasures> EvaluatedMeasures() const;
  void SetupBaselineTimeline();
  void TimeLineClick(TTimelineBar* Bar);
  void TimeLineSectionPositionChanged(TTimelineBar* Bar, double Start, double End);

  int FFirstYear = 2000;
  int FLastYear = 2100;
  int FCurrentIndex = -1;
  QScrollArea* FScrollArea;
  QWidget* FBarsPanel;
  QVBoxLayout* FBarsLayout;
  TTimelineScale* BaselineTimeline;
  QWidget* RightPaddingPanelPanel;
  // The bar of each measure of the alternative shown, at the measure's index: the view keeps
  // no pointer to a measure in its bars, and builds them anew when it shows an alternative.
  QList<TTimelineBar*> FBars;
};
