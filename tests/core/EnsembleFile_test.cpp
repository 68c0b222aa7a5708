// SPDX-License-Identifier: GPL-3.0-or-later
// The project file's yearly values and ensemble: their bytes, and the strict reading that
// refuses the whole file, naming the element, when one of them cannot be read.
#include "project/ProjectDocument.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Prepended to every body that Read parses, so the bodies below can start directly at their
// elements.
const std::string Head = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

// A default project whose bytes a reopening keeps: the assets curve where reading puts it.
TProjectDocument Stable() {
  // B is set to 990, the value the comment above says a reopening yields, so the first and second
  // writes can match byte for byte.
  TProjectDocument Project;
  Project.AssetsImpact.MyImpactFunction()->SetParamB(990);
  return Project;
}

// Written, opened and written again: the second bytes must be the first.
void ExpectResavedAlike(const TProjectDocument& Project) {
  // The read starts from a fresh default document. Bytes, ensemble, and each scenario's kind and
  // years must survive.
  const std::string First = WriteProjectBytes(Project);
  const TProjectReadResult Read = ReadProjectBytes(TProjectDocument(), First);
  ASSERT_TRUE(Read.Project) << Read.Reason;
  EXPECT_EQ(WriteProjectBytes(*Read.Project), First);
  EXPECT_EQ(Read.Project->Pressures.Ensemble(), Project.Pressures.Ensemble());
  for (int S = 0; S < Project.Pressures.ScenarioCount(); ++S) {
    EXPECT_EQ(Read.Project->Pressures.ScenarioKind(S), Project.Pressures.ScenarioKind(S)) << S;
    // Values keep the file's 15 digits; the years are whole.
    EXPECT_EQ(Read.Project->Pressures.ScenarioSeries(S).Years,
              Project.Pressures.ScenarioSeries(S).Years)
        << S;
  }
}

// The part of the bytes from the element's start tag to the end.
std::string From(const std::string& Bytes, const std::string& Tag) {
  // Returns an empty string when the tag is absent, so a comparison fails visibly instead of
  // substr being called with npos.
  const std::size_t At = Bytes.find(Tag);
  return At == std::string::npos ? "" : Bytes.substr(At);
}

// Years 2020..2100 and three scenarios: a curve, yearly values, and a curve that starts and
// ends in one year.
const std::string Scenarios =
    "<caseinfo><firstyear>2020</firstyear><lastyear>2100</lastyear></caseinfo>"
    "<pressurescenarios>"
    "<scenario id=\"0\"><X0>2020</X0><X1>2100</X1><Y0>100</Y0><Y1>200</Y1></scenario>"
    "<scenario id=\"1\"><X0>2020</X0><X1>2100</X1>"
    "<scenarioseries><point year=\"2020\">1</point></scenarioseries></scenario>"
    "<scenario id=\"2\"><X0>2050</X0><X1>2050</X1></scenario>"
    "</pressurescenarios>";

// A sampled ensemble's element, its children as given; a child given the text "-" is left out.
std::string SampledElement(const std::vector<std::pair<std::string, std::string>>& Changes) {
  // The defaults form a valid sampled ensemble against Scenarios: base 0 is the plain curve, size
  // 3, Y0 1..2, Y1 3..4 and bend -0.5..0.5. A change whose name matches no child has no effect.
  std::vector<std::pair<std::string, std::string>> Children = {
      {"ensemblename", "E"}, {"ensemblekind", "sampled"},
      {"ensemblebase", "0"}, {"ensemblesize", "3"},
      {"ensembleseed", "1"}, {"Y0min", "1"},
      {"Y0max", "2"},        {"Y1min", "3"},
      {"Y1max", "4"},        {"lambdamin", "-0.5"},
      {"lambdamax", "0.5"}};
  for (const auto& [Name, Text] : Changes)
    for (auto& Child : Children)
      if (Child.first == Name)
        Child.second = Text;
  std::string Element = "<ensemble>";
  for (const auto& [Name, Text] : Children)
    if (Text != "-")
      Element += "<" + Name + ">" + Text + "</" + Name + ">";
  return Element + "</ensemble>";
}

// Member text is inserted as given. An empty string yields a table with no members, which the
// reader refuses.
std::string TableElement(const std::string& Members) {
  return "<ensemble><ensemblename>T</ensemblename><ensemblekind>table</ensemblekind>" + Members +
         "</ensemble>";
}

// The whole pressurescenarios element, with no caseinfo; the case loop at 632 detects it by its
// leading tag and does not prepend Scenarios.
std::string WithSeries(const std::string& Points) {
  return "<pressurescenarios><scenario id=\"0\"><scenarioseries>" + Points +
         "</scenarioseries></scenario></pressurescenarios>";
}

TProjectReadResult Read(const std::string& Body) {
  return ReadProjectBytes(TProjectDocument(), Head + Body);
}

} // namespace

TEST(EnsembleFile, SeriesScenarioAndBothKindsOfEnsembleResaveToTheSameBytes) {
  // The one scenario made yearly values: no longer the plain one-scenario form.
  TProjectDocument Alone = Stable();
  // 812.345678901234 has 15 significant digits, the precision the file keeps, so it returns
  // exactly.
  Alone.Pressures.SetScenarioSeries(0, {{2019, 2050, 2100}, {700, 812.345678901234, 0.1}});
  Alone.Pressures.SetScenarioKind(0, TScenarioKind::Series);
  ExpectResavedAlike(Alone);

  TProjectDocument Sampled = Stable();
  Sampled.Pressures.AddScenario("High");
  // Scenario 0 becomes yearly values, so the file holds both kinds. Base 2 names the third
  // scenario, "Higher", which is still a curve.
  Sampled.Pressures.ConvertToSeries(0);
  Sampled.Pressures.AddScenario("Higher");
  Sampled.Pressures.SetCurrentScenarioIndex(1);
  TEnsemble Draw;
  // The name contains <, &, > and quotes, which the writer and reader must handle so the bytes
  // match.
  Draw.Name = "Futures <&> \"all\"";
  Draw.Base = 2;
  // 100000 is the largest size the reader accepts (100001 is refused at 572).
  Draw.Size = 100000;
  // The largest 32-bit seed; 4294967296 is refused at 572.
  Draw.Seed = 4294967295u;
  Draw.Y0 = {-2.5e-7, 0.125};
  Draw.Y1 = {1000, 1000};
  Draw.Lambda = {-0.999, 12};
  Sampled.Pressures.SetEnsemble(Draw);
  ExpectResavedAlike(Sampled);

  // Members on the same years, kept year by year, and members on years of their own.
  TProjectDocument Tables = Stable();
  TEnsemble Same;
  Same.Kind = TEnsembleKind::Table;
  // FromSeries pairs each name with one (years, values) series. Here the names are distinct, empty
  // and space-padded, and must be kept as they stand.
  Same.Members = TTableMembers::FromSeries(
      {"Wet", "", " padded "},
      {{{2020, 2100}, {1, 2}}, {{2020, 2100}, {3, 4}}, {{2020, 2100}, {5, 6}}});
  Tables.Pressures.SetEnsemble(Same);
  ExpectResavedAlike(Tables);
  TEnsemble Own = Same;
  // Years 1 and 9999 are the extremes reading accepts; -1e300 is large but finite.
  Own.Members = TTableMembers::FromSeries({"A", "B"},
                                          {{{1}, {-1e300}}, {{2019, 2020, 9999}, {0.1, 0.2, 0.3}}});
  Tables.Pressures.SetEnsemble(Own);
  ExpectResavedAlike(Tables);
}

// Checks the exact layout: two spaces per level, CRLF line ends, series points carrying their year
// as an attribute, an empty member name as a self-closing tag, and the ensemble written last.
TEST(EnsembleFile, ElementsWrittenAsTheRestOfTheFile) {
  TProjectDocument Project = Stable();
  Project.Pressures.SetScenarioSeries(0, {{2020, 2030}, {2200, 2612.5}});
  Project.Pressures.SetScenarioKind(0, TScenarioKind::Series);
  TEnsemble Table;
  Table.Name = "Runs";
  Table.Kind = TEnsembleKind::Table;
  Table.Members = TTableMembers::FromSeries({"A", ""}, {{{2020}, {1.5}}, {{2020, 2021}, {2, 3}}});
  Project.Pressures.SetEnsemble(Table);
  const std::string Bytes = WriteProjectBytes(Project);
  EXPECT_NE(Bytes.find("    <scenarioname>Scenario</scenarioname>\r\n"
                       "    <scenariocolor>$004080FF</scenariocolor>\r\n"
                       "    <scenarioseries>\r\n"
                       "      <point year=\"2020\">2200</point>\r\n"
                       "      <point year=\"2030\">2612.5</point>\r\n"
                       "    </scenarioseries>\r\n"
                       "  </scenario>\r\n"),
            std::string::npos)
      << Bytes;
  // The last element of the document, after the assets impact.
  EXPECT_EQ(From(Bytes, "</assetsimpact>"), "</assetsimpact>\r\n"
                                            "<ensemble>\r\n"
                                            "  <ensemblename>Runs</ensemblename>\r\n"
                                            "  <ensemblekind>table</ensemblekind>\r\n"
                                            "  <member id=\"0\">\r\n"
                                            "    <membername>A</membername>\r\n"
                                            "    <point year=\"2020\">1.5</point>\r\n"
                                            "  </member>\r\n"
                                            "  <member id=\"1\">\r\n"
                                            "    <membername/>\r\n"
                                            "    <point year=\"2020\">2</point>\r\n"
                                            "    <point year=\"2021\">3</point>\r\n"
                                            "  </member>\r\n"
                                            "</ensemble>");

  // Kind is never set yet is written as "sampled", so a default TEnsemble is sampled. Base 1 is
  // the "Curve" scenario added below, because scenario 0 holds yearly values.
  TEnsemble Sampled;
  Sampled.Name = "Draw";
  Sampled.Size = 500;
  Sampled.Seed = 42;
  Sampled.Y0 = {2200, 2200};
  Sampled.Y1 = {2600, 3800};
  // One third is written as 0.333333333333333, with 15 significant digits.
  Sampled.Lambda = {-0.6, 1.0 / 3};
  Project.Pressures.AddScenario("Curve");
  Sampled.Base = 1;
  Project.Pressures.SetEnsemble(Sampled);
  EXPECT_EQ(From(WriteProjectBytes(Project), "<ensemble>"),
            "<ensemble>\r\n"
            "  <ensemblename>Draw</ensemblename>\r\n"
            "  <ensemblekind>sampled</ensemblekind>\r\n"
            "  <ensemblebase>1</ensemblebase>\r\n"
            "  <ensemblesize>500</ensemblesize>\r\n"
            "  <ensembleseed>42</ensembleseed>\r\n"
            "  <Y0min>2200</Y0min>\r\n"
            "  <Y0max>2200</Y0max>\r\n"
            "  <Y1min>2600</Y1min>\r\n"
            "  <Y1max>3800</Y1max>\r\n"
            "  <lambdamin>-0.6</lambdamin>\r\n"
            "  <lambdamax>0.333333333333333</lambdamax>\r\n"
            "</ensemble>");
}

// Each broken body must make the read fail with a reason naming the element. Cases run in groups,
// each showing one rule. The kind must match exactly apart from letter case, so a trailing space
// is refused. Base, size, seed and years must be plain digits: no sign, exponent, "$" or spaces.
// Size runs 1..100000 and seed fits 32 bits. Bounds must be finite with min ≤ max and bend above
// -1. Table members need points in strictly increasing years within 1..9999.
TEST(EnsembleFile, EveryRefusalNamesItsElement) {
  // Placed first in the "not increasing" case, so the fault lies in the second member; the
  // repeated 2030 shows equal years are refused too.
  const std::string OneMember = "<member id=\"0\"><point year=\"2020\">1</point></member>";
  const struct {
    const char* Why;
    std::string Body;
    const char* Element;
  } Cases[] = {
      {"unknown kind", SampledElement({{"ensemblekind", "drawn"}}), "ensemblekind"},
      {"kind with a space", SampledElement({{"ensemblekind", "sampled "}}), "ensemblekind"},
      {"no kind", SampledElement({{"ensemblekind", "-"}}), "ensemblekind"},
      {"base past the scenarios", SampledElement({{"ensemblebase", "3"}}), "ensemblebase"},
      {"base not digits", SampledElement({{"ensemblebase", "+0"}}), "ensemblebase"},
      {"base negative", SampledElement({{"ensemblebase", "-1"}}), "ensemblebase"},
      {"base missing", SampledElement({{"ensemblebase", "-"}}), "ensemblebase"},
      {"base of yearly values", SampledElement({{"ensemblebase", "1"}}), "ensemblebase"},
      {"base with X0 = X1", SampledElement({{"ensemblebase", "2"}}), "ensemblebase"},
      {"size 0", SampledElement({{"ensemblesize", "0"}}), "ensemblesize"},
      {"size past 100,000", SampledElement({{"ensemblesize", "100001"}}), "ensemblesize"},
      {"size with an exponent", SampledElement({{"ensemblesize", "1e3"}}), "ensemblesize"},
      {"size in hexadecimal", SampledElement({{"ensemblesize", "$10"}}), "ensemblesize"},
      {"seed past 32 bits", SampledElement({{"ensembleseed", "4294967296"}}), "ensembleseed"},
      {"seed negative", SampledElement({{"ensembleseed", "-1"}}), "ensembleseed"},
      {"seed with spaces", SampledElement({{"ensembleseed", " 1"}}), "ensembleseed"},
      {"bound unreadable", SampledElement({{"Y0min", "abc"}}), "Y0min"},
      {"bound empty", SampledElement({{"Y0max", ""}}), "Y0max"},
      {"bound missing", SampledElement({{"Y1min", "-"}}), "Y1min"},
      {"bound not finite", SampledElement({{"Y1max", "1E999"}}), "Y1max"},
      {"min above max", SampledElement({{"Y1min", "5"}}), "Y1min"},
      {"bend min above max", SampledElement({{"lambdamin", "0.6"}}), "lambdamin"},
      {"bend at -1", SampledElement({{"lambdamin", "-1"}}), "lambdamin"},
      {"bend below -1", SampledElement({{"lambdamin", "-3"}, {"lambdamax", "-2"}}), "lambdamin"},
      {"table without a member", TableElement(""), "ensemble"},
      {"member without a point",
       TableElement("<member id=\"0\"><membername>A</membername></member>"), "member"},
      {"member year 0", TableElement("<member><point year=\"0\">1</point></member>"), "member"},
      {"member year past 9999", TableElement("<member><point year=\"10000\">1</point></member>"),
       "member"},
      {"member year not digits", TableElement("<member><point year=\"2e3\">1</point></member>"),
       "member"},
      {"member point without a year", TableElement("<member><point>1</point></member>"), "member"},
      {"member years not increasing",
       TableElement(OneMember + "<member><point year=\"2030\">1</point><point year=\"2030\">2"
                                "</point></member>"),
       "member"},
      {"member value unreadable",
       TableElement("<member><point year=\"2020\">1,5.5</point></member>"), "member"},
      {"member value not finite",
       TableElement("<member><point year=\"2020\">-1e400</point></member>"), "member"},
      {"series without a point", WithSeries(""), "scenarioseries"},
      {"series year 0", WithSeries("<point year=\"0\">1</point>"), "scenarioseries"},
      {"series year with a sign", WithSeries("<point year=\"+2020\">1</point>"), "scenarioseries"},
      {"series years going back",
       WithSeries("<point year=\"2030\">1</point><point year=\"2020\">2</point>"),
       "scenarioseries"},
      {"series value empty", WithSeries("<point year=\"2020\"></point>"), "scenarioseries"},
      {"series value not finite", WithSeries("<point year=\"2020\">1E999</point>"),
       "scenarioseries"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Why);
    // rfind at position 0 tests for a prefix: WithSeries bodies carry their own scenarios, and the
    // rest get Scenarios prepended.
    const std::string Body =
        Case.Body.rfind("<pressurescenarios>", 0) == 0 ? Case.Body : Scenarios + Case.Body;
    const TProjectReadResult Result = Read(Body);
    EXPECT_FALSE(Result.Project);
    EXPECT_NE(Result.Reason.find("the element '" + std::string(Case.Element) + "' cannot be read"),
              std::string::npos)
        << Result.Reason;
  }
  // Each element read right opens.
  for (const std::string& Body :
       {Scenarios + SampledElement({}), Scenarios + TableElement(OneMember),
        WithSeries("<point year=\"1\">1</point><point year=\"9999\">-2.5</point>")}) {
    const TProjectReadResult Result = Read(Body);
    EXPECT_TRUE(Result.Project) << Result.Reason << "\n" << Body;
  }
}

// Exactly 100000 members open; one more is refused, and the reason names 'ensemble' rather than
// 'member'.
TEST(EnsembleFile, MoreThan100000MembersAreRefused) {
  std::string Members;
  const std::string Member = "<member><point year=\"2020\">1</point></member>";
  for (int M = 0; M < 100000; ++M)
    Members += Member;
  const TProjectReadResult Full = Read(Scenarios + TableElement(Members));
  ASSERT_TRUE(Full.Project) << Full.Reason;
  EXPECT_EQ(Full.Project->Pressures.Ensemble()->MemberCount(), 100000);
  const TProjectReadResult Over = Read(Scenarios + TableElement(Members + Member));
  EXPECT_FALSE(Over.Project);
  EXPECT_NE(Over.Reason.find("the element 'ensemble' cannot be read"), std::string::npos)
      << Over.Reason;
}

// The kind is matched in any letter case and always written back as lower-case "sampled".
TEST(EnsembleFile, KindInAnyLetterCaseAndNamesAsTheyStand) {
  for (const char* Kind : {"SAMPLED", "Sampled", "sAmPlEd"}) {
    const TProjectReadResult Result = Read(Scenarios + SampledElement({{"ensemblekind", Kind}}));
    ASSERT_TRUE(Result.Project) << Kind << ": " << Result.Reason;
    EXPECT_EQ(Result.Project->Pressures.Ensemble()->Kind, TEnsembleKind::Sampled);
    // Written in lower case.
    EXPECT_NE(WriteProjectBytes(*Result.Project).find("<ensemblekind>sampled</ensemblekind>"),
              std::string::npos);
  }
  // A missing name reads as empty, and a member's empty name stays empty.
  const TProjectReadResult Table =
      Read(Scenarios + "<ensemble><ensemblekind>TABLE</ensemblekind>"
                       "<member id=\"0\"><membername></membername><point year=\"2020\">1</point>"
                       "</member><member id=\"1\"><point year=\"2020\">2</point></member>"
                       "</ensemble>");
  ASSERT_TRUE(Table.Project) << Table.Reason;
  const TEnsemble& Ensemble = *Table.Project->Pressures.Ensemble();
  EXPECT_EQ(Ensemble.Name, "");
  EXPECT_EQ(Ensemble.Kind, TEnsembleKind::Table);
  ASSERT_EQ(Ensemble.Members.Count(), 2);
  EXPECT_EQ(Ensemble.Members.Name(0), "");
  EXPECT_EQ(Ensemble.Members.Name(1), "");
  EXPECT_EQ(MemberName(Ensemble, 1), "");

  // A missing ensemblename reads as empty, and the largest 32-bit seed is accepted.
  const TProjectReadResult Sampled =
      Read(Scenarios + SampledElement({{"ensemblename", "-"}, {"ensembleseed", "4294967295"}}));
  ASSERT_TRUE(Sampled.Project) << Sampled.Reason;
  EXPECT_EQ(Sampled.Project->Pressures.Ensemble()->Name, "");
  EXPECT_EQ(Sampled.Project->Pressures.Ensemble()->Seed, 4294967295u);
}
