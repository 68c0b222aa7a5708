// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NumberText.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

// A small element tree for the program's XML files: elements with text, attributes and
// children, several elements side by side at the top level.
struct TXmlElement {
  std::string Name;
  std::string Text;
  std::vector<std::pair<std::string, std::string>> Attributes;
  std::vector<TXmlElement> Children;

  TXmlElement() = default;
  explicit TXmlElement(std::string AName, std::string AText = {})
      : Name(std::move(AName)), Text(std::move(AText)) {}

  // Appends a child and returns it (valid until the next child is added).
  TXmlElement& Add(std::string ChildName, std::string ChildText = {});
  TXmlElement& Add(TXmlElement Child);
  // The first child of that name (names compared exactly), or none.
  const TXmlElement* Find(std::string_view ChildName) const;
};

struct TXmlDocument {
  std::vector<TXmlElement> Elements;

  TXmlElement& Add(std::string Name, std::string Text = {});
  const TXmlElement* Find(std::string_view Name) const;
};

// The exact byte layout: BOM, declaration, CR LF, two spaces per level, no final break.
std::string WriteXmlDocument(const TXmlDocument& Document);

// Writes that layout element by element into a buffer of its own, without building a tree. An
// element without children or text is written "<name/>"; an element's text goes before any
// children are added, and only when it has none.
class TXmlWriter {
public:
  // Where the bytes go piece by piece, in order. The sink may take the piece's storage and
  // leave other storage (or none) in its place.
  using TSink = std::function<void(std::string& Piece)>;

  // Starts with the BOM and the declaration; Capacity is room made at once for what follows.
  explicit TXmlWriter(std::size_t Capacity = 0);
  // The same handing the bytes to Sink whenever about Chunk of them are ready, and the rest
  // on Finish: a large file is neither held in memory nor built in memory the caches miss.
  TXmlWriter(TSink Sink, std::size_t Chunk);

  // Name must stay valid until the element is closed.
  void Open(std::string_view Name);
  // An attribute of the element just opened.
  void Attribute(std::string_view Name, std::string_view Value);
  void Text(std::string_view Text);
  void Close();
  // An element holding only Text.
  void Leaf(std::string_view Name, std::string_view Text);
  // The same for a number's text, which never needs escaping.
  void Leaf(std::string_view Name, const TNumberChars& Number);

  // The bytes written; the writer is done with.
  std::string Take() &&;
  // Hands what is left to the sink.
  void Finish();

private:
  enum class TContent { None, Text, Children };
  // Room for Size more bytes at the end of what is written; Commit then counts them.
  char* Room(std::size_t Size);
  void Append(std::string_view Part);
  // Line break and indent for the innermost open element's next child.
  void Indent();

  // Written up to FUsed; beyond lies room, grown by doubling: a string has no way to grow
  // without clearing the new bytes first, and clearing them once per doubling is cheap.
  std::string FOut;
  std::size_t FUsed = 0;
  TSink FSink;
  std::size_t FChunk = 0;
  std::vector<std::string_view> FOpen;
  // What the innermost open element holds so far.
  TContent FContent = TContent::Children;
};

std::string EscapeXmlText(std::string_view Text);
std::string EscapeXmlAttribute(std::string_view Text);
// Replaces the five entity references (letters in either case, "&amp;" last).
std::string UnescapeXmlText(std::string_view Text);

// Parses a file's bytes; on failure returns the reason.
std::variant<TXmlDocument, std::string> ReadXmlDocument(std::string_view Bytes);

// The bytes after a byte order mark, if they begin with one.
std::string_view WithoutXmlBom(std::string_view Bytes);
// Why bytes (after any byte order mark) are not text to parse, if they are not.
std::optional<std::string> XmlTextProblem(std::string_view Bytes);

// For readers that take what they need straight from the parse: the same checks as
// ReadXmlDocument (UTF-8, no binary data, well formed, nesting depth, an element at all);
// on failure returns the reason.
std::optional<std::string> ParseXml(std::string_view Bytes, pugi::xml_document& Parsed);
// The same without a copy of the Size bytes at Bytes, which have room for one byte more: the
// parse keeps its texts inside them, which it changes (and ends with a '\0') and which must
// outlive Parsed.
std::optional<std::string> ParseXmlInPlace(char* Bytes, std::size_t Size,
                                           pugi::xml_document& Parsed);
// An element's text as TXmlElement::Text holds it; Scratch keeps an unescaped copy when
// one is needed, so the view lasts until Scratch is used again.
std::string_view XmlElementText(const pugi::xml_node& Node, std::string& Scratch);
