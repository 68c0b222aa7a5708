// SPDX-License-Identifier: GPL-3.0-or-later
#include "Colors.h"

#include "NumberText.h"

#include <algorithm>
#include <array>

namespace {

// Pairs a colour name with its 32-bit value. The table below is scanned in order in both
// directions: by value when writing and by name when reading.
struct TColorName {
  std::string_view Name;
  std::uint32_t Value;
};

// Keeps 0xFF in the high byte as the system-colour mark and the index in the low byte. For
// example, System(13) is 0xFF00000D, which DisplayColor looks up at SystemDefaults[13].
constexpr std::uint32_t System(std::uint32_t Index) {
  return 0xFF000000u + Index;
}

// When writing, the first entry whose value matches gives the name. Index 25 has no name here, so
// that system colour is written in hex.
constexpr std::array<TColorName, 52> ColorNames{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", System(0)},
    {"clBackground", System(1)},
    {"clActiveCaption", System(2)},
    {"clInactiveCaption", System(3)},
    {"clMenu", System(4)},
    {"clWindow", System(5)},
    {"clWindowFrame", System(6)},
    {"clMenuText", System(7)},
    {"clWindowText", System(8)},
    {"clCaptionText", System(9)},
    {"clActiveBorder", System(10)},
    {"clInactiveBorder", System(11)},
    {"clAppWorkSpace", System(12)},
    {"clHighlight", System(13)},
    {"clHighlightText", System(14)},
    {"clBtnFace", System(15)},
    {"clBtnShadow", System(16)},
    {"clGrayText", System(17)},
    {"clBtnText", System(18)},
    {"clInactiveCaptionText", System(19)},
    {"clBtnHighlight", System(20)},
    {"cl3DDkShadow", System(21)},
    {"cl3DLight", System(22)},
    {"clInfoText", System(23)},
    {"clInfoBk", System(24)},
    {"clHotLight", System(26)},
    {"clGradientActiveCaption", System(27)},
    {"clGradientInactiveCaption", System(28)},
    {"clMenuHighlight", System(29)},
    {"clMenuBar", System(30)},
    {"clDefault", 0x20000000},
    {"clNone", 0x1FFFFFFF},
}};

// Classic default system colours, indexed by the low byte of a system colour.
constexpr std::array<std::uint32_t, 31> SystemDefaults{{
    0xC8C8C8, // clScrollBar
    0x000000, // clBackground
    0xD1B499, // clActiveCaption
    0xDBCDBF, // clInactiveCaption
    0xF0F0F0, // clMenu
    0xFFFFFF, // clWindow
    0x646464, // clWindowFrame
    0x000000, // clMenuText
    0x000000, // clWindowText
    0x000000, // clCaptionText
    0xB4B4B4, // clActiveBorder
    0xFCF7F4, // clInactiveBorder
    0xABABAB, // clAppWorkSpace
    0xFF9933, // clHighlight
    0xFFFFFF, // clHighlightText
    0xF0F0F0, // clBtnFace
    0xA0A0A0, // clBtnShadow
    0x6D6D6D, // clGrayText
    0x000000, // clBtnText
    0x000000, // clInactiveCaptionText
    0xFFFFFF, // clBtnHighlight
    0x696969, // cl3DDkShadow
    0xE3E3E3, // cl3DLight
    0x000000, // clInfoText
    0xE1FFFF, // clInfoBk
    0x000000, // (no name)
    0xCC6600, // clHotLight
    0xEAD1B9, // clGradientActiveCaption
    0xF2E4D7, // clGradientInactiveCaption
    0xFF9933, // clMenuHighlight
    0xF0F0F0, // clMenuBar
}};

// Folds only 'A' to 'Z'. Every other byte, including each byte of a multi-byte UTF-8 character, is
// returned unchanged.
char AsciiLower(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// Compares byte by byte after ASCII folding. "CLRED" equals "clRed", but texts of different
// lengths never match.
bool EqualsIgnoringAsciiCase(std::string_view A, std::string_view B) {
  if (A.size() != B.size())
    return false;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (AsciiLower(A[I]) != AsciiLower(B[I]))
      return false;
  return true;
}

} // namespace

// Round-trips with TryXMLTextToColor: a table name is read back by name, and any other value is
// read back as a number.
std::string ColorToXMLText(TColor Color) {
  const auto Pattern = static_cast<std::uint32_t>(Color);
  for (const auto& Entry : ColorNames)
    if (Entry.Value == Pattern)
      return std::string(Entry.Name);
  // "$" and eight upper-case hex digits.
  std::string Text(9, '$');
  // Fills positions 8 down to 1, taking the nibble 4*(8-I) bits up. The lowest nibble therefore
  // lands last, and 0x00123456 becomes "$00123456". Position 0 keeps its '$'.
  for (std::size_t I = 8; I > 0; --I)
    Text[I] = "0123456789ABCDEF"[(Pattern >> (4 * (8 - I))) & 0xF];
  return Text;
}

// Checked at compile time so the "cl" prefix shortcut in TryXMLTextToColor cannot skip a name
// added later.
static_assert(std::all_of(ColorNames.begin(), ColorNames.end(),
                          [](const TColorName& Entry) { return Entry.Name.substr(0, 2) == "cl"; }));

std::optional<TColor> TryXMLTextToColor(std::string_view Text) {
  // Every name begins with "cl"; most texts are numbers and need not be compared with each.
  if (Text.size() > 2 && AsciiLower(Text[0]) == 'c' && AsciiLower(Text[1]) == 'l')
    for (const auto& Entry : ColorNames)
      if (EqualsIgnoringAsciiCase(Text, Entry.Name))
        return static_cast<TColor>(Entry.Value);
  // Texts that match no name, including any that start with "cl", are handed to the number
  // reading, which also decides the result for them.
  return TryXMLTextToInt(Text);
}

int TRandomColorGenerator::NextComponent() {
  return static_cast<int>(FEngine() % 255u);
}

TColor TRandomColorGenerator::Next() {
  // Kept as separate statements so the draws happen red, green, blue. Function arguments have no
  // fixed evaluation order.
  const int Red = NextComponent();
  const int Green = NextComponent();
  const int Blue = NextComponent();
  return RGBColor(Red, Green, Blue);
}

TRandomColorGenerator& RandomColors() {
  // A function-local static, built once on first use with seed 0. The sequence repeats from run to
  // run unless Seed is called.
  static TRandomColorGenerator Generator;
  return Generator;
}

TColor DisplayColor(TColor Color) {
  const auto Value = static_cast<std::uint32_t>(Color);
  // Bits 8 to 23 of a system colour are ignored. Low byte 13 gives 0xFF9933, and a low byte of 31
  // or more gives black.
  if ((Value & 0xFF000000u) == 0xFF000000u) {
    const std::uint32_t Index = Value & 0xFFu;
    return static_cast<TColor>(Index < SystemDefaults.size() ? SystemDefaults[Index] : 0u);
  }
  // Tested after the system check, which its high byte 0x1F never passes. clDefault, 0x20000000,
  // falls through and masks to 0.
  if (Value == 0x1FFFFFFFu) // clNone
    return static_cast<TColor>(0xFFFFFFu);
  return static_cast<TColor>(Value & 0xFFFFFFu);
}
