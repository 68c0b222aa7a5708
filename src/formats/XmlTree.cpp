// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlTree.h"

#include "Xml.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <pugixml.hpp>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

TXmlNode TXmlNode::Child(std::string_view ChildName) const {
  for (TXmlNode Node = FirstChild(); Node; Node = Node.NextSibling())
    if (Node.Is(ChildName))
      return Node;
  return {};
}

std::optional<std::string_view> TXmlNode::Attribute(std::string_view AttributeName) const {
  if (!FEntry)
    return std::nullopt;
  const auto Entry = static_cast<std::uint32_t>(FEntry - FTree->FEntries.data());
  const auto& Attributes = FTree->FAttributes;
  auto It =
      std::lower_bound(Attributes.begin(), Attributes.end(), Entry,
                       [](const TXmlTree::TAttribute& A, std::uint32_t E) { return A.Entry < E; });
  for (; It != Attributes.end() && It->Entry == Entry; ++It)
    if (It->Name == AttributeName)
      return It->Value;
  return std::nullopt;
}

TXmlTree::TXmlTree() : FEntries(1) {}

TXmlTree::~TXmlTree() = default;

bool operator==(const TXmlTree& A, const TXmlTree& B) {
  if (A.FEntries.size() != B.FEntries.size())
    return false;
  for (std::size_t I = 0; I < A.FEntries.size(); ++I) {
    const TXmlTree::TEntry& X = A.FEntries[I];
    const TXmlTree::TEntry& Y = B.FEntries[I];
    if (X.Name != Y.Name || X.Text != Y.Text || X.FirstChild != Y.FirstChild ||
        X.NextSibling != Y.NextSibling)
      return false;
  }
  return A.FAttributes == B.FAttributes;
}

// Fills a tree element by element in file order.
class TXmlTreeBuilder {
public:
  explicit TXmlTreeBuilder(TXmlTree& Tree) : FTree(Tree), FOpen(1) {
    FTree.FEntries.assign(1, {});
    FTree.FAttributes.clear();
    FTree.FTexts.clear();
  }

  // A child of the innermost open element, or of the document.
  void Add(std::string_view Name) {
    std::vector<TEntry>& Entries = FTree.FEntries;
    const auto Index = static_cast<std::uint32_t>(Entries.size());
    Entries.push_back({Name, {}, 0, 0});
    TOpen& Parent = FOpen.back();
    (Parent.LastChild != 0 ? Entries[Parent.LastChild].NextSibling
                           : Entries[Parent.Entry].FirstChild) = Index;
    Parent.LastChild = Index;
    Parent.Content = true;
  }
  // An attribute of the element just added.
  void AddAttribute(std::string_view Name, std::string_view Value) {
    FTree.FAttributes.push_back({LastAdded(), Name, Value});
  }
  // Room for about that many elements, so that the entries are not moved as they grow.
  void Reserve(std::size_t Count) { FTree.FEntries.reserve(Count); }
  // The element just added gets children until Close.
  void Open() { FOpen.push_back({LastAdded(), 0, false}); }
  void Close() { FOpen.pop_back(); }
  // Of open elements.
  std::size_t Depth() const { return FOpen.size() - 1; }
  std::string_view OpenName() const { return FTree.FEntries[FOpen.back().Entry].Name; }
  bool AnyElement() const { return FOpen.front().LastChild != 0; }

  // A text in the innermost open element: its text when nothing came before it. Blank
  // texts are not there at all.
  void AddText(std::string_view Text) {
    if (FOpen.size() == 1 || FOpen.back().Content)
      return;
    FOpen.back().Content = true;
    FTree.FEntries[FOpen.back().Entry].Text = Keep(Text);
  }
  // An element's text as found, already unescaped (or kept as it stands).
  void SetText(std::uint32_t Entry, std::string_view Text) { FTree.FEntries[Entry].Text = Text; }
  std::string_view Store(std::string Text) { return FTree.FTexts.emplace_back(std::move(Text)); }
  std::uint32_t LastAdded() const { return static_cast<std::uint32_t>(FTree.FEntries.size() - 1); }

private:
  using TEntry = TXmlTree::TEntry;
  // An open element, the document at the bottom.
  struct TOpen {
    std::uint32_t Entry = 0;
    std::uint32_t LastChild = 0;
    // Whether the element has a child or a text yet.
    bool Content = false;
  };

  std::string_view Keep(std::string_view Text) {
    return Text.find('&') == std::string_view::npos ? Text : Store(UnescapeXmlText(Text));
  }

  TXmlTree& FTree;
  std::vector<TOpen> FOpen;
};

namespace {

bool IsSpace(char C) {
  return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

// The names the quick way takes: ASCII letters, digits, '_', '-' and '.', beginning with a
// letter or '_'. The general parser takes these and more.
enum TNameByte : unsigned char { NotInName, InName, StartsName };
constexpr std::array<unsigned char, 256> NameBytes = [] {
  std::array<unsigned char, 256> Table{};
  for (int C = 0; C < 256; ++C) {
    const bool Letter = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
    if (Letter)
      Table[static_cast<std::size_t>(C)] = StartsName;
    else if ((C >= '0' && C <= '9') || C == '-' || C == '.')
      Table[static_cast<std::size_t>(C)] = InName;
  }
  return Table;
}();

unsigned char NameByte(char C) {
  return NameBytes[static_cast<unsigned char>(C)];
}

#ifdef __SSE2__
// Which of 16 bytes are in [Lo, Hi]: unsigned order is signed order with the top bit flipped.
__m128i InRange(__m128i Bytes, char Lo, char Hi) {
  const __m128i Flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i Offset = _mm_xor_si128(_mm_sub_epi8(Bytes, _mm_set1_epi8(Lo)), Flip);
  return _mm_cmplt_epi8(Offset, _mm_set1_epi8(static_cast<char>((Hi - Lo + 1) ^ 0x80)));
}

__m128i NameBytesOf(__m128i Bytes) {
  const __m128i Letters = InRange(_mm_or_si128(Bytes, _mm_set1_epi8(0x20)), 'a', 'z');
  const __m128i Digits = InRange(Bytes, '0', '9');
  const __m128i Marks =
      _mm_or_si128(InRange(Bytes, '-', '.'), _mm_cmpeq_epi8(Bytes, _mm_set1_epi8('_')));
  return _mm_or_si128(_mm_or_si128(Letters, Digits), Marks);
}

__m128i SpacesOf(__m128i Bytes) {
  const __m128i Space = _mm_cmpeq_epi8(Bytes, _mm_set1_epi8(' '));
  const __m128i Breaks = InRange(Bytes, '\t', '\n');
  return _mm_or_si128(_mm_or_si128(Space, Breaks), _mm_cmpeq_epi8(Bytes, _mm_set1_epi8('\r')));
}
#endif

// The first byte from P on that is not a name byte, or End. Names and indents are short and
// of every length: sixteen bytes at a time spares a mispredicted branch per byte run.
[[gnu::always_inline]] inline const char* NameEnd(const char* P, const char* End) {
#ifdef __SSE2__
  for (; End - P >= 16; P += 16) {
    const auto In = static_cast<unsigned>(
        _mm_movemask_epi8(NameBytesOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P)))));
    if (In != 0xFFFFu)
      return P + __builtin_ctz(~In);
  }
#endif
  while (P < End && NameByte(*P) != NotInName)
    ++P;
  return P;
}

// The same for spaces, tabs and line breaks.
[[gnu::always_inline]] inline const char* SpaceEnd(const char* P, const char* End) {
#ifdef __SSE2__
  for (; End - P >= 16; P += 16) {
    const auto In = static_cast<unsigned>(
        _mm_movemask_epi8(SpacesOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P)))));
    if (In != 0xFFFFu)
      return P + __builtin_ctz(~In);
  }
#endif
  while (P < End && IsSpace(*P))
    ++P;
  return P;
}

// The first '<' or '&' from P on, or End: where a text as written ends, or needs its
// entities replaced.
[[gnu::always_inline]] inline const char* TextEnd(const char* P, const char* End) {
#ifdef __SSE2__
  for (; End - P >= 16; P += 16) {
    const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
    const auto Stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(Bytes, _mm_set1_epi8('<')), _mm_cmpeq_epi8(Bytes, _mm_set1_epi8('&')))));
    if (Stops != 0)
      return P + __builtin_ctz(Stops);
  }
#endif
  while (P < End && *P != '<' && *P != '&')
    ++P;
  return P;
}

constexpr std::string_view Declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
// Deeper than the files written ever nest; deeper input goes the general way.
constexpr std::size_t QuickDepth = 64;

// Reads the files this program writes, and anything laid out alike, in one pass without the
// general parser's tree: elements with or without attributes in double quotes, texts, and the
// declaration as written. On anything else (comments, CDATA, other quoting or spacing,
// other names, errors) it gives up and leaves the bytes to the general parser, which decides
// and says what is wrong: whatever it takes, the general parser takes alike.
class TQuickParser {
public:
  TQuickParser(std::string_view Bytes, TXmlTree& Tree)
      : FP(Bytes.data()), FEnd(Bytes.data() + Bytes.size()), FBuild(Tree) {
    // A project file holds an element in about every fifty bytes.
    FBuild.Reserve(Bytes.size() / 32 + 16);
  }

  bool Run() {
    if (std::string_view(FP, static_cast<std::size_t>(FEnd - FP)).substr(0, Declaration.size()) ==
        Declaration)
      FP += Declaration.size();
    while (FP < FEnd) {
      if (*FP != '<') {
        // Mostly a line break and an indent.
        const char* const Text = FP;
        FP = SpaceEnd(FP, FEnd);
        if (FP < FEnd && *FP != '<') {
          const auto* Tag = static_cast<const char*>(std::memchr(FP, '<', Left()));
          FP = Tag ? Tag : FEnd;
          FBuild.AddText(std::string_view(Text, static_cast<std::size_t>(FP - Text)));
        }
        continue;
      }
      if (++FP == FEnd)
        return false;
      if (*FP == '/') {
        if (!EndTag())
          return false;
      } else if (!StartTag()) {
        return false;
      }
    }
    return FBuild.Depth() == 0 && FBuild.AnyElement();
  }

private:
  std::size_t Left() const { return static_cast<std::size_t>(FEnd - FP); }

  // After "</".
  bool EndTag() {
    ++FP;
    if (FBuild.Depth() == 0)
      return false;
    const std::string_view Name = FBuild.OpenName();
    if (Left() < Name.size() + 1 || !SameXmlBytes(FP, Name.data(), Name.size()) ||
        FP[Name.size()] != '>')
      return false;
    FP += Name.size() + 1;
    FBuild.Close();
    return true;
  }

  // Skips a name; false when there is none.
  bool SkipName() {
    if (FP == FEnd || NameByte(*FP) != StartsName)
      return false;
    FP = NameEnd(FP + 1, FEnd);
    return true;
  }

  // After "<".
  bool StartTag() {
    const char* const Name = FP;
    if (!SkipName())
      return false;
    const std::size_t NameSize = static_cast<std::size_t>(FP - Name);
    FBuild.Add(std::string_view(Name, NameSize));
    for (;;) {
      if (FP == FEnd)
        return false;
      if (*FP == '>') {
        ++FP;
        // Most elements are written as a text and at once the end tag: taken in one go.
        if (FP < FEnd && *FP != '<' && !IsSpace(*FP)) {
          const char* const Stop = TextEnd(FP, FEnd);
          if (static_cast<std::size_t>(FEnd - Stop) >= NameSize + 3 && Stop[0] == '<' &&
              Stop[1] == '/' && SameXmlBytes(Stop + 2, Name, NameSize) &&
              Stop[NameSize + 2] == '>') {
            FBuild.SetText(FBuild.LastAdded(),
                           std::string_view(FP, static_cast<std::size_t>(Stop - FP)));
            FP = Stop + NameSize + 3;
            return true;
          }
        }
        if (FBuild.Depth() >= QuickDepth)
          return false;
        FBuild.Open();
        return true;
      }
      if (*FP == '/') {
        if (Left() < 2 || FP[1] != '>')
          return false;
        FP += 2;
        return true;
      }
      if (!IsSpace(*FP))
        return false;
      FP = SpaceEnd(FP, FEnd);
      if (FP < FEnd && (*FP == '>' || *FP == '/'))
        continue;
      // name="value", then a space or the tag's end.
      const char* const Attribute = FP;
      if (!SkipName() || Left() < 2 || FP[0] != '=' || FP[1] != '"')
        return false;
      const std::string_view AttributeName(Attribute, static_cast<std::size_t>(FP - Attribute));
      FP += 2;
      const auto* Quote = static_cast<const char*>(std::memchr(FP, '"', Left()));
      if (!Quote)
        return false;
      const char* const Value = FP;
      // Entities and the breaks and tabs the general parser turns into spaces go its way.
      for (; FP < Quote; ++FP)
        if (*FP == '<' || *FP == '&' || *FP == '\t' || *FP == '\n' || *FP == '\r')
          return false;
      FBuild.AddAttribute(AttributeName,
                          std::string_view(Value, static_cast<std::size_t>(Quote - Value)));
      ++FP;
      if (FP == FEnd || !(IsSpace(*FP) || *FP == '>' || *FP == '/'))
        return false;
    }
  }

  const char* FP;
  const char* const FEnd;
  TXmlTreeBuilder FBuild;
};

} // namespace

namespace {

// The general parser's elements, converted.
void Convert(const pugi::xml_node& Parent, TXmlTreeBuilder& Build, std::string& Scratch) {
  for (const auto& Node : Parent.children()) {
    if (Node.type() != pugi::node_element)
      continue;
    Build.Add(Node.name());
    const std::uint32_t Entry = Build.LastAdded();
    const std::string_view Text = XmlElementText(Node, Scratch);
    Build.SetText(Entry, Text.data() == Scratch.data() ? Build.Store(Scratch) : Text);
    for (const auto& Attribute : Node.attributes()) {
      const std::string_view Value = Attribute.value();
      Build.AddAttribute(Attribute.name(), Value.find('&') == std::string_view::npos
                                               ? Value
                                               : Build.Store(UnescapeXmlText(Value)));
    }
    Build.Open();
    Convert(Node, Build, Scratch);
    Build.Close();
  }
}

// The general way over Size bytes at Bytes with room for one more, kept by the caller or the
// tree.
std::optional<std::string> ParseGenerally(char* Bytes, std::size_t Size, TXmlTree& Tree,
                                          std::unique_ptr<pugi::xml_document>& Parsed) {
  auto Document = std::make_unique<pugi::xml_document>();
  if (auto Reason = ParseXmlInPlace(Bytes, Size, *Document))
    return Reason;
  TXmlTreeBuilder Build(Tree);
  std::string Scratch;
  Convert(*Document, Build, Scratch);
  Parsed = std::move(Document);
  return std::nullopt;
}

// Decided when it returns true: Reason then holds why the bytes are refused, if they are.
bool ParseQuickly(std::string_view Bytes, TXmlTree& Tree, std::optional<std::string>& Reason) {
  Bytes = WithoutXmlBom(Bytes);
  if ((Reason = XmlTextProblem(Bytes)))
    return true;
  return TQuickParser(Bytes, Tree).Run();
}

} // namespace

std::optional<std::string> ParseXmlTree(std::string_view Bytes, TXmlTree& Tree) {
  Tree.FParsed.reset();
  Tree.FBytes.reset();
  std::optional<std::string> Reason;
  if (ParseQuickly(Bytes, Tree, Reason))
    return Reason;
  return ParseXmlTreeGenerally(Bytes, Tree);
}

std::optional<std::string> ParseXmlTreeInPlace(char* Bytes, std::size_t Size, TXmlTree& Tree) {
  Tree.FParsed.reset();
  Tree.FBytes.reset();
  std::optional<std::string> Reason;
  if (ParseQuickly(std::string_view(Bytes, Size), Tree, Reason))
    return Reason;
  return ParseGenerally(Bytes, Size, Tree, Tree.FParsed);
}

std::optional<std::string> ParseXmlTreeGenerally(std::string_view Bytes, TXmlTree& Tree) {
  Tree.FParsed.reset();
  Tree.FBytes = std::make_unique<char[]>(Bytes.size() + 1);
  std::memcpy(Tree.FBytes.get(), Bytes.data(), Bytes.size());
  return ParseGenerally(Tree.FBytes.get(), Bytes.size(), Tree, Tree.FParsed);
}
