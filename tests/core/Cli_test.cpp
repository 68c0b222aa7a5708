// SPDX-License-Identifier: GPL-3.0-or-later
// brenvoli-cli as a user calls it: exit codes, files written or left alone, output bytes.

#include "explore/ExploreText.h"
#include "project/ProjectDocument.h"
#include "results/ResultsTable.h"
#include "results/Robustness.h"
#include "formats/SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

const std::string Cli = BRENVOLI_CLI;
const std::string River = std::string(BRENVOLI_EXAMPLES_DIR) + "/river.brenvoli";

struct TRun {
  int ExitCode;
  std::string Out;
};

// Runs a shell line and collects its standard output.
TRun RunLine(const std::string& Line) {
  FILE* Pipe = ::popen(Line.c_str(), "r");
  std::string Out;
  char Buffer[4096];
  std::size_t Count;
  while ((Count = std::fread(Buffer, 1, sizeof Buffer, Pipe)) > 0)
    Out.append(Buffer, Count);
  const int Status = ::pclose(Pipe);
  return {WIFEXITED(Status) ? WEXITSTATUS(Status) : -1, Out};
}

// Runs the command line; standard error goes to ErrFile.
TRun RunCli(const std::string& Arguments, const std::string& ErrFile) {
  return RunLine(Cli + " " + Arguments + " 2>" + ErrFile);
}

std::string Slurp(const std::string& FileName) {
  std::string Bytes;
  TFileError Error;
  ReadWholeFile(FileName, Bytes, Error);
  return Bytes;
}

void Spit(const std::string& FileName, const std::string& Bytes) {
  FILE* File = std::fopen(FileName.c_str(), "wb");
  std::fwrite(Bytes.data(), 1, Bytes.size(), File);
  std::fclose(File);
}

bool Exists(const std::string& FileName) {
  struct stat Info {};
  return ::stat(FileName.c_str(), &Info) == 0;
}

std::vector<std::string> Entries(const std::string& Directory) {
  std::vector<std::string> Names;
  if (DIR* D = ::opendir(Directory.c_str())) {
    while (const dirent* Entry = ::readdir(D))
      if (std::string(Entry->d_name) != "." && std::string(Entry->d_name) != "..")
        Names.emplace_back(Entry->d_name);
    ::closedir(D);
  }
  return Names;
}

class CliTest : public ::testing::Test {
protected:
  void SetUp() override {
    char Template[] = "/tmp/brenvoli-cli-XXXXXX";
    Dir = ::mkdtemp(Template);
    Err = Dir + "/stderr.txt";
  }
  void TearDown() override { std::system(("rm -rf '" + Dir + "'").c_str()); }
  std::string Path(const std::string& Name) const { return Dir + "/" + Name; }

  std::string Dir;
  std::string Err;
};

} // namespace

TEST_F(CliTest, ResaveIsStableFromTheSecondResaveOn) {
  // The default assets curve ends at the axis maximum, which reading pulls in once.
  ASSERT_EQ(RunCli("resave " + River + " " + Path("a.brenvoli"), Err).ExitCode, 0);
  ASSERT_EQ(RunCli("resave " + Path("a.brenvoli") + " " + Path("b.brenvoli"), Err).ExitCode, 0);
  ASSERT_EQ(RunCli("resave " + Path("b.brenvoli") + " " + Path("c.brenvoli"), Err).ExitCode, 0);
  EXPECT_EQ(Slurp(River), Slurp(Path("a.brenvoli")));
  EXPECT_EQ(Slurp(Path("b.brenvoli")), Slurp(Path("c.brenvoli")));
}

TEST_F(CliTest, RefusedInputsFailWithoutTouchingTheOutput) {
  const std::string Valid = Slurp(River);
  const struct {
    const char* Name;
    std::string Bytes;
  } Inputs[] = {
      {"empty", ""},
      {"not XML", "just some text"},
      {"truncated", Valid.substr(0, Valid.size() / 2)},
      {"binary", std::string("\x00\x01\xFF\xFE garbage", 12)},
      {"bad colour", "<alternatives><alternative><measure><measurecolor>reddish</measurecolor>"
                     "</measure></alternative></alternatives>"},
      {"year out of range", "<caseinfo><firstyear>0</firstyear></caseinfo>"},
  };
  for (const auto& Input : Inputs) {
    SCOPED_TRACE(Input.Name);
    Spit(Path("in.brenvoli"), Input.Bytes);
    Spit(Path("out.brenvoli"), "previous");
    const TRun Result = RunCli("resave " + Path("in.brenvoli") + " " + Path("out.brenvoli"), Err);
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_EQ(Slurp(Path("out.brenvoli")), "previous");
    const std::string Message = Slurp(Err);
    EXPECT_NE(Message.find(Path("in.brenvoli")), std::string::npos) << Message;
    EXPECT_EQ(std::count(Message.begin(), Message.end(), '\n'), 1) << Message;
  }
  EXPECT_EQ(RunCli("table " + Path("missing.brenvoli") + " " + Path("t.csv"), Err).ExitCode, 1);
  EXPECT_FALSE(Exists(Path("t.csv")));
  EXPECT_NE(Slurp(Err).find("No such file"), std::string::npos);
}

TEST_F(CliTest, InputThatIsNoRegularFileIsRefusedAtOnce) {
  // A FIFO would block the reader for ever; a device or a folder is no project either.
  ASSERT_EQ(::mkfifo(Path("pipe.brenvoli").c_str(), 0644), 0);
  for (const std::string& Input : {Path("pipe.brenvoli"), std::string("/dev/null")}) {
    SCOPED_TRACE(Input);
    const TRun Result = RunCli("table " + Input + " " + Path("t.csv"), Err);
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_EQ(Slurp(Err), "brenvoli-cli: \"" + Input + "\": not a regular file\n");
    EXPECT_FALSE(Exists(Path("t.csv")));
  }
}

TEST_F(CliTest, UnwritableOutputFailsAndLeavesNoTemporaryFile) {
  Spit(Path("plain"), "x");
  const TRun Result = RunCli("resave " + River + " " + Path("plain/out.brenvoli"), Err);
  EXPECT_EQ(Result.ExitCode, 1);
  EXPECT_NE(Slurp(Err).find("plain/out.brenvoli"), std::string::npos);

  ASSERT_EQ(RunCli("table " + River + " " + Path("t.csv"), Err).ExitCode, 0);
  for (const std::string& Name : Entries(Dir))
    EXPECT_NE(Name[0], '.') << Name;
}

TEST_F(CliTest, WrongCallsPrintTheUsage) {
  const char* Calls[] = {"",
                         "frobnicate a b",
                         "resave onlyone",
                         "compare x.brenvoli",
                         "compare RIVER 20x0",
                         "compare RIVER 2019",
                         "compare RIVER 2101",
                         "pathways RIVER out.pathway --seed",
                         "pathways RIVER out.pathway --seed -4",
                         "map RIVER",
                         "map RIVER out.svg extra",
                         "map RIVER out.svg --captions",
                         "map RIVER out.svg --captions user",
                         "map RIVER out.svg --scenario 1",
                         "map RIVER out.svg --scenario"};
  for (std::string Call : Calls) {
    SCOPED_TRACE(Call);
    if (const auto At = Call.find("RIVER"); At != std::string::npos)
      Call.replace(At, 5, River);
    EXPECT_EQ(RunCli(Call, Err).ExitCode, 2);
    EXPECT_NE(Slurp(Err).find("usage:"), std::string::npos);
  }
}

TEST_F(CliTest, HelpAndVersionAnswerOnStandardOutput) {
  for (const char* Option : {"--help", "-h"}) {
    const TRun Help = RunCli(Option, Err);
    EXPECT_EQ(Help.ExitCode, 0) << Option;
    EXPECT_NE(Help.Out.find("usage: brenvoli-cli resave"), std::string::npos) << Option;
    EXPECT_NE(Help.Out.find("--version"), std::string::npos) << Option;
  }
  for (const char* Option : {"--version", "-v"}) {
    const TRun Version = RunCli(Option, Err);
    EXPECT_EQ(Version.ExitCode, 0) << Option;
    EXPECT_EQ(Version.Out, "brenvoli-cli " BRENVOLI_VERSION "\n") << Option;
  }
}

TEST_F(CliTest, CompareWritesTenCsvRowsForTheYear) {
  const TRun Result = RunCli("compare " + River + " 2100", Err);
  ASSERT_EQ(Result.ExitCode, 0);
  EXPECT_NE(Result.Out.substr(0, 3), "\xEF\xBB\xBF");
  const std::string Expected =
      "\"\",\"\",Dike raising,Room for the river,Adaptive mix\r\n"
      "BarColor,\"\",\"\",\"\",\"\"\r\n"
      "Pressure,[m3/s],3300.00,3300.00,3300.00\r\n"
      "Reduced Pressure,[m3/s],3300.00,2700.00,3020.00\r\n"
      "Coping Capacity,[m3/s],3100.00,2300.00,2650.00\r\n";
  EXPECT_EQ(Result.Out.substr(0, Expected.size()), Expected);
  EXPECT_NE(Result.Out.find("\r\nCo-Benefits,\"\",-3,8,3\r\n"), std::string::npos);
  EXPECT_EQ(std::count(Result.Out.begin(), Result.Out.end(), '\n'), 10);
}

TEST_F(CliTest, TableAndPathwaysWriteTheirFiles) {
  ASSERT_EQ(RunCli("table " + River + " " + Path("t.csv"), Err).ExitCode, 0);
  const std::string Csv = Slurp(Path("t.csv"));
  EXPECT_EQ(Csv.rfind("\xEF\xBB\xBF\"\",\"\",\"\",2020,2021,", 0), 0u);
  EXPECT_EQ(std::count(Csv.begin(), Csv.end(), '\n'), 3 * 9 + 1);

  ASSERT_EQ(RunCli("pathways " + River + " " + Path("a.pathway") + " --seed 5", Err).ExitCode, 0);
  ASSERT_EQ(RunCli("pathways --seed 5 " + River + " " + Path("b.pathway"), Err).ExitCode, 0);
  const std::string Pathway = Slurp(Path("a.pathway"));
  EXPECT_EQ(Pathway, Slurp(Path("b.pathway")));
  EXPECT_NE(Pathway.find("<caption>(A2)M0+M1</caption>"), std::string::npos);
  EXPECT_NE(Pathway.find("<xaxistitle>year</xaxistitle>"), std::string::npos);
}

TEST_F(CliTest, MapWritesTheSvgWithTheCaptionsChosen) {
  ASSERT_EQ(RunCli("map " + River + " " + Path("short.svg"), Err).ExitCode, 0);
  ASSERT_EQ(RunCli("map " + River + " " + Path("long.svg") + " --captions long --scenario 0", Err)
                .ExitCode,
            0);
  ASSERT_EQ(RunCli("map --captions code " + River + " " + Path("code.svg"), Err).ExitCode, 0);
  const std::string Short = Slurp(Path("short.svg"));
  EXPECT_EQ(Short.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(Short.find("class=\"caption\" x=\""), std::string::npos);
  EXPECT_NE(Short.find(">(A2)M0</text>"), std::string::npos);
  EXPECT_NE(Slurp(Path("code.svg")).find(">2A</text>"), std::string::npos);
  EXPECT_EQ(Slurp(Path("long.svg")).find(">(A2)M0</text>"), std::string::npos);
  // The same input and captions give the same bytes.
  ASSERT_EQ(RunCli("map " + River + " " + Path("again.svg") + " --captions short", Err).ExitCode, 0);
  EXPECT_EQ(Slurp(Path("again.svg")), Short);

  Spit(Path("bad.brenvoli"), "not a project");
  EXPECT_EQ(RunCli("map " + Path("bad.brenvoli") + " " + Path("bad.svg"), Err).ExitCode, 1);
  EXPECT_FALSE(Exists(Path("bad.svg")));
  EXPECT_EQ(RunCli("map " + River + " " + Path("nowhere/m.svg"), Err).ExitCode, 1);
}

TEST_F(CliTest, MapMarksEveryOtherScenarioAndTakesTheScenarioOption) {
  const std::string Scenarios = std::string(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";
  ASSERT_EQ(RunCli("map " + Scenarios + " " + Path("s.svg"), Err).ExitCode, 0);
  const std::string Svg = Slurp(Path("s.svg"));
  // Each lane ends in the current scenario's bar (1) and carries each other scenario's marker.
  for (const std::string Mark : {"data-alternative=\"0\" data-scenario=\"1\"",
                                 "data-alternative=\"0\" data-scenario=\"0\"",
                                 "data-alternative=\"2\" data-scenario=\"2\""})
    EXPECT_NE(Svg.find(Mark), std::string::npos) << Mark;
  EXPECT_NE(Svg.find("High discharge"), std::string::npos);
  ASSERT_EQ(RunCli("map " + Scenarios + " " + Path("s2.svg") + " --scenario 2", Err).ExitCode, 0);
  EXPECT_NE(Slurp(Path("s2.svg")), Svg);
  EXPECT_EQ(RunCli("map " + Scenarios + " " + Path("s3.svg") + " --scenario 3", Err).ExitCode, 2);
  EXPECT_FALSE(Exists(Path("s3.svg")));
}

TEST_F(CliTest, TippingPrintsEveryScenarioOfEveryAlternative) {
  const std::string Scenarios = std::string(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";
  const std::string Expected = "Alternative,Low discharge,Middle discharge,High discharge\r\n"
                               "Dike raising,holds,2090,2056\r\n"
                               "Room for the river,holds,2031,2030\r\n"
                               "Adaptive mix,holds,2080,2056\r\n";
  for (const std::string Option : {"", " --scenario 0", " --scenario 2"}) {
    const TRun Result = RunCli("tipping " + Scenarios + Option, Err);
    EXPECT_EQ(Result.ExitCode, 0) << Option;
    EXPECT_EQ(Result.Out, Expected) << Option;
  }
  const TRun One = RunCli("tipping " + River, Err);
  EXPECT_EQ(One.Out, "Alternative,Scenario\r\nDike raising,2090\r\nRoom for the river,2031\r\n"
                     "Adaptive mix,2080\r\n");
}

TEST_F(CliTest, ScenarioOptionUsesThatScenarioInPlaceOfTheCurrentOne) {
  const std::string Scenarios = std::string(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";
  // The file's current scenario is the river example's one.
  const std::string Current = RunCli("compare " + River + " 2100", Err).Out;
  EXPECT_EQ(RunCli("compare " + Scenarios + " 2100", Err).Out, Current);
  EXPECT_EQ(RunCli("compare " + Scenarios + " 2100 --scenario 1", Err).Out, Current);
  const TRun High = RunCli("compare --scenario 2 " + Scenarios + " 2100", Err);
  EXPECT_EQ(High.ExitCode, 0);
  EXPECT_NE(High.Out.find("\r\nPressure,[m3/s],3800.00,3800.00,3800.00\r\n"), std::string::npos);

  ASSERT_EQ(RunCli("table " + River + " " + Path("river.csv"), Err).ExitCode, 0);
  ASSERT_EQ(RunCli("table " + Scenarios + " " + Path("1.csv") + " --scenario 1", Err).ExitCode, 0);
  ASSERT_EQ(RunCli("table " + Scenarios + " " + Path("0.csv") + " --scenario 0", Err).ExitCode, 0);
  EXPECT_EQ(Slurp(Path("1.csv")), Slurp(Path("river.csv")));
  EXPECT_NE(Slurp(Path("0.csv")), Slurp(Path("river.csv")));

  const std::string Seed = " --seed 3";
  ASSERT_EQ(RunCli("pathways " + River + " " + Path("r.pathway") + Seed, Err).ExitCode, 0);
  ASSERT_EQ(RunCli("pathways " + Scenarios + " " + Path("2.pathway") + Seed + " --scenario 2", Err)
                .ExitCode,
            0);
  // The high future tips the dike raising earlier: its pathway ends in 2056.
  EXPECT_EQ(Slurp(Path("r.pathway")).find("<tippingtimevalue0>2056<"), std::string::npos);
  EXPECT_NE(Slurp(Path("2.pathway")).find("<tippingtimevalue0>2056<"), std::string::npos);

  for (const std::string Bad : {"--scenario", "--scenario x", "--scenario 3", "--scenario -1",
                                "--scenario 1x"}) {
    SCOPED_TRACE(Bad);
    for (const std::string& Call : {"compare " + Scenarios + " 2100 ", "tipping " + Scenarios + " ",
                                   "table " + Scenarios + " " + Path("bad.csv") + " "}) {
      EXPECT_EQ(RunCli(Call + Bad, Err).ExitCode, 2) << Call;
      EXPECT_NE(Slurp(Err).find("usage:"), std::string::npos);
    }
    EXPECT_FALSE(Exists(Path("bad.csv")));
  }
  // Not an option of resave.
  EXPECT_EQ(RunCli("resave " + Scenarios + " " + Path("x.brenvoli") + " --scenario 0", Err).ExitCode,
            2);
}

// The command's bytes are the core's rows as text; --front keeps the front's.
TEST_F(CliTest, ExploreWritesEveryPathwayOrTheFrontAsCsv) {
  const std::string Scenarios = std::string(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";
  TFileError Error;
  const auto Project = ReadProjectFile(TProjectDocument(), Scenarios, Error);
  ASSERT_TRUE(Project);
  const TExploreSpace Space = BuildExploreSpace(*Project, 1, 5);
  std::string All = ExploreCsvLine(ExploreHeader(Space)), Front = All;
  TExploreOptions Options;
  Options.MaxLength = 4;
  TPathwayFront Kept;
  ExplorePathways(
      Space, Options,
      [&](std::vector<TPathwayRow>& Rows) {
        for (const TPathwayRow& Row : Rows)
          All += ExploreCsvLine(ExploreRowTexts(Space, Row));
      },
      Kept);
  for (const TPathwayRow& Row : Kept.Rows())
    Front += ExploreCsvLine(ExploreRowTexts(Space, Row));
  ASSERT_LT(Kept.Rows().size() + 20,
            static_cast<std::size_t>(std::count(All.begin(), All.end(), '\n')));

  const std::string Call = "explore " + Scenarios + " --start 1 --length 4 --lead-time 5";
  for (const std::string Threads : {"", " --threads 1", " --threads 2", " --threads 7"}) {
    SCOPED_TRACE(Threads);
    const TRun Listed = RunCli(Call + Threads, Err);
    EXPECT_EQ(Listed.ExitCode, 0);
    EXPECT_EQ(Listed.Out, All);
    const TRun Fronted = RunCli(Call + Threads + " --front", Err);
    EXPECT_EQ(Fronted.ExitCode, 0);
    EXPECT_EQ(Fronted.Out, Front);
  }
  // The defaults: start 0, length 3, lead time 0.
  EXPECT_EQ(RunCli("explore " + Scenarios, Err).Out,
            RunCli("explore --length 3 " + Scenarios + " --start 0 --lead-time 0", Err).Out);
}

// Under a small address space the system refuses most of 5000 threads: the command stops
// the ones started and fails with one line, never an abort.
TEST_F(CliTest, ExploreThatCannotStartItsThreadsFailsWithOneLine) {
  const std::string Scenarios = std::string(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";
  const TRun Run = RunLine("sh -c 'ulimit -v 400000; exec " + Cli + " explore " + Scenarios +
                           " --front --threads 5000' 2>" + Err);
  EXPECT_EQ(Run.ExitCode, 1) << "-1 is a signal, such as an abort";
  const std::string Told = Slurp(Err);
  EXPECT_EQ(std::count(Told.begin(), Told.end(), '\n'), 1) << Told;
  EXPECT_EQ(Told.rfind("brenvoli-cli: ", 0), 0u) << Told;
  EXPECT_TRUE(Run.Out.empty() || Run.Out.back() == '\n') << Run.Out;
}

TEST_F(CliTest, ExploreRefusesWrongCallsWithTheUsageAndNoOutput) {
  const std::string Calls[] = {"explore",
                               "explore RIVER RIVER",
                               "explore RIVER --start",
                               "explore RIVER --start x",
                               "explore RIVER --start 3",
                               "explore RIVER --start -1",
                               "explore RIVER --length 9",
                               "explore RIVER --length -1",
                               "explore RIVER --length 2.5",
                               "explore RIVER --lead-time -1",
                               "explore RIVER --lead-time x",
                               "explore RIVER --threads 0",
                               "explore RIVER --threads two",
                               "explore RIVER --fast",
                               "explore RIVER --scenario 0"};
  for (std::string Call : Calls) {
    SCOPED_TRACE(Call);
    for (std::size_t At; (At = Call.find("RIVER")) != std::string::npos;)
      Call.replace(At, 5, River);
    const TRun Result = RunCli(Call, Err);
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_EQ(Result.Out, "");
    EXPECT_NE(Slurp(Err).find("usage:"), std::string::npos);
  }
  const TRun Missing = RunCli("explore " + Path("missing.brenvoli"), Err);
  EXPECT_EQ(Missing.ExitCode, 1);
  EXPECT_EQ(Missing.Out, "");
}

TEST_F(CliTest, RobustnessWritesTheTableOfTheEnsembleOrRefusesAProjectWithout) {
  TFileError Error;
  std::optional<TProjectDocument> Project = ReadProjectFile(TProjectDocument(), River, Error);
  ASSERT_TRUE(Project);
  const TRun Without = RunCli("robustness " + River, Err);
  EXPECT_EQ(Without.ExitCode, 1);
  EXPECT_EQ(Without.Out, "");
  EXPECT_NE(Slurp(Err).find("no ensemble"), std::string::npos);

  TEnsemble Ensemble;
  Ensemble.Size = 25;
  Ensemble.Seed = 3;
  const TSugenoComplementFunction& Base = Project->Pressures.Scenario(0);
  Ensemble.Y0 = {Base.Y0() * 0.9, Base.Y0() * 1.1};
  Ensemble.Y1 = {Base.Y1() * 0.8, Base.Y1() * 1.3};
  Ensemble.Lambda = {Base.SeriesParam(), Base.SeriesParam()};
  Project->Pressures.SetEnsemble(Ensemble);
  ASSERT_TRUE(WriteProjectFile(*Project, Path("e.brenvoli"), Error));
  const TRun With = RunCli("robustness " + Path("e.brenvoli"), Err);
  EXPECT_EQ(With.ExitCode, 0);
  EXPECT_EQ(With.Out, CsvLines(RobustnessTextTable(*Project, ComputeRobustness(*Project))));
  EXPECT_EQ(With.Out.rfind("Alternative,Holds [%],Tipping P10,Tipping P50,Tipping P90,Mean cost,"
                           "P90 cost,Mean population impact,Mean assets impact\r\n",
                           0),
            0u);

  // The map's lanes carry the same percentiles as tipping ranges, and the legend says over how
  // many futures.
  ASSERT_EQ(RunCli("map " + Path("e.brenvoli") + " " + Path("e.svg"), Err).ExitCode, 0);
  const std::string Svg = Slurp(Path("e.svg"));
  const std::vector<TRobustness> Rows = ComputeRobustness(*Project);
  for (std::size_t A = 0; A < Rows.size(); ++A) {
    const std::string Band = "<g class=\"tipping-range\" data-alternative=\"" + std::to_string(A) +
                             "\" data-p10=\"" + TippingText(Rows[A].TippingP10) +
                             "\" data-p50=\"" + TippingText(Rows[A].TippingP50) +
                             "\" data-p90=\"" + TippingText(Rows[A].TippingP90) + "\">";
    EXPECT_NE(Svg.find(Band), std::string::npos) << Band;
  }
  EXPECT_NE(Svg.find("tipping range over 25 futures (P10\xE2\x80\x93P90)"), std::string::npos);
  EXPECT_EQ(Slurp(Err), "");

  for (const std::string& Wrong : {std::string("robustness"), "robustness " + River + " extra"}) {
    const TRun Usage = RunCli(Wrong, Err);
    EXPECT_EQ(Usage.ExitCode, 2) << Wrong;
    EXPECT_EQ(Usage.Out, "") << Wrong;
  }
}
