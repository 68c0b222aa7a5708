// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Explorer.h"

#include <mutex>
#include <thread>

// A search running in the background, for a window that must go on answering: it collects
// the rows as they are final, to be taken in batches.
class TExploreRun {
public:
  TExploreRun(TExploreSpace Space, TExploreOptions Options);
  // Cancels and waits.
  ~TExploreRun();
  TExploreRun(const TExploreRun&) = delete;
  TExploreRun& operator=(const TExploreRun&) = delete;

  const TExploreSpace& Space() const { return FSpace; }
  // The rows that became final since the last call, in order.
  std::vector<TPathwayRow> TakeRows();
  double Progress() const { return FProgress.load(); }
  bool Finished() const { return FFinished.load(); }
  // Whether it ran to its end; the front is then complete.
  bool Completed() const { return FCompleted.load(); }
  // Only once Completed: under the scenarios on the highest cost and the worst tipping year,
  // over the ensemble on the options' objectives.
  const std::vector<TPathwayRow>& Front() const { return FFront.Rows(); }
  // Stops the search and waits for it; what it found is dropped.
  void Cancel();
  // The error that ended the search, when one did.
  const std::string& Failure() const { return FFailure; }

private:
  TExploreSpace FSpace;
  TExploreOptions FOptions;
  std::atomic<bool> FCancel{false};
  std::atomic<double> FProgress{0};
  std::atomic<bool> FFinished{false};
  std::atomic<bool> FCompleted{false};
  std::mutex FMutex;
  std::vector<TPathwayRow> FWaiting;
  TPathwayFront FFront;
  std::string FFailure;
  std::thread FThread;
};
