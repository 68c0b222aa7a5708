// SPDX-License-Identifier: GPL-3.0-or-later
// brenvoli-cli: the project files and results of the desktop program, without a window.

#include "explore/ExploreText.h"
#include "formats/CsvTable.h"
#include "formats/NumberText.h"
#include "formats/SafeFile.h"
#include "pathways/Pathways.h"
#include "pathways/PathwaysMapSvg.h"
#include "project/ProjectDocument.h"
#include "results/ResultsTable.h"
#include "results/Robustness.h"
#include "results/Tipping.h"
#include "scenarios/Ensemble.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// Printed after every wrong-call message by UsageError, and printed whole, followed by Help, for
// --help.
constexpr const char* Usage =
    "usage: brenvoli-cli resave IN.brenvoli OUT.brenvoli\n"
    "       brenvoli-cli table IN.brenvoli OUT.csv [--scenario K]\n"
    "       brenvoli-cli compare IN.brenvoli YEAR [--scenario K]\n"
    "       brenvoli-cli pathways IN.brenvoli OUT.pathway [--seed N] [--scenario K]\n"
    "       brenvoli-cli tipping IN.brenvoli\n"
    "       brenvoli-cli robustness IN.brenvoli\n"
    "       brenvoli-cli map IN.brenvoli OUT.svg [--captions short|code|long] [--scenario K]\n"
    "       brenvoli-cli explore IN.brenvoli [--start K] [--length N] [--lead-time D] [--front]"
    " [--threads T] [--ensemble [--objectives LIST]]\n"
    "       brenvoli-cli add-scenario IN.brenvoli NAME VALUES.csv OUT.brenvoli\n"
    "       brenvoli-cli add-ensemble IN.brenvoli TABLE.csv OUT.brenvoli [--name NAME]\n"
    "       brenvoli-cli add-ensemble IN.brenvoli --base K --size N --seed S [--y0 MIN:MAX]"
    " [--y1 MIN:MAX] [--lambda MIN:MAX] OUT.brenvoli [--name NAME]\n"
    "       brenvoli-cli ensemble IN.brenvoli [--parameters]\n"
    "--scenario K uses the file's scenario K (from 0) in place of its current one.\n";

// --help adds to the usage what the tool is, its two options and its exit codes.
constexpr const char* Help =
    "explore --ensemble judges each pathway over the ensemble's members instead of the named\n"
    "scenarios; with --front, --objectives names the 2 to 4 figures the front weighs, of holds,\n"
    "p10, p50, p90, meancost, p90cost, meanpop and meanassets (default holds,p10,meancost).\n"
    "-h, --help     show this help\n"
    "-v, --version  show the version\n"
    "Exit codes: 0 done, 1 a file or table refused, no ensemble to list, or a file not written,\n"
    "2 a wrong call.\n";

// Every wrong call ends here: the problem, then the usage, on standard error. Exit code 2 is what
// each caller returns at once.
int UsageError(const std::string& Problem) {
  std::cerr << "brenvoli-cli: " << Problem << "\n" << Usage;
  return 2;
}

// Exit code 1 for a file or table that was refused or not written, with the text the TFileError
// gives.
int Failure(const TFileError& Error) {
  std::cerr << "brenvoli-cli: " << Error.Message() << "\n";
  return 1;
}

// Opens as "Open..." does in a freshly started program.
std::optional<TProjectDocument> Open(const std::string& FileName, TFileError& Error) {
  // The empty document is the starting point handed to ReadProjectFile. Nothing comes back, and
  // Error is filled, when the file is refused.
  const TProjectDocument Fresh;
  return ReadProjectFile(Fresh, FileName, Error);
}

// Only decimal digits pass, with one minus sign allowed in front. So "+5", " 5" and "5.0" are
// refused before any conversion, and the conversion decides the rest.
std::optional<int> WholeArgument(const std::string& Text) {
  if (Text.empty())
    return std::nullopt;
  // For example, "-12" passes this loop, while "1-2" fails at its second character, because a
  // minus is allowed only at index 0.
  for (std::size_t I = 0; I < Text.size(); ++I)
    if (!(Text[I] >= '0' && Text[I] <= '9') && !(I == 0 && Text[I] == '-'))
      return std::nullopt;
  return TryXMLTextToInt(Text);
}

// The commands that take "--scenario K".
bool TakesScenarioOption(const std::string& Command) {
  // The commands not listed here leave "--scenario" among their arguments, where the count of
  // files or arguments then refuses it.
  for (const char* Name : {"table", "compare", "pathways", "tipping", "map"})
    if (Command == Name)
      return true;
  return false;
}

// Takes "--scenario K" out of the arguments after the command and returns K's text, so the
// commands see only their own arguments. False when K is missing.
bool TakeScenarioOption(std::vector<std::string>& Args, std::optional<std::string>& K) {
  // The loop starts at 1, so the command word is never taken as the option. Only the first
  // "--scenario" is removed, and a second one reaches the command as an extra argument, which
  // every listed command refuses.
  for (std::size_t I = 1; I < Args.size(); ++I) {
    if (Args[I] != "--scenario")
      continue;
    // "--scenario" as the last word has no K. The caller reports "--scenario needs a number".
    if (I + 1 >= Args.size())
      return false;
    K = Args[I + 1];
    // Both words go, so the commands count only their own arguments. For example,
    // {"table","in","--scenario","2","out"} becomes {"table","in","out"} with K "2".
    Args.erase(Args.begin() + static_cast<std::ptrdiff_t>(I),
               Args.begin() + static_cast<std::ptrdiff_t>(I) + 2);
    return true;
  }
  // Without the option, K stays empty and that is no error.
  return true;
}

// Makes scenario K the opened project's current one; the problem when K is not one of its
// scenarios, nothing otherwise.
std::optional<std::string> SelectScenario(TProjectDocument& Project,
                                          const std::optional<std::string>& K) {
  // Without K, the scenario that is current in the file stays current.
  if (!K)
    return std::nullopt;
  const auto Index = WholeArgument(*K);
  const int Count = Project.Pressures.ScenarioCount();
  // For example, a file with 3 scenarios accepts only "0", "1" or "2". "3", "-1" and "x" are each
  // refused with the range 0..2.
  if (!Index || *Index < 0 || *Index >= Count)
    return "the scenario '" + *K + "' is not one of the file's scenarios 0.." +
           std::to_string(Count - 1);
  Project.Pressures.SetCurrentScenarioIndex(*Index);
  return std::nullopt;
}

// CSV lines gathered and written to standard output a block at a time, so that a long listing
// is never held whole.
class TStdoutLines {
public:
  // Callers append straight into this buffer and then call Flush.
  std::string& Text() { return FText; }
  // Writes what is gathered once it holds more than a block.
  void Flush(std::size_t Above = std::size_t{1} << 16) {
    // The buffer is written only when it holds more than Above bytes, 65536 by default. Finish
    // passes 0, so any non-empty remainder goes out, and an empty buffer writes nothing.
    if (FText.size() > Above) {
      // One short write makes FWritten false for good, so a later write that succeeds cannot turn
      // the exit code back to 0. The buffer is cleared either way.
      FWritten = std::fwrite(FText.data(), 1, FText.size(), stdout) == FText.size() && FWritten;
      FText.clear();
    }
  }
  // The exit code once the rest is written.
  int Finish() {
    Flush(0);
    // Exit code 0 only when every fwrite was whole and the final fflush succeeded.
    return FWritten && std::fflush(stdout) == 0 ? 0 : 1;
  }

private:
  std::string FText;
  bool FWritten = true;
};

// Whether the opened project has an ensemble; says so on standard error when it has none.
bool HasEnsemble(const TProjectDocument& Project, const std::string& FileName) {
  // The caller turns the false into exit code 1, because the call itself was well formed.
  if (Project.Pressures.Ensemble())
    return true;
  std::cerr << "brenvoli-cli: " << FileName << " has no ensemble of futures\n";
  return false;
}

// Every pathway of candidate measures after alternative K's start set, CSV on stdout: judged
// under the named scenarios, or with --ensemble over the ensemble's members.
int ExploreCommand(const std::vector<std::string>& Args) {
  std::vector<std::string> Files;
  std::string StartText = "0";
  // The defaults: start alternative 0, pathways up to 3 long, no lead time, and as many threads as
  // ProcessorCount gives.
  int Length = 3, LeadTime = 0, Threads = ProcessorCount();
  bool FrontOnly = false, OverEnsemble = false;
  std::optional<std::string> ObjectivesText;
  for (std::size_t I = 1; I < Args.size(); ++I) {
    const std::string& Arg = Args[I];
    // These two flags take no value. Repeating either one changes nothing.
    if (Arg == "--front" || Arg == "--ensemble") {
      (Arg == "--front" ? FrontOnly : OverEnsemble) = true;
      continue;
    }
    // Any other word starting with "--" that takes no value here is refused, so it cannot be taken
    // as a file name.
    if (Arg.rfind("--", 0) == 0 && Arg != "--start" && Arg != "--length" && Arg != "--lead-time" &&
        Arg != "--threads" && Arg != "--objectives")
      return UsageError("unknown option '" + Arg + "'");
    // Words that are not options are collected as files, and exactly one must remain after the
    // loop.
    if (Arg.rfind("--", 0) != 0) {
      Files.push_back(Arg);
      continue;
    }
    // A value option given as the last word has nothing to read.
    if (I + 1 >= Args.size())
      return UsageError(Arg + (Arg == "--objectives" ? " needs a list" : " needs a number"));
    const std::string& Text = Args[++I];
    // The start stays text for now. Its range is known only once the file is open.
    if (Arg == "--start") {
      StartText = Text;
      continue;
    }
    if (Arg == "--objectives") {
      ObjectivesText = Text;
      continue;
    }
    // What is left here is --length, --lead-time or --threads. Each is checked against its own
    // bounds before *Value is stored.
    const auto Value = WholeArgument(Text);
    if (Arg == "--length" && (!Value || *Value < MinPathwayLength || *Value > MaxPathwayLength))
      return UsageError("the length '" + Text + "' is not a whole number from " +
                        std::to_string(MinPathwayLength) + " to " +
                        std::to_string(MaxPathwayLength));
    if (Arg == "--lead-time" && (!Value || *Value < 0))
      return UsageError("the lead time '" + Text + "' is not a whole number of 0 or more");
    if (Arg == "--threads" && (!Value || *Value < 1))
      return UsageError("the threads '" + Text + "' are not a whole number of 1 or more");
    (Arg == "--length" ? Length : Arg == "--lead-time" ? LeadTime : Threads) = *Value;
  }
  // No input file, or two of them, is a wrong call.
  if (Files.size() != 1)
    return UsageError("explore takes an input file");
  const auto Start = WholeArgument(StartText);
  if (!Start)
    return UsageError("the start alternative '" + StartText + "' is not a whole number");
  TExploreOptions Options;
  Options.MaxLength = Length;
  Options.Threads = Threads;
  // --objectives is refused without --ensemble, and its list is parsed before the file is opened,
  // so a wrong call costs no reading.
  if (ObjectivesText) {
    if (!OverEnsemble)
      return UsageError("--objectives weighs the figures over the ensemble: add --ensemble");
    std::string Problem;
    const auto Objectives = ParseObjectives(*ObjectivesText, Problem);
    if (!Objectives)
      return UsageError(Problem);
    Options.Objectives = *Objectives;
  }
  TFileError Error;
  // The project is opened only after every argument has passed.
  const std::optional<TProjectDocument> Project = Open(Files[0], Error);
  if (!Project)
    return Failure(Error);
  const int Count = Project->Measures.AlternativesCount();
  // For example, 4 alternatives allow a start from 0 to 3.
  if (*Start < 0 || *Start >= Count)
    return UsageError("the start alternative '" + StartText + "' is not one of the file's " +
                      "alternatives 0.." + std::to_string(Count - 1));
  // --ensemble on a file without an ensemble fails with exit code 1, not 2.
  if (OverEnsemble && !HasEnsemble(*Project, Files[0]))
    return 1;

  // The judge decides whether pathways are rated under the named scenarios or over the ensemble's
  // members.
  const TExploreSpace Space =
      BuildExploreSpace(*Project, *Start, LeadTime,
                        OverEnsemble ? TExploreJudge::Ensemble : TExploreJudge::Scenarios);
  TStdoutLines Out;
  // The header goes into the buffer first, so it leaves with the first flush, ahead of any row.
  Out.Text() = ExploreCsvLine(ExploreHeader(Space));
  TPathwayFront Front;
  TExploreOutput Output;
  // With --front, rows gather in Front and are written only after the search returns. Without it,
  // rows are streamed through OnText as they come.
  if (FrontOnly) {
    Output.Front = &Front;
  } else {
    // Each row is written by the thread that found it.
    Output.AppendText = [&Space](const TPathwayRow& Row, std::string& Text) {
      AppendExploreCsvLine(Space, Row, Text);
    };
    // Each piece of text is appended to the shared buffer and flushed once the buffer passes a
    // block.
    Output.OnText = [&Out](std::string& Text) {
      Out.Text() += Text;
      Out.Flush();
    };
  }
  ExplorePathways(Space, Options, Output);
  // Without --front, nothing reaches Front, so this loop adds no rows.
  for (const TPathwayRow& Row : Front.Rows())
    AppendExploreCsvLine(Space, Row, Out.Text());
  return Out.Finish();
}

// Opens the project and reads a table of values with Read (ReadCsvSeries or ReadCsvEnsemble);
// nothing when either is refused. A refused table is named with the line and column where the
// reader found the problem.
template <class TTable, class TRead>
std::optional<TProjectDocument> OpenWithTable(const std::string& FileName,
                                              const std::string& TableName, TRead Read,
                                              TTable& Table, TFileError& Error) {
  // The table is read only when the project opened. Either refusal leaves its message in Error.
  std::optional<TProjectDocument> Project = Open(FileName, Error);
  std::string Bytes;
  if (!Project || !ReadWholeFile(TableName, Bytes, Error))
    return std::nullopt;
  TCsvError Refusal;
  // Read fills Table from the bytes, or reports the line and column in Refusal.
  if (Read(Bytes, Table, Refusal))
    return Project;
  // The refusal is reported under the table's file name, so the user learns which file and which
  // place failed.
  Error = {TableName, CsvErrorText(Refusal)};
  return std::nullopt;
}

// Appends a scenario of yearly values with the colour a new scenario takes in its place; it
// keeps the current scenario's curve values as its own, so turning it into a curve gives that.
int AddScenarioCommand(const std::vector<std::string>& Args) {
  // The five words are: the command, the input, the name, the values table and the output.
  if (Args.size() != 5)
    return UsageError("add-scenario takes an input file, a name, a table of values and an "
                      "output file");
  TFileError Error;
  TCsvSeries Table;
  std::optional<TProjectDocument> Project =
      OpenWithTable(Args[1], Args[3], ReadCsvSeries, Table, Error);
  if (!Project)
    return Failure(Error);
  TPressureScenario& Pressures = Project->Pressures;
  // A copy of the current curve, handed to the new scenario as its own curve values.
  const TSugenoComplementFunction Curve = Pressures.CurrentScenario();
  // The index the new scenario will take is ScenarioCount() before the append. For example, a file
  // with 3 scenarios gives the new one colour 3, the one a fourth scenario would get.
  Pressures.AppendSeriesScenario(
      Curve, {std::move(Table.Years), std::move(Table.Values)}, Args[2],
      TPressureScenario::DefaultScenarioColor(Pressures.ScenarioCount()));
  // The result goes only to the output path, so the input file stays unchanged unless both paths
  // name the same file.
  return WriteProjectFile(*Project, Args[4], Error) ? 0 : Failure(Error);
}

// "MIN:MAX", both read as a value cell with "." is; nothing without the colon or a number.
std::optional<TRange> RangeArgument(std::string_view Text) {
  // The first colon splits the text into MIN and MAX. For example, "0.5:2" gives {0.5, 2}.
  const std::size_t Colon = Text.find(':');
  if (Colon == std::string_view::npos)
    return std::nullopt;
  const auto Min = ParseNumberOption(Text.substr(0, Colon));
  const auto Max = ParseNumberOption(Text.substr(Colon + 1));
  if (!Min || !Max)
    return std::nullopt;
  // The order of MIN and MAX is not checked here. The caller does that with IsValidRange.
  return TRange{*Min, *Max};
}

// Sets the project's ensemble, in place of any other: a table's columns as its members, or
// a sample drawn around a curve scenario.
int AddEnsembleCommand(const std::vector<std::string>& Args) {
  // The sampled form's options; the first three are required, a range left out is the base
  // curve's own value at both ends.
  enum { Base, Size, Seed, Y0, Y1, Lambda, OptionCount };
  // The order of the array matches the enum, so an option's place in the array is its index into
  // Given and Ranges.
  constexpr std::array<std::string_view, OptionCount> Options = {"--base", "--size", "--seed",
                                                                 "--y0",   "--y1",   "--lambda"};
  std::array<std::optional<std::string>, OptionCount> Given;
  std::vector<std::string> Files;
  std::string Name = "Ensemble";
  for (std::size_t I = 1; I < Args.size(); ++I) {
    const std::string& Arg = Args[I];
    // Words without "--" are files. Their count, 2 or 3, picks the sampled form or the table form.
    if (Arg.rfind("--", 0) != 0) {
      Files.push_back(Arg);
      continue;
    }
    const auto Option = std::find(Options.begin(), Options.end(), Arg);
    // --name is not in Options, so it passes this check and is recognised below by Option being
    // end().
    if (Arg != "--name" && Option == Options.end())
      return UsageError("unknown option '" + Arg + "'");
    if (I + 1 >= Args.size())
      return UsageError(Arg + " needs a value");
    const std::string& Value = Args[++I];
    // A repeated --name or sample option overwrites the earlier one, so the last one given counts.
    if (Option == Options.end())
      Name = Value;
    else
      Given[static_cast<std::size_t>(Option - Options.begin())] = Value;
  }
  // Any one of the six sample options makes this the sampled form. --name alone does not.
  const bool Sampled = std::any_of(Given.begin(), Given.end(), [](const auto& G) { return G; });
  // For example, "IN TABLE OUT --size 5" is refused here, because it mixes the two forms.
  if (Files.size() == 3 && Sampled)
    return UsageError("add-ensemble takes a table or a sample's options, not both");
  // Two files without sample options pass this check, and the missing --base is then reported
  // below.
  if (Files.size() != 3 && Files.size() != 2)
    return UsageError("add-ensemble takes an input file, a table and an output file, or an "
                      "input and an output file with --base, --size and --seed");

  TEnsemble Ensemble;
  Ensemble.Name = Name;
  TFileError Error;
  if (Files.size() == 3) {
    TCsvEnsemble Table;
    std::optional<TProjectDocument> Project =
        OpenWithTable(Files[0], Files[1], ReadCsvEnsemble, Table, Error);
    if (!Project)
      return Failure(Error);
    // The table's columns become the members. SetEnsemble replaces any ensemble the project had.
    Ensemble.Kind = TEnsembleKind::Table;
    Ensemble.Members = TTableMembers::FromCsv(std::move(Table));
    Project->Pressures.SetEnsemble(std::move(Ensemble));
    return WriteProjectFile(*Project, Files[2], Error) ? 0 : Failure(Error);
  }

  // The required options are checked in the order base, size, seed, and the first one missing is
  // named.
  for (const int Required : {Base, Size, Seed})
    if (!Given[Required])
      return UsageError("add-ensemble without a table needs " + std::string(Options[Required]));
  const std::string& BaseText = *Given[Base];
  // Digits only, from 0 up. Whether the base is one of the file's scenarios is checked only after
  // opening.
  const auto BaseIndex = TryDigitsToInt(BaseText, 0, std::numeric_limits<int>::max());
  if (!BaseIndex)
    return UsageError("the base '" + BaseText + "' is not a whole number");
  const auto SizeValue = TryDigitsToInt(*Given[Size], 1, MaxEnsembleMembers);
  if (!SizeValue)
    return UsageError("the size '" + *Given[Size] + "' is not a whole number from 1 to " +
                      std::to_string(MaxEnsembleMembers));
  const auto SeedValue = TryDigitsToInt(*Given[Seed], 0, MaxEnsembleSeed);
  if (!SeedValue)
    return UsageError("the seed '" + *Given[Seed] + "' is not a whole number from 0 to " +
                      std::to_string(MaxEnsembleSeed));
  // Indexed like Given. The Base, Size and Seed entries stay empty.
  std::array<std::optional<TRange>, OptionCount> Ranges;
  // Each range given must parse as MIN:MAX and have MIN not above MAX. For --lambda, it must also
  // stay above -1.
  for (const int R : {Y0, Y1, Lambda}) {
    if (!Given[R])
      continue;
    const std::string Option(Options[R]);
    Ranges[R] = RangeArgument(*Given[R]);
    if (!Ranges[R])
      return UsageError("the " + Option + " range '" + *Given[R] +
                        "' is not two numbers as MIN:MAX");
    if (!IsValidRange(*Ranges[R]))
      return UsageError("the " + Option + " range '" + *Given[R] + "' has its MIN above its MAX");
    if (R == Lambda && !IsValidLambdaRange(*Ranges[R]))
      return UsageError("the " + Option + " range '" + *Given[R] +
                        "' reaches -1 or below: a bend must be greater than -1");
  }

  // The project is opened only after every option has passed.
  std::optional<TProjectDocument> Project = Open(Files[0], Error);
  if (!Project)
    return Failure(Error);
  TPressureScenario& Pressures = Project->Pressures;
  const int Count = Pressures.ScenarioCount();
  const int K = static_cast<int>(*BaseIndex);
  // K cannot be negative here, because TryDigitsToInt accepted only 0 and up. For example, with 2
  // scenarios, a base of "2" is refused with the range 0..1.
  if (K >= Count)
    return UsageError("the base '" + BaseText + "' is not one of the file's scenarios 0.." +
                      std::to_string(Count - 1));
  // The message names the reason: a base given by yearly values, or a curve whose start and end
  // year are the same.
  if (!Pressures.CanBeEnsembleBase(K))
    return UsageError("the base scenario " + BaseText +
                      (Pressures.IsSeriesScenario(K) ? " is given by yearly values, not a curve"
                                                     : " is a curve that starts and ends in the "
                                                       "same year"));
  // This reference into Pressures is read before SetEnsemble changes the project.
  const TSugenoComplementFunction& Curve = Pressures.Scenario(K);
  Ensemble.Kind = TEnsembleKind::Sampled;
  Ensemble.Base = K;
  Ensemble.Size = static_cast<int>(*SizeValue);
  Ensemble.Seed = static_cast<std::uint32_t>(*SeedValue);
  // A range left out becomes the curve's own value at both ends, so every member keeps that value.
  // For example, no --y0 on a curve with Y0 0.3 gives {0.3, 0.3}.
  Ensemble.Y0 = Ranges[Y0].value_or(TRange{Curve.Y0(), Curve.Y0()});
  Ensemble.Y1 = Ranges[Y1].value_or(TRange{Curve.Y1(), Curve.Y1()});
  Ensemble.Lambda = Ranges[Lambda].value_or(TRange{Curve.SeriesParam(), Curve.SeriesParam()});
  Pressures.SetEnsemble(std::move(Ensemble));
  // In the sampled form, the output is the second file.
  return WriteProjectFile(*Project, Files[1], Error) ? 0 : Failure(Error);
}

// The ensemble's members as CSV on stdout: each one's pressure in every year of the case, or a
// sampled ensemble's drawn values. Pressures are computed a year at a time and written as they
// come, so a large ensemble is never held as text.
int EnsembleCommand(const std::vector<std::string>& Args) {
  std::vector<std::string> Files;
  bool WithParameters = false;
  // --parameters is the only option. Any other word starting with "--" is refused, and the rest
  // are files.
  for (std::size_t I = 1; I < Args.size(); ++I) {
    if (Args[I] == "--parameters")
      WithParameters = true;
    else if (Args[I].rfind("--", 0) == 0)
      return UsageError("unknown option '" + Args[I] + "'");
    else
      Files.push_back(Args[I]);
  }
  if (Files.size() != 1)
    return UsageError("ensemble takes an input file");
  TFileError Error;
  const std::optional<TProjectDocument> Project = Open(Files[0], Error);
  if (!Project)
    return Failure(Error);
  const std::optional<TEnsemble>& Ensemble = Project->Pressures.Ensemble();
  // A file without an ensemble ends with exit code 1, the listing's own failure, and not as a
  // wrong call.
  if (!Ensemble)
    return Failure({Files[0], "the project has no ensemble"});
  // Only a sampled ensemble has drawn Y0, Y1 and Lambda to list.
  if (WithParameters && Ensemble->Kind != TEnsembleKind::Sampled)
    return Failure({Files[0], "the ensemble is a table: only a sampled one has parameters"});
  // N comes from the members as the project builds them, for both output forms.
  const TEnsembleMembers Members = Project->Pressures.EnsembleMembers();
  const auto N = static_cast<std::size_t>(Members.Count());

  TStdoutLines Out;
  std::string& Text = Out.Text();
  if (WithParameters) {
    const TSampledParameters& Drawn = Members.Parameters();
    // Lines end in CRLF, as in the rest of the CSV this listing writes.
    Text = "Member,Y0,Y1,Lambda\r\n";
    for (std::size_t M = 0; M < N; ++M) {
      AppendCsvField(MemberName(*Ensemble, static_cast<int>(M)), Text);
      // One row per member: its name, then its drawn Y0, Y1 and Lambda in that order.
      for (const double Value : {Drawn.Y0[M], Drawn.Y1[M], Drawn.Lambda[M]}) {
        // printf("%.17g"), whatever the locale: every bit of the value.
        char Digits[32];
        Text += ',';
        // With 17 significant digits, the text reads back to the same double. The 32 characters
        // hold the longest such form, sign and exponent included.
        Text.append(Digits, std::to_chars(Digits, Digits + sizeof Digits, Value,
                                          std::chars_format::general, 17)
                                .ptr);
      }
      Text += "\r\n";
      // A flush per row keeps the buffer near one block, however many members there are.
      Out.Flush();
    }
    return Out.Finish();
  }
  // The header row is "Year", then one column per member. Flushing inside the loop also keeps a
  // very wide header to blocks.
  Text = "Year";
  for (std::size_t M = 0; M < N; ++M) {
    Text += ',';
    AppendCsvField(MemberName(*Ensemble, static_cast<int>(M)), Text);
    Out.Flush();
  }
  Text += "\r\n";
  // Pressures is refilled for each year. Hints is kept from one year to the next and handed back
  // on each call.
  std::vector<double> Pressures(N);
  std::vector<std::size_t> Hints;
  // One row per year of the case, the first and last years included.
  for (int Year = Project->FirstYear(); Year <= Project->LastYear(); ++Year) {
    Members.PressuresInYears(Year, 1, Pressures, Hints);
    Text += IntToXMLChars(Year).View();
    for (const double Value : Pressures) {
      Text += ',';
      // Each pressure is written with two decimals.
      Text += FixedChars(Value, 2).View();
    }
    Text += "\r\n";
    Out.Flush();
  }
  return Out.Finish();
}

// Args holds the words after the program's name, so Args[0] is the command.
int RunCommand(std::vector<std::string> Args) {
  if (Args.empty())
    return UsageError("no command given");
  // --help and --version are recognised only as the first word.
  if (Args[0] == "--help" || Args[0] == "-h") {
    std::cout << "brenvoli-cli: Brenvoli's project files and results without a window.\n"
              << Usage << Help;
    return 0;
  }
  if (Args[0] == "--version" || Args[0] == "-v") {
    // BRENVOLI_VERSION is joined to the literals around it as one string.
    std::cout << "brenvoli-cli " BRENVOLI_VERSION "\n";
    return 0;
  }
  const std::string Command = Args[0];
  TFileError Error;
  std::optional<std::string> ScenarioK;
  // The option is removed before any command counts its arguments, so the size checks below see
  // only the command's own words.
  if (TakesScenarioOption(Command) && !TakeScenarioOption(Args, ScenarioK))
    return UsageError("--scenario needs a number");
  // Opens the input with the chosen scenario current; an exit code when that fails.
  auto OpenWithScenario = [&](const std::string& FileName,
                              std::optional<TProjectDocument>& Project) -> std::optional<int> {
    // Error and ScenarioK are captured by reference. A refused file gives exit code 1, and a K
    // outside the file's scenarios gives 2.
    Project = Open(FileName, Error);
    if (!Project)
      return Failure(Error);
    if (auto Problem = SelectScenario(*Project, ScenarioK))
      return UsageError(*Problem);
    return std::nullopt;
  };

  if (Command == "resave" || Command == "table") {
    if (Args.size() != 3)
      return UsageError(Command + " takes an input and an output file");
    std::optional<TProjectDocument> Project;
    // resave keeps the file's own current scenario, since it never takes --scenario.
    if (Command == "resave")
      Project = Open(Args[1], Error);
    else if (const auto Exit = OpenWithScenario(Args[1], Project))
      return *Exit;
    // For table, a refused file has already returned through OpenWithScenario, so this check
    // serves resave.
    if (!Project)
      return Failure(Error);
    // table hands TResultsTable a shared, const copy of the project.
    const bool Written =
        Command == "resave"
            ? WriteProjectFile(*Project, Args[2], Error)
            : SaveResultsCsv(TResultsTable(std::make_shared<const TProjectDocument>(*Project)),
                             Args[2], Error);
    return Written ? 0 : Failure(Error);
  }

  if (Command == "compare") {
    if (Args.size() != 3)
      return UsageError("compare takes an input file and a year");
    // The year is checked as a number before the file is read, and then against the case's years,
    // first and last included.
    const auto Year = WholeArgument(Args[2]);
    if (!Year)
      return UsageError("the year '" + Args[2] + "' is not a whole number");
    std::optional<TProjectDocument> Project;
    if (const auto Exit = OpenWithScenario(Args[1], Project))
      return *Exit;
    if (*Year < Project->FirstYear() || *Year > Project->LastYear())
      return UsageError("the year " + Args[2] + " lies outside the case's years " +
                        std::to_string(Project->FirstYear()) + ".." +
                        std::to_string(Project->LastYear()));
    // The whole table is built as text and then written in one call. A failed flush gives exit
    // code 1.
    const std::string Lines = CsvLines(BuildComparisonTable(*Project, *Year));
    std::fwrite(Lines.data(), 1, Lines.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }

  if (Command == "pathways") {
    std::vector<std::string> Files;
    std::optional<std::uint32_t> Seed;
    for (std::size_t I = 1; I < Args.size(); ++I) {
      if (Args[I] == "--seed") {
        if (I + 1 >= Args.size())
          return UsageError("--seed needs a number");
        const std::string& Text = Args[++I];
        // The range 0 to 0xFFFFFFFF fits the std::uint32_t cast below exactly.
        const auto Value = TryDigitsToInt(Text, 0, 0xFFFFFFFF);
        if (!Value)
          return UsageError("the seed '" + Text + "' is not a whole number from 0 to 4294967295");
        Seed = static_cast<std::uint32_t>(*Value);
      } else {
        Files.push_back(Args[I]);
      }
    }
    if (Files.size() != 2)
      return UsageError("pathways takes an input and an output file");
    std::optional<TProjectDocument> Project;
    if (const auto Exit = OpenWithScenario(Files[0], Project))
      return *Exit;
    // With --seed, the colours repeat from run to run. Without it, a value from std::random_device
    // makes them differ.
    TRandomColorGenerator Colors(Seed.value_or(std::random_device{}()));
    TCodeList List;
    // FillCodeList gives the codes and short names that the document uses as captions.
    FillCodeList(*Project, List);
    // The dialog's first state: every caption is the short name.
    const TXmlDocument XML = BuildPathwaysDocument(*Project, List.Codes, List.ShortNames, Colors);
    return WriteFileSafely(Files[1], WriteXmlDocument(XML), Error) ? 0 : Failure(Error);
  }

  if (Command == "tipping") {
    if (Args.size() != 2)
      return UsageError("tipping takes an input file");
    std::optional<TProjectDocument> Project;
    // Every scenario is shown: K is checked, then left aside.
    if (const auto Exit = OpenWithScenario(Args[1], Project))
      return *Exit;
    const std::string Lines = CsvLines(TippingTextTable(BuildTippingTable(*Project)));
    std::fwrite(Lines.data(), 1, Lines.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }

  if (Command == "robustness") {
    if (Args.size() != 2)
      return UsageError("robustness takes an input file");
    // robustness does not take --scenario, so "--scenario K" stays as two extra words, and the
    // size check above refuses them.
    const std::optional<TProjectDocument> Project = Open(Args[1], Error);
    if (!Project)
      return Failure(Error);
    // Robustness is computed over the ensemble, so a file without one ends with exit code 1.
    if (!HasEnsemble(*Project, Args[1]))
      return 1;
    const std::string Lines = CsvLines(RobustnessTextTable(*Project, ComputeRobustness(*Project)));
    std::fwrite(Lines.data(), 1, Lines.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }

  if (Command == "map") {
    std::vector<std::string> Files;
    TMapOptions Options;
    for (std::size_t I = 1; I < Args.size(); ++I) {
      // Any word other than --captions counts as a file, so an unknown option makes the file count
      // wrong.
      if (Args[I] != "--captions") {
        Files.push_back(Args[I]);
        continue;
      }
      if (I + 1 >= Args.size())
        return UsageError("--captions needs a value");
      const std::string& Value = Args[++I];
      if (Value == "short")
        Options.Captions = TMapCaptions::ShortName;
      else if (Value == "code")
        Options.Captions = TMapCaptions::Code;
      else if (Value == "long")
        Options.Captions = TMapCaptions::LongName;
      else
        return UsageError("the captions '" + Value + "' are not short, code or long");
    }
    if (Files.size() != 2)
      return UsageError("map takes an input and an output file");
    std::optional<TProjectDocument> Project;
    if (const auto Exit = OpenWithScenario(Files[0], Project))
      return *Exit;
    // The scenarios the map shows are set into Options before the map is built.
    SetMapScenarios(*Project, Options);
    return SavePathwaysMapSvg(BuildPathwaysMap(*Project, Options), Files[1], Error)
               ? 0
               : Failure(Error);
  }

  // These commands parse their own words from Args, with the command still at index 0, which is
  // why their loops start at 1.
  if (Command == "explore")
    return ExploreCommand(Args);
  if (Command == "add-scenario")
    return AddScenarioCommand(Args);
  if (Command == "add-ensemble")
    return AddEnsembleCommand(Args);
  if (Command == "ensemble")
    return EnsembleCommand(Args);

  return UsageError("unknown command '" + Command + "'");
}

} // namespace

int main(int argc, char** argv) {
  // Before any thread exists.
  FileCreationMask();
  // Whatever a command throws (memory, a thread refused) ends it with one line, not an abort.
  try {
    // The words after the program's name become the command and its arguments.
    return RunCommand(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::fputs("brenvoli-cli: out of memory\n", stderr);
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "brenvoli-cli: %s\n", Error.what());
  } catch (...) {
    std::fputs("brenvoli-cli: an unexpected error ended the command\n", stderr);
  }
  return 1;
}
