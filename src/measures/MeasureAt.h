// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Alternatives.h"

// The measure at Index in List; none without a list or such an index. Views name the current
// measure by its index and look it up when they need it.
inline TMeasure* MeasureAt(const TMeasureList* List, int Index) {
  if (!List || Index < 0 || Index >= static_cast<int>(List->size()))
    return nullptr;
  return (*List)[static_cast<std::size_t>(Index)].get();
}
