// brenvoli-cli: the project files and results of the desktop program, without a window.

#include "pathways/Pathways.h"
#include "project/NumberText.h"
#include "project/ProjectDocument.h"
#include "results/ResultsTable.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage =
    "usage: brenvoli-cli resave IN.brenvoli OUT.brenvoli\n"
    "       brenvoli-cli table IN.brenvoli OUT.csv\n"
    "       brenvoli-cli compare IN.brenvoli YEAR\n"
    "       brenvoli-cli pathways IN.brenvoli OUT.pathway [--seed N]\n";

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

} // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> Args(argv + 1, argv + argc);
  if (Args.empty())
    return UsageError("no command given");
  if (Args[0] == "--help" || Args[0] == "-h") {
    std::cout << Usage;
    return 0;
  }
  const std::string& Command = Args[0];
  TFileError Error;

  if (Command == "resave" || Command == "table") {
    if (Args.size() != 3)
      return UsageError(Command + " takes an input and an output file");
    const auto Project = Open(Args[1], Error);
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
    const auto Project = Open(Args[1], Error);
    if (!Project)
      return Failure(Error);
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
    const auto Project = Open(Files[0], Error);
    if (!Project)
      return Failure(Error);
    TRandomColorGenerator Colors(Seed.value_or(std::random_device{}()));
    TCodeList List;
    FillCodeList(*Project, List);
    // The dialog's first state: every caption is the short name.
    const TXmlDocument XML = BuildPathwaysDocument(*Project, List.Codes, List.ShortNames, Colors);
    return WriteFileSafely(Files[1], WriteXmlDocument(XML), Error) ? 0 : Failure(Error);
  }

  return UsageError("unknown command '" + Command + "'");
}
