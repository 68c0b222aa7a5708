// SPDX-License-Identifier: GPL-3.0-or-later
// The pathway explorer: every sequence of up to four of twelve candidates under five futures,
// against evaluating the same pathways flatly with their begin years already resolved; the
// same search on two threads against one; and the command's memory on over a million rows.

#include "BenchProjects.h"
#include "Figures.h"
#include "explore/Explorer.h"
#include "measures/EvaluationSource.h"
#include "measures/Resolution.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int ExploreCandidates = 12;
constexpr int ExploreScenarios = 5;
constexpr int ExploreLength = 4;
constexpr int ExploreLeadTime = 5;

// Existing defences that tip early under every future, and candidates spread over three
// alternatives, none strong enough to make the rest unneeded at once.
TProjectDocument ExploreProject(int Candidates) {
  TProjectDocument Project;
  std::mt19937 Random(BenchSeed);
  std::uniform_real_distribution<double> Unit(0, 1);
  TPressureScenario& Pressures = Project.Pressures;
  for (int S = 0; S < ExploreScenarios; ++S) {
    if (S > 0)
      Pressures.AddScenario(TPressureScenario::DefaultScenarioName(S));
    TSugenoComplementFunction& Curve = Pressures.CurrentScenario();
    Curve.SetY0(500);
    Curve.SetY1(900 + 150 * S);
    Curve.SetSeriesParam(-0.5 + 0.2 * S);
  }
  Pressures.SetCurrentScenarioIndex(0);
  TAlternatives& A = Project.Measures;
  auto Add = [&](int Alternative, const std::string& Caption, int Begin, double Capacity) {
    auto M = std::make_unique<TMeasure>();
    M->SetMeasureCaption(Caption);
    M->SetMeasureBeginYear(Begin);
    M->SetMeasureEndYear(2100);
    M->SetMeasureCopingCapacity(Capacity);
    M->SetMeasureDecreaseHazard(Unit(Random) * 10);
    M->SetMeasureInvestmentCosts(5 + Unit(Random) * 50);
    M->SetMeasureOperationCosts(Unit(Random) * 2);
    M->SetMeasureActive(true);
    A.AppendMeasure(Alternative, std::move(M));
  };
  Add(0, "Existing dike", 2000, 480);
  Add(0, "Existing pumps", 2010, 40);
  for (int C = 0; C < Candidates; ++C) {
    const int Alternative = C % 3;
    while (A.AlternativesCount() <= Alternative)
      A.AddAlternative("Alternative " + std::to_string(A.AlternativesCount()));
    Add(Alternative, "Candidate " + std::to_string(C), 2030, 20 + Unit(Random) * 60);
  }
  A.SetCurrentAlternativeIndex(0);
  return Project;
}

struct TExploreFixture {
  TExploreSpace Space;
  std::size_t Rows = 0;
  // The flat baseline's input: each listed pathway's measures with their begin years under
  // each scenario, resolved beforehand.
  struct TFixed {
    std::vector<const TMeasure*> Measures;
    std::vector<std::vector<std::int32_t>> Begins; // [scenario][measure]
  };
  std::vector<TFixed> Pathways;

  TExploreFixture() {
    const TProjectDocument Project = ExploreProject(ExploreCandidates);
    Space = BuildExploreSpace(Project, 0, ExploreLeadTime);
    TExploreOptions Options;
    Options.MaxLength = ExploreLength;
    TPathwayFront Front;
    ExplorePathways(
        Space, Options,
        [&](std::vector<TPathwayRow>& Listed) {
          for (const TPathwayRow& Row : Listed) {
            TFixed& F = Pathways.emplace_back();
            TMeasureList List;
            for (const TMeasure& M : Space.StartSet) {
              F.Measures.push_back(&M);
              List.push_back(std::make_unique<TMeasure>(M));
            }
            for (int I = 0; I < Row.Length; ++I) {
              const TMeasure& M = Space.Candidates[static_cast<std::size_t>(
                  Row.Sequence[static_cast<std::size_t>(I)])];
              F.Measures.push_back(&M);
              List.push_back(std::make_unique<TMeasure>(M));
            }
            for (int S = 0; S < ExploreScenarios; ++S)
              F.Begins.push_back(ResolveBeginYears(List, Project.Pressures.Scenario(S),
                                                   Space.FirstYear, Space.LastYear));
          }
        },
        Front);
    Rows = Pathways.size();
  }
};

TExploreFixture& Fixture() {
  static TExploreFixture F;
  return F;
}

void Search(benchmark::State& State, int Threads) {
  TExploreFixture& F = Fixture();
  TExploreOptions Options;
  Options.MaxLength = ExploreLength;
  Options.Threads = Threads;
  for (auto _ : State) {
    std::size_t Rows = 0;
    TPathwayFront Front;
    ExplorePathways(
        F.Space, Options, [&](std::vector<TPathwayRow>& Listed) { Rows += Listed.size(); }, Front);
    if (Rows != F.Rows)
      State.SkipWithError("the search listed another number of pathways");
    benchmark::DoNotOptimize(Front.Rows().data());
  }
}

void Explore(benchmark::State& State) {
  Search(State, 1);
}

// Each pathway under each scenario from scratch: per-year sums of its measures at their fixed
// years in flat arrays, the first year of excess and the cumulative costs.
void ExploreBaseline(benchmark::State& State) {
  TExploreFixture& F = Fixture();
  const int First = F.Space.FirstYear;
  const std::size_t Years = static_cast<std::size_t>(F.Space.LastYear - First + 1);
  std::vector<double> C(Years), H(Years), Op(Years), Inv(Years);
  for (auto _ : State) {
    std::size_t Rows = 0;
    for (const auto& P : F.Pathways) {
      TPathwayRow Row;
      Row.Figures.resize(ExploreScenarios);
      for (std::size_t S = 0; S < ExploreScenarios; ++S) {
        std::fill(C.begin(), C.end(), 0.0);
        std::fill(H.begin(), H.end(), 0.0);
        std::fill(Op.begin(), Op.end(), 0.0);
        std::fill(Inv.begin(), Inv.end(), 0.0);
        int Built = 0;
        for (std::size_t K = 0; K < P.Measures.size(); ++K) {
          const TMeasure& M = *P.Measures[K];
          const std::int64_t Begin = P.Begins[S][K];
          Built += M.IsTippingTriggered() && Begin != NeverBegins;
          const std::int64_t From = std::max<std::int64_t>(Begin, First);
          const std::int64_t To = std::min<std::int64_t>(M.MeasureEndYear(), F.Space.LastYear);
          for (std::int64_t Y = From; Y <= To; ++Y) {
            const auto I = static_cast<std::size_t>(Y - First);
            C[I] += M.MeasureCopingCapacity();
            H[I] += M.MeasureDecreaseHazard();
            Op[I] += M.MeasureOperationCosts();
          }
          if (Begin >= First && Begin <= F.Space.LastYear)
            Inv[static_cast<std::size_t>(Begin - First)] += M.MeasureInvestmentCosts();
        }
        TPathwayFigures& Figures = Row.Figures[S];
        const double* Pressure = F.Space.Pressures[S].data();
        for (std::size_t I = 0; I < Years; ++I)
          if (ExcessBeyondCapacity(Pressure[I], H[I], C[I]) > 0) {
            Figures.Tipping = static_cast<std::int32_t>(First + static_cast<long long>(I));
            break;
          }
        double Sum = 0;
        for (std::size_t I = 0; I < Years; ++I)
          Sum += Op[I] + Inv[I];
        Figures.Cost = Sum;
        Figures.Built = Built;
        Row.WorstTipping = std::min(Row.WorstTipping, Figures.Tipping);
        Row.HighestCost = std::max(Row.HighestCost, Sum);
      }
      benchmark::DoNotOptimize(Row);
      ++Rows;
    }
    benchmark::DoNotOptimize(Rows);
  }
}

void ExploreThreads(benchmark::State& State) {
  Search(State, 2);
}

// Over a million rows through the command, counted and thrown away: its peak memory.
void ExploreMemory() {
  TBenchDirectory Directory;
  const std::string File = Directory.File("explore-large.brenvoli");
  WriteBenchFile(ExploreProject(18), File);
  const TCountedCliRun Run = RunCliCountingLines("explore " + File + " --length 5");
  const long Rows = Run.Lines - 1;
  std::fprintf(stderr, "explore memory: %ld pathways listed, peak %.1f MiB\n", Rows, Run.PeakMiB);
  if (Run.Ok && Rows > 1'000'000)
    RecordPeakMemory("explore", Run.PeakMiB);
}

} // namespace

int main(int Argc, char** Argv) {
  if (const int Spawned = RunAsSpawner(Argc, Argv); Spawned >= 0)
    return Spawned;
  KeepFreedMemory();
  ExploreMemory();
  const double ThreadsTarget = ProcessorCount() >= 2 ? 0.65 : 0;
  return RunFigures(Argc, Argv,
                    {{"explore", Explore, ExploreBaseline, 2, TClock::Cpu, 0, 64},
                     {"explore threads", ExploreThreads, Explore, ThreadsTarget, TClock::Wall}});
}
