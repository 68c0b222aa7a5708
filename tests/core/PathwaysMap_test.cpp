// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuresBuilder.h"
#include "pathways/Pathways.h"
#include "pathways/PathwaysMap.h"
#include "results/Tipping.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TStrings = std::vector<std::string>;

// Holds the code and years of one segment. The defaulted == lets whole vectors be compared with
// EXPECT_EQ, and operator<< prints spans such as "1A 2020..2040" in failure messages.
struct TSpan {
  std::string Code;
  int From;
  int To;
  bool operator==(const TSpan&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TSpan& S) {
  return Out << S.Code << " " << S.From << ".." << S.To;
}

std::vector<TSpan> Spans(const TMapLane& Lane) {
  std::vector<TSpan> Result;
  for (const TMapSegment& S : Lane.Segments)
    Result.push_back({S.Code, S.From, S.To});
  return Result;
}

// Alternative 0 already exists in a fresh project, so only later alternatives are added. Measures
// of inner list A go to alternative A. A pressure of 0 is what lets every alternative hold in the
// tests below.
TProjectDocument WithAlternatives(double Pressure,
                                  const std::vector<std::vector<TMeasureValues>>& Alternatives) {
  TProjectDocument P;
  SetFlatPressure(P, Pressure);
  for (std::size_t A = 0; A < Alternatives.size(); ++A) {
    if (A > 0)
      P.Measures.AddAlternative("Alternative " + std::to_string(A));
    for (const TMeasureValues& M : Alternatives[A])
      AddMeasure(P.Measures, static_cast<int>(A), M);
  }
  return P;
}

// Collects the "element" children of the file's "pathways" node, in file order. Element 0 is the
// root.
std::vector<const TXmlElement*> FileElements(const TXmlDocument& XML) {
  std::vector<const TXmlElement*> Elements;
  for (const TXmlElement& E : XML.Find("pathways")->Children)
    if (E.Name == "element")
      Elements.push_back(&E);
  return Elements;
}

// Collects the texts of every "tippingtimevalue0" child in order. The callers use the first and
// the last.
TStrings TippingTimes(const TXmlElement& Element) {
  TStrings Texts;
  for (const TXmlElement& Child : Element.Children)
    if (Child.Name == "tippingtimevalue0")
      Texts.push_back(Child.Text);
  return Texts;
}

// The combination segments, lane after lane, are the file's elements after the root: the
// same code, ending at the element's tipping value, starting at the tipping value the walk
// gave the element written before it.
void ExpectSameAsPathwaysFile(const TProjectDocument& P) {
  TCodeList List;
  FillCodeList(P, List);
  // A fixed seed keeps the file's colours repeatable. Only codes and years are compared here.
  TRandomColorGenerator Colors(1);
  const TXmlDocument XML = BuildPathwaysDocument(P, List.Codes, List.Codes, Colors);
  const auto Elements = FileElements(XML);
  const TPathwaysMap Map = BuildPathwaysMap(P);
  ASSERT_EQ(Map.Lanes.size(), static_cast<std::size_t>(P.Measures.AlternativesCount()));
  // E starts at 1 to skip the file's root element. It then advances once per non-root segment
  // across all lanes, so at the end it must equal the element count exactly.
  std::size_t E = 1;
  for (std::size_t L = 0; L < Map.Lanes.size(); ++L) {
    const TMapLane& Lane = Map.Lanes[L];
    SCOPED_TRACE(Lane.Name);
    EXPECT_EQ(Lane.LastValidYear, GetLastValidYearForPathways(P, static_cast<int>(L)));
    EXPECT_EQ(Lane.Segments.front().From, P.FirstYear());
    EXPECT_EQ(Lane.Segments.back().To, Lane.LastValidYear);
    for (std::size_t S = 1; S < Lane.Segments.size(); ++S, ++E) {
      ASSERT_LT(E, Elements.size());
      const TMapSegment& Segment = Lane.Segments[S];
      EXPECT_EQ(Elements[E]->Find("caption")->Text, Segment.Code);
      EXPECT_EQ(TippingTimes(*Elements[E]).front(), std::to_string(Segment.To));
      EXPECT_EQ(TippingTimes(*Elements[E - 1]).back(), std::to_string(Segment.From));
      EXPECT_EQ(Lane.Segments[S - 1].To, Segment.From);
    }
  }
  EXPECT_EQ(E, Elements.size());
}

} // namespace

// Codes are the alternative's number followed by a letter per measure in the combination, as in
// the cases below.
TEST(PathwaysMapLayout, SegmentsFollowThePathwaysWalk) {
  struct TCase {
    const char* Name;
    double Pressure;
    std::vector<std::vector<TMeasureValues>> Alternatives;
    std::vector<std::vector<TSpan>> Expected;
  };
  // The first case traces as follows. Dike begins in the first year, but the root still spans
  // 2019..2020. "1A" runs until Pump joins in 2040, and "1AB" ends at the last valid year, 2050.
  const TCase Cases[] = {
      {"measure 0 from the first year, measure 1 from 2040, last valid year 2050",
       0,
       {{{"Dike", 2019, 2050, 10}, {"Pump", 2040, 2100, 10}}},
       {{{"1", 2019, 2020}, {"1A", 2020, 2040}, {"1AB", 2040, 2050}}}},
      {"a combination that comes back",
       0,
       {{{"Dike", 2019, 2100, 10}, {"Pump", 2040, 2050, 0}}},
       {{{"1", 2019, 2020}, {"1A", 2020, 2040}, {"1AB", 2040, 2051}, {"1A", 2051, 2099}}}},
      {"back to the root code",
       0,
       {{{"Study", 2019, 2030, 0}}},
       {{{"1", 2019, 2020}, {"1A", 2020, 2031}, {"1", 2031, 2099}}}},
      {"three alternatives, the last without measures",
       0,
       {{{"Dike", 2025, 2100, 10}}, {{"Pump", 2019, 2100, 1}, {"Dune", 2070, 2080, 1}}, {}},
       {{{"1", 2019, 2025}, {"1A", 2025, 2099}},
        {{"2", 2019, 2020}, {"2A", 2020, 2070}, {"2AB", 2070, 2080}},
        {{"3", 2019, 2099}}}},
      {"tipping in the first year: zero-year roots",
       5,
       {{{"Dike", 2030, 2100, 10}}, {}},
       {{{"1", 2019, 2019}}, {{"2", 2019, 2019}}}},
      {"a combination starting in the last valid year lasts zero years",
       0,
       {{{"Dike", 2019, 2100, 10}, {"Late", 2099, 2100, 1}}},
       {{{"1", 2019, 2020}, {"1A", 2020, 2099}, {"1AB", 2099, 2099}}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TProjectDocument P = WithAlternatives(C.Pressure, C.Alternatives);
    const TPathwaysMap Map = BuildPathwaysMap(P);
    ASSERT_EQ(Map.Lanes.size(), C.Expected.size());
    for (std::size_t L = 0; L < Map.Lanes.size(); ++L) {
      EXPECT_EQ(Spans(Map.Lanes[L]), C.Expected[L]);
      // A station starts every segment after the root; the bar stands at the last valid year.
      const TMapLane& Lane = Map.Lanes[L];
      // Each station belongs to segment S + 1 and shares that segment's start year and code. The
      // root has no station.
      ASSERT_EQ(Lane.Stations.size(), Lane.Segments.size() - 1);
      for (std::size_t S = 0; S < Lane.Stations.size(); ++S) {
        EXPECT_EQ(Lane.Stations[S].Segment, static_cast<int>(S + 1));
        EXPECT_EQ(Lane.Stations[S].Year, Lane.Segments[S + 1].From);
        EXPECT_EQ(Lane.Stations[S].Code, Lane.Segments[S + 1].Code);
      }
      // Without pressure every alternative holds: an arrow at the lane's end, no bar.
      if (C.Pressure == 0) {
        EXPECT_TRUE(Lane.Tippings.empty());
        ASSERT_EQ(Lane.Holds.size(), 1u);
        EXPECT_EQ(Lane.Holds[0].Scenario, 0);
        continue;
      }
      // With pressure, there is exactly one tipping bar for the map's own scenario. It stands at
      // the last valid year, which is also the end of the last span.
      EXPECT_TRUE(Lane.Holds.empty());
      ASSERT_EQ(Lane.Tippings.size(), 1u);
      EXPECT_EQ(Lane.Tippings[0].Scenario, 0);
      EXPECT_EQ(Lane.Tippings[0].Year, Lane.LastValidYear);
      EXPECT_EQ(Lane.Tippings[0].Year, C.Expected[L].back().To);
    }
    // Every case is also checked against the pathways file built from the same project.
    ExpectSameAsPathwaysFile(P);
  }
}

TEST(PathwaysMapLayout, ExampleProjectsAgreeWithTheirPathwaysFiles) {
  for (const char* Name : {"river", "urban"}) {
    SCOPED_TRACE(Name);
    TFileError Error;
    const auto P = ReadProjectFile(
        TProjectDocument(), std::string(BRENVOLI_EXAMPLES_DIR) + "/" + Name + ".brenvoli", Error);
    ASSERT_TRUE(P) << Error.Message();
    ExpectSameAsPathwaysFile(*P);
    const TPathwaysMap Map = BuildPathwaysMap(*P);
    EXPECT_EQ(Map.Lanes[0].Name, P->Measures.AlternativeName(0));
    EXPECT_EQ(Map.FirstYear, P->FirstYear());
    EXPECT_EQ(Map.LastYear, P->LastYear());
  }
}

// The spans trace as follows. Old runs from 2019, so "1A" starts at 2020. New and Tie both begin
// in 2030, giving "1ABC". Tie ends in 2040, so "1AB" starts at 2041. Face joins in 2070, giving
// "1ABD" until 2099.
TEST(PathwaysMapLayout, SegmentColoursAndCapacity) {
  TProjectDocument P = WithAlternatives(0, {});
  TAlternatives& A = P.Measures;
  AddMeasure(A, 0, {.Caption = "Old", .Begin = 2019, .End = 2100, .Capacity = 5})
      .SetMeasureColor(clRed);
  AddMeasure(A, 0, {.Caption = "New", .Begin = 2030, .End = 2100, .Capacity = 5})
      .SetMeasureColor(clLime);
  // Begins in the same year as "New" and comes later in the list: it wins the tie.
  AddMeasure(A, 0, {.Caption = "Tie", .Begin = 2030, .End = 2040, .Capacity = 0})
      .SetMeasureColor(clBlue);
  // A theme colour is drawn from the fixed table, inactive measures name and colour too.
  AddMeasure(A, 0, {.Caption = "Face", .Begin = 2070, .End = 2100, .Capacity = 5, .Active = false})
      .SetMeasureColor(*TryXMLTextToColor("clBtnFace"));
  const TMapLane Lane = BuildPathwaysMap(P).Lanes[0];
  ASSERT_EQ(Spans(Lane), (std::vector<TSpan>{{"1", 2019, 2020},
                                             {"1A", 2020, 2030},
                                             {"1ABC", 2030, 2041},
                                             {"1AB", 2041, 2070},
                                             {"1ABD", 2070, 2099}}));
  // The colours follow from the measures. "1A" takes Old's red. "1ABC" takes Tie's blue, from the
  // tie. "1AB" takes New's lime, the latest measure begun. "1ABD" takes Face's colour passed
  // through DisplayColor.
  const TColor Expected[] = {MapRootColor, clRed, clBlue, clLime,
                             DisplayColor(*TryXMLTextToColor("clBtnFace"))};
  // Capacity at each segment's start: Old's 5 is already there in the root, and 5 + 5 + 0 = 10
  // from 2030 on.
  const double Capacities[] = {5, 5, 10, 10, 10};
  for (std::size_t S = 0; S < Lane.Segments.size(); ++S) {
    SCOPED_TRACE(Lane.Segments[S].Code);
    EXPECT_EQ(Lane.Segments[S].Color, Expected[S]);
    EXPECT_EQ(Lane.Segments[S].CapacityAtStart, Capacities[S]);
  }
  // DisplayColor turns the theme colour into a different value.
  EXPECT_NE(Expected[4], *TryXMLTextToColor("clBtnFace"));
  EXPECT_EQ(Lane.Segments[0].LongName, "Root");
  // The long name joins the captions of the combination's measures with '+'.
  EXPECT_EQ(Lane.Segments[2].LongName, "Old+New+Tie");

  // A combination without measures is grey like the root.
  const TProjectDocument Study = WithAlternatives(0, {{{"Study", 2019, 2030, 0}}});
  // Study has no capacity and ends in 2030, so the lane falls back to "1", which gets the root's
  // colour.
  EXPECT_EQ(BuildPathwaysMap(Study).Lanes[0].Segments.back().Color, MapRootColor);
}

TEST(PathwaysMapLayout, RootOfAnAlternativeWithoutMeasures) {
  TProjectDocument P = WithAlternatives(0, {});
  P.Measures.SetAlternativeName(0, "Do nothing");
  const TMapLane Lane = BuildPathwaysMap(P).Lanes[0];
  EXPECT_EQ(Lane.Name, "Do nothing");
  EXPECT_EQ(Spans(Lane), (std::vector<TSpan>{{"1", 2019, 2099}}));
  // The root's short name is the alternative's number in parentheses.
  EXPECT_EQ(Lane.Segments[0].ShortName, "(A1)");
  EXPECT_EQ(Lane.Segments[0].Color, MapRootColor);
  EXPECT_TRUE(Lane.Stations.empty());
  // Nothing presses on it: it holds.
  EXPECT_TRUE(Lane.Tippings.empty());
  ASSERT_EQ(Lane.Holds.size(), 1u);
}

TEST(PathwaysMapLayout, CaptionChoices) {
  const TProjectDocument P = WithAlternatives(
      0, {{{"Dike", 2019, 2050, 10}, {"Pump", 2040, 2100, 10}}, {{"Study", 2019, 2030, 0}}});
  auto Captions = [&](const TMapOptions& Options) {
    TStrings Result;
    for (const TMapLane& Lane : BuildPathwaysMap(P, Options).Lanes)
      for (const TMapStation& Station : Lane.Stations)
        Result.push_back(Station.Caption);
    return Result;
  };
  TMapOptions Options;
  // Stations are 1A, 1AB, 2A and then the return to 2. The default captions are short names.
  EXPECT_EQ(Captions(Options), (TStrings{"(A1)M0", "(A1)M0+M1", "(A2)M0", "(A2)"}));
  Options.Captions = TMapCaptions::Code;
  EXPECT_EQ(Captions(Options), (TStrings{"1A", "1AB", "2A", "2"}));
  // Back to no measures there is no long name: the short name stands in.
  Options.Captions = TMapCaptions::LongName;
  EXPECT_EQ(Captions(Options), (TStrings{"Dike", "Dike+Pump", "Study", "(A2)"}));
  // User captions by code as the pathways file takes them: the first match in any letter
  // case; the short name where none matches.
  Options.Captions = TMapCaptions::User;
  // The first list holds codes and the second the captions at the same index. "1A" matches "1a"
  // before "1A", so it gets "first". "2A" matches an empty caption, which is kept as it is. "1AB"
  // and "2" match nothing and fall back to their short names. "1" never shows, because the root
  // has no station.
  Options.UserCaptions = {{"1", "1a", "1A", "2A"}, {"root", "first", "second", ""}};
  EXPECT_EQ(Captions(Options), (TStrings{"first", "(A1)M0+M1", "", "(A2)"}));
}

TEST(PathwaysMapLayout, OtherScenariosAddMarkersAndALegend) {
  const TProjectDocument P = WithAlternatives(0, {{{"Dike", 2019, 2100, 10}}, {}});
  TMapOptions Options;
  EXPECT_TRUE(BuildPathwaysMap(P, Options).Scenarios.empty());
  // The per-lane years are lane 0's, then lane 1's. Lane 1 has no measures, so it tips in 2060
  // under Dry and in 2099 under Extreme.
  Options.Current = {1, "Wet", clBlack, {}};
  Options.OtherScenarios = {{0, "Dry", clBlue, {2080, 2060}}, {2, "Extreme", clRed, {2040, 2099}}};
  const TPathwaysMap Map = BuildPathwaysMap(P, Options);
  // The current scenario comes first, followed by the others in the order given.
  ASSERT_EQ(Map.Scenarios.size(), 3u);
  EXPECT_EQ(Map.Scenarios[0].Name, "Wet");
  EXPECT_EQ(Map.Scenarios[2].Color, clRed);
  // Without pressure the alternative holds under the current scenario: an arrow, no bar.
  const TMapLane& Lane = Map.Lanes[1];
  ASSERT_EQ(Lane.Holds.size(), 1u);
  EXPECT_EQ(Lane.Holds[0].Scenario, 1);
  ASSERT_EQ(Lane.Tippings.size(), 2u);
  EXPECT_EQ(Lane.Tippings[0].Scenario, 0);
  EXPECT_EQ(Lane.Tippings[0].Year, 2060);
  EXPECT_EQ(Lane.Tippings[1].Year, 2099);
  EXPECT_EQ(Lane.Tippings[1].Color, clRed);
}

TEST(PathwaysMapLayout, AnArrowWhereTheTippingTableSaysHoldsAndAMarkElsewhere) {
  for (const char* Name : {"river", "river-scenarios", "urban"}) {
    TFileError Error;
    const auto Read = ReadProjectFile(
        TProjectDocument(), std::string(BRENVOLI_EXAMPLES_DIR) + "/" + Name + ".brenvoli", Error);
    ASSERT_TRUE(Read) << Error.Message();
    // Each scenario in turn the map's own.
    for (int K = 0; K < Read->Pressures.ScenarioCount(); ++K) {
      SCOPED_TRACE(std::string(Name) + " scenario " + std::to_string(K));
      TProjectDocument P = *Read;
      P.Pressures.SetCurrentScenarioIndex(K);
      TMapOptions Options;
      SetMapScenarios(P, Options);
      const TPathwaysMap Map = BuildPathwaysMap(P, Options);
      const TTippingTable Table = BuildTippingTable(P);
      bool AnyHolds = false;
      for (std::size_t L = 0; L < Map.Lanes.size(); ++L) {
        const TMapLane& Lane = Map.Lanes[L];
        for (int S = 0; S < P.Pressures.ScenarioCount(); ++S) {
          // A year of zero in the tipping table means the alternative holds under that scenario.
          // Each scenario then gives a lane exactly one mark: an arrow if it holds, a bar if it
          // does not.
          const bool Holds = !Table.Years[L][static_cast<std::size_t>(S)];
          AnyHolds |= Holds;
          const auto Of = [S](const auto& Mark) { return Mark.Scenario == S; };
          EXPECT_EQ(std::count_if(Lane.Holds.begin(), Lane.Holds.end(), Of), Holds ? 1 : 0)
              << Lane.Name << " " << S;
          EXPECT_EQ(std::count_if(Lane.Tippings.begin(), Lane.Tippings.end(), Of), Holds ? 0 : 1)
              << Lane.Name << " " << S;
        }
        // The map's own scenario comes first among the marks of its kind.
        const bool OwnHolds = !Table.Years[L][static_cast<std::size_t>(K)];
        EXPECT_EQ(OwnHolds ? Lane.Holds.at(0).Scenario : Lane.Tippings.at(0).Scenario, K);
        // The lane itself is the walk's, whether the alternative holds or not.
        EXPECT_EQ(Lane.Segments.back().To, GetLastValidYearForPathways(P, static_cast<int>(L)));
      }
      // Under the low discharge every alternative of the river holds.
      if (std::string(Name) == "river-scenarios") {
        EXPECT_TRUE(AnyHolds);
      }
    }
  }
}

TEST(PathwaysMapPlacement, HoldsArrowsStandPastTheLaneEndOneAboveTheOther) {
  // The first holds under every scenario; the second tips in the last year under the map's
  // scenario and the dry one (bars at 2099 side by side) and holds under the wet one.
  const TProjectDocument P =
      WithAlternatives(5, {{{"Dike", 2019, 2100, 10}}, {{"Wall", 2019, 2099, 10}}});
  TMapOptions Options;
  // The flags are per lane. As the counts below show, true marks a lane that holds under that
  // scenario.
  Options.OtherScenarios = {{1, "Dry", clBlue, {2099, 2099}, {true, false}},
                            {2, "Wet", clRed, {2099, 2099}, {true, true}}};
  const TPathwaysMap Map = BuildPathwaysMap(P, Options);
  ASSERT_EQ(Map.Lanes[0].Holds.size(), 3u);
  EXPECT_TRUE(Map.Lanes[0].Tippings.empty());
  EXPECT_EQ(Map.Lanes[0].Holds[2].Color, clRed);
  ASSERT_EQ(Map.Lanes[1].Tippings.size(), 2u);
  ASSERT_EQ(Map.Lanes[1].Holds.size(), 1u);

  const auto Width = [](std::string_view Text, TMapTextRole) {
    return 6.0 * static_cast<double>(Text.size());
  };
  // A height of 0 and a fixed height must both keep the arrows inside their lanes.
  for (const double Height : {0.0, 400.0}) {
    SCOPED_TRACE(Height);
    const TMapPlacement Placed = PlacePathwaysMap(Map, {.Width = 700, .Height = Height}, Width);
    // Lane 0 has three arrows and lane 1 has one.
    ASSERT_EQ(Placed.Holds.size(), 4u);
    std::vector<double> Ys;
    for (const TPlacedHolds& Arrow : Placed.Holds) {
      const TPlacedLane& Lane = Placed.Lanes[static_cast<std::size_t>(Arrow.Lane)];
      // Past the lane's rounded end and any bar there, within the lane and the picture.
      EXPECT_GT(Arrow.X, Placed.XOfYear(2099) + Placed.LineWidth / 2);
      for (const TPlacedTipping& Bar : Placed.Tippings)
        if (Bar.Lane == Arrow.Lane) {
          EXPECT_GT(Arrow.X, Bar.X + Bar.Thickness / 2);
        }
      EXPECT_LE(Arrow.X + Arrow.Length, Placed.Width);
      EXPECT_GE(Arrow.Y - Arrow.Half, Lane.Top);
      EXPECT_LE(Arrow.Y + Arrow.Half, Lane.Bottom);
      if (Arrow.Lane == 0) {
        Ys.push_back(Arrow.Y);
      }
    }
    // One above the other, apart, around the line.
    ASSERT_EQ(Ys.size(), 3u);
    // Each arrow is at least 2 × Half tall, so this spacing keeps them from overlapping. The
    // middle one sits on the lane's line.
    EXPECT_GE(Ys[1] - Ys[0], 2 * Placed.Holds[0].Half);
    EXPECT_GE(Ys[2] - Ys[1], 2 * Placed.Holds[0].Half);
    EXPECT_DOUBLE_EQ(Ys[1], Placed.Lanes[0].Y);
    // The legend says once what an arrow means.
    EXPECT_EQ(Placed.Legend.back().Kind, TPlacedLegendItem::TKind::Holds);
    EXPECT_EQ(Placed.Legend.back().Label, "holds until the last year");
  }
  // A map where everything tips has no arrow in its legend.
  const TMapPlacement Tipping =
      PlacePathwaysMap(BuildPathwaysMap(WithAlternatives(5, {{}})), {}, Width);
  EXPECT_TRUE(Tipping.Holds.empty());
  for (const TPlacedLegendItem& Item : Tipping.Legend)
    EXPECT_NE(Item.Kind, TPlacedLegendItem::TKind::Holds);
}

TEST(PathwaysMapPlacement, ScenarioNamesInTheLegendStayOnOneLine) {
  const TProjectDocument P = WithAlternatives(5, {});
  TMapOptions Options;
  Options.Current.Name = "High\r\nextreme";
  Options.OtherScenarios = {{1, "Low\nflat\rdry", clBlue, {2050}}};
  const TMapPlacement Placed =
      PlacePathwaysMap(BuildPathwaysMap(P, Options), {}, [](std::string_view Text, TMapTextRole) {
        return 6.0 * static_cast<double>(Text.size());
      });
  // The legend lists the change of measures first, then one item per scenario. There is no arrow
  // item, because everything tips.
  ASSERT_EQ(Placed.Legend.size(), 3u);
  EXPECT_EQ(Placed.Legend[1].Label, "Tipping point: High extreme");
  EXPECT_EQ(Placed.Legend[2].Label, "Tipping point: Low flat dry");
}

TEST(PathwaysMapLayout, YearTicks) {
  // MaxCount caps the number of ticks. Ticks are multiples of the step and lie within First..Last.
  const struct {
    int First, Last, MaxCount;
    std::vector<int> Expected;
  } Cases[] = {
      {2020, 2100, 10, {2020, 2030, 2040, 2050, 2060, 2070, 2080, 2090, 2100}},
      {2019, 2100, 5, {2020, 2040, 2060, 2080, 2100}},
      {2019, 2024, 10, {2019, 2020, 2021, 2022, 2023, 2024}},
      {2019, 2024, 3, {2020, 2022, 2024}},
      {1, 9999, 4, {2000, 4000, 6000, 8000}},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(MapYearTicks(C.First, C.Last, C.MaxCount), C.Expected)
        << C.First << " " << C.MaxCount;
}

TEST(PathwaysMapPlacement, CaptionsNeverOverlapAndStayInside) {
  // Many combinations close together with long captions.
  TProjectDocument P = WithAlternatives(0, {});
  // Twelve measures begin every 3 years, from 2022 to 2055, so stations stand close together.
  for (int I = 0; I < 12; ++I)
    AddMeasure(P.Measures, 0,
               {.Caption = "A rather long measure name " + std::to_string(I),
                .Begin = 2022 + 3 * I,
                .End = 2100,
                .Capacity = 1});
  P.Measures.AddAlternative("Second");
  AddMeasure(P.Measures, 1, {.Caption = "\xC3\xA9tang", .Begin = 2050, .End = 2100, .Capacity = 1});
  TMapOptions Options;
  Options.Captions = TMapCaptions::LongName;
  const TPathwaysMap Map = BuildPathwaysMap(P, Options);
  const auto Width = [](std::string_view Text, TMapTextRole) {
    return 7.0 * static_cast<double>(Text.size());
  };
  for (const double MapWidth : {800.0, 1600.0}) {
    SCOPED_TRACE(MapWidth);
    const TMapPlacement Placed = PlacePathwaysMap(Map, {.Width = MapWidth, .Height = 600}, Width);
    // Lane 0 has a root plus 12 segments, and lane 1 a root plus 1, giving 15. The 13 stations are
    // the non-root segments.
    EXPECT_EQ(Placed.Segments.size(), 15u);
    EXPECT_EQ(Placed.Stations.size(), 13u);
    // Without pressure both hold.
    EXPECT_EQ(Placed.Tippings.size(), 0u);
    EXPECT_EQ(Placed.Holds.size(), 2u);
    EXPECT_GE(Placed.Height, 600);
    bool SomeShortened = false;
    for (std::size_t I = 0; I < Placed.Captions.size(); ++I) {
      const TPlacedCaption& A = Placed.Captions[I];
      const TMapStation& Station = Map.Lanes[A.Lane].Stations[A.Station];
      // A caption is marked shortened exactly when its text differs from the station's caption.
      EXPECT_EQ(A.Shortened, A.Text != Station.Caption);
      SomeShortened |= A.Shortened;
      EXPECT_LE(A.X + Width(A.Text, TMapTextRole::Caption), Placed.Width);
      for (std::size_t J = I + 1; J < Placed.Captions.size(); ++J) {
        const TPlacedCaption& B = Placed.Captions[J];
        // Only captions in the same lane on the same baseline can collide, so only those pairs are
        // tested for a gap.
        if (A.Lane != B.Lane || A.Baseline != B.Baseline)
          continue;
        const bool Apart = A.X + Width(A.Text, TMapTextRole::Caption) <= B.X ||
                           B.X + Width(B.Text, TMapTextRole::Caption) <= A.X;
        EXPECT_TRUE(Apart) << A.Text << " / " << B.Text;
      }
    }
    EXPECT_TRUE(SomeShortened);
    // Lanes in list order, top to bottom, within the picture; the axis below them.
    EXPECT_LT(Placed.Lanes[0].Y, Placed.Lanes[1].Y);
    EXPECT_GT(Placed.AxisY, Placed.Lanes[1].Bottom - 1);
    EXPECT_LT(Placed.Legend.back().Y, Placed.Height);
    // The plot area spans the years 2019 to 2100.
    EXPECT_DOUBLE_EQ(Placed.XOfYear(2019), Placed.PlotLeft);
    EXPECT_DOUBLE_EQ(Placed.XOfYear(2100), Placed.PlotRight);
  }
}

TEST(PathwaysMapPlacement, SameYearMarksStandSideBySide) {
  // Its capacity ends with 2099: it tips in the last year, its bar stands at 2099.
  const TProjectDocument P = WithAlternatives(5, {{{"Dike", 2019, 2099, 10}}});
  TMapOptions Options;
  // The map's own scenario and Dry both tip in 2099, and Wet tips in 2050.
  Options.OtherScenarios = {{1, "Dry", clBlue, {2099}}, {2, "Wet", clRed, {2050}}};
  const TPathwaysMap Map = BuildPathwaysMap(P, Options);
  const TMapPlacement Placed = PlacePathwaysMap(Map, {}, [](std::string_view Text, TMapTextRole) {
    return 6.0 * static_cast<double>(Text.size());
  });
  ASSERT_EQ(Placed.Tippings.size(), 3u);
  // Two bars in the same year are pushed apart but stay within 5 units of that year's x. The lone
  // 2050 bar stands exactly at its year.
  EXPECT_NE(Placed.Tippings[0].X, Placed.Tippings[1].X);
  EXPECT_NEAR(Placed.Tippings[0].X, Placed.XOfYear(2099), 5);
  EXPECT_NEAR(Placed.Tippings[1].X, Placed.XOfYear(2099), 5);
  EXPECT_DOUBLE_EQ(Placed.Tippings[2].X, Placed.XOfYear(2050));
  // The legend names each scenario.
  ASSERT_EQ(Placed.Legend.size(), 4u);
  EXPECT_EQ(Placed.Legend[3].Label, "Tipping point: Wet");
}

TEST(PathwaysMapPlacement, LegendWrapsWithinThePicture) {
  const TProjectDocument P = WithAlternatives(0, {});
  TMapOptions Options;
  for (int S = 1; S <= 6; ++S)
    Options.OtherScenarios.push_back(
        {S, "A future with a rather long name " + std::to_string(S), clBlue, {2050}});
  const TPathwaysMap Map = BuildPathwaysMap(P, Options);
  const auto Width = [](std::string_view Text, TMapTextRole) {
    return 6.0 * static_cast<double>(Text.size());
  };
  // One is the same project without the other scenarios. Its height is the baseline for the
  // wrapping check.
  const TMapPlacement One = PlacePathwaysMap(BuildPathwaysMap(P, {}), {.Width = 600}, Width);
  const TMapPlacement Placed = PlacePathwaysMap(Map, {.Width = 600}, Width);
  // The change of measures, seven scenarios, and the arrow of the current one, which holds.
  ASSERT_EQ(Placed.Legend.size(), 9u);
  for (const TPlacedLegendItem& Item : Placed.Legend) {
    // Each label must end within the picture's width and stand above its bottom.
    EXPECT_LE(Item.TextX + Width(Item.Label, TMapTextRole::Legend), Placed.Width) << Item.Label;
    EXPECT_LT(Item.Baseline, Placed.Height) << Item.Label;
  }
  // The rows below the first make the picture taller.
  EXPECT_GT(Placed.Legend.back().Y, Placed.Legend.front().Y);
  EXPECT_GT(Placed.Height, One.Height);
}

TEST(PathwaysMapPlacement, ShortenKeepsCharactersWhole) {
  // Counts one unit per UTF-8 character by skipping continuation bytes, the ones whose two top
  // bits are 10.
  const auto Width = [](std::string_view Text) {
    double W = 0;
    for (const char C : Text)
      W += (static_cast<unsigned char>(C) & 0xC0) != 0x80 ? 1 : 0;
    return W;
  };
  EXPECT_EQ(ShortenToWidth("short", 5, Width), "short");
  // With one unit per character, room 3 keeps two whole characters plus the appended three-byte
  // ending, and no character is split.
  EXPECT_EQ(ShortenToWidth("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, Width),
            "\xC3\xA9\xC3\xA9\xE2\x80\xA6");
  // Even one character plus the ending needs 2 units, more than 1.5, so nothing is left.
  EXPECT_EQ(ShortenToWidth("abcdef", 1.5, Width), "");
  // Measured no further than the room could hold: the same result, fewer characters measured.
  std::size_t Longest = 0;
  // Records the longest text ever measured, to show that the 500 characters are never measured
  // whole.
  const auto Counting = [&](std::string_view Text) {
    Longest = std::max(Longest, Text.size());
    return Width(Text);
  };
  const std::string Long(500, 'x');
  EXPECT_EQ(ShortenToWidth(Long, 6, Counting, 1), "xxxxx\xE2\x80\xA6");
  EXPECT_LE(Longest, 10u);
  EXPECT_EQ(ShortenToWidth("short", 5, Counting, 1), "short");
}
