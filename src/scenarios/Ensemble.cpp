// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ensemble.h"

#include "curves/PressureCurve.h"

#include <numeric>
#include <utility>

bool IsValidRange(TRange Range) {
  return std::isfinite(Range.Min) && std::isfinite(Range.Max) && Range.Min <= Range.Max;
}

bool IsValidLambdaRange(TRange Range) {
  return IsValidRange(Range) && Range.Min > -1;
}

namespace {

void SampleOne(TSplitMix64& Generator, int N, TRange Range, std::vector<std::uint32_t>& Perm,
               std::vector<double>& Out) {
  std::iota(Perm.begin(), Perm.end(), 0u);
  for (std::size_t I = Perm.size() - 1; I >= 1; --I) {
    const std::size_t J = static_cast<std::size_t>(Generator.Next() % (I + 1));
    std::swap(Perm[I], Perm[J]);
  }
  const double Width = Range.Max - Range.Min;
  Out.resize(Perm.size());
  for (std::size_t M = 0; M < Perm.size(); ++M) {
    // In the order given, one rounding per step.
    const double Stratum = Perm[M] + Generator.Uniform();
    const double Share = Stratum / N;
    const double Offset = Width * Share;
    Out[M] = Range.Min + Offset;
  }
}

} // namespace

TSampledParameters SampleLatinHypercube(std::uint64_t Seed, int N, TRange Y0, TRange Y1,
                                        TRange Lambda) {
  TSampledParameters Sampled;
  if (N < 1)
    return Sampled;
  TSplitMix64 Generator(Seed);
  std::vector<std::uint32_t> Perm(static_cast<std::size_t>(N));
  SampleOne(Generator, N, Y0, Perm, Sampled.Y0);
  SampleOne(Generator, N, Y1, Perm, Sampled.Y1);
  SampleOne(Generator, N, Lambda, Perm, Sampled.Lambda);
  return Sampled;
}

// ---- TTableMembers ----

TTableMembers TTableMembers::FromCsv(const TCsvEnsemble& Table) {
  TTableMembers Members;
  const std::size_t N = Table.MemberCount();
  const std::size_t Rows = Table.Years.size();
  Members.FNames = Table.Names;
  Members.FStarts.resize(N + 1);
  for (std::size_t M = 0; M <= N; ++M)
    Members.FStarts[M] = M * Rows;
  Members.FYears.resize(N * Rows);
  Members.FValues.resize(N * Rows);
  for (std::size_t M = 0; M < N; ++M)
    std::copy(Table.Years.begin(), Table.Years.end(), Members.FYears.begin() + M * Rows);
  // The table runs year by year: turned around a block of members at a time, so that each
  // row's values are read a cache line at once and each member is written in order.
  constexpr std::size_t Block = 16;
  const double* const Source = Table.Values.data();
  double* const Target = Members.FValues.data();
  for (std::size_t First = 0; First < N; First += Block) {
    const std::size_t Last = std::min(First + Block, N);
    for (std::size_t R = 0; R < Rows; ++R)
      for (std::size_t M = First; M < Last; ++M)
        Target[M * Rows + R] = Source[R * N + M];
  }
  return Members;
}

TSeriesView TTableMembers::Series(int Member) const {
  const std::size_t Begin = FStarts[static_cast<std::size_t>(Member)];
  const std::size_t Size = FStarts[static_cast<std::size_t>(Member) + 1] - Begin;
  return {std::span<const int>(FYears).subspan(Begin, Size),
          std::span<const double>(FValues).subspan(Begin, Size)};
}

void TTableMembers::Append(std::string Name, TSeriesView Series) {
  FNames.push_back(std::move(Name));
  FYears.insert(FYears.end(), Series.Years.begin(), Series.Years.end());
  FValues.insert(FValues.end(), Series.Values.begin(), Series.Values.end());
  FStarts.push_back(FYears.size());
}

std::string MemberName(const TEnsemble& Ensemble, int Member) {
  return Ensemble.Kind == TEnsembleKind::Sampled ? DefaultMemberName(Member + 1)
                                                 : Ensemble.Members.Name(Member);
}

// ---- TEnsembleMembers ----

TEnsembleMembers::TEnsembleMembers(const TEnsemble& Ensemble, double BaseX0, double BaseX1)
    : FX0(BaseX0), FX1(BaseX1) {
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
  if (FTable)
    return SeriesValue(FTable->Series(Member), Year);
  const auto M = static_cast<std::size_t>(Member);
  return PressureCurveValue(FX0, FParameters.Y0[M], FX1, FParameters.Y1[M], FParameters.Lambda[M],
                            Year);
}

void TEnsembleMembers::PressuresInYear(int Year, std::span<double> Out,
                                       std::vector<std::size_t>& Hints) const {
  const auto N = static_cast<std::size_t>(FCount);
  if (FTable) {
    Hints.resize(N);
    for (std::size_t M = 0; M < N; ++M)
      Out[M] = SeriesValue(FTable->Series(static_cast<int>(M)), Year, Hints[M]);
    return;
  }
  const double* const Y0 = FParameters.Y0.data();
  const double* const Y1 = FParameters.Y1.data();
  const double* const Lambda = FParameters.Lambda.data();
  for (std::size_t M = 0; M < N; ++M)
    Out[M] = PressureCurveValue(FX0, Y0[M], FX1, Y1[M], Lambda[M], Year);
}

std::vector<TFanBand> FanChartBands(const TEnsembleMembers& Members, int FirstYear, int LastYear) {
  std::vector<TFanBand> Bands;
  const auto N = static_cast<std::size_t>(Members.Count());
  if (N == 0 || LastYear < FirstYear)
    return Bands;
  Bands.reserve(static_cast<std::size_t>(LastYear - FirstYear) + 1);
  const std::size_t Ranks[] = {NearestRank(0, N),  NearestRank(10, N), NearestRank(25, N),
                               NearestRank(50, N), NearestRank(75, N), NearestRank(90, N),
                               NearestRank(100, N)};
  std::vector<double> Pressures(N);
  std::vector<std::size_t> Hints;
  for (int Year = FirstYear; Year <= LastYear; ++Year) {
    Members.PressuresInYear(Year, Pressures, Hints);
    SelectRanks<double>(Pressures, Ranks);
    auto At = [&](int K) { return Pressures[Ranks[K] - 1]; };
    Bands.push_back({Year, At(0), At(1), At(2), At(3), At(4), At(5), At(6)});
  }
  return Bands;
}
