// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuresBuilder.h"
#include "pathways/PathwaysMapSvg.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

struct TParsedSvg {
  pugi::xml_document Document;
  std::vector<pugi::xml_node> Segments, Stations, Captions, Tippings, Holds, Lanes;
};

// Parses the picture and sorts its elements by class; fails on a class attribute found on
// an element of another kind than the class belongs to.
void Parse(const std::string& Svg, TParsedSvg& Parsed) {
  // The check returns from this helper only, not from the calling test, so the caller goes on with
  // whatever was parsed.
  ASSERT_NE(Svg.substr(0, 3), "\xEF\xBB\xBF");
  const pugi::xml_parse_result Result =
      Parsed.Document.load_buffer(Svg.data(), Svg.size(), pugi::parse_default, pugi::encoding_utf8);
  ASSERT_TRUE(Result) << Result.description();
  const pugi::xml_node Root = Parsed.Document.document_element();
  ASSERT_STREQ(Root.name(), "svg");
  EXPECT_STREQ(Root.attribute("xmlns").value(), "http://www.w3.org/2000/svg");
  EXPECT_STRNE(Root.attribute("viewBox").value(), "");
  // The XPath query returns every element with a class attribute in document order. Each vector
  // therefore keeps the order in which the picture writes its elements, and ExpectMatchesLayout
  // relies on that order. Segment and tipping elements may be of any element kind, and unknown
  // classes are ignored.
  for (const pugi::xpath_node& Node : Parsed.Document.select_nodes("//*[@class]")) {
    const pugi::xml_node E = Node.node();
    const std::string Class = E.attribute("class").value();
    const std::string Name = E.name();
    if (Class == "segment")
      Parsed.Segments.push_back(E);
    else if (Class == "station") {
      EXPECT_EQ(Name, "circle");
      Parsed.Stations.push_back(E);
    } else if (Class == "caption") {
      EXPECT_EQ(Name, "text");
      Parsed.Captions.push_back(E);
    } else if (Class == "tipping")
      Parsed.Tippings.push_back(E);
    else if (Class == "holds") {
      EXPECT_EQ(Name, "polygon");
      Parsed.Holds.push_back(E);
    } else if (Class == "lane") {
      EXPECT_EQ(Name, "text");
      Parsed.Lanes.push_back(E);
    }
  }
}

std::string Attribute(const pugi::xml_node& E, const char* Name) {
  const pugi::xml_attribute A = E.attribute(Name);
  // A missing attribute becomes a placeholder that no expected value equals. It fails visibly even
  // where the expected value is empty, such as an empty code.
  return A ? A.value() : "<missing>";
}

// Every segment, station, tipping mark and holds arrow of the layout, in order, with its
// attributes.
void ExpectMatchesLayout(const TPathwaysMap& Map, const TParsedSvg& Svg) {
  // Each cursor runs across all lanes, because the picture lists a kind's elements for the whole
  // map. Lane 0's segments must therefore come before lane 1's, and so on. The ASSERT_LT checks
  // stop before indexing past a parsed list.
  std::size_t Seg = 0, Sta = 0, Tip = 0, Hold = 0;
  for (const TMapLane& Lane : Map.Lanes) {
    for (const TMapSegment& S : Lane.Segments) {
      ASSERT_LT(Seg, Svg.Segments.size());
      const pugi::xml_node E = Svg.Segments[Seg++];
      EXPECT_EQ(Attribute(E, "data-alternative"), std::to_string(Lane.Alternative));
      EXPECT_EQ(Attribute(E, "data-code"), S.Code);
      EXPECT_EQ(Attribute(E, "data-from"), std::to_string(S.From));
      EXPECT_EQ(Attribute(E, "data-to"), std::to_string(S.To));
      EXPECT_EQ(Attribute(E, "stroke"), MapColorHex(S.Color));
    }
    for (const TMapStation& S : Lane.Stations) {
      ASSERT_LT(Sta, Svg.Stations.size());
      EXPECT_EQ(Attribute(Svg.Stations[Sta++], "data-code"), S.Code);
    }
    for (const TMapTipping& T : Lane.Tippings) {
      ASSERT_LT(Tip, Svg.Tippings.size());
      const pugi::xml_node E = Svg.Tippings[Tip++];
      EXPECT_EQ(Attribute(E, "data-alternative"), std::to_string(Lane.Alternative));
      EXPECT_EQ(Attribute(E, "data-scenario"), std::to_string(T.Scenario));
      EXPECT_EQ(Attribute(E, "data-year"), std::to_string(T.Year));
    }
    for (const TMapHolds& H : Lane.Holds) {
      ASSERT_LT(Hold, Svg.Holds.size());
      const pugi::xml_node E = Svg.Holds[Hold++];
      EXPECT_EQ(Attribute(E, "data-alternative"), std::to_string(Lane.Alternative));
      EXPECT_EQ(Attribute(E, "data-scenario"), std::to_string(H.Scenario));
      EXPECT_EQ(Attribute(E, "fill"), MapColorHex(H.Color));
    }
  }
  // These final counts catch elements in the picture that the layout does not have.
  EXPECT_EQ(Hold, Svg.Holds.size());
  EXPECT_EQ(Seg, Svg.Segments.size());
  EXPECT_EQ(Sta, Svg.Stations.size());
  EXPECT_EQ(Tip, Svg.Tippings.size());
  EXPECT_EQ(Svg.Lanes.size(), Map.Lanes.size());
}

} // namespace

TEST(PathwaysMapSvg, ExampleProjectsParseWithTheirAttributes) {
  for (const char* Name : {"river", "urban"}) {
    SCOPED_TRACE(Name);
    TFileError Error;
    const auto P = ReadProjectFile(
        TProjectDocument(), std::string(BRENVOLI_EXAMPLES_DIR) + "/" + Name + ".brenvoli", Error);
    ASSERT_TRUE(P) << Error.Message();
    const TPathwaysMap Map = BuildPathwaysMap(*P);
    TParsedSvg Svg;
    Parse(PathwaysMapSvg(Map), Svg);
    ExpectMatchesLayout(Map, Svg);
    // The urban case tips in its first year: roots only.
    EXPECT_EQ(Svg.Stations.empty(), std::string(Name) == "urban");
    // Each lane's name; each caption placed is one of the stations' short names.
    for (std::size_t L = 0; L < Map.Lanes.size(); ++L)
      EXPECT_EQ(std::string(Svg.Lanes[L].child_value()), Map.Lanes[L].Name);
    // Short names are pooled over all lanes, so a caption only has to match some station's short
    // name, not its own station's.
    std::set<std::string> Shorts;
    for (const TMapLane& Lane : Map.Lanes)
      for (const TMapStation& Station : Lane.Stations)
        Shorts.insert(Station.Caption);
    // One caption for each station drawn.
    EXPECT_EQ(Svg.Captions.size(), Svg.Stations.size());
    for (const pugi::xml_node& Caption : Svg.Captions)
      EXPECT_TRUE(Shorts.count(Caption.child_value())) << Caption.child_value();
  }
}

TEST(PathwaysMapSvg, HandBuiltLayoutWithTwoMarksPerLane) {
  TPathwaysMap Map;
  Map.FirstYear = 2020;
  Map.LastYear = 2100;
  for (int A = 0; A < 2; ++A) {
    TMapLane Lane;
    Lane.Alternative = A;
    // The first name carries XML-special characters. The second carries a control byte, which the
    // check of Lanes[1] expects to vanish while the quotes survive.
    Lane.Name = A == 0 ? "Dikes & <pumps>" : std::string("Odd\x01 \"name\"");
    Lane.LastValidYear = 2060;
    Lane.Segments = {{std::to_string(A + 1), "(A1)", "Root", 2020, 2030, MapRootColor, 0},
                     {std::to_string(A + 1) + "A", "(A1)M0", "D'ike", 2030, 2060, clRed, 10}};
    Lane.Stations = {{1, 2030, std::to_string(A + 1) + "A", "D'ike & co"}};
    // The second lane's second mark tips at 2085 instead of 2060. The fourth tipping element, lane
    // 1's scenario 3 mark, is therefore told apart by its year.
    Lane.Tippings = {{0, 2060, clBlack}, {3, A == 0 ? 2060 : 2085, clBlue}};
    Map.Lanes.push_back(Lane);
  }
  Map.Scenarios = {{0, "Middle", clBlack}, {3, "Wet", clBlue}};
  const std::string Text = PathwaysMapSvg(Map);
  TParsedSvg Svg;
  Parse(Text, Svg);
  ExpectMatchesLayout(Map, Svg);
  // Two lanes with two marks each give 4.
  ASSERT_EQ(Svg.Tippings.size(), 4u);
  EXPECT_EQ(Attribute(Svg.Tippings[3], "data-scenario"), "3");
  EXPECT_EQ(Attribute(Svg.Tippings[3], "data-year"), "2085");
  // child_value returns the unescaped text, so the ampersand and angle brackets must have been
  // escaped on the way out and restored by the parser.
  EXPECT_EQ(std::string(Svg.Lanes[0].child_value()), "Dikes & <pumps>");
  EXPECT_EQ(std::string(Svg.Lanes[1].child_value()), "Odd \"name\"");
  EXPECT_EQ(std::string(Svg.Captions[0].child_value()), "D'ike & co");
  // The legend names the scenarios, and its swatches carry none of the classes above.
  EXPECT_NE(Text.find(">Tipping point: Wet</text>"), std::string::npos);
  EXPECT_NE(Text.find(">Tipping point: Middle</text>"), std::string::npos);
}

TEST(PathwaysMapSvg, HoldingAlternativesHaveAnArrowAndNoTippingElement) {
  TFileError Error;
  auto P = ReadProjectFile(TProjectDocument(),
                           std::string(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli", Error);
  ASSERT_TRUE(P) << Error.Message();
  // Every alternative holds under the low discharge: as the map's own scenario, and as another.
  for (const int Current : {0, 1}) {
    SCOPED_TRACE(Current);
    // The loop runs with scenario 0 once as the current scenario and once as another.
    // SetMapScenarios then fills the options from the project.
    P->Pressures.SetCurrentScenarioIndex(Current);
    TMapOptions Options;
    SetMapScenarios(*P, Options);
    const TPathwaysMap Map = BuildPathwaysMap(*P, Options);
    const std::string Text = PathwaysMapSvg(Map);
    TParsedSvg Svg;
    Parse(Text, Svg);
    ExpectMatchesLayout(Map, Svg);
    // One arrow for each of the three alternatives, all for scenario 0, whichever scenario is
    // current.
    ASSERT_EQ(Svg.Holds.size(), 3u);
    std::set<std::string> Holding;
    for (const pugi::xml_node& E : Svg.Holds) {
      EXPECT_EQ(Attribute(E, "data-scenario"), "0");
      Holding.insert(Attribute(E, "data-alternative"));
      // The arrow's title element has a line that reads "Holds until 2100".
      EXPECT_NE(std::string(E.child_value("title")).find("\nHolds until 2100"), std::string::npos);
    }
    EXPECT_EQ(Holding, (std::set<std::string>{"0", "1", "2"}));
    for (const pugi::xml_node& E : Svg.Tippings)
      EXPECT_NE(Attribute(E, "data-scenario"), "0") << Attribute(E, "data-alternative");
    // The six tipping elements all belong to scenarios other than 0.
    EXPECT_EQ(Svg.Tippings.size(), 6u);
    EXPECT_NE(Text.find(">holds until the last year</text>"), std::string::npos);
  }
}

TEST(PathwaysMapSvg, ColoursAndTextWidths) {
  // 16, 32 and 255 become 10, 20 and ff: two lowercase hex digits per channel after a '#'.
  EXPECT_EQ(MapColorHex(RGBColor(16, 32, 255)), "#1020ff");
  EXPECT_DOUBLE_EQ(EstimatedTextWidth("", 12, false), 0);
  EXPECT_GT(EstimatedTextWidth("WWW", 12, false), EstimatedTextWidth("iii", 12, false));
  // The same word at the same size measures wider with the flag set.
  EXPECT_GT(EstimatedTextWidth("Dike", 12, true), EstimatedTextWidth("Dike", 12, false));
  // One width per character, however many bytes it takes.
  EXPECT_DOUBLE_EQ(EstimatedTextWidth("\xC3\xA9", 10, false),
                   EstimatedTextWidth("\xE2\x82\xAC", 10, false));
}
