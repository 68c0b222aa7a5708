// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Series.h"
#include "formats/CsvTable.h"

#include <algorithm>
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
// in whole numbers. Percent 0 gives the least, 100 the greatest.
inline std::size_t NearestRank(int Percent, std::size_t N) {
  const auto Product = static_cast<std::uint64_t>(Percent) * N;
  return std::max<std::size_t>(1, static_cast<std::size_t>((Product + 99) / 100));
}

namespace ensemble_detail {

template <class T>
void SelectRanks(T* First, T* Last, T* Base, const std::size_t* Ranks, std::size_t Count) {
  if (Count == 0)
    return;
  // The middle rank first: the others then look only at their side of it.
  const std::size_t Middle = Count / 2;
  T* Nth = Base + (Ranks[Middle] - 1);
  std::nth_element(First, Nth, Last);
  std::size_t Left = Middle;
  while (Left > 0 && Ranks[Left - 1] == Ranks[Middle])
    --Left;
  std::size_t Right = Middle + 1;
  while (Right < Count && Ranks[Right] == Ranks[Middle])
    ++Right;
  SelectRanks(First, Nth, Base, Ranks, Left);
  SelectRanks(Nth + 1, Last, Base, Ranks + Right, Count - Right);
}

} // namespace ensemble_detail

// Reorders Values so that for each rank k (from 1, ascending) Values[k - 1] holds the k-th
// smallest value, exactly as sorting would. NaN counts as greater than every number.
template <class T> void SelectRanks(std::span<T> Values, std::span<const std::size_t> Ranks) {
  T* const First = Values.data();
  T* Last = First + Values.size();
  if constexpr (std::is_floating_point_v<T>)
    Last = std::partition(First, Last, [](T V) { return !std::isnan(V); });
  // Ranks past the numbers fall on NaN, where the partition put them.
  const auto Within = static_cast<std::size_t>(Last - First);
  const std::size_t Count = static_cast<std::size_t>(
      std::upper_bound(Ranks.begin(), Ranks.end(), Within) - Ranks.begin());
  ensemble_detail::SelectRanks(First, Last, First, Ranks.data(), Count);
}

// The p-th percentile by nearest rank, Values reordered on the way. Values must not be empty.
template <class T> T NearestRankPercentile(std::span<T> Values, int Percent) {
  const std::size_t Rank = NearestRank(Percent, Values.size());
  SelectRanks(Values, std::span<const std::size_t>(&Rank, 1));
  return Values[Rank - 1];
}

// ---- the ensemble ----

inline constexpr std::int64_t MaxEnsembleSeed = 4294967295;

enum class TEnsembleKind { Sampled, Table };

// A table ensemble's members, each a named series, stored one after another.
class TTableMembers {
public:
  // The members of a table as it was read: its column names, every member on its years.
  static TTableMembers FromCsv(const TCsvEnsemble& Table);

  int Count() const { return static_cast<int>(FNames.size()); }
  const std::string& Name(int Member) const { return FNames[static_cast<std::size_t>(Member)]; }
  TSeriesView Series(int Member) const;
  void Append(std::string Name, TSeriesView Series);
  bool operator==(const TTableMembers&) const = default;

private:
  std::vector<std::string> FNames;
  // Member M's points are FYears and FValues from FStarts[M] up to FStarts[M + 1].
  std::vector<std::size_t> FStarts{0};
  std::vector<int> FYears;
  std::vector<double> FValues;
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
  // Every member's pressure in Year, in member order, into Out (Count() values). Hints keeps
  // each table member's place for the next year; pass the same vector year after year.
  void PressuresInYear(int Year, std::span<double> Out, std::vector<std::size_t>& Hints) const;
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
