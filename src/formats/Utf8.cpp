// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8.h"

#include <cstdint>
#include <cstring>

bool IsUtf8(std::string_view Bytes) {
  const auto* P = reinterpret_cast<const unsigned char*>(Bytes.data());
  const unsigned char* const End = P + Bytes.size();
  while (P < End) {
    // Tables and texts are mostly ASCII: skip it sixteen bytes at a time.
    while (End - P >= 16) {
      std::uint64_t A, B;
      std::memcpy(&A, P, 8);
      std::memcpy(&B, P + 8, 8);
      if ((A | B) & 0x8080808080808080u)
        break;
      P += 16;
    }
    if (P == End)
      break;
    const unsigned char Lead = *P;
    if (Lead < 0x80) {
      ++P;
      continue;
    }
    // The lead byte fixes the length and the range of the second byte, which rules out
    // overlong forms, surrogates and code points past U+10FFFF; later bytes are 80..BF.
    int Length;
    unsigned char Low = 0x80, High = 0xBF;
    if (Lead >= 0xC2 && Lead <= 0xDF) {
      Length = 2;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
      Length = 3;
      if (Lead == 0xE0)
        Low = 0xA0;
      else if (Lead == 0xED)
        High = 0x9F;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
      Length = 4;
      if (Lead == 0xF0)
        Low = 0x90;
      else if (Lead == 0xF4)
        High = 0x8F;
    } else {
      return false;
    }
    if (End - P < Length || P[1] < Low || P[1] > High)
      return false;
    for (int K = 2; K < Length; ++K)
      if ((P[K] & 0xC0) != 0x80)
        return false;
    P += Length;
  }
  return true;
}
