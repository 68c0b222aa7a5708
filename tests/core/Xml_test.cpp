// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/Xml.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

const std::string Bom = "\xEF\xBB\xBF";
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// ReadXmlDocument yields either a document or a reason string. A refusal is recorded as a failure,
// and an empty document is returned so that the calling test carries on to its own checks.
TXmlDocument ReadOrFail(const std::string& Bytes) {
  auto Result = ReadXmlDocument(Bytes);
  if (auto* Reason = std::get_if<std::string>(&Result)) {
    ADD_FAILURE() << "refused: " << *Reason;
    return {};
  }
  return std::get<TXmlDocument>(std::move(Result));
}

// The text of the first top-level element of a one-element document.
std::string TextOf(const std::string& Element) {
  const TXmlDocument Document = ReadOrFail(Element);
  return Document.Elements.empty() ? std::string("<none>") : Document.Elements.front().Text;
}

} // namespace

TEST(Xml, WritesTheExactByteLayout) {
  TXmlDocument Document;
  Document.Add("Version", "1.0");
  TXmlElement& Section = Document.Add("caseinfo");
  Section.Add("pressurelabel", "a&b<c>\"d'e");
  Section.Add("pressureunits");
  TXmlElement& Scenario = Section.Add("scenario");
  Scenario.Attributes.emplace_back("id", "x&'\"<>");
  Scenario.Add("X0", "&lt;");
  Document.Add("last");

  // Layout: the BOM and declaration, then each element on its own line after CRLF, indented two
  // spaces per level, with empty elements self-closed. Text escapes all five special characters;
  // attribute values escape & " < > but keep the apostrophe. Text that already looks like an
  // entity is escaped again, so &lt; becomes &amp;lt;.
  const std::string Expected = Bom + Declaration +
                               "\r\n<Version>1.0</Version>"
                               "\r\n<caseinfo>"
                               "\r\n  <pressurelabel>a&amp;b&lt;c&gt;&quot;d&apos;e</pressurelabel>"
                               "\r\n  <pressureunits/>"
                               "\r\n  <scenario id=\"x&amp;'&quot;&lt;&gt;\">"
                               "\r\n    <X0>&amp;lt;</X0>"
                               "\r\n  </scenario>"
                               "\r\n</caseinfo>"
                               "\r\n<last/>";
  EXPECT_EQ(WriteXmlDocument(Document), Expected);
}

TEST(Xml, WrittenTextsReadBackUnchanged) {
  TXmlDocument Document;
  // Entity-like text, quotes and angle brackets must survive escaping on write and unescaping on
  // read.
  const std::string Tricky = "&amp; <x> \"q\" 'a' &lt;";
  Document.Add("one", Tricky);
  // Leading blanks and a trailing CRLF are kept, because this text is not made only of blanks.
  Document.Add("two").Add("inner", " blanks kept\r\n");
  const TXmlDocument Read = ReadOrFail(WriteXmlDocument(Document));
  ASSERT_EQ(Read.Elements.size(), 2u);
  EXPECT_EQ(Read.Elements[0].Text, Tricky);
  ASSERT_NE(Read.Elements[1].Find("inner"), nullptr);
  EXPECT_EQ(Read.Elements[1].Find("inner")->Text, " blanks kept\r\n");
}

TEST(Xml, ReadsSeveralTopLevelElementsWithOrWithoutBom) {
  const std::string Body = "\r\n<a>1</a>\r\n<b><c>2</c></b>\r\n<a>3</a>";
  // A declaration that names another encoding is still accepted for this ASCII body.
  for (const std::string& Bytes :
       {Bom + Declaration + Body, Declaration + Body, Body,
        std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + Body}) {
    const TXmlDocument Document = ReadOrFail(Bytes);
    ASSERT_EQ(Document.Elements.size(), 3u);
    EXPECT_EQ(Document.Elements[0].Name, "a");
    EXPECT_EQ(Document.Elements[1].Name, "b");
    // The first element of a name wins; names are compared exactly.
    ASSERT_NE(Document.Find("a"), nullptr);
    EXPECT_EQ(Document.Find("a")->Text, "1");
    EXPECT_EQ(Document.Find("A"), nullptr);
    ASSERT_NE(Document.Find("b")->Find("c"), nullptr);
    EXPECT_EQ(Document.Find("b")->Find("c")->Text, "2");
  }
}

TEST(Xml, FindTakesTheFirstChildOfThatName) {
  const TXmlDocument Document = ReadOrFail("<p><x>1</x><y>2</y><x>3</x><X>4</X></p>");
  const TXmlElement& P = Document.Elements.front();
  EXPECT_EQ(P.Find("x")->Text, "1");
  EXPECT_EQ(P.Find("X")->Text, "4");
  EXPECT_EQ(P.Find("z"), nullptr);
}

TEST(Xml, ReplacesOnlyTheFiveEntityReferencesInEitherCase) {
  // Entities are replaced in a single pass, so &amp;lt; becomes &lt; and not <. Numeric
  // references, other names, a lone & and an unterminated &lt are left as written.
  const struct {
    const char* Element;
    const char* Text;
  } Cases[] = {
      {"<a>&lt;&gt;&quot;&apos;&amp;</a>", "<>\"'&"},
      {"<a>&LT;&Gt;&QUOT;&Apos;&AMP;</a>", "<>\"'&"},
      {"<a>&amp;lt;</a>", "&lt;"},
      {"<a>&amp;amp;</a>", "&amp;"},
      {"<a>&#65;&#x42;&nbsp;&foo;</a>", "&#65;&#x42;&nbsp;&foo;"},
      {"<a>x & y</a>", "x & y"},
      {"<a>&lt</a>", "&lt"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TextOf(Case.Element), Case.Text) << Case.Element;
}

TEST(Xml, TakesTextExactlyButBlankTextAsEmpty) {
  // Text made only of spaces, tabs and line breaks becomes empty, while any other text keeps its
  // blanks and a bare CR. Only the text before the first child counts, so "after" is dropped.
  const struct {
    const char* Element;
    const char* Text;
  } Cases[] = {
      {"<a> \t\r\n </a>", ""},
      {"<a></a>", ""},
      {"<a/>", ""},
      {"<a>  x\r\ny \r\n</a>", "  x\r\ny \r\n"},
      {"<a>line\rbreak</a>", "line\rbreak"},
      {"<a>\r\n  <b>1</b>\r\n</a>", ""},
      {"<a>before<b>1</b>after</a>", "before"},
      {"<a>caf\xC3\xA9 \xE2\x82\xAC</a>", "caf\xC3\xA9 \xE2\x82\xAC"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(TextOf(Case.Element), Case.Text) << Case.Element;
}

// Nodes may lie 1000 levels below a top-level element and no deeper, wherever the deep part
// lies: alone, first, in the middle or last among many small siblings inside a large element,
// ending in text, CDATA or an empty element, and with the tightest tags ("<a>").
TEST(Xml, NestingLimitHoldsWhereverTheDeepPartLies) {
  // Levels nested elements around Inner: the innermost element lies at depth Levels - 1.
  auto Nest = [](int Levels, const std::string& Inner) {
    std::string Out;
    for (int I = 0; I < Levels; ++I)
      Out += "<a>";
    Out += Inner;
    for (int I = 0; I < Levels; ++I)
      Out += "</a>";
    return Out;
  };
  // 2000 small siblings make the large element long, so the deep part is met far into the input.
  std::string Siblings;
  for (int I = 0; I < 2000; ++I)
    Siblings += "<m id=\"1\"><f>1</f><g/></m>";
  // The deepest node of Part lies one level deeper inside the large element.
  const std::vector<std::function<std::string(const std::string&)>> Places = {
      [](const std::string& Part) { return Part; },
      [](const std::string& Part) { return "<v>1</v>" + Part + "<w/>"; },
      [&](const std::string& Part) { return "<big>" + Part + Siblings + "</big>"; },
      [&](const std::string& Part) { return "<big>" + Siblings + Part + Siblings + "</big>"; },
      [&](const std::string& Part) { return "<big>" + Siblings + "x" + Part + "</big><c/>"; },
      [&](const std::string& Part) {
        return "<big><in>" + Siblings + Part + "</in>" + Siblings + "</big>";
      },
  };
  // The levels each place adds above the deep part: none for places 0 and 1, <big> for places 2 to
  // 4, and <big><in> for place 5.
  const std::vector<int> Extra = {0, 0, 1, 1, 1, 2};
  for (std::size_t P = 0; P < Places.size(); ++P)
    // Text and CDATA lie one level below the innermost element.
    for (const auto& [Inner, Below] : std::vector<std::pair<std::string, int>>{
             {"", 0}, {"7", 1}, {"<![CDATA[7]]>", 1}, {"<e/>", 1}, {"<e>7</e>", 2}}) {
      // Worked for place 0 with <e>7</e>: Below = 2 gives 999 levels, with the innermost a at
      // depth 998, e at 999 and the text at 1000, the deepest allowed. One more level puts the
      // text at 1001, which must be refused.
      const int Deepest = 1000 - Extra[P] - Below + 1;
      const std::string Fits = Places[P](Nest(Deepest, Inner));
      const std::string TooDeep = Places[P](Nest(Deepest + 1, Inner));
      EXPECT_TRUE(std::holds_alternative<TXmlDocument>(ReadXmlDocument(Fits)))
          << "place " << P << ", " << Inner;
      const auto Refused = ReadXmlDocument(TooDeep);
      ASSERT_TRUE(std::holds_alternative<std::string>(Refused)) << "place " << P << ", " << Inner;
      // The refusal reason is fixed text and is compared exactly.
      EXPECT_EQ(std::get<std::string>(Refused), "the XML nests too deeply")
          << "place " << P << ", " << Inner;
    }
}

TEST(Xml, RefusesWhatIsNotUtf8OrDoesNotNest) {
  const std::string Cases[] = {
      "<a>\xFF</a>",             // not UTF-8
      "<a>caf\xE9</a>",          // Latin-1
      "<a>\xC0\xAF</a>",         // overlong form
      "<a>\xE0\x80\xAF</a>",     // overlong form
      "<a>\xED\xA0\x80</a>",     // surrogate
      "<a>\xE2\x82</a>",         // cut short
      "<a><b></a></b>",          // broken nesting
      "<a><b>1</b>",             // unclosed tag
      "<a>1</a></b>",            // end tag without start
      "<a",                      // broken tag
      "<a>1</a><b",              // broken tag after a good element
      "just text",               // no element
      "<!-- only a comment -->", // no element
      Bom + Declaration,         // no element
      "",                        // empty
  };
  for (const std::string& Bytes : Cases) {
    // Each input must be refused, and the refusal must carry a non-empty reason.
    const auto Result = ReadXmlDocument(Bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(Result)) << '"' << Bytes << '"';
    EXPECT_FALSE(std::get<std::string>(Result).empty()) << '"' << Bytes << '"';
  }
}
