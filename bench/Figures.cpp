#include "Figures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>

namespace {

// The console report goes to standard error; the medians are kept for the figures.
class TMedianReporter : public benchmark::ConsoleReporter {
public:
  TMedianReporter() : ConsoleReporter(OO_Tabular) {
    SetOutputStream(&std::cerr);
    SetErrorStream(&std::cerr);
  }

  void ReportRuns(const std::vector<Run>& Reports) override {
    for (const Run& R : Reports) {
      const std::string& Name = R.run_name.function_name;
      if (R.error_occurred)
        Errors[Name] = R.error_message;
      else if (R.run_type == Run::RT_Aggregate && R.aggregate_name == "median")
        Medians[Name] = R.GetAdjustedRealTime() * Scale(R.time_unit);
      else if (R.run_type == Run::RT_Iteration && R.repetitions <= 1)
        Medians[Name] = R.GetAdjustedRealTime() * Scale(R.time_unit);
    }
    ConsoleReporter::ReportRuns(Reports);
  }

  // Seconds per unit.
  static double Scale(benchmark::TimeUnit Unit) {
    switch (Unit) {
    case benchmark::kNanosecond: return 1e-9;
    case benchmark::kMicrosecond: return 1e-6;
    case benchmark::kMillisecond: return 1e-3;
    case benchmark::kSecond: return 1;
    }
    return 1;
  }

  std::map<std::string, double> Medians;
  std::map<std::string, std::string> Errors;
};

bool HasFlag(const std::vector<char*>& Args, const std::string& Flag) {
  for (const char* Arg : Args)
    if (std::string(Arg).rfind(Flag, 0) == 0)
      return true;
  return false;
}

std::string Time(double Seconds) {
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

int RunFigures(int Argc, char** Argv, const std::vector<TFigure>& Figures) {
  // The other core is busy with other work: many short repetitions, interleaved so that a
  // noisy stretch hits ours and the baseline alike, and their medians.
  std::vector<char*> Args(Argv, Argv + Argc);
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
  if (benchmark::ReportUnrecognizedArguments(Count, Args.data()))
    return 2;

  TMedianReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();

  int Result = 0;
  for (const TFigure& F : Figures) {
    const auto Ours = Reporter.Medians.find(F.Ours);
    const auto Base = Reporter.Medians.find(F.Baseline);
    if (Ours == Reporter.Medians.end() || Base == Reporter.Medians.end() || !(Base->second > 0)) {
      std::string Why = "not measured";
      for (const std::string& Name : {F.Ours, F.Baseline})
        if (const auto Error = Reporter.Errors.find(Name); Error != Reporter.Errors.end())
          Why = Error->second;
      std::printf("%-11s  %s\n", F.Name.c_str(), Why.c_str());
      Result = 2;
      continue;
    }
    const double Ratio = Ours->second / Base->second;
    const bool Pass = Ratio <= F.Target;
    std::printf("%-11s  ours %11s  baseline %11s  ratio %6.3f  target <= %-4g  %s\n",
                F.Name.c_str(), Time(Ours->second).c_str(), Time(Base->second).c_str(), Ratio,
                F.Target, Pass ? "PASS" : "FALLS SHORT");
    if (!Pass && Result == 0)
      Result = 1;
  }
  std::fflush(stdout);
  return Result;
}
