// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ProjectDocument.h"

#include <cstdint>
#include <string>

// Projects the benchmarks and the memory check work on: made from a fixed seed, so every run
// measures the same project.

constexpr std::uint32_t BenchSeed = 20190101;

// The large project: what a planner comparing many alternatives over the century builds up.
constexpr int LargeAlternatives = 50;
constexpr int LargeMeasures = 40;
// The large file: the project a reader and a writer must still take in their stride.
constexpr int FileAlternatives = 200;
constexpr int FileMeasures = 50;
// The summary of alternatives holds this many rows of charts.
constexpr int SummaryAlternatives = 30;
constexpr int SummaryMeasures = 30;

// The wide project: a tiny file whose results table is huge (alternatives x 9 rows of
// 9999 years), which neither the table's file nor the summary may hold whole in memory.
constexpr int WideAlternatives = 300;
constexpr int WideFirstYear = 1;
constexpr int WideLastYear = 9999;
// Many alternatives, each with as many measures as the file project's.
constexpr int ManyAlternatives = 1000;
constexpr int ManyMeasures = 50;

// The default case (2019..2100, pressure range 1000) with Alternatives alternatives of
// MeasuresEach measures of random timing, effects and costs; the first one selected.
TProjectDocument MakeBenchProject(int Alternatives, int MeasuresEach,
                                  std::uint32_t Seed = BenchSeed);

// The project with every third measure of each alternative (the third, sixth, ...) made to
// begin at the tipping point of those before it, with lead times of 0 to 9 years.
void MakeThirdAdaptive(TProjectDocument& Project);

// WideAlternatives empty alternatives over WideFirstYear..WideLastYear.
TProjectDocument MakeWideProject();

// Writes the project to FileName; throws when it cannot.
void WriteBenchFile(const TProjectDocument& Project, const std::string& FileName);

// brenvoli-cli with Arguments, its standard output only counted: the lines it wrote and the
// command's peak memory (the shell waits for the command and the counter, so its peak is the
// larger of theirs, the command's).
struct TCountedCliRun {
  bool Ok = false;
  long Lines = 0;
  double PeakMiB = 0;
};
TCountedCliRun RunCliCountingLines(const std::string& Arguments);

// A directory of its own under the system's temporary directory, removed with the object.
class TBenchDirectory {
public:
  TBenchDirectory();
  ~TBenchDirectory();
  TBenchDirectory(const TBenchDirectory&) = delete;
  TBenchDirectory& operator=(const TBenchDirectory&) = delete;

  const std::string& Path() const { return FPath; }
  std::string File(const std::string& Name) const { return FPath + "/" + Name; }

private:
  std::string FPath;
};
