// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExploreRun.h"

#include <exception>

TExploreRun::TExploreRun(TExploreSpace Space, TExploreOptions Options)
    : FSpace(std::move(Space)), FOptions(std::move(Options)) {
  // The search polls FCancel, which Cancel sets, so the destructor can stop it.
  FOptions.Cancel = &FCancel;
  FOptions.OnProgress = [this](double Share) { FProgress.store(Share); };
  // FThread is the last member, so every field the thread uses exists before it starts.
  FThread = std::thread([this] {
    bool Complete = false;
    try {
      Complete = ExplorePathways(
          FSpace, FOptions,
          [this](std::vector<TPathwayRow>& Rows) {
            // TakeRows swaps under the same mutex, so a batch is never taken half-moved.
            std::lock_guard Lock(FMutex);
            std::move(Rows.begin(), Rows.end(), std::back_inserter(FWaiting));
          },
          FFront);
    } catch (const std::exception& Error) {
      FFailure = Error.what();
    } catch (...) {
      FFailure = "an unexpected error";
    }
    FCompleted.store(Complete);
    // Completed is stored before Finished, so a caller that sees Finished also reads Completed.
    FFinished.store(true);
  });
}

TExploreRun::~TExploreRun() {
  Cancel();
}

std::vector<TPathwayRow> TExploreRun::TakeRows() {
  std::lock_guard Lock(FMutex);
  std::vector<TPathwayRow> Rows;
  Rows.swap(FWaiting);
  return Rows;
}

void TExploreRun::Cancel() {
  FCancel.store(true);
  // Cancel may already have joined; a second call skips the join.
  if (FThread.joinable())
    FThread.join();
  // Only a run that reached its end keeps its rows and front.
  if (!FCompleted.load()) {
    std::lock_guard Lock(FMutex);
    FWaiting.clear();
    FFront.Clear();
  }
}
