// SPDX-License-Identifier: GPL-3.0-or-later
// Opens arbitrary bytes as "Open..." does. The quick and the general parse agree; a refused
// file must say why; an accepted one must save, open again and be stable from the second save
// on, and the results views and the pathways export must cope with whatever it holds.

#include "formats/XmlTree.h"
#include "pathways/Pathways.h"
#include "project/ProjectDocument.h"
#include "results/ResultsTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* What, const std::string& Detail) {
  std::fprintf(stderr, "%s\n%s\n", What, Detail.c_str());
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const TProjectDocument Fresh;
  const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);

  // The quick reading of files laid out as written gives what the general parser gives.
  TXmlTree Quick, General;
  const auto QuickReason = ParseXmlTree(Bytes, Quick);
  if (QuickReason != ParseXmlTreeGenerally(Bytes, General) || (!QuickReason && !(Quick == General)))
    Fail("the quick reading differs from the general parser's", QuickReason.value_or(""));

  const TProjectReadResult Read = ReadProjectBytes(Fresh, Bytes);
  if (!Read.Project) {
    if (Read.Reason.empty())
      Fail("refused without a reason", {});
    return 0;
  }

  const std::string First = WriteProjectBytes(*Read.Project);
  const TProjectReadResult Again = ReadProjectBytes(Fresh, First);
  if (!Again.Project)
    Fail("a saved project does not open again:", Again.Reason);
  const std::string Second = WriteProjectBytes(*Again.Project);
  const TProjectReadResult Third = ReadProjectBytes(Fresh, Second);
  if (!Third.Project)
    Fail("a resaved project does not open again:", Third.Reason);
  if (WriteProjectBytes(*Third.Project) != Second)
    Fail("saving is not stable from the second save on:", Second);

  const TProjectDocument& Project = *Read.Project;
  const std::string Csv = CsvFileBytes(BuildResultsTable(Project));
  (void)BuildComparisonTable(Project, Project.LastYear());
  TCodeList List;
  FillCodeList(Project, List);
  TRandomColorGenerator Colors(1);
  const std::string Pathways =
      WriteXmlDocument(BuildPathwaysDocument(Project, List.Codes, List.ShortNames, Colors));
  if (Csv.empty() || Pathways.empty())
    Fail("an empty export", {});
  return 0;
}
