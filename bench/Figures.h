// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// Which clock a figure is timed with. The machine is shared: time spent waiting while
// another process runs would blur a figure of pure computation, so those take the CPU time
// of every thread of this process; saving waits for the disk, so it takes the wall clock.
// Manual: the benchmark reports each iteration's CPU time itself (a child process's, say).
enum class TClock { Cpu, Wall, Manual };

using TBenchFunction = void (*)(benchmark::State&);

// A figure compares one of our operations with a baseline timed in the same run: the median
// over repetitions of each, and their ratio against a target.
struct TFigure {
  std::string Name;
  TBenchFunction Ours;
  TBenchFunction Baseline;
  double Target; // the ratio ours / baseline must stay at or below; 0: reported only
  TClock Clock = TClock::Cpu;
  // Repetitions of each benchmark; 0 for the default. Heavy figures take fewer.
  int Repetitions = 0;
  // The peak resident memory recorded for the figure must stay below this; 0: none.
  double MemoryLimitMiB = 0;
};

// The peak resident memory of what a figure measures (kept as the largest recorded).
void RecordPeakMemory(const std::string& Figure, double MiB);

// A program run to its end as a child process: its CPU time (user and system) and its peak
// resident memory, or Ok false when it could not run or did not exit with 0.
struct TChildRun {
  bool Ok = false;
  double CpuSeconds = 0;
  double PeakMiB = 0;
};
TChildRun RunChild(const std::vector<std::string>& Arguments);
// Every benchmark program starts with this: when it was started to spawn a child for
// RunChild, it does so and returns its exit code; otherwise it returns -1.
int RunAsSpawner(int Argc, char** Argv);

// Memory freed stays with the process and large blocks come from its heap. Otherwise the
// allocator hands pages back and fetches them again depending on what ran before, which on
// a virtual machine costs one side or the other up to twenty times its work (the opening
// baseline took 3.7 or 67 ms by the order the benchmarks happened to run in).
void KeepFreedMemory();

// This process's CPU time so far, in seconds.
double ProcessCpuSeconds();

// Registers each figure's two benchmarks ("name" and "name_baseline"), runs them (Google
// Benchmark flags may be passed; repetitions and interleaving have defaults fit for a noisy
// machine), writes the detailed results to standard error and then one line per figure to
// standard output. Returns 0 when every figure run meets its target, 1 when one falls short
// and 2 when one could not be measured.
int RunFigures(int Argc, char** Argv, const std::vector<TFigure>& Figures);
