// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ensemble.h"

#include "curves/PressureCurve.h"

#include <numeric>
#include <utility>

// NaN and infinite bounds both fail isfinite. Min equal to Max passes, which gives a range of a
// single value, as SampledEnsembleOf makes.
bool IsValidRange(TRange Range) {
  return std::isfinite(Range.Min) && std::isfinite(Range.Max) && Range.Min <= Range.Max;
}

// Only Min is tested against -1; Max is then above -1 too, because IsValidRange already holds Min
// <= Max.
bool IsValidLambdaRange(TRange Range) {
  return IsValidRange(Range) && Range.Min > -1;
}

namespace {

// Draws one range's N values into Out. Perm is a buffer the caller reuses for all three ranges.
// Generator carries its state from one call to the next, so the order of the calls fixes which
// numbers each range gets.
void SampleOne(TSplitMix64& Generator, int N, TRange Range, std::vector<std::uint32_t>& Perm,
               std::vector<double>& Out) {
  // Perm is reset to 0..N-1 on every call, so the previous range's shuffle does not carry into
  // this one.
  std::iota(Perm.begin(), Perm.end(), 0u);
  // With N = 3, I = 2 takes J in 0..2, then I = 1 takes J in 0..1. With N = 1 the loop body never
  // runs and Perm stays {0}.
  for (std::size_t I = Perm.size() - 1; I >= 1; --I) {
    const std::size_t J = static_cast<std::size_t>(Generator.Next() % (I + 1));
    std::swap(Perm[I], Perm[J]);
  }
  // When Min equals Max, Width is 0 and every value is Min. The Uniform draws below still advance
  // the generator, so the later ranges get the same numbers either way.
  const double Width = Range.Max - Range.Min;
  Out.resize(Perm.size());
  for (std::size_t M = 0; M < Perm.size(); ++M) {
    // In the order given, one rounding per step.
    const double Stratum = Perm[M] + Generator.Uniform();
    // Example: N = 4, Perm[M] = 2 and Uniform() = 0.5 give a Stratum of 2.5 and a Share of 0.625.
    // With the range [10, 20] this yields 10 + 6.25 = 16.25, inside the third of the four strata.
    const double Share = Stratum / N;
    const double Offset = Width * Share;
    Out[M] = Range.Min + Offset;
  }
}

} // namespace

TSampledParameters SampleLatinHypercube(std::uint64_t Seed, int N, TRange Y0, TRange Y1,
                                        TRange Lambda) {
  // With N below 1, all three vectors come back empty, so a sampled ensemble of that size has no
  // members.
  TSampledParameters Sampled;
  if (N < 1)
    return Sampled;
  // A single generator feeds Y0, then Y1, then Lambda, so the same seed and N give the same
  // parameters.
  TSplitMix64 Generator(Seed);
  std::vector<std::uint32_t> Perm(static_cast<std::size_t>(N));
  SampleOne(Generator, N, Y0, Perm, Sampled.Y0);
  SampleOne(Generator, N, Y1, Perm, Sampled.Y1);
  SampleOne(Generator, N, Lambda, Perm, Sampled.Lambda);
  return Sampled;
}

// ---- TTableMembers ----

TTableMembers TTableMembers::FromCsv(TCsvEnsemble&& Table) {
  // FStarts stays empty, so SameYears() is true and the table's Values are taken as the
  // year-by-year layout.
  TTableMembers Members;
  Members.FNames = std::move(Table.Names);
  Members.FYears = std::move(Table.Years);
  Members.FValues = std::move(Table.Values);
  return Members;
}

TTableMembers TTableMembers::FromSeries(std::vector<std::string> Names,
                                        const std::vector<TSeriesPoints>& Series) {
  TTableMembers Members;
  Members.FNames = std::move(Names);
  const std::size_t N = Series.size();
  // Without series, only the names are kept. SameYears() is then true, with no years at all.
  if (N == 0)
    return Members;
  // Every series is compared with the first one's years. Only exact equality leads to the compact
  // shared layout.
  const bool Same = std::all_of(Series.begin(), Series.end(), [&](const TSeriesPoints& S) {
    return S.Years == Series.front().Years;
  });
  if (Same) {
    // Example of the transposition: with 2 members and 3 years, member 1's third value goes to
    // index 2 × 2 + 1 = 5.
    const std::size_t Rows = Series.front().Years.size();
    Members.FYears = Series.front().Years;
    Members.FValues.resize(Rows * N);
    for (std::size_t M = 0; M < N; ++M)
      for (std::size_t R = 0; R < Rows; ++R)
        Members.FValues[R * N + M] = Series[M].Values[R];
    return Members;
  }
  // FStarts gets a 0 and then one end per member, N + 1 entries in all. Year lengths of 3 and 5
  // give {0, 3, 8}. A non-empty FStarts is what makes SameYears() false.
  Members.FStarts.push_back(0);
  for (const TSeriesPoints& S : Series) {
    Members.FYears.insert(Members.FYears.end(), S.Years.begin(), S.Years.end());
    Members.FValues.insert(Members.FValues.end(), S.Values.begin(), S.Values.end());
    Members.FStarts.push_back(Members.FYears.size());
  }
  return Members;
}

// The third value is the gap between one member's values in consecutive years. It is Count() in
// the shared layout, where the member's first value sits at offset M, and 1 in the
// member-after-member layout.
TSeriesView TTableMembers::Series(int Member) const {
  const auto M = static_cast<std::size_t>(Member);
  if (SameYears())
    return {FYears, FValues.data() + M, FNames.size()};
  const std::size_t Begin = FStarts[M];
  return {std::span<const int>(FYears).subspan(Begin, FStarts[M + 1] - Begin),
          FValues.data() + Begin, 1};
}

std::string MemberName(const TEnsemble& Ensemble, int Member) {
  // Sampled members are named by DefaultMemberName from 1, so member 0 is passed as 1.
  return Ensemble.Kind == TEnsembleKind::Sampled ? DefaultMemberName(Member + 1)
                                                 : Ensemble.Members.Name(Member);
}

// ---- TEnsembleMembers ----

TEnsembleMembers::TEnsembleMembers(const TEnsemble& Ensemble, double BaseX0, double BaseX1)
    : FX0(BaseX0), FX1(BaseX1) {
  // A sampled ensemble is drawn once, here, and its count is the number actually drawn. A table
  // ensemble only keeps a pointer to Ensemble.Members, without copying it.
  if (Ensemble.Kind == TEnsembleKind::Sampled) {
    FParameters = SampleLatinHypercube(Ensemble.Seed, Ensemble.Size, Ensemble.Y0, Ensemble.Y1,
                                       Ensemble.Lambda);
    FCount = static_cast<int>(FParameters.Y0.size());
  } else {
    FTable = &Ensemble.Members;
    FCount = FTable->Count();
  }
}

double TEnsembleMembers::Pressure(int Member, int Year) const {
  // A table member is read from its own series by SeriesValue. A sampled member is computed from
  // the base scenario's X0 and X1 with its own drawn start value, end value and bend.
  if (FTable)
    return SeriesValue(FTable->Series(Member), Year);
  const auto M = static_cast<std::size_t>(Member);
  return PressureCurveValue(FX0, FParameters.Y0[M], FX1, FParameters.Y1[M], FParameters.Lambda[M],
                            Year);
}

void TEnsembleMembers::PressuresInYears(int FirstYear, int Years, std::span<double> Out,
                                        std::vector<std::size_t>& Hints) const {
  const auto N = static_cast<std::size_t>(FCount);
  if (FTable && FTable->SameYears()) {
    // One place in the shared years serves every member: a year takes a row of the table, or
    // the two rows around it.
    Hints.resize(1);
    for (int J = 0; J < Years; ++J) {
      const int Year = FirstYear + J;
      double* const Row = Out.data() + static_cast<std::size_t>(J) * N;
      // With no members, each row has zero width, so there is nothing to write.
      if (N == 0)
        continue;
      const TSeriesView First = FTable->Series(0);
      // A table without years gives NaN to every member in every year.
      if (First.Years.empty()) {
        std::fill(Row, Row + N, std::numeric_limits<double>::quiet_NaN());
        continue;
      }
      // Hints[0] is taken up from the previous call. Afterwards it is read as the row that Year
      // lies at or just after, and I + 1 as the row after it when the year falls between two rows.
      series_detail::FindPoint(First.Years, Year, Hints[0]);
      const std::size_t I = Hints[0];
      const double* const Before = First.Values + I * N;
      // A year that is one of the table's own gives its whole row unchanged.
      if (series_detail::AtPoint(First.Years, Year, I)) {
        std::copy(Before, Before + N, Row);
        continue;
      }
      const double* const After = Before + N;
      const int Y0 = First.Years[I], Y1 = First.Years[I + 1];
      for (std::size_t M = 0; M < N; ++M)
        Row[M] = series_detail::Interpolate(Year, Y0, Before[M], Y1, After[M]);
    }
    return;
  }
  if (FTable) {
    // Member by member, each walking its own points once; the years go to rows of Out.
    Hints.resize(N);
    for (std::size_t M = 0; M < N; ++M) {
      const TSeriesView Series = FTable->Series(static_cast<int>(M));
      for (int J = 0; J < Years; ++J)
        Out[static_cast<std::size_t>(J) * N + M] = SeriesValue(Series, FirstYear + J, Hints[M]);
    }
    return;
  }
  // A sampled ensemble has no stored points: each member's curve is evaluated afresh for each
  // year.
  const double* const Y0 = FParameters.Y0.data();
  const double* const Y1 = FParameters.Y1.data();
  const double* const Lambda = FParameters.Lambda.data();
  for (int J = 0; J < Years; ++J) {
    double* const Row = Out.data() + static_cast<std::size_t>(J) * N;
    for (std::size_t M = 0; M < N; ++M)
      Row[M] = PressureCurveValue(FX0, Y0[M], FX1, Y1[M], Lambda[M], FirstYear + J);
  }
}

std::vector<TFanBand> FanChartBands(const TEnsembleMembers& Members, int FirstYear, int LastYear) {
  std::vector<TFanBand> Bands;
  const auto N = static_cast<std::size_t>(Members.Count());
  // No members or LastYear before FirstYear gives no bands.
  if (N == 0 || LastYear < FirstYear)
    return Bands;
  Bands.reserve(static_cast<std::size_t>(LastYear - FirstYear) + 1);
  // The ranks are ascending, as SelectRanks needs. For N = 500 they are 1, 50, 125, 250, 375, 450
  // and 500.
  const std::size_t Ranks[] = {NearestRank(0, N),  NearestRank(10, N), NearestRank(25, N),
                               NearestRank(50, N), NearestRank(75, N), NearestRank(90, N),
                               NearestRank(100, N)};
  // A few years at a time: a table member's points are then read a cache line at once.
  constexpr int Block = 8;
  std::vector<double> Pressures(Block * N), Scratch(N);
  std::vector<std::size_t> Hints;
  // Example: 2000 to 2020 is 21 years, taken as blocks of 8, 8 and 5.
  for (int First = FirstYear; First <= LastYear; First += Block) {
    const int Years = std::min(Block, LastYear - First + 1);
    // Only the first Years × N entries of Pressures are filled. The rest of a short last block is
    // left from before and never read.
    Members.PressuresInYears(First, Years, Pressures, Hints);
    for (int J = 0; J < Years; ++J) {
      double Band[7];
      // Selecting reorders that year's row of Pressures, which does no harm because the next block
      // refills it.
      SelectRanks<double>(std::span(Pressures).subspan(static_cast<std::size_t>(J) * N, N), Scratch,
                          Ranks, Band);
      // Band follows the order of Ranks: least, P10, P25, P50, P75, P90, greatest.
      Bands.push_back({First + J, Band[0], Band[1], Band[2], Band[3], Band[4], Band[5], Band[6]});
    }
  }
  return Bands;
}
