#include "Figures.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
    return 1;
  }

  struct TTimes {
    double Cpu;
    double Wall;
  };
  std::map<std::string, TTimes> Medians;
  std::map<std::string, std::string> Errors;
};

bool HasFlag(const std::vector<char*>& Args, const std::string& Flag) {
  for (const char* Arg : Args)
    if (std::string(Arg).rfind(Flag, 0) == 0)
      return true;
  return false;
}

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

int RunFigures(int Argc, char** Argv, const std::vector<TFigure>& Figures) {
  for (const TFigure& F : Figures)
    for (const auto& [Name, Function] :
         {std::pair(F.Name, F.Ours), std::pair(F.Name + "_baseline", F.Baseline)}) {
      auto* Benchmark = benchmark::RegisterBenchmark(Name.c_str(), Function);
      Benchmark->Unit(benchmark::kMillisecond);
      if (F.Clock == TClock::Cpu)
        Benchmark->MeasureProcessCPUTime();
      else
        Benchmark->UseRealTime();
    }

  // The machine is shared: many short repetitions, interleaved so that a noisy stretch hits
  // ours and the baseline alike, and the median of each.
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
    auto Time = [&F](const TMedianReporter::TTimes& T) {
      return F.Clock == TClock::Cpu ? T.Cpu : T.Wall;
    };
    if (Ours == End || Base == End || !(Time(Base->second) > 0)) {
      std::printf("%-11s  not measured: %s\n", F.Name.c_str(),
                  Why.empty() ? "one of its benchmarks did not run" : Why.c_str());
      Result = 2;
      continue;
    }
    const double Ratio = Time(Ours->second) / Time(Base->second);
    const bool Pass = Ratio <= F.Target;
    std::printf("%-11s  ours %11s  baseline %11s  %-4s  ratio %6.3f  target <= %-4g  %s\n",
                F.Name.c_str(), TimeText(Time(Ours->second)).c_str(),
                TimeText(Time(Base->second)).c_str(), F.Clock == TClock::Cpu ? "cpu" : "wall",
                Ratio, F.Target, Pass ? "PASS" : "FALLS SHORT");
    if (!Pass && Result == 0)
      Result = 1;
  }
  std::fflush(stdout);
  return Result;
}
