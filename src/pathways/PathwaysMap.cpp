// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathwaysMap.h"

#include "Pathways.h"
#include "formats/OneLine.h"
#include "results/Tipping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The colour of the measure in period that began last (the later in list order on a tie);
// grey without any measure.
TColor NewestMeasureColor(const TMeasureList& Measures, int Year) {
  const TMeasure* Newest = nullptr;
  for (const auto& Measure : Measures)
    if (Measure->InPeriod(Year) &&
        (!Newest || Measure->MeasureBeginYear() >= Newest->MeasureBeginYear()))
      Newest = Measure.get();
  // Grey is MapRootColor, already a display colour; a measure's colour goes through DisplayColor,
  // so every segment colour is a display colour.
  return Newest ? DisplayColor(Newest->MeasureColor()) : MapRootColor;
}

std::string StationCaption(const TMapOptions& Options, const TMapSegment& Segment) {
  switch (Options.Captions) {
  case TMapCaptions::Code:
    return Segment.Code;
  case TMapCaptions::LongName:
    // A combination without measures has no long name.
    return Segment.LongName.empty() ? Segment.ShortName : Segment.LongName;
  // The first code equal to the segment's in any letter case supplies the caption; a code the user
  // gave no caption falls back to the short name.
  case TMapCaptions::User:
    if (const std::string* Caption = FindCaptionByCode(Options.UserCaptions.Codes,
                                                       Options.UserCaptions.Captions, Segment.Code))
      return *Caption;
    return Segment.ShortName;
  // ShortName breaks out to the shared return below, which also serves any value outside the
  // listed enumerators.
  case TMapCaptions::ShortName:
    break;
  }
  return Segment.ShortName;
}

// Measures: the alternative's as the map's scenario takes them.
TMapSegment MakeSegment(const TMeasureList& Measures, int Alternative, int From, std::string Code) {
  // From and To both start at From; BuildPathwaysMap sets To once the next step or the last valid
  // year is known. Name, colour and capacity are all read at the segment's first year.
  TMapSegment Segment;
  Segment.Code = std::move(Code);
  Segment.ShortName = GetShortName(Measures, Alternative, From);
  Segment.LongName = GetCaptionAllMeasures(Measures, From);
  Segment.From = From;
  Segment.To = From;
  Segment.Color = NewestMeasureColor(Measures, From);
  Segment.CapacityAtStart = TAlternatives::CalculateCopingCapacity(Measures, From);
  return Segment;
}

// Bytes where each UTF-8 character starts, and the end.
std::vector<std::size_t> CharacterBounds(const std::string& Text) {
  // A byte whose top two bits are 10 continues a UTF-8 character; every other byte starts one. For
  // "a" followed by a two-byte character the bounds are {0, 1, 3}, so size() - 1 is the character
  // count.
  std::vector<std::size_t> Bounds;
  for (std::size_t I = 0; I < Text.size(); ++I)
    if ((static_cast<unsigned char>(Text[I]) & 0xC0) != 0x80)
      Bounds.push_back(I);
  Bounds.push_back(Text.size());
  return Bounds;
}

constexpr const char* Ellipsis = "\xE2\x80\xA6";

} // namespace

TPathwaysMap BuildPathwaysMap(const TProjectDocument& Project, const TMapOptions& Options) {
  TPathwaysMap Map;
  Map.FirstYear = Project.FirstYear();
  Map.LastYear = Project.LastYear();
  Map.CurrentScenario = Options.Current.Scenario;
  Map.CapacityUnits = Project.CaseInfo.PressureUnits();
  const TAlternatives& Alternatives = Project.Measures;
  // The lanes on the current scenario.
  const TEvaluationSource Source = Project.EvaluationSource();
  for (int A = 0; A < Alternatives.AlternativesCount(); ++A) {
    // The walk and the segment names come from the same source, so a step's code and its segment's
    // names describe the same combination.
    TPathwayWalk Walk = WalkPathway(Source, A);
    const TEvaluatedMeasures Measures = Source.MeasuresOf(A);
    TMapLane Lane;
    Lane.Alternative = A;
    Lane.Name = Alternatives.AlternativeName(A);
    Lane.LastValidYear = Walk.LastValidYear;

    // The root's code is the one-based alternative number: alternative 0 gets code "1" and short
    // name "(A1)", whatever its measures are called.
    TMapSegment Root = MakeSegment(Measures.List(), A, Map.FirstYear, std::to_string(A + 1));
    Root.ShortName = "(A" + Root.Code + ")";
    Root.LongName = "Root";
    Root.Color = MapRootColor;
    Lane.Segments.push_back(std::move(Root));
    // Each step closes the previous segment at the step's year and opens the next one. A station's
    // Segment index is therefore always one past its own index, since the root has no station.
    for (TPathwayStep& Step : Walk.Steps) {
      Lane.Segments.back().To = Step.Year;
      // Step.Code is moved into the segment, so the station below must take the code from the
      // segment, not from the step.
      Lane.Segments.push_back(MakeSegment(Measures.List(), A, Step.Year, std::move(Step.Code)));
      const int Index = static_cast<int>(Lane.Segments.size()) - 1;
      const TMapSegment& Segment = Lane.Segments.back();
      Lane.Stations.push_back({Index, Step.Year, Segment.Code, StationCaption(Options, Segment)});
    }
    // With no steps the root alone spans FirstYear to the last valid year.
    Lane.Segments.back().To = Walk.LastValidYear;

    // A scenario under which the alternative holds gets an arrow, never a tipping mark.
    if (!TippingYear(Project.EvaluationSource(), A))
      Lane.Holds.push_back({Options.Current.Scenario, Options.Current.Color});
    else
      Lane.Tippings.push_back(
          {Options.Current.Scenario, Walk.LastValidYear, Options.Current.Color});
    // Other scenarios are read by alternative index. Holds wins over a tipping year. An index past
    // Holds counts as tipping, and an index past LastValidYears gets no mark at all.
    for (const TMapScenarioMarks& Other : Options.OtherScenarios) {
      const auto Index = static_cast<std::size_t>(A);
      if (Index < Other.Holds.size() && Other.Holds[Index])
        Lane.Holds.push_back({Other.Scenario, Other.Color});
      else if (Index < Other.LastValidYears.size())
        Lane.Tippings.push_back({Other.Scenario, Other.LastValidYears[Index], Other.Color});
    }
    // RangeMembers is overwritten by every alternative with figures, so the last one decides the
    // legend's count.
    if (static_cast<std::size_t>(A) < Options.Robustness.size()) {
      const TRobustness& R = Options.Robustness[static_cast<std::size_t>(A)];
      Lane.Range = TMapTippingRange{R.TippingP10, R.TippingP50, R.TippingP90};
      Map.RangeMembers = R.Members;
    }
    Map.Lanes.push_back(std::move(Lane));
  }
  // With only the current scenario the legend list stays empty, and PlaceLegend then shows a
  // single plain tipping entry in black.
  if (!Options.OtherScenarios.empty()) {
    Map.Scenarios.push_back(
        {Options.Current.Scenario, Options.Current.Name, Options.Current.Color});
    for (const TMapScenarioMarks& Other : Options.OtherScenarios)
      Map.Scenarios.push_back({Other.Scenario, Other.Name, Other.Color});
  }
  return Map;
}

void SetMapScenarios(const TProjectDocument& Project, TMapOptions& Options) {
  const TPressureScenario& Pressures = Project.Pressures;
  const int Current = Pressures.CurrentScenarioIndex();
  // The current scenario is always drawn in black, whatever colour the project gives it. Its own
  // marks are left empty because BuildPathwaysMap recomputes them from the project.
  Options.Current = {Current, Pressures.ScenarioName(Current), clBlack, {}};
  Options.OtherScenarios.clear();
  const int Count = Project.Measures.AlternativesCount();
  for (int S = 0; S < Pressures.ScenarioCount(); ++S) {
    if (S == Current)
      continue;
    TMapScenarioMarks Marks{
        S, Pressures.ScenarioName(S), DisplayColor(Pressures.ScenarioColor(S)), {}};
    // Each other scenario is evaluated on its own source. Both vectors get one entry per
    // alternative, in alternative order, so BuildPathwaysMap's bounds checks always find an entry.
    const TEvaluationSource Source = Project.EvaluationSource(S);
    Marks.LastValidYears.reserve(static_cast<std::size_t>(Count));
    Marks.Holds.reserve(static_cast<std::size_t>(Count));
    for (int A = 0; A < Count; ++A) {
      Marks.LastValidYears.push_back(GetLastValidYearForPathways(Source, A));
      Marks.Holds.push_back(!TippingYear(Source, A));
    }
    Options.OtherScenarios.push_back(std::move(Marks));
  }
  // Cleared first, so a project without an ensemble never keeps figures from an earlier call.
  Options.Robustness.clear();
  if (Pressures.Ensemble())
    Options.Robustness = ComputeRobustness(Project);
}

std::vector<int> MapYearTicks(int First, int Last, int MaxCount) {
  // At least two ticks are always allowed. Widening to long long and ordering the bounds lets
  // First and Last come in either order without overflow.
  MaxCount = std::max(MaxCount, 2);
  const long long Lo = std::min(First, Last);
  const long long Hi = std::max(First, Last);
  // Multiples of Step within [Lo, Hi].
  auto Count = [&](long long Step) {
    // This is floor division, rounding toward negative infinity: FloorDiv(-1, 5) = -((1 + 4) / 5)
    // = -1.
    auto FloorDiv = [](long long A, long long B) { return A >= 0 ? A / B : -((-A + B - 1) / B); };
    // For Lo 2020, Hi 2100: step 10 gives 210 - 201 = 9 multiples.
    return FloorDiv(Hi, Step) - FloorDiv(Lo - 1, Step);
  };
  long long Step = 1;
  // Steps are tried as 1, 2, 5, 10, 20, 50, … up to 5,000,000, and the first whose count fits is
  // taken. For 2020–2100 with MaxCount 12, steps 1, 2 and 5 give 81, 41 and 17 ticks, so step 10
  // wins.
  for (long long Power = 1; Power <= 1000000; Power *= 10) {
    Step = 0;
    for (const long long Factor : {1, 2, 5})
      if (Count(Power * Factor) <= MaxCount) {
        Step = Power * Factor;
        break;
      }
    if (Step)
      break;
  }
  // Beyond every tried step the count is never checked again; 10,000,000 is simply used.
  if (!Step)
    Step = 10000000;
  std::vector<int> Ticks;
  // This is the first multiple of Step at or above Lo. For a negative Lo, truncation toward zero
  // is the ceiling: Lo -7 with step 5 gives -5.
  long long Year = Lo >= 0 ? (Lo + Step - 1) / Step * Step : -((-Lo) / Step * Step);
  for (; Year <= Hi; Year += Step)
    Ticks.push_back(static_cast<int>(Year));
  return Ticks;
}

double TMapStyle::FontSize(TMapTextRole Role) const {
  switch (Role) {
  case TMapTextRole::Lane:
    return LaneFontSize;
  case TMapTextRole::Caption:
    return CaptionFontSize;
  case TMapTextRole::Axis:
    return AxisFontSize;
  case TMapTextRole::Legend:
    return LegendFontSize;
  }
  // Reached only for a value outside the four roles.
  return CaptionFontSize;
}

double TMapPlacement::XOfYear(double Year) const {
  if (LastYear <= FirstYear)
    return PlotLeft;
  // A linear map of years onto the plot. With years 2000–2100 and plot 100–1100, year 2050 lands
  // at 600. A year range with no length puts everything at PlotLeft.
  return PlotLeft +
         (Year - FirstYear) / (static_cast<double>(LastYear) - FirstYear) * (PlotRight - PlotLeft);
}

namespace {

constexpr double Margin = 16;
constexpr double LineWidth = 6;
constexpr double StationRadius = 5;
// Between the line's edge and a caption's nearest side.
constexpr double CaptionGap = 6;
constexpr double CaptionSpacing = 8;
// The upper limit of a lane's height when Style.Height is given; ReportBand is the height used
// when it is 0.
constexpr double MaxBand = 96;
constexpr double ReportBand = 64;

// Ascent and Descent are fixed fractions of the font size, standing in for real font metrics.
double Ascent(double Size) {
  return 0.78 * Size;
}
double Descent(double Size) {
  return 0.24 * Size;
}

// Room for a caption above and one below the line.
double MinimumBand(const TMapStyle& Style) {
  // At caption size 12 this is 6 + 2 × (6 + 9.36 + 2.88) + 10 = 52.48.
  return LineWidth +
         2 * (CaptionGap + Ascent(Style.CaptionFontSize) + Descent(Style.CaptionFontSize)) + 10;
}

// Everything below the lanes: the axis with its labels, then the legend.
double BelowLanes(const TMapStyle& Style) {
  // The terms follow the steps PlacePathwaysMap takes to reach the axis, labels and legend row, so
  // the two must change together. At size 12 this comes to about 71.64.
  return 6 + 5 + 4 + Ascent(Style.AxisFontSize) + Descent(Style.AxisFontSize) + 14 +
         Style.LegendFontSize * 1.2 + Margin;
}

void PlaceCaptions(const TPathwaysMap& Map, TMapPlacement& P, const TMapTextWidth& TextWidth) {
  const double Size = P.Style.CaptionFontSize;
  const double Limit = P.Width - Margin;
  auto Width = [&](std::string_view Text) { return TextWidth(Text, TMapTextRole::Caption); };
  // P.Stations holds every lane's stations in one list, in lane order. A lane's stations start
  // after the stations of all earlier lanes.
  std::size_t FirstStation = 0;
  for (std::size_t L = 0; L < Map.Lanes.size(); ++L) {
    const TMapLane& Lane = Map.Lanes[L];
    const double Y = P.Lanes[L].Y;
    // Row 0 sits above the line, with its descent clearing the gap. Row 1 sits below, with its
    // ascent clearing it.
    const double Baselines[2] = {Y - LineWidth / 2 - CaptionGap - Descent(Size),
                                 Y + LineWidth / 2 + CaptionGap + Ascent(Size)};
    // The right edge, spacing included, of the last caption in each row. Minus infinity lets the
    // first caption take either row.
    double RowEnd[2] = {-std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
    for (std::size_t S = 0; S < Lane.Stations.size(); ++S) {
      const TPlacedStation& Station = P.Stations[FirstStation + S];
      const std::string& Caption = Lane.Stations[S].Caption;
      if (Caption.empty())
        continue;
      const double Left = Station.X - StationRadius;
      // Captions take turns above and below the line: leave the station after next its room.
      double Right = Limit;
      if (S + 2 < Lane.Stations.size())
        Right =
            std::min(Right, P.Stations[FirstStation + S + 2].X - StationRadius - CaptionSpacing);
      // The row above is preferred. A caption that starts before both rows end is dropped rather
      // than drawn over another.
      int Row = -1;
      for (int R = 0; R < 2 && Row < 0; ++R)
        if (Left >= RowEnd[R])
          Row = R;
      if (Row < 0)
        continue;
      // Long captions are measured only as far as the room could take them.
      const std::string Text = ShortenToWidth(Caption, Right - Left, Width, 0.2 * Size);
      // A stub of a character or two says nothing: leave it to the hover.
      if (Text.empty() || (Text != Caption && CharacterBounds(Text).size() - 1 < 4))
        continue;
      // The row ends at the width actually drawn, which may be the shortened text's.
      RowEnd[Row] = Left + Width(Text) + CaptionSpacing;
      P.Captions.push_back(
          {static_cast<int>(L), static_cast<int>(S), Left, Baselines[Row], Text, Text != Caption});
    }
    FirstStation += Lane.Stations.size();
  }
}

void PlaceTippings(const TPathwaysMap& Map, TMapPlacement& P) {
  for (std::size_t L = 0; L < Map.Lanes.size(); ++L) {
    const std::vector<TMapTipping>& Marks = Map.Lanes[L].Tippings;
    const double Y = P.Lanes[L].Y;
    for (std::size_t M = 0; M < Marks.size(); ++M) {
      // Marks of the same year stand side by side, the current scenario's bar in the middle.
      int Before = 0, Same = 0;
      for (std::size_t O = 0; O < Marks.size(); ++O)
        if (Marks[O].Year == Marks[M].Year) {
          Before += O < M;
          ++Same;
        }
      const bool Current = Marks[M].Scenario == Map.CurrentScenario;
      // The current scenario's bar is 4 px thick and 20 px tall; the others' are 3 px and 16 px.
      const double Thickness = Current ? 4 : 3;
      const double Half = Current ? 10 : 8;
      const double Shift = (Before - (Same - 1) / 2.0) * 4.5;
      P.Tippings.push_back({static_cast<int>(L), static_cast<int>(M),
                            P.XOfYear(Marks[M].Year) + Shift, Y - Half, Y + Half, Thickness,
                            Marks[M].Color});
    }
  }
}

// Each lane's tipping range, a band around its line; a percentile that holds reaches the
// end of the years.
void PlaceRanges(const TPathwaysMap& Map, TMapPlacement& P) {
  const double End = P.XOfYear(Map.LastYear);
  // HoldsThroughout maps to the last year's x, so a range that holds runs to the plot's end.
  auto X = [&](std::int32_t Year) { return Year == HoldsThroughout ? End : P.XOfYear(Year); };
  for (std::size_t L = 0; L < Map.Lanes.size(); ++L) {
    const std::optional<TMapTippingRange>& Range = Map.Lanes[L].Range;
    if (!Range)
      continue;
    const TPlacedLane& Lane = P.Lanes[L];
    // The band stays 3 px inside the lane, between 3 and 9 px each side. A 64 px lane gives 32 - 3
    // = 29, clamped to 9.
    const double Half = std::clamp((Lane.Bottom - Lane.Top) / 2 - 3, 3.0, 9.0);
    TPlacedRange Placed;
    Placed.Lane = static_cast<int>(L);
    Placed.X1 = X(Range->P10);
    Placed.X2 = X(Range->P90);
    Placed.Y1 = Lane.Y - Half;
    Placed.Y2 = Lane.Y + Half;
    // Without a tick when P50 holds, TickX stays empty.
    if (Range->P50 != HoldsThroughout)
      Placed.TickX = P.XOfYear(Range->P50);
    Placed.Arrow = Range->P90 == HoldsThroughout;
    P.Ranges.push_back(Placed);
  }
}

// The arrows of the scenarios under which a lane's alternative holds: past the lane's end and
// any tipping bar there, one above the other around the line.
void PlaceHolds(const TPathwaysMap& Map, TMapPlacement& P) {
  // This reads P.Tippings, so PlaceTippings must run first.
  for (std::size_t L = 0; L < Map.Lanes.size(); ++L) {
    const TMapLane& Lane = Map.Lanes[L];
    if (Lane.Holds.empty())
      continue;
    const TPlacedLane& Placed = P.Lanes[L];
    const double LaneEnd = P.XOfYear(Lane.Segments.back().To);
    double Start = LaneEnd + LineWidth / 2 + 1;
    // A tipping bar within 12 px of the lane's end pushes the arrows past the bar's right edge.
    for (const TPlacedTipping& Tipping : P.Tippings)
      if (Tipping.Lane == static_cast<int>(L) && std::abs(Tipping.X - LaneEnd) < 12)
        Start = std::max(Start, Tipping.X + Tipping.Thickness / 2);
    Start += 3;
    const double Count = static_cast<double>(Lane.Holds.size());
    // The vertical pitch is at most 14 px and shrinks so every arrow fits in the lane less 8 px.
    // For two arrows in a 64 px lane the pitch is 14, Half 6 and the length 9.6, centred 7 px
    // above and below the line.
    const double Step = std::min(14.0, (Placed.Bottom - Placed.Top - 8) / Count);
    const double Half = std::clamp(Step / 2 - 1, 2.5, 6.0);
    for (std::size_t M = 0; M < Lane.Holds.size(); ++M)
      P.Holds.push_back({static_cast<int>(L), static_cast<int>(M), Start,
                         Placed.Y + (static_cast<double>(M) - (Count - 1) / 2) * Step, Half,
                         1.6 * Half, Lane.Holds[M].Color});
  }
}

// Places the legend in rows that keep within the picture; the height the rows after the first
// take.
double PlaceLegend(const TPathwaysMap& Map, TMapPlacement& P, const TMapTextWidth& TextWidth,
                   double Y) {
  const double Size = P.Style.LegendFontSize;
  const double RowHeight = Size * 1.6;
  const double Top = Y;
  double X = P.PlotLeft;
  auto Add = [&](TPlacedLegendItem::TKind Kind, TColor Color, const std::string& Label) {
    const double LabelWidth = TextWidth(Label, TMapTextRole::Legend);
    // Only an item that is not first in its row wraps, so a label wider than the picture still
    // gets placed, running past the edge.
    if (X > P.PlotLeft && X + 16 + LabelWidth > P.Width - 4) {
      X = P.PlotLeft;
      Y += RowHeight;
    }
    TPlacedLegendItem Item;
    Item.Kind = Kind;
    Item.Color = Color;
    Item.Label = Label;
    // The symbol's centre is 6 px in, the text starts 16 px in, and the next item begins 28 px
    // after the text.
    Item.X = X + 6;
    Item.Y = Y;
    Item.TextX = X + 16;
    Item.Baseline = Y + Ascent(Size) / 2 - 1;
    X = Item.TextX + LabelWidth + 28;
    P.Legend.push_back(std::move(Item));
  };
  Add(TPlacedLegendItem::TKind::Station, clBlack, "Change of measures");
  if (Map.Scenarios.empty()) {
    Add(TPlacedLegendItem::TKind::Tipping, clBlack, "Tipping point");
  } else {
    for (const TMapLegendEntry& Scenario : Map.Scenarios)
      Add(TPlacedLegendItem::TKind::Tipping, Scenario.Color,
          "Tipping point: " + NameOnOneLine(Scenario.Name));
  }
  // The holds and range entries appear only if arrows or bands were placed, so PlaceHolds and
  // PlaceRanges must run before this.
  if (!P.Holds.empty())
    Add(TPlacedLegendItem::TKind::Holds, clBlack, "holds until the last year");
  if (!P.Ranges.empty())
    Add(TPlacedLegendItem::TKind::Range, MapRangeColor,
        "tipping range over " + std::to_string(Map.RangeMembers) + " futures (P10\xE2\x80\x93P90)");
  // Returns 0 when everything fits in one row.
  return Y - Top;
}

} // namespace

double MinimumMapHeight(const TPathwaysMap& Map, const TMapStyle& Style) {
  return Margin +
         static_cast<double>(std::max<std::size_t>(Map.Lanes.size(), 1)) * MinimumBand(Style) +
         BelowLanes(Style);
}

TMapPlacement PlacePathwaysMap(const TPathwaysMap& Map, const TMapStyle& Style,
                               const TMapTextWidth& TextWidth) {
  TMapPlacement P;
  P.Style = Style;
  P.FirstYear = Map.FirstYear;
  P.LastYear = Map.LastYear;
  P.Width = std::max(Style.Width, 320.0);
  P.LineWidth = LineWidth;
  P.StationRadius = StationRadius;

  // The lane names take a column of their own, at most a quarter of the width.
  double NameColumn = 0;
  for (const TMapLane& Lane : Map.Lanes)
    NameColumn = std::max(NameColumn, TextWidth(Lane.Name, TMapTextRole::Lane));
  // Longer lane names are shortened to this column below.
  NameColumn = std::min(NameColumn, P.Width / 4);
  P.PlotLeft = Margin + NameColumn + 20;
  const double LastLabel = TextWidth(std::to_string(Map.LastYear), TMapTextRole::Axis);
  // Half the last year's label (at least 8 px) is kept free, so a label centred on the last tick
  // stays inside. The plot is always at least 1 px wide.
  P.PlotRight = std::max(P.PlotLeft + 1, P.Width - Margin - std::max(LastLabel / 2, 8.0));

  const double LaneCount = static_cast<double>(std::max<std::size_t>(Map.Lanes.size(), 1));
  const double Minimum = MinimumBand(Style);
  double Band = ReportBand;
  // For a height of 600 at default sizes with 4 lanes: (600 - 16 - 71.64) / 4 ≈ 128, clamped to
  // 96. A height too small for the lanes still gets the minimum band, and the picture grows past
  // Style.Height.
  if (Style.Height > 0)
    Band = std::clamp((Style.Height - Margin - BelowLanes(Style)) / LaneCount, Minimum,
                      std::max(Minimum, MaxBand));
  Band = std::max(Band, Minimum);
  P.LanesTop = Margin;
  P.LanesBottom = P.LanesTop + Band * LaneCount;

  auto NameWidth = [&](std::string_view Text) { return TextWidth(Text, TMapTextRole::Lane); };
  for (std::size_t L = 0; L < Map.Lanes.size(); ++L) {
    TPlacedLane Lane;
    Lane.Top = P.LanesTop + Band * static_cast<double>(L);
    Lane.Bottom = Lane.Top + Band;
    Lane.Y = (Lane.Top + Lane.Bottom) / 2;
    Lane.Name = ShortenToWidth(Map.Lanes[L].Name, NameColumn, NameWidth);
    Lane.NameX = Margin;
    Lane.NameBaseline = Lane.Y + Ascent(Style.LaneFontSize) / 2 - 1;
    Lane.Shaded = L % 2 == 1;
    P.Lanes.push_back(std::move(Lane));
  }
  // Segments and stations go into one list each, in lane order, which is what PlaceCaptions'
  // station offset relies on.
  for (std::size_t L = 0; L < Map.Lanes.size(); ++L) {
    const TMapLane& Lane = Map.Lanes[L];
    const double Y = P.Lanes[L].Y;
    for (std::size_t S = 0; S < Lane.Segments.size(); ++S)
      P.Segments.push_back({static_cast<int>(L), static_cast<int>(S),
                            P.XOfYear(Lane.Segments[S].From), P.XOfYear(Lane.Segments[S].To), Y,
                            Lane.Segments[S].Color});
    for (std::size_t S = 0; S < Lane.Stations.size(); ++S)
      P.Stations.push_back(
          {static_cast<int>(L), static_cast<int>(S), P.XOfYear(Lane.Stations[S].Year), Y});
  }
  // The order matters: captions need the stations, arrows need the tipping bars, and the legend
  // needs the arrows and ranges.
  PlaceCaptions(Map, P, TextWidth);
  PlaceRanges(Map, P);
  PlaceTippings(Map, P);
  PlaceHolds(Map, P);

  // Year labels need about twice their own width each.
  const double LabelWidth = std::max(LastLabel, 1.0);
  // For a 1000 px plot and 30 px labels this is 1000 / 66 + 1 = 16, which is then capped at 12.
  const int MaxTicks = static_cast<int>((P.PlotRight - P.PlotLeft) / (2.2 * LabelWidth)) + 1;
  for (const int Year : MapYearTicks(Map.FirstYear, Map.LastYear, std::min(MaxTicks, 12)))
    P.Ticks.push_back({Year, P.XOfYear(Year)});
  P.AxisY = P.LanesBottom + 6;
  P.TickLabelBaseline = P.AxisY + 5 + 4 + Ascent(Style.AxisFontSize);
  const double LegendY =
      P.TickLabelBaseline + Descent(Style.AxisFontSize) + 14 + Style.LegendFontSize * 0.6;
  const double ExtraLegendRows = PlaceLegend(Map, P, TextWidth, LegendY);
  // The height never drops below Style.Height, and grows by the legend rows beyond the first that
  // BelowLanes does not count.
  P.Height = std::max(Style.Height, P.LanesBottom + BelowLanes(Style) + ExtraLegendRows);
  return P;
}

std::string ShortenToWidth(const std::string& Text, double MaxWidth,
                           const std::function<double(std::string_view)>& Width,
                           double NarrowestCharacter) {
  const std::vector<std::size_t> Bounds = CharacterBounds(Text);
  // Hi starts as the number of characters.
  std::size_t Hi = Bounds.size() - 1;
  // When even the narrowest characters could not all fit, Hi is cut to as many as could, and the
  // full text is never measured or returned whole. A negative MaxWidth then gives Hi 0 and an
  // empty result.
  if (NarrowestCharacter > 0 && MaxWidth / NarrowestCharacter < static_cast<double>(Hi))
    Hi = static_cast<std::size_t>(std::max(MaxWidth, 0.0) / NarrowestCharacter);
  else if (Width(Text) <= MaxWidth)
    return Text;
  // The most characters (at least one) that fit with the ellipsis.
  std::size_t Lo = 0;
  // This is a binary search for the longest prefix that fits with the ellipsis; Mid rounds up so
  // that Lo = Mid always advances. If five characters plus the ellipsis fit and six do not, Lo
  // ends at 5.
  while (Lo < Hi) {
    const std::size_t Mid = (Lo + Hi + 1) / 2;
    if (Width(Text.substr(0, Bounds[Mid]) + Ellipsis) <= MaxWidth)
      Lo = Mid;
    else
      Hi = Mid - 1;
  }
  return Lo == 0 ? std::string() : Text.substr(0, Bounds[Lo]) + Ellipsis;
}
