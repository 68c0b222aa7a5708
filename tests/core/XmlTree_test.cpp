// SPDX-License-Identifier: GPL-3.0-or-later
// The quick reading of files laid out as written must give what the general parser gives, on
// every input: the same tree or the same reason for refusing it.

#include "formats/XmlTree.h"
#include "project/ProjectDocument.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The UTF-8 byte order mark; Head adds the XML declaration after it.
const std::string Bom = "\xEF\xBB\xBF";
const std::string Head = Bom + "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Flattens the children of Parent, depth first, into <name|text children> so that two trees can be
// printed side by side when they differ.
void Describe(const TXmlNode& Parent, std::string& Out) {
  for (TXmlNode Node = Parent.FirstChild(); Node; Node = Node.NextSibling()) {
    Out += '<';
    Out += Node.Name();
    Out += '|';
    Out += Node.Text();
    Describe(Node, Out);
    Out += '>';
  }
}

std::string Describe(const TXmlTree& Tree) {
  std::string Out;
  Describe(Tree.Document(), Out);
  return Out;
}

// Counts the inputs on which the two ways differ, reporting the first few.
struct TComparison {
  int Differing = 0;
  int Quick = 0;

  // Parses the same bytes both ways: ParseXmlTree gives the quick reason and tree, and
  // ParseXmlTreeGenerally gives the others.
  void Check(const std::string& Bytes) {
    TXmlTree QuickTree, GeneralTree;
    const auto QuickReason = ParseXmlTree(Bytes, QuickTree);
    const auto GeneralReason = ParseXmlTreeGenerally(Bytes, GeneralTree);
    // Counts the inputs the quick way accepted without the tree reporting that it read them
    // generally, so the test can tell that trees were really compared.
    if (!QuickReason && !QuickTree.ReadGenerally())
      ++Quick;
    // Both ways must refuse with the same reason, or both must accept (no reason) with equal
    // trees; trees are compared only when there is no reason.
    const bool Same = QuickReason == GeneralReason && (QuickReason || QuickTree == GeneralTree);
    // Every difference is counted, but only the first ten are reported so that a broken reader
    // does not flood the log.
    if (!Same && ++Differing <= 10)
      ADD_FAILURE() << "\"" << Bytes << "\": " << QuickReason.value_or(Describe(QuickTree))
                    << " != " << GeneralReason.value_or(Describe(GeneralTree));
  }
};

} // namespace

TEST(XmlTree, QuickReadingEqualsGeneralParserOnEdgeCases) {
  const std::string Deep70 = std::string(70 * 3, 'x');
  std::string Nested, Deep;
  for (int I = 0; I < 70; ++I)
    Nested += "<n>";
  for (int I = 0; I < 70; ++I)
    Nested += "</n>";
  // Deep reaches 1002 levels while Nested stays at 70, and the two readers must agree on both,
  // whether that means a tree or a refusal.
  for (int I = 0; I < 1002; ++I)
    Deep += "<n>";
  for (int I = 0; I < 1002; ++I)
    Deep += "</n>";
  const std::vector<std::string> Cases = {
      Head + "\r\n<a>1</a>\r\n<b>\r\n  <c>x</c>\r\n  <d/>\r\n</b>",
      "<a>1</a>",
      "<?xml version='1.0'?><a>1</a>",
      "<a>1</a><?xml version=\"1.0\" encoding=\"utf-8\"?>",
      Head + Head + "<a/>",
      "<a><!-- c --><b>1</b></a>",
      "<a>x<!--c-->y</a>",
      "<a><![CDATA[ 1 ]]></a>",
      "<a><![CDATA[   ]]><b/></a>",
      "<!DOCTYPE a><a/>",
      "<?pi x?><a/>",
      "<a>A &amp; B</a>",
      "<a>&lt;&LT;&Amp;&quot;&apos;&#65;</a>",
      "<a>&</a>",
      "<a id=\"1\">x</a>",
      "<a id='1'>x</a>",
      "<a id = \"1\">x</a>",
      "<a id=\"1\"id=\"2\">x</a>",
      "<a id=\"1\" id=\"2\">x</a>",
      "<a id=\"x<y\">x</a>",
      "<a id=\"a&amp;b\">x</a>",
      "<a id=\"x>y\" >x</a>",
      "<a id=\"1\"/>",
      "<a id=\"1\" />",
      "<a  id=\"1\"\r\n b=\"2\"\t>x</a>",
      "<a id>x</a>",
      "<a id=>x</a>",
      "<a id=\"1>x</a>",
      "<a> </a>",
      "<a>\r\n</a>",
      "<a> x </a>",
      "<a>\t<b/>x</a>",
      "<a>x<b/>y</a>",
      "<a><b/>x</a>",
      "<a>x>y</a>",
      "<a>]]></a>",
      "<a>ä</a>",
      "<a>1</a >",
      "<a>1</ a>",
      "<a>1</b>",
      "<a>1</a></a>",
      "</a>",
      "<a><b></b>",
      "<a>1</a",
      "<a>1</",
      "<a>1<",
      "<a",
      "<a/",
      "<",
      "<a:b>x</a:b>",
      "<ä>x</ä>",
      "<_x-1.2>y</_x-1.2>",
      "<1a>x</1a>",
      "<-a/>",
      "<a.b/>",
      "<a\r\n>x</a>",
      "<a/ >",
      "text<a>1</a>more",
      "hello",
      "",
      " \r\n ",
      Head,
      Bom,
      "<a>1</a><b>2</b><a>3</a>",
      Nested,
      Deep,
      Deep70,
      std::string("<a>\0</a>", 8),
      "<a>\xFF</a>",
      "<a>1</a>\r\n",
      "<measure id=\"0\">\r\n  <measurecaption>M &amp; N</measurecaption>\r\n</measure>",
  };
  TComparison Comparison;
  for (const std::string& Bytes : Cases)
    Comparison.Check(Bytes);
  EXPECT_EQ(Comparison.Differing, 0);
}

// Files as written, then damaged at random: characters that matter to XML put in, taken out
// or changed, a few at a time.
TEST(XmlTree, QuickReadingEqualsGeneralParserOnDamagedFiles) {
  TProjectDocument Project;
  Project.Measures.AddAlternative("Dikes & <pumps>");
  const std::string Written = WriteProjectBytes(Project);

  // A fixed seed makes the 20000 damaged inputs the same on every run, so a failure can be
  // repeated.
  std::mt19937 Random(20261215);
  // The last two bytes are drawn one at a time, so the damage can also leave bytes that are not
  // well-formed UTF-8.
  const std::string Alphabet = "<>/=\"'&!?- \r\n\tabx:;\xC3\xA4";
  TComparison Comparison;
  Comparison.Check(Written);
  // The undamaged file is checked first and must be read the quick way; otherwise the comparisons
  // below would exercise only the general path.
  ASSERT_EQ(Comparison.Quick, 1) << "files as written are read the quick way";
  for (int I = 0; I < 20000; ++I) {
    std::string Bytes = Written;
    const int Edits = 1 + static_cast<int>(Random() % 3);
    for (int E = 0; E < Edits; ++E) {
      // At may equal the size, so a character can be put in at the very end, while erasing and
      // changing skip that position. The erase count of 1..4 is cut short at the end of the
      // string.
      const std::size_t At = Random() % (Bytes.size() + 1);
      const char C = Alphabet[Random() % Alphabet.size()];
      switch (Random() % 3) {
      case 0:
        Bytes.insert(At, 1, C);
        break;
      case 1:
        if (At < Bytes.size())
          Bytes.erase(At, 1 + Random() % 4);
        break;
      default:
        if (At < Bytes.size())
          Bytes[At] = C;
        break;
      }
    }
    Comparison.Check(Bytes);
  }
  EXPECT_EQ(Comparison.Differing, 0);
  // Enough of them stayed readable the quick way to compare trees, not just refusals.
  EXPECT_GT(Comparison.Quick, 2000);
}
