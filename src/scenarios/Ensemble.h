// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curves/Series.h"
#include "formats/CsvTable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

// The ensemble of futures: many members, each giving a pressure in every year, sampled from
// ranges of a curve's values or read from a table.

// The generator of sampled ensembles: SplitMix64, the same numbers on every machine.
class TSplitMix64 {
public:
  explicit TSplitMix64(std::uint64_t Seed) : FState(Seed) {}
  std::uint64_t Next() {
    FState += 0x9E3779B97F4A7C15u;
    std::uint64_t Z = FState;
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9u;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBu;
    return Z ^ (Z >> 31);
  }
  // (Next() >> 11) × 2^-53, in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

private:
  std::uint64_t FState;
};

struct TRange {
  double Min = 0;
  double Max = 0;
  bool operator==(const TRange&) const = default;
};
// Finite bounds, Min at most Max.
bool IsValidRange(TRange Range);
// And above -1, as a curve's bend must be.
bool IsValidLambdaRange(TRange Range);

// Each member's start value, end value and bend.
struct TSampledParameters {
  std::vector<double> Y0, Y1, Lambda;
};

// Latin hypercube sampling of N members: for Y0, Y1 and Lambda in turn, a permutation of the
// N strata shuffled from the top down (j = Next() mod (i + 1)), then one uniform draw in each
// member's stratum, Min + (Max - Min) × ((perm[m] + Uniform()) / N). Every draw is taken even
// when Min equals Max.
TSampledParameters SampleLatinHypercube(std::uint64_t Seed, int N, TRange Y0, TRange Y1,
                                        TRange Lambda);

// ---- nearest-rank percentiles ----

// k of the p-th percentile of N values (the k-th smallest, from 1): max(1, ceil(p × N / 100))
// in whole numbers, Percent from 0 (the least) to 100 (the greatest).
inline std::size_t NearestRank(int Percent, std::size_t N) {
  const auto Product = static_cast<std::uint64_t>(Percent) * N;
  return std::max<std::size_t>(1, static_cast<std::size_t>((Product + 99) / 100));
}

namespace ensemble_detail {

// A whole number that orders as the value does: NaN above infinity, -0 just below +0.
template <class T> std::uint64_t OrderKey(T Value) {
  constexpr std::uint64_t Sign = std::uint64_t{1} << 63;
  if constexpr (std::is_floating_point_v<T>) {
    static_assert(sizeof(T) == sizeof(std::uint64_t));
    if (Value != Value)
      return ~std::uint64_t{0};
    const auto Bits = std::bit_cast<std::uint64_t>(Value);
    return Bits & Sign ? ~Bits : Bits | Sign;
  } else {
    // Widened with its sign, then the sign bit turned over.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(Value)) ^
           (std::is_signed_v<T> ? Sign : 0);
  }
}

// Radix selection: the values are counted into buckets by the top bits of their keys' range,
// and only the buckets that hold a wanted rank are looked into again. Each pass is a plain
// loop without a branch that depends on the data, which a partition around a pivot cannot be.
template <class T>
void SelectRanks(T* Values, T* Scratch, std::size_t N, const std::size_t* Ranks, std::size_t Count,
                 T* Out) {
  if (N <= 32) {
    for (std::size_t I = 1; I < N; ++I) {
      const T Value = Values[I];
      const std::uint64_t Key = OrderKey(Value);
      std::size_t J = I;
      for (; J > 0 && OrderKey(Values[J - 1]) > Key; --J)
        Values[J] = Values[J - 1];
      Values[J] = Value;
    }
    for (std::size_t R = 0; R < Count; ++R)
      Out[R] = Values[Ranks[R] - 1];
    return;
  }
  std::uint64_t Min = ~std::uint64_t{0}, Max = 0;
  for (std::size_t I = 0; I < N; ++I) {
    const std::uint64_t Key = OrderKey(Values[I]);
    Min = std::min(Min, Key);
    Max = std::max(Max, Key);
  }
  if (Min == Max) {
    std::fill(Out, Out + Count, Values[0]);
    return;
  }
  constexpr int Bits = 11;
  const int Shift = std::max(0, static_cast<int>(std::bit_width(Max - Min)) - Bits);
  std::uint32_t Counts[std::size_t{1} << Bits] = {};
  for (std::size_t I = 0; I < N; ++I)
    ++Counts[(OrderKey(Values[I]) - Min) >> Shift];

  // The bucket of each rank, and where the wanted buckets go in Scratch, one after another.
  constexpr unsigned char Unwanted = 0xFF;
  unsigned char Slots[std::size_t{1} << Bits];
  std::fill(std::begin(Slots), std::end(Slots), Unwanted);
  struct TWanted {
    std::size_t Bucket, Before, Start, Size, FirstRank;
  };
  TWanted Wanted[64];
  std::size_t Found = 0, Before = 0, Placed = 0, Bucket = 0;
  for (std::size_t R = 0; R < Count; ++R) {
    while (Before + Counts[Bucket] < Ranks[R])
      Before += Counts[Bucket++];
    if (Found == 0 || Wanted[Found - 1].Bucket != Bucket) {
      Slots[Bucket] = static_cast<unsigned char>(Found);
      Wanted[Found++] = {Bucket, Before, Placed, Counts[Bucket], R};
      Placed += Counts[Bucket];
    }
  }
  std::size_t Next[64];
  for (std::size_t W = 0; W < Found; ++W)
    Next[W] = Wanted[W].Start;
  for (std::size_t I = 0; I < N; ++I) {
    const unsigned char Slot = Slots[(OrderKey(Values[I]) - Min) >> Shift];
    if (Slot != Unwanted)
      Scratch[Next[Slot]++] = Values[I];
  }
  // Each wanted bucket on its own, Values' room now free for its scratch.
  for (std::size_t W = 0; W < Found; ++W) {
    const std::size_t End = W + 1 < Found ? Wanted[W + 1].FirstRank : Count;
    std::size_t Local[64];
    for (std::size_t R = Wanted[W].FirstRank; R < End; ++R)
      Local[R - Wanted[W].FirstRank] = Ranks[R] - Wanted[W].Before;
    SelectRanks(Scratch + Wanted[W].Start, Values + Wanted[W].Start, Wanted[W].Size, Local,
                End - Wanted[W].FirstRank, Out + Wanted[W].FirstRank);
  }
}

} // namespace ensemble_detail

// The k-th smallest of Values for each k of Ranks (from 1, ascending, none past Values.size()),
// exactly as sorting would find it, into Out. NaN counts as greater than every number. Values'
// order is lost, and Scratch, as long as Values, is written on the way.
template <class T>
void SelectRanks(std::span<T> Values, std::span<T> Scratch, std::span<const std::size_t> Ranks,
                 std::span<T> Out) {
  // The selection keeps its ranks on the stack; for more than a few, sorting costs no more.
  if (Ranks.size() > 64) {
    std::sort(Values.begin(), Values.end(),
              [](T A, T B) { return ensemble_detail::OrderKey(A) < ensemble_detail::OrderKey(B); });
    for (std::size_t R = 0; R < Ranks.size(); ++R)
      Out[R] = Values[Ranks[R] - 1];
    return;
  }
  ensemble_detail::SelectRanks(Values.data(), Scratch.data(), Values.size(), Ranks.data(),
                               Ranks.size(), Out.data());
}

// The p-th percentile by nearest rank. Values must not be empty; their order is lost.
template <class T> T NearestRankPercentile(std::span<T> Values, int Percent) {
  const std::size_t Rank = NearestRank(Percent, Values.size());
  std::vector<T> Scratch(Values.size());
  T Value{};
  SelectRanks<T>(Values, Scratch, std::span<const std::size_t>(&Rank, 1), std::span<T>(&Value, 1));
  return Value;
}

// ---- the ensemble ----

inline constexpr std::int64_t MaxEnsembleSeed = 4294967295;

enum class TEnsembleKind { Sampled, Table };

// A table ensemble's members, each a named series. Members that all have the same years, as
// a table's columns do, are kept year by year (a year's values side by side, as the fan chart
// and the reading want them); otherwise member after member.
class TTableMembers {
public:
  TTableMembers() = default;
  // The members of a table as it was read: its column names, every member on its years. The
  // values are taken over, not copied.
  static TTableMembers FromCsv(TCsvEnsemble&& Table);
  // Members with points of their own, as a file lists them; Names and Series as long.
  static TTableMembers FromSeries(std::vector<std::string> Names,
                                  const std::vector<TSeriesPoints>& Series);

  int Count() const { return static_cast<int>(FNames.size()); }
  const std::string& Name(int Member) const { return FNames[static_cast<std::size_t>(Member)]; }
  TSeriesView Series(int Member) const;
  // Whether every member has the same years.
  bool SameYears() const { return FStarts.empty(); }
  // The same members with the same names and points, however they came.
  bool operator==(const TTableMembers&) const = default;

private:
  std::vector<std::string> FNames;
  // With the same years: the years once, and year R's values from FValues[R × Count()] in
  // member order. Otherwise member M's points are FYears and FValues from FStarts[M] up to
  // FStarts[M + 1].
  std::vector<int> FYears;
  std::vector<double> FValues;
  std::vector<std::size_t> FStarts;
};

// An ensemble as a project holds it: a sampled one by its definition only, a table one with
// its members.
struct TEnsemble {
  std::string Name;
  TEnsembleKind Kind = TEnsembleKind::Sampled;
  // Sampled: the base scenario's 0-based index (a curve whose X0 differs from its X1), the
  // number of members, the seed and the ranges of the members' start value, end value and bend.
  int Base = 0;
  int Size = 1;
  std::uint32_t Seed = 0;
  TRange Y0, Y1, Lambda;
  // Table: the members as read.
  TTableMembers Members;

  int MemberCount() const { return Kind == TEnsembleKind::Sampled ? Size : Members.Count(); }
  bool operator==(const TEnsemble&) const = default;
};

// "Future M + 1" for a sampled member, the name read for a table's.
std::string MemberName(const TEnsemble& Ensemble, int Member);

// The members' pressures, computed when asked. A sampled ensemble's members are drawn here,
// curves from BaseX0 to BaseX1 (the base scenario's); a table ensemble's are read where they
// are, so the ensemble must outlive this.
class TEnsembleMembers {
public:
  TEnsembleMembers(const TEnsemble& Ensemble, double BaseX0, double BaseX1);

  int Count() const { return FCount; }
  double Pressure(int Member, int Year) const;
  // Every member's pressure in Years years from FirstYear: those of FirstYear + J in member
  // order from Out[J × Count()]. Hints keeps the table's places for the next call; pass the
  // same vector as the years go on.
  void PressuresInYears(int FirstYear, int Years, std::span<double> Out,
                        std::vector<std::size_t>& Hints) const;
  // A sampled ensemble's drawn values; empty for a table.
  const TSampledParameters& Parameters() const { return FParameters; }

private:
  int FCount = 0;
  double FX0 = 0;
  double FX1 = 0;
  TSampledParameters FParameters;
  const TTableMembers* FTable = nullptr;
};

// The fan chart's bands in one year: the least and greatest pressure and the 10th, 25th,
// 50th, 75th and 90th percentiles by nearest rank.
struct TFanBand {
  int Year = 0;
  double Min = 0, P10 = 0, P25 = 0, P50 = 0, P75 = 0, P90 = 0, Max = 0;
};

// The bands of every year from FirstYear to LastYear, a year at a time (memory of one
// pressure per member); none without members.
std::vector<TFanBand> FanChartBands(const TEnsembleMembers& Members, int FirstYear, int LastYear);
