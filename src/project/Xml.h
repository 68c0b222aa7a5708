#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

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

std::string EscapeXmlText(std::string_view Text);
std::string EscapeXmlAttribute(std::string_view Text);
// Replaces the five entity references (letters in either case, "&amp;" last).
std::string UnescapeXmlText(std::string_view Text);

// Parses a file's bytes; on failure returns the reason.
std::variant<TXmlDocument, std::string> ReadXmlDocument(std::string_view Bytes);
