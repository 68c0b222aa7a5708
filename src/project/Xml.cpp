/*
 * Holds a small XML element tree, writes it in one fixed byte layout and reads it back through
 * pugixml. Writing recurses from the document's top-level elements, escaping text and attribute
 * values on the way. Reading strips a BOM, refuses input that is not UTF-8 or holds NUL bytes, and
 * parses with pugixml. It then checks the nesting depth without recursion, and only after that
 * converts recursively, unescaping element text itself. Add and Find on both types append to, or
 * search linearly through, the child vectors, and Find returns the first exact name match.
 */
#include "Xml.h"

#include <pugixml.hpp>

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view LineBreak = "\r\n";

// Each element is indented two spaces per level. One with children puts each child on its own line
// and its end tag on a new line at its own indent. One with only text keeps the text inline, and
// one with neither closes itself. Text is written only when there are no children.
void WriteElement(std::string& Out, const TXmlElement& Element, int Level) {
  Out.append(static_cast<std::size_t>(Level) * 2, ' ');
  Out += '<';
  Out += Element.Name;
  for (const auto& [Name, Value] : Element.Attributes) {
    Out += ' ';
    Out += Name;
    Out += "=\"";
    // Values are written between double quotes, so the attribute escape leaves apostrophes as they
    // are.
    Out += EscapeXmlAttribute(Value);
    Out += '"';
  }
  if (!Element.Children.empty()) {
    Out += '>';
    for (const auto& Child : Element.Children) {
      Out += LineBreak;
      WriteElement(Out, Child, Level + 1);
    }
    Out += LineBreak;
    Out.append(static_cast<std::size_t>(Level) * 2, ' ');
  } else if (!Element.Text.empty()) {
    Out += '>';
    Out += EscapeXmlText(Element.Text);
  } else {
    Out += "/>";
    return;
  }
  Out += "</";
  Out += Element.Name;
  Out += '>';
}

// Apostrophe chooses whether ' becomes &apos;, while the other four special characters are always
// replaced: as text, "a<b & 'c'" gives "a&lt;b &amp; &apos;c&apos;".
std::string Escape(std::string_view Text, bool Apostrophe) {
  std::string Out;
  Out.reserve(Text.size());
  for (const char C : Text) {
    switch (C) {
    case '&': Out += "&amp;"; break;
    case '<': Out += "&lt;"; break;
    case '>': Out += "&gt;"; break;
    case '"': Out += "&quot;"; break;
    case '\'':
      if (Apostrophe)
        Out += "&apos;";
      else
        Out += C;
      break;
    default: Out += C;
    }
  }
  return Out;
}

char AsciiLower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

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
      // The output is never rescanned, so one call never builds a new reference out of its own
      // replacement.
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

bool IsValidUtf8(std::string_view Bytes) {
  std::size_t I = 0;
  const std::size_t N = Bytes.size();
  while (I < N) {
    const auto C = static_cast<unsigned char>(Bytes[I]);
    if (C < 0x80) {
      ++I;
      continue;
    }
    std::size_t Length;
    std::uint32_t Code;
    // Lead bytes C0 and C1 could only start overlong two-byte forms, and F5 and above only values
    // beyond U+10FFFF, so they fall to the rejection below along with stray continuation bytes.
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
      return false;
    }
    // A sequence cut off by the end of the input is invalid.
    if (N - I < Length)
      return false;
    // Each continuation byte must be 10xxxxxx and adds six bits. E0 80 80 decodes to 0, an
    // overlong form, and ED A0 80 decodes to U+D800, a surrogate.
    for (std::size_t K = 1; K < Length; ++K) {
      const auto Next = static_cast<unsigned char>(Bytes[I + K]);
      if ((Next & 0xC0) != 0x80)
        return false;
      Code = Code << 6 | (Next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
    if ((Length == 3 && (Code < 0x800 || (Code >= 0xD800 && Code <= 0xDFFF))) ||
        (Length == 4 && (Code < 0x10000 || Code > 0x10FFFF)))
      return false;
    I += Length;
  }
  return true;
}

// The text between an element's start tag and the next tag.
std::string ElementText(const pugi::xml_node& Node) {
  // Only the first child node counts, so text after a child element is not read. Whitespace-only
  // text, such as indentation, gives an empty string.
  const pugi::xml_node First = Node.first_child();
  if (First.type() == pugi::node_pcdata) {
    const std::string_view Raw = First.value();
    // The parse options leave entity references in place, so character data is unescaped here,
    // while CDATA is returned as written.
    return IsBlankText(Raw) ? std::string() : UnescapeXmlText(Raw);
  }
  if (First.type() == pugi::node_cdata)
    return IsBlankText(First.value()) ? std::string() : std::string(First.value());
  return {};
}

// The recursion depth follows the element nesting, which ReadXmlDocument limits before calling
// this.
TXmlElement Convert(const pugi::xml_node& Node) {
  TXmlElement Element(Node.name(), ElementText(Node));
  for (const auto& Attribute : Node.attributes())
    Element.Attributes.emplace_back(Attribute.name(), Attribute.value());
  for (const auto& Child : Node.children())
    if (Child.type() == pugi::node_element)
      Element.Children.push_back(Convert(Child));
  return Element;
}

// Deeply nested input must not exhaust the stack while it is converted.
bool NestsTooDeep(const pugi::xml_node& Root, int Limit) {
  int Depth = 0;
  pugi::xml_node Node = Root.first_child();
  while (Node) {
    if (Node.first_child()) {
      Node = Node.first_child();
      if (++Depth > Limit)
        return true;
      continue;
    }
    // After a node with no children, the walk climbs until an ancestor has a next sibling, or
    // stops at the document node.
    while (Node && !Node.next_sibling() && Node != Root) {
      Node = Node.parent();
      --Depth;
    }
    if (!Node || Node == Root)
      break;
    Node = Node.next_sibling();
  }
  return false;
}

} // namespace

TXmlElement& TXmlElement::Add(std::string ChildName, std::string ChildText) {
  return Children.emplace_back(std::move(ChildName), std::move(ChildText));
}

TXmlElement& TXmlElement::Add(TXmlElement Child) { return Children.emplace_back(std::move(Child)); }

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
  std::string Out(Bom);
  Out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  for (const auto& Element : Document.Elements) {
    Out += LineBreak;
    WriteElement(Out, Element, 0);
  }
  return Out;
}

std::string EscapeXmlText(std::string_view Text) { return Escape(Text, true); }

std::string EscapeXmlAttribute(std::string_view Text) { return Escape(Text, false); }

// Text with no '&' is copied unchanged. Replacing "&amp;" last turns a written "&amp;lt;" into the
// text "&lt;" rather than into "<".
std::string UnescapeXmlText(std::string_view Text) {
  if (Text.find('&') == std::string_view::npos)
    return std::string(Text);
  std::string Out = ReplaceIgnoringCase(Text, "&lt;", '<');
  Out = ReplaceIgnoringCase(Out, "&gt;", '>');
  Out = ReplaceIgnoringCase(Out, "&quot;", '"');
  Out = ReplaceIgnoringCase(Out, "&apos;", '\'');
  return ReplaceIgnoringCase(Out, "&amp;", '&');
}

std::variant<TXmlDocument, std::string> ReadXmlDocument(std::string_view Bytes) {
  if (Bytes.substr(0, Bom.size()) == Bom)
    Bytes.remove_prefix(Bom.size());
  if (!IsValidUtf8(Bytes))
    return std::string("the file is not UTF-8 text");
  // NUL is valid UTF-8, so binary content is refused by this separate check.
  if (Bytes.find('\0') != std::string_view::npos)
    return std::string("the file holds binary data");

  pugi::xml_document Parsed;
  // parse_fragment lets several elements stand side by side at the top level, and
  // parse_wconv_attribute turns whitespace characters in attribute values into spaces. Leaving
  // parse_escapes out keeps entity references as written.
  const unsigned Options = pugi::parse_fragment | pugi::parse_cdata | pugi::parse_wconv_attribute;
  const pugi::xml_parse_result Result =
      Parsed.load_buffer(Bytes.data(), Bytes.size(), Options, pugi::encoding_utf8);
  if (!Result)
    return "the XML is not well formed (" + std::string(Result.description()) + " at byte " +
           std::to_string(Result.offset) + ")";
  // The depth limit of 1000 levels is checked before Convert recurses.
  if (NestsTooDeep(Parsed, 1000))
    return std::string("the XML nests too deeply");

  TXmlDocument Document;
  for (const auto& Node : Parsed.children())
    if (Node.type() == pugi::node_element)
      Document.Elements.push_back(Convert(Node));
  // Top-level nodes that are not elements are skipped, so a file holding no element is refused.
  if (Document.Elements.empty())
    return std::string("the file holds no XML element");
  return Document;
}
