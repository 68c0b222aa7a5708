// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluation, opening and saving, the wide table, the ensemble table and robustness over
// the ensemble, each against a baseline timed in the same run; and the peak memory of
// listing a large ensemble.

#include "BenchProjects.h"
#include "Figures.h"
#include "formats/SafeFile.h"
#include "measures/Resolution.h"
#include "results/ResultsTable.h"
#include "results/Robustness.h"
#include "scenarios/Ensemble.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <pugixml.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// ---- evaluation ----

// One alternative's measures as flat arrays, one array per property.
struct TFlatMeasures {
  std::vector<std::int32_t> Begin, End, CoBenefits;
  std::vector<std::uint8_t> Active;
  std::vector<double> Capacity, Hazard, Sensitivity, Investment, Operation;
};

TFlatMeasures Flatten(const TMeasureList& Measures) {
  TFlatMeasures F;
  for (const auto& M : Measures) {
    F.Begin.push_back(M->MeasureBeginYear());
    F.End.push_back(M->MeasureEndYear());
    F.CoBenefits.push_back(M->MeasureCoBenefits());
    F.Active.push_back(M->MeasureActive() ? 1 : 0);
    F.Capacity.push_back(M->MeasureCopingCapacity());
    F.Hazard.push_back(M->MeasureDecreaseHazard());
    F.Sensitivity.push_back(M->MeasureReductionSensitivity());
    F.Investment.push_back(M->MeasureInvestmentCosts());
    F.Operation.push_back(M->MeasureOperationCosts());
  }
  return F;
}

double FlatImpact(const TFunction* Function, double Excess, double Sensitivity) {
  const double P = (Function ? Function->CalculateYValue(Excess) : 0) - Sensitivity;
  return P >= 0 ? P : 0;
}

// The floor for the evaluation: the same results from flat arrays in plain loops. Per year the
// six sums are six passes over the measures, as in ours; then the same arithmetic with the
// same curves, into a result vector per alternative, as ours returns.
std::vector<TYearEvaluation> FlatEvaluate(const TFlatMeasures& F, const TEvaluationSource& S) {
  std::vector<TYearEvaluation> Records(static_cast<std::size_t>(S.LastYear - S.FirstYear + 1));
  const std::size_t N = F.Begin.size();
  double Cumulative = 0;
  for (int Year = S.FirstYear; Year <= S.LastYear; ++Year) {
    TYearEvaluation& E = Records[static_cast<std::size_t>(Year - S.FirstYear)];
    E.Year = Year;
    double Capacity = 0, Hazard = 0, Sensitivity = 0, Investment = 0, Operation = 0;
    std::int64_t CoBenefits = 0;
    for (std::size_t I = 0; I < N; ++I)
      if (F.Active[I] && F.Begin[I] <= Year && Year <= F.End[I])
        Capacity += F.Capacity[I];
    for (std::size_t I = 0; I < N; ++I)
      if (F.Active[I] && F.Begin[I] <= Year && Year <= F.End[I])
        Hazard += F.Hazard[I];
    for (std::size_t I = 0; I < N; ++I)
      if (F.Active[I] && F.Begin[I] <= Year && Year <= F.End[I])
        Sensitivity += F.Sensitivity[I];
    for (std::size_t I = 0; I < N; ++I)
      if (F.Active[I] && F.Begin[I] == Year)
        Investment += F.Investment[I];
    for (std::size_t I = 0; I < N; ++I)
      if (F.Active[I] && F.Begin[I] <= Year && Year <= F.End[I])
        Operation += F.Operation[I];
    for (std::size_t I = 0; I < N; ++I)
      if (F.Begin[I] <= Year && Year <= F.End[I])
        CoBenefits += F.CoBenefits[I];
    E.CopingCapacity = Capacity;
    E.DecreaseHazard = Hazard;
    E.ReductionSensitivity = Sensitivity;
    E.InvestmentCosts = Investment;
    E.OperationalCosts = Operation;
    E.CoBenefits = static_cast<int>(CoBenefits);
    E.YearlyCosts = Operation + Investment;
    E.Pressure = S.Scenario.CalculateYValue(Year);
    const double D = E.Pressure - Hazard;
    E.DecreasedPressure = D >= 0 ? D : 0;
    const double Excess = E.DecreasedPressure - Capacity;
    E.Excess = Excess > 0 ? Excess : 0;
    if (E.Excess > 0) {
      E.PopulationImpact = FlatImpact(S.PopulationImpact, E.Excess, Sensitivity);
      E.AssetsImpact = FlatImpact(S.AssetsImpact, E.Excess, Sensitivity);
    }
    Cumulative += E.YearlyCosts;
    E.CumulativeCosts = Cumulative;
  }
  return Records;
}

bool SameRecords(const std::vector<TYearEvaluation>& A, const std::vector<TYearEvaluation>& B) {
  auto Fields = [](const TYearEvaluation& E) {
    return std::tie(E.Year, E.Pressure, E.DecreaseHazard, E.DecreasedPressure, E.CopingCapacity,
                    E.Excess, E.ReductionSensitivity, E.PopulationImpact, E.AssetsImpact,
                    E.InvestmentCosts, E.OperationalCosts, E.YearlyCosts, E.CumulativeCosts,
                    E.CoBenefits);
  };
  if (A.size() != B.size())
    return false;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (Fields(A[I]) != Fields(B[I]))
      return false;
  return true;
}

const TProjectDocument& LargeProject() {
  static const TProjectDocument Project = MakeBenchProject(LargeAlternatives, LargeMeasures);
  return Project;
}

void Evaluation(benchmark::State& State) {
  const TProjectDocument& Project = LargeProject();
  const TEvaluationSource Source = Project.EvaluationSource();
  for (auto _ : State)
    for (int A = 0; A < Project.Measures.AlternativesCount(); ++A) {
      auto Records = EvaluateAlternative(Source, A, TImpactRule::Gated);
      benchmark::DoNotOptimize(Records.data());
    }
}

void EvaluationBaseline(benchmark::State& State) {
  const TProjectDocument& Project = LargeProject();
  const TEvaluationSource Source = Project.EvaluationSource();
  std::vector<TFlatMeasures> Flat;
  for (int A = 0; A < Project.Measures.AlternativesCount(); ++A) {
    Flat.push_back(Flatten(Project.Measures.AlternativeMeasureListAtIndex(A)));
    // A baseline that computed something else would prove nothing.
    if (!SameRecords(FlatEvaluate(Flat.back(), Source),
                     EvaluateAlternative(Source, A, TImpactRule::Gated))) {
      State.SkipWithError("the flat evaluation differs from ours");
      return;
    }
  }
  for (auto _ : State)
    for (const TFlatMeasures& F : Flat) {
      auto Records = FlatEvaluate(F, Source);
      benchmark::DoNotOptimize(Records.data());
    }
}

// ---- opening and saving ----

struct TFileFixture {
  TBenchDirectory Directory;
  TProjectDocument Project = MakeBenchProject(FileAlternatives, FileMeasures);
  std::string Bytes = WriteProjectBytes(Project);
  std::string FileName = Directory.File("large.brenvoli");

  TFileFixture() {
    TFileError Error;
    if (!WriteProjectFile(Project, FileName, Error))
      throw std::runtime_error(Error.Message());
  }
};

TFileFixture& Files() {
  static TFileFixture Fixture;
  return Fixture;
}

void Opening(benchmark::State& State) {
  TFileFixture& F = Files();
  const TProjectDocument Current;
  for (auto _ : State) {
    TFileError Error;
    auto Read = ReadProjectFile(Current, F.FileName, Error);
    if (!Read) {
      State.SkipWithError(Error.Message().c_str());
      break;
    }
    benchmark::DoNotOptimize(Read->Measures.AlternativesCount());
  }
}

// The floor for opening: pugixml parsing the file's bytes, already in memory, into its own
// tree with the options our reader uses, and nothing else. Ours also reads the file, from
// the page cache: about 3 % of its time.
void OpeningBaseline(benchmark::State& State) {
  TFileFixture& F = Files();
  const unsigned Options = pugi::parse_fragment | pugi::parse_cdata | pugi::parse_wconv_attribute;
  for (auto _ : State) {
    pugi::xml_document Parsed;
    const auto Result =
        Parsed.load_buffer(F.Bytes.data(), F.Bytes.size(), Options, pugi::encoding_utf8);
    if (!Result) {
      State.SkipWithError(Result.description());
      break;
    }
    benchmark::DoNotOptimize(Parsed.first_child());
  }
}

void Saving(benchmark::State& State) {
  TFileFixture& F = Files();
  const std::string Target = F.Directory.File("saved.brenvoli");
  for (auto _ : State) {
    TFileError Error;
    if (!WriteProjectFile(F.Project, Target, Error)) {
      State.SkipWithError(Error.Message().c_str());
      break;
    }
  }
}

// The floor for saving: the file's bytes, ready in memory, written through the same safe
// writer (temporary file, flush to the disk, rename). What is left is what building the bytes
// costs.
void SavingBaseline(benchmark::State& State) {
  TFileFixture& F = Files();
  const std::string Target = F.Directory.File("copied.brenvoli");
  for (auto _ : State) {
    TFileError Error;
    if (!WriteFileSafely(Target, F.Bytes, Error)) {
      State.SkipWithError(Error.Message().c_str());
      break;
    }
  }
}

// ---- the wide table ----

// The wide project's file, the results table brenvoli-cli writes from it, and the table's
// numbers as flat arrays: block by block, alternative by alternative, year by year.
struct TWideFixture {
  TBenchDirectory Directory;
  std::string FileName = Directory.File("wide.brenvoli");
  std::string Ours = Directory.File("ours.csv");
  std::string Copy = Directory.File("copy.csv");
  int Alternatives = 0;
  int First = 0;
  int Last = 0;
  std::vector<std::string> Names;
  std::vector<double> Values[9];

  TWideFixture() {
    WriteBenchFile(MakeWideProject(), FileName);
    // The numbers of the project as the command reads it.
    TFileError Error;
    const auto Read = ReadProjectFile(TProjectDocument(), FileName, Error);
    if (!Read)
      throw std::runtime_error(Error.Message());
    const TProjectDocument& Project = *Read;
    Alternatives = Project.Measures.AlternativesCount();
    First = Project.FirstYear();
    Last = Project.LastYear();
    const TEvaluationSource Source = Project.EvaluationSource();
    const double Population = Project.CaseInfo.PopulationRangeValue();
    const double Assets = Project.CaseInfo.AssetsRangeValue();
    for (int A = 0; A < Alternatives; ++A) {
      Names.push_back(Project.Measures.AlternativeName(A));
      for (const TYearEvaluation& E : EvaluateAlternative(Source, A, TImpactRule::Gated)) {
        const double Row[9] = {E.DecreasedPressure,
                               E.CopingCapacity,
                               E.Excess,
                               E.YearlyCosts,
                               E.CumulativeCosts,
                               E.PopulationImpact,
                               std::nearbyint(E.PopulationImpact * Population) + 0.0,
                               E.AssetsImpact,
                               std::nearbyint(E.AssetsImpact * Assets) + 0.0};
        for (int Q = 0; Q < 9; ++Q)
          Values[Q].push_back(Row[Q]);
      }
    }
  }
};

TWideFixture& Wide() {
  static TWideFixture Fixture;
  return Fixture;
}

void WideTable(benchmark::State& State) {
  TWideFixture& F = Wide();
  for (auto _ : State) {
    const TChildRun Run = RunChild({BRENVOLI_CLI, "table", F.FileName, F.Ours});
    if (!Run.Ok) {
      State.SkipWithError("brenvoli-cli table failed");
      break;
    }
    State.SetIterationTime(Run.CpuSeconds);
    RecordPeakMemory("wide table", Run.PeakMiB);
  }
}

// The floor for the wide table: the same bytes from the numbers already computed, each
// formatted with std::to_chars into a buffer that goes through the same safe writer.
void WideTableBaseline(benchmark::State& State) {
  TWideFixture& F = Wide();
  constexpr std::size_t Chunk = std::size_t{1} << 20;
  const std::size_t Years = static_cast<std::size_t>(F.Last - F.First + 1);
  std::string Buffer;
  Buffer.reserve(Chunk + 4096);
  for (auto _ : State) {
    const double Start = ProcessCpuSeconds();
    TSafeFileWriter Writer;
    TFileError Error;
    if (!Writer.Open(F.Copy, Error)) {
      State.SkipWithError(Error.Message().c_str());
      break;
    }
    auto Flush = [&](bool Always) {
      if (Always || Buffer.size() >= Chunk) {
        Writer.Write(Buffer);
        Buffer.clear();
      }
    };
    char Number[400];
    Buffer = "\xEF\xBB\xBF\"\",\"\",\"\"";
    for (int Year = F.First; Year <= F.Last; ++Year) {
      Buffer += ',';
      Buffer.append(Number, std::to_chars(Number, Number + sizeof Number, Year).ptr);
    }
    Buffer += "\r\n";
    for (int Q = 0; Q < 9; ++Q)
      for (int A = 0; A < F.Alternatives; ++A) {
        Buffer += "\"\",";
        Buffer += ResultsTableLabels[Q];
        Buffer += ',';
        Buffer += F.Names[static_cast<std::size_t>(A)];
        const double* Row = F.Values[Q].data() + static_cast<std::size_t>(A) * Years;
        const int Precision = Q == 6 ? 0 : 2;
        for (std::size_t K = 0; K < Years; ++K) {
          Buffer += ',';
          Buffer.append(Number, std::to_chars(Number, Number + sizeof Number, Row[K],
                                              std::chars_format::fixed, Precision)
                                    .ptr);
        }
        Buffer += "\r\n";
        Flush(false);
      }
    Flush(true);
    if (!Writer.Commit(Error)) {
      State.SkipWithError(Error.Message().c_str());
      break;
    }
    State.SetIterationTime(ProcessCpuSeconds() - Start);
  }
  // A baseline that wrote something else would prove nothing.
  std::string OursBytes, CopyBytes;
  TFileError Error;
  if (!RunChild({BRENVOLI_CLI, "table", F.FileName, F.Ours}).Ok ||
      !ReadWholeFile(F.Ours, OursBytes, Error) || !ReadWholeFile(F.Copy, CopyBytes, Error) ||
      OursBytes != CopyBytes) {
    const auto Mismatch =
        std::mismatch(OursBytes.begin(), OursBytes.end(), CopyBytes.begin(), CopyBytes.end());
    const auto At = static_cast<std::size_t>(Mismatch.first - OursBytes.begin());
    const std::string Why = "the baseline's file differs from brenvoli-cli's at byte " +
                            std::to_string(At) + ": " + OursBytes.substr(At, 40) + " | " +
                            CopyBytes.substr(At, 40);
    State.SkipWithError(Why.c_str());
  }
}

// ---- the ensemble table ----

// 10,000 futures over 2019..2100 as a spreadsheet writes them: a header, then a year and
// 10,000 values with four decimals on each line, about 8 MB.
const std::string& EnsembleTableBytes() {
  static const std::string Bytes = [] {
    constexpr int Members = 10000;
    std::string Text = "Year";
    for (int M = 1; M <= Members; ++M)
      Text += ",Future " + std::to_string(M);
    Text += "\r\n";
    std::mt19937_64 Random(1);
    std::uniform_real_distribution<double> Noise(-50, 50);
    char Number[64];
    for (int Year = 2019; Year <= 2100; ++Year) {
      Text += std::to_string(Year);
      for (int M = 0; M < Members; ++M) {
        const double Value = 2000 + (Year - 2019) * (5 + M % 17) + Noise(Random);
        Text += ',';
        Text.append(
            Number,
            std::to_chars(Number, Number + sizeof Number, Value, std::chars_format::fixed, 4).ptr);
      }
      Text += "\r\n";
    }
    return Text;
  }();
  return Bytes;
}

// Read into an ensemble, and the fan chart's bands over the table's years.
void EnsembleTable(benchmark::State& State) {
  const std::string& Bytes = EnsembleTableBytes();
  for (auto _ : State) {
    TCsvEnsemble Table;
    TCsvError Error;
    if (!ReadCsvEnsemble(Bytes, Table, Error)) {
      State.SkipWithError(CsvErrorText(Error).c_str());
      break;
    }
    TEnsemble Ensemble;
    Ensemble.Kind = TEnsembleKind::Table;
    Ensemble.Members = TTableMembers::FromCsv(std::move(Table));
    const auto Bands = FanChartBands(TEnsembleMembers(Ensemble, 0, 0), 2019, 2100);
    benchmark::DoNotOptimize(Bands.data());
  }
}

// The floor: the same bytes split into lines and cells, the header passed over, each year and
// value converted with std::from_chars into one list, and nothing checked.
std::vector<double> BareEnsembleRead(std::string_view Bytes, std::vector<int>& Years) {
  std::vector<double> Values;
  std::size_t Line = Bytes.find('\n') + 1;
  while (Line < Bytes.size()) {
    std::size_t End = Bytes.find('\n', Line);
    if (End == std::string_view::npos)
      End = Bytes.size();
    const char* P = Bytes.data() + Line;
    const char* const Stop = Bytes.data() + (End > Line && Bytes[End - 1] == '\r' ? End - 1 : End);
    int Year = 0;
    P = std::from_chars(P, Stop, Year).ptr;
    Years.push_back(Year);
    while (P < Stop) {
      double Value = 0;
      P = std::from_chars(P + 1, Stop, Value).ptr;
      Values.push_back(Value);
    }
    Line = End + 1;
  }
  return Values;
}

void EnsembleTableBaseline(benchmark::State& State) {
  const std::string& Bytes = EnsembleTableBytes();
  // A baseline that read other numbers would prove nothing.
  TCsvEnsemble Table;
  TCsvError Error;
  std::vector<int> Years;
  if (!ReadCsvEnsemble(Bytes, Table, Error) || BareEnsembleRead(Bytes, Years) != Table.Values ||
      Years != Table.Years) {
    State.SkipWithError("the bare reading differs from the reader's");
    return;
  }
  for (auto _ : State) {
    Years.clear();
    const std::vector<double> Values = BareEnsembleRead(Bytes, Years);
    benchmark::DoNotOptimize(Values.data());
  }
}

// Futures sampled around the default case's scenario (base 0), from a fixed seed.
TEnsemble SampledFutures(int Members) {
  TEnsemble Ensemble;
  Ensemble.Name = "Futures";
  Ensemble.Size = Members;
  Ensemble.Seed = BenchSeed;
  Ensemble.Y0 = {600, 800};
  Ensemble.Y1 = {900, 1400};
  Ensemble.Lambda = {-0.6, 1};
  return Ensemble;
}

// 100,000 sampled futures over 2019..2100 listed by the command, counted and thrown away: its
// peak memory, which stays small because the members are computed a year at a time and
// written as they come.
void EnsembleMemory() {
  constexpr int Members = 100000;
  TBenchDirectory Directory;
  const std::string File = Directory.File("ensemble-large.brenvoli");
  TProjectDocument Project;
  Project.Pressures.SetEnsemble(SampledFutures(Members));
  WriteBenchFile(Project, File);
  const TCountedCliRun Run = RunCliCountingLines("ensemble " + File);
  const long Years = Run.Lines - 1;
  std::fprintf(stderr, "ensemble memory: %d members over %ld years listed, peak %.1f MiB\n",
               Members, Years, Run.PeakMiB);
  if (Run.Ok && Years == Project.LastYear() - Project.FirstYear() + 1)
    RecordPeakMemory("ensemble table", Run.PeakMiB);
}

// ---- robustness ----

constexpr int RobustnessAlternatives = 10;
constexpr int RobustnessMembers = 1000;

// Ten alternatives of the benchmark project, a third of their measures beginning at the
// tipping point, over a thousand sampled futures around its scenario.
struct TRobustnessFixture {
  TProjectDocument Project;
  TRobustnessFixture() : Project(MakeBenchProject(RobustnessAlternatives, LargeMeasures)) {
    MakeThirdAdaptive(Project);
    Project.Pressures.SetEnsemble(SampledFutures(RobustnessMembers));
  }
};

const TRobustnessFixture& RobustnessProject() {
  static const TRobustnessFixture Fixture;
  return Fixture;
}

void Robustness(benchmark::State& State) {
  const TProjectDocument& Project = RobustnessProject().Project;
  for (auto _ : State) {
    const std::vector<TRobustness> Rows = ComputeRobustness(Project);
    benchmark::DoNotOptimize(Rows.data());
  }
}

// The floor for robustness: every alternative-member pair evaluated from flat arrays with the
// measures' begin years already resolved for its member, the outcome summed from the records,
// and the same summary of each alternative's outcomes.
void RobustnessBaseline(benchmark::State& State) {
  const TProjectDocument& Project = RobustnessProject().Project;
  const TEnsembleMembers Members = Project.Pressures.EnsembleMembers();
  const TSampledParameters& Parameters = Members.Parameters();
  std::vector<TSugenoComplementFunction> Curves(RobustnessMembers, Project.Pressures.Scenario(0));
  std::vector<TFlatMeasures> Flat;
  Flat.reserve(static_cast<std::size_t>(RobustnessMembers * RobustnessAlternatives));
  for (std::size_t M = 0; M < Curves.size(); ++M) {
    Curves[M].SetY0(Parameters.Y0[M]);
    Curves[M].SetY1(Parameters.Y1[M]);
    Curves[M].SetSeriesParam(Parameters.Lambda[M]);
    for (int A = 0; A < RobustnessAlternatives; ++A)
      Flat.push_back(
          Flatten(ResolveMeasureList(Project.Measures.AlternativeMeasureListAtIndex(A), Curves[M],
                                     Project.FirstYear(), Project.LastYear())));
  }
  const double Rate = Project.CaseInfo.DiscountRate();
  const double PopulationAtRisk = Project.CaseInfo.PopulationRangeValue();
  const double AssetsAtRisk = Project.CaseInfo.AssetsRangeValue();
  auto Evaluate = [&] {
    std::vector<std::vector<TMemberOutcome>> Outcomes(RobustnessAlternatives);
    std::vector<double> Costs;
    for (std::size_t M = 0; M < Curves.size(); ++M) {
      const TEvaluationSource Source{Project.Measures,
                                     Curves[M],
                                     Project.PopulationImpact.MyImpactFunction(),
                                     Project.AssetsImpact.MyImpactFunction(),
                                     Project.FirstYear(),
                                     Project.LastYear()};
      for (std::size_t A = 0; A < RobustnessAlternatives; ++A) {
        const std::vector<TYearEvaluation> Records =
            FlatEvaluate(Flat[M * RobustnessAlternatives + A], Source);
        TMemberOutcome Out;
        Costs.clear();
        for (const TYearEvaluation& E : Records) {
          if (Out.Tipping == HoldsThroughout && E.Excess > 0)
            Out.Tipping = E.Year;
          Costs.push_back(E.YearlyCosts);
          Out.Population += E.PopulationImpact * PopulationAtRisk / 100;
          Out.Assets += E.AssetsImpact * AssetsAtRisk / 100;
        }
        Out.Cost = PresentValue(Costs.data(), Costs.size(), Rate);
        Outcomes[A].push_back(Out);
      }
    }
    std::vector<TRobustness> Rows;
    for (const auto& O : Outcomes)
      Rows.push_back(SummariseOutcomes(O));
    return Rows;
  };
  // A baseline that computed other figures would prove nothing.
  auto Same = [](const TRobustness& A, const TRobustness& B) {
    return std::tie(A.Members, A.Holding, A.TippingP10, A.TippingP50, A.TippingP90, A.MeanCost,
                    A.P90Cost, A.MeanPopulation, A.MeanAssets) ==
           std::tie(B.Members, B.Holding, B.TippingP10, B.TippingP50, B.TippingP90, B.MeanCost,
                    B.P90Cost, B.MeanPopulation, B.MeanAssets);
  };
  const std::vector<TRobustness> Ours = ComputeRobustness(Project), Flats = Evaluate();
  if (!std::equal(Ours.begin(), Ours.end(), Flats.begin(), Flats.end(), Same)) {
    State.SkipWithError("the flat figures differ from ours");
    return;
  }
  for (auto _ : State) {
    const std::vector<TRobustness> Rows = Evaluate();
    benchmark::DoNotOptimize(Rows.data());
  }
}

} // namespace

int main(int Argc, char** Argv) {
  if (const int Spawned = RunAsSpawner(Argc, Argv); Spawned >= 0)
    return Spawned;
  KeepFreedMemory();
  EnsembleMemory();
  return RunFigures(
      Argc, Argv,
      {{"evaluation", Evaluation, EvaluationBaseline, 1},
       {"opening", Opening, OpeningBaseline, 2},
       {"saving", Saving, SavingBaseline, 2, TClock::Wall},
       {"wide table", WideTable, WideTableBaseline, 2, TClock::Manual, 5, 64},
       {"ensemble table", EnsembleTable, EnsembleTableBaseline, 2, TClock::Cpu, 0, 100},
       {"robustness", Robustness, RobustnessBaseline, 1.5}});
}
