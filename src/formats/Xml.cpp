// SPDX-License-Identifier: GPL-3.0-or-later
#include "Xml.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view LineBreak = "\r\n";

// One pass, appending straight to the output.
void AppendEscaped(std::string& Out, std::string_view Text, bool Apostrophe) {
  std::size_t Done = 0;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    std::string_view Entity;
    switch (Text[I]) {
    case '&':
      Entity = "&amp;";
      break;
    case '<':
      Entity = "&lt;";
      break;
    case '>':
      Entity = "&gt;";
      break;
    case '"':
      Entity = "&quot;";
      break;
    case '\'':
      if (!Apostrophe)
        continue;
      Entity = "&apos;";
      break;
    default:
      continue;
    }
    Out.append(Text.data() + Done, I - Done);
    Out += Entity;
    Done = I + 1;
  }
  Out.append(Text.data() + Done, Text.size() - Done);
}

void WriteElement(TXmlWriter& Writer, const TXmlElement& Element) {
  Writer.Open(Element.Name);
  for (const auto& [Name, Value] : Element.Attributes)
    Writer.Attribute(Name, Value);
  if (!Element.Children.empty())
    for (const auto& Child : Element.Children)
      WriteElement(Writer, Child);
  else
    Writer.Text(Element.Text);
  Writer.Close();
}

char AsciiLower(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// Replaces every occurrence of Pattern (ASCII case-insensitive) by Replacement, left to right.
std::string ReplaceIgnoringCase(std::string_view Text, std::string_view Pattern, char Replacement) {
  std::string Out;
  Out.reserve(Text.size());
  std::size_t I = 0;
  while (I < Text.size()) {
    bool Match = Text[I] == '&' && Text.size() - I >= Pattern.size();
    for (std::size_t K = 1; Match && K < Pattern.size(); ++K)
      Match = AsciiLower(Text[I + K]) == Pattern[K];
    if (Match) {
      Out += Replacement;
      I += Pattern.size();
    } else {
      Out += Text[I++];
    }
  }
  return Out;
}

bool IsBlankText(std::string_view Text) {
  for (const char C : Text)
    if (C != ' ' && C != '\t' && C != '\r' && C != '\n')
      return false;
  return true;
}

enum class TTextCheck { Text, NotUtf8, Binary };

// Not UTF-8 takes precedence over a zero byte anywhere.
TTextCheck CheckText(std::string_view Bytes) {
  constexpr std::uint64_t Highs = 0x8080808080808080u;
  // The library's search for a zero byte is far faster than a check in the loop below.
  const bool Zero = std::memchr(Bytes.data(), 0, Bytes.size()) != nullptr;
  std::size_t I = 0;
  const std::size_t N = Bytes.size();
  while (I < N) {
    // Files are mostly ASCII: 32 bytes at a time while no high bit is set.
    std::uint64_t Words[4];
    while (N - I >= sizeof Words) {
      std::memcpy(Words, Bytes.data() + I, sizeof Words);
      if ((Words[0] | Words[1] | Words[2] | Words[3]) & Highs)
        break;
      I += sizeof Words;
    }
    if (I == N)
      break;
    const auto C = static_cast<unsigned char>(Bytes[I]);
    if (C < 0x80) {
      ++I;
      continue;
    }
    std::size_t Length;
    std::uint32_t Code;
    if (C >= 0xC2 && C <= 0xDF) {
      Length = 2;
      Code = C & 0x1F;
    } else if (C >= 0xE0 && C <= 0xEF) {
      Length = 3;
      Code = C & 0x0F;
    } else if (C >= 0xF0 && C <= 0xF4) {
      Length = 4;
      Code = C & 0x07;
    } else {
      return TTextCheck::NotUtf8;
    }
    if (N - I < Length)
      return TTextCheck::NotUtf8;
    for (std::size_t K = 1; K < Length; ++K) {
      const auto Next = static_cast<unsigned char>(Bytes[I + K]);
      if ((Next & 0xC0) != 0x80)
        return TTextCheck::NotUtf8;
      Code = Code << 6 | (Next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
    if ((Length == 3 && (Code < 0x800 || (Code >= 0xD800 && Code <= 0xDFFF))) ||
        (Length == 4 && (Code < 0x10000 || Code > 0x10FFFF)))
      return TTextCheck::NotUtf8;
    I += Length;
  }
  return Zero ? TTextCheck::Binary : TTextCheck::Text;
}

TXmlElement Convert(const pugi::xml_node& Node, std::string& Scratch) {
  TXmlElement Element(Node.name(), std::string(XmlElementText(Node, Scratch)));
  for (const auto& Attribute : Node.attributes())
    Element.Attributes.emplace_back(Attribute.name(), Attribute.value());
  for (const auto& Child : Node.children())
    if (Child.type() == pugi::node_element)
      Element.Children.push_back(Convert(Child, Scratch));
  return Element;
}

// Deeply nested input must not exhaust the stack while it is converted. pugixml walks its own
// tree without recursion and far faster than node by node from here.
class TDepthWalker : public pugi::xml_tree_walker {
public:
  explicit TDepthWalker(int Limit) : FLimit(Limit) {}
  bool for_each(pugi::xml_node&) override { return depth() <= FLimit; }

private:
  int FLimit;
};

// Whether a node below Parent lies deeper than Limit, its children being at Depth and its
// descendants' texts ending before the byte offset End. A node's descendants lie between its
// own offset and the next sibling's, and each level of nesting takes at least two bytes (a
// child's name or text comes after the parent's name and the '>' closing its start tag): a
// subtree with too few bytes to nest past the limit is not walked. Only the few large
// elements of a file are.
bool NestsTooDeep(const pugi::xml_node& Parent, int Depth, std::ptrdiff_t End, int Limit) {
  for (pugi::xml_node Child = Parent.first_child(); Child;) {
    if (Depth > Limit)
      return true;
    const pugi::xml_node Next = Child.next_sibling();
    const std::ptrdiff_t Offset = Child.offset_debug();
    const std::ptrdiff_t ChildEnd = Next ? Next.offset_debug() : End;
    if (Offset < 0 || ChildEnd < Offset) {
      // No place in the bytes known: every node is walked.
      TDepthWalker Walker(Limit - Depth - 1);
      if (!Child.traverse(Walker))
        return true;
    } else if (Depth + (ChildEnd - Offset) / 2 > Limit &&
               NestsTooDeep(Child, Depth + 1, ChildEnd, Limit)) {
      return true;
    }
    Child = Next;
  }
  return false;
}

} // namespace

TXmlElement& TXmlElement::Add(std::string ChildName, std::string ChildText) {
  return Children.emplace_back(std::move(ChildName), std::move(ChildText));
}

TXmlElement& TXmlElement::Add(TXmlElement Child) {
  return Children.emplace_back(std::move(Child));
}

const TXmlElement* TXmlElement::Find(std::string_view ChildName) const {
  for (const auto& Child : Children)
    if (Child.Name == ChildName)
      return &Child;
  return nullptr;
}

TXmlElement& TXmlDocument::Add(std::string Name, std::string Text) {
  return Elements.emplace_back(std::move(Name), std::move(Text));
}

const TXmlElement* TXmlDocument::Find(std::string_view Name) const {
  for (const auto& Element : Elements)
    if (Element.Name == Name)
      return &Element;
  return nullptr;
}

std::string WriteXmlDocument(const TXmlDocument& Document) {
  TXmlWriter Writer;
  for (const auto& Element : Document.Elements)
    WriteElement(Writer, Element);
  return std::move(Writer).Take();
}

namespace {

// A line break and the deepest indent written in one fixed-size copy.
constexpr std::size_t ShortIndent = 30;
constexpr char BreakAndSpaces[] = "\r\n                              ";
static_assert(sizeof BreakAndSpaces == LineBreak.size() + ShortIndent + 1);

// Bytes a text must not hold as they stand.
constexpr std::array<bool, 256> EscapedBytes = [] {
  std::array<bool, 256> Table{};
  for (const char C : {'&', '<', '>', '"', '\''})
    Table[static_cast<unsigned char>(C)] = true;
  return Table;
}();

bool NeedsEscaping(std::string_view Text) {
  for (const char C : Text)
    if (EscapedBytes[static_cast<unsigned char>(C)])
      return true;
  return false;
}

} // namespace

TXmlWriter::TXmlWriter(std::size_t Capacity) {
  FOut.resize(std::max<std::size_t>(Capacity, 256));
  Append(Bom);
  Append("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
}

TXmlWriter::TXmlWriter(TSink Sink, std::size_t Chunk) : TXmlWriter(Chunk) {
  FSink = std::move(Sink);
  FChunk = Chunk;
}

char* TXmlWriter::Room(std::size_t Size) {
  if (FOut.size() - FUsed >= Size)
    return FOut.data() + FUsed;
  Finish();
  if (FOut.size() - FUsed < Size)
    FOut.resize(std::max(2 * FOut.size(), FUsed + Size));
  return FOut.data() + FUsed;
}

void TXmlWriter::Finish() {
  if (FSink && FUsed > 0) {
    FOut.resize(FUsed);
    FSink(FOut);
    FUsed = 0;
    // Room for the next piece again: only what this piece left unused is cleared.
    FOut.resize(std::max<std::size_t>(FChunk, 256));
  }
}

void TXmlWriter::Append(std::string_view Part) {
  std::memcpy(Room(Part.size()), Part.data(), Part.size());
  FUsed += Part.size();
}

std::string TXmlWriter::Take() && {
  FOut.resize(FUsed);
  return std::move(FOut);
}

void TXmlWriter::Indent() {
  const std::size_t Spaces = FOpen.size() * 2;
  char* const P = Room(sizeof BreakAndSpaces + Spaces);
  if (Spaces <= ShortIndent) {
    std::memcpy(P, BreakAndSpaces, sizeof BreakAndSpaces);
  } else {
    std::memcpy(P, LineBreak.data(), LineBreak.size());
    std::memset(P + LineBreak.size(), ' ', Spaces);
  }
  FUsed += LineBreak.size() + Spaces;
}

void TXmlWriter::Open(std::string_view Name) {
  if (FContent == TContent::None)
    Append(">");
  Indent();
  Append("<");
  Append(Name);
  FOpen.push_back(Name);
  FContent = TContent::None;
}

void TXmlWriter::Attribute(std::string_view Name, std::string_view Value) {
  Append(" ");
  Append(Name);
  Append("=\"");
  Append(EscapeXmlAttribute(Value));
  Append("\"");
}

void TXmlWriter::Text(std::string_view Text) {
  if (Text.empty())
    return;
  Append(">");
  Append(NeedsEscaping(Text) ? std::string_view(EscapeXmlText(Text)) : Text);
  FContent = TContent::Text;
}

void TXmlWriter::Close() {
  const std::string_view Name = FOpen.back();
  FOpen.pop_back();
  if (FContent == TContent::None) {
    Append("/>");
  } else {
    if (FContent == TContent::Children)
      Indent();
    Append("</");
    Append(Name);
    Append(">");
  }
  // The parent, if any, now has a child.
  FContent = TContent::Children;
}

// Most elements are leaves: one whose text needs no escaping is written straight into the
// room, the same bytes as Open, Text and Close give.
void TXmlWriter::Leaf(std::string_view Name, std::string_view Text) {
  if (NeedsEscaping(Text)) {
    Open(Name);
    this->Text(Text);
    Close();
    return;
  }
  if (FContent == TContent::None)
    Append(">");
  Indent();
  char* P = Room(2 * Name.size() + Text.size() + 5);
  *P++ = '<';
  std::memcpy(P, Name.data(), Name.size());
  P += Name.size();
  if (Text.empty()) {
    std::memcpy(P, "/>", 2);
    P += 2;
  } else {
    *P++ = '>';
    std::memcpy(P, Text.data(), Text.size());
    P += Text.size();
    std::memcpy(P, "</", 2);
    P += 2;
    std::memcpy(P, Name.data(), Name.size());
    P += Name.size();
    *P++ = '>';
  }
  FUsed = static_cast<std::size_t>(P - FOut.data());
  FContent = TContent::Children;
}

void TXmlWriter::Leaf(std::string_view Name, const TNumberChars& Number) {
  if (Number.Size == 0) {
    Leaf(Name, Number.View());
    return;
  }
  if (FContent == TContent::None)
    Append(">");
  Indent();
  char* P = Room(2 * Name.size() + sizeof Number.Chars + 5);
  *P++ = '<';
  std::memcpy(P, Name.data(), Name.size());
  P += Name.size();
  *P++ = '>';
  // The whole buffer in one copy of a fixed size, of which the text counts.
  std::memcpy(P, Number.Chars, sizeof Number.Chars);
  P += Number.Size;
  std::memcpy(P, "</", 2);
  P += 2;
  std::memcpy(P, Name.data(), Name.size());
  P += Name.size();
  *P++ = '>';
  FUsed = static_cast<std::size_t>(P - FOut.data());
  FContent = TContent::Children;
}

std::string EscapeXmlText(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  AppendEscaped(Out, Text, true);
  return Out;
}

std::string EscapeXmlAttribute(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  AppendEscaped(Out, Text, false);
  return Out;
}

std::string UnescapeXmlText(std::string_view Text) {
  if (Text.find('&') == std::string_view::npos)
    return std::string(Text);
  std::string Out = ReplaceIgnoringCase(Text, "&lt;", '<');
  Out = ReplaceIgnoringCase(Out, "&gt;", '>');
  Out = ReplaceIgnoringCase(Out, "&quot;", '"');
  Out = ReplaceIgnoringCase(Out, "&apos;", '\'');
  return ReplaceIgnoringCase(Out, "&amp;", '&');
}

namespace {

// Writable, when given, holds the same bytes as Bytes followed by a '\0', and is parsed in
// place. pugixml parses a copy as the bytes followed by a '\0', so both read alike.
std::optional<std::string> Parse(std::string_view Bytes, char* Writable,
                                 pugi::xml_document& Parsed) {
  const std::string_view Text = WithoutXmlBom(Bytes);
  if (Writable)
    Writable += Bytes.size() - Text.size();
  Bytes = Text;
  if (auto Problem = XmlTextProblem(Bytes))
    return Problem;

  const unsigned Options = pugi::parse_fragment | pugi::parse_cdata | pugi::parse_wconv_attribute;
  const pugi::xml_parse_result Result =
      Writable
          ? Parsed.load_buffer_inplace(Writable, Bytes.size() + 1, Options, pugi::encoding_utf8)
          : Parsed.load_buffer(Bytes.data(), Bytes.size(), Options, pugi::encoding_utf8);
  if (!Result)
    return "the XML is not well formed (" + std::string(Result.description()) + " at byte " +
           std::to_string(Result.offset) + ")";
  if (NestsTooDeep(Parsed, 0, static_cast<std::ptrdiff_t>(Bytes.size()) + 1, 1000))
    return "the XML nests too deeply";
  for (const auto& Node : Parsed.children())
    if (Node.type() == pugi::node_element)
      return std::nullopt;
  return "the file holds no XML element";
}

} // namespace

std::string_view WithoutXmlBom(std::string_view Bytes) {
  return Bytes.substr(0, Bom.size()) == Bom ? Bytes.substr(Bom.size()) : Bytes;
}

std::optional<std::string> XmlTextProblem(std::string_view Bytes) {
  switch (CheckText(Bytes)) {
  case TTextCheck::NotUtf8:
    return "the file is not UTF-8 text";
  case TTextCheck::Binary:
    return "the file holds binary data";
  case TTextCheck::Text:
    break;
  }
  return std::nullopt;
}

std::optional<std::string> ParseXml(std::string_view Bytes, pugi::xml_document& Parsed) {
  return Parse(Bytes, nullptr, Parsed);
}

std::optional<std::string> ParseXmlInPlace(char* Bytes, std::size_t Size,
                                           pugi::xml_document& Parsed) {
  Bytes[Size] = '\0';
  return Parse(std::string_view(Bytes, Size), Bytes, Parsed);
}

// The text between an element's start tag and the next tag.
std::string_view XmlElementText(const pugi::xml_node& Node, std::string& Scratch) {
  const pugi::xml_node First = Node.first_child();
  const pugi::xml_node_type Type = First.type();
  if (Type != pugi::node_pcdata && Type != pugi::node_cdata)
    return {};
  const std::string_view Text = First.value();
  if (IsBlankText(Text))
    return {};
  if (Type == pugi::node_cdata || Text.find('&') == std::string_view::npos)
    return Text;
  Scratch = UnescapeXmlText(Text);
  return Scratch;
}

std::variant<TXmlDocument, std::string> ReadXmlDocument(std::string_view Bytes) {
  pugi::xml_document Parsed;
  if (auto Reason = ParseXml(Bytes, Parsed))
    return std::move(*Reason);
  TXmlDocument Document;
  std::string Scratch;
  for (const auto& Node : Parsed.children())
    if (Node.type() == pugi::node_element)
      Document.Elements.push_back(Convert(Node, Scratch));
  return Document;
}
