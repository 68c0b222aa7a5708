// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/Utf8.h"

#include <gtest/gtest.h>
#include <string>

TEST(Utf8, WellFormedAndNot) {
  using namespace std::string_literals;
  const struct {
    std::string Bytes;
    bool Valid;
  } Cases[] = {
      {"", true},
      {"plain ASCII, longer than sixteen bytes at a time", true},
      {"\0zero"s, true},
      {"\xC2\x80 \xDF\xBF", true},                 // two bytes, least and greatest
      {"\xE0\xA0\x80 \xEF\xBF\xBF", true},         // three bytes
      {"\xED\x9F\xBF \xEE\x80\x80", true},         // around the surrogates
      {"\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", true}, // four bytes, up to U+10FFFF
      {"\xEF\xBB\xBF", true},                      // a byte order mark
      {"\x80", false},                             // a stray continuation byte
      {"\xC0\x80", false},                         // overlong
      {"\xC1\xBF", false},
      {"\xE0\x9F\xBF", false},
      {"\xF0\x8F\xBF\xBF", false},
      {"\xED\xA0\x80", false}, // a surrogate
      {"\xED\xBF\xBF", false},
      {"\xF4\x90\x80\x80", false}, // past U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xFF", false},
      {"\xC3", false}, // cut short
      {"\xE2\x82", false},
      {"\xF0\x9F\x98", false},
      {"\xE2\x28\xA1", false}, // a continuation missing
      {"\xF0\x9F\x98\x28", false},
      // Behind a long run of ASCII, where the sixteen-byte steps end.
      {std::string(33, 'a') + "\xFF", false},
      {std::string(16, 'a') + "\xC3\xA9" + std::string(20, 'b'), true},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(IsUtf8(C.Bytes), C.Valid) << C.Bytes;
}
