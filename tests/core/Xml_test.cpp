// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/Xml.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>

namespace {

const std::string Bom = "\xEF\xBB\xBF";
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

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
  const std::string Tricky = "&amp; <x> \"q\" 'a' &lt;";
  Document.Add("one", Tricky);
  Document.Add("two").Add("inner", " blanks kept\r\n");
  const TXmlDocument Read = ReadOrFail(WriteXmlDocument(Document));
  ASSERT_EQ(Read.Elements.size(), 2u);
  EXPECT_EQ(Read.Elements[0].Text, Tricky);
  ASSERT_NE(Read.Elements[1].Find("inner"), nullptr);
  EXPECT_EQ(Read.Elements[1].Find("inner")->Text, " blanks kept\r\n");
}

TEST(Xml, ReadsSeveralTopLevelElementsWithOrWithoutBom) {
  const std::string Body = "\r\n<a>1</a>\r\n<b><c>2</c></b>\r\n<a>3</a>";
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
    const auto Result = ReadXmlDocument(Bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(Result)) << '"' << Bytes << '"';
    EXPECT_FALSE(std::get<std::string>(Result).empty()) << '"' << Bytes << '"';
  }
}
