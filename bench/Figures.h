#pragma once

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// Which clock a figure is timed with. The machine is shared: time spent waiting while
// another process runs would blur a figure of pure computation, so those take the CPU time
// of every thread of this process; saving waits for the disk, so it takes the wall clock.
enum class TClock { Cpu, Wall };

using TBenchFunction = void (*)(benchmark::State&);

// A figure compares one of our operations with a baseline timed in the same run: the median
// over repetitions of each, and their ratio against a target.
struct TFigure {
  std::string Name;
  TBenchFunction Ours;
  TBenchFunction Baseline;
  double Target; // the ratio ours / baseline must stay at or below
  TClock Clock = TClock::Cpu;
};

// Registers each figure's two benchmarks ("name" and "name_baseline"), runs them (Google
// Benchmark flags may be passed; repetitions and interleaving have defaults fit for a noisy
// machine), writes the detailed results to standard error and then one line per figure to
// standard output. Returns 0 when every figure run meets its target, 1 when one falls short
// and 2 when one could not be measured.
int RunFigures(int Argc, char** Argv, const std::vector<TFigure>& Figures);
