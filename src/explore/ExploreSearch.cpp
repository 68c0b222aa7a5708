// SPDX-License-Identifier: GPL-3.0-or-later
// The search walks the tree of sequences: a node's per-year sums under each scenario are
// those of its parent plus its own candidate, added last (measures/YearSums.h), so every
// figure is the one the evaluation of the whole pathway gives. Rows are listed by length, so
// each length is one walk down to that depth; the shallower levels it walks again are a
// small part of the deepest.

#include "Explorer.h"
#include "measures/YearSums.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace {

// A unit of work: the sequences of one length that begin with one prefix.
struct TUnit {
  int Level = 0;
  int PrefixLength = 0;
  std::array<std::int32_t, MaxPathwayLength> Prefix{};
  double Leaves = 1; // sequences it holds before pruning
};

// At most this many sequences per unit: small enough to share the work out evenly and to
// keep the rows waiting for their turn few.
constexpr double UnitLeaves = 512;

// The units of every length in listing order.
class TUnitCursor {
public:
  TUnitCursor(std::size_t Candidates, int MaxLength)
      : FCount(static_cast<int>(Candidates)),
        FMaxLevel(std::min<int>(
            MaxLength, static_cast<int>(std::min<std::size_t>(Candidates, MaxPathwayLength)))) {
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
    // The shortest prefix that leaves at most UnitLeaves sequences to a unit.
    int P = Level;
    double Leaves = 1;
    while (P > 0 && Leaves * (FCount - (P - 1)) <= UnitLeaves) {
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
  int FLevel = 0;
  TUnit FUnit;
};

enum TArray { Capacity, Hazard, Operation, Investment, Cumulative, ArrayCount };

// One scenario's sums of a pathway by year, where it tips, and how many candidates it built.
struct TNode {
  const double* Arrays[ArrayCount] = {};
  std::int32_t Tipping = PathwayHolds;
  std::int32_t Built = 0;
};

// The start set's sums and the values the walk needs, shared read-only by every worker.
class TSearchData {
public:
  explicit TSearchData(const TExploreSpace& Space)
      : FSpace(Space), FYears(Space.LastYear >= Space.FirstYear
                                  ? static_cast<std::size_t>(Space.LastYear - Space.FirstYear) + 1
                                  : 0),
        FScenarios(Space.Pressures.size()) {
    FRoot.assign(ArrayCount * FYears, 0.0);
    double* C = &FRoot[Capacity * FYears];
    double* H = &FRoot[Hazard * FYears];
    double* Op = &FRoot[Operation * FYears];
    double* Inv = &FRoot[Investment * FYears];
    double* Cum = &FRoot[Cumulative * FYears];
    for (const TMeasure& M : Space.StartSet)
      for (std::size_t I = 0; I < FYears; ++I) {
        const long long Year = Space.FirstYear + static_cast<long long>(I);
        if (CountsIn(M, Year))
          AddCounted(M, C[I], H[I], Op[I]);
        if (InvestsIn(M, Year))
          AddInvestment(M, Inv[I]);
      }
    RunCosts(Op, Inv, Cum, 0, FYears, Factors());
    FRootNodes.resize(FScenarios);
    for (std::size_t S = 0; S < FScenarios; ++S) {
      TNode& Node = FRootNodes[S];
      for (int A = 0; A < ArrayCount; ++A)
        Node.Arrays[A] = &FRoot[static_cast<std::size_t>(A) * FYears];
      Node.Tipping = FirstExcessYear(S, C, H, 0.0, 0.0, 0);
    }
  }

  const TExploreSpace& Space() const { return FSpace; }
  std::size_t Years() const { return FYears; }
  std::size_t Scenarios() const { return FScenarios; }
  const TNode& Root(std::size_t S) const { return FRootNodes[S]; }
  const double* Factors() const {
    return FSpace.DiscountFactors.empty() ? nullptr : FSpace.DiscountFactors.data();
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

  // The year index a candidate begins in under a scenario where its parent tips.
  std::size_t BeginIndex(const TMeasure& Candidate, std::int32_t ParentTipping) const {
    const std::int64_t Lead = std::max<std::int32_t>(Candidate.MeasureLeadTime(), 0);
    const std::int64_t Begin = std::max<std::int64_t>(FSpace.FirstYear, ParentTipping - Lead);
    return static_cast<std::size_t>(Begin - FSpace.FirstYear);
  }

private:
  const TExploreSpace& FSpace;
  std::size_t FYears;
  std::size_t FScenarios;
  std::vector<double> FRoot;
  std::vector<TNode> FRootNodes;
};

// One thread's walk: the nodes along the current path and their sums.
class TWalker {
public:
  explicit TWalker(const TSearchData& Data)
      : FData(Data), FNodes(MaxPathwayLength + 1, std::vector<TNode>(Data.Scenarios())),
        FBuffers(MaxPathwayLength + 1) {
    for (std::size_t S = 0; S < Data.Scenarios(); ++S)
      FNodes[0][S] = Data.Root(S);
  }

  // The unit's rows in listing order, in place of what Rows held; false when cancelled.
  // The rows already there are written over: a row's figures keep their room, and a search
  // whose rows are handed back allocates nothing per row.
  bool Run(const TUnit& Unit, const std::atomic<bool>* Cancel, std::vector<TPathwayRow>& Rows) {
    FUnit = &Unit;
    FCancel = Cancel;
    FRows = &Rows;
    FCount = 0;
    FUsed.assign(FData.Space().Candidates.size(), 0);
    FSequence = Unit.Prefix;
    const bool Complete = Walk(0);
    Rows.resize(FCount);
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
    if (Depth == FUnit->Level) { // only the start set alone
      EmitRow(Depth, FNodes[static_cast<std::size_t>(Depth)], nullptr);
      return true;
    }
    // Sequences whose last candidate begins under no scenario are left out, with their
    // extensions.
    if (!TipsSomewhere(Depth))
      return true;
    return ForEachCandidate(Depth, [&](std::int32_t K) {
      if (Cancelled())
        return false;
      FSequence[static_cast<std::size_t>(Depth)] = K;
      if (Depth + 1 == FUnit->Level) {
        EmitRow(Depth + 1, FNodes[static_cast<std::size_t>(Depth)],
                &FData.Space().Candidates[static_cast<std::size_t>(K)]);
        return true;
      }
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
    const std::size_t Years = FData.Years();
    auto& Buffer = FBuffers[D + 1];
    Buffer.resize(FData.Scenarios() * ArrayCount * Years);
    for (std::size_t S = 0; S < FData.Scenarios(); ++S) {
      const TNode& Parent = FNodes[D][S];
      TNode& Child = FNodes[D + 1][S];
      if (Parent.Tipping == PathwayHolds) { // the candidate does not begin
        Child = Parent;
        continue;
      }
      const std::size_t B = FData.BeginIndex(M, Parent.Tipping);
      double* Own[ArrayCount];
      for (int A = 0; A < ArrayCount; ++A) {
        Own[A] = &Buffer[(S * ArrayCount + static_cast<std::size_t>(A)) * Years];
        std::copy(Parent.Arrays[A], Parent.Arrays[A] + Years, Own[A]);
        Child.Arrays[A] = Own[A];
      }
      // A candidate is active and ends in the last year: it counts in every year from B on.
      for (std::size_t I = B; I < Years; ++I)
        AddCounted(M, Own[Capacity][I], Own[Hazard][I], Own[Operation][I]);
      AddInvestment(M, Own[Investment][B]);
      RunCosts(Own[Operation], Own[Investment], Own[Cumulative], B, Years, FData.Factors());
      // Before its begin the pathway copes as its parent did, which tips no earlier.
      Child.Tipping = FData.FirstExcessYear(S, Own[Capacity], Own[Hazard], 0.0, 0.0, B);
      Child.Built = Parent.Built + 1;
    }
  }

  // The row of the path of Length: the parents' nodes, and the last candidate added on the
  // fly (none for the start set alone).
  void EmitRow(int Length, const std::vector<TNode>& Parents, const TMeasure* Last) {
    TPathwayRow& Row = FCount < FRows->size() ? (*FRows)[FCount] : FRows->emplace_back();
    ++FCount;
    Row.Length = Length;
    std::copy(FSequence.begin(), FSequence.begin() + Length, Row.Sequence.begin());
    std::fill(Row.Sequence.begin() + Length, Row.Sequence.end(), 0);
    Row.Figures.resize(Parents.size());
    const std::size_t Years = FData.Years();
    for (std::size_t S = 0; S < Parents.size(); ++S) {
      const TNode& Parent = Parents[S];
      TPathwayFigures& F = Row.Figures[S];
      if (!Last || Parent.Tipping == PathwayHolds) {
        F.Tipping = Parent.Tipping;
        F.Built = Parent.Built;
        F.Cost = Years > 0 ? Parent.Arrays[Cumulative][Years - 1] : 0;
        continue;
      }
      const std::size_t B = FData.BeginIndex(*Last, Parent.Tipping);
      F.Tipping =
          FData.FirstExcessYear(S, Parent.Arrays[Capacity], Parent.Arrays[Hazard],
                                Last->MeasureCopingCapacity(), Last->MeasureDecreaseHazard(), B);
      F.Built = Parent.Built + 1;
      F.Cost = LastRunningCostWith(*Last, Parent.Arrays[Operation], Parent.Arrays[Investment],
                                   Parent.Arrays[Cumulative], B, Years, FData.Factors());
    }
    Row.WorstTipping = Row.Figures.empty() ? PathwayHolds : Row.Figures[0].Tipping;
    Row.HighestCost = Row.Figures.empty() ? 0 : Row.Figures[0].Cost;
    for (const TPathwayFigures& F : Row.Figures) {
      Row.WorstTipping = std::min(Row.WorstTipping, F.Tipping);
      if (F.Cost > Row.HighestCost)
        Row.HighestCost = F.Cost;
    }
  }

  const TSearchData& FData;
  std::vector<std::vector<TNode>> FNodes;
  std::vector<std::vector<double>> FBuffers;
  std::array<std::int32_t, MaxPathwayLength> FPath{};
  std::size_t FValid = 0;
  const TUnit* FUnit = nullptr;
  const std::atomic<bool>* FCancel = nullptr;
  std::vector<TPathwayRow>* FRows = nullptr;
  std::size_t FCount = 0;
  std::vector<char> FUsed;
  std::array<std::int32_t, MaxPathwayLength> FSequence{};
};

// Numbers the rows of a finished unit, offers them to the front and hands them on.
class TEmitter {
public:
  TEmitter(const TExploreOptions& Options,
           const std::function<void(std::vector<TPathwayRow>&)>& OnRows, TPathwayFront& Front,
           double Total)
      : FOptions(Options), FOnRows(OnRows), FFront(Front), FTotal(Total) {}

  void Emit(std::vector<TPathwayRow>& Rows, double Leaves) {
    for (TPathwayRow& Row : Rows) {
      Row.Number = FNumber++;
      FFront.Offer(Row);
    }
    if (!Rows.empty() && FOnRows)
      FOnRows(Rows);
    FDone += Leaves;
    if (FOptions.OnProgress)
      FOptions.OnProgress(FTotal > 0 ? std::min(1.0, FDone / FTotal) : 1.0);
  }

private:
  const TExploreOptions& FOptions;
  const std::function<void(std::vector<TPathwayRow>&)>& FOnRows;
  TPathwayFront& FFront;
  double FTotal;
  double FDone = 0;
  std::uint64_t FNumber = 0;
};

bool Cancelled(const TExploreOptions& Options) {
  return Options.Cancel && Options.Cancel->load(std::memory_order_relaxed);
}

bool ExploreAlone(const TSearchData& Data, TUnitCursor& Units, const TExploreOptions& Options,
                  TEmitter& Emitter) {
  TWalker Walker(Data);
  std::vector<TPathwayRow> Rows;
  while (const auto Unit = Units.Next()) {
    if (!Walker.Run(*Unit, Options.Cancel, Rows) || Cancelled(Options))
      return false;
    Emitter.Emit(Rows, Unit->Leaves);
  }
  return true;
}

// Workers take units in listing order and file their rows by the unit's ticket; the calling
// thread hands them on ticket by ticket. Workers run at most Window tickets ahead, which
// bounds the rows waiting.
class TSharedSearch {
public:
  TSharedSearch(const TSearchData& Data, TUnitCursor& Units, const TExploreOptions& Options,
                TEmitter& Emitter)
      : FData(Data), FUnits(Units), FOptions(Options), FEmitter(Emitter),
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
    FChanged.notify_all();
    for (std::thread& Worker : Workers)
      Worker.join();
    if (FFailure)
      std::rethrow_exception(FFailure);
    return Complete && !Cancelled(FOptions);
  }

private:
  struct TSlot {
    bool Ready = false;
    double Leaves = 0;
    std::vector<TPathwayRow> Rows;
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

  // Hands on the next unit's rows when they are ready, else computes a unit of its own.
  bool WorkAndEmitInOrder() {
    TWalker Walker(FData);
    for (;;) {
      TSlot Slot;
      TUnit Unit;
      std::size_t Ticket = 0;
      bool Emit = false;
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
            break;
          }
          if (FExhausted && FEmitted == FTaken)
            return true;
          if (TakeUnit(Unit, Ticket))
            break;
          FChanged.wait_for(Lock, std::chrono::milliseconds(5));
        }
      }
      if (Emit) {
        FChanged.notify_all();
        FEmitter.Emit(Slot.Rows, Slot.Leaves);
        // Back to the workers: rows freed on this thread, which another allocated, would
        // have the two take turns at the allocator.
        std::lock_guard Lock(FMutex);
        FSpare.push_back(std::move(Slot.Rows));
      } else if (!RunUnit(Walker, Unit, Ticket)) {
        return false;
      }
    }
  }

  // Under the lock: the next unit and its ticket, unless the window is full or none is left.
  bool TakeUnit(TUnit& Unit, std::size_t& Ticket) {
    if (FExhausted || FTaken >= FEmitted + FWindow)
      return false;
    const auto Next = FUnits.Next();
    if (!Next) {
      FExhausted = true;
      FChanged.notify_all();
      return false;
    }
    Unit = *Next;
    Ticket = FTaken++;
    return true;
  }

  bool RunUnit(TWalker& Walker, const TUnit& Unit, std::size_t Ticket) {
    std::vector<TPathwayRow> Rows;
    {
      std::lock_guard Lock(FMutex);
      if (!FSpare.empty()) {
        Rows = std::move(FSpare.back());
        FSpare.pop_back();
      }
    }
    if (!Walker.Run(Unit, FOptions.Cancel, Rows))
      return false;
    {
      std::lock_guard Lock(FMutex);
      TSlot& Slot = FSlots[Ticket % FWindow];
      Slot.Ready = true;
      Slot.Leaves = Unit.Leaves;
      Slot.Rows = std::move(Rows);
    }
    FChanged.notify_all();
    return true;
  }

  void Work() {
    try {
      TWalker Walker(FData);
      for (;;) {
        TUnit Unit;
        std::size_t Ticket = 0;
        {
          std::unique_lock Lock(FMutex);
          while (!FStop && !FExhausted && !TakeUnit(Unit, Ticket)) {
            if (Cancelled(FOptions))
              return;
            FChanged.wait_for(Lock, std::chrono::milliseconds(5));
          }
          if (FStop || FExhausted)
            return;
        }
        if (!RunUnit(Walker, Unit, Ticket))
          return;
      }
    } catch (...) {
      std::lock_guard Lock(FMutex);
      FFailure = std::current_exception();
      FStop = true;
      FChanged.notify_all();
    }
  }

  const TSearchData& FData;
  TUnitCursor& FUnits;
  const TExploreOptions& FOptions;
  TEmitter& FEmitter;
  const std::size_t FWindow;
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::vector<TSlot> FSlots;
  // Rows handed on, for the next units to write over.
  std::vector<std::vector<TPathwayRow>> FSpare;
  std::size_t FTaken = 0;
  std::size_t FEmitted = 0;
  bool FExhausted = false;
  bool FStop = false;
  std::exception_ptr FFailure;
};

} // namespace

bool ExplorePathways(const TExploreSpace& Space, const TExploreOptions& Options,
                     const std::function<void(std::vector<TPathwayRow>&)>& OnRows,
                     TPathwayFront& Front) {
  Front.Clear();
  const TSearchData Data(Space);
  TUnitCursor Units(Space.Candidates.size(), Options.MaxLength);
  TEmitter Emitter(Options, OnRows, Front, Units.TotalLeaves());
  const bool Complete = Options.Threads <= 1 ? ExploreAlone(Data, Units, Options, Emitter)
                                             : TSharedSearch(Data, Units, Options, Emitter).Run();
  if (!Complete)
    Front.Clear();
  return Complete;
}
