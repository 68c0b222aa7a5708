// SPDX-License-Identifier: GPL-3.0-or-later
// brenvoli-cli as a user calls it: exit codes, files written or left alone, output bytes.

#include "explore/ExploreText.h"
#include "formats/SafeFile.h"
#include "project/ProjectDocument.h"
#include "results/ResultsTable.h"
#include "results/Robustness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

// The program under test and the one-scenario example project that most tests run. Both paths come
// from macros not defined in this file.
const std::string Cli = BRENVOLI_CLI;
const std::string River = std::string(BRENVOLI_EXAMPLES_DIR) + "/river.brenvoli";

// The result of one shell run: the exit code, or -1 when the process did not exit normally (for
// example on a signal), and all of its standard output.
struct TRun {
  int ExitCode;
  std::string Out;
};

// Runs a shell line and collects its standard output.
TRun RunLine(const std::string& Line) {
  // popen runs the line through the shell, and the loop reads standard output in 4 KiB pieces
  // until end of file. pclose then waits and returns the wait status, which the POSIX macros
  // decode.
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
  // Arguments are pasted into the shell line unquoted, so calls quote names with blanks or commas
  // themselves. Each run overwrites ErrFile, so reading it afterwards shows only that run's
  // messages.
  return RunLine(Cli + " " + Arguments + " 2>" + ErrFile);
}

// Reads a whole file for comparison. The error report is ignored.
std::string Slurp(const std::string& FileName) {
  std::string Bytes;
  TFileError Error;
  ReadWholeFile(FileName, Bytes, Error);
  return Bytes;
}

// Binary mode writes the bytes exactly as given, CR, LF and NUL alike, replacing any earlier
// content.
void Spit(const std::string& FileName, const std::string& Bytes) {
  FILE* File = std::fopen(FileName.c_str(), "wb");
  std::fwrite(Bytes.data(), 1, Bytes.size(), File);
  std::fclose(File);
}

bool Exists(const std::string& FileName) {
  struct stat Info {};
  return ::stat(FileName.c_str(), &Info) == 0;
}

// Lists a folder's names without . and .., so callers can check that no dot-named file is left
// behind.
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

// Each test runs in its own new folder under /tmp. mkdtemp fills in the XXXXXX of the template and
// returns it, and TearDown removes the folder with everything written into it. Err is the file in
// that folder that captures standard error.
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

// Resaves in a chain: example, then a, b and c. The example must equal its first resave, and the
// second and third resaves must be byte-identical.
TEST_F(CliTest, ResaveIsStableFromTheSecondResaveOn) {
  // The default assets curve ends at the axis maximum, which reading pulls in once.
  ASSERT_EQ(RunCli("resave " + River + " " + Path("a.brenvoli"), Err).ExitCode, 0);
  ASSERT_EQ(RunCli("resave " + Path("a.brenvoli") + " " + Path("b.brenvoli"), Err).ExitCode, 0);
  ASSERT_EQ(RunCli("resave " + Path("b.brenvoli") + " " + Path("c.brenvoli"), Err).ExitCode, 0);
  EXPECT_EQ(Slurp(River), Slurp(Path("a.brenvoli")));
  EXPECT_EQ(Slurp(Path("b.brenvoli")), Slurp(Path("c.brenvoli")));
}

// Before each refused input, the output is filled with "previous", so the check can see that a
// failed resave leaves it alone. Standard error must then carry exactly one line, naming the
// input.
TEST_F(CliTest, RefusedInputsFailWithoutTouchingTheOutput) {
  const std::string Valid = Slurp(River);
  const struct {
    const char* Name;
    // The binary input is built with an explicit length of 12, because a plain char pointer would
    // stop at its leading NUL and give an empty string.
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
  // A missing input fails with the system's error text and creates no output file.
  EXPECT_EQ(RunCli("table " + Path("missing.brenvoli") + " " + Path("t.csv"), Err).ExitCode, 1);
  EXPECT_FALSE(Exists(Path("t.csv")));
  EXPECT_NE(Slurp(Err).find("No such file"), std::string::npos);
}

// The input is rejected by its file type before any read. The message must be the exact one-line
// form with the quoted path, and no table is written.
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

// The output's folder is a regular file, so the write must fail with exit 1 and a message naming
// the path.
TEST_F(CliTest, UnwritableOutputFailsAndLeavesNoTemporaryFile) {
  Spit(Path("plain"), "x");
  const TRun Result = RunCli("resave " + River + " " + Path("plain/out.brenvoli"), Err);
  EXPECT_EQ(Result.ExitCode, 1);
  EXPECT_NE(Slurp(Err).find("plain/out.brenvoli"), std::string::npos);

  // After this failed write and a successful one, no dot-named file may remain in the folder. This
  // is how the check recognises a leftover temporary file.
  ASSERT_EQ(RunCli("table " + River + " " + Path("t.csv"), Err).ExitCode, 0);
  for (const std::string& Name : Entries(Dir))
    EXPECT_NE(Name[0], '.') << Name;
}

// Calls refused with exit 2 and the usage on standard error: an unknown command, missing or extra
// arguments, a year that is no number or lies just outside the example's years, a seed without
// value or negative, and map options without value, with an unknown caption style, or naming
// scenario 1 of a one-scenario project.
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
    // Only the first RIVER is replaced, which is enough since each call here holds at most one.
    if (const auto At = Call.find("RIVER"); At != std::string::npos)
      Call.replace(At, 5, River);
    EXPECT_EQ(RunCli(Call, Err).ExitCode, 2);
    EXPECT_NE(Slurp(Err).find("usage:"), std::string::npos);
  }
}

// Help and version go to standard output with exit 0, unlike usage errors. The expected version
// line joins string literals at compile time.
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

// compare prints to standard output, without the UTF-8 byte order mark that the table file starts
// with. Lines end in CRLF, values have two decimals and co-benefits are integers. That makes ten
// lines: the header and nine rows for the three alternatives.
TEST_F(CliTest, CompareWritesTenCsvRowsForTheYear) {
  const TRun Result = RunCli("compare " + River + " 2100", Err);
  ASSERT_EQ(Result.ExitCode, 0);
  EXPECT_NE(Result.Out.substr(0, 3), "\xEF\xBB\xBF");
  const std::string Expected = "\"\",\"\",Dike raising,Room for the river,Adaptive mix\r\n"
                               "BarColor,\"\",\"\",\"\",\"\"\r\n"
                               "Pressure,[m3/s],3300.00,3300.00,3300.00\r\n"
                               "Reduced Pressure,[m3/s],3300.00,2700.00,3020.00\r\n"
                               "Coping Capacity,[m3/s],3100.00,2300.00,2650.00\r\n";
  EXPECT_EQ(Result.Out.substr(0, Expected.size()), Expected);
  EXPECT_NE(Result.Out.find("\r\nCo-Benefits,\"\",-3,8,3\r\n"), std::string::npos);
  EXPECT_EQ(std::count(Result.Out.begin(), Result.Out.end(), '\n'), 10);
}

// The table file starts with the byte order mark and one header line over the years from 2020,
// followed by 3 × 9 = 27 more lines.
TEST_F(CliTest, TableAndPathwaysWriteTheirFiles) {
  ASSERT_EQ(RunCli("table " + River + " " + Path("t.csv"), Err).ExitCode, 0);
  const std::string Csv = Slurp(Path("t.csv"));
  EXPECT_EQ(Csv.rfind("\xEF\xBB\xBF\"\",\"\",\"\",2020,2021,", 0), 0u);
  EXPECT_EQ(std::count(Csv.begin(), Csv.end(), '\n'), 3 * 9 + 1);

  // The seed option may come before or after the file names, and the same seed gives identical
  // pathway files.
  ASSERT_EQ(RunCli("pathways " + River + " " + Path("a.pathway") + " --seed 5", Err).ExitCode, 0);
  ASSERT_EQ(RunCli("pathways --seed 5 " + River + " " + Path("b.pathway"), Err).ExitCode, 0);
  const std::string Pathway = Slurp(Path("a.pathway"));
  EXPECT_EQ(Pathway, Slurp(Path("b.pathway")));
  EXPECT_NE(Pathway.find("<caption>(A2)M0+M1</caption>"), std::string::npos);
  EXPECT_NE(Pathway.find("<xaxistitle>year</xaxistitle>"), std::string::npos);
}

// map writes SVG with the chosen caption style: short is the default and shows (A2)M0, code shows
// 2A, and long shows neither form. Repeating a call gives the same bytes. A refused project writes
// no SVG, and a missing output folder fails with exit 1.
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
  ASSERT_EQ(RunCli("map " + River + " " + Path("again.svg") + " --captions short", Err).ExitCode,
            0);
  EXPECT_EQ(Slurp(Path("again.svg")), Short);

  Spit(Path("bad.brenvoli"), "not a project");
  EXPECT_EQ(RunCli("map " + Path("bad.brenvoli") + " " + Path("bad.svg"), Err).ExitCode, 1);
  EXPECT_FALSE(Exists(Path("bad.svg")));
  EXPECT_EQ(RunCli("map " + River + " " + Path("nowhere/m.svg"), Err).ExitCode, 1);
}

// In the three-scenario example without --scenario, the file's current scenario 1 draws the bars
// and scenarios 0 and 2 appear as markers. Scenario 2 changes the picture. Scenario 3 is out of
// range and is refused as a usage error before any file is written.
TEST_F(CliTest, MapMarksEveryOtherScenarioAndTakesTheScenarioOption) {
  const std::string Scenarios = std::string(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";
  ASSERT_EQ(RunCli("map " + Scenarios + " " + Path("s.svg"), Err).ExitCode, 0);
  const std::string Svg = Slurp(Path("s.svg"));
  // Each lane ends in the current scenario's bar (1) and carries each other scenario's marker.
  for (const std::string Mark :
       {"data-alternative=\"0\" data-scenario=\"1\"", "data-alternative=\"0\" data-scenario=\"0\"",
        "data-alternative=\"2\" data-scenario=\"2\""})
    EXPECT_NE(Svg.find(Mark), std::string::npos) << Mark;
  EXPECT_NE(Svg.find("High discharge"), std::string::npos);
  ASSERT_EQ(RunCli("map " + Scenarios + " " + Path("s2.svg") + " --scenario 2", Err).ExitCode, 0);
  EXPECT_NE(Slurp(Path("s2.svg")), Svg);
  EXPECT_EQ(RunCli("map " + Scenarios + " " + Path("s3.svg") + " --scenario 3", Err).ExitCode, 2);
  EXPECT_FALSE(Exists(Path("s3.svg")));
}

// tipping prints a column for every scenario, whatever --scenario says, and "holds" where an
// alternative never tips. A one-scenario project gets a single Scenario column with the middle
// discharge's years.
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

// --scenario replaces the current scenario for compare, table and pathways. The scenarios file's
// current scenario equals the river example's, so its default and scenario 1 reproduce the river's
// bytes, while scenario 2 raises the 2100 pressure to 3800.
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
  // Only the high scenario's pathway holds 2056, the dike raising's tipping year under the high
  // discharge in the tipping table.
  EXPECT_NE(Slurp(Path("2.pathway")).find("<tippingtimevalue0>2056<"), std::string::npos);

  // Each wrong --scenario value (missing, not a number, out of range, negative or with trailing
  // text) is a usage error for compare, tipping and table, and table writes no file.
  for (const std::string Bad :
       {"--scenario", "--scenario x", "--scenario 3", "--scenario -1", "--scenario 1x"}) {
    SCOPED_TRACE(Bad);
    for (const std::string& Call : {"compare " + Scenarios + " 2100 ", "tipping " + Scenarios + " ",
                                    "table " + Scenarios + " " + Path("bad.csv") + " "}) {
      EXPECT_EQ(RunCli(Call + Bad, Err).ExitCode, 2) << Call;
      EXPECT_NE(Slurp(Err).find("usage:"), std::string::npos);
    }
    EXPECT_FALSE(Exists(Path("bad.csv")));
  }
  // Not an option of resave.
  EXPECT_EQ(
      RunCli("resave " + Scenarios + " " + Path("x.brenvoli") + " --scenario 0", Err).ExitCode, 2);
}

// The command's bytes are the core's rows as text; --front keeps the front's.
TEST_F(CliTest, ExploreWritesEveryPathwayOrTheFrontAsCsv) {
  const std::string Scenarios = std::string(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";
  TFileError Error;
  const auto Project = ReadProjectFile(TProjectDocument(), Scenarios, Error);
  ASSERT_TRUE(Project);
  // The space is built with 1 and 5 to match the call's --start 1 and --lead-time 5 below. The
  // callback receives the rows in batches for the full list, while Kept collects the front.
  const TExploreSpace Space = BuildExploreSpace(*Project, 1, 5);
  // Both expected texts begin with the same header line.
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
  // The full list must exceed the front by more than 20 lines, so the two outputs cannot match by
  // chance.
  ASSERT_LT(Kept.Rows().size() + 20,
            static_cast<std::size_t>(std::count(All.begin(), All.end(), '\n')));

  const std::string Call = "explore " + Scenarios + " --start 1 --length 4 --lead-time 5";
  // Every thread count, the default included, must give byte-identical output.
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
  // ulimit -v caps the shell's virtual memory at 400000 KiB, and exec puts the program in the
  // shell's place. The exit status seen is therefore the program's own, and a signal would show as
  // -1.
  const TRun Run = RunLine("sh -c 'ulimit -v 400000; exec " + Cli + " explore " + Scenarios +
                           " --front --threads 5000' 2>" + Err);
  EXPECT_EQ(Run.ExitCode, 1) << "-1 is a signal, such as an abort";
  const std::string Told = Slurp(Err);
  EXPECT_EQ(std::count(Told.begin(), Told.end(), '\n'), 1) << Told;
  EXPECT_EQ(Told.rfind("brenvoli-cli: ", 0), 0u) << Told;
  // Any partial output must end at a line boundary.
  EXPECT_TRUE(Run.Out.empty() || Run.Out.back() == '\n') << Run.Out;
}

// Each refused explore call exits 2 with the usage and writes nothing to standard output. Among
// them, a length must be a whole number, and --scenario is not an explore option.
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
    // Replaces every RIVER, since one call holds two.
    for (std::size_t At; (At = Call.find("RIVER")) != std::string::npos;)
      Call.replace(At, 5, River);
    const TRun Result = RunCli(Call, Err);
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_EQ(Result.Out, "");
    EXPECT_NE(Slurp(Err).find("usage:"), std::string::npos);
  }
  // A missing project is a run failure with exit 1, not a usage error.
  const TRun Missing = RunCli("explore " + Path("missing.brenvoli"), Err);
  EXPECT_EQ(Missing.ExitCode, 1);
  EXPECT_EQ(Missing.Out, "");
}

// ---- the ensemble commands ----

namespace {

// The three-scenario example shared by the ensemble tests below.
const std::string Scenarios = std::string(BRENVOLI_EXAMPLES_DIR) + "/river-scenarios.brenvoli";

// Years 2020..2030 and one curve from 2020 to 2025, the base of the small samples below.
const std::string SmallProject =
    "<caseinfo><firstyear>2020</firstyear><lastyear>2030</lastyear></caseinfo>"
    "<pressurescenarios><scenario id=\"0\"><X0>2020</X0><X1>2025</X1><Y0>200</Y0>"
    "<Y1>1200</Y1><SeriesParam>0.5</SeriesParam></scenario></pressurescenarios>";

// Reads a project that must open. On failure it records a non-fatal test failure with the reader's
// message and returns an empty document, so the test can go on.
TProjectDocument OpenOk(const std::string& FileName) {
  TFileError Error;
  const auto Project = ReadProjectFile(TProjectDocument(), FileName, Error);
  if (!Project) {
    ADD_FAILURE() << Error.Message();
    return {};
  }
  return *Project;
}

// Replaces each upper-case placeholder of Call by its file.
std::string Expand(std::string Call,
                   const std::vector<std::pair<std::string, std::string>>& Files) {
  // Each placeholder is replaced in list order, every occurrence of it, so a placeholder
  // containing another must come first. MISSING and BADKIND contain IN, TABLEENSEMBLE contains
  // TABLE, and the lists below put them earlier.
  for (const auto& [Placeholder, File] : Files)
    for (std::size_t At; (At = Call.find(Placeholder)) != std::string::npos;)
      Call.replace(At, Placeholder.size(), File);
  return Call;
}

} // namespace

// add-scenario reads a yearly table, here with a byte order mark, semicolons and the decimal comma
// 2612,5, and appends it as a series scenario named by the quoted argument. The current index and
// the earlier scenarios stay. The new scenario gets the next default colour and a curve equal to
// the current one, and no ensemble appears.
TEST_F(CliTest, AddScenarioAppendsYearlyValuesInTheNextColourKeepingTheCurrentCurve) {
  Spit(Path("values.csv"),
       "\xEF\xBB\xBFYear;Discharge\r\n2020;2200\r\n2050;2612,5\r\n2100;3400\r\n");
  for (const std::string& In : {River, Scenarios}) {
    SCOPED_TRACE(In);
    ASSERT_EQ(RunCli("add-scenario " + In + " 'Model run, wet' " + Path("values.csv") + " " +
                         Path("out.brenvoli"),
                     Err)
                  .ExitCode,
              0)
        << Slurp(Err);
    const TProjectDocument Before = OpenOk(In);
    const TProjectDocument After = OpenOk(Path("out.brenvoli"));
    const TPressureScenario &Old = Before.Pressures, &New = After.Pressures;
    const int K = Old.ScenarioCount();
    ASSERT_EQ(New.ScenarioCount(), K + 1);
    EXPECT_EQ(New.CurrentScenarioIndex(), Old.CurrentScenarioIndex());
    for (int S = 0; S < K; ++S) {
      EXPECT_EQ(New.Scenario(S), Old.Scenario(S)) << S;
      EXPECT_EQ(New.ScenarioName(S), Old.ScenarioName(S)) << S;
      EXPECT_EQ(New.ScenarioColor(S), Old.ScenarioColor(S)) << S;
      EXPECT_FALSE(New.IsSeriesScenario(S)) << S;
    }
    EXPECT_TRUE(New.IsSeriesScenario(K));
    EXPECT_EQ(New.ScenarioName(K), "Model run, wet");
    EXPECT_EQ(New.ScenarioColor(K), TPressureScenario::DefaultScenarioColor(K));
    EXPECT_EQ(New.Scenario(K), Old.CurrentScenario());
    EXPECT_EQ(New.ScenarioSeries(K), (TSeriesPoints{{2020, 2050, 2100}, {2200, 2612.5, 3400}}));
    EXPECT_FALSE(New.Ensemble());
    // Nothing else moved: the alternatives' results under the old scenarios stay.
    EXPECT_EQ(RunCli("table " + In + " " + Path("a.csv"), Err).ExitCode, 0);
    EXPECT_EQ(RunCli("table " + Path("out.brenvoli") + " " + Path("b.csv"), Err).ExitCode, 0);
    EXPECT_EQ(Slurp(Path("a.csv")), Slurp(Path("b.csv")));
  }
  // The first colour after the river's one scenario, and the next after the three futures.
  EXPECT_EQ(TPressureScenario::DefaultScenarioColor(1), 0xFF0000);
  EXPECT_EQ(TPressureScenario::DefaultScenarioColor(3), 0x800080);
}

// add-ensemble from a table names the members by the header cells, and a quoted cell keeps its
// comma. An empty or blank cell becomes "Future" followed by its 1-based position among the
// members.
TEST_F(CliTest, AddEnsembleFromATableNamesTheMembersByItsHeader) {
  Spit(Path("table.csv"), "Year,\"Wet, high\",,  \r\n2020,1,2,3\r\n2030,11,22,33\r\n");
  ASSERT_EQ(
      RunCli("add-ensemble " + River + " " + Path("table.csv") + " " + Path("t.brenvoli"), Err)
          .ExitCode,
      0)
      << Slurp(Err);
  const auto Ensemble = OpenOk(Path("t.brenvoli")).Pressures.Ensemble();
  ASSERT_TRUE(Ensemble);
  EXPECT_EQ(Ensemble->Name, "Ensemble");
  EXPECT_EQ(Ensemble->Kind, TEnsembleKind::Table);
  ASSERT_EQ(Ensemble->Members.Count(), 3);
  EXPECT_EQ(Ensemble->Members.Name(0), "Wet, high");
  EXPECT_EQ(Ensemble->Members.Name(1), "Future 2");
  EXPECT_EQ(Ensemble->Members.Name(2), "Future 3");

  // Every year of the case, 2020..2100: the points' values, a straight line between them and
  // the last value after them; names quoted as the program's CSV files quote them.
  const TRun Listed = RunCli("ensemble " + Path("t.brenvoli"), Err);
  EXPECT_EQ(Listed.ExitCode, 0);
  // Worked example: the first member goes from 1 in 2020 to 11 in 2030, so 2021 is 1 + 10 × 1/10 =
  // 2 and 2025 is 6. From 2030 it stays 11 through 2100.
  EXPECT_EQ(Listed.Out.rfind("Year,\"Wet, high\",Future 2,Future 3\r\n"
                             "2020,1.00,2.00,3.00\r\n"
                             "2021,2.00,4.00,6.00\r\n",
                             0),
            0u)
      << Listed.Out.substr(0, 200);
  EXPECT_NE(Listed.Out.find("\r\n2025,6.00,12.00,18.00\r\n2026,7.00,14.00,21.00\r\n"),
            std::string::npos);
  // The last 26 bytes are CRLF, the 22-character 2100 row and CRLF.
  EXPECT_EQ(Listed.Out.substr(Listed.Out.size() - 26), "\r\n2100,11.00,22.00,33.00\r\n");
  // The header plus the 81 years 2020..2100.
  EXPECT_EQ(std::count(Listed.Out.begin(), Listed.Out.end(), '\n'), 1 + 81);
  // The first LF directly follows a CR, so lines end in CRLF.
  EXPECT_EQ(Listed.Out.find('\n'), Listed.Out.find("\r\n") + 1);

  // A name of its own, given anywhere; the new ensemble replaces the one before.
  ASSERT_EQ(RunCli("add-ensemble " + Path("t.brenvoli") + " --base 0 --size 2 --seed 1 " +
                       Path("s.brenvoli"),
                   Err)
                .ExitCode,
            0);
  // --name may stand before the file names. The new table ensemble replaces the sampled one, and
  // its members equal the first table's.
  ASSERT_EQ(RunCli("add-ensemble --name 'Wide <range>' " + Path("s.brenvoli") + " " +
                       Path("table.csv") + " " + Path("u.brenvoli"),
                   Err)
                .ExitCode,
            0);
  const auto Replaced = OpenOk(Path("u.brenvoli")).Pressures.Ensemble();
  ASSERT_TRUE(Replaced);
  EXPECT_EQ(Replaced->Name, "Wide <range>");
  EXPECT_EQ(Replaced->Kind, TEnsembleKind::Table);
  EXPECT_EQ(Replaced->Members, Ensemble->Members);
}

// Seed 42 draws these for three members between Y0 100..400, Y1 1000..1600 and bend -0.5..2
// (worked out with their strata where the sampling is tested).
TEST_F(CliTest, SampledEnsembleListsItsCurvesAndTheirDrawnValues) {
  Spit(Path("small.brenvoli"), SmallProject);
  // Ranges take MIN:MAX, with blanks around the numbers allowed as in ' 100 : 400', and --name may
  // follow the output file.
  ASSERT_EQ(RunCli("add-ensemble " + Path("small.brenvoli") +
                       " --base 0 --size 3 --seed 42 --y0 ' 100 : 400' --y1 1000:1600 "
                       "--lambda -0.5:2 " +
                       Path("e.brenvoli") + " --name Three",
                   Err)
                .ExitCode,
            0)
      << Slurp(Err);
  const auto Ensemble = OpenOk(Path("e.brenvoli")).Pressures.Ensemble();
  ASSERT_TRUE(Ensemble);
  EXPECT_EQ(Ensemble->Name, "Three");
  EXPECT_EQ(Ensemble->Kind, TEnsembleKind::Sampled);
  EXPECT_EQ(Ensemble->Base, 0);
  EXPECT_EQ(Ensemble->Size, 3);
  EXPECT_EQ(Ensemble->Seed, 42u);
  EXPECT_EQ(Ensemble->Y0, (TRange{100, 400}));
  EXPECT_EQ(Ensemble->Y1, (TRange{1000, 1600}));
  EXPECT_EQ(Ensemble->Lambda, (TRange{-0.5, 2}));

  // The members' drawn start values, end values and bends, in the form ensemble --parameters
  // prints with 17 significant digits.
  const double Y0[] = {127.86011302551387, 334.41907165236375, 203.80301685402463};
  const double Y1[] = {1560.1263753427006, 1267.986207783404, 1123.696413271227};
  const double Lambda[] = {0.761163430268458, -0.06665558366396657, 1.7209661756664176};
  // Each member a curve from the base's 2020 to its 2025, also beyond:
  // Y0 + (Y1 - Y0) × (1 - (1 - T) / (1 + λT)), T = (year - 2020) / 5.
  std::string Expected = "Year,Future 1,Future 2,Future 3\r\n";
  for (int Year = 2020; Year <= 2030; ++Year) {
    Expected += std::to_string(Year);
    for (int M = 0; M < 3; ++M) {
      // T runs from 0 in 2020 to 2 in 2030, and past 2025 the curve goes beyond Y1. For member 1
      // in 2030, Share = 1 - (1 - 2) / (1 + 0.761 × 2) ≈ 1.40.
      const double T = (Year - 2020) / 5.0;
      const double Denominator = 1 + Lambda[M] * T;
      const double Share = 1 - (1 - T) / Denominator;
      const double Value = Y0[M] + (Y1[M] - Y0[M]) * Share;
      char Text[64];
      // Two decimals, as the ensemble listing prints them.
      std::snprintf(Text, sizeof Text, ",%.2f", Value);
      Expected += Text;
    }
    Expected += "\r\n";
  }
  const TRun Listed = RunCli("ensemble " + Path("e.brenvoli"), Err);
  EXPECT_EQ(Listed.ExitCode, 0);
  EXPECT_EQ(Listed.Out, Expected);
  // At the curve's ends the members take their start and end values.
  EXPECT_NE(Listed.Out.find("\r\n2020,127.86,334.42,203.80\r\n"), std::string::npos);
  EXPECT_NE(Listed.Out.find("\r\n2025,1560.13,1267.99,1123.70\r\n"), std::string::npos);

  // --parameters prints each member's drawn values with %.17g, enough digits to read each double
  // back exactly.
  const TRun Drawn = RunCli("ensemble --parameters " + Path("e.brenvoli"), Err);
  EXPECT_EQ(Drawn.ExitCode, 0);
  std::string Parameters = "Member,Y0,Y1,Lambda\r\n";
  for (int M = 0; M < 3; ++M) {
    char Line[200];
    std::snprintf(Line, sizeof Line, "Future %d,%.17g,%.17g,%.17g\r\n", M + 1, Y0[M], Y1[M],
                  Lambda[M]);
    Parameters += Line;
  }
  EXPECT_EQ(Drawn.Out, Parameters);
  // Checks the first row against literal text too, independent of the snprintf formatting above.
  EXPECT_EQ(Drawn.Out.rfind("Member,Y0,Y1,Lambda\r\nFuture 1,127.86011302551387,1560.1263753427006,"
                            "0.76116343026845",
                            0),
            0u);
}

// Only --y1 is given. Y0 becomes the base scenario's own start value, as a range of one value, and
// the bend becomes its -0.5. The largest 32-bit seed and a size of 100000 are accepted.
TEST_F(CliTest, SampleRangesLeftOutAreTheBaseCurvesOwnValues) {
  ASSERT_EQ(RunCli("add-ensemble " + Scenarios +
                       " --seed 4294967295 --size 100000 --base 2 --y1 "
                       "3000:4000 " +
                       Path("e.brenvoli"),
                   Err)
                .ExitCode,
            0)
      << Slurp(Err);
  const TProjectDocument Project = OpenOk(Path("e.brenvoli"));
  const auto& Ensemble = Project.Pressures.Ensemble();
  ASSERT_TRUE(Ensemble);
  const TSugenoComplementFunction& High = Project.Pressures.Scenario(2);
  EXPECT_EQ(Ensemble->Name, "Ensemble");
  EXPECT_EQ(Ensemble->Seed, 4294967295u);
  EXPECT_EQ(Ensemble->Size, 100000);
  EXPECT_EQ(Ensemble->Y0, (TRange{High.Y0(), High.Y0()}));
  EXPECT_EQ(Ensemble->Y1, (TRange{3000, 4000}));
  EXPECT_EQ(Ensemble->Lambda, (TRange{-0.5, -0.5}));
  EXPECT_EQ(High.SeriesParam(), -0.5);
}

// Each wrong call exits 2 with the usage, prints nothing and leaves the output's "previous"
// content. Sampled calls need --base, --size and --seed, and table calls refuse those and
// --lambda. Numbers must be plain decimals in range, so +0, 1.0, 1e3, ' 5', 0x10 and 2^32 =
// 4294967296 fail. A base must be a curve scenario spanning more than one year. A range needs two
// finite numbers with MIN not above MAX, and bends above -1.
TEST_F(CliTest, EnsembleCommandsRefuseWrongCallsWithTheUsage) {
  // A series scenario (3) and a curve that starts and ends in one year (1) as bases.
  Spit(Path("values.csv"), "2020,1\n");
  ASSERT_EQ(RunCli("add-scenario " + Scenarios + " S " + Path("values.csv") + " " +
                       Path("series.brenvoli"),
                   Err)
                .ExitCode,
            0);
  Spit(Path("flat.brenvoli"),
       "<caseinfo><firstyear>2020</firstyear><lastyear>2030</lastyear></caseinfo>"
       "<pressurescenarios><scenario id=\"0\"><X0>2020</X0><X1>2025</X1></scenario>"
       "<scenario id=\"1\"><X0>2025</X0><X1>2025</X1></scenario></pressurescenarios>");
  Spit(Path("table.csv"), "Year,A\n2020,1\n");
  const std::string Sample = "add-ensemble IN --base 0 --size 3 --seed 1 ";
  const std::string Calls[] = {
      "add-scenario",
      "add-scenario IN",
      "add-scenario IN Name TABLE",
      "add-scenario IN Name TABLE OUT extra",
      "add-ensemble",
      "add-ensemble IN",
      "add-ensemble IN TABLE OUT extra",
      "add-ensemble IN OUT",
      "add-ensemble IN --size 3 --seed 1 OUT",
      "add-ensemble IN --base 0 --seed 1 OUT",
      "add-ensemble IN --base 0 --size 3 OUT",
      "add-ensemble IN TABLE OUT --base 0",
      "add-ensemble IN TABLE OUT --lambda 0:1",
      "add-ensemble IN TABLE OUT --name",
      "add-ensemble IN TABLE OUT --names x",
      Sample + "OUT --base",
      Sample + "OUT --fast 1",
      "add-ensemble IN --base x --size 3 --seed 1 OUT",
      "add-ensemble IN --base -1 --size 3 --seed 1 OUT",
      "add-ensemble IN --base +0 --size 3 --seed 1 OUT",
      "add-ensemble IN --base 1.0 --size 3 --seed 1 OUT",
      "add-ensemble IN --base 3 --size 3 --seed 1 OUT",
      "add-ensemble IN --base 99999999999999999999 --size 3 --seed 1 OUT",
      "add-ensemble SERIES --base 3 --size 3 --seed 1 OUT",
      "add-ensemble FLAT --base 1 --size 3 --seed 1 OUT",
      "add-ensemble IN --base 0 --size 0 --seed 1 OUT",
      "add-ensemble IN --base 0 --size 100001 --seed 1 OUT",
      "add-ensemble IN --base 0 --size 1e3 --seed 1 OUT",
      "add-ensemble IN --base 0 --size ' 5' --seed 1 OUT",
      "add-ensemble IN --base 0 --size 3 --seed 4294967296 OUT",
      "add-ensemble IN --base 0 --size 3 --seed -1 OUT",
      "add-ensemble IN --base 0 --size 3 --seed 0x10 OUT",
      Sample + "--y0 100 OUT",
      Sample + "--y0 '100 200' OUT",
      Sample + "--y0 a:200 OUT",
      Sample + "--y0 100: OUT",
      Sample + "--y0 :200 OUT",
      Sample + "--y0 1,5:2 OUT",
      Sample + "--y0 1:2:3 OUT",
      Sample + "--y0 inf:1 OUT",
      Sample + "--y1 0:1e999 OUT",
      Sample + "--y1 nan:nan OUT",
      Sample + "--y1 200:100 OUT",
      Sample + "--lambda -1:0 OUT",
      Sample + "--lambda -2:-1.5 OUT",
      Sample + "--lambda 0.5:0.2 OUT",
      "ensemble",
      "ensemble IN IN",
      "ensemble IN --params",
      "ensemble IN --scenario 0",
  };
  for (const std::string& Template : Calls) {
    const std::string Call = Expand(Template, {{"SERIES", Path("series.brenvoli")},
                                               {"FLAT", Path("flat.brenvoli")},
                                               {"IN", Scenarios},
                                               {"TABLE", Path("table.csv")},
                                               {"OUT", Path("out.brenvoli")}});
    SCOPED_TRACE(Call);
    // The output is reset to "previous" before each call, so each call's untouched-output check
    // stands on its own.
    Spit(Path("out.brenvoli"), "previous");
    const TRun Result = RunCli(Call, Err);
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_EQ(Result.Out, "");
    EXPECT_NE(Slurp(Err).find("usage:"), std::string::npos);
    EXPECT_EQ(Slurp(Path("out.brenvoli")), "previous");
  }
  // The same calls made right write the file.
  for (const std::string& Good :
       {Sample + "OUT", std::string("add-ensemble FLAT --base 0 --size 3 --seed 1 OUT"),
        std::string(
            "add-ensemble SERIES --base 2 --size 3 --seed 1 --y0 0:0 --lambda -0.99:0 OUT")}) {
    // The accepted forms: a base whose curve spans years, flat's scenario 0, and the series file's
    // curve scenario 2 with the one-value Y0 range 0:0 and a bend range reaching -0.99.
    const std::string Call = Expand(Good, {{"SERIES", Path("series.brenvoli")},
                                           {"FLAT", Path("flat.brenvoli")},
                                           {"IN", Scenarios},
                                           {"OUT", Path("out.brenvoli")}});
    EXPECT_EQ(RunCli(Call, Err).ExitCode, 0) << Call << "\n" << Slurp(Err);
  }
}

// Calls that parse but fail while running must exit 1 and print nothing on standard output. They
// write one message line that starts with the program's name and locates the problem, and they
// leave the output as it was.
TEST_F(CliTest, EnsembleCommandsFailOnARefusedFileOrTableOrAMissingEnsemble) {
  Spit(Path("values.csv"), "Year,Value\n2020,1\n2030,abc\n");
  Spit(Path("unordered.csv"), "2020,1\n\n2020,2\n");
  Spit(Path("short.csv"), "Year,A,B\r\n2020,1,2\r\n2030,3\r\n");
  Spit(Path("table.csv"), "Year,A,B\r\n2020,1,2\r\n2030,3,\r\n");
  Spit(Path("good.csv"), "Year,A\r\n2020,1\r\n");
  Spit(Path("refused.brenvoli"), "<caseinfo><firstyear>0</firstyear></caseinfo>");
  // The reader does not know this ensemble kind, and the message names it by its element.
  Spit(Path("badkind.brenvoli"), "<ensemble><ensemblekind>drawn</ensemblekind></ensemble>");
  // A table ensemble, for the case where only a sampled ensemble may print parameters.
  ASSERT_EQ(RunCli("add-ensemble " + River + " " + Path("good.csv") + " " + Path("t.brenvoli"), Err)
                .ExitCode,
            0);
  // A regular file named dir, so writing below it fails.
  Spit(Path("dir"), "a file, not a folder");
  const struct {
    std::string Call;
    std::string Told;
  } Cases[] = {
      {"add-scenario IN Name VALUES OUT", "values.csv\": line 3, column 2: "},
      {"add-scenario IN Name UNORDERED OUT", "unordered.csv\": line 3, column 1: "},
      {"add-scenario IN Name MISSING OUT", "missing.csv\": "},
      {"add-scenario REFUSED Name GOOD OUT", "refused.brenvoli\": "},
      {"add-scenario IN Name GOOD DIR/out.brenvoli", "dir/out.brenvoli"},
      {"add-ensemble IN TABLE OUT", "table.csv\": line 3, column 3: "},
      {"add-ensemble IN SHORT OUT", "short.csv\": line 3: "},
      {"add-ensemble IN MISSING OUT --name X", "missing.csv\": "},
      {"add-ensemble REFUSED GOOD OUT", "refused.brenvoli\": "},
      {"add-ensemble REFUSED --base 0 --size 3 --seed 1 OUT", "refused.brenvoli\": "},
      {"add-ensemble IN --base 0 --size 3 --seed 1 DIR/out.brenvoli", "dir/out.brenvoli"},
      {"ensemble IN", "the project has no ensemble"},
      {"ensemble IN --parameters", "the project has no ensemble"},
      {"ensemble TABLEENSEMBLE --parameters", "only a sampled one has parameters"},
      {"ensemble BADKIND", "'ensemblekind'"},
      {"ensemble NOWHERE", "nowhere.brenvoli\": "},
  };
  for (const auto& Case : Cases) {
    const std::string Call = Expand(Case.Call, {{"TABLEENSEMBLE", Path("t.brenvoli")},
                                                {"REFUSED", Path("refused.brenvoli")},
                                                {"BADKIND", Path("badkind.brenvoli")},
                                                {"UNORDERED", Path("unordered.csv")},
                                                {"VALUES", Path("values.csv")},
                                                {"MISSING", Path("missing.csv")},
                                                {"GOOD", Path("good.csv")},
                                                {"TABLE", Path("table.csv")},
                                                {"SHORT", Path("short.csv")},
                                                {"NOWHERE", Path("nowhere.brenvoli")},
                                                {"DIR", Path("dir")},
                                                {"IN", River},
                                                {"OUT", Path("out.brenvoli")}});
    SCOPED_TRACE(Call);
    Spit(Path("out.brenvoli"), "previous");
    const TRun Result = RunCli(Call, Err);
    EXPECT_EQ(Result.ExitCode, 1);
    EXPECT_EQ(Result.Out, "");
    const std::string Told = Slurp(Err);
    EXPECT_EQ(Told.rfind("brenvoli-cli: ", 0), 0u) << Told;
    EXPECT_NE(Told.find(Case.Told), std::string::npos) << Told;
    EXPECT_EQ(std::count(Told.begin(), Told.end(), '\n'), 1) << Told;
    EXPECT_EQ(Slurp(Path("out.brenvoli")), "previous");
  }
  // No dot-named temporary file may remain after any of the failed writes.
  for (const std::string& Name : Entries(Dir))
    EXPECT_NE(Name[0], '.') << Name;
}

// The usage lines of the ensemble commands, each matched whole with its newline.
TEST_F(CliTest, HelpNamesTheEnsembleCommands) {
  const TRun Help = RunCli("--help", Err);
  for (const char* Line :
       {"brenvoli-cli add-scenario IN.brenvoli NAME VALUES.csv OUT.brenvoli\n",
        "brenvoli-cli add-ensemble IN.brenvoli TABLE.csv OUT.brenvoli [--name NAME]\n",
        "brenvoli-cli add-ensemble IN.brenvoli --base K --size N --seed S [--y0 MIN:MAX] [--y1 "
        "MIN:MAX] [--lambda MIN:MAX] OUT.brenvoli [--name NAME]\n",
        "brenvoli-cli ensemble IN.brenvoli [--parameters]\n"})
    EXPECT_NE(Help.Out.find(Line), std::string::npos) << Line;
}

// The example made with the commands above: it opens, resaves to its own bytes, and holds
// what the guide says.
TEST_F(CliTest, RiverEnsembleExampleHoldsAProjectionAndFiveHundredFutures) {
  const std::string Example = std::string(BRENVOLI_EXAMPLES_DIR) + "/river-ensemble.brenvoli";
  ASSERT_EQ(RunCli("resave " + Example + " " + Path("again.brenvoli"), Err).ExitCode, 0)
      << Slurp(Err);
  EXPECT_EQ(Slurp(Path("again.brenvoli")), Slurp(Example));

  const TProjectDocument Project = OpenOk(Example);
  const TPressureScenario& P = Project.Pressures;
  ASSERT_EQ(P.ScenarioCount(), 4);
  EXPECT_EQ(P.ScenarioName(3), "Hydrological projection");
  EXPECT_TRUE(P.IsSeriesScenario(3));
  EXPECT_EQ(P.ScenarioSeries(3).Years.size(), 9u);
  ASSERT_TRUE(P.Ensemble());
  const TEnsemble& Ensemble = *P.Ensemble();
  EXPECT_EQ(Ensemble.Kind, TEnsembleKind::Sampled);
  EXPECT_EQ(Ensemble.Size, 500);
  EXPECT_EQ(P.ScenarioName(Ensemble.Base), "Middle discharge");
  // Between the low and the high discharge: their start and end values, and their bends.
  const TSugenoComplementFunction &Low = P.Scenario(0), &High = P.Scenario(2);
  // The sampled ranges span the low and high discharges' start and end values, and the bend range
  // covers both their bends.
  EXPECT_EQ(Ensemble.Y0, (TRange{Low.Y0(), High.Y0()}));
  EXPECT_EQ(Ensemble.Y1, (TRange{Low.Y1(), High.Y1()}));
  EXPECT_LE(Ensemble.Lambda.Min, High.SeriesParam());
  EXPECT_GE(Ensemble.Lambda.Max, Low.SeriesParam());

  const TRun Listed = RunCli("ensemble " + Example, Err);
  EXPECT_EQ(Listed.ExitCode, 0);
  // The header plus 81 yearly lines for 2020..2100.
  EXPECT_EQ(std::count(Listed.Out.begin(), Listed.Out.end(), '\n'), 1 + 81);
  EXPECT_EQ(Listed.Out.rfind("Year,Future 1,Future 2,", 0), 0u);
}

namespace {

// river.brenvoli with 25 futures sampled around its scenario.
std::optional<TProjectDocument> RiverWithEnsemble() {
  TFileError Error;
  std::optional<TProjectDocument> Project = ReadProjectFile(TProjectDocument(), River, Error);
  // An unreadable example returns the empty optional, which every caller asserts against.
  if (!Project)
    return Project;
  // 25 futures from seed 3: start values within ±10 % and end values from -20 % to +30 % of
  // scenario 0, with the bend fixed to scenario 0's own.
  TEnsemble Ensemble;
  Ensemble.Size = 25;
  Ensemble.Seed = 3;
  const TSugenoComplementFunction& Base = Project->Pressures.Scenario(0);
  Ensemble.Y0 = {Base.Y0() * 0.9, Base.Y0() * 1.1};
  Ensemble.Y1 = {Base.Y1() * 0.8, Base.Y1() * 1.3};
  Ensemble.Lambda = {Base.SeriesParam(), Base.SeriesParam()};
  Project->Pressures.SetEnsemble(Ensemble);
  return Project;
}

} // namespace

// robustness needs an ensemble. The plain example fails with exit 1 and no output. The project
// with 25 futures prints the core's robustness table as CSV, matched byte for byte, and wrong
// argument counts are usage errors.
TEST_F(CliTest, RobustnessWritesTheTableOfTheEnsembleOrRefusesAProjectWithout) {
  TFileError Error;
  std::optional<TProjectDocument> Project = RiverWithEnsemble();
  ASSERT_TRUE(Project);
  const TRun Without = RunCli("robustness " + River, Err);
  EXPECT_EQ(Without.ExitCode, 1);
  EXPECT_EQ(Without.Out, "");
  EXPECT_NE(Slurp(Err).find("no ensemble"), std::string::npos);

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
    // One group per alternative carries the P10, P50 and P90 tipping years, as TippingText prints
    // them.
    const std::string Band = "<g class=\"tipping-range\" data-alternative=\"" + std::to_string(A) +
                             "\" data-p10=\"" + TippingText(Rows[A].TippingP10) + "\" data-p50=\"" +
                             TippingText(Rows[A].TippingP50) + "\" data-p90=\"" +
                             TippingText(Rows[A].TippingP90) + "\">";
    EXPECT_NE(Svg.find(Band), std::string::npos) << Band;
  }
  // The legend's range sign is an en dash, written as its UTF-8 bytes.
  EXPECT_NE(Svg.find("tipping range over 25 futures (P10\xE2\x80\x93P90)"), std::string::npos);
  EXPECT_EQ(Slurp(Err), "");

  for (const std::string& Wrong : {std::string("robustness"), "robustness " + River + " extra"}) {
    const TRun Usage = RunCli(Wrong, Err);
    EXPECT_EQ(Usage.ExitCode, 2) << Wrong;
    EXPECT_EQ(Usage.Out, "") << Wrong;
  }
}

namespace {

// Splits text on CRLF. A final line without CRLF still counts, and a trailing CRLF adds no empty
// line, so "a\r\nb\r\n" gives two lines.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> Out;
  for (std::size_t From = 0; From < Text.size();) {
    const std::size_t End = Text.find("\r\n", From);
    Out.push_back(Text.substr(From, End - From));
    From = End == std::string::npos ? Text.size() : End + 2;
  }
  return Out;
}

} // namespace

// Each row over the ensemble is the robustness table's line of the pathway added as an
// alternative; the output is the same on any number of threads, and --front keeps the rows no
// row dominates on the objectives chosen.
TEST_F(CliTest, ExploreOverTheEnsembleWritesEachPathwaysRobustness) {
  std::optional<TProjectDocument> Project = RiverWithEnsemble();
  ASSERT_TRUE(Project);
  TFileError Error;
  ASSERT_TRUE(WriteProjectFile(*Project, Path("e.brenvoli"), Error));
  const std::string Call = "explore " + Path("e.brenvoli") + " --ensemble --length 2";
  const TRun Listed = RunCli(Call, Err);
  ASSERT_EQ(Listed.ExitCode, 0) << Slurp(Err);
  EXPECT_EQ(Slurp(Err), "");
  const std::vector<std::string> Explored = Lines(Listed.Out);
  // Explore's header starts with Pathway and Measures, followed by the robustness table's columns.
  EXPECT_EQ(Explored[0], "Pathway,Measures,Holds [%],Tipping P10,Tipping P50,Tipping P90,"
                         "Mean cost,P90 cost,Mean population impact,Mean assets impact");

  // Every pathway added to the project as an alternative, then the robustness table.
  const TExploreSpace Space = BuildExploreSpace(*Project, 0, 0, TExploreJudge::Ensemble);
  std::vector<TPathwayRow> Rows;
  TPathwayFront Unused;
  TExploreOptions Options;
  Options.MaxLength = 2;
  // Collects every batch in arrival order, which is the order explore prints.
  ExplorePathways(
      Space, Options,
      [&](std::vector<TPathwayRow>& Batch) { Rows.insert(Rows.end(), Batch.begin(), Batch.end()); },
      Unused);
  ASSERT_EQ(Explored.size(), Rows.size() + 1);
  ASSERT_GT(Rows.size(), 20u);
  // Each pathway is added as an alternative to a copy of the project. The robustness command run
  // on that copy gives the reference lines, and Alternatives keeps each row's alternative index.
  TProjectDocument Added = *Project;
  std::vector<int> Alternatives;
  for (const TPathwayRow& Row : Rows)
    Alternatives.push_back(AddPathwayAlternative(Added.Measures, Space, Row));
  ASSERT_TRUE(WriteProjectFile(Added, Path("added.brenvoli"), Error));
  const TRun Robustness = RunCli("robustness " + Path("added.brenvoli"), Err);
  ASSERT_EQ(Robustness.ExitCode, 0);
  const std::vector<std::string> Table = Lines(Robustness.Out);
  for (std::size_t I = 0; I < Rows.size(); ++I) {
    const std::string Name = CsvField(PathwayText(Space, Rows[I]));
    // +1 skips the table's header line.
    const std::string& Line = Table[static_cast<std::size_t>(Alternatives[I]) + 1];
    ASSERT_EQ(Line.rfind(Name + ",", 0), 0u) << Line;
    // An explore row is the quoted pathway and its length, followed by the robustness line's
    // columns after the name.
    const std::string Prefix = Name + "," + std::to_string(Rows[I].Length) + ",";
    ASSERT_EQ(Explored[I + 1].rfind(Prefix, 0), 0u) << Explored[I + 1];
    EXPECT_EQ(Explored[I + 1].substr(Prefix.size()), Line.substr(Name.size() + 1));
  }

  // The front on three objectives, as the core makes it.
  Options.Objectives = {TObjective::MeanPopulation, TObjective::P90Cost, TObjective::TippingP10};
  TPathwayFront Front;
  ExplorePathways(
      Space, Options, [](std::vector<TPathwayRow>&) {}, Front);
  std::string Fronted = Explored[0] + "\r\n";
  for (const TPathwayRow& Row : Front.Rows())
    Fronted += ExploreCsvLine(ExploreRowTexts(Space, Row));
  ASSERT_GT(Front.Rows().size(), 1u);
  // The front keeps more than one row and fewer than all, so the check can tell the front from the
  // full list.
  ASSERT_LT(Front.Rows().size(), Rows.size());
  for (const std::string Threads : {" --threads 1", " --threads 2", " --threads 7"}) {
    SCOPED_TRACE(Threads);
    EXPECT_EQ(RunCli(Call + Threads, Err).Out, Listed.Out);
    // Without --front the objectives change nothing.
    EXPECT_EQ(RunCli(Call + Threads + " --objectives p50,meanassets", Err).Out, Listed.Out);
    // On the command line, meanpop, p90cost and p10 select the same three objectives as the core
    // options above.
    const TRun Best = RunCli(Call + Threads + " --front --objectives meanpop,p90cost,p10", Err);
    EXPECT_EQ(Best.ExitCode, 0);
    EXPECT_EQ(Best.Out, Fronted);
  }
}

// Objectives need --ensemble and two to four distinct lower-case names separated by bare commas.
TEST_F(CliTest, ExploreOverTheEnsembleRefusesWrongCallsAndAProjectWithoutOne) {
  std::optional<TProjectDocument> Project = RiverWithEnsemble();
  ASSERT_TRUE(Project);
  TFileError Error;
  ASSERT_TRUE(WriteProjectFile(*Project, Path("e.brenvoli"), Error));
  const std::string Calls[] = {
      "explore RIVER --objectives holds,p10",       // without --ensemble
      "explore ENS --front --objectives holds,p10", // the same on a project with one
      "explore ENS --ensemble --objectives",        // no list
      "explore ENS --ensemble --objectives holds",  // fewer than 2
      "explore ENS --ensemble --objectives holds,p10,p50,p90,meancost", // more than 4
      "explore ENS --ensemble --objectives holds,p10,holds",            // repeated
      "explore ENS --ensemble --objectives holds,P10",                  // unknown: upper case
      "explore ENS --ensemble --objectives holds,cost",                 // unknown
      "explore ENS --ensemble --objectives 'holds, p10'",               // a space
      "explore ENS --ensemble --objectives holds,,p10",                 // an empty name
      "explore ENS --ensemble --objectives ''",                         // nothing
      "explore ENS --ensemble=yes",
  };
  for (const std::string& Call : Calls) {
    SCOPED_TRACE(Call);
    const TRun Result = RunCli(Expand(Call, {{"RIVER", River}, {"ENS", Path("e.brenvoli")}}), Err);
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_EQ(Result.Out, "");
    EXPECT_NE(Slurp(Err).find("usage:"), std::string::npos);
  }
  // On a project without an ensemble, --ensemble is a run failure with exit 1 and one exact
  // message line, with or without --front.
  for (const std::string Options :
       {" --ensemble", " --ensemble --front --objectives p90,meanpop"}) {
    SCOPED_TRACE(Options);
    const TRun Without = RunCli("explore " + River + Options, Err);
    EXPECT_EQ(Without.ExitCode, 1);
    EXPECT_EQ(Without.Out, "");
    EXPECT_EQ(Slurp(Err), "brenvoli-cli: " + River + " has no ensemble of futures\n");
  }
}
