// SPDX-License-Identifier: GPL-3.0-or-later
// Files a planner may be sent: each one opens with the defaults of the reading rules, or is
// refused with one short line that names the file and the reason.

#include "pathways/Pathways.h"
#include "project/ProjectDocument.h"
#include "results/ResultsTable.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

const std::string Bom = "\xEF\xBB\xBF";
// Every hand-made file starts with the byte order mark and an XML declaration ending in a carriage
// return and line feed.
const std::string Head = Bom + "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

// A failed read is reported through EXPECT_TRUE, and the test goes on with whatever bytes came
// back.
std::string Slurp(const std::string& FileName) {
  std::string Bytes;
  TFileError Error;
  EXPECT_TRUE(ReadWholeFile(FileName, Bytes, Error)) << Error.Message();
  return Bytes;
}

const std::string& River() {
  static const std::string Bytes = Slurp(std::string(BRENVOLI_EXAMPLES_DIR) + "/river.brenvoli");
  return Bytes;
}

// Gives the bytes the example has after one open and save, which its altered variants must
// reproduce; empty when the bytes are refused.
std::string ResavedBytes(std::string_view Bytes) {
  const TProjectReadResult Read = ReadProjectBytes(TProjectDocument(), Bytes);
  EXPECT_TRUE(Read.Project) << Read.Reason;
  return Read.Project ? WriteProjectBytes(*Read.Project) : std::string();
}

// The search resumes just after the inserted text, so a To that contains From is never matched
// again and the loop ends.
std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
  for (auto At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
    Text.replace(At, From.size(), To);
  return Text;
}

std::string MeasureColor(const std::string& Text) {
  return Head + "<alternatives><alternative><measure><measurecolor>" + Text +
         "</measurecolor></measure></alternative></alternatives>";
}

std::string Years(const std::string& Elements) {
  return Head + "<caseinfo>" + Elements + "</caseinfo>";
}

class TempDir {
public:
  // mkdtemp fills in the XXXXXX in place; if it fails, FPath stays empty, File then yields the
  // bare name and the destructor removes nothing.
  TempDir() {
    std::string Pattern = (std::filesystem::temp_directory_path() / "brenvoli-XXXXXX").string();
    if (::mkdtemp(Pattern.data()))
      FPath = Pattern;
  }
  ~TempDir() {
    if (!FPath.empty())
      std::filesystem::remove_all(FPath);
  }
  std::string File(const std::string& Name) const { return (FPath / Name).string(); }
  void Write(const std::string& Name, const std::string& Bytes) const {
    TFileError Error;
    ASSERT_TRUE(WriteFileSafely(File(Name), Bytes, Error)) << Error.Message();
  }

private:
  std::filesystem::path FPath;
};

struct THostileFile {
  std::string Name;
  std::string Bytes;
  // Part of the reason a refused file gives; empty for a file that opens.
  std::string Refusal;
  // Run only on files that open, to check what was read.
  std::function<void(const TProjectDocument&)> Check;
};

// Printing the name rather than the bytes keeps the report of a megabyte case short.
std::ostream& operator<<(std::ostream& Out, const THostileFile& File) {
  return Out << File.Name;
}

std::vector<THostileFile> HostileFiles() {
  // The two leading bytes, then each character of the text followed by a zero byte; the reader
  // must refuse it as not UTF-8.
  std::string Utf16 = "\xFF\xFE";
  for (const char C : std::string("<caseinfo/>"))
    Utf16 += std::string{C, '\0'};
  // 100000 opening tags then as many closing ones, 700000 bytes, which must be refused for their
  // depth.
  std::string Deep;
  for (int I = 0; I < 100000; ++I)
    Deep += "<a>";
  for (int I = 0; I < 100000; ++I)
    Deep += "</a>";

  return {
      {"Utf16", Utf16, "not UTF-8", {}},
      {"NulInsideAText",
       Head + "<caseinfo><pressurelabel>a\0b</pressurelabel></caseinfo>"s,
       "binary data",
       {}},
      {"NestedAHundredThousandDeep", Head + Deep, "nests too deeply", {}},
      {"ColourTextWithLineBreaks",
       MeasureColor("red\r\nish\tor so"),
       "'red  ish or so' is not a valid integer value",
       {}},
      {"ColourTextOfAMegabyte",
       MeasureColor(std::string(1 << 20, '7') + "x"),
       "'" + std::string(60, '7') + "...' is not a valid",
       {}},
      {"FirstYear9999",
       Years("<firstyear>9999</firstyear><lastyear>9999</lastyear>"),
       "the last year 10004",
       {}},
      {"FirstYear9995", Years("<firstyear>9995</firstyear>"), "the last year 10000", {}},

      {"FirstYear9994", Years("<firstyear>9994</firstyear><lastyear>9994</lastyear>"), "",
       [](const TProjectDocument& P) {
         // A last year that is equal to the first or missing is moved to FirstYear + 5, here 9999;
         // the same rule gives 10000 for 9995 and 10004 for 9999, and those files are refused.
         EXPECT_EQ(P.FirstYear(), 9994);
         EXPECT_EQ(P.LastYear(), 9999);
       }},
      {"YearsOneAnd9999",
       Years("<firstyear>1</firstyear><lastyear>9999</lastyear>") +
           "<alternatives><alternative><measure><measurebeginyear>1</measurebeginyear>"
           "<measureendyear>9999</measureendyear><measureactive>1</measureactive>"
           "</measure></alternative></alternatives>",
       "",
       [](const TProjectDocument& P) {
         const TTextTable Table = BuildResultsTable(P);
         // One column for each year from 1 to 9999 plus three more, with the year 9999 in the
         // header's last cell.
         ASSERT_EQ(Table.front().size(), 9999u + 3);
         EXPECT_EQ(Table.front().back(), "9999");
         EXPECT_EQ(P.Pressures.CurrentScenario().X1(), 9999);
         TCodeList List;
         FillCodeList(P, List);
         EXPECT_EQ(List.Codes.front(), "1");
       }},
      {"RiverWithoutBomAndWithLfLineEnds", Replaced(River().substr(Bom.size()), "\r\n", "\n"), "",
       [](const TProjectDocument& P) { EXPECT_EQ(WriteProjectBytes(P), ResavedBytes(River())); }},
      {"RiverWithTwoBoms", Bom + River(), "",
       [](const TProjectDocument& P) { EXPECT_EQ(WriteProjectBytes(P), ResavedBytes(River())); }},
      {"EntityDeclarationsNotExpanded",
       Head + "<!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
              "<caseinfo><pressurelabel>&b;&amp;</pressurelabel></caseinfo>",
       "", [](const TProjectDocument& P) { EXPECT_EQ(P.CaseInfo.PressureLabel(), "&b;&"); }},
  };
}

class HostileFile : public ::testing::TestWithParam<THostileFile> {};

} // namespace

TEST_P(HostileFile, OpensWithTheReadingRulesOrIsRefusedInOneLine) {
  const THostileFile& Case = GetParam();
  const TempDir Dir;
  const std::string FileName = Dir.File("mailed.brenvoli");
  Dir.Write("mailed.brenvoli", Case.Bytes);

  TFileError Error;
  const auto Read = ReadProjectFile(TProjectDocument(), FileName, Error);
  if (Case.Refusal.empty()) {
    ASSERT_TRUE(Read) << Error.Message();
    Case.Check(*Read);
    return;
  }
  ASSERT_FALSE(Read);
  const std::string Message = Error.Message();
  EXPECT_EQ(Error.FileName, FileName);
  EXPECT_NE(Message.find(FileName), std::string::npos) << Message;
  EXPECT_NE(Message.find(Case.Refusal), std::string::npos) << Message;
  // A refusal must be one line, with no carriage return and no line feed anywhere.
  EXPECT_EQ(Message.find_first_of("\r\n"), std::string::npos) << Message;
  // Long texts are cut in the message, as the megabyte case shows with 60 digits and "...", which
  // keeps it under 200 characters plus the path.
  EXPECT_LT(Message.size(), 200u + FileName.size()) << Message.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(Mailed, HostileFile, ::testing::ValuesIn(HostileFiles()),
                         [](const auto& Info) { return Info.param.Name; });

TEST(HostileFiles, ATruncatedProjectOpensOnlyWhenCutBetweenSections) {
  const std::string& Whole = River();
  // Every prefix, from the empty one up to one byte short of the whole file.
  for (std::size_t Length = 0; Length < Whole.size(); ++Length) {
    const std::string_view Cut = std::string_view(Whole).substr(0, Length);
    const TProjectReadResult Read = ReadProjectBytes(TProjectDocument(), Cut);
    if (!Read.Project) {
      EXPECT_FALSE(Read.Reason.empty()) << Length;
      continue;
    }
    // Only whole top-level elements, which start at the beginning of a line, are left.
    const std::string_view Kept = Cut.substr(0, Cut.find_last_not_of("\r\n") + 1);
    // With no line feed, rfind gives npos, and npos + 1 wraps to 0, so the whole kept text is
    // taken as one line.
    const std::string_view LastLine = Kept.substr(Kept.rfind('\n') + 1);
    // An opened prefix must end with a closing tag or a complete Version element on its own line.
    EXPECT_TRUE(LastLine.starts_with("</") ||
                (LastLine.starts_with("<Version>") && LastLine.ends_with("</Version>")))
        << "opened when cut after " << Length << " bytes: " << LastLine;
  }
}

TEST(HostileFiles, AFiftyMegabyteProjectOpensWhole) {
  TProjectDocument Project;
  // Over 500 characters with an ampersand and angle brackets, so every caption must be escaped
  // when written and unescaped when read.
  const std::string Caption = "Dike & dune <" + std::string(500, 'c') + ">";
  for (int A = 0; A < 50; ++A) {
    // Alternative 0 exists in a new project; the other 49 are added, and the index each returns is
    // used.
    const int Index =
        A == 0 ? 0 : Project.Measures.AddAlternative("Alternative " + std::to_string(A));
    for (int I = 0; I < 1000; ++I) {
      auto M = std::make_unique<TMeasure>();
      M->SetMeasureCaption(Caption + std::to_string(I));
      M->SetMeasureBeginYear(2030 + I % 50);
      Project.Measures.AppendMeasure(Index, std::move(M));
    }
  }
  const TempDir Dir;
  const std::string FileName = Dir.File("large.brenvoli");
  TFileError Error;
  ASSERT_TRUE(WriteProjectFile(Project, FileName, Error)) << Error.Message();
  // 50u << 20 is 52428800 bytes.
  ASSERT_GE(std::filesystem::file_size(FileName), 50u << 20);

  const auto Read = ReadProjectFile(TProjectDocument(), FileName, Error);
  ASSERT_TRUE(Read) << Error.Message();
  ASSERT_EQ(Read->Measures.AlternativesCount(), 50);
  ASSERT_EQ(Read->Measures.MeasureCount(49), 1000);
  // The last measure of the last alternative has the caption ending in 999 and the begin year 2030
  // + 999 % 50 = 2079.
  const TMeasure& Last = *Read->Measures.AlternativeMeasureAtIndex(49, 999);
  EXPECT_EQ(Last.MeasureCaption(), Caption + "999");
  EXPECT_EQ(Last.MeasureBeginYear(), 2030 + 999 % 50);
}
