// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
} // namespace pugi

class TXmlTree;

// An element of a TXmlTree, or none. Asking none for anything gives none or nothing.
class TXmlNode {
public:
  TXmlNode() = default;

  explicit operator bool() const { return FEntry != nullptr; }
  std::string_view Name() const { return FEntry ? FEntry->Name : std::string_view(); }
  // Whether the name is that (compared exactly).
  bool Is(std::string_view Other) const;
  // The text before anything else in the element, entities replaced; blank counts as none.
  std::string_view Text() const { return FEntry ? FEntry->Text : std::string_view(); }
  TXmlNode FirstChild() const { return FEntry ? At(FEntry->FirstChild) : TXmlNode(); }
  TXmlNode NextSibling() const { return FEntry ? At(FEntry->NextSibling) : TXmlNode(); }
  // The first child element of that name, or none.
  TXmlNode Child(std::string_view ChildName) const;
  // The value of the element's attribute of that name (compared exactly), entities replaced.
  std::optional<std::string_view> Attribute(std::string_view AttributeName) const;

private:
  friend class TXmlTree;
  struct TEntry {
    std::string_view Name;
    std::string_view Text;
    // Positions in the tree; 0 (the document's) for none.
    std::uint32_t FirstChild = 0;
    std::uint32_t NextSibling = 0;
  };
  TXmlNode(const TXmlTree* Tree, const TEntry* Entry) : FTree(Tree), FEntry(Entry) {}
  TXmlNode At(std::uint32_t Index) const;

  const TXmlTree* FTree = nullptr;
  const TEntry* FEntry = nullptr;
};

// A parsed file as the readers take it: its elements, in file order, with their names,
// texts and child elements. Names and texts point into the parsed bytes.
class TXmlTree {
public:
  TXmlTree();
  ~TXmlTree();
  TXmlTree(const TXmlTree&) = delete;
  TXmlTree& operator=(const TXmlTree&) = delete;

  // The elements at the top level are its children.
  TXmlNode Document() const { return {this, FEntries.data()}; }

  // Same shape, names and texts.
  friend bool operator==(const TXmlTree& A, const TXmlTree& B);
  // Whether the bytes needed the general parser.
  bool ReadGenerally() const { return FParsed != nullptr; }

private:
  friend class TXmlNode;
  friend class TXmlTreeBuilder;
  friend std::optional<std::string> ParseXmlTree(std::string_view Bytes, TXmlTree& Tree);
  friend std::optional<std::string> ParseXmlTreeInPlace(char* Bytes, std::size_t Size,
                                                        TXmlTree& Tree);
  friend std::optional<std::string> ParseXmlTreeGenerally(std::string_view Bytes, TXmlTree& Tree);
  using TEntry = TXmlNode::TEntry;

  std::vector<TEntry> FEntries;
  // The attributes of every element, in file order (so by entry), apart from the entries:
  // most elements have none.
  struct TAttribute {
    std::uint32_t Entry;
    std::string_view Name;
    std::string_view Value;
    bool operator==(const TAttribute&) const = default;
  };
  std::vector<TAttribute> FAttributes;
  // Texts whose entities were replaced.
  std::deque<std::string> FTexts;
  // What the general parser needs kept: its tree and its copy of the bytes.
  std::unique_ptr<pugi::xml_document> FParsed;
  std::unique_ptr<char[]> FBytes;
};

inline TXmlNode TXmlNode::At(std::uint32_t Index) const {
  return Index == 0 ? TXmlNode() : TXmlNode(FTree, FTree->FEntries.data() + Index);
}

// Whether the Size bytes at A and B are equal. Names are short and readers compare many:
// without a call, eight bytes at a time.
inline bool SameXmlBytes(const char* A, const char* B, std::size_t Size) {
  for (; Size >= 8; A += 8, B += 8, Size -= 8) {
    std::uint64_t X, Y;
    std::memcpy(&X, A, 8);
    std::memcpy(&Y, B, 8);
    if (X != Y)
      return false;
  }
  for (; Size > 0; ++A, ++B, --Size)
    if (*A != *B)
      return false;
  return true;
}

inline bool TXmlNode::Is(std::string_view Other) const {
  return FEntry && FEntry->Name.size() == Other.size() &&
         SameXmlBytes(FEntry->Name.data(), Other.data(), Other.size());
}

// Parses a file's bytes with the checks and messages of ParseXml; on failure the reason. The
// tree may point into Bytes, which must outlive it.
std::optional<std::string> ParseXmlTree(std::string_view Bytes, TXmlTree& Tree);
// The same for Size bytes at Bytes with room for one byte more, which may be changed.
std::optional<std::string> ParseXmlTreeInPlace(char* Bytes, std::size_t Size, TXmlTree& Tree);
// The same through the general parser alone: the reference the quick way is checked against.
std::optional<std::string> ParseXmlTreeGenerally(std::string_view Bytes, TXmlTree& Tree);
