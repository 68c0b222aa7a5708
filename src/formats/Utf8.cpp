// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8.h"

#include <cstdint>
#include <cstring>

namespace {

// The well-formed sequences of RFC 3629 by their first byte: the sequence's length and the
// range of its second byte, which rules out overlong forms, surrogates and code points past
// U+10FFFF. Every later byte is 80..BF.
struct TLead {
  unsigned char First, Last;
  int Length;
  unsigned char Low, High;
};
constexpr TLead Leads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

} // namespace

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
    if (*P < 0x80) {
      ++P;
      continue;
    }
    const TLead* Lead = nullptr;
    for (const TLead& L : Leads)
      if (*P >= L.First && *P <= L.Last)
        Lead = &L;
    if (!Lead || End - P < Lead->Length || P[1] < Lead->Low || P[1] > Lead->High)
      return false;
    for (int K = 2; K < Lead->Length; ++K)
      if ((P[K] & 0xC0) != 0x80)
        return false;
    P += Lead->Length;
  }
  return true;
}
