// SPDX-License-Identifier: GPL-3.0-or-later
#include "curves/Function.h"
#include "scenarios/Ensemble.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Parses Text into a table. A parse error becomes a non-fatal test failure carrying CsvErrorText,
// and the table built so far is still returned, so the calling test keeps running.
TCsvEnsemble Csv(std::string_view Text) {
  TCsvEnsemble Table;
  TCsvError Error;
  if (!ReadCsvEnsemble(Text, Table, Error))
    ADD_FAILURE() << CsvErrorText(Error);
  return Table;
}

// Wraps a parsed CSV as an ensemble of the Table kind, with its members taken column by column
// from the table.
TEnsemble TableEnsemble(std::string_view Text) {
  TEnsemble Ensemble;
  Ensemble.Kind = TEnsembleKind::Table;
  Ensemble.Members = TTableMembers::FromCsv(Csv(Text));
  return Ensemble;
}

// Fills only the sampling fields: member count, seed and the three parameter ranges. Kind keeps
// its default value.
TEnsemble Sampled(int Size, std::uint32_t Seed, TRange Y0, TRange Y1, TRange Lambda) {
  TEnsemble Ensemble;
  Ensemble.Size = Size;
  Ensemble.Seed = Seed;
  Ensemble.Y0 = Y0;
  Ensemble.Y1 = Y1;
  Ensemble.Lambda = Lambda;
  return Ensemble;
}

} // namespace

// Pins the first four raw outputs for seed 0 exactly, so any change to the generator's step or
// mixing shows up here first.
TEST(Ensemble, SplitMix64FirstOutputsFromSeedZero) {
  TSplitMix64 Generator(0);
  EXPECT_EQ(Generator.Next(), 0xE220A8397B1DCDAFu);
  EXPECT_EQ(Generator.Next(), 0x6E789E6AA1B965F4u);
  EXPECT_EQ(Generator.Next(), 0x06C45D188009454Fu);
  EXPECT_EQ(Generator.Next(), 0xF88BB8A8724C81ECu);
  // The top 53 bits of the same outputs, scaled by 2^-53.
  TSplitMix64 Uniform(0);
  EXPECT_EQ(Uniform.Uniform(), 0.8833108082136426);
  EXPECT_EQ(Uniform.Uniform(), 0.43152799704850997);
  EXPECT_EQ(Uniform.Uniform(), 0.026433771592597743);
}

TEST(Ensemble, LatinHypercubeOfThreeMembersFillsEachStratumOnce) {
  const TRange Y0{100, 400}, Y1{1000, 1600}, Lambda{-0.5, 2};
  // The arguments are seed, member count, then the Y0, Y1 and Lambda ranges.
  const TSampledParameters P = SampleLatinHypercube(42, 3, Y0, Y1, Lambda);
  // Seed 42: the shuffles give the strata {0, 2, 1}, {2, 1, 0} and {1, 0, 2}.
  const struct {
    const std::vector<double>& Values;
    TRange Range;
    int Strata[3];
    double Expected[3];
  } Cases[] = {
      {P.Y0, Y0, {0, 2, 1}, {127.86011302551387, 334.41907165236375, 203.80301685402463}},
      {P.Y1, Y1, {2, 1, 0}, {1560.1263753427006, 1267.986207783404, 1123.696413271227}},
      {P.Lambda, Lambda, {1, 0, 2}, {0.761163430268458, -0.06665558366396657, 1.7209661756664176}},
  };
  for (const auto& C : Cases) {
    ASSERT_EQ(C.Values.size(), 3u);
    const double Width = C.Range.Max - C.Range.Min;
    for (int M = 0; M < 3; ++M) {
      EXPECT_EQ(C.Values[M], C.Expected[M]) << M;
      // Stratum s spans [Min + Width·s/3, Min + Width·(s+1)/3). For Lambda (width 2.5), stratum 1
      // is [0.333, 1.167), which holds 0.761.
      EXPECT_GE(C.Values[M], C.Range.Min + Width * C.Strata[M] / 3) << M;
      EXPECT_LT(C.Values[M], C.Range.Min + Width * (C.Strata[M] + 1) / 3) << M;
    }
  }
}

// A zero-width range gives its minimum to every member but still consumes its random draws, so the
// parameters sampled after it keep the values they would otherwise have.
TEST(Ensemble, MinEqualToMaxStillTakesItsDraws) {
  const TSampledParameters Flat = SampleLatinHypercube(42, 3, {7, 7}, {1000, 1600}, {0, 0});
  EXPECT_EQ(Flat.Y0, (std::vector<double>{7, 7, 7}));
  EXPECT_EQ(Flat.Lambda, (std::vector<double>{0, 0, 0}));
  // Y1 comes out as it does after a Y0 of some width: the same draws went before it.
  const TSampledParameters Wide = SampleLatinHypercube(42, 3, {100, 400}, {1000, 1600}, {0, 0});
  EXPECT_EQ(Flat.Y1, Wide.Y1);
  // These are the Y1 values of the three-member test, whose Lambda range was also wider, so
  // Lambda's width has no effect on Y1 either.
  EXPECT_EQ(Flat.Y1,
            (std::vector<double>{1560.1263753427006, 1267.986207783404, 1123.696413271227}));

  // With one member the single stratum is the whole range, so Y0 may be anywhere in [5, 6) while
  // the flat Y1 is exactly 5.
  const TSampledParameters One = SampleLatinHypercube(1, 1, {5, 6}, {5, 5}, {1, 2});
  EXPECT_GE(One.Y0[0], 5);
  EXPECT_LT(One.Y0[0], 6);
  EXPECT_EQ(One.Y1[0], 5);
  // Zero members with default ranges yield empty vectors.
  EXPECT_TRUE(SampleLatinHypercube(1, 0, {}, {}, {}).Y0.empty());
}

// With 1000 members each stratum is one thousandth of its range. For Y0 (width 8) the 501st
// smallest value must lie in [1.0, 1.008). The seed is the largest std::uint32_t.
TEST(Ensemble, LargerSampleHasOneMemberPerStratum) {
  const int N = 1000;
  const TRange Y0{-3, 5}, Y1{0, 1}, Lambda{-0.9, 9};
  const TSampledParameters P = SampleLatinHypercube(4294967295u, N, Y0, Y1, Lambda);
  const struct {
    const std::vector<double>& Values;
    TRange Range;
  } Cases[] = {{P.Y0, Y0}, {P.Y1, Y1}, {P.Lambda, Lambda}};
  for (const auto& C : Cases) {
    ASSERT_EQ(C.Values.size(), std::size_t{N});
    // Sorted, the k-th value lies in the k-th stratum (give or take a rounding at its border).
    std::vector<double> Sorted = C.Values;
    std::sort(Sorted.begin(), Sorted.end());
    const double Width = C.Range.Max - C.Range.Min;
    for (int K = 0; K < N; ++K) {
      EXPECT_GE(Sorted[K], C.Range.Min + Width * K / N - 1e-12) << K;
      EXPECT_LT(Sorted[K], C.Range.Min + Width * (K + 1) / N + 1e-12) << K;
    }
  }
}

// A range passes when Min ≤ Max, so a single point counts; a NaN or infinite end, as in these
// cases, fails. A Lambda range must also keep Min above -1: -0.99 passes and -1 fails.
TEST(Ensemble, RangesAreValid) {
  EXPECT_TRUE(IsValidRange({1, 2}));
  EXPECT_TRUE(IsValidRange({2, 2}));
  EXPECT_FALSE(IsValidRange({2, 1}));
  EXPECT_FALSE(IsValidRange({NAN, 1}));
  EXPECT_FALSE(IsValidRange({0, INFINITY}));
  EXPECT_TRUE(IsValidLambdaRange({-0.99, 0}));
  EXPECT_FALSE(IsValidLambdaRange({-1, 0}));
  EXPECT_FALSE(IsValidLambdaRange({0, -0.5}));
}

// NearestRank gives the 1-based rank ceil(Percent·N/100), raised to at least 1 so that 0 percent
// picks the smallest value. The large cases check that 90 percent of 100001, which is 90000.9,
// comes out as 90001 and not a rank off through floating-point error.
TEST(Ensemble, NearestRank) {
  const struct {
    std::size_t N;
    int Percent;
    std::size_t Rank;
  } Cases[] = {
      {1, 0, 1},
      {1, 10, 1},
      {1, 50, 1},
      {1, 100, 1},
      // N = 10: ceil(1), ceil(2.5), ceil(5), ceil(7.5), ceil(9)
      {10, 0, 1},
      {10, 10, 1},
      {10, 25, 3},
      {10, 50, 5},
      {10, 75, 8},
      {10, 90, 9},
      {10, 100, 10},
      // N = 11: ceil(1.1), ceil(2.75), ceil(5.5), ceil(8.25), ceil(9.9)
      {11, 0, 1},
      {11, 10, 2},
      {11, 25, 3},
      {11, 50, 6},
      {11, 75, 9},
      {11, 90, 10},
      {11, 100, 11},
      {100000, 90, 90000},
      {100001, 90, 90001},
  };
  // Note the argument order: percent first, then the count.
  for (const auto& C : Cases)
    EXPECT_EQ(NearestRank(C.Percent, C.N), C.Rank) << C.N << " " << C.Percent;
}

// NearestRankPercentile returns the value whose 1-based ascending rank is NearestRank(Percent,
// size), so a single value answers every percentile.
TEST(Ensemble, NearestRankPercentileIsTheKthSmallest) {
  std::vector<double> One{4.5};
  for (const int P : {0, 10, 50, 90, 100})
    EXPECT_EQ(NearestRankPercentile<double>(One, P), 4.5);

  std::mt19937 Random(8);
  std::vector<double> Ten{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  std::vector<double> Eleven{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const struct {
    std::vector<double>* Values;
    int Percent;
    double Expected;
  } Cases[] = {
      {&Ten, 10, 10},   {&Ten, 25, 30},    {&Ten, 50, 50},     {&Ten, 75, 80},
      {&Ten, 90, 90},   {&Eleven, 10, 2},  {&Eleven, 25, 3},   {&Eleven, 50, 6},
      {&Eleven, 75, 9}, {&Eleven, 90, 10}, {&Eleven, 100, 11},
  };
  for (const auto& C : Cases) {
    // Each list is shuffled in place before its call, so a correct answer can't come from the
    // input already being sorted; the expected value depends only on which numbers are present.
    std::shuffle(C.Values->begin(), C.Values->end(), Random);
    EXPECT_EQ(NearestRankPercentile<double>(*C.Values, C.Percent), C.Expected) << C.Percent;
  }

  // Tipping years where "holds" is later than every year.
  std::vector<int> Years{2050, INT_MAX, 2030, 2040};
  // Four values give ranks 2, 3 and 4 for 50, 75 and 100 percent. In the order 2030, 2040, 2050,
  // INT_MAX, these pick 2040, 2050 and INT_MAX.
  EXPECT_EQ(NearestRankPercentile<int>(Years, 50), 2040);
  EXPECT_EQ(NearestRankPercentile<int>(Years, 75), 2050);
  EXPECT_EQ(NearestRankPercentile<int>(Years, 100), INT_MAX);

  // NaN counts as greater than every number.
  std::vector<double> WithNaN{3, NAN, 1, 2};
  // In the order 1, 2, 3, NaN, ranks 2 and 3 give 2 and 3. Rank 4 lands on the NaN, which
  // EXPECT_EQ can't match, hence isnan.
  EXPECT_EQ(NearestRankPercentile<double>(WithNaN, 50), 2);
  EXPECT_EQ(NearestRankPercentile<double>(WithNaN, 75), 3);
  EXPECT_TRUE(std::isnan(NearestRankPercentile<double>(WithNaN, 100)));
}

namespace {

// Values of many kinds: narrow and wide, with outliers, repeats, zeros of both signs,
// infinities and NaN, where bucketing by the top bits of a range goes wrong first.
std::vector<double> MixedValues(std::mt19937& Random, std::size_t N) {
  std::vector<double> Values(N);
  // One kind is chosen per call, so every value in a vector follows the same recipe. Kind 0 gives
  // integers below 50 with many repeats. Kind 1 gives a band in [2000, 2001) in millionths. Kind 2
  // gives mostly 1000 to 1006 with rare 1e300 and -1e-300. Kind 3 gives NaN, infinities and signed
  // zeros. Kind 4 gives integers -500 to 499 scaled by 2^-100 to 2^99. Any other kind gives all
  // 3.5.
  const int Kind = static_cast<int>(Random() % 6);
  for (double& V : Values) {
    // Pick is drawn for every element, although only kinds 2 and 3 read it.
    const auto Pick = Random() % 100;
    switch (Kind) {
    case 0:
      V = static_cast<double>(Random() % 50);
      break;
    case 1:
      V = 2000 + static_cast<double>(Random() % 1000000) * 1e-6;
      break;
    case 2:
      V = Pick == 0 ? 1e300 : Pick == 1 ? -1e-300 : 1000 + static_cast<double>(Random() % 7);
      break;
    case 3:
      // Pick 0–2 gives NaN, 3–5 gives -inf, 6–8 gives +inf, 9–49 gives -0.0 and 50–99 gives +0.0.
      V = Pick < 3 ? NAN : Pick < 6 ? -INFINITY : Pick < 9 ? INFINITY : Pick < 50 ? -0.0 : 0.0;
      break;
    case 4:
      V = std::ldexp(static_cast<double>(Random() % 1000) - 500,
                     static_cast<int>(Random() % 200) - 100);
      break;
    default:
      V = 3.5;
      break;
    }
  }
  return Values;
}

// Orders like < but puts NaN after every other value and treats NaNs as equal to each other. That
// is a strict weak order std::sort can use on data holding NaN. Under it, -0.0 and 0.0 stay
// equivalent.
bool Before(double A, double B) {
  return A < B || (std::isnan(B) && !std::isnan(A));
}

} // namespace

// Checks SelectRanks against a full sort on 600 vectors, alternating sizes up to 100 with sizes up
// to 20000.
TEST(Ensemble, SelectRanksAgreesWithSorting) {
  std::mt19937 Random(9);
  for (int Round = 0; Round < 600; ++Round) {
    const std::size_t N = 1 + Random() % (Round % 2 ? 100 : 20000);
    std::vector<double> Values = MixedValues(Random, N), Scratch(N);
    std::vector<std::size_t> Ranks;
    // Nine percentiles give the ranks. For small N several coincide (N = 1 gives rank 1 nine
    // times), so repeated ranks get exercised.
    for (const int P : {0, 1, 10, 25, 50, 75, 90, 99, 100})
      Ranks.push_back(NearestRank(P, N));
    std::vector<double> Sorted = Values;
    std::sort(Sorted.begin(), Sorted.end(), Before);
    std::vector<double> Out(Ranks.size());
    // Scratch has the same length as Values, and Out receives one result per entry of Ranks, in
    // the same order.
    SelectRanks<double>(Values, Scratch, Ranks, Out);
    for (std::size_t R = 0; R < Ranks.size(); ++R) {
      // Ranks are 1-based, hence the minus one.
      const double Expected = Sorted[Ranks[R] - 1];
      // NaN never equals itself, so a NaN expectation is checked with isnan.
      if (std::isnan(Expected))
        EXPECT_TRUE(std::isnan(Out[R])) << N << " " << Ranks[R];
      else
        EXPECT_EQ(Out[R], Expected) << N << " " << Ranks[R];
    }
  }
}

// The same check on whole numbers that include both extremes. About one value in ten is INT_MAX,
// about one in ten of the rest is INT_MIN, and the remainder repeat heavily in 2000..2119.
TEST(Ensemble, SelectRanksOfWholeNumbersAndOfManyRanks) {
  std::mt19937 Random(10);
  for (int Round = 0; Round < 200; ++Round) {
    const std::size_t N = 1 + Random() % 5000;
    std::vector<int> Values(N), Scratch(N);
    for (int& V : Values)
      V = Random() % 10 == 0   ? INT_MAX
          : Random() % 10 == 0 ? INT_MIN
                               : 2000 + static_cast<int>(Random() % 120);
    std::vector<std::size_t> Ranks;
    // Past 64 ranks the values are sorted instead.
    for (std::size_t K = 1; K <= N; K += 1 + N / (Round % 2 ? 100 : 10))
      Ranks.push_back(K);
    std::vector<int> Sorted = Values;
    std::sort(Sorted.begin(), Sorted.end());
    std::vector<int> Out(Ranks.size());
    SelectRanks<int>(Values, Scratch, Ranks, Out);
    for (std::size_t R = 0; R < Ranks.size(); ++R)
      EXPECT_EQ(Out[R], Sorted[Ranks[R] - 1]) << N << " " << Ranks[R];
  }
}

// Builds a CSV with a Year column and 37 member columns. Each cell holds Year·100 + member, so m5
// in 2040 is 204005 and every value names both its row and its column.
TEST(Ensemble, TableMembersKeepEachColumnAsASeries) {
  std::string Text = "Year";
  for (int M = 0; M < 37; ++M)
    Text += ",m" + std::to_string(M);
  const std::vector<int> Years{2020, 2030, 2040, 2070, 2100};
  for (int Year : Years) {
    Text += "\n" + std::to_string(Year);
    for (int M = 0; M < 37; ++M)
      Text += "," + std::to_string(Year * 100 + M);
  }
  const TTableMembers Members = TTableMembers::FromCsv(Csv(Text));
  ASSERT_EQ(Members.Count(), 37);
  // All columns share the one Year column, so SameYears is true.
  EXPECT_TRUE(Members.SameYears());
  std::vector<std::string> Names;
  std::vector<TSeriesPoints> Points;
  for (int M = 0; M < 37; ++M) {
    EXPECT_EQ(Members.Name(M), "m" + std::to_string(M));
    const TSeriesView Series = Members.Series(M);
    ASSERT_EQ(Series.Size(), 5u);
    TSeriesPoints Expected;
    for (std::size_t R = 0; R < 5; ++R) {
      EXPECT_EQ(Series.Years[R], Years[R]);
      EXPECT_EQ(Series.Value(R), Years[R] * 100 + M);
      Expected.Years.push_back(Years[R]);
      Expected.Values.push_back(Years[R] * 100 + M);
    }
    Names.push_back(Members.Name(M));
    Points.push_back(Expected);
  }
  // The same members listed one by one, as a file gives them, are the same members.
  EXPECT_TRUE(TTableMembers::FromSeries(Names, Points) == Members);
  // Changing one value, member 5 in 2040, makes the members unequal, so equality compares values
  // and not only names and years.
  Points[5].Values[2] = 0;
  EXPECT_FALSE(TTableMembers::FromSeries(Names, Points) == Members);
}

// Members may carry their own years with different lengths, here two points and one, which makes
// SameYears false. An empty name is kept as given.
TEST(Ensemble, TableMembersWithYearsOfTheirOwn) {
  const TTableMembers Members =
      TTableMembers::FromSeries({"A", ""}, {{{2020, 2050}, {1, 2}}, {{2030}, {5}}});
  ASSERT_EQ(Members.Count(), 2);
  EXPECT_FALSE(Members.SameYears());
  EXPECT_EQ(Members.Name(1), "");
  ASSERT_EQ(Members.Series(0).Size(), 2u);
  EXPECT_EQ(Members.Series(0).Value(1), 2);
  ASSERT_EQ(Members.Series(1).Size(), 1u);
  EXPECT_EQ(Members.Series(1).Years[0], 2030);
  EXPECT_EQ(Members.Series(1).Value(0), 5);
  // No names and no series give members equal to a default-constructed TTableMembers.
  EXPECT_TRUE(TTableMembers::FromSeries({}, {}) == TTableMembers());
}

TEST(Ensemble, TablePressuresAreTheSameKeptEitherWay) {
  // The same random members, once on shared years and once each with a point more of its own
  // far away (which changes nothing between the shared years' ends).
  std::mt19937 Random(4);
  const std::vector<int> Years{2019, 2023, 2030, 2031, 2060, 2100};
  std::vector<std::string> Names;
  std::vector<TSeriesPoints> Shared, Own;
  for (int M = 0; M < 300; ++M) {
    TSeriesPoints P;
    P.Years = Years;
    for (std::size_t R = 0; R < Years.size(); ++R)
      P.Values.push_back(static_cast<double>(Random() % 100000) / 7);
    Names.push_back(std::to_string(M));
    Shared.push_back(P);
    // The extra year, 9000 + M, differs per member, so the years can't be shared. Repeating the
    // last value keeps that added segment flat, and the test expects equal pressures in 2101..2109
    // as well.
    P.Years.push_back(9000 + M);
    P.Values.push_back(P.Values.back());
    Own.push_back(P);
  }
  TEnsemble A, B;
  A.Kind = B.Kind = TEnsembleKind::Table;
  A.Members = TTableMembers::FromSeries(Names, Shared);
  B.Members = TTableMembers::FromSeries(Names, Own);
  ASSERT_TRUE(A.Members.SameYears());
  ASSERT_FALSE(B.Members.SameYears());
  // Table members get 0 and 0 for the two year arguments, which the sampled tests use as the base
  // curve's first and last year.
  const TEnsembleMembers OnShared(A, 0, 0), OnOwn(B, 0, 0);
  // Batch output is year-major: year J of the block for member M sits at J·300 + M.
  std::vector<double> X(4 * 300), Y(4 * 300);
  // Each hint vector stays with one members object and is passed again on every call.
  std::vector<std::size_t> HintsX, HintsY;
  // Blocks of four years from 2010 through 2109 reach before 2019, across the shared years and
  // past 2100.
  for (int First = 2010; First < 2110; First += 4) {
    OnShared.PressuresInYears(First, 4, X, HintsX);
    OnOwn.PressuresInYears(First, 4, Y, HintsY);
    for (int J = 0; J < 4; ++J)
      for (int M = 0; M < 300; ++M) {
        const double Expected = SeriesValue(Shared[M], First + J);
        EXPECT_EQ(X[J * 300 + M], Expected) << M << " " << First + J;
        EXPECT_EQ(Y[J * 300 + M], Expected) << M << " " << First + J;
        // The single-year lookup must agree with the batch for both kinds of storage.
        EXPECT_EQ(OnShared.Pressure(M, First + J), Expected);
        EXPECT_EQ(OnOwn.Pressure(M, First + J), Expected);
      }
  }
  // Fan bands over 2000..2120 must agree as well; only the 25th percentile is compared.
  const auto BandsA = FanChartBands(OnShared, 2000, 2120);
  const auto BandsB = FanChartBands(OnOwn, 2000, 2120);
  ASSERT_EQ(BandsA.size(), BandsB.size());
  for (std::size_t K = 0; K < BandsA.size(); ++K)
    EXPECT_EQ(BandsA[K].P25, BandsB[K].P25);
}

// Sampled members are named "Future" plus their 1-based index. A table column with an empty
// header, as after the trailing comma here, falls back to the same form, so member 1 becomes
// "Future 2".
TEST(Ensemble, MemberNames) {
  EXPECT_EQ(MemberName(Sampled(3, 0, {}, {}, {}), 0), "Future 1");
  EXPECT_EQ(MemberName(Sampled(3, 0, {}, {}, {}), 2), "Future 3");
  const TEnsemble Table = TableEnsemble("Year,Dry,\n2020,1,2\n");
  EXPECT_EQ(MemberName(Table, 0), "Dry");
  EXPECT_EQ(MemberName(Table, 1), "Future 2");
  EXPECT_EQ(Table.MemberCount(), 2);
}

// Each sampled member's pressure must equal, exactly, the curve through the base years 2019 and
// 2100 built from that member's Y0, Y1 and Lambda.
TEST(Ensemble, SampledMemberIsACurveFromTheBase) {
  const TEnsemble Ensemble = Sampled(50, 7, {600, 800}, {900, 1500}, {-0.5, 4});
  const TEnsembleMembers Members(Ensemble, 2019, 2100);
  ASSERT_EQ(Members.Count(), 50);
  const TSampledParameters& P = Members.Parameters();
  // The members' parameters come from SampleLatinHypercube with the ensemble's seed and size.
  EXPECT_EQ(P.Y0, SampleLatinHypercube(7, 50, {600, 800}, {900, 1500}, {-0.5, 4}).Y0);
  TSugenoComplementFunction Curve;
  Curve.SetX0(2019);
  Curve.SetX1(2100);
  std::vector<double> Years(3 * 50);
  std::vector<std::size_t> Hints;
  // Covers years before the base period, at its start, just inside it, in the middle, near its end
  // and well beyond it.
  for (int Y : {2000, 2019, 2020, 2063, 2098, 2150}) {
    // Writes three consecutive years from Y for all 50 members, year-major; each entry must equal
    // a single Pressure call.
    Members.PressuresInYears(Y, 3, Years, Hints);
    for (int M = 0; M < 50; ++M) {
      Curve.SetY0(P.Y0[M]);
      Curve.SetY1(P.Y1[M]);
      Curve.SetSeriesParam(P.Lambda[M]);
      EXPECT_EQ(Members.Pressure(M, Y), Curve.CalculateYValue(Y)) << M << " " << Y;
      for (int J = 0; J < 3; ++J)
        EXPECT_EQ(Years[J * 50 + M], Members.Pressure(M, Y + J)) << M << " " << Y + J;
    }
  }
}

TEST(Ensemble, FanChartBandsOfATable) {
  // Four members; N = 4 gives the ranks 1, 1, 1, 2, 3, 4, 4 for 0, 10, 25, 50, 75, 90, 100.
  const TEnsemble Ensemble = TableEnsemble("Year,A,B,C,D\n2020,4,1,3,2\n2030,40,10,30,20\n");
  const TEnsembleMembers Members(Ensemble, 0, 0);
  // One band per year from 2019 through 2035 inclusive, 17 in all; Bands[Year − 2019] holds that
  // year.
  const auto Bands = FanChartBands(Members, 2019, 2035);
  ASSERT_EQ(Bands.size(), 17u);
  const struct {
    int Year;
    double Min, P10, P25, P50, P75, P90, Max;
  } Cases[] = {
      {2019, 1, 1, 1, 2, 3, 4, 4},             // before the first year
      {2020, 1, 1, 1, 2, 3, 4, 4},             //
      {2025, 5.5, 5.5, 5.5, 11, 16.5, 22, 22}, // halfway: 1 + 9 / 2, 2 + 18 / 2, ...
      {2030, 10, 10, 10, 20, 30, 40, 40},      //
      {2035, 10, 10, 10, 20, 30, 40, 40},      // after the last
  };
  for (const auto& C : Cases) {
    const TFanBand& B = Bands[static_cast<std::size_t>(C.Year - 2019)];
    EXPECT_EQ(B.Year, C.Year);
    EXPECT_EQ(B.Min, C.Min) << C.Year;
    EXPECT_EQ(B.P10, C.P10) << C.Year;
    EXPECT_EQ(B.P25, C.P25) << C.Year;
    EXPECT_EQ(B.P50, C.P50) << C.Year;
    EXPECT_EQ(B.P75, C.P75) << C.Year;
    EXPECT_EQ(B.P90, C.P90) << C.Year;
    EXPECT_EQ(B.Max, C.Max) << C.Year;
  }
  // A last year before the first gives no bands.
  EXPECT_TRUE(FanChartBands(Members, 2030, 2029).empty());
}

TEST(Ensemble, FanChartBandsOfASampleAreItsSortedPressures) {
  const TEnsemble Ensemble = Sampled(101, 3, {600, 800}, {900, 1500}, {-0.5, 4});
  const TEnsembleMembers Members(Ensemble, 2019, 2100);
  const auto Bands = FanChartBands(Members, 2019, 2100);
  // One band per year from 2019 through 2100.
  ASSERT_EQ(Bands.size(), 82u);
  for (const TFanBand& B : Bands) {
    // The bands must come from the same per-member pressures that Pressure returns, taken in
    // sorted order.
    std::vector<double> Sorted;
    for (int M = 0; M < 101; ++M)
      Sorted.push_back(Members.Pressure(M, B.Year));
    std::sort(Sorted.begin(), Sorted.end());
    // N = 101: ranks 1, 11, 26, 51, 76, 91, 101.
    EXPECT_EQ(B.Min, Sorted[0]);
    EXPECT_EQ(B.P10, Sorted[10]);
    EXPECT_EQ(B.P25, Sorted[25]);
    EXPECT_EQ(B.P50, Sorted[50]);
    EXPECT_EQ(B.P75, Sorted[75]);
    EXPECT_EQ(B.P90, Sorted[90]);
    EXPECT_EQ(B.Max, Sorted[100]);
  }
}

TEST(Ensemble, FanChartCopesWithPressuresThatAreNoNumber) {
  // Past the base's years a bend can divide by zero: 1 + (-0.5) × 2 = 0 in 2002, where a flat
  // member gives 0 × infinity. Such a member counts above every number.
  const TEnsemble Ensemble = Sampled(3, 1, {5, 5}, {5, 5}, {-0.5, -0.5});
  const TEnsembleMembers Members(Ensemble, 2000, 2001);
  const auto Bands = FanChartBands(Members, 2001, 2002);
  // In 2001 every member is 5, so the top band is 5.
  EXPECT_EQ(Bands[0].Max, 5);
  // In 2002 every member is NaN, and since NaN sorts above numbers, even the lowest band is NaN.
  EXPECT_TRUE(std::isnan(Bands[1].Min));
}
