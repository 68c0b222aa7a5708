// SPDX-License-Identifier: GPL-3.0-or-later
// brenvoli-cli: the project files and results of the desktop program, without a window.

#include "explore/ExploreText.h"
#include "formats/NumberText.h"
#include "formats/SafeFile.h"
#include "pathways/Pathways.h"
#include "pathways/PathwaysMapSvg.h"
#include "project/ProjectDocument.h"
#include "results/ResultsTable.h"
#include "results/Robustness.h"
#include "results/Tipping.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage =
    "usage: brenvoli-cli resave IN.brenvoli OUT.brenvoli\n"
    "       brenvoli-cli table IN.brenvoli OUT.csv [--scenario K]\n"
    "       brenvoli-cli compare IN.brenvoli YEAR [--scenario K]\n"
    "       brenvoli-cli pathways IN.brenvoli OUT.pathway [--seed N] [--scenario K]\n"
    "       brenvoli-cli tipping IN.brenvoli\n"
    "       brenvoli-cli robustness IN.brenvoli\n"
    "       brenvoli-cli map IN.brenvoli OUT.svg [--captions short|code|long] [--scenario K]\n"
    "       brenvoli-cli explore IN.brenvoli [--start K] [--length N] [--lead-time D] [--front]"
    " [--threads T]\n"
    "--scenario K uses the file's scenario K (from 0) in place of its current one.\n";

// --help adds to the usage what the tool is, its two options and its exit codes.
constexpr const char* Help =
    "-h, --help     show this help\n"
    "-v, --version  show the version\n"
    "Exit codes: 0 done, 1 a file refused or not written, 2 a wrong call.\n";

int UsageError(const std::string& Problem) {
  std::cerr << "brenvoli-cli: " << Problem << "\n" << Usage;
  return 2;
}

int Failure(const TFileError& Error) {
  std::cerr << "brenvoli-cli: " << Error.Message() << "\n";
  return 1;
}

// Opens as "Open..." does in a freshly started program.
std::optional<TProjectDocument> Open(const std::string& FileName, TFileError& Error) {
  const TProjectDocument Fresh;
  return ReadProjectFile(Fresh, FileName, Error);
}

std::optional<int> WholeArgument(const std::string& Text) {
  if (Text.empty())
    return std::nullopt;
  for (std::size_t I = 0; I < Text.size(); ++I)
    if (!(Text[I] >= '0' && Text[I] <= '9') && !(I == 0 && Text[I] == '-'))
      return std::nullopt;
  return TryXMLTextToInt(Text);
}

// The commands that take "--scenario K".
bool TakesScenarioOption(const std::string& Command) {
  for (const char* Name : {"table", "compare", "pathways", "tipping", "map"})
    if (Command == Name)
      return true;
  return false;
}

// Takes "--scenario K" out of the arguments after the command and returns K's text, so the
// commands see only their own arguments. False when K is missing.
bool TakeScenarioOption(std::vector<std::string>& Args, std::optional<std::string>& K) {
  for (std::size_t I = 1; I < Args.size(); ++I) {
    if (Args[I] != "--scenario")
      continue;
    if (I + 1 >= Args.size())
      return false;
    K = Args[I + 1];
    Args.erase(Args.begin() + static_cast<std::ptrdiff_t>(I),
               Args.begin() + static_cast<std::ptrdiff_t>(I) + 2);
    return true;
  }
  return true;
}

// Makes scenario K the opened project's current one; the problem when K is not one of its
// scenarios, nothing otherwise.
std::optional<std::string> SelectScenario(TProjectDocument& Project,
                                          const std::optional<std::string>& K) {
  if (!K)
    return std::nullopt;
  const auto Index = WholeArgument(*K);
  const int Count = Project.Pressures.ScenarioCount();
  if (!Index || *Index < 0 || *Index >= Count)
    return "the scenario '" + *K + "' is not one of the file's scenarios 0.." +
           std::to_string(Count - 1);
  Project.Pressures.SetCurrentScenarioIndex(*Index);
  return std::nullopt;
}

// Every pathway of candidate measures after alternative K's start set, CSV on stdout.
int ExploreCommand(const std::vector<std::string>& Args) {
  std::vector<std::string> Files;
  std::string StartText = "0";
  int Length = 3, LeadTime = 0, Threads = ProcessorCount();
  bool FrontOnly = false;
  for (std::size_t I = 1; I < Args.size(); ++I) {
    const std::string& Arg = Args[I];
    if (Arg == "--front") {
      FrontOnly = true;
      continue;
    }
    if (Arg.rfind("--", 0) == 0 && Arg != "--start" && Arg != "--length" &&
        Arg != "--lead-time" && Arg != "--threads")
      return UsageError("unknown option '" + Arg + "'");
    if (Arg.rfind("--", 0) != 0) {
      Files.push_back(Arg);
      continue;
    }
    if (I + 1 >= Args.size())
      return UsageError(Arg + " needs a number");
    const std::string& Text = Args[++I];
    if (Arg == "--start") {
      StartText = Text;
      continue;
    }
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
  if (Files.size() != 1)
    return UsageError("explore takes an input file");
  const auto Start = WholeArgument(StartText);
  if (!Start)
    return UsageError("the start alternative '" + StartText + "' is not a whole number");
  TFileError Error;
  const std::optional<TProjectDocument> Project = Open(Files[0], Error);
  if (!Project)
    return Failure(Error);
  const int Count = Project->Measures.AlternativesCount();
  if (*Start < 0 || *Start >= Count)
    return UsageError("the start alternative '" + StartText + "' is not one of the file's " +
                      "alternatives 0.." + std::to_string(Count - 1));

  const TExploreSpace Space = BuildExploreSpace(*Project, *Start, LeadTime);
  std::string Out = ExploreCsvLine(ExploreHeader(Space));
  bool Written = true;
  auto Flush = [&](std::size_t Above) {
    if (Out.size() > Above) {
      Written = std::fwrite(Out.data(), 1, Out.size(), stdout) == Out.size() && Written;
      Out.clear();
    }
  };
  TExploreOptions Options;
  Options.MaxLength = Length;
  Options.Threads = Threads;
  TPathwayFront Front;
  ExplorePathways(
      Space, Options,
      [&](std::vector<TPathwayRow>& Rows) {
        if (FrontOnly)
          return;
        for (const TPathwayRow& Row : Rows)
          Out += ExploreCsvLine(ExploreRowTexts(Space, Row));
        Flush(std::size_t{1} << 16);
      },
      Front);
  if (FrontOnly)
    for (const TPathwayRow& Row : Front.Rows())
      Out += ExploreCsvLine(ExploreRowTexts(Space, Row));
  Flush(0);
  return Written && std::fflush(stdout) == 0 ? 0 : 1;
}

int RunCommand(std::vector<std::string> Args) {
  if (Args.empty())
    return UsageError("no command given");
  if (Args[0] == "--help" || Args[0] == "-h") {
    std::cout << "brenvoli-cli: Brenvoli's project files and results without a window.\n"
              << Usage << Help;
    return 0;
  }
  if (Args[0] == "--version" || Args[0] == "-v") {
    std::cout << "brenvoli-cli " BRENVOLI_VERSION "\n";
    return 0;
  }
  const std::string Command = Args[0];
  TFileError Error;
  std::optional<std::string> ScenarioK;
  if (TakesScenarioOption(Command) && !TakeScenarioOption(Args, ScenarioK))
    return UsageError("--scenario needs a number");
  // Opens the input with the chosen scenario current; an exit code when that fails.
  auto OpenWithScenario = [&](const std::string& FileName,
                              std::optional<TProjectDocument>& Project) -> std::optional<int> {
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
    if (Command == "resave")
      Project = Open(Args[1], Error);
    else if (const auto Exit = OpenWithScenario(Args[1], Project))
      return *Exit;
    if (!Project)
      return Failure(Error);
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
        if (Text.empty() || Text.find_first_not_of("0123456789") != std::string::npos ||
            Text.size() > 10 || std::stoull(Text) > 0xFFFFFFFFull)
          return UsageError("the seed '" + Text + "' is not a whole number from 0 to 4294967295");
        Seed = static_cast<std::uint32_t>(std::stoull(Text));
      } else {
        Files.push_back(Args[I]);
      }
    }
    if (Files.size() != 2)
      return UsageError("pathways takes an input and an output file");
    std::optional<TProjectDocument> Project;
    if (const auto Exit = OpenWithScenario(Files[0], Project))
      return *Exit;
    TRandomColorGenerator Colors(Seed.value_or(std::random_device{}()));
    TCodeList List;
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
    const std::optional<TProjectDocument> Project = Open(Args[1], Error);
    if (!Project)
      return Failure(Error);
    if (!Project->Pressures.Ensemble()) {
      std::cerr << "brenvoli-cli: " << Args[1] << " has no ensemble of futures\n";
      return 1;
    }
    const std::string Lines =
        CsvLines(RobustnessTextTable(*Project, ComputeRobustness(*Project)));
    std::fwrite(Lines.data(), 1, Lines.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }

  if (Command == "map") {
    std::vector<std::string> Files;
    TMapOptions Options;
    for (std::size_t I = 1; I < Args.size(); ++I) {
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
    SetMapScenarios(*Project, Options);
    return SavePathwaysMapSvg(BuildPathwaysMap(*Project, Options), Files[1], Error)
               ? 0
               : Failure(Error);
  }

  if (Command == "explore")
    return ExploreCommand(Args);

  return UsageError("unknown command '" + Command + "'");
}

} // namespace

int main(int argc, char** argv) {
  // Before any thread exists.
  FileCreationMask();
  // Whatever a command throws (memory, a thread refused) ends it with one line, not an abort.
  try {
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
