// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Runs jobs one at a time on a thread of its own, so that a window stays smooth while they
// compute. Only the newest job counts: one handed over while another runs asks that one to
// stop, and one overtaken before it started never runs.
class TNewestJobThread {
public:
  // Computes, asking Stop now and then, and hands over what it made unless Stop is set. Stop
  // is set once a newer job is handed over, or the thread is stopped or goes.
  using TJob = std::function<void(std::uint64_t Number, const std::atomic<bool>& Stop)>;

  TNewestJobThread() = default;
  // Stops the job that runs and waits for the thread.
  ~TNewestJobThread();
  TNewestJobThread(const TNewestJobThread&) = delete;
  TNewestJobThread& operator=(const TNewestJobThread&) = delete;

  // Hands over a job; its number, from 1 on, is the greatest so far. Where no thread can be
  // started, the job runs at once on the caller's.
  std::uint64_t Submit(TJob Job);
  // Stops the job that runs and drops one still waiting.
  void Stop();

private:
  void Run();

  std::mutex FMutex;
  std::condition_variable FWake;
  TJob FPending;
  std::uint64_t FSubmitted = 0;
  bool FQuit = false;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};
