// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <malloc.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A function-local static, so the map exists before its first use from either side;
// RecordPeakMemory fills it and RunFigures reads it, both keyed by figure name.
std::map<std::string, double>& PeakMemories() {
  static std::map<std::string, double> Peaks;
  return Peaks;
}

// The console report goes to standard error; the medians are kept for the figures.
class TMedianReporter : public benchmark::ConsoleReporter {
public:
  // Both streams go to standard error, so standard output carries only the per-figure lines
  // RunFigures prints.
  TMedianReporter() : ConsoleReporter(OO_Tabular) {
    SetOutputStream(&std::cerr);
    SetErrorStream(&std::cerr);
  }

  // An error is kept by function name. A time is kept only from the "median" aggregate, or from a
  // plain run when there are no repetitions. With 15 repetitions, the single runs are skipped and
  // only their median is stored, in seconds. For example, 2.5 in kMillisecond becomes 0.0025.
  void ReportRuns(const std::vector<Run>& Reports) override {
    for (const Run& R : Reports) {
      const std::string& Name = R.run_name.function_name;
      if (R.error_occurred)
        Errors[Name] = R.error_message;
      else if ((R.run_type == Run::RT_Aggregate && R.aggregate_name == "median") ||
               (R.run_type == Run::RT_Iteration && R.repetitions <= 1))
        Medians[Name] = {R.GetAdjustedCPUTime() * Scale(R.time_unit),
                         R.GetAdjustedRealTime() * Scale(R.time_unit)};
    }
    ConsoleReporter::ReportRuns(Reports);
  }

  // Seconds per unit.
  static double Scale(benchmark::TimeUnit Unit) {
    switch (Unit) {
    case benchmark::kNanosecond:
      return 1e-9;
    case benchmark::kMicrosecond:
      return 1e-6;
    case benchmark::kMillisecond:
      return 1e-3;
    case benchmark::kSecond:
      return 1;
    }
    // Reached only for a unit outside the four cases.
    return 1;
  }

  struct TTimes {
    double Cpu;
    double Wall;
  };
  // Keyed by the registered name, which is either the figure's name or the name plus "_baseline".
  std::map<std::string, TTimes> Medians;
  std::map<std::string, std::string> Errors;
};

// This is a prefix test: rfind at position 0 matches only at the start, so
// "--benchmark_min_time=0.5" counts as "--benchmark_min_time".
bool HasFlag(const std::vector<char*>& Args, const std::string& Flag) {
  for (const char* Arg : Args)
    if (std::string(Arg).rfind(Flag, 0) == 0)
      return true;
  return false;
}

// Picks the unit by size. For example, 0.0042 gives "4.200 ms" and 0.0005 gives "500.000 us".
std::string TimeText(double Seconds) {
  char Text[32];
  if (Seconds >= 1)
    std::snprintf(Text, sizeof Text, "%.3f s", Seconds);
  else if (Seconds >= 1e-3)
    std::snprintf(Text, sizeof Text, "%.3f ms", Seconds * 1e3);
  else
    std::snprintf(Text, sizeof Text, "%.3f us", Seconds * 1e6);
  return Text;
}

} // namespace

void RecordPeakMemory(const std::string& Figure, double MiB) {
  // operator[] inserts 0 for a new figure, so the first record is kept unless it is negative.
  double& Peak = PeakMemories()[Figure];
  Peak = std::max(Peak, MiB);
}

namespace {

constexpr const char* SpawnerFlag = "--brenvoli-spawn";

// Runs the program and waits for it; Ok only when it exited with 0.
TChildRun SpawnAndWait(char* const* Argv) {
  const pid_t Child = ::fork();
  if (Child < 0)
    return {};
  // If exec fails, the child leaves with 127 through _exit, without running this process's exit
  // handlers. The parent then sees Ok false.
  if (Child == 0) {
    ::execv(Argv[0], Argv);
    ::_exit(127);
  }
  int Status = 0;
  struct rusage Usage {};
  // wait4 returns the resource usage of this one child only.
  if (::wait4(Child, &Status, 0, &Usage) != Child)
    return {};
  auto Seconds = [](const timeval& T) {
    return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_usec) * 1e-6;
  };
  TChildRun Run;
  Run.Ok = WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
  Run.CpuSeconds = Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
  // For example, 204800 KiB gives 200 MiB.
  Run.PeakMiB = static_cast<double>(Usage.ru_maxrss) / 1024; // kilobytes on Linux
  return Run;
}

} // namespace

// A process forked from this large one starts with this one's resident size as its peak, and
// keeps it through exec. So the program is started by a fresh, small copy of this executable
// (the spawner), whose own child's peak is the program's, and which reports it on a pipe.
TChildRun RunChild(const std::vector<std::string>& Arguments) {
  int Pipe[2];
  if (::pipe(Pipe) != 0)
    return {};
  const std::string Fd = std::to_string(Pipe[1]);
  // /proc/self/exe starts this same executable again. RunAsSpawner sees the flag and the write
  // end's number, and the rest is the program to run.
  std::vector<std::string> Spawner = {"/proc/self/exe", SpawnerFlag, Fd};
  Spawner.insert(Spawner.end(), Arguments.begin(), Arguments.end());
  std::vector<char*> Argv;
  // Argv points into Spawner's strings, so Spawner must outlive the spawn.
  for (std::string& Argument : Spawner)
    Argv.push_back(Argument.data());
  Argv.push_back(nullptr);
  // Buffered output already written here comes out before anything the spawned processes write.
  std::fflush(nullptr);
  const TChildRun Started = SpawnAndWait(Argv.data());
  ::close(Pipe[1]);
  TChildRun Run;
  // The spawner is the same executable, so the raw struct's layout matches.
  const ssize_t Count = ::read(Pipe[0], &Run, sizeof Run);
  ::close(Pipe[0]);
  // The spawner exits with 0 only when it sent the struct and the program's run was Ok. A short
  // read also fails.
  if (!Started.Ok || Count != static_cast<ssize_t>(sizeof Run))
    return {};
  return Run;
}

void KeepFreedMemory() {
  // Blocks below 256 MiB come from the heap. Freed memory at its top is handed back only beyond 1
  // GiB.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

int RunAsSpawner(int Argc, char** Argv) {
  // The layout is the flag, the descriptor, then at least the program's path. The program's argv
  // runs from Argv[3] to the terminating null.
  if (Argc < 4 || std::string(Argv[1]) != SpawnerFlag)
    return -1;
  const int Fd = std::atoi(Argv[2]);
  const TChildRun Run = SpawnAndWait(Argv + 3);
  const bool Sent = ::write(Fd, &Run, sizeof Run) == static_cast<ssize_t>(sizeof Run);
  return Sent && Run.Ok ? 0 : 1;
}

// CLOCK_PROCESS_CPUTIME_ID counts the CPU time of every thread in the process.
double ProcessCpuSeconds() {
  timespec T{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

int RunFigures(int Argc, char** Argv, const std::vector<TFigure>& Figures) {
  for (const TFigure& F : Figures)
    for (const auto& [Name, Function] :
         {std::pair(F.Name, F.Ours), std::pair(F.Name + "_baseline", F.Baseline)}) {
      auto* Benchmark = benchmark::RegisterBenchmark(Name.c_str(), Function);
      Benchmark->Unit(benchmark::kMillisecond);
      // Manual iteration times are reported as real time, which is why Time picks Wall for every
      // clock but Cpu.
      if (F.Clock == TClock::Cpu)
        Benchmark->MeasureProcessCPUTime();
      else if (F.Clock == TClock::Wall)
        Benchmark->UseRealTime();
      else
        Benchmark->UseManualTime();
      // A figure's own count overrides the default of 15 given on the command line.
      if (F.Repetitions > 0)
        Benchmark->Repetitions(F.Repetitions);
    }

  // The machine is shared: many short repetitions, interleaved so that a noisy stretch hits
  // ours and the baseline alike, and the median of each.
  std::vector<char*> Args(Argv, Argv + Argc);
  // Defaults are added only when the user gave no such flag. They go after argv[0], and the
  // Defaults strings must stay alive while Args points into them.
  std::vector<std::string> Defaults;
  if (!HasFlag(Args, "--benchmark_repetitions"))
    Defaults.emplace_back("--benchmark_repetitions=15");
  if (!HasFlag(Args, "--benchmark_enable_random_interleaving"))
    Defaults.emplace_back("--benchmark_enable_random_interleaving=true");
  if (!HasFlag(Args, "--benchmark_min_time"))
    Defaults.emplace_back("--benchmark_min_time=0.1");
  for (std::string& Flag : Defaults)
    Args.insert(Args.begin() + 1, Flag.data());
  int Count = static_cast<int>(Args.size());
  benchmark::Initialize(&Count, Args.data());
  // Initialize removes the flags it knows and lowers Count. Anything left over is unrecognized,
  // which gives result 2.
  if (benchmark::ReportUnrecognizedArguments(Count, Args.data()))
    return 2;

  TMedianReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();

  // The result is 0 when all pass, 1 when a figure falls short and 2 when one is not measured. A 2
  // is never lowered to 1.
  int Result = 0;
  for (const TFigure& F : Figures) {
    const std::string BaselineName = F.Name + "_baseline";
    const auto Ours = Reporter.Medians.find(F.Name);
    const auto Base = Reporter.Medians.find(BaselineName);
    const auto End = Reporter.Medians.end();
    std::string Why;
    for (const std::string& Name : {F.Name, BaselineName})
      if (const auto Error = Reporter.Errors.find(Name); Error != Reporter.Errors.end())
        Why = Error->second;
    // Left out by a filter.
    if (Why.empty() && Ours == End && Base == End)
      continue;
    // Manual times are reported as real time.
    auto Time = [&F](const TMedianReporter::TTimes& T) {
      return F.Clock == TClock::Cpu ? T.Cpu : T.Wall;
    };
    // The negated comparison also rejects a zero or NaN baseline before the division.
    if (Ours == End || Base == End || !(Time(Base->second) > 0)) {
      std::printf("%-17s  not measured: %s\n", F.Name.c_str(),
                  Why.empty() ? "one of its benchmarks did not run" : Why.c_str());
      Result = 2;
      continue;
    }
    // For example, ours 0.5 ms against a baseline of 2 ms gives 0.25, which passes a target of
    // 0.25 because the test is <=.
    const double Ratio = Time(Ours->second) / Time(Base->second);
    bool Pass = F.Target <= 0 || Ratio <= F.Target;
    char Target[32] = "reported";
    if (F.Target > 0)
      std::snprintf(Target, sizeof Target, "<= %g", F.Target);
    std::string Memory;
    // Without a recorded peak the figure fails. The peak must be strictly below the limit.
    if (F.MemoryLimitMiB > 0) {
      const auto Peak = PeakMemories().find(F.Name);
      char Text[80] = "  peak memory not measured";
      if (Peak != PeakMemories().end())
        std::snprintf(Text, sizeof Text, "  peak %.1f MiB < %g MiB", Peak->second,
                      F.MemoryLimitMiB);
      Memory = Text;
      Pass = Pass && Peak != PeakMemories().end() && Peak->second < F.MemoryLimitMiB;
    }
    std::printf("%-17s  ours %11s  baseline %11s  %-4s  ratio %6.3f  target %-8s%s  %s\n",
                F.Name.c_str(), TimeText(Time(Ours->second)).c_str(),
                TimeText(Time(Base->second)).c_str(), F.Clock == TClock::Wall ? "wall" : "cpu",
                Ratio, Target, Memory.c_str(), Pass ? "PASS" : "FALLS SHORT");
    if (!Pass && Result == 0)
      Result = 1;
  }
  // Flushed so the figure lines are written before the process ends.
  std::fflush(stdout);
  return Result;
}
