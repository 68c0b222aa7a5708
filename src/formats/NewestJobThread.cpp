// SPDX-License-Identifier: GPL-3.0-or-later
#include "NewestJobThread.h"

#include <system_error>
#include <utility>

TNewestJobThread::~TNewestJobThread() {
  {
    // FQuit is set under the mutex so Run's wait cannot miss it, and FStop tells a running job to
    // give up before the join.
    std::lock_guard Lock(FMutex);
    FQuit = true;
    FStop.store(true);
  }
  FWake.notify_all();
  if (FThread.joinable())
    FThread.join();
}

std::uint64_t TNewestJobThread::Submit(TJob Job) {
  std::uint64_t Number;
  {
    std::lock_guard Lock(FMutex);
    // Run reads FSubmitted when it takes the job, so a job overwritten in FPending before then
    // never runs.
    Number = ++FSubmitted;
    FPending = std::move(Job);
    FStop.store(true);
  }
  if (!FThread.joinable()) {
    try {
      FThread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // With no thread, the job is taken back and run here with Stop cleared, so Submit returns
      // only once it has finished.
      TJob Now;
      {
        std::lock_guard Lock(FMutex);
        Now = std::exchange(FPending, nullptr);
        FStop.store(false);
      }
      Now(Number, FStop);
      return Number;
    }
  }
  FWake.notify_one();
  return Number;
}

void TNewestJobThread::Stop() {
  std::lock_guard Lock(FMutex);
  FPending = nullptr;
  FStop.store(true);
}

void TNewestJobThread::Run() {
  for (;;) {
    TJob Job;
    std::uint64_t Number;
    {
      std::unique_lock Lock(FMutex);
      FWake.wait(Lock, [this] { return FQuit || FPending; });
      if (FQuit)
        return;
      Job = std::exchange(FPending, nullptr);
      Number = FSubmitted;
      // Set again by the next job handed over, which this one then yields to.
      FStop.store(false);
    }
    Job(Number, FStop);
  }
}
