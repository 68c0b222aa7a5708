// SPDX-License-Identifier: GPL-3.0-or-later
#include "FanBands.h"

#include "formats/NumberText.h"

#include <algorithm>
#include <exception>
#include <utility>

// Dereferences the project's ensemble, so the project must have one. Clearing the copy's name
// makes two jobs that differ only in that name compare equal under the defaulted ==. A base that
// fails the check keeps the job's default years 0 and 1.
TFanBandsJob FanBandsJobOf(const TPressureScenario& Scenarios) {
  TFanBandsJob Job;
  Job.Ensemble = *Scenarios.Ensemble();
  Job.Ensemble.Name.clear();
  const TEnsemble& E = Job.Ensemble;
  // As the project draws its members: a base that cannot be one gives the unit interval.
  if (E.Kind == TEnsembleKind::Sampled && Scenarios.CanBeEnsembleBase(E.Base)) {
    Job.BaseX0 = Scenarios.Scenario(E.Base).X0();
    Job.BaseX1 = Scenarios.Scenario(E.Base).X1();
  }
  Job.FirstYear = Scenarios.FirstYear();
  Job.LastYear = Scenarios.LastYear();
  return Job;
}

std::optional<std::vector<TFanBand>> FanChartBandsUnless(const TFanBandsJob& Job,
                                                         const std::function<bool()>& Stop) {
  const TEnsembleMembers Members(Job.Ensemble, Job.BaseX0, Job.BaseX1);
  std::vector<TFanBand> Bands;
  // Each year's bands stand on their own: a block of years at a time gives the same bands.
  constexpr int Block = 8;
  for (int First = Job.FirstYear; First <= Job.LastYear; First += Block) {
    // Checked before every block, the first included, so a stop is seen after at most one block of
    // work.
    if (Stop())
      return std::nullopt;
    // The last block is cut at LastYear: from 2028 with LastYear 2030, min(7, 2) gives 2030.
    const int Last = First + std::min(Block - 1, Job.LastYear - First);
    const std::vector<TFanBand> Part = FanChartBands(Members, First, Last);
    Bands.insert(Bands.end(), Part.begin(), Part.end());
  }
  return Bands;
}

std::string FanBandReadout(const TFanBand& Band, char DecimalSeparator, std::string_view Between) {
  std::string Text = "Year: " + std::to_string(Band.Year);
  const std::pair<const char*, double> Values[] = {
      {"Max", Band.Max}, {"P90", Band.P90}, {"P75", Band.P75}, {"Median", Band.P50},
      {"P25", Band.P25}, {"P10", Band.P10}, {"Min", Band.Min}};
  for (const auto& [Label, Value] : Values) {
    Text += Between;
    Text += Label;
    Text += ": ";
    Text += FormatFloat2(Value, DecimalSeparator);
  }
  return Text;
}

TFanBandsWorker::TFanBandsWorker(TDone Done) : FDone(std::move(Done)) {}

std::uint64_t TFanBandsWorker::Submit(std::shared_ptr<const TFanBandsJob> Job) {
  return FThread.Submit(
      [this, Job = std::move(Job)](std::uint64_t Number, const std::atomic<bool>& Stop) {
        Compute(Number, *Job, Stop);
      });
}

void TFanBandsWorker::Compute(std::uint64_t Number, const TFanBandsJob& Job,
                              const std::atomic<bool>& Stop) {
  // The check after the computation drops bands that were overtaken during their last block, so
  // FDone never reports them.
  auto Overtaken = [&Stop] { return Stop.load(); };
  std::optional<std::vector<TFanBand>> Bands;
  std::string Failure;
  try {
    Bands = FanChartBandsUnless(Job, Overtaken);
  } catch (const std::exception& Error) {
    Failure = Error.what();
  }
  // No bands and no failure means Stop answered true. Only exceptions derived from std::exception
  // are caught and turned into a failure with empty bands.
  if ((!Bands && Failure.empty()) || Overtaken())
    return;
  FDone(Number, Bands ? std::move(*Bands) : std::vector<TFanBand>{}, Failure);
}
