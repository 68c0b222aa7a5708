// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/NewestJobThread.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A view that no longer needs its figures (its ensemble removed) stops the run that makes them,
// without handing over a newer one.
TEST(NewestJobThread, StopEndsTheRunningJob) {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Started = false;
  std::vector<std::string> Ended;
  TNewestJobThread Thread;
  Thread.Submit([&](std::uint64_t, const std::atomic<bool>& Stop) {
    {
      std::lock_guard Lock(Mutex);
      Started = true;
    }
    Changed.notify_all();
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!Stop && std::chrono::steady_clock::now() < Deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard Lock(Mutex);
    Ended.push_back(Stop ? "stopped" : "never told");
    Changed.notify_all();
  });
  std::unique_lock Lock(Mutex);
  ASSERT_TRUE(Changed.wait_for(Lock, std::chrono::minutes(1), [&] { return Started; }));
  Lock.unlock();
  Thread.Stop();
  Lock.lock();
  ASSERT_TRUE(Changed.wait_for(Lock, std::chrono::minutes(2), [&] { return !Ended.empty(); }));
  EXPECT_EQ(Ended, std::vector<std::string>{"stopped"});
}
