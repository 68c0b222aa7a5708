// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/OneLine.h"

#include <gtest/gtest.h>

TEST(NameOnOneLine, EachLineBreakBecomesOneSpace) {
  const struct {
    const char* Name;
    const char* Shown;
  } Cases[] = {
      {"High\nextreme", "High extreme"},
      {"High\r\nextreme", "High extreme"},
      {"High\rextreme", "High extreme"},
      // Two breaks are two spaces; LF CR is two breaks, CR LF one.
      {"a\n\nb", "a  b"},
      {"a\n\rb", "a  b"},
      {"a\r\n\r\nb", "a  b"},
      {"\r\nEdge\n", " Edge "},
      {"\r", " "},
      // Anything else stays as it is: tabs, runs of spaces, other characters.
      {"Tab\there  two", "Tab\there  two"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"", ""},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(NameOnOneLine(C.Name), C.Shown) << C.Name;
}
