// SPDX-License-Identifier: GPL-3.0-or-later
// The pathway explorer: every sequence of up to four of twelve candidates under five futures,
// against evaluating the same pathways flatly with their begin years already resolved; the
// same search on two threads against one, and a search of cheap pathways on two threads
// against one; the search of up to three of twelve over 200 members of an ensemble against
// the flat evaluation of the same pathway-member pairs, and on two threads against one; and
// the command's memory on over a million rows, and over the ensemble on 100,000 rows over
// 1,000 members.

#include "BenchProjects.h"
#include "Figures.h"
#include "explore/Explorer.h"
#include "measures/EvaluationSource.h"
#include "measures/Resolution.h"
#include "results/Evaluation.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int ExploreCandidates = 12;
constexpr int ExploreScenarios = 5;
constexpr int ExploreLength = 4;
constexpr int ExploreLeadTime = 5;

// Many candidates under one future, each pathway cheap: there the hand-over between threads
// shows.
constexpr int CheapCandidates = 32;
constexpr int CheapLength = 4;
constexpr int CheapLeadTime = 3;

// Over the ensemble.
constexpr int EnsembleMembers = 200;
constexpr int EnsembleLength = 3;
constexpr int MemoryMembers = 1000;
constexpr int MemoryCandidates = 50;
constexpr int MemoryLength = 3;
// Some futures hold with a few candidates, others need them all and still tip.
constexpr TRange EnsembleEnds = {700, 1300};
// Milder futures, in which most long pathways hold: the memory is measured, and a pathway
// that holds is quickly judged.
constexpr TRange MemoryEnds = {500, 700};

// Existing defences that tip early under every future, and candidates spread over three
// alternatives, none strong enough to make the rest unneeded at once.
TProjectDocument ExploreProject(int Candidates, int Scenarios = ExploreScenarios) {
  TProjectDocument Project;
  std::mt19937 Random(BenchSeed);
  std::uniform_real_distribution<double> Unit(0, 1);
  TPressureScenario& Pressures = Project.Pressures;
  for (int S = 0; S < Scenarios; ++S) {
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

// The same with people and assets at risk, costs discounted and Members futures sampled
// around the first scenario, ending within Y1.
TProjectDocument EnsembleProject(int Candidates, int Members, TRange Y1) {
  TProjectDocument Project = ExploreProject(Candidates);
  Project.CaseInfo.SetPopulationRangeValue(20000);
  Project.CaseInfo.SetAssetsRangeValue(500000);
  Project.CaseInfo.SetDiscountRate(3);
  TEnsemble Ensemble;
  Ensemble.Name = "Futures";
  Ensemble.Size = Members;
  Ensemble.Seed = BenchSeed;
  Ensemble.Y0 = {450, 550};
  Ensemble.Y1 = Y1;
  Ensemble.Lambda = {-0.6, 1};
  Project.Pressures.SetEnsemble(Ensemble);
  return Project;
}

// Every pathway the search lists, as its measures: those of the space, and copies of them to
// resolve.
template <class TVisit>
void ForEachPathway(const TExploreSpace& Space, int MaxLength, TVisit Visit) {
  TExploreOptions Options;
  Options.MaxLength = MaxLength;
  TPathwayFront Front;
  ExplorePathways(
      Space, Options,
      [&](std::vector<TPathwayRow>& Listed) {
        for (const TPathwayRow& Row : Listed) {
          std::vector<const TMeasure*> Measures;
          for (const TMeasure& M : Space.StartSet)
            Measures.push_back(&M);
          for (int I = 0; I < Row.Length; ++I)
            Measures.push_back(&Space.Candidates[static_cast<std::size_t>(
                Row.Sequence[static_cast<std::size_t>(I)])]);
          TMeasureList List;
          for (const TMeasure* M : Measures)
            List.push_back(std::make_unique<TMeasure>(*M));
          Visit(std::move(Measures), List);
        }
      },
      Front);
}

// The search, its rows counted and thrown away.
void TimeSearch(benchmark::State& State, const TExploreSpace& Space, int MaxLength, int Threads,
                std::size_t Rows) {
  TExploreOptions Options;
  Options.MaxLength = MaxLength;
  Options.Threads = Threads;
  for (auto _ : State) {
    std::size_t Listed = 0;
    TPathwayFront Front;
    ExplorePathways(
        Space, Options, [&](std::vector<TPathwayRow>& Batch) { Listed += Batch.size(); }, Front);
    if (Listed != Rows)
      State.SkipWithError("the search listed another number of pathways");
    benchmark::DoNotOptimize(Front.Rows().data());
  }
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
    ForEachPathway(Space, ExploreLength,
                   [&](std::vector<const TMeasure*> Measures, const TMeasureList& List) {
                     TFixed& F = Pathways.emplace_back();
                     F.Measures = std::move(Measures);
                     for (int S = 0; S < ExploreScenarios; ++S)
                       F.Begins.push_back(ResolveBeginYears(List, Project.Pressures.Scenario(S),
                                                            Space.FirstYear, Space.LastYear));
                   });
    Rows = Pathways.size();
  }
};

TExploreFixture& Fixture() {
  static TExploreFixture F;
  return F;
}

void Search(benchmark::State& State, int Threads) {
  TimeSearch(State, Fixture().Space, ExploreLength, Threads, Fixture().Rows);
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

// ---- cheap pathways: the front of 32 candidates under one future ----

struct TCheapFixture {
  TExploreSpace Space;
  std::size_t Front = 0;
  TCheapFixture() {
    Space = BuildExploreSpace(ExploreProject(CheapCandidates, 1), 0, CheapLeadTime);
  }
};

TCheapFixture& Cheap() {
  static TCheapFixture F;
  return F;
}

// As the command with --front: only the front is kept.
void SearchFront(benchmark::State& State, int Threads) {
  TCheapFixture& F = Cheap();
  TExploreOptions Options;
  Options.MaxLength = CheapLength;
  Options.Threads = Threads;
  for (auto _ : State) {
    TPathwayFront Front;
    TExploreOutput Output;
    Output.Front = &Front;
    ExplorePathways(F.Space, Options, Output);
    if (F.Front == 0)
      F.Front = Front.Rows().size();
    if (Front.Rows().size() != F.Front || F.Front == 0)
      State.SkipWithError("the search kept another front");
    benchmark::DoNotOptimize(Front.Rows().data());
  }
}

void ExploreFrontAlone(benchmark::State& State) {
  SearchFront(State, 1);
}

void ExploreFrontThreads(benchmark::State& State) {
  SearchFront(State, 2);
}

// ---- over the ensemble ----

struct TEnsembleFixture {
  TExploreSpace Space;
  std::size_t Rows = 0;
  // The flat baseline's input: each listed pathway's measures, and their begin years under
  // each member, resolved beforehand.
  struct TFixed {
    std::vector<const TMeasure*> Measures;
    std::vector<std::int32_t> Begins; // [member × measures + measure]
  };
  std::vector<TFixed> Pathways;

  TEnsembleFixture() {
    const TProjectDocument Project =
        EnsembleProject(ExploreCandidates, EnsembleMembers, EnsembleEnds);
    Space = BuildExploreSpace(Project, 0, ExploreLeadTime, TExploreJudge::Ensemble);
    // Each member as a curve, as the robustness table evaluates it.
    const TPressureScenario& Pressures = Project.Pressures;
    const TEnsembleMembers Members = Pressures.EnsembleMembers();
    const TSampledParameters& Drawn = Members.Parameters();
    std::vector<TSugenoComplementFunction> Curves(EnsembleMembers,
                                                  Pressures.Scenario(Pressures.Ensemble()->Base));
    for (std::size_t M = 0; M < Curves.size(); ++M) {
      Curves[M].SetY0(Drawn.Y0[M]);
      Curves[M].SetY1(Drawn.Y1[M]);
      Curves[M].SetSeriesParam(Drawn.Lambda[M]);
    }
    ForEachPathway(Space, EnsembleLength,
                   [&](std::vector<const TMeasure*> Measures, const TMeasureList& List) {
                     TFixed& F = Pathways.emplace_back();
                     F.Measures = std::move(Measures);
                     for (const TSugenoComplementFunction& Curve : Curves) {
                       const auto Begins =
                           ResolveBeginYears(List, Curve, Space.FirstYear, Space.LastYear);
                       F.Begins.insert(F.Begins.end(), Begins.begin(), Begins.end());
                     }
                   });
    Rows = Pathways.size();
  }
};

TEnsembleFixture& Ensemble() {
  static TEnsembleFixture F;
  return F;
}

void SearchEnsemble(benchmark::State& State, int Threads) {
  TimeSearch(State, Ensemble().Space, EnsembleLength, Threads, Ensemble().Rows);
}

void ExploreEnsemble(benchmark::State& State) {
  SearchEnsemble(State, 1);
}

void ExploreEnsembleThreads(benchmark::State& State) {
  SearchEnsemble(State, 2);
}

// Each pathway under each member from scratch, as the robustness table's evaluation does with
// the begin years fixed: per-year sums of its measures in flat arrays, the first year of
// excess, the discounted costs and the gated impacts in year order; then the figures over the
// members.
void ExploreEnsembleBaseline(benchmark::State& State) {
  TEnsembleFixture& F = Ensemble();
  const TExploreSpace& S = F.Space;
  const int First = S.FirstYear;
  const auto Years = static_cast<std::size_t>(S.LastYear - First + 1);
  const TFunction* PopulationImpact = S.PopulationImpact ? &*S.PopulationImpact : nullptr;
  const TFunction* AssetsImpact = S.AssetsImpact ? &*S.AssetsImpact : nullptr;
  std::vector<double> C(Years), H(Years), RS(Years), Op(Years), Inv(Years);
  std::vector<TMemberOutcome> Outcomes(EnsembleMembers);
  TSummaryScratch Scratch;
  for (auto _ : State) {
    std::size_t Rows = 0;
    for (const auto& P : F.Pathways) {
      const std::size_t K = P.Measures.size();
      for (std::size_t Member = 0; Member < EnsembleMembers; ++Member) {
        for (std::vector<double>* Sums : {&C, &H, &RS, &Op, &Inv})
          std::fill(Sums->begin(), Sums->end(), 0.0);
        for (std::size_t I = 0; I < K; ++I) {
          const TMeasure& M = *P.Measures[I];
          const std::int64_t Begin = P.Begins[Member * K + I];
          const std::int64_t From = std::max<std::int64_t>(Begin, First);
          const std::int64_t To = std::min<std::int64_t>(M.MeasureEndYear(), S.LastYear);
          for (std::int64_t Y = From; Y <= To; ++Y) {
            const auto At = static_cast<std::size_t>(Y - First);
            C[At] += M.MeasureCopingCapacity();
            H[At] += M.MeasureDecreaseHazard();
            RS[At] += M.MeasureReductionSensitivity();
            Op[At] += M.MeasureOperationCosts();
          }
          if (Begin >= First && Begin <= S.LastYear)
            Inv[static_cast<std::size_t>(Begin - First)] += M.MeasureInvestmentCosts();
        }
        TMemberOutcome& O = Outcomes[Member];
        O = TMemberOutcome();
        const double* Pressure = S.Pressures[Member].data();
        for (std::size_t I = 0; I < Years; ++I) {
          O.Cost += YearlyCost(Op[I], Inv[I]) * S.DiscountFactors[I];
          const double Excess = ExcessBeyondCapacity(Pressure[I], H[I], C[I]);
          if (Excess > 0) {
            if (O.Tipping == HoldsThroughout)
              O.Tipping = static_cast<std::int32_t>(First + static_cast<long long>(I));
            O.Population +=
                ImpactAtRisk(ImpactPercentage(PopulationImpact, Excess, RS[I]), S.PopulationAtRisk);
            O.Assets += ImpactAtRisk(ImpactPercentage(AssetsImpact, Excess, RS[I]), S.AssetsAtRisk);
          }
        }
      }
      benchmark::DoNotOptimize(SummariseOutcomes(Outcomes, Scratch));
      ++Rows;
    }
    benchmark::DoNotOptimize(Rows);
  }
}

// Over 100,000 rows over 1,000 members through the command, counted and thrown away.
void ExploreEnsembleMemory() {
  TBenchDirectory Directory;
  const std::string File = Directory.File("explore-ensemble.brenvoli");
  WriteBenchFile(EnsembleProject(MemoryCandidates, MemoryMembers, MemoryEnds), File);
  const TCountedCliRun Run = RunCliCountingLines("explore " + File + " --ensemble --length " +
                                                 std::to_string(MemoryLength));
  const long Rows = Run.Lines - 1;
  std::fprintf(stderr,
               "explore ensemble memory: %ld pathways listed over %d futures, peak %.1f MiB\n",
               Rows, MemoryMembers, Run.PeakMiB);
  if (Run.Ok && Rows > 100'000)
    RecordPeakMemory("explore ensemble", Run.PeakMiB);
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
  ExploreEnsembleMemory();
  const bool Two = ProcessorCount() >= 2;
  return RunFigures(
      Argc, Argv,
      {{"explore", Explore, ExploreBaseline, 2, TClock::Cpu, 0, 64},
       {"explore threads", ExploreThreads, Explore, Two ? 0.65 : 0, TClock::Wall},
       {"explore threads front", ExploreFrontThreads, ExploreFrontAlone, Two ? 0.65 : 0,
        TClock::Wall},
       {"explore ensemble", ExploreEnsemble, ExploreEnsembleBaseline, 2, TClock::Cpu, 5, 64},
       {"explore ensemble threads", ExploreEnsembleThreads, ExploreEnsemble, Two ? 0.6 : 0,
        TClock::Wall, 5}});
}
