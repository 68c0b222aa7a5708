// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectDocument.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Prefix put before every test body so the reader gets a complete file. It matches the first line
// that WriteProjectBytes produces for a default project (see the expected bytes in
// DefaultProjectWrittenByteForByte).
const std::string Head = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

// Reads Head + Body with Current as the project in use. On a refusal it records a nonfatal failure
// showing the reason and the body, then returns a copy of Current. The calling test therefore
// keeps running, and its later expectations fail one by one instead of touching an empty result.
TProjectDocument ReadOk(const TProjectDocument& Current, const std::string& Body) {
  TProjectReadResult Result = ReadProjectBytes(Current, Head + Body);
  if (!Result.Project) {
    ADD_FAILURE() << "refused: " << Result.Reason << "\n" << Body;
    return Current;
  }
  // Result is local, so its project can be moved out of the optional.
  return std::move(*Result.Project);
}

// Same, with a default-constructed project as the current one.
TProjectDocument ReadOk(const std::string& Body) {
  return ReadOk(TProjectDocument(), Body);
}

// A current project unlike the defaults, so that a default read from a file shows.
TProjectDocument OtherProject() {
  TProjectDocument Project;
  Project.CaseInfo.SetPressureLabel("Discharge");
  Project.CaseInfo.SetPressureUnits("[m3/s]");
  Project.CaseInfo.SetCostUnits("[kEuro]");
  // 500, 77 and 88 differ from every default and fallback range (1000 or 0). A value taken from
  // here shows up clearly when a read keeps the current case, as in
  // WithoutCaseInfoTheCurrentCaseStays.
  Project.CaseInfo.SetPressureRangeValue(500);
  Project.CaseInfo.SetPopulationRangeValue(77);
  Project.CaseInfo.SetAssetsRangeValue(88);
  Project.CaseInfo.SetCummCostsFactor(7);
  // The years 2030..2050 differ from both 2019..2100 and the 2030..2080 that MeasureBody writes.
  Project.CaseInfo.SetYears(2030, 2050);
  Project.ApplyCaseSettings();
  // Set after ApplyCaseSettings. ImpactSectionWithoutImpact0LeavesTheCurveAlone expects this 300
  // to survive a read that has no impact0 element.
  Project.PopulationImpact.SetPressureAxisMaxValue(300);
  // Gives the current project two alternatives, so a read that yields exactly one shows that the
  // file's alternatives replaced the current ones.
  Project.Measures.AddAlternative("Second");
  // VersionIsReadAsANumber expects 0 when the file has no Version, so a result of 3 would mean the
  // current value leaked through. AnInvalidMeasureColorRefusesTheWholeFile checks that a refused
  // read leaves this value at 3.
  Project.XMLFileVersion = 3;
  return Project;
}

// Wraps measure elements in one alternative named A. The case years are 2030..2080, so unreadable
// measure years falling back to the case years (2030, 2080) can be told apart from 2019 and 2100.
std::string MeasureBody(const std::string& Elements) {
  return "<caseinfo><firstyear>2030</firstyear><lastyear>2080</lastyear></caseinfo>"
         "<alternatives><alternative><alternativename>A</alternativename><measure>" +
         Elements + "</measure></alternative></alternatives>";
}

// Returns the single measure. If the shape is wrong, it records a failure and returns a static
// default measure, so the caller's field checks still run without following a missing pointer. The
// object is static because a reference to it is returned.
const TMeasure& OnlyMeasure(const TProjectDocument& Project) {
  static const TMeasure None;
  if (Project.Measures.AlternativesCount() != 1 || Project.Measures.MeasureCount(0) != 1) {
    ADD_FAILURE() << "expected one alternative with one measure";
    return None;
  }
  return *Project.Measures.AlternativeMeasureAtIndex(0, 0);
}

// MyImpactFunction may be null. In that case a failure is recorded and a static default curve
// stands in, so the caller can keep reading fields.
const TSMFFunction& ImpactCurve(const TImpactFunction& Impact) {
  static const TSMFFunction None;
  if (!Impact.MyImpactFunction()) {
    ADD_FAILURE() << "no impact curve";
    return None;
  }
  return *Impact.MyImpactFunction();
}

// The tolerance is relative: for Expected = 1/3 it is about 3.3e-15. For Expected = 0 it becomes
// 0, so zero must match exactly.
void ExpectFifteenDigits(double Actual, double Expected) {
  EXPECT_NEAR(Actual, Expected, 1E-14 * std::abs(Expected));
}

// Binary mode keeps the \r\n line ends, which matter for byte-for-byte comparison with
// WriteProjectBytes.
std::string Slurp(const std::string& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  std::ostringstream Out;
  Out << In.rdbuf();
  return Out.str();
}

// A fresh directory for file tests, removed afterwards.
class ProjectFileOnDisk : public ::testing::Test {
protected:
  // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's writable buffer. The
  // ASSERT makes a failing SetUp stop the test before Dir is used.
  void SetUp() override {
    std::string Pattern = (std::filesystem::temp_directory_path() / "brenvoli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(Pattern.data()), nullptr);
    // Pattern now holds the created directory's actual name.
    Dir = Pattern;
  }
  // Removes everything the test created, including any file a failed write left behind.
  void TearDown() override { std::filesystem::remove_all(Dir); }
  // Directory iteration order is unspecified. The callers compare only against single-name
  // vectors, so order never matters here.
  std::vector<std::string> Entries() const {
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Dir))
      Names.push_back(Entry.path().filename().string());
    return Names;
  }
  // Set by SetUp and used by every file test as the only place they write.
  std::filesystem::path Dir;
};

} // namespace

// Children are compared by position, so this pins both the order of the caseinfo elements and
// their texts. The size check comes first so the indexed access stays in range.
TEST(ProjectFile, DefaultCaseInfoTexts) {
  const TXmlDocument Document = WriteProjectDocument(TProjectDocument());
  const TXmlElement* Case = Document.Find("caseinfo");
  ASSERT_NE(Case, nullptr);
  const std::vector<std::pair<std::string, std::string>> Expected = {
      {"pressurelabel", "(MyPressure)"}, {"pressurerangevalue", "1000"}, {"pressureunits", "[-]"},
      {"costunits", "[Euro]"},           {"firstyear", "2019"},          {"lastyear", "2100"},
      {"populationrangevalue", "0"},     {"assetsrangevalue", "0"},      {"factorcummcost", "20"}};
  ASSERT_EQ(Case->Children.size(), Expected.size());
  for (std::size_t I = 0; I < Expected.size(); ++I) {
    EXPECT_EQ(Case->Children[I].Name, Expected[I].first);
    EXPECT_EQ(Case->Children[I].Text, Expected[I].second) << Expected[I].first;
  }
}

// Pins the writer's layout: \r\n after every line, two spaces per nesting level, self-closing tags
// absent here, and no line end after the last element. The default scenario is 2019..2100,
// 700..1000, with SeriesParam -0.5.
TEST(ProjectFile, DefaultProjectWrittenByteForByte) {
  const std::string Expected = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                               "<Version>1.0</Version>\r\n"
                               "<caseinfo>\r\n"
                               "  <pressurelabel>(MyPressure)</pressurelabel>\r\n"
                               "  <pressurerangevalue>1000</pressurerangevalue>\r\n"
                               "  <pressureunits>[-]</pressureunits>\r\n"
                               "  <costunits>[Euro]</costunits>\r\n"
                               "  <firstyear>2019</firstyear>\r\n"
                               "  <lastyear>2100</lastyear>\r\n"
                               "  <populationrangevalue>0</populationrangevalue>\r\n"
                               "  <assetsrangevalue>0</assetsrangevalue>\r\n"
                               "  <factorcummcost>20</factorcummcost>\r\n"
                               "</caseinfo>\r\n"
                               "<pressurescenarios>\r\n"
                               "  <scenario id=\"0\">\r\n"
                               "    <X0>2019</X0>\r\n"
                               "    <X1>2100</X1>\r\n"
                               "    <Y0>700</Y0>\r\n"
                               "    <Y1>1000</Y1>\r\n"
                               "    <SeriesParam>-0.5</SeriesParam>\r\n"
                               "  </scenario>\r\n"
                               "</pressurescenarios>\r\n"
                               "<alternatives>\r\n"
                               "  <alternative id=\"0\">\r\n"
                               "    <alternativename>Alternative 0</alternativename>\r\n"
                               "  </alternative>\r\n"
                               "</alternatives>\r\n"
                               "<populationimpact>\r\n"
                               "  <impact0>\r\n"
                               "    <X0>0</X0>\r\n"
                               "    <X1>1000</X1>\r\n"
                               "    <Y0>0</Y0>\r\n"
                               "    <Y1>100</Y1>\r\n"
                               "    <ParamA>50</ParamA>\r\n"
                               "    <ParamB>650</ParamB>\r\n"
                               "    <ParamPower>0.2</ParamPower>\r\n"
                               "  </impact0>\r\n"
                               "</populationimpact>\r\n"
                               "<assetsimpact>\r\n"
                               "  <impact0>\r\n"
                               "    <X0>0</X0>\r\n"
                               "    <X1>1000</X1>\r\n"
                               "    <Y0>0</Y0>\r\n"
                               "    <Y1>100</Y1>\r\n"
                               "    <ParamA>20</ParamA>\r\n"
                               "    <ParamB>1000</ParamB>\r\n"
                               "    <ParamPower>0.2</ParamPower>\r\n"
                               "  </impact0>\r\n"
                               "</assetsimpact>";
  // A default-constructed project is written, so any change to a default value or to the element
  // order breaks this comparison.
  EXPECT_EQ(WriteProjectBytes(TProjectDocument()), Expected);
}

TEST(ProjectFile, EmptyAndEscapedLabelsRoundTrip) {
  // Each label is copied into a std::string. Covers an empty label, characters that need escaping,
  // and leading spaces with a trailing \r\n, which must come back unchanged.
  for (const std::string Label : {"", "R&D <north> 'dike' \"x\"", "  padded\r\n"}) {
    TProjectDocument Project;
    Project.CaseInfo.SetPressureLabel(Label);
    Project.CaseInfo.SetPressureUnits("");
    const std::string Bytes = WriteProjectBytes(Project);
    // An empty text is written as a self-closing element. A label holding & must never appear raw,
    // so finding "R&D" means escaping failed.
    if (Label.empty())
      EXPECT_NE(Bytes.find("\r\n  <pressurelabel/>\r\n"), std::string::npos);
    else
      EXPECT_EQ(Bytes.find("R&D"), std::string::npos);
    EXPECT_NE(Bytes.find("\r\n  <pressureunits/>\r\n"), std::string::npos);
    // Reading back must restore the label exactly, including the surrounding spaces and the \r\n.
    const TProjectReadResult Read = ReadProjectBytes(TProjectDocument(), Bytes);
    ASSERT_TRUE(Read.Project) << Read.Reason;
    EXPECT_EQ(Read.Project->CaseInfo.PressureLabel(), Label);
    EXPECT_EQ(Read.Project->CaseInfo.PressureUnits(), "");
  }
}

// The read fallbacks differ from a fresh project's values. An empty caseinfo gives "[Pressure]",
// cost units "[-]" and ranges 1000, not "(MyPressure)", "[Euro]" and 0.
TEST(ProjectFile, CaseInfoDefaultsForMissingAndUnreadableElements) {
  const struct {
    const char* Body;
    int First, Last;
    double Range;
    const char *Label, *Units, *CostUnits;
    double Population, Assets;
    int Factor;
  } Cases[] = {
      {"<caseinfo/>", 2019, 2100, 1000, "[Pressure]", "[-]", "[-]", 1000, 1000, 20},
      {"<caseinfo><firstyear>x</firstyear><lastyear>2o5o</lastyear>"
       "<pressurerangevalue>1,000.5</pressurerangevalue><pressurelabel/>"
       "<pressureunits> </pressureunits><costunits></costunits>"
       "<populationrangevalue>many</populationrangevalue><assetsrangevalue>INF</assetsrangevalue>"
       "<factorcummcost>20.5</factorcummcost></caseinfo>",
       2019, 2100, 1000, "", "", "", 1000, 1000, 20},
      {"<caseinfo><firstyear> 2040</firstyear><lastyear>2060</lastyear>"
       "<pressurerangevalue>1234,567</pressurerangevalue><pressurelabel> Rain </pressurelabel>"
       "<pressureunits>[mm]</pressureunits><costunits>[$]</costunits>"
       "<populationrangevalue>0.75</populationrangevalue><assetsrangevalue>0,75</assetsrangevalue>"
       "<factorcummcost>$10</factorcummcost></caseinfo>",
       2040, 2060, 1234.57, " Rain ", "[mm]", "[$]", 0.75, 0.75, 16},
      {"<caseinfo><pressurerangevalue>-3</pressurerangevalue></caseinfo>", 2019, 2100, 0.01,
       "[Pressure]", "[-]", "[-]", 1000, 1000, 20},
  };
  for (const auto& Case : Cases) {
    // Every case is read against OtherProject, so a fallback value such as range 1000 cannot be
    // confused with the current project's 500.
    const TCaseSettings Read = ReadOk(OtherProject(), Case.Body).CaseInfo;
    EXPECT_EQ(Read.FirstYear(), Case.First) << Case.Body;
    EXPECT_EQ(Read.LastYear(), Case.Last) << Case.Body;
    EXPECT_EQ(Read.PressureRangeValue(), Case.Range) << Case.Body;
    EXPECT_EQ(Read.PressureLabel(), Case.Label) << Case.Body;
    EXPECT_EQ(Read.PressureUnits(), Case.Units) << Case.Body;
    EXPECT_EQ(Read.CostUnits(), Case.CostUnits) << Case.Body;
    EXPECT_EQ(Read.PopulationRangeValue(), Case.Population) << Case.Body;
    EXPECT_EQ(Read.AssetsRangeValue(), Case.Assets) << Case.Body;
    EXPECT_EQ(Read.CummCostsFactor(), Case.Factor) << Case.Body;
  }
}

TEST(ProjectFile, WithoutCaseInfoTheCurrentCaseStays) {
  const TProjectDocument Current = OtherProject();
  // Well-formed XML with no caseinfo is accepted. The reader then keeps every case setting of the
  // current project.
  const TCaseSettings Read = ReadOk(Current, "<html><body>another program</body></html>").CaseInfo;
  EXPECT_EQ(Read.PressureLabel(), "Discharge");
  EXPECT_EQ(Read.PressureRangeValue(), 500);
  EXPECT_EQ(Read.FirstYear(), 2030);
  EXPECT_EQ(Read.LastYear(), 2050);
  EXPECT_EQ(Read.CummCostsFactor(), 7);
}

TEST(ProjectFile, OnlyTheFirstCaseInfoCounts) {
  // Inside the first caseinfo, the first pressurelabel wins. The second caseinfo is ignored
  // completely, so its factor 5 is not taken and the default 20 stays.
  const TProjectDocument Read =
      ReadOk("<caseinfo><pressurelabel>first</pressurelabel><pressurelabel>second</pressurelabel>"
             "</caseinfo><caseinfo><pressurelabel>other</pressurelabel>"
             "<factorcummcost>5</factorcummcost></caseinfo>");
  EXPECT_EQ(Read.CaseInfo.PressureLabel(), "first");
  EXPECT_EQ(Read.CaseInfo.CummCostsFactor(), 20);
}

TEST(ProjectFile, CumulativeCostFactorBelowOneBecomesOne) {
  const struct {
    const char* Text;
    int Factor;
  } Cases[] = {{"0", 1}, {"-4", 1}, {"1", 1}, {"100", 100}, {"250", 250}, {"$FFFFFFFF", 1}};
  for (const auto& Case : Cases) {
    const std::string Body =
        std::string("<caseinfo><factorcummcost>") + Case.Text + "</factorcummcost></caseinfo>";
    EXPECT_EQ(ReadOk(Body).CaseInfo.CummCostsFactor(), Case.Factor) << Case.Text;
  }
}

// Years outside 1..9999 refuse the whole file with a reason. A readable pair is kept, except that
// a last year below first + 5 is raised to first + 5. For example, 2030/2032 gives 2030/2035, and
// 1/1 gives 1/6.
TEST(ProjectFile, YearsTakenAsTheyStandWithinOneTo9999) {
  const struct {
    const char* First;
    const char* Last;
    bool Opens;
    int ReadFirst, ReadLast;
  } Cases[] = {
      {"2060", "2100", true, 2060, 2100}, // not bounded by the current 2030..2050
      {"2000", "2010", true, 2000, 2010},
      {"2030", "2032", true, 2030, 2035}, // last := first + 5
      {"2030", "1990", true, 2030, 2035},
      {"1", "1", true, 1, 6},
      {"9990", "9999", true, 9990, 9999},
      {"x", "2010", true, 2019, 2024}, // unreadable first year gives 2019
      {"0", "2100", false, 0, 0},
      {"-5", "2100", false, 0, 0},
      {"2019", "10000", false, 0, 0},
      {"10000", "10010", false, 0, 0},
      {"2019", "0", false, 0, 0},
  };
  const TProjectDocument Current = OtherProject();
  for (const auto& Case : Cases) {
    const std::string Body = std::string("<caseinfo><firstyear>") + Case.First +
                             "</firstyear><lastyear>" + Case.Last + "</lastyear></caseinfo>";
    // Called directly rather than through ReadOk, because some cases are expected to be refused.
    const TProjectReadResult Result = ReadProjectBytes(Current, Head + Body);
    ASSERT_EQ(Result.Project.has_value(), Case.Opens) << Body << " " << Result.Reason;
    if (!Case.Opens) {
      EXPECT_FALSE(Result.Reason.empty());
      continue;
    }
    const TProjectDocument& Read = *Result.Project;
    EXPECT_EQ(Read.FirstYear(), Case.ReadFirst) << Body;
    EXPECT_EQ(Read.LastYear(), Case.ReadLast) << Body;
    // Every part of the project works with the file's years.
    EXPECT_EQ(Read.Pressures.FirstYear(), Case.ReadFirst);
    EXPECT_EQ(Read.Pressures.LastYear(), Case.ReadLast);
    EXPECT_EQ(Read.PopulationImpact.FirstYear(), Case.ReadFirst);
    EXPECT_EQ(Read.AssetsImpact.LastYear(), Case.ReadLast);
    EXPECT_EQ(Read.Measures.FirstYear(), Case.ReadFirst);
    EXPECT_EQ(Read.Measures.LastYear(), Case.ReadLast);
  }
}

TEST(ProjectFile, WithoutScenarioTheDefaultFollowsTheFileRange) {
  const std::string Case = "<caseinfo><firstyear>2035</firstyear><lastyear>2085</lastyear>"
                           "<pressurerangevalue>2000</pressurerangevalue></caseinfo>";
  // The same default applies when the section is missing, empty, or holds only an element other
  // than scenario.
  for (const std::string& Tail : {std::string(), std::string("<pressurescenarios/>"),
                                  std::string("<pressurescenarios><other/></pressurescenarios>")}) {
    const TPressureScenario Read = ReadOk(OtherProject(), Case + Tail).Pressures;
    const TSugenoComplementFunction& Curve = Read.CurrentScenario();
    EXPECT_EQ(Curve.X0(), 2035) << Tail;
    EXPECT_EQ(Curve.X1(), 2085) << Tail;
    EXPECT_DOUBLE_EQ(Curve.Y0(), 1400) << Tail;
    EXPECT_DOUBLE_EQ(Curve.Y1(), 2000) << Tail;
    EXPECT_NEAR(Read.ScenarioValue(2060), 1600, 1E-6) << Tail;
    EXPECT_DOUBLE_EQ(Read.PressureAxisMaxValue(), 2200) << Tail;
    EXPECT_EQ(Read.PressureRange(), 2000) << Tail;
  }
}

TEST(ProjectFile, ScenarioElementsWithTheirDefaults) {
  const std::string Case =
      "<caseinfo><firstyear>2040</firstyear><lastyear>2090</lastyear></caseinfo>";
  // Only the first scenario element is used: its id 7 is not checked, and the second scenario's X0
  // of 1 is ignored. X1 may hold a fraction, and "1,5E3" reads as 1500 with a comma decimal mark.
  const TPressureScenario Read =
      ReadOk(OtherProject(), Case +
                                 "<pressurescenarios><scenario id=\"7\"><X1>2070.5</X1>"
                                 "<Y0>bad</Y0><Y1>1,5E3</Y1><SeriesParam>2</SeriesParam>"
                                 "</scenario><scenario><X0>1</X0></scenario></pressurescenarios>")
          .Pressures;
  const TSugenoComplementFunction& Curve = Read.CurrentScenario();
  EXPECT_EQ(Curve.X0(), 2040); // missing: the file's first year
  EXPECT_EQ(Curve.X1(), 2070.5);
  // An unreadable Y0 gives 0 here, not a range-based default.
  EXPECT_EQ(Curve.Y0(), 0); // unreadable
  EXPECT_EQ(Curve.Y1(), 1500);
  EXPECT_EQ(Curve.SeriesParam(), 2);
  EXPECT_DOUBLE_EQ(Read.PressureAxisMinValue(), 0);
  // 1650 is 1.1 times the larger value, Y1 = 1500.
  EXPECT_DOUBLE_EQ(Read.PressureAxisMaxValue(), 1650);

  // An empty scenario element takes its years from the file, with 0 for Y0, Y1 and SeriesParam.
  // This differs from the range-based default used when no scenario element exists at all.
  const TPressureScenario EmptyRead =
      ReadOk(OtherProject(), Case + "<pressurescenarios><scenario/></pressurescenarios>").Pressures;
  const TSugenoComplementFunction& Empty = EmptyRead.CurrentScenario();
  EXPECT_EQ(Empty.X0(), 2040);
  EXPECT_EQ(Empty.X1(), 2090);
  EXPECT_EQ(Empty.Y0(), 0);
  EXPECT_EQ(Empty.Y1(), 0);
  EXPECT_EQ(Empty.SeriesParam(), 0);
}

// The saved X1 becomes the axis when it is readable and above 0. Otherwise the case range is used,
// and the empty caseinfo gives 1000.
TEST(ProjectFile, ImpactCurvesKeepTheirExcessAxisThenClamp) {
  const struct {
    const char* Impact; // children of impact0
    double Axis, A, B, Power;
  } Cases[] = {
      // The saved axis is used, even far from the case range (1000 here).
      {"<X1>2000</X1><ParamA>100</ParamA><ParamB>1500</ParamB><ParamPower>0.3</ParamPower>", 2000,
       100, 1500, 0.3},
      {"<X1>300</X1><ParamA>50</ParamA><ParamB>250</ParamB><ParamPower>0.3</ParamPower>", 300, 50,
       250, 0.3},
      // Without a usable axis: the case range.
      {"<ParamA>100</ParamA><ParamB>1500</ParamB>", 1000, 100, 990, 1},
      {"<X1>0</X1><ParamA>100</ParamA><ParamB>500</ParamB>", 1000, 100, 500, 1},
      {"<X1>-50</X1><ParamA>100</ParamA><ParamB>500</ParamB>", 1000, 100, 500, 1},
      {"<X1>wide</X1><ParamA>100</ParamA><ParamB>500</ParamB>", 1000, 100, 500, 1},
      // The clamping steps.
      {"<X1>1000</X1><ParamA>20</ParamA><ParamB>1000</ParamB><ParamPower>0.2</ParamPower>", 1000,
       20, 990, 0.2},
      {"<X1>1000</X1>", 1000, 10, 20, 1},
      {"<X1>1000</X1><ParamA>x</ParamA><ParamB>y</ParamB><ParamPower>z</ParamPower>", 1000, 10, 20,
       1},
      {"<X1>1000</X1><ParamA>800</ParamA><ParamB>500</ParamB>", 1000, 490, 500, 1},
      {"<X1>1000</X1><ParamA>-5</ParamA><ParamB>5</ParamB>", 1000, 10, 20, 1},
      {"<X1>1000</X1><ParamA>995</ParamA><ParamB>2000</ParamB>", 1000, 980, 990, 1},
  };
  // The file's X0, Y0 and Y1 are not read.
  const std::string Fixed = "<X0>5</X0><Y0>7</Y0><Y1>50</Y1>";
  for (const auto& Case : Cases) {
    const std::string Impact = "<impact0>" + Fixed + Case.Impact + "</impact0>";
    // The same impact0 body goes into both sections, and the loop below checks that the population
    // and assets curves are read the same way.
    const TProjectDocument Read = ReadOk(OtherProject(), "<caseinfo/><populationimpact>" + Impact +
                                                             "</populationimpact><assetsimpact>" +
                                                             Impact + "</assetsimpact>");
    for (const TImpactFunction* Impacts : {&Read.PopulationImpact, &Read.AssetsImpact}) {
      const TSMFFunction& F = ImpactCurve(*Impacts);
      EXPECT_DOUBLE_EQ(Impacts->PressureAxisMaxValue(), Case.Axis) << Case.Impact;
      EXPECT_DOUBLE_EQ(F.X1(), Case.Axis) << Case.Impact;
      // Whatever the file says, each curve starts at 0/0 and ends at height 100, so only X1 and
      // the three parameters come from the file.
      EXPECT_EQ(F.X0(), 0);
      EXPECT_EQ(F.Y0(), 0);
      EXPECT_EQ(F.Y1(), 100);
      EXPECT_DOUBLE_EQ(F.ParamA(), Case.A) << Case.Impact;
      EXPECT_DOUBLE_EQ(F.ParamB(), Case.B) << Case.Impact;
      EXPECT_DOUBLE_EQ(F.ParamPower(), Case.Power) << Case.Impact;
    }
  }
}

// Each pass writes Project, reads the bytes into a fresh project and keeps the result. The default
// assets curve has B 1000 on axis 1000. It is clamped to 990 on the first reopen and stays at 990
// on the second. The other default parameters pass through unchanged.
TEST(ProjectFile, DefaultAssetsCurveMovesTo990OnFirstReopenOnly) {
  TProjectDocument Project;
  for (const double Expected : {990.0, 990.0}) {
    const TProjectReadResult Read =
        ReadProjectBytes(TProjectDocument(), WriteProjectBytes(Project));
    ASSERT_TRUE(Read.Project) << Read.Reason;
    Project = *Read.Project;
    EXPECT_DOUBLE_EQ(ImpactCurve(Project.AssetsImpact).ParamB(), Expected);
    EXPECT_DOUBLE_EQ(ImpactCurve(Project.AssetsImpact).ParamA(), 20);
    EXPECT_DOUBLE_EQ(ImpactCurve(Project.PopulationImpact).ParamA(), 50);
    EXPECT_DOUBLE_EQ(ImpactCurve(Project.PopulationImpact).ParamB(), 650);
  }
}

TEST(ProjectFile, ImpactSectionWithoutImpact0LeavesTheCurveAlone) {
  const TProjectDocument Current = OtherProject();
  // When impact0 is absent, whether the section is missing, empty or holds only impact1, the
  // current curve and its axis of 300 stay untouched.
  for (const std::string Body : {"<caseinfo/><populationimpact/>",
                                 "<caseinfo/><populationimpact><impact1><X1>9</X1></impact1>"
                                 "</populationimpact>",
                                 "<caseinfo/>"}) {
    const TProjectDocument Read = ReadOk(Current, Body);
    EXPECT_EQ(Read.PopulationImpact.PressureAxisMaxValue(), 300) << Body;
    EXPECT_EQ(ImpactCurve(Read.PopulationImpact).X1(), 300) << Body;
    EXPECT_EQ(ImpactCurve(Read.PopulationImpact).ParamA(),
              ImpactCurve(Current.PopulationImpact).ParamA());
    EXPECT_EQ(ImpactCurve(Read.PopulationImpact).ParamB(),
              ImpactCurve(Current.PopulationImpact).ParamB());
    EXPECT_EQ(ImpactCurve(Read.PopulationImpact).ParamPower(),
              ImpactCurve(Current.PopulationImpact).ParamPower());
  }
}

TEST(ProjectFile, NoAlternativesGivesOneEmptyAlternativeSelected) {
  // With no alternative elements, the two current alternatives are replaced by a single empty one
  // called "Alternative 0", and it is selected.
  for (const std::string Body :
       {"<caseinfo/>", "<alternatives/>", "<alternatives><other/></alternatives>"}) {
    const TAlternatives Read = ReadOk(OtherProject(), Body).Measures;
    ASSERT_EQ(Read.AlternativesCount(), 1) << Body;
    EXPECT_EQ(Read.AlternativeName(0), "Alternative 0");
    EXPECT_EQ(Read.MeasureCount(0), 0);
    EXPECT_EQ(Read.CurrentAlternativeIndex(), 0);
  }
}

TEST(ProjectFile, AlternativesInFileOrderFirstSelected) {
  // Alternatives are kept in file order. A repeated id 5 is neither merged nor used for ordering.
  const TAlternatives Read =
      ReadOk(OtherProject(),
             "<alternatives>"
             "<alternative id=\"5\"><alternativename>B</alternativename></alternative>"
             "<alternative><measure/><measure id=\"0\"/></alternative>"
             "<alternative id=\"5\"><alternativename>B</alternativename>"
             "<alternativename>C</alternativename></alternative>"
             "<alternative><alternativename/></alternative>"
             "</alternatives>")
          .Measures;
  ASSERT_EQ(Read.AlternativesCount(), 4);
  EXPECT_EQ(Read.AlternativeName(0), "B");
  // An alternative without an alternativename element gets this text as it stands. Only the first
  // alternativename counts (B, not C). An empty one gives "".
  EXPECT_EQ(Read.AlternativeName(1), "Dit zou niet mogen");
  EXPECT_EQ(Read.AlternativeName(2), "B");
  EXPECT_EQ(Read.AlternativeName(3), "");
  // Both <measure/> and <measure id="0"/> create a measure, so the id does not merge them.
  EXPECT_EQ(Read.MeasureCount(1), 2);
  EXPECT_EQ(Read.CurrentAlternativeIndex(), 0);
}

TEST(ProjectFile, MeasureValuesAndTheirDefaults) {
  const struct {
    const char* Elements;
    const char* Caption;
    TColor Color;
    int Begin, End;
    double Investment, Operation, Coping, Decrease, Reduction;
    int CoBenefits;
    bool Active;
  } Cases[] = {
      // Absent elements keep the initial values.
      {"", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, false},
      {"<measurecaption>Dike &amp; dune</measurecaption><measurecolor>clLime</measurecolor>"
       "<measurebeginyear>2035</measurebeginyear><measureendyear>2070</measureendyear>"
       "<measureinvestmentcosts>12,5</measureinvestmentcosts>"
       "<measureoperationcosts>0.25</measureoperationcosts>"
       "<measurecopingcapacity>300</measurecopingcapacity>"
       "<measuredecreasehazard>1E2</measuredecreasehazard>"
       "<measurereductionsensitivity>-10</measurereductionsensitivity>"
       "<measurecobenefits>-5</measurecobenefits><measureactive>1</measureactive>",
       "Dike & dune", 0x00FF00, 2035, 2070, 12.5, 0.25, 300, 100, -10, -5, true},
      // Unreadable texts: the case's years for the years, 0 otherwise.
      {"<measurecaption/><measurebeginyear>soon</measurebeginyear><measureendyear/>"
       "<measureinvestmentcosts>x</measureinvestmentcosts><measureoperationcosts/>"
       "<measurecopingcapacity>INF</measurecopingcapacity>"
       "<measuredecreasehazard>1.000,5</measuredecreasehazard>"
       "<measurereductionsensitivity>NAN</measurereductionsensitivity>"
       "<measurecobenefits>3.5</measurecobenefits><measureactive>true</measureactive>",
       "", 0, 2030, 2080, 0, 0, 0, 0, 0, 0, false},
      // Nothing is limited to a range.
      {"<measurebeginyear>2090</measurebeginyear><measureendyear>1900</measureendyear>"
       "<measurecobenefits>99</measurecobenefits><measureactive>2</measureactive>",
       "", 0, 2090, 1900, 0, 0, 0, 0, 0, 99, false},
  };
  for (const auto& Case : Cases) {
    // The read uses the default project as current, so the 2030..2080 fallbacks can only come from
    // the file.
    const TProjectDocument Read = ReadOk(MeasureBody(Case.Elements));
    const TMeasure& M = OnlyMeasure(Read);
    EXPECT_EQ(M.MeasureCaption(), Case.Caption) << Case.Elements;
    EXPECT_EQ(M.MeasureColor(), Case.Color) << Case.Elements;
    EXPECT_EQ(M.MeasureBeginYear(), Case.Begin) << Case.Elements;
    EXPECT_EQ(M.MeasureEndYear(), Case.End) << Case.Elements;
    EXPECT_EQ(M.MeasureInvestmentCosts(), Case.Investment) << Case.Elements;
    EXPECT_EQ(M.MeasureOperationCosts(), Case.Operation) << Case.Elements;
    EXPECT_EQ(M.MeasureCopingCapacity(), Case.Coping) << Case.Elements;
    EXPECT_EQ(M.MeasureDecreaseHazard(), Case.Decrease) << Case.Elements;
    EXPECT_EQ(M.MeasureReductionSensitivity(), Case.Reduction) << Case.Elements;
    EXPECT_EQ(M.MeasureCoBenefits(), Case.CoBenefits) << Case.Elements;
    EXPECT_EQ(M.MeasureActive(), Case.Active) << Case.Elements;
  }
}

TEST(ProjectFile, MeasureColorNamesAndNumbers) {
  const struct {
    const char* Text;
    TColor Color;
  } Cases[] = {{"clRed", 0x0000FF},
               {"clred", 0x0000FF},
               {"$000000FF", 0x0000FF},
               {"255", 0x0000FF},
               {"$000080FF", 0x0080FF},
               {"clBtnFace", static_cast<TColor>(0xFF00000Fu)},
               {"-16777201", static_cast<TColor>(0xFF00000Fu)}};
  for (const auto& Case : Cases) {
    const TProjectDocument Read =
        ReadOk(MeasureBody(std::string("<measurecolor>") + Case.Text + "</measurecolor>"));
    EXPECT_EQ(OnlyMeasure(Read).MeasureColor(), Case.Color) << Case.Text;
  }
}

// Unlike other unreadable numbers, an invalid color refuses the whole file, even after a valid
// caseinfo and a valid first measure. The reason quotes the text. An empty text, a fraction, nine
// hex digits and a 0X prefix are all refused.
TEST(ProjectFile, AnInvalidMeasureColorRefusesTheWholeFile) {
  const TProjectDocument Current = OtherProject();
  const std::string Before = WriteProjectBytes(Current);
  for (const std::string Text : {"clOrange", "", "12.5", "$123456789", "0X1F"}) {
    const std::string Body = "<caseinfo><pressurelabel>new</pressurelabel></caseinfo>"
                             "<alternatives><alternative><alternativename>A</alternativename>"
                             "<measure><measurecolor>clRed</measurecolor></measure></alternative>"
                             "<alternative><measure><measurecolor>" +
                             Text + "</measurecolor></measure></alternative></alternatives>";
    const TProjectReadResult Result = ReadProjectBytes(Current, Head + Body);
    EXPECT_FALSE(Result.Project) << Text;
    EXPECT_NE(Result.Reason.find("is not a valid integer value"), std::string::npos)
        << Result.Reason;
    EXPECT_NE(Result.Reason.find("'" + Text + "'"), std::string::npos) << Result.Reason;
  }
  // Because the read works on its own copy, a refused file leaves the current project
  // byte-for-byte as it was.
  EXPECT_EQ(WriteProjectBytes(Current), Before);
  EXPECT_EQ(Current.XMLFileVersion, 3);
}

TEST(ProjectFile, VersionIsReadAsANumber) {
  const struct {
    const char* Body;
    double Version;
  } Cases[] = {
      {"<Version>2.5</Version>", 2.5},
      {"<Version>1,0</Version>", 1},
      {"<Version>new</Version>", 0},
      {"<caseinfo/>", 0},
      {"<Version>7</Version><Version>8</Version>", 7},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(ReadOk(OtherProject(), Case.Body).XMLFileVersion, Case.Version) << Case.Body;
}

// The first write can differ from the second because reading adjusts some values (1234.567 is kept
// as 1234.57). The second read starts from OtherProject, and the third write must still equal the
// second, so nothing leaks from the current project.
TEST(ProjectFile, WriteReadWriteIsStableFromTheSecondWrite) {
  TProjectDocument Project;
  Project.CaseInfo.SetPressureLabel("Peak <discharge> & 'rain'");
  Project.CaseInfo.SetPressureRangeValue(1234.567);
  Project.CaseInfo.SetPopulationRangeValue(15000.25);
  Project.CaseInfo.SetAssetsRangeValue(2.5E9);
  Project.CaseInfo.SetYears(2025, 2125);
  Project.CaseInfo.SetCummCostsFactor(35);
  Project.ApplyCaseSettings();
  // 1/3 and 1/7 have no exact short decimal form, so they come back only to about fifteen digits.
  Project.Pressures.CurrentScenario().SetSeriesParam(1.0 / 3);
  Project.AssetsImpact.SetPressureAxisMaxValue(4000);
  Project.Measures.SetAlternativeName(0, "Base");
  Project.Measures.AddAlternative("Dikes \"plus\"");
  // Covers an ordinary color, a named one and one that only fits when read as a 32-bit signed
  // number.
  const TColor Colors[] = {0x0080FF, clRed, static_cast<TColor>(0xFF00000Fu)};
  for (int I = 0; I < 3; ++I) {
    auto M = std::make_unique<TMeasure>();
    M->SetMeasureCaption("M" + std::to_string(I) + " <&>");
    M->SetMeasureColor(Colors[I]);
    M->SetMeasureBeginYear(2030 + I);
    M->SetMeasureEndYear(2200);
    M->SetMeasureInvestmentCosts(0.1 + I);
    M->SetMeasureOperationCosts(1.0 / 7);
    M->SetMeasureCopingCapacity(123.456789012345);
    M->SetMeasureDecreaseHazard(-2.5E-7);
    M->SetMeasureReductionSensitivity(33.3);
    // Co-benefits of -1, 0 and 1, with the middle measure inactive, check signs and the false
    // case.
    M->SetMeasureCoBenefits(I - 1);
    M->SetMeasureActive(I != 1);
    // Measures go to the second alternative, index 1, which AddAlternative created.
    Project.Measures.AppendMeasure(1, std::move(M));
  }

  const std::string First = WriteProjectBytes(Project);
  TProjectReadResult Read = ReadProjectBytes(TProjectDocument(), First);
  ASSERT_TRUE(Read.Project) << Read.Reason;
  const std::string Second = WriteProjectBytes(*Read.Project);
  // OtherProject as current shows that every value comes from the bytes.
  Read = ReadProjectBytes(OtherProject(), Second);
  ASSERT_TRUE(Read.Project) << Read.Reason;
  EXPECT_EQ(WriteProjectBytes(*Read.Project), Second);

  const TProjectDocument& P = *Read.Project;
  EXPECT_EQ(P.CaseInfo.PressureLabel(), "Peak <discharge> & 'rain'");
  // The pressure range is kept to two decimals.
  EXPECT_EQ(P.CaseInfo.PressureRangeValue(), 1234.57);
  EXPECT_EQ(P.CaseInfo.AssetsRangeValue(), 2.5E9);
  EXPECT_EQ(P.FirstYear(), 2025);
  EXPECT_EQ(P.LastYear(), 2125);
  EXPECT_EQ(P.CaseInfo.CummCostsFactor(), 35);
  ExpectFifteenDigits(P.Pressures.CurrentScenario().SeriesParam(), 1.0 / 3);
  EXPECT_EQ(P.AssetsImpact.PressureAxisMaxValue(), 4000);
  ASSERT_EQ(P.Measures.AlternativesCount(), 2);
  EXPECT_EQ(P.Measures.AlternativeName(1), "Dikes \"plus\"");
  ASSERT_EQ(P.Measures.MeasureCount(1), 3);
  for (int I = 0; I < 3; ++I) {
    const TMeasure& M = *P.Measures.AlternativeMeasureAtIndex(1, I);
    EXPECT_EQ(M.MeasureCaption(), "M" + std::to_string(I) + " <&>");
    EXPECT_EQ(M.MeasureColor(), Colors[I]);
    EXPECT_EQ(M.MeasureBeginYear(), 2030 + I);
    EXPECT_EQ(M.MeasureEndYear(), 2200);
    EXPECT_DOUBLE_EQ(M.MeasureInvestmentCosts(), 0.1 + I);
    ExpectFifteenDigits(M.MeasureOperationCosts(), 1.0 / 7);
    EXPECT_DOUBLE_EQ(M.MeasureCopingCapacity(), 123.456789012345);
    EXPECT_DOUBLE_EQ(M.MeasureDecreaseHazard(), -2.5E-7);
    EXPECT_DOUBLE_EQ(M.MeasureReductionSensitivity(), 33.3);
    EXPECT_EQ(M.MeasureCoBenefits(), I - 1);
    EXPECT_EQ(M.MeasureActive(), I != 1);
  }
}

TEST(ProjectFile, RefusedBytesNameTheirReason) {
  const TProjectDocument Current = OtherProject();
  for (const std::string& Bytes :
       {std::string(), Head, Head + "<caseinfo>", Head + "<a>\xFF</a>", Head + "<a></b>"}) {
    const TProjectReadResult Result = ReadProjectBytes(Current, Bytes);
    EXPECT_FALSE(Result.Project);
    EXPECT_FALSE(Result.Reason.empty());
  }
}

TEST_F(ProjectFileOnDisk, WritesTheBytesAndReadsThemBack) {
  const std::string Target = (Dir / "case.brenvoli").string();
  TProjectDocument Project = OtherProject();
  TFileError Error;
  ASSERT_TRUE(WriteProjectFile(Project, Target, Error)) << Error.Message();
  // The file on disk must hold exactly the bytes WriteProjectBytes returns.
  EXPECT_EQ(Slurp(Target), WriteProjectBytes(Project));
  // Overwriting replaces the file and leaves no temporary file behind.
  Project.CaseInfo.SetPressureLabel("second");
  ASSERT_TRUE(WriteProjectFile(Project, Target, Error)) << Error.Message();
  EXPECT_EQ(Slurp(Target), WriteProjectBytes(Project));
  EXPECT_EQ(Entries(), std::vector<std::string>{"case.brenvoli"});

  const auto Read = ReadProjectFile(TProjectDocument(), Target, Error);
  ASSERT_TRUE(Read) << Error.Message();
  EXPECT_EQ(Read->CaseInfo.PressureLabel(), "second");
  // The writer always emits Version 1.0, so the 3 set by OtherProject reads back as 1.
  EXPECT_EQ(Read->XMLFileVersion, 1);
}

TEST_F(ProjectFileOnDisk, RefusedTargetCreatesNothing) {
  // A path below a regular file cannot be created, even by root.
  const std::string Blocker = (Dir / "plain").string();
  // A regular file in place of a directory makes every path below it fail with ENOTDIR.
  std::ofstream(Blocker) << "x";
  const std::string Target = Blocker + "/case.brenvoli";
  TFileError Error;
  EXPECT_FALSE(WriteProjectFile(TProjectDocument(), Target, Error));
  EXPECT_EQ(Error.FileName, Target);
  EXPECT_EQ(Error.Reason, std::strerror(ENOTDIR));
  EXPECT_NE(Error.Message().find(Target), std::string::npos);
  // The failed write leaves no partial or temporary file next to the blocker.
  EXPECT_EQ(Entries(), std::vector<std::string>{"plain"});
  EXPECT_EQ(Slurp(Blocker), "x");

  // A directory as target is refused and stays a directory.
  std::filesystem::create_directory(Dir / "folder");
  EXPECT_FALSE(WriteProjectFile(TProjectDocument(), (Dir / "folder").string(), Error));
  EXPECT_FALSE(Error.Reason.empty());
  EXPECT_TRUE(std::filesystem::is_directory(Dir / "folder"));
}

TEST_F(ProjectFileOnDisk, FailedWriteKeepsThePreviousFile) {
  const std::string Target = (Dir / "case.brenvoli").string();
  const std::string Previous = "previous contents";
  std::ofstream(Target, std::ios::binary) << Previous;

  // A file size limit makes the write fail half-way; that works for root as well.
  rlimit Old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Old), 0);
  const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit Small = Old;
  Small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Small), 0);
  TFileError Error;
  const bool Written = WriteProjectFile(OtherProject(), Target, Error);
  ::setrlimit(RLIMIT_FSIZE, &Old);
  std::signal(SIGXFSZ, OldHandler);

  EXPECT_FALSE(Written);
  EXPECT_EQ(Error.FileName, Target);
  EXPECT_EQ(Error.Reason, std::strerror(EFBIG));
  // The old contents must survive a failed write, and no temporary file may remain beside them.
  EXPECT_EQ(Slurp(Target), Previous);
  EXPECT_EQ(Entries(), std::vector<std::string>{"case.brenvoli"});
}

TEST_F(ProjectFileOnDisk, ReadingAMissingOrBrokenFileNamesFileAndReason) {
  const std::string Missing = (Dir / "missing.brenvoli").string();
  TFileError Error;
  // A missing file reports ENOENT, and the message names the file.
  EXPECT_FALSE(ReadProjectFile(OtherProject(), Missing, Error));
  EXPECT_EQ(Error.FileName, Missing);
  EXPECT_EQ(Error.Reason, std::strerror(ENOENT));
  EXPECT_NE(Error.Message().find(Missing), std::string::npos);

  // A directory as source reports EISDIR.
  EXPECT_FALSE(ReadProjectFile(OtherProject(), Dir.string(), Error));
  EXPECT_EQ(Error.FileName, Dir.string());
  EXPECT_EQ(Error.Reason, std::strerror(EISDIR));

  const std::string Broken = (Dir / "broken.brenvoli").string();
  // firstyear is never closed, so the XML is malformed and the read fails with a reason that names
  // this file.
  std::ofstream(Broken, std::ios::binary) << Head << "<caseinfo><firstyear>2030</caseinfo>";
  EXPECT_FALSE(ReadProjectFile(OtherProject(), Broken, Error));
  EXPECT_EQ(Error.FileName, Broken);
  EXPECT_FALSE(Error.Reason.empty());
}
