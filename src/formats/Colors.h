// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

// A 24-bit RGB colour in a 32-bit value: red in the lowest byte, then green, then blue.
// The high byte marks system colours and the two special values.
using TColor = std::int32_t;

constexpr TColor RGBColor(int Red, int Green, int Blue) {
  return static_cast<TColor>(static_cast<std::uint32_t>(Red) |
                             static_cast<std::uint32_t>(Green) << 8 |
                             static_cast<std::uint32_t>(Blue) << 16);
}
constexpr int RedOf(TColor Color) {
  return static_cast<int>(static_cast<std::uint32_t>(Color) & 0xFF);
}
constexpr int GreenOf(TColor Color) {
  return static_cast<int>(static_cast<std::uint32_t>(Color) >> 8 & 0xFF);
}
constexpr int BlueOf(TColor Color) {
  return static_cast<int>(static_cast<std::uint32_t>(Color) >> 16 & 0xFF);
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clSilver = 0xC0C0C0;

// The colour to draw: system colours (high byte 0xFF) map to the classic default system
// colours, the same on screen, in SVG and in reports; clNone and clDefault draw as white and
// black. Any other value is drawn from its low three bytes.
TColor DisplayColor(TColor Color);

// The name from the colour table, else "$" and eight upper-case hexadecimal digits.
std::string ColorToXMLText(TColor Color);
// A colour name (ASCII letters in either case) or a whole number; nothing otherwise.
std::optional<TColor> TryXMLTextToColor(std::string_view Text);

// The one source of random colours: red, green and blue drawn in that order, each 0..254.
class TRandomColorGenerator {
public:
  explicit TRandomColorGenerator(std::uint32_t Seed = 0) : FEngine(Seed) {}
  void Seed(std::uint32_t Seed) { FEngine.seed(Seed); }
  TColor Next();

private:
  int NextComponent();
  std::mt19937 FEngine;
};

TRandomColorGenerator& RandomColors();
