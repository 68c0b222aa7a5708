#pragma once

#include <string>
#include <vector>

// A figure compares one of our operations with a baseline timed in the same run: the median
// over repetitions of each, and their ratio against a target.
struct TFigure {
  std::string Name;
  std::string Ours;     // the benchmark that times our code
  std::string Baseline; // the benchmark that times the baseline
  double Target;        // the ratio ours / baseline must stay at or below
};

// Runs the benchmarks (Google Benchmark flags may be passed; repetitions and interleaving
// have defaults fit for a shared, noisy machine), writes their detailed results to standard
// error and then one line per figure to standard output. Returns 0 when every figure meets
// its target, 1 when one falls short and 2 when a figure could not be measured.
int RunFigures(int Argc, char** Argv, const std::vector<TFigure>& Figures);
