// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Ensemble.h"
#include "PressureScenario.h"
#include "formats/NewestJobThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the fan chart's bands are computed from: the ensemble (its name left out, as it moves
// no band), the base curve's years and the years shown.
struct TFanBandsJob {
  TEnsemble Ensemble;
  double BaseX0 = 0;
  double BaseX1 = 1;
  int FirstYear = 0;
  int LastYear = 0;
  bool operator==(const TFanBandsJob&) const = default;
};

// The job of a project's ensemble over the project's years; the project must have one.
TFanBandsJob FanBandsJobOf(const TPressureScenario& Scenarios);

// The job's bands, as FanChartBands gives them, with Stop asked between blocks of years: none
// once it answers true.
std::optional<std::vector<TFanBand>> FanChartBandsUnless(const TFanBandsJob& Job,
                                                         const std::function<bool()>& Stop);

// The band values of a year, top down: "Year: 2050", "Max: 3800.00", "P90: …", "P75: …",
// "Median: …", "P25: …", "P10: …", "Min: …", with two decimals and that separator, joined by
// Between.
std::string FanBandReadout(const TFanBand& Band, char DecimalSeparator, std::string_view Between);

// Computes bands on a thread of its own, so that a window stays smooth while many members are
// ranked. Only the newest job counts: a job handed over while another runs stops that one
// between blocks of years, and one overtaken before it started never runs.
class TFanBandsWorker {
public:
  // The bands of job Number, or why they could not be computed (Failure not empty, Bands
  // empty). Runs on the worker's thread, at most once per job and never for one overtaken
  // before it finished.
  using TDone = std::function<void(std::uint64_t Number, std::vector<TFanBand> Bands,
                                   const std::string& Failure)>;
  explicit TFanBandsWorker(TDone Done);

  // Hands over a job; its number, from 1 on, is the greatest so far. Where no thread can be
  // started, the job is computed at once.
  std::uint64_t Submit(std::shared_ptr<const TFanBandsJob> Job);

private:
  void Compute(std::uint64_t Number, const TFanBandsJob& Job, const std::atomic<bool>& Stop);

  TDone FDone;
  // Last: its thread stops before what it reports through goes.
  TNewestJobThread FThread;
};
