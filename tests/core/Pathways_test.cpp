// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuresBuilder.h"
#include "pathways/Pathways.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TStrings = std::vector<std::string>;

// Case 2019..2100 with the pressure 0 in every year.
TProjectDocument NoPressure() {
  TProjectDocument P;
  // The default document's pressure is above 0 in 2019, which would end every pathway in its first
  // year; a flat 0 keeps pathways valid until capacity changes or the case ends.
  SetFlatPressure(P, 0);
  return P;
}

// Measure 0 from 2019 to 2050 and measure 1 from 2040 on, both with capacity 10.
TProjectDocument TwoDikes() {
  TProjectDocument P = NoPressure();
  // Both measures go to alternative 0 and overlap from 2040 to 2050, which gives the code rows
  // "1", "1A" (from 2020) and "1AB" (from 2040); the capacity falls in 2051, so the last valid
  // year is 2050.
  AddMeasure(P.Measures, 0, {.Caption = "Dike", .Begin = 2019, .End = 2050, .Capacity = 10});
  AddMeasure(P.Measures, 0, {.Caption = "Pump", .Begin = 2040, .End = 2100, .Capacity = 10});
  return P;
}

// Searches only the top-level elements and throws when none is named "pathways", so a document
// without it fails the test instead of returning a bad reference.
TXmlElement& PathwaysOf(TXmlDocument& XML) {
  for (TXmlElement& E : XML.Elements)
    if (E.Name == "pathways")
      return E;
  throw std::runtime_error("no pathways element");
}

// Keeps only the "element" children, skipping settings such as CurrentElement or BeginYear; the
// pointers refer into XML, so XML must outlive the returned vector.
std::vector<const TXmlElement*> ElementsOf(TXmlDocument& XML) {
  std::vector<const TXmlElement*> Elements;
  for (const TXmlElement& E : PathwaysOf(XML).Children)
    if (E.Name == "element")
      Elements.push_back(&E);
  return Elements;
}

// Returns every child with the given name in document order, which is needed for
// tippingtimevalue0, a name that can repeat within one element.
TStrings TextsOf(const TXmlElement& Element, const std::string& Name) {
  TStrings Texts;
  for (const TXmlElement& Child : Element.Children)
    if (Child.Name == Name)
      Texts.push_back(Child.Text);
  return Texts;
}

// A null from Find becomes "<missing>", so an absent child fails the comparison with a readable
// value rather than crashing.
std::string Text(const TXmlElement& Element, const std::string& Name) {
  const TXmlElement* Child = Element.Find(Name);
  return Child ? Child->Text : "<missing>";
}

// Accepts only an element whose single attribute is "id"; any extra or differently named attribute
// gives "<no id>" and fails the check.
std::string IdOf(const TXmlElement& Element) {
  return Element.Attributes.size() == 1 && Element.Attributes[0].first == "id"
             ? Element.Attributes[0].second
             : "<no id>";
}

// Each call builds with a fresh generator from Seed, so two calls with the same seed give the same
// colours and bytes.
TXmlDocument Document(const TProjectDocument& P, const TStrings& Codes, const TStrings& Captions,
                      std::uint32_t Seed = 1) {
  TRandomColorGenerator Colors(Seed);
  return BuildPathwaysDocument(P, Codes, Captions, Colors);
}

} // namespace

TEST(PathwaysNames, CodesShortAndLongNames) {
  TProjectDocument P = NoPressure();
  TAlternatives& A = P.Measures;
  AddMeasure(A, 0, {.Caption = "Dike", .Begin = 2019, .End = 2050});
  AddMeasure(A, 0, {.Caption = "Later", .Begin = 2060, .End = 2070});
  // Inactive measures are named like active ones.
  AddMeasure(A, 0, {.Caption = "Room for the river", .Begin = 2019, .End = 2100, .Active = false});
  // Adds alternatives until index 11 exists, so that alternative's code starts with "12" and its
  // short name with "(A12)".
  for (int I = 1; I < 12; ++I)
    A.AddAlternative("Alternative " + std::to_string(I));
  // Only M3 begins in 2019; M0 to M2 begin in 2200, after their own end of 2100, so they are never
  // in effect and only "D" (measure index 3) shows in 2030.
  for (int I = 0; I < 4; ++I)
    AddMeasure(A, 11,
               {.Caption = "M" + std::to_string(I), .Begin = I == 3 ? 2019 : 2200, .End = 2100});

  // Codes are the 1-based alternative number followed by one letter per measure in effect (A for
  // index 0); short names list "M" plus the index, long names the captions. In 2055 the dike has
  // ended and "Later" has not begun, so only C is left; in 2101 every measure has ended and the
  // long name is empty.
  const struct {
    int Alternative;
    int Year;
    const char* Code;
    const char* Short;
    const char* Long;
  } Cases[] = {
      {0, 2030, "1AC", "(A1)M0+M2", "Dike+Room for the river"},
      {0, 2065, "1BC", "(A1)M1+M2", "Later+Room for the river"},
      {0, 2055, "1C", "(A1)M2", "Room for the river"},
      {0, 2101, "1", "(A1)", ""},
      {11, 2030, "12D", "(A12)M3", "M3"},
      {5, 2030, "6", "(A6)", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Code);
    EXPECT_EQ(MeasuresCode(A, C.Alternative, C.Year), C.Code);
    EXPECT_EQ(GetShortName(A, C.Alternative, C.Year), C.Short);
    EXPECT_EQ(GetCaptionAllMeasures(A, C.Alternative, C.Year), C.Long);
  }
}

TEST(PathwaysNames, LongNameJoinsOnlyAfterNonEmptyText) {
  TAlternatives A;
  AddMeasure(A, 0, {.Caption = "", .Begin = 2019, .End = 2100});
  AddMeasure(A, 0, {.Caption = "B", .Begin = 2019, .End = 2100});
  AddMeasure(A, 0, {.Caption = "", .Begin = 2019, .End = 2100});
  AddMeasure(A, 0, {.Caption = "D", .Begin = 2019, .End = 2100});
  // A "+" is put before each caption once the text so far is non-empty: "" adds nothing, "B" gives
  // "B", "" then gives "B+" and "D" gives "B++D".
  EXPECT_EQ(GetCaptionAllMeasures(A, 0, 2020), "B++D");
}

TEST(PathwaysNames, MeasureCharactersGoOnPastZ) {
  TAlternatives A;
  for (int I = 0; I < 64; ++I)
    AddMeasure(A, 0, {.Caption = "", .Begin = 2019, .End = 2100});
  const std::string Code = MeasuresCode(A, 0, 2020);
  // The letters simply count on from 'A' by measure index, so index 26 gives '[' and index 27
  // gives '\'; the 29 characters are the alternative digit plus 28 measure characters.
  EXPECT_EQ(Code.substr(0, 29), "1ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\");
  // Measure 63 has the character code 128, written in UTF-8.
  EXPECT_EQ(Code.substr(Code.size() - 3), "\x7F\xC2\x80");
  // Short names use the measure index, so they stay readable past Z.
  EXPECT_EQ(GetShortName(A, 0, 2020).substr(0, 16), "(A1)M0+M1+M2+M3+");
}

// Each case fixes the expected year of alternative 0: the year before capacity falls, the first
// year pressure exceeds capacity, or 2099 when neither happens, because the last year 2100 is
// never checked. For example, pressure runs from 0 in 2000 to 100 in 2100, so it is 35 in 2035,
// the first year above a capacity of 34.5.
TEST(PathwaysLastValidYear, Cases) {
  struct TCase {
    const char* Name;
    double Pressure2000; // the pressure runs in a straight line through these two
    double Pressure2100;
    std::vector<TMeasureValues> Measures;
    int Expected;
  };
  // Pressure after a measure's decrease of hazard is held at 0 or more, so a capacity of -5 is
  // exceeded even when a decrease of 10 would bring pressure 0 below it; a negative decrease of -1
  // raises pressure 0 to 1, above capacity 0.
  const TCase Cases[] = {
      {"capacity rises in 2040 and falls in 2051",
       0,
       0,
       {{"Dike", 2019, 2050, 10}, {"Pump", 2040, 2100, 10}},
       2050},
      {"never exceeded, never falling: the year before the last", 0, 0, {}, 2099},
      {"first year with an excess", 0, 100, {{"Dike", 2019, 2100, 34.5}}, 2035},
      {"excess only in the last year is never looked at",
       0,
       100,
       {{"Dike", 2019, 2100, 99.5}},
       2099},
      {"an excess of exactly 0 keeps the pathway valid", 10, 10, {{"Dike", 2019, 2100, 10}}, 2099},
      {"pressure above 0 in the first year", 5, 5, {}, 2019},
      {"capacity 0 ending does not fall", 0, 0, {{"Study", 2019, 2030, 0}}, 2099},
      {"capacity falls right after the first year", 0, 0, {{"Dike", 2019, 2019, 10}}, 2019},
      {"the decrease of hazard counts", 50, 50, {{"Dune", 2019, 2100, 0, 50}}, 2099},
      {"a negative decrease of hazard adds pressure", 0, 0, {{"Dune", 2019, 2100, 0, -1}}, 2019},
      {"the decreased pressure is not below 0", 0, 0, {{"Odd", 2019, 2100, -5, 10}}, 2019},
      {"no capacity from an inactive measure",
       5,
       5,
       {{"Idle", 2019, 2100, 10, 0, 0, 0, 0, 0, false}},
       2019},
      {"a measure starting later: capacity rises", 0, 0, {{"Dike", 2060, 2100, 10}}, 2099},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TProjectDocument P;
    // A straight line from the 2000 value to the 2100 value; with equal values the pressure is
    // flat.
    SetStraightPressure(P, 2000, C.Pressure2000, 2100, C.Pressure2100);
    for (const TMeasureValues& M : C.Measures)
      AddMeasure(P.Measures, 0, M);
    EXPECT_EQ(GetLastValidYearForPathways(P, 0), C.Expected);
  }
}

// Each last year is at or before the first year, 2030, so no year after the first exists and the
// function returns the first year.
TEST(PathwaysLastValidYear, CaseWithoutLaterLastYearGivesFirstYear) {
  for (const int Last : {2030, 2029, 2000}) {
    TProjectDocument P = NoPressure();
    SetCaseYears(P, 2030, Last);
    SetFlatPressure(P, 0);
    EXPECT_EQ(GetLastValidYearForPathways(P, 0), 2030) << Last;
  }
}

// Each alternative gets a root row, labelled "Root" in the long names, and then a row each time
// the code of a year differs from the previous row's code, from the year after the first up to the
// alternative's last valid year. In the "two alternatives" case the dune ends in 2080, capacity
// falls in 2081 and the last valid year is 2080, so no row "2A" follows "2AB".
TEST(PathwaysCodeList, RowsOfEachAlternative) {
  struct TCase {
    const char* Name;
    double Pressure;
    std::vector<std::vector<TMeasureValues>> Alternatives;
    TStrings Codes;
    TStrings Shorts;
    TStrings Longs;
  };
  // A capacity-0 measure that ends does not lower capacity, so its end produces a real row "1"
  // with an empty long name, unlike the root row's "Root".
  const TCase Cases[] = {
      {"measure 0 then both: rows from the year after the first",
       0,
       {{{"Dike", 2019, 2050, 10}, {"Pump", 2040, 2100, 10}}},
       {"1", "1A", "1AB"},
       {"(A1)", "(A1)M0", "(A1)M0+M1"},
       {"Root", "Dike", "Dike+Pump"}},
      {"an inactive measure adds a code",
       0,
       {{{"Idle", 2030, 2100, 10, 0, 0, 0, 0, 0, false}}},
       {"1", "1A"},
       {"(A1)", "(A1)M0"},
       {"Root", "Idle"}},
      {"back to the root code",
       0,
       {{{"Study", 2019, 2030, 0}}},
       {"1", "1A", "1"},
       {"(A1)", "(A1)M0", "(A1)"},
       {"Root", "Study", ""}},
      {"a combination that comes back is listed again",
       0,
       {{{"Dike", 2019, 2100, 10}, {"Pump", 2040, 2050, 0}}},
       {"1", "1A", "1AB", "1A"},
       {"(A1)", "(A1)M0", "(A1)M0+M1", "(A1)M0"},
       {"Root", "Dike", "Dike+Pump", "Dike"}},
      {"no valid year after the first: root rows only",
       5,
       {{{"Dike", 2030, 2100, 10}}, {}},
       {"1", "2"},
       {"(A1)", "(A2)"},
       {"Root", "Root"}},
      {"two alternatives",
       0,
       {{{"Dike", 2025, 2100, 10}}, {{"Pump", 2019, 2100, 1}, {"Dune", 2070, 2080, 1}}},
       {"1", "1A", "2", "2A", "2AB"},
       {"(A1)", "(A1)M0", "(A2)", "(A2)M0", "(A2)M0+M1"},
       {"Root", "Dike", "Root", "Pump", "Pump+Dune"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TProjectDocument P;
    SetFlatPressure(P, C.Pressure);
    for (std::size_t A = 0; A < C.Alternatives.size(); ++A) {
      // Alternative 0 exists in a fresh document; only later ones are added, so indexes match the
      // table's order.
      if (A > 0)
        P.Measures.AddAlternative("Other");
      for (const TMeasureValues& M : C.Alternatives[A])
        AddMeasure(P.Measures, static_cast<int>(A), M);
    }
    TCodeList List;
    FillCodeList(P, List);
    EXPECT_EQ(List.Codes, C.Codes);
    EXPECT_EQ(List.ShortNames, C.Shorts);
    EXPECT_EQ(List.LongNames, C.Longs);
  }
}

TEST(PathwaysCodeList, AppendsToWhatTheListsHold) {
  const TProjectDocument P = TwoDikes();
  // The aggregate sets Codes, ShortNames and LongNames in that order, and FillCodeList adds after
  // these values without clearing them.
  TCodeList List{{"x"}, {"y"}, {"z"}};
  FillCodeList(P, List);
  EXPECT_EQ(List.Codes, (TStrings{"x", "1", "1A", "1AB"}));
  EXPECT_EQ(List.LongNames, (TStrings{"z", "Root", "Dike", "Dike+Pump"}));
}

TEST(PathwaysFile, OneAlternativeWithoutMeasuresByteForByte) {
  // Also the root element ignores the given captions and is always captioned "Root" and coloured
  // clBlack, so no random colour is drawn.
  const TProjectDocument P; // the default pressure is above 0 in 2019
  // The bytes start with a UTF-8 byte order mark, use CRLF line ends and have none after the final
  // element. The root's two tippingtimevalue0 entries are both 2019, since the last valid year is
  // the first year.
  const std::string Expected = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                               "<Version>1.0</Version>\r\n"
                               "<pathways>\r\n"
                               "  <CurrentElement>1</CurrentElement>\r\n"
                               "  <pathwaytype>timebased</pathwaytype>\r\n"
                               "  <tippingvaluescount>1</tippingvaluescount>\r\n"
                               "  <TippingTimeCaption0>Scenario</TippingTimeCaption0>\r\n"
                               "  <TippingTimeColor0>clBlack</TippingTimeColor0>\r\n"
                               "  <BeginYear>2019</BeginYear>\r\n"
                               "  <EndYear>2100</EndYear>\r\n"
                               "  <element id=\"1\">\r\n"
                               "    <caption>Root</caption>\r\n"
                               "    <color>clBlack</color>\r\n"
                               "    <ycoord>300</ycoord>\r\n"
                               "    <predecessorid>-1</predecessorid>\r\n"
                               "    <combinationsecond>-1</combinationsecond>\r\n"
                               "    <combinationtype>ctNone</combinationtype>\r\n"
                               "    <tweakx>0</tweakx>\r\n"
                               "    <initialcosts>0</initialcosts>\r\n"
                               "    <transfercosts>0</transfercosts>\r\n"
                               "    <recurrentcosts>0</recurrentcosts>\r\n"
                               "    <cobenefits>0</cobenefits>\r\n"
                               "    <score1>0</score1>\r\n"
                               "    <score2>0</score2>\r\n"
                               "    <score3>0</score3>\r\n"
                               "    <dimmed>0</dimmed>\r\n"
                               "    <tippingtimevalue0>2019</tippingtimevalue0>\r\n"
                               "    <tippingtimevalue0>2019</tippingtimevalue0>\r\n"
                               "  </element>\r\n"
                               "</pathways>\r\n"
                               "<scenarios/>\r\n"
                               "<graphsettings>\r\n"
                               "  <maxtippingpoint>2100</maxtippingpoint>\r\n"
                               "  <mintippingpoint>2019</mintippingpoint>\r\n"
                               "  <leftmargin>10</leftmargin>\r\n"
                               "  <titlesareawidth>300</titlesareawidth>\r\n"
                               "  <topmargin>10</topmargin>\r\n"
                               "  <bottommargin>10</bottommargin>\r\n"
                               "  <rightmargin>50</rightmargin>\r\n"
                               "  <yoffset>5</yoffset>\r\n"
                               "  <overshoot>10</overshoot>\r\n"
                               "  <showxaxis>1</showxaxis>\r\n"
                               "  <ticksxaxis>4</ticksxaxis>\r\n"
                               "  <xaxistitle>year</xaxistitle>\r\n"
                               "  <drawingareawidth>1000</drawingareawidth>\r\n"
                               "  <drawingareaheight>600</drawingareaheight>\r\n"
                               "  <fontsize>12</fontsize>\r\n"
                               "  <xaxisdecimals>0</xaxisdecimals>\r\n"
                               "</graphsettings>\r\n"
                               "<actionsgrid/>\r\n"
                               "<benefits/>";
  // The expected bytes depend on this; if the default pressure changed, the tipping values would
  // differ.
  ASSERT_EQ(GetLastValidYearForPathways(P, 0), 2019);
  EXPECT_EQ(WriteXmlDocument(Document(P, {"1"}, {"(A1)"})), Expected);

  const auto Dir = std::filesystem::path(::testing::TempDir()) / "brenvoli-pathways";
  std::filesystem::create_directories(Dir);
  const std::string FileName = (Dir / "one.pathway").string();
  TFileError Error;
  // The saved file must match WriteXmlDocument byte for byte, which it can because no random
  // colour is used.
  ASSERT_TRUE(SavePathwaysFile(P, FileName, {"1"}, {"(A1)"}, Error)) << Error.Message();
  std::ifstream In(FileName, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()),
            Expected);
  std::filesystem::remove_all(Dir);
}

// Non-root elements get ycoord 100, then 150, adding 50 per element; the root stays at 300 and
// each element's predecessor is the one before it. A tipping time is the year the next combination
// starts, or the last valid year for the last: 2040 for the dike alone and 2050 for both measures.
TEST(PathwaysFile, ElementsOfTheTwoDikes) {
  const TProjectDocument P = TwoDikes();
  TCodeList List;
  FillCodeList(P, List);
  TXmlDocument XML = Document(P, List.Codes, {"Start", "Dike only", "Dike and pump"});
  const auto Elements = ElementsOf(XML);
  ASSERT_EQ(Elements.size(), 3u);
  const struct {
    const char* Id;
    const char* Caption;
    const char* YCoord;
    const char* Predecessor;
    TStrings TippingTimes;
  } Expected[] = {
      {"1", "Root", "300", "-1", {"2019", "2020"}},
      {"2", "Dike only", "100", "1", {"2040"}},
      {"3", "Dike and pump", "150", "2", {"2050"}},
  };
  for (std::size_t I = 0; I < 3; ++I) {
    const TXmlElement& E = *Elements[I];
    SCOPED_TRACE(Expected[I].Id);
    EXPECT_EQ(IdOf(E), Expected[I].Id);
    EXPECT_EQ(Text(E, "caption"), Expected[I].Caption);
    EXPECT_EQ(Text(E, "ycoord"), Expected[I].YCoord);
    EXPECT_EQ(Text(E, "predecessorid"), Expected[I].Predecessor);
    EXPECT_EQ(TextsOf(E, "tippingtimevalue0"), Expected[I].TippingTimes);
    // The same children in the same order as the root's, tipping times last.
    TStrings Names;
    for (const TXmlElement& Child : E.Children)
      Names.push_back(Child.Name);
    // Cutting at 15 names drops the tipping times that follow, whose number varies, and pads a
    // shorter list with empty names so that it fails the comparison.
    Names.resize(15);
    EXPECT_EQ(Names,
              (TStrings{"caption", "color", "ycoord", "predecessorid", "combinationsecond",
                        "combinationtype", "tweakx", "initialcosts", "transfercosts",
                        "recurrentcosts", "cobenefits", "score1", "score2", "score3", "dimmed"}));
    EXPECT_EQ(Text(E, "combinationsecond"), "-1");
    EXPECT_EQ(Text(E, "combinationtype"), "ctNone");
    EXPECT_EQ(Text(E, "dimmed"), "0");
  }
}

// The root rows "2" and "3" give no element of their own, so four elements are made from six codes
// and the second alternative's first element hangs from the root (predecessor 1) at the next
// ycoord, 200.
TEST(PathwaysFile, LaterAlternativesStartFromTheRoot) {
  TProjectDocument P = TwoDikes();
  P.Measures.AddAlternative("Pumps");
  AddMeasure(P.Measures, 1, {.Caption = "Pump", .Begin = 2019, .End = 2100, .Capacity = 10});
  // A third alternative without any combination.
  P.Measures.AddAlternative("Nothing");
  TCodeList List;
  FillCodeList(P, List);
  ASSERT_EQ(List.Codes, (TStrings{"1", "1A", "1AB", "2", "2A", "3"}));
  TXmlDocument XML = Document(P, List.Codes, List.ShortNames);
  const auto Elements = ElementsOf(XML);
  ASSERT_EQ(Elements.size(), 4u);
  const TXmlElement& Last = *Elements[3];
  EXPECT_EQ(IdOf(Last), "4");
  EXPECT_EQ(Text(Last, "caption"), "(A2)M0");
  EXPECT_EQ(Text(Last, "ycoord"), "200");
  EXPECT_EQ(Text(Last, "predecessorid"), "1");
  // The last element of an alternative also gets the year the next one starts.
  EXPECT_EQ(TextsOf(*Elements[2], "tippingtimevalue0"), (TStrings{"2050", "2020"}));
  // Its own valid year, then the one of the alternative without combinations.
  EXPECT_EQ(TextsOf(Last, "tippingtimevalue0"), (TStrings{"2099", "2099"}));
  EXPECT_EQ(TextsOf(*Elements[0], "tippingtimevalue0"), (TStrings{"2019", "2020"}));
}

// Captions come from the rows whose codes match an element's code, compared without regard to
// letter case; the first matching row wins and a code without a row is its own caption. The order
// of the rows does not matter.
TEST(PathwaysFile, CaptionsByCode) {
  const struct {
    const char* Name;
    TStrings Codes;
    TStrings Captions;
    TStrings Expected; // captions of the elements after the root
  } Cases[] = {
      {"one to one", {"1", "1A", "1AB"}, {"R", "a", "ab"}, {"a", "ab"}},
      {"a code in two rows takes the first caption",
       {"1", "1A", "1AB", "1A"},
       {"R", "first", "both", "second"},
       {"first", "both"}},
      {"letter case does not matter", {"1", "1a", "1aB"}, {"R", "a", "ab"}, {"a", "ab"}},
      {"a missing code is its own caption", {"1", "1A"}, {"R", "a"}, {"a", "1AB"}},
      {"captions are escaped",
       {"1AB", "1A"},
       {"Dike & <pump>", "it's \"dry\""},
       {"it's \"dry\"", "Dike & <pump>"}},
      {"an empty caption", {"1A", "1AB"}, {"", "x"}, {"", "x"}},
  };
  const TProjectDocument P = TwoDikes();
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TXmlDocument XML = Document(P, C.Codes, C.Captions);
    const auto Elements = ElementsOf(XML);
    ASSERT_EQ(Elements.size(), 3u);
    EXPECT_EQ(Text(*Elements[1], "caption"), C.Expected[0]);
    EXPECT_EQ(Text(*Elements[2], "caption"), C.Expected[1]);
  }

  // The writer escapes &, <, >, ' and " as entities, and an empty caption is written as a
  // self-closing element.
  const std::string Bytes =
      WriteXmlDocument(Document(P, {"1A", "1AB"}, {"it's \"dry\"", "Dike & <pump>"}));
  EXPECT_NE(Bytes.find("    <caption>it&apos;s &quot;dry&quot;</caption>\r\n"), std::string::npos);
  EXPECT_NE(Bytes.find("    <caption>Dike &amp; &lt;pump&gt;</caption>\r\n"), std::string::npos);
  EXPECT_NE(WriteXmlDocument(Document(P, {"1A", "1AB"}, {"", "x"})).find("    <caption/>\r\n"),
            std::string::npos);
}

// The root stays clBlack; every later element draws the next colour from the generator in element
// order, so a second generator with the same seed gives the same sequence.
TEST(PathwaysFile, RandomColoursComeFromTheSeededGenerator) {
  TProjectDocument P = TwoDikes();
  P.Measures.AddAlternative("Pumps");
  AddMeasure(P.Measures, 1, {.Caption = "Pump", .Begin = 2019, .End = 2100, .Capacity = 10});
  TCodeList List;
  FillCodeList(P, List);

  TXmlDocument XML = Document(P, List.Codes, List.ShortNames, 42);
  const auto Elements = ElementsOf(XML);
  ASSERT_EQ(Elements.size(), 4u);
  EXPECT_EQ(Text(*Elements[0], "color"), "clBlack");
  TRandomColorGenerator Same(42);
  for (std::size_t I = 1; I < Elements.size(); ++I)
    EXPECT_EQ(Text(*Elements[I], "color"), ColorToXMLText(Same.Next())) << I;

  const std::string Bytes = WriteXmlDocument(XML);
  EXPECT_EQ(WriteXmlDocument(Document(P, List.Codes, List.ShortNames, 42)), Bytes);
  // A different seed must change the bytes, which shows the colours really come from the seed.
  EXPECT_NE(WriteXmlDocument(Document(P, List.Codes, List.ShortNames, 43)), Bytes);

  // The program's generator, once seeded, gives the same file.
  const auto Dir = std::filesystem::path(::testing::TempDir()) / "brenvoli-pathways-seed";
  std::filesystem::create_directories(Dir);
  const std::string FileName = (Dir / "seeded.pathway").string();
  // SavePathwaysFile takes its colours from the program-wide generator, so seeding it with 42
  // right before saving must reproduce the bytes built with a local generator seeded 42.
  RandomColors().Seed(42);
  TFileError Error;
  ASSERT_TRUE(SavePathwaysFile(P, FileName, List.Codes, List.ShortNames, Error)) << Error.Message();
  std::ifstream In(FileName, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()),
            Bytes);
  std::filesystem::remove_all(Dir);
}

// Over 2000 draws with seed 7, each component stays at 254 or below and the top byte stays 0.
TEST(PathwaysFile, ColourComponentsStayBelow255) {
  TRandomColorGenerator Colors(7);
  for (int I = 0; I < 2000; ++I) {
    const TColor C = Colors.Next();
    ASSERT_LE(RedOf(C), 254);
    ASSERT_LE(GreenOf(C), 254);
    ASSERT_LE(BlueOf(C), 254);
    ASSERT_EQ(static_cast<std::uint32_t>(C) >> 24, 0u);
  }
  // The text is "$00" followed by blue, green and red as two hex digits each: red 16 is 10, green
  // 32 is 20, blue 48 is 30, giving "$00302010".
  EXPECT_EQ(ColorToXMLText(RGBColor(16, 32, 48)), "$00302010");
}
