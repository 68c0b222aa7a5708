// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeChart.h"
#include "MeasuresBuilder.h"
#include "pathways/Pathways.h"
#include "project/ProjectDocument.h"
#include "results/ResultsTable.h"
#include "results/Tipping.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The head put before every body, so each case below writes only the elements that follow the
// prolog.
const std::string Head = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

// Reads Head plus Body into a fresh default document; the result holds either the project or the
// reason it was refused.
TProjectReadResult Read(const std::string& Body) {
  return ReadProjectBytes(TProjectDocument(), Head + Body);
}

// Like Read, but a refusal fails the running test, printing the reason and the body, and hands
// back a default document so the checks after it still run.
TProjectDocument ReadOk(const std::string& Body) {
  TProjectReadResult Result = Read(Body);
  if (!Result.Project) {
    ADD_FAILURE() << "refused: " << Result.Reason << "\n" << Body;
    return {};
  }
  return std::move(*Result.Project);
}

// The default project with a low, a middle and a high future, the middle one current.
TProjectDocument ThreeFutures() {
  TProjectDocument Project;
  TPressureScenario& P = Project.Pressures;
  // The first name holds the characters XML must escape and the second a CR LF line break, so the
  // round trip checks that both survive writing and reading.
  P.SetScenarioName(0, "Low & <slow>");
  P.CurrentScenario().SetY1(800);
  P.AddScenario("Middle\r\nline two");
  P.CurrentScenario().SetY1(1200);
  P.AddScenario("High");
  P.CurrentScenario().SetY1(1600);
  P.SetScenarioColor(2, RGBColor(1, 2, 3));
  // Index 1 is made current so that the written file needs a currentscenario element and reading
  // has to restore a value other than 0.
  P.SetCurrentScenarioIndex(1);
  // Where reopening would pull the default assets curve.
  Project.AssetsImpact.MyImpactFunction()->SetParamB(990);
  return Project;
}

} // namespace

TEST(Scenarios, AddDeleteAndTheCurrentOne) {
  TPressureScenario P;
  P.SetFirstYear(2020);
  P.SetLastYear(2100);
  P.AddDefaultScenario();
  EXPECT_EQ(P.ScenarioCount(), 1);
  EXPECT_EQ(P.ScenarioName(0), "Scenario");
  EXPECT_EQ(P.ScenarioColor(0), 4227327);
  EXPECT_TRUE(P.IsSingleDefault());
  // The only scenario can never be deleted; DeleteScenario reports false and leaves it.
  EXPECT_FALSE(P.DeleteScenario(0));

  P.CurrentScenario().SetY1(2000);
  for (int K = 1; K <= 9; ++K) {
    // AddScenario returns the index of the new scenario and makes it current, so after K adds
    // index K is current.
    EXPECT_EQ(P.AddScenario(TPressureScenario::DefaultScenarioName(K)), K);
    EXPECT_EQ(P.CurrentScenarioIndex(), K);
  }
  // A copy of the current curve, with the default colour of its position.
  EXPECT_EQ(P.Scenario(9).Y1(), 2000);
  EXPECT_EQ(P.ScenarioName(9), "Scenario 10");
  // Position 9 repeats the colour of position 1, so the tenth scenario gets the second default
  // colour again.
  const TColor Expected[] = {4227327,  0xFF0000, 0x008000, 0x800080, 0x808000,
                             0x000080, 0x008080, 0x800000, 0xFF00FF, 0xFF0000};
  for (int K = 0; K < 10; ++K)
    EXPECT_EQ(P.ScenarioColor(K), Expected[K]) << K;

  P.SetCurrentScenarioIndex(42); // ignored
  EXPECT_EQ(P.CurrentScenarioIndex(), 9);
  // With 9 current, deleting index 5 makes 4 current, the one before the deleted scenario, and the
  // old "Scenario 7" moves down from index 6 to 5.
  EXPECT_TRUE(P.DeleteScenario(5));
  EXPECT_EQ(P.CurrentScenarioIndex(), 4);
  EXPECT_EQ(P.ScenarioName(5), "Scenario 7");
  // Deleting index 0 has no scenario before it, so 0 stays current and the former index 1,
  // "Scenario 2", becomes the first.
  EXPECT_TRUE(P.DeleteScenario(0));
  EXPECT_EQ(P.CurrentScenarioIndex(), 0);
  EXPECT_EQ(P.ScenarioName(0), "Scenario 2");

  // "New..." leaves one default scenario.
  TProjectDocument Project = ThreeFutures();
  // Case settings replace the three futures with one default scenario, whose curve gives 700 in
  // 2019.
  Project.ApplyCaseSettings();
  EXPECT_TRUE(Project.Pressures.IsSingleDefault());
  EXPECT_EQ(Project.Pressures.ScenarioValue(2019), 700);
}

TEST(Scenarios, ThreeScenariosRoundTripToTheSameBytes) {
  const TProjectDocument Project = ThreeFutures();
  const std::string Bytes = WriteProjectBytes(Project);
  // Scenarios are written with their positions as ids, so the third of three carries id 2.
  EXPECT_NE(Bytes.find("<scenario id=\"2\">"), std::string::npos);
  // The name is escaped and the colour is written right after it, as a dollar sign followed by
  // eight hex digits.
  EXPECT_NE(Bytes.find("<scenarioname>Low &amp; &lt;slow&gt;</scenarioname>\r\n    "
                       "<scenariocolor>$004080FF</scenariocolor>"),
            std::string::npos);
  // RGBColor(1, 2, 3) is written as $00030201, its three arguments in reverse order.
  EXPECT_NE(Bytes.find("<scenariocolor>$00030201</scenariocolor>"), std::string::npos);
  // The current index closes the block after the last scenario.
  EXPECT_NE(Bytes.find("</scenario>\r\n  <currentscenario>1</currentscenario>\r\n"
                       "</pressurescenarios>"),
            std::string::npos);

  const TProjectReadResult Reread = ReadProjectBytes(TProjectDocument(), Bytes);
  ASSERT_TRUE(Reread.Project) << Reread.Reason;
  const TPressureScenario& P = Reread.Project->Pressures;
  ASSERT_EQ(P.ScenarioCount(), 3);
  EXPECT_EQ(P.ScenarioName(0), "Low & <slow>");
  EXPECT_EQ(P.ScenarioName(1), "Middle\r\nline two");
  EXPECT_EQ(P.ScenarioColor(2), RGBColor(1, 2, 3));
  EXPECT_EQ(P.CurrentScenarioIndex(), 1);
  EXPECT_EQ(P.CurrentScenario().Y1(), 1200);
  // 1320 is 1.1 × 1200, the Y1 of the current scenario after reading.
  EXPECT_DOUBLE_EQ(P.PressureAxisMaxValue(), 1320);
  // Writing the reread project must give back every byte, so reading loses nothing that writing
  // puts out.
  EXPECT_EQ(WriteProjectBytes(*Reread.Project), Bytes);

  // A single scenario that was renamed or recoloured keeps its name and colour, without
  // "currentscenario".
  TProjectDocument One;
  // A single scenario with a colour other than the default is still written with its name, though
  // no current index is needed for one scenario.
  One.Pressures.SetScenarioColor(0, clRed);
  const std::string OneBytes = WriteProjectBytes(One);
  EXPECT_NE(OneBytes.find("<scenarioname>Scenario</scenarioname>"), std::string::npos);
  EXPECT_EQ(OneBytes.find("currentscenario"), std::string::npos);
  EXPECT_EQ(ReadProjectBytes(TProjectDocument(), OneBytes).Project->Pressures.ScenarioColor(0),
            clRed);
}

TEST(Scenarios, ReadingNamesColoursAndTheCurrentIndex) {
  // The id of 9 on the first scenario and the foreign element are both passed over; the second
  // scenario has an empty name and the third names its colour as a word.
  const std::string Scenarios =
      "<pressurescenarios><scenario id=\"9\"><Y1>5</Y1></scenario>"
      "<other/><scenario><Y1>6</Y1><scenarioname></scenarioname></scenario>"
      "<scenario><Y1>7</Y1><scenariocolor>clteal</scenariocolor></scenario>";
  // An absent current index, or one that is out of range (3 or -1) or not a number, reads as 0;
  // only 2 is taken as given.
  const struct {
    const char* Current;
    int Expected;
  } Cases[] = {{"", 0},
               {"<currentscenario>2</currentscenario>", 2},
               {"<currentscenario>3</currentscenario>", 0},
               {"<currentscenario>-1</currentscenario>", 0},
               {"<currentscenario>one</currentscenario>", 0}};
  for (const auto& Case : Cases) {
    const TPressureScenario P = ReadOk(Scenarios + Case.Current + "</pressurescenarios>").Pressures;
    ASSERT_EQ(P.ScenarioCount(), 3);
    EXPECT_EQ(P.CurrentScenarioIndex(), Case.Expected) << Case.Current;
    // Each scenario's Y1 is 5 plus its position, so the Y1 of the current scenario shows which one
    // was picked.
    EXPECT_EQ(P.CurrentScenario().Y1(), 5 + Case.Expected);
    // A scenario without a name takes the default name of its position, as "Scenario 3" at
    // position 2, while an empty name is kept as empty.
    EXPECT_EQ(P.ScenarioName(0), "Scenario");
    EXPECT_EQ(P.ScenarioName(1), ""); // empty stays empty
    EXPECT_EQ(P.ScenarioName(2), "Scenario 3");
    EXPECT_EQ(P.ScenarioColor(0), 4227327);
    EXPECT_EQ(P.ScenarioColor(1), 0xFF0000);
    EXPECT_EQ(P.ScenarioColor(2), 0x808000);
  }
  // An empty colour or a word that is not a known colour refuses the whole project with a message
  // about an invalid integer.
  for (const std::string Bad : {"<scenariocolor/>", "<scenariocolor>orange</scenariocolor>"}) {
    const TProjectReadResult Refused =
        Read("<pressurescenarios><scenario/><scenario>" + Bad + "</scenario></pressurescenarios>");
    EXPECT_FALSE(Refused.Project) << Bad;
    EXPECT_NE(Refused.Reason.find("is not a valid integer value"), std::string::npos);
  }
}

TEST(Scenarios, CurveParametersTheCurvesCannotUseReadAsDefaults) {
  // A SeriesParam of -1 or -7, or one too large to be finite such as 1E999, reads as 0, while
  // -0.99 and 3 are kept; a negative ParamPower, however small, reads as 1, while 0, -0 and 2.5
  // are kept.
  const struct {
    const char* Param;
    double SeriesParam;
    const char* Power;
    double ParamPower;
  } Cases[] = {{"-1", 0, "-0.5", 1},
               {"-7", 0, "-1E-300", 1},
               {"-0.99", -0.99, "0", 0},
               {"3", 3, "2.5", 2.5},
               {"1E999", 0, "-0", 0}};
  for (const auto& Case : Cases) {
    const TProjectDocument P = ReadOk(
        std::string("<pressurescenarios><scenario><SeriesParam>") + Case.Param +
        "</SeriesParam></scenario><scenario><SeriesParam>" + Case.Param +
        "</SeriesParam></scenario></pressurescenarios><populationimpact><impact0><ParamPower>" +
        Case.Power + "</ParamPower></impact0></populationimpact>");
    // Both scenarios are read with the same rule.
    for (int S = 0; S < 2; ++S)
      EXPECT_EQ(P.Pressures.Scenario(S).SeriesParam(), Case.SeriesParam) << Case.Param;
    EXPECT_EQ(P.PopulationImpact.MyImpactFunction()->ParamPower(), Case.ParamPower) << Case.Power;
  }
}

TEST(Scenarios, YearlyValuesAreDrawnEveryYearAndTurnBackIntoTheCurve) {
  TPressureScenario P;
  P.SetFirstYear(2020);
  P.SetLastYear(2050);
  P.AddDefaultScenario();
  const TSugenoComplementFunction Curve = P.CurrentScenario();
  // Converting to yearly values takes the curve at every tenth year, from 2020 to 2050.
  P.ConvertToSeries(0);
  ASSERT_EQ(P.ScenarioSeries(0).Years, (std::vector<int>{2020, 2030, 2040, 2050}));
  EXPECT_EQ(P.PressureExtent(0), std::make_pair(700.0, 1000.0));

  // Every year, on the curve at the points and straight between them.
  TFakeSeries Drawn;
  P.CalculateSeriesValues(0, Drawn);
  // Drawing gives one point for each year, 31 from 2020 to 2050 inclusive.
  ASSERT_EQ(Drawn.Points.size(), std::size_t{31});
  EXPECT_EQ(Drawn.Points[0].X, 2020);
  EXPECT_EQ(Drawn.Points[30].X, 2050);
  EXPECT_EQ(Drawn.Points[10].Y, Curve.CalculateYValue(2030));
  const double V30 = Curve.CalculateYValue(2030), V40 = Curve.CalculateYValue(2040);
  // Point 13 is 2033, three tenths of the way from the 2030 point to the 2040 point.
  EXPECT_EQ(Drawn.Points[13].Y, V30 + (V40 - V30) * 3 / 10);

  // Between the points a value may lie beyond both ends: the extent is over every year shown.
  // 2020: 500 + (100 - 500) × 20 / 35; 2035: 100; 2050: 100 + (900 - 100) × 15 / 25 = 580.
  P.SetScenarioSeries(0, {{2000, 2035, 2060}, {500, 100, 900}});
  EXPECT_EQ(P.PressureExtent(0), std::make_pair(100.0, 580.0));
  // The axis is fitted with a tenth of margin: 0.9 times the lowest value and 1.1 times the
  // highest.
  P.FitPressureAxisToScenario();
  EXPECT_EQ(P.PressureAxisMinValue(), 0.9 * 100);
  EXPECT_EQ(P.PressureAxisMaxValue(), 1.1 * 580);
  P.CalculateSeriesValues(0, Drawn);
  EXPECT_EQ(Drawn.Points[0].Y, 500 + (100.0 - 500) * 20 / 35);

  // Converting back restores the curve the scenario had before, clears its points, and draws it
  // again with 101 points.
  P.ConvertToCurve(0);
  EXPECT_FALSE(P.IsSeriesScenario(0));
  EXPECT_EQ(P.CurrentScenario(), Curve);
  EXPECT_TRUE(P.ScenarioSeries(0).Years.empty());
  P.CalculateSeriesValues(0, Drawn);
  EXPECT_EQ(Drawn.Points.size(), std::size_t{101});
  EXPECT_EQ(P.PressureExtent(0), std::make_pair(700.0, 1000.0));
}

TEST(Tipping, YearsUnderEachScenario) {
  TProjectDocument Project;
  SetCaseYears(Project, 2020, 2030);
  TAlternatives& A = Project.Measures;
  A.AddAlternative("Late drop");
  A.AddAlternative("Exact");
  // 0: nothing, so any pressure tips in the first year.
  // 1: capacity 500 until 2025, then 100: tips in the year its capacity falls.
  AddMeasure(A, 1, {"Dike", 2020, 2025, 500});
  AddMeasure(A, 1, {"Base", 2020, 2030, 100});
  // 2: holds where the decreased pressure just equals the capacity.
  AddMeasure(A, 2, {"Even", 2020, 2030, 250, 100});
  SetFlatPressure(Project, 300);
  Project.Pressures.AddScenario("Rising");
  SetStraightPressure(Project, 2020, 0, 2030, 1000); // 100 a year
  Project.Pressures.AddScenario("Even");
  SetFlatPressure(Project, 350);

  // Years is indexed by alternative, then scenario; an empty value means the alternative holds in
  // every year.
  const TTippingTable Table = BuildTippingTable(Project);
  ASSERT_EQ(Table.Years.size(), 3u);
  using Y = std::optional<int>;
  // Under the rising pressure, 0 in 2020 and 100 in 2021, the empty alternative first tips in
  // 2021; under the flat pressures it tips at once in 2020.
  EXPECT_EQ(Table.Years[0], (std::vector<Y>{2020, 2021, 2020}));
  // Capacity 500 lasts through 2025, where the rising pressure just reaches 500, so every scenario
  // tips in 2026 once the capacity drops to 100.
  EXPECT_EQ(Table.Years[1], (std::vector<Y>{2026, 2026, 2026}));
  // Lowered by 100, the flat pressures give 200 and exactly 250, within the capacity of 250, so
  // both hold; the rising one gives 300 in 2024, the first year above 250.
  EXPECT_EQ(Table.Years[2], (std::vector<Y>{std::nullopt, 2024, std::nullopt}));
  // Evaluating any scenario through its source, without making it current, gives the same year as
  // the table.
  for (int S = 0; S < 3; ++S)
    for (int Alt = 0; Alt < 3; ++Alt)
      EXPECT_EQ(TippingYear(Project.EvaluationSource(S), Alt), Table.Years[Alt][S]);

  const auto Text = TippingTextTable(Table);
  // The header names the first scenario by its default name.
  EXPECT_EQ(Text[0], (std::vector<std::string>{"Alternative", "Scenario", "Rising", "Even"}));
  // Row 3 is the third alternative, with "holds" standing for an empty year.
  EXPECT_EQ(Text[3], (std::vector<std::string>{"Exact", "holds", "2024", "holds"}));

  // The pathways' last valid year under another scenario, without switching.
  Project.Pressures.SetCurrentScenarioIndex(0);
  EXPECT_EQ(GetLastValidYearForPathways(Project, 2), 2029);
  // EvaluationSource(1) evaluates scenario 1 while scenario 0 stays current.
  EXPECT_EQ(GetLastValidYearForPathways(Project.EvaluationSource(1), 2), 2024);
}

namespace {

// The results table, tipping table and pathways file of the project under its current scenario.
struct TOutputs {
  TTextTable Results;
  std::vector<std::vector<std::optional<int>>> Tipping;
  std::string Pathways;
};

// The colour generator is seeded with a fixed 1, so two calls on equal projects write equal
// pathways bytes.
TOutputs OutputsOf(const TProjectDocument& Project) {
  TCodeList List;
  FillCodeList(Project, List);
  TRandomColorGenerator Colors(1);
  return {BuildResultsTable(Project), BuildTippingTable(Project).Years,
          WriteXmlDocument(BuildPathwaysDocument(Project, List.Codes, List.ShortNames, Colors))};
}

} // namespace

// Yearly values that are the curve's own in every year are the same future: every output
// reads the pressure through the scenario, never the curve behind it.
TEST(Scenarios, YearlyValuesOfTheCurveGiveTheCurvesResults) {
  for (const char* Name :
       {"river", "river-scenarios", "river-adaptive", "river-ensemble", "urban"}) {
    TFileError Error;
    const auto Read = ReadProjectFile(
        TProjectDocument(), std::string(BRENVOLI_EXAMPLES_DIR) + "/" + Name + ".brenvoli", Error);
    ASSERT_TRUE(Read) << Error.Message();
    for (int S = 0; S < Read->Pressures.ScenarioCount(); ++S) {
      SCOPED_TRACE(std::string(Name) + " scenario " + std::to_string(S));
      // Each scenario of each example is made current in its own copy, so the other scenarios stay
      // as they were read.
      TProjectDocument Curve = *Read;
      Curve.Pressures.SetCurrentScenarioIndex(S);
      // A scenario of yearly values already is compared as the curve it keeps.
      Curve.Pressures.SetScenarioKind(S, TScenarioKind::Curve);
      TProjectDocument Series = Curve;
      TSeriesPoints Points;
      // One point for every year of the case, each taken from the curve, so interpolating between
      // points gives the curve's own value in every year.
      for (int Year = Curve.FirstYear(); Year <= Curve.LastYear(); ++Year) {
        Points.Years.push_back(Year);
        Points.Values.push_back(Curve.Pressures.Scenario(S).CalculateYValue(Year));
      }
      Series.Pressures.SetScenarioSeries(S, Points);
      Series.Pressures.SetScenarioKind(S, TScenarioKind::Series);
      // Other values would show: the same points a little higher.
      TProjectDocument Higher = Series;
      // Higher stays of the yearly kind and only its values rise by 50.
      for (double& Value : Points.Values)
        Value += 50;
      Higher.Pressures.SetScenarioSeries(S, Points);

      const TOutputs FromCurve = OutputsOf(Curve), FromSeries = OutputsOf(Series);
      EXPECT_EQ(FromSeries.Results, FromCurve.Results);
      EXPECT_EQ(FromSeries.Tipping, FromCurve.Tipping);
      EXPECT_EQ(FromSeries.Pathways, FromCurve.Pathways);
      // Higher must change the results, so equal outputs above show that they are read from the
      // yearly values and do not come from the curve behind them.
      EXPECT_NE(OutputsOf(Higher).Results, FromCurve.Results);
    }
  }
}
