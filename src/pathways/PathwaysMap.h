// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ProjectDocument.h"
#include "results/Robustness.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pathways map as plain data: one lane per alternative with the segments, stations and
// tipping marks of the pathways walk, in years. The program's painting and the SVG writer
// both draw it, through the same placement in pixels, so the two never differ.

enum class TMapCaptions { ShortName, Code, LongName, User };

// Captions the user settled in the pathways dialog, parallel lists as the file gets them.
struct TMapUserCaptions {
  std::vector<std::string> Codes;
  std::vector<std::string> Captions;
};

// One scenario's tipping marks: its index in the project, its name and colour, the last
// valid year of each alternative under it, and which alternatives hold under it until the
// last year (those get no tipping mark; missing entries tip).
struct TMapScenarioMarks {
  int Scenario = 0;
  std::string Name;
  TColor Color = clBlack;
  std::vector<int> LastValidYears;
  std::vector<bool> Holds = {};
};

struct TMapSegment {
  std::string Code;
  std::string ShortName;
  std::string LongName; // "Root" for the root
  int From = 0;
  int To = 0;
  TColor Color = 0; // already a display colour
  double CapacityAtStart = 0;
};

// A station starts every segment after the root.
struct TMapStation {
  int Segment = 0;
  int Year = 0;
  std::string Code;
  std::string Caption;
};

struct TMapTipping {
  int Scenario = 0;
  int Year = 0;
  TColor Color = clBlack;
};

// The alternative holds under this scenario until the last year: an arrow past the lane's end.
struct TMapHolds {
  int Scenario = 0;
  TColor Color = clBlack;
};

// Where an alternative tips over the ensemble's futures: the nearest-rank P10, P50 and P90 of
// its tipping years, HoldsThroughout for holds.
struct TMapTippingRange {
  std::int32_t P10 = HoldsThroughout;
  std::int32_t P50 = HoldsThroughout;
  std::int32_t P90 = HoldsThroughout;
};

struct TMapLane {
  int Alternative = 0;
  std::string Name;
  int LastValidYear = 0;
  std::vector<TMapSegment> Segments;
  std::vector<TMapStation> Stations;
  // The current scenario's bar first, then the other scenarios' markers; none for a
  // scenario under which the alternative holds.
  std::vector<TMapTipping> Tippings;
  // The scenarios under which it holds, the current one first.
  std::vector<TMapHolds> Holds;
  // Over the ensemble, when the project has one.
  std::optional<TMapTippingRange> Range;
};

struct TMapLegendEntry {
  int Scenario = 0;
  std::string Name;
  TColor Color = clBlack;
};

struct TPathwaysMap {
  int FirstYear = 0;
  int LastYear = 0;
  // Its bars are drawn heavier than the other scenarios' markers.
  int CurrentScenario = 0;
  std::string CapacityUnits;
  std::vector<TMapLane> Lanes;
  // The scenarios named in the legend; empty when the project has only one.
  std::vector<TMapLegendEntry> Scenarios;
  // The number of futures the lanes' tipping ranges are taken over; 0 without ranges.
  int RangeMembers = 0;
};

// Grey of the root and of combinations without measures.
constexpr TColor MapRootColor = RGBColor(150, 150, 150);

struct TMapOptions {
  TMapCaptions Captions = TMapCaptions::ShortName;
  TMapUserCaptions UserCaptions;
  // The scenario the project is computed with: its bar ends every lane whose alternative
  // tips. Whether an alternative holds under it comes from the project, as the walk does.
  TMapScenarioMarks Current{0, "Scenario", clBlack, {}};
  // The other scenarios, each adding a marker per lane. Empty while a project has one
  // scenario; the several-scenarios work fills it.
  std::vector<TMapScenarioMarks> OtherScenarios;
  // Each alternative's figures over the ensemble, in order; none without an ensemble.
  std::vector<TRobustness> Robustness;
};

// Fills the options' scenarios from the project: its current scenario's bar, and a marker
// per other scenario at each alternative's last valid year under that scenario, or an arrow
// where the alternative holds under it; and with an ensemble, every alternative's figures
// over it for the tipping ranges.
void SetMapScenarios(const TProjectDocument& Project, TMapOptions& Options);

// Builds the map of the project's current scenario.
TPathwaysMap BuildPathwaysMap(const TProjectDocument& Project, const TMapOptions& Options = {});

// Whole-year axis ticks from First to Last, at most MaxCount of them, on a step of 1, 2 or 5
// times a power of ten.
std::vector<int> MapYearTicks(int First, int Last, int MaxCount);

// ---- Placement in pixels, shared by the painting and the SVG writer.

enum class TMapTextRole { Lane, Caption, Axis, Legend };

// Width in pixels of a text in the font of its role.
using TMapTextWidth = std::function<double(std::string_view Text, TMapTextRole Role)>;

struct TMapStyle {
  double Width = 1200;
  // 0: the natural height of a picture for a report; otherwise the lanes share this height.
  double Height = 0;
  double LaneFontSize = 13;
  double CaptionFontSize = 12;
  double AxisFontSize = 12;
  double LegendFontSize = 12;
  double FontSize(TMapTextRole Role) const;
};

struct TPlacedLane {
  double Top = 0;
  double Bottom = 0;
  double Y = 0;     // the line
  std::string Name; // shortened when it does not fit
  double NameX = 0;
  double NameBaseline = 0;
  bool Shaded = false; // every other lane, for the eye to follow
};

struct TPlacedSegment {
  int Lane = 0;
  int Segment = 0;
  double X1 = 0;
  double X2 = 0;
  double Y = 0;
  TColor Color = 0;
};

struct TPlacedStation {
  int Lane = 0;
  int Station = 0;
  double X = 0;
  double Y = 0;
};

// A caption left out for lack of room is not placed.
struct TPlacedCaption {
  int Lane = 0;
  int Station = 0;
  double X = 0;
  double Baseline = 0;
  std::string Text;
  bool Shortened = false;
};

struct TPlacedTipping {
  int Lane = 0;
  int Mark = 0;
  double X = 0;
  double Y1 = 0;
  double Y2 = 0;
  double Thickness = 0;
  TColor Color = clBlack;
};

// An arrow pointing right, its base at X, its tip at X + Length.
struct TPlacedHolds {
  int Lane = 0;
  int Mark = 0;
  double X = 0;
  double Y = 0;
  double Half = 0; // half the base's height
  double Length = 0;
  TColor Color = clBlack;
};

struct TPlacedTick {
  int Year = 0;
  double X = 0;
};

// A lane's tipping range: a band from X1 to X2 around the line, a tick at P50 (none when
// P50 holds), an arrow past X2 when P90 holds.
struct TPlacedRange {
  int Lane = 0;
  double X1 = 0;
  double X2 = 0;
  double Y1 = 0;
  double Y2 = 0;
  std::optional<double> TickX;
  bool Arrow = false;
};

// The range's colours: neutral, pale under the marks.
constexpr TColor MapRangeColor = RGBColor(0xcf, 0xd3, 0xd8);
constexpr TColor MapRangeTickColor = RGBColor(0x6b, 0x70, 0x78);

struct TPlacedLegendItem {
  enum class TKind { Station, Tipping, Holds, Range };
  TKind Kind = TKind::Station;
  TColor Color = clBlack;
  std::string Label;
  double X = 0; // the symbol's centre
  double Y = 0;
  double TextX = 0;
  double Baseline = 0;
};

struct TMapPlacement {
  TMapStyle Style;
  int FirstYear = 0;
  int LastYear = 0;
  double Width = 0;
  double Height = 0;
  double PlotLeft = 0;
  double PlotRight = 0;
  double LanesTop = 0;
  double LanesBottom = 0;
  double AxisY = 0;
  double TickLabelBaseline = 0;
  double LineWidth = 0;
  double StationRadius = 0;
  std::vector<TPlacedLane> Lanes;
  std::vector<TPlacedRange> Ranges;
  std::vector<TPlacedSegment> Segments;
  std::vector<TPlacedStation> Stations;
  std::vector<TPlacedCaption> Captions;
  std::vector<TPlacedTipping> Tippings;
  std::vector<TPlacedHolds> Holds;
  std::vector<TPlacedTick> Ticks;
  std::vector<TPlacedLegendItem> Legend;

  double XOfYear(double Year) const;
};

// The smallest height at which the lanes stay legible.
double MinimumMapHeight(const TPathwaysMap& Map, const TMapStyle& Style);

TMapPlacement PlacePathwaysMap(const TPathwaysMap& Map, const TMapStyle& Style,
                               const TMapTextWidth& TextWidth);

// Cuts Text to fit MaxWidth, ending it with an ellipsis; empty when not even one character
// fits. UTF-8 characters are kept whole. With a NarrowestCharacter width above 0, a text is
// only measured as far as that many characters could fit, which keeps long texts cheap.
std::string ShortenToWidth(const std::string& Text, double MaxWidth,
                           const std::function<double(std::string_view)>& Width,
                           double NarrowestCharacter = 0);
