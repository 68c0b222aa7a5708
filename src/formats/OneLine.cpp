// SPDX-License-Identifier: GPL-3.0-or-later
#include "OneLine.h"

std::string NameOnOneLine(std::string_view Name) {
  std::string Line;
  Line.reserve(Name.size());
  for (std::size_t I = 0; I < Name.size(); ++I) {
    // A CR before an LF is skipped, so the pair becomes one space rather than two.
    if (Name[I] == '\r' && I + 1 < Name.size() && Name[I + 1] == '\n')
      ++I;
    Line += Name[I] == '\r' || Name[I] == '\n' ? ' ' : Name[I];
  }
  return Line;
}
