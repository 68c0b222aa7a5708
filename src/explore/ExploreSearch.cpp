// SPDX-License-Identifier: GPL-3.0-or-later
// The search walks the tree of sequences: a node's per-year sums under each future are those
// of its parent plus its own candidate, added last (measures/YearSums.h), so every figure is
// the one the evaluation of the whole pathway gives. Rows are listed by length, so each length
// is one walk down to that depth; the shallower levels it walks again are a small part of the
// deepest.
//
// The walk is cut into units of work. A unit's rows are made whole on the thread that walks
// it: numbered within the unit, written as text, and weighed against each other for the front.
// The calling thread only hands units on in their order, adding the rows before them to the
// numbers and offering each unit's front to the whole one: a front of the listing is the
// front of the units' fronts, in listing order.

#include "Explorer.h"
#include "measures/YearSums.h"
#include "results/Evaluation.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace {

// A unit of work: the sequences of one length that begin with one prefix.
struct TUnit {
  int Level = 0;
  int PrefixLength = 0;
  std::array<std::int32_t, MaxPathwayLength> Prefix{};
  double Leaves = 1; // sequences it holds before pruning
};

// At most this many sequence-futures per unit (sequences times the futures each is judged
// under): small enough to share the work out evenly and to keep the rows waiting for their
// turn few, large enough that handing a unit on costs little beside its work.
constexpr double UnitWork = 4096;

// The units of every length in listing order.
class TUnitCursor {
public:
  TUnitCursor(std::size_t Candidates, int MaxLength, double MaxLeaves)
      : FCount(static_cast<int>(Candidates)),
        FMaxLevel(std::min<int>(
            MaxLength, static_cast<int>(std::min<std::size_t>(Candidates, MaxPathwayLength)))),
        FMaxLeaves(MaxLeaves) {
    StartLevel(0);
  }

  std::optional<TUnit> Next() {
    if (FLevel > FMaxLevel)
      return std::nullopt;
    TUnit Unit = FUnit;
    if (!Advance())
      StartLevel(FLevel + 1);
    return Unit;
  }

  // Every sequence of every length, before pruning.
  double TotalLeaves() const {
    double Total = 0, OfLength = 1;
    for (int L = 0; L <= FMaxLevel; ++L) {
      Total += OfLength;
      OfLength *= FCount - L;
    }
    return Total;
  }

private:
  void StartLevel(int Level) {
    FLevel = Level;
    if (Level > FMaxLevel)
      return;
    // The shortest prefix that leaves at most FMaxLeaves sequences to a unit.
    int P = Level;
    double Leaves = 1;
    while (P > 0 && Leaves * (FCount - (P - 1)) <= FMaxLeaves) {
      --P;
      Leaves *= FCount - P;
    }
    FUnit.Level = Level;
    FUnit.PrefixLength = P;
    FUnit.Leaves = Leaves;
    for (int I = 0; I < P; ++I)
      FUnit.Prefix[static_cast<std::size_t>(I)] = I;
  }

  bool Used(int Value, int Before) const {
    for (int I = 0; I < Before; ++I)
      if (FUnit.Prefix[static_cast<std::size_t>(I)] == Value)
        return true;
    return false;
  }

  // The next prefix of distinct candidates in lexicographic order.
  bool Advance() {
    auto& Prefix = FUnit.Prefix;
    for (int I = FUnit.PrefixLength - 1; I >= 0; --I) {
      for (int V = Prefix[static_cast<std::size_t>(I)] + 1; V < FCount; ++V) {
        if (Used(V, I))
          continue;
        Prefix[static_cast<std::size_t>(I)] = V;
        int Fill = 0;
        for (int J = I + 1; J < FUnit.PrefixLength; ++J) {
          while (Used(Fill, J))
            ++Fill;
          Prefix[static_cast<std::size_t>(J)] = Fill;
        }
        return true;
      }
    }
    return false;
  }

  int FCount;
  int FMaxLevel;
  double FMaxLeaves;
  int FLevel = 0;
  TUnit FUnit;
};

// The sums of a pathway by year, one array after another in a block. Under the scenarios a
// node needs the first five; over the ensemble also the reduction of sensitivity.
enum TArray { Capacity, Hazard, Operation, Investment, Cumulative, Sensitivity, ArrayCount };
constexpr int ScenarioArrays = Sensitivity;

// One future's node of a pathway: its sums, where it tips, and how many candidates it built.
// Sums depend on the years the candidates begin in only, so futures in which they begin alike
// share them.
struct TNode {
  const double* Sums = nullptr;
  std::int32_t Tipping = PathwayHolds;
  std::int32_t Built = 0;
};

// A block of sums and a year the next candidate begins in: what the sums after it, and the
// cost of a pathway ending in it, follow from.
struct TSumsAndBegin {
  const double* Sums;
  std::size_t Begin;
  bool operator==(const TSumsAndBegin&) const = default;
};
struct TSumsAndBeginHash {
  std::size_t operator()(const TSumsAndBegin& Key) const {
    return std::hash<const double*>()(Key.Sums) ^ (Key.Begin * 0x9E3779B97F4A7C15u);
  }
};

// Blocks of sums that stay where they are until the pool is reset.
class TBlockPool {
public:
  explicit TBlockPool(std::size_t BlockSize) : FBlockSize(BlockSize) {}
  double* Next() {
    const std::size_t Chunk = FUsed / ChunkBlocks, At = FUsed % ChunkBlocks;
    if (Chunk == FChunks.size())
      // Not filled: a page is touched when a block on it is written.
      FChunks.emplace_back(new double[ChunkBlocks * FBlockSize]);
    ++FUsed;
    return FChunks[Chunk].get() + At * FBlockSize;
  }
  void Reset() { FUsed = 0; }

private:
  static constexpr std::size_t ChunkBlocks = 16;
  std::size_t FBlockSize;
  std::size_t FUsed = 0;
  std::vector<std::unique_ptr<double[]>> FChunks;
};

// The start set's sums and the values the walk needs, shared read-only by every worker.
class TSearchData {
public:
  explicit TSearchData(const TExploreSpace& Space)
      : FSpace(Space), FYears(Space.LastYear >= Space.FirstYear
                                  ? static_cast<std::size_t>(Space.LastYear - Space.FirstYear) + 1
                                  : 0),
        FFutures(Space.Pressures.size()), FArrays(Space.OverEnsemble ? ArrayCount : ScenarioArrays),
        FPopulationImpact(Space.PopulationImpact ? &*Space.PopulationImpact : nullptr),
        FAssetsImpact(Space.AssetsImpact ? &*Space.AssetsImpact : nullptr),
        FPopulationNone(ImpactAtRisk(0, Space.PopulationAtRisk)),
        FAssetsNone(ImpactAtRisk(0, Space.AssetsAtRisk)),
        // A sum starts from +0 and never becomes -0, so adding a zero leaves it as it is.
        FNoneVanish(FPopulationNone == 0 && FAssetsNone == 0) {
    FRoot.assign(ArrayCount * FYears, 0.0);
    double* C = &FRoot[Capacity * FYears];
    double* H = &FRoot[Hazard * FYears];
    double* Op = &FRoot[Operation * FYears];
    double* Inv = &FRoot[Investment * FYears];
    double* RS = &FRoot[Sensitivity * FYears];
    for (const TMeasure& M : Space.StartSet)
      for (std::size_t I = 0; I < FYears; ++I) {
        const long long Year = Space.FirstYear + static_cast<long long>(I);
        if (CountsIn(M, Year)) {
          AddCounted(M, C[I], H[I], Op[I]);
          AddSensitivity(M, RS[I]);
        }
        if (InvestsIn(M, Year))
          AddInvestment(M, Inv[I]);
      }
    RunCosts(Op, Inv, &FRoot[Cumulative * FYears], 0, FYears, Factors());
    FRootNodes.resize(FFutures);
    for (std::size_t S = 0; S < FFutures; ++S) {
      FRootNodes[S].Sums = FRoot.data();
      FRootNodes[S].Tipping = FirstExcessYear(S, C, H, 0.0, 0.0, 0);
    }
  }

  const TExploreSpace& Space() const { return FSpace; }
  bool OverEnsemble() const { return FSpace.OverEnsemble; }
  std::size_t Years() const { return FYears; }
  std::size_t Futures() const { return FFutures; }
  // The doubles of a block of sums.
  std::size_t BlockSize() const { return static_cast<std::size_t>(FArrays) * FYears; }
  const TNode& Root(std::size_t S) const { return FRootNodes[S]; }
  const double* Factors() const {
    return FSpace.DiscountFactors.empty() ? nullptr : FSpace.DiscountFactors.data();
  }
  const double* Array(const double* Sums, TArray A) const {
    return Sums + static_cast<std::size_t>(A) * FYears;
  }

  // The first year from index From on in which the sums plus a candidate's capacity and
  // decrease of hazard, added last, leave an excess; PathwayHolds when there is none.
  std::int32_t FirstExcessYear(std::size_t S, const double* C, const double* H, double AddC,
                               double AddH, std::size_t From) const {
    const double* P = FSpace.Pressures[S].data();
    const std::size_t I = FirstExcessIndex(From, FYears, [&](std::size_t At) {
      return ExcessBeyondCapacity(P[At], H[At] + AddH, C[At] + AddC);
    });
    return I < FYears ? static_cast<std::int32_t>(FSpace.FirstYear + static_cast<long long>(I))
                      : PathwayHolds;
  }

  // The year index a candidate begins in under a future where its parent tips.
  std::size_t BeginIndex(const TMeasure& Candidate, std::int32_t ParentTipping) const {
    const std::int64_t Lead = std::max<std::int32_t>(Candidate.MeasureLeadTime(), 0);
    const std::int64_t Begin = std::max<std::int64_t>(FSpace.FirstYear, ParentTipping - Lead);
    return static_cast<std::size_t>(Begin - FSpace.FirstYear);
  }

  // The sums of Parent with candidate M added last from index B on, into Own.
  void SumsWith(const double* Parent, const TMeasure& M, std::size_t B, double* Own) const {
    std::copy(Parent, Parent + BlockSize(), Own);
    double* C = Own + Capacity * FYears;
    double* H = Own + Hazard * FYears;
    double* Op = Own + Operation * FYears;
    // A candidate is active and ends in the last year: it counts in every year from B on.
    for (std::size_t I = B; I < FYears; ++I)
      AddCounted(M, C[I], H[I], Op[I]);
    if (FArrays > Sensitivity) {
      double* RS = Own + Sensitivity * FYears;
      for (std::size_t I = B; I < FYears; ++I)
        AddSensitivity(M, RS[I]);
    }
    AddInvestment(M, Own[Investment * FYears + B]);
    RunCosts(Op, Own + Investment * FYears, Own + Cumulative * FYears, B, FYears, Factors());
  }

  // The cost in the last year of the pathway of Sums with Last added from index B on.
  double CostWith(const double* Sums, const TMeasure& Last, std::size_t B) const {
    return LastRunningCostWith(Last, Array(Sums, Operation), Array(Sums, Investment),
                               Array(Sums, Cumulative), B, FYears, Factors());
  }

  // What one member makes of the pathway of Sums with Last added from index B on (none: the
  // pathway alone), which first has an excess in Tipping: the gated impacts in people-years
  // and money-years, summed in year order as EvaluateOutcome sums them. Before Tipping the
  // pathway copes, and each year adds 0 at risk.
  void Impacts(std::size_t S, const double* Sums, const TMeasure* Last, std::int32_t Tipping,
               double& Population, double& Assets) const {
    const std::size_t From =
        Tipping == PathwayHolds ? FYears : static_cast<std::size_t>(Tipping - FSpace.FirstYear);
    double SumP = 0, SumA = 0;
    if (!FNoneVanish)
      for (std::size_t I = 0; I < From; ++I) {
        SumP += FPopulationNone;
        SumA += FAssetsNone;
      }
    const double AddC = Last ? Last->MeasureCopingCapacity() : 0.0;
    const double AddH = Last ? Last->MeasureDecreaseHazard() : 0.0;
    const double AddRS = Last ? Last->MeasureReductionSensitivity() : 0.0;
    const double* C = Array(Sums, Capacity);
    const double* H = Array(Sums, Hazard);
    const double* RS = Array(Sums, Sensitivity);
    const double* P = FSpace.Pressures[S].data();
    for (std::size_t I = From; I < FYears; ++I) {
      // Last began before the pathway tips: it counts in every year from there.
      const double Excess = ExcessBeyondCapacity(P[I], H[I] + AddH, C[I] + AddC);
      if (Excess > 0) {
        const double Sensitivity = RS[I] + AddRS;
        SumP += ImpactAtRisk(ImpactPercentage(FPopulationImpact, Excess, Sensitivity),
                             FSpace.PopulationAtRisk);
        SumA +=
            ImpactAtRisk(ImpactPercentage(FAssetsImpact, Excess, Sensitivity), FSpace.AssetsAtRisk);
      } else if (!FNoneVanish) {
        SumP += FPopulationNone;
        SumA += FAssetsNone;
      }
    }
    Population = SumP;
    Assets = SumA;
  }

private:
  const TExploreSpace& FSpace;
  std::size_t FYears;
  std::size_t FFutures;
  int FArrays;
  const TFunction* FPopulationImpact;
  const TFunction* FAssetsImpact;
  double FPopulationNone;
  double FAssetsNone;
  bool FNoneVanish;
  std::vector<double> FRoot;
  std::vector<TNode> FRootNodes;
};

// A unit's rows made whole: kept, written as text, or weighed for the front, as the output
// asks.
struct TUnitRows {
  std::vector<TPathwayRow> Rows;
  std::size_t Count = 0;
  std::string Text;
  TPathwayFront Front;
  double Leaves = 0;
};

// One thread's walk: the nodes along the current path and their sums.
class TWalker {
public:
  TWalker(const TSearchData& Data, const TExploreOutput& Output)
      : FData(Data), FOutput(Output), FKeep(static_cast<bool>(Output.OnRows)),
        FText(Output.AppendText && Output.OnText), FFront(Output.Front != nullptr),
        FNodes(MaxPathwayLength + 1, std::vector<TNode>(Data.Futures())) {
    for (std::size_t S = 0; S < Data.Futures(); ++S)
      FNodes[0][S] = Data.Root(S);
    for (int D = 0; D <= MaxPathwayLength; ++D)
      FPools.emplace_back(Data.BlockSize());
  }

  // The unit's rows in listing order, in place of what Out held; false when cancelled. Kept
  // rows are written over: a row's figures keep their room, and a search whose rows are handed
  // back allocates nothing per row.
  bool Run(const TUnit& Unit, const std::atomic<bool>* Cancel, TUnitRows& Out) {
    FUnit = &Unit;
    FCancel = Cancel;
    FOut = &Out;
    Out.Count = 0;
    Out.Text.clear();
    Out.Front.Clear();
    Out.Leaves = Unit.Leaves;
    FUsed.assign(FData.Space().Candidates.size(), 0);
    FSequence = Unit.Prefix;
    const bool Complete = Walk(0);
    if (FKeep)
      Out.Rows.resize(Out.Count);
    return Complete;
  }

private:
  bool Cancelled() const { return FCancel && FCancel->load(std::memory_order_relaxed); }

  bool TipsSomewhere(int Depth) const {
    for (const TNode& Node : FNodes[static_cast<std::size_t>(Depth)])
      if (Node.Tipping != PathwayHolds)
        return true;
    return false;
  }

  // Candidates allowed at a depth: the prefix's own, or every one not yet in the path.
  template <typename TVisit> bool ForEachCandidate(int Depth, TVisit Visit) {
    if (Depth < FUnit->PrefixLength) {
      const auto K = FUnit->Prefix[static_cast<std::size_t>(Depth)];
      return Visit(K);
    }
    const auto Count = static_cast<std::int32_t>(FUsed.size());
    for (std::int32_t K = 0; K < Count; ++K)
      if (!FUsed[static_cast<std::size_t>(K)] && !Visit(K))
        return false;
    return true;
  }

  bool Walk(int Depth) {
    if (Depth == FUnit->Level) // only the start set alone
      return EmitRow(Depth, FNodes[static_cast<std::size_t>(Depth)], nullptr);
    // Sequences whose last candidate begins under no future are left out, with their
    // extensions.
    if (!TipsSomewhere(Depth))
      return true;
    return ForEachCandidate(Depth, [&](std::int32_t K) {
      if (Cancelled())
        return false;
      FSequence[static_cast<std::size_t>(Depth)] = K;
      if (Depth + 1 == FUnit->Level)
        return EmitRow(Depth + 1, FNodes[static_cast<std::size_t>(Depth)],
                       &FData.Space().Candidates[static_cast<std::size_t>(K)]);
      Extend(Depth, K);
      FUsed[static_cast<std::size_t>(K)] = 1;
      const bool Going = Walk(Depth + 1);
      FUsed[static_cast<std::size_t>(K)] = 0;
      return Going;
    });
  }

  // The node at Depth + 1: the one at Depth with candidate K added last. A node that
  // is already there for the same path is kept.
  void Extend(int Depth, std::int32_t K) {
    const auto D = static_cast<std::size_t>(Depth);
    if (FValid > D && FPath[D] == K)
      return;
    FPath[D] = K;
    FValid = D + 1;
    const TMeasure& M = FData.Space().Candidates[static_cast<std::size_t>(K)];
    TBlockPool& Pool = FPools[D + 1];
    Pool.Reset();
    // Over the ensemble many members begin the candidate alike.
    const bool Share = FData.OverEnsemble();
    FShared.clear();
    for (std::size_t S = 0; S < FData.Futures(); ++S) {
      const TNode& Parent = FNodes[D][S];
      TNode& Child = FNodes[D + 1][S];
      if (Parent.Tipping == PathwayHolds) { // the candidate does not begin
        Child = Parent;
        continue;
      }
      const std::size_t B = FData.BeginIndex(M, Parent.Tipping);
      const double*& Sums = Share ? FShared[{Parent.Sums, B}] : Child.Sums;
      if (!Share || !Sums) {
        double* Own = Pool.Next();
        FData.SumsWith(Parent.Sums, M, B, Own);
        Sums = Own;
      }
      Child.Sums = Sums;
      // Before its begin the pathway copes as its parent did, which tips no earlier.
      Child.Tipping = FData.FirstExcessYear(S, FData.Array(Sums, Capacity),
                                            FData.Array(Sums, Hazard), 0.0, 0.0, B);
      Child.Built = Parent.Built + 1;
    }
  }

  TPathwayRow& StartRow(int Length) {
    std::vector<TPathwayRow>& Rows = FOut->Rows;
    TPathwayRow& Row = !FKeep                      ? FScratch
                       : FOut->Count < Rows.size() ? Rows[FOut->Count]
                                                   : Rows.emplace_back();
    Row.Length = Length;
    std::copy(FSequence.begin(), FSequence.begin() + Length, Row.Sequence.begin());
    std::fill(Row.Sequence.begin() + Length, Row.Sequence.end(), 0);
    return Row;
  }

  // Numbered within the unit, written and weighed.
  void FinishRow(TPathwayRow& Row) {
    Row.Number = FOut->Count++;
    if (FFront)
      FOut->Front.Offer(Row);
    if (FText)
      FOutput.AppendText(Row, FOut->Text);
  }

  // The row of the path of Length: the parents' nodes, and the last candidate added on the
  // fly (none for the start set alone). False when cancelled.
  bool EmitRow(int Length, const std::vector<TNode>& Parents, const TMeasure* Last) {
    if (FData.OverEnsemble())
      return EmitMemberRow(Length, Parents, Last);
    TPathwayRow& Row = StartRow(Length);
    Row.Figures.resize(Parents.size());
    const std::size_t Years = FData.Years();
    for (std::size_t S = 0; S < Parents.size(); ++S) {
      const TNode& Parent = Parents[S];
      TPathwayFigures& F = Row.Figures[S];
      if (!Last || Parent.Tipping == PathwayHolds) {
        F.Tipping = Parent.Tipping;
        F.Built = Parent.Built;
        F.Cost = Years > 0 ? FData.Array(Parent.Sums, Cumulative)[Years - 1] : 0;
        continue;
      }
      const std::size_t B = FData.BeginIndex(*Last, Parent.Tipping);
      F.Tipping = FData.FirstExcessYear(
          S, FData.Array(Parent.Sums, Capacity), FData.Array(Parent.Sums, Hazard),
          Last->MeasureCopingCapacity(), Last->MeasureDecreaseHazard(), B);
      F.Built = Parent.Built + 1;
      F.Cost = FData.CostWith(Parent.Sums, *Last, B);
    }
    Row.WorstTipping = Row.Figures.empty() ? PathwayHolds : Row.Figures[0].Tipping;
    Row.HighestCost = Row.Figures.empty() ? 0 : Row.Figures[0].Cost;
    for (const TPathwayFigures& F : Row.Figures) {
      Row.WorstTipping = std::min(Row.WorstTipping, F.Tipping);
      if (F.Cost > Row.HighestCost)
        Row.HighestCost = F.Cost;
    }
    FinishRow(Row);
    return true;
  }

  // Over the ensemble: what each member makes of the pathway, as EvaluateOutcome makes it of
  // the pathway as an alternative, and the figures over them.
  bool EmitMemberRow(int Length, const std::vector<TNode>& Parents, const TMeasure* Last) {
    const std::size_t Years = FData.Years();
    FOutcomes.resize(Parents.size());
    // The cost follows from the sums and the begin year alone, which many members share.
    FCosts.clear();
    for (std::size_t S = 0; S < Parents.size(); ++S) {
      if (S % 256 == 255 && Cancelled())
        return false;
      const TNode& Parent = Parents[S];
      TMemberOutcome& O = FOutcomes[S];
      O = TMemberOutcome();
      if (Years == 0)
        continue;
      const TMeasure* Added = Parent.Tipping == PathwayHolds ? nullptr : Last;
      if (!Added) { // nothing more begins
        O.Tipping = Parent.Tipping;
        O.Cost = FData.Array(Parent.Sums, Cumulative)[Years - 1];
        FData.Impacts(S, Parent.Sums, nullptr, O.Tipping, O.Population, O.Assets);
        continue;
      }
      const std::size_t B = FData.BeginIndex(*Added, Parent.Tipping);
      O.Tipping = FData.FirstExcessYear(
          S, FData.Array(Parent.Sums, Capacity), FData.Array(Parent.Sums, Hazard),
          Added->MeasureCopingCapacity(), Added->MeasureDecreaseHazard(), B);
      const auto [Cached, New] = FCosts.try_emplace({Parent.Sums, B}, 0.0);
      if (New)
        Cached->second = FData.CostWith(Parent.Sums, *Added, B);
      O.Cost = Cached->second;
      FData.Impacts(S, Parent.Sums, Added, O.Tipping, O.Population, O.Assets);
    }
    TPathwayRow& Row = StartRow(Length);
    Row.Robustness = SummariseOutcomes(FOutcomes, FSummary);
    FinishRow(Row);
    return true;
  }

  const TSearchData& FData;
  const TExploreOutput& FOutput;
  const bool FKeep;
  const bool FText;
  const bool FFront;
  std::vector<std::vector<TNode>> FNodes;
  // The sums of each depth's nodes.
  std::vector<TBlockPool> FPools;
  std::unordered_map<TSumsAndBegin, const double*, TSumsAndBeginHash> FShared;
  std::array<std::int32_t, MaxPathwayLength> FPath{};
  std::size_t FValid = 0;
  const TUnit* FUnit = nullptr;
  const std::atomic<bool>* FCancel = nullptr;
  TUnitRows* FOut = nullptr;
  TPathwayRow FScratch;
  std::vector<char> FUsed;
  std::array<std::int32_t, MaxPathwayLength> FSequence{};
  // Over the ensemble: each member's outcome of a row, the costs of the row by sums and begin
  // year, and the room the figures are worked out in.
  std::vector<TMemberOutcome> FOutcomes;
  std::unordered_map<TSumsAndBegin, double, TSumsAndBeginHash> FCosts;
  TSummaryScratch FSummary;
};

// Hands the units on in their order: the rows' numbers go on from the units before, and each
// unit's front is offered to the whole one.
class TEmitter {
public:
  TEmitter(const TExploreOptions& Options, const TExploreOutput& Output, double Total)
      : FOptions(Options), FOutput(Output), FTotal(Total) {}

  void Emit(TUnitRows& Unit) {
    if (FOutput.OnRows && Unit.Count > 0) {
      for (TPathwayRow& Row : Unit.Rows)
        Row.Number += FNumber;
      FOutput.OnRows(Unit.Rows);
    }
    if (FOutput.AppendText && FOutput.OnText && !Unit.Text.empty())
      FOutput.OnText(Unit.Text);
    if (FOutput.Front)
      for (const TPathwayRow& Kept : Unit.Front.Rows()) {
        FRow = Kept;
        FRow.Number += FNumber;
        FOutput.Front->Offer(FRow);
      }
    FNumber += Unit.Count;
    FDone += Unit.Leaves;
    if (FOptions.OnProgress)
      FOptions.OnProgress(FTotal > 0 ? std::min(1.0, FDone / FTotal) : 1.0);
  }

private:
  const TExploreOptions& FOptions;
  const TExploreOutput& FOutput;
  double FTotal;
  double FDone = 0;
  std::uint64_t FNumber = 0;
  TPathwayRow FRow;
};

bool Cancelled(const TExploreOptions& Options) {
  return Options.Cancel && Options.Cancel->load(std::memory_order_relaxed);
}

TUnitRows NewUnitRows(const TExploreOutput& Output) {
  TUnitRows Rows;
  if (Output.Front)
    Rows.Front = TPathwayFront(Output.Front->Objectives());
  return Rows;
}

bool ExploreAlone(const TSearchData& Data, TUnitCursor& Units, const TExploreOptions& Options,
                  const TExploreOutput& Output, TEmitter& Emitter) {
  TWalker Walker(Data, Output);
  TUnitRows Rows = NewUnitRows(Output);
  while (const auto Unit = Units.Next()) {
    if (!Walker.Run(*Unit, Options.Cancel, Rows) || Cancelled(Options))
      return false;
    Emitter.Emit(Rows);
  }
  return true;
}

// Workers take units in listing order and file their rows by the unit's ticket; the calling
// thread hands them on ticket by ticket, and walks units itself while the next is not ready.
// Workers run at most Window tickets ahead, which bounds the rows waiting. A thread is woken
// only when it waits for what another made.
class TSharedSearch {
public:
  TSharedSearch(const TSearchData& Data, TUnitCursor& Units, const TExploreOptions& Options,
                const TExploreOutput& Output, TEmitter& Emitter)
      : FData(Data), FUnits(Units), FOptions(Options), FOutput(Output), FEmitter(Emitter),
        FWindow(static_cast<std::size_t>(Options.Threads) * 4), FSlots(FWindow) {}

  bool Run() {
    // The calling thread is one of the workers: on two processors a third thread that only
    // hands rows on would take turns with the two that compute them.
    std::vector<std::thread> Workers;
    bool Complete = false;
    try {
      // A thread the system refuses ends the search: the ones started are stopped and
      // joined below, never left to terminate the program.
      Workers.reserve(static_cast<std::size_t>(FOptions.Threads - 1));
      for (int T = 1; T < FOptions.Threads; ++T)
        StartWorker(Workers);
      Complete = WorkAndEmitInOrder();
    } catch (...) {
      std::lock_guard Lock(FMutex);
      FFailure = std::current_exception();
    }
    {
      std::lock_guard Lock(FMutex);
      FStop = true;
    }
    FRoom.notify_all();
    for (std::thread& Worker : Workers)
      Worker.join();
    if (FFailure)
      std::rethrow_exception(FFailure);
    return Complete && !Cancelled(FOptions);
  }

private:
  struct TSlot {
    bool Ready = false;
    TUnitRows Rows;
  };

  void StartWorker(std::vector<std::thread>& Workers) {
    try {
      Workers.emplace_back([this] { Work(); });
    } catch (const std::system_error& Error) {
      throw std::system_error(Error.code(), "cannot start search thread " +
                                                std::to_string(Workers.size() + 2) + " of " +
                                                std::to_string(FOptions.Threads));
    }
  }

  // Hands on the next unit's rows when they are ready, else walks a unit of its own.
  bool WorkAndEmitInOrder() {
    TWalker Walker(FData, FOutput);
    for (;;) {
      TSlot Slot;
      TUnit Unit;
      std::size_t Ticket = 0;
      bool Emit = false, WakeWorkers = false;
      {
        std::unique_lock Lock(FMutex);
        for (;;) {
          if (Cancelled(FOptions) || FStop)
            return false;
          TSlot& Next = FSlots[FEmitted % FWindow];
          if (Next.Ready) {
            Slot = std::move(Next);
            Next = TSlot();
            ++FEmitted;
            Emit = true;
            WakeWorkers = FWorkersWaiting > 0;
            break;
          }
          if (FExhausted && FEmitted == FTaken)
            return true;
          if (TakeUnit(Unit, Ticket, Slot.Rows))
            break;
          FEmitterWaiting = true;
          FReady.wait_for(Lock, std::chrono::milliseconds(5));
          FEmitterWaiting = false;
        }
      }
      if (Emit) {
        if (WakeWorkers)
          FRoom.notify_all();
        FEmitter.Emit(Slot.Rows);
        // Back to the workers: rows freed on this thread, which another allocated, would
        // have the two take turns at the allocator.
        std::lock_guard Lock(FMutex);
        FSpare.push_back(std::move(Slot.Rows));
      } else if (!RunUnit(Walker, Unit, Ticket, Slot.Rows)) {
        return false;
      }
    }
  }

  // Under the lock: the next unit, its ticket and rows to write over, unless the window is
  // full or none is left.
  bool TakeUnit(TUnit& Unit, std::size_t& Ticket, TUnitRows& Rows) {
    if (FExhausted || FTaken >= FEmitted + FWindow)
      return false;
    const auto Next = FUnits.Next();
    if (!Next) {
      FExhausted = true;
      if (FEmitterWaiting)
        FReady.notify_one();
      return false;
    }
    Unit = *Next;
    Ticket = FTaken++;
    if (!FSpare.empty()) {
      Rows = std::move(FSpare.back());
      FSpare.pop_back();
    } else {
      Rows = NewUnitRows(FOutput);
    }
    return true;
  }

  bool RunUnit(TWalker& Walker, const TUnit& Unit, std::size_t Ticket, TUnitRows& Rows) {
    if (!Walker.Run(Unit, FOptions.Cancel, Rows))
      return false;
    bool WakeEmitter = false;
    {
      std::lock_guard Lock(FMutex);
      TSlot& Slot = FSlots[Ticket % FWindow];
      Slot.Ready = true;
      Slot.Rows = std::move(Rows);
      WakeEmitter = FEmitterWaiting && Ticket == FEmitted;
    }
    if (WakeEmitter)
      FReady.notify_one();
    return true;
  }

  void Work() {
    try {
      TWalker Walker(FData, FOutput);
      for (;;) {
        TUnit Unit;
        std::size_t Ticket = 0;
        TUnitRows Rows;
        {
          std::unique_lock Lock(FMutex);
          while (!FStop && !FExhausted && !TakeUnit(Unit, Ticket, Rows)) {
            if (Cancelled(FOptions))
              return;
            ++FWorkersWaiting;
            FRoom.wait_for(Lock, std::chrono::milliseconds(5));
            --FWorkersWaiting;
          }
          if (FStop || FExhausted)
            return;
        }
        if (!RunUnit(Walker, Unit, Ticket, Rows))
          return;
      }
    } catch (...) {
      {
        std::lock_guard Lock(FMutex);
        FFailure = std::current_exception();
        FStop = true;
      }
      FReady.notify_all();
      FRoom.notify_all();
    }
  }

  const TSearchData& FData;
  TUnitCursor& FUnits;
  const TExploreOptions& FOptions;
  const TExploreOutput& FOutput;
  TEmitter& FEmitter;
  const std::size_t FWindow;
  std::mutex FMutex;
  // The calling thread waits here for the next unit's rows, the workers for room.
  std::condition_variable FReady;
  std::condition_variable FRoom;
  bool FEmitterWaiting = false;
  int FWorkersWaiting = 0;
  std::vector<TSlot> FSlots;
  // Rows handed on, for the next units to write over.
  std::vector<TUnitRows> FSpare;
  std::size_t FTaken = 0;
  std::size_t FEmitted = 0;
  bool FExhausted = false;
  bool FStop = false;
  std::exception_ptr FFailure;
};

} // namespace

bool ExplorePathways(const TExploreSpace& Space, const TExploreOptions& Options,
                     const TExploreOutput& Output) {
  if (Space.OverEnsemble && !ValidObjectives(Options.Objectives))
    throw std::invalid_argument("a front over the ensemble weighs 2 to 4 distinct objectives");
  if (Output.Front)
    *Output.Front = TPathwayFront(Space.OverEnsemble ? Options.Objectives : TObjectives{});
  const TSearchData Data(Space);
  TUnitCursor Units(Space.Candidates.size(), Options.MaxLength,
                    std::max(1.0, UnitWork / static_cast<double>(std::max<std::size_t>(
                                                 1, Space.Pressures.size()))));
  TEmitter Emitter(Options, Output, Units.TotalLeaves());
  const bool Complete = Options.Threads <= 1
                            ? ExploreAlone(Data, Units, Options, Output, Emitter)
                            : TSharedSearch(Data, Units, Options, Output, Emitter).Run();
  if (!Complete && Output.Front)
    Output.Front->Clear();
  return Complete;
}

bool ExplorePathways(const TExploreSpace& Space, const TExploreOptions& Options,
                     const std::function<void(std::vector<TPathwayRow>&)>& OnRows,
                     TPathwayFront& Front) {
  TExploreOutput Output;
  Output.OnRows = OnRows;
  Output.Front = &Front;
  return ExplorePathways(Space, Options, Output);
}
