// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarios/FanBands.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Only Size and Seed vary between tests, so two calls with equal arguments give ensembles whose
// bands can be compared value for value.
TEnsemble SampledEnsemble(int Size, std::uint32_t Seed) {
  TEnsemble Ensemble;
  Ensemble.Name = "Futures";
  Ensemble.Size = Size;
  Ensemble.Seed = Seed;
  Ensemble.Y0 = {600, 800};
  Ensemble.Y1 = {900, 1500};
  Ensemble.Lambda = {-0.5, 4};
  return Ensemble;
}

// The base stays 2019..2100 whatever the span, and FirstYear may come after LastYear, as a case
// below passes.
TFanBandsJob Job(TEnsemble Ensemble, int FirstYear, int LastYear) {
  TFanBandsJob Job;
  Job.Ensemble = std::move(Ensemble);
  Job.BaseX0 = 2019;
  Job.BaseX1 = 2100;
  Job.FirstYear = FirstYear;
  Job.LastYear = LastYear;
  return Job;
}

// Exact equality, not a tolerance: the block-wise and worker paths must give the very numbers
// FanChartBands gives. ASSERT_EQ on the sizes ends the helper before any index runs past Expected.
void ExpectSameBands(const std::vector<TFanBand>& Got, const std::vector<TFanBand>& Expected) {
  ASSERT_EQ(Got.size(), Expected.size());
  for (std::size_t I = 0; I < Got.size(); ++I) {
    const TFanBand &A = Got[I], &B = Expected[I];
    EXPECT_EQ(A.Year, B.Year);
    EXPECT_EQ(A.Min, B.Min) << A.Year;
    EXPECT_EQ(A.P10, B.P10) << A.Year;
    EXPECT_EQ(A.P25, B.P25) << A.Year;
    EXPECT_EQ(A.P50, B.P50) << A.Year;
    EXPECT_EQ(A.P75, B.P75) << A.Year;
    EXPECT_EQ(A.P90, B.P90) << A.Year;
    EXPECT_EQ(A.Max, B.Max) << A.Year;
  }
}

// What a worker delivered, waited for as the window waits: until the job it asked for last.
struct TDelivery {
  std::mutex Mutex;
  std::condition_variable Arrived;
  std::vector<std::uint64_t> Numbers;
  std::vector<TFanBand> Last;

  // Numbers keeps every delivery in arrival order and Last only the newest bands; notifying under
  // the lock wakes WaitFor, which then re-checks its predicate.
  TFanBandsWorker::TDone Done() {
    return [this](std::uint64_t Number, std::vector<TFanBand> Bands, const std::string& Failure) {
      EXPECT_EQ(Failure, "");
      std::lock_guard Lock(Mutex);
      Numbers.push_back(Number);
      Last = std::move(Bands);
      Arrived.notify_all();
    };
  }
  // Met only when the newest delivery carries Number, so overtaken jobs that never arrive do not
  // matter; false means two minutes passed without it.
  bool WaitFor(std::uint64_t Number) {
    std::unique_lock Lock(Mutex);
    return Arrived.wait_for(Lock, std::chrono::minutes(2),
                            [&] { return !Numbers.empty() && Numbers.back() == Number; });
  }
};

} // namespace

TEST(FanBands, TheJobOfAProject) {
  TPressureScenario Scenarios;
  Scenarios.AddDefaultScenario();
  Scenarios.Scenario(0).SetX0(2030);
  Scenarios.SetEnsemble(SampledEnsemble(10, 1));
  // BaseX0 follows the 2030 set just above, while the years stay 2019..2100.
  const TFanBandsJob Sampled = FanBandsJobOf(Scenarios);
  // The name moves no band.
  EXPECT_EQ(Sampled.Ensemble.Name, "");
  EXPECT_EQ(Sampled.Ensemble.Size, 10);
  EXPECT_EQ(Sampled.BaseX0, 2030);
  EXPECT_EQ(Sampled.BaseX1, 2100);
  EXPECT_EQ(Sampled.FirstYear, 2019);
  EXPECT_EQ(Sampled.LastYear, 2100);
  // A base that cannot be one draws on the unit interval, as the project's members do.
  Scenarios.ConvertToSeries(0);
  // Once the scenario is a series the base is 0..1, and the bands must equal those of the
  // project's own members.
  const TFanBandsJob Series = FanBandsJobOf(Scenarios);
  EXPECT_EQ(Series.BaseX0, 0);
  EXPECT_EQ(Series.BaseX1, 1);
  ExpectSameBands(FanChartBandsUnless(Series, [] { return false; }).value(),
                  FanChartBands(Scenarios.EnsembleMembers(), 2019, 2100));
}

TEST(FanBands, BlockByBlockGivesTheBandsOfTheWholeSpan) {
  TCsvEnsemble Table;
  TCsvError Error;
  // Three members with rows only for 2020, 2041 and 2090, so most years asked for have no row of
  // their own.
  ASSERT_TRUE(ReadCsvEnsemble("Year,A,B,C\n2020,1,5,3\n2041,9,2,4\n2090,0,7,7\n", Table, Error));
  TEnsemble FromTable;
  FromTable.Kind = TEnsembleKind::Table;
  FromTable.Members = TTableMembers::FromCsv(std::move(Table));
  // Spans shorter than a block, of one block and a bit, and not a whole number of blocks.
  for (const TEnsemble& Ensemble : {SampledEnsemble(37, 5), FromTable})
    for (const auto& [First, Last] :
         {std::pair{2019, 2019}, {2019, 2027}, {2019, 2100}, {2050, 2040}}) {
      // The 2050..2040 span runs backwards, and both paths must still agree there.
      const TFanBandsJob J = Job(Ensemble, First, Last);
      const TEnsembleMembers Members(J.Ensemble, J.BaseX0, J.BaseX1);
      ExpectSameBands(FanChartBandsUnless(J, [] { return false; }).value(),
                      FanChartBands(Members, First, Last));
    }
}

TEST(FanBands, AStopDropsTheBandsSoFar) {
  const TFanBandsJob J = Job(SampledEnsemble(20, 2), 2019, 2100);
  int Asked = 0;
  // The check counts its calls and says stop on the fourth: nothing comes back, and the next line
  // shows it is not asked again after that.
  EXPECT_FALSE(FanChartBandsUnless(J, [&] { return ++Asked > 3; }));
  EXPECT_EQ(Asked, 4);
  EXPECT_FALSE(FanChartBandsUnless(J, [] { return true; }));
}

TEST(FanBands, TheWorkerDeliversTheNewestJob) {
  TDelivery Delivery;
  std::vector<std::shared_ptr<const TFanBandsJob>> Jobs;
  for (int Seed = 0; Seed < 6; ++Seed)
    Jobs.push_back(
        std::make_shared<const TFanBandsJob>(Job(SampledEnsemble(20000, Seed), 2019, 2100)));
  {
    TFanBandsWorker Worker(Delivery.Done());
    std::uint64_t Number = 0;
    // Handed over faster than they are computed: those overtaken are dropped.
    for (const auto& J : Jobs) {
      // Submit numbers the jobs 1, 2, 3 ... in the order handed over, whether a job is later
      // dropped or not.
      const std::uint64_t Next = Worker.Submit(J);
      EXPECT_EQ(Next, Number + 1);
      Number = Next;
    }
    ASSERT_TRUE(Delivery.WaitFor(Number));
    const TEnsembleMembers Members(Jobs.back()->Ensemble, 2019, 2100);
    ExpectSameBands(Delivery.Last, FanChartBands(Members, 2019, 2100));
    // Once done, the worker waits for the next job.
    const std::uint64_t Again = Worker.Submit(Jobs.front());
    ASSERT_TRUE(Delivery.WaitFor(Again));
    const TEnsembleMembers First(Jobs.front()->Ensemble, 2019, 2100);
    ExpectSameBands(Delivery.Last, FanChartBands(First, 2019, 2100));
  }
  // In the order asked, each at most once.
  for (std::size_t I = 1; I < Delivery.Numbers.size(); ++I)
    EXPECT_LT(Delivery.Numbers[I - 1], Delivery.Numbers[I]);
}

TEST(FanBands, AWorkerGoesWhileItComputes) {
  TDelivery Delivery;
  {
    TFanBandsWorker Worker(Delivery.Done());
    // 100000 members over years 1..9999 keep the worker busy when it goes out of scope at the
    // brace below, where it stops without calling Done.
    Worker.Submit(std::make_shared<const TFanBandsJob>(Job(SampledEnsemble(100000, 1), 1, 9999)));
  }
  // Stopped between blocks: nothing of it is delivered.
  EXPECT_TRUE(Delivery.Numbers.empty());
}

TEST(FanBands, ReadoutOfAYear) {
  const TFanBand Band{2050, 1, 2.5, 3, 4.125, 5, 6, 1234.5};
  // Listed from Max down to Min with two decimals; 4.125 reads 4.12, the exact tie going to the
  // even digit, and the third argument separates the items.
  EXPECT_EQ(FanBandReadout(Band, '.', "  "),
            "Year: 2050  Max: 1234.50  P90: 6.00  P75: 5.00  Median: 4.12  P25: 3.00  P10: 2.50  "
            "Min: 1.00");
  EXPECT_EQ(FanBandReadout(Band, ',', "\n"),
            "Year: 2050\nMax: 1234,50\nP90: 6,00\nP75: 5,00\nMedian: 4,12\nP25: 3,00\nP10: 2,50\n"
            "Min: 1,00");
}
