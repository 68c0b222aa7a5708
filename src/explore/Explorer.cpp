// SPDX-License-Identifier: GPL-3.0-or-later
#include "Explorer.h"

#include <algorithm>
#include <string_view>
#include <thread>
#include <unordered_set>

namespace {

// An upper bound on the distinct captions, used only to reserve space.
std::size_t CountMeasures(const TAlternatives& Alternatives) {
  std::size_t Count = 0;
  for (int A = 0; A < Alternatives.AlternativesCount(); ++A)
    Count += static_cast<std::size_t>(Alternatives.MeasureCount(A));
  return Count;
}

// The start set of alternative Start, then every candidate with the alternative it was found
// in, in their order.
template <class TOnStart, class TOnCandidate>
void WalkSpace(const TProjectDocument& Project, int Start, TOnStart&& OnStart,
               TOnCandidate&& OnCandidate) {
  const TAlternatives& Alternatives = Project.Measures;
  // Captions of the start set and of candidates already taken; views into the project,
  // which outlives the walk.
  std::unordered_set<std::string_view> Captions;
  // Measures are told apart by caption alone: a later measure with a caption already seen is
  // skipped, so the first alternative wins.
  Captions.reserve(CountMeasures(Alternatives));
  if (Start >= 0 && Start < Alternatives.AlternativesCount())
    for (const auto& M : Alternatives.AlternativeMeasureListAtIndex(Start))
      if (!M->IsTippingTriggered() && M->InPeriod(Project.FirstYear())) {
        OnStart(*M);
        Captions.insert(M->MeasureCaption());
      }
  // Every alternative is searched, Start included, so a tipping-triggered measure of the start
  // alternative can become a candidate.
  for (int A = 0; A < Alternatives.AlternativesCount(); ++A)
    for (const auto& M : Alternatives.AlternativeMeasureListAtIndex(A))
      if (M->MeasureActive() && Captions.insert(M->MeasureCaption()).second)
        OnCandidate(*M, A);
}

// Each member's pressure in each year from First, a block of years at a time.
std::vector<std::vector<double>> MemberPressures(const TEnsembleMembers& Members, int First,
                                                 std::size_t Years) {
  // PressuresInYears fills Rows year by year, member within year (Rows[J*N+M]), and this loop
  // turns that into one series per member. Example: 20 years are read in blocks of 8, 8 and 4.
  // Hints is handed back on every call.
  const auto N = static_cast<std::size_t>(Members.Count());
  std::vector<std::vector<double>> Out(N, std::vector<double>(Years));
  constexpr std::size_t Block = 8;
  std::vector<double> Rows(Block * N);
  std::vector<std::size_t> Hints;
  for (std::size_t From = 0; From < Years; From += Block) {
    const std::size_t Count = std::min(Block, Years - From);
    Members.PressuresInYears(First + static_cast<int>(From), static_cast<int>(Count), Rows, Hints);
    for (std::size_t J = 0; J < Count; ++J)
      for (std::size_t M = 0; M < N; ++M)
        Out[M][From + J] = Rows[J * N + M];
  }
  return Out;
}

} // namespace

TExploreSpace BuildExploreSpace(const TProjectDocument& Project, int Start, int DefaultLeadTime,
                                TExploreJudge Judge) {
  TExploreSpace Space;
  Space.FirstYear = Project.FirstYear();
  Space.LastYear = Project.LastYear();
  WalkSpace(
      Project, Start, [&](const TMeasure& M) { Space.StartSet.emplace_back(M); },
      [&](const TMeasure& M, int Alternative) {
        TMeasure& Candidate = Space.Candidates.emplace_back(M);
        // A year-triggered candidate takes DefaultLeadTime, while one already tipping-triggered
        // keeps its own. Every candidate is then set to trigger on tipping and to end in the last
        // year.
        if (!M.IsTippingTriggered())
          Candidate.SetMeasureLeadTime(DefaultLeadTime);
        Candidate.SetMeasureTrigger(TMeasureTrigger::Tipping);
        Candidate.SetMeasureEndYear(Space.LastYear);
        // CandidateOrigins stays parallel to Candidates, index for index.
        Space.CandidateOrigins.push_back(Project.Measures.AlternativeName(Alternative));
      });
  // Example: 2020 to 2100 gives 81 years, and a last year before the first gives 0.
  const std::size_t Years = Space.LastYear >= Space.FirstYear
                                ? static_cast<std::size_t>(Space.LastYear - Space.FirstYear) + 1
                                : 0;
  const TPressureScenario& Pressures = Project.Pressures;
  if (Judge == TExploreJudge::Scenarios) {
    for (int S = 0; S < Pressures.ScenarioCount(); ++S) {
      Space.ScenarioNames.push_back(Pressures.ScenarioName(S));
      auto& Values = Space.Pressures.emplace_back();
      const TScenarioPressure Pressure = Pressures.Pressure(S);
      for (long long Year = Space.FirstYear; Year <= Space.LastYear; ++Year)
        Values.push_back(Pressure.CalculateYValue(static_cast<int>(Year)));
    }
  } else {
    Space.OverEnsemble = true;
    if (const auto& P = Project.PopulationImpact.MyImpactFunction())
      Space.PopulationImpact = *P;
    if (const auto& A = Project.AssetsImpact.MyImpactFunction())
      Space.AssetsImpact = *A;
    Space.PopulationAtRisk = Project.CaseInfo.PopulationRangeValue();
    Space.AssetsAtRisk = Project.CaseInfo.AssetsRangeValue();
    // Without an ensemble Pressures stays empty, so there are no futures.
    if (Pressures.Ensemble())
      Space.Pressures = MemberPressures(Pressures.EnsembleMembers(), Space.FirstYear, Years);
  }
  // Discount factors are built in both modes, one per year.
  Space.DiscountFactors = DiscountFactors(Project.CaseInfo.DiscountRate(), Years);
  return Space;
}

std::vector<TCandidateName> ListCandidates(const TProjectDocument& Project, int Start) {
  std::vector<TCandidateName> Names;
  Names.reserve(CountMeasures(Project.Measures));
  WalkSpace(
      Project, Start, [](const TMeasure&) {},
      [&](const TMeasure& M, int Alternative) {
        Names.push_back({M.MeasureCaption(), Project.Measures.AlternativeName(Alternative)});
      });
  return Names;
}

// A stable compaction in place: kept candidates and their origins move down together. Indices past
// Keep's size are kept. Example: Keep {true, false, true} over 4 candidates leaves 0, 2 and 3.
void KeepCandidates(TExploreSpace& Space, const std::vector<bool>& Keep) {
  std::size_t To = 0;
  for (std::size_t From = 0; From < Space.Candidates.size(); ++From) {
    if (From < Keep.size() && !Keep[From])
      continue;
    if (To != From) {
      Space.Candidates[To] = Space.Candidates[From];
      Space.CandidateOrigins[To] = Space.CandidateOrigins[From];
    }
    ++To;
  }
  Space.Candidates.resize(To);
  Space.CandidateOrigins.resize(To);
}

// Sums C!/(C-L)! for L from 0 up, where length 0 (the start set alone) counts as 1. Example: 3
// candidates with a maximum of 2 give 1 + 3 + 3*2 = 10. Both the product and the sum are checked
// before they could overflow.
std::uint64_t CountPathwaysAtMost(std::size_t Candidates, int MaxLength) {
  constexpr std::uint64_t Most = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t Total = 1, OfLength = 1;
  const int Longest = std::min(MaxLength, MaxPathwayLength);
  // Stops at the candidate count, since no longer sequence of distinct candidates exists.
  for (int L = 1; L <= Longest && static_cast<std::size_t>(L) <= Candidates; ++L) {
    const std::uint64_t Choices = Candidates - static_cast<std::size_t>(L - 1);
    if (OfLength > Most / Choices)
      return Most;
    OfLength *= Choices;
    if (Total > Most - OfLength)
      return Most;
    Total += OfLength;
  }
  return Total;
}

namespace {

// The order must match TObjective, because ParseObjectives turns a name's position into the
// objective.
constexpr std::string_view ObjectiveNames[ObjectiveCount] = {
    "holds", "p10", "p50", "p90", "meancost", "p90cost", "meanpop", "meanassets"};

} // namespace

std::string_view ObjectiveName(TObjective Objective) {
  return ObjectiveNames[static_cast<std::size_t>(Objective)];
}

bool HigherIsBetter(TObjective Objective) {
  // Relies on the enum order: Holds and the tipping percentiles come before MeanCost, while costs
  // and harms come from it on.
  return Objective < TObjective::MeanCost;
}

double ObjectiveValue(const TRobustness& Figures, TObjective Objective) {
  switch (Objective) {
  case TObjective::Holds:
    return Figures.Holding;
  case TObjective::TippingP10:
    return Figures.TippingP10;
  case TObjective::TippingP50:
    return Figures.TippingP50;
  case TObjective::TippingP90:
    return Figures.TippingP90;
  case TObjective::MeanCost:
    return Figures.MeanCost;
  case TObjective::P90Cost:
    return Figures.P90Cost;
  case TObjective::MeanPopulation:
    return Figures.MeanPopulation;
  case TObjective::MeanAssets:
    return Figures.MeanAssets;
  }
  // Reached only for a value outside the enum.
  return 0;
}

bool ValidObjectives(const TObjectives& Objectives) {
  if (Objectives.size() < MinObjectives || Objectives.size() > MaxObjectives)
    return false;
  for (std::size_t I = 0; I < Objectives.size(); ++I)
    for (std::size_t J = 0; J < I; ++J)
      if (Objectives[I] == Objectives[J])
        return false;
  return true;
}

std::optional<TObjectives> ParseObjectives(std::string_view Text, std::string& Problem) {
  TObjectives Objectives;
  for (std::size_t From = 0;;) {
    // npos from find becomes the text's size, so the last name runs to the end. An empty text or
    // an empty piece, as in "p10,,p50" or a trailing comma, yields an empty name and fails as
    // unknown. Example: "holds,p10,meancost" gives Holds, TippingP10, MeanCost.
    const std::size_t Comma = std::min(Text.find(',', From), Text.size());
    const std::string_view Name = Text.substr(From, Comma - From);
    const auto* Found = std::find(std::begin(ObjectiveNames), std::end(ObjectiveNames), Name);
    if (Found == std::end(ObjectiveNames)) {
      Problem = "the objective '" + std::string(Name) +
                "' is not one of holds, p10, p50, p90, meancost, p90cost, meanpop, meanassets";
      return std::nullopt;
    }
    const auto Objective = static_cast<TObjective>(Found - std::begin(ObjectiveNames));
    if (std::find(Objectives.begin(), Objectives.end(), Objective) != Objectives.end()) {
      Problem = "the objective '" + std::string(Name) + "' is named twice";
      return std::nullopt;
    }
    Objectives.push_back(Objective);
    if (Comma == Text.size())
      break;
    From = Comma + 1;
  }
  // Repeats were already caught, so only the count can fail here.
  if (!ValidObjectives(Objectives)) {
    Problem = "the objectives are " + std::to_string(Objectives.size()) + ", not " +
              std::to_string(MinObjectives) + " to " + std::to_string(MaxObjectives);
    return std::nullopt;
  }
  return Objectives;
}

bool Dominates(const TPathwayRow& A, const TPathwayRow& B) {
  // Example: cost 10 with tipping 2050 dominates cost 12 with tipping 2050. Equal rows dominate
  // neither way.
  const bool NoWorse = A.HighestCost <= B.HighestCost && A.WorstTipping >= B.WorstTipping;
  const bool Better = A.HighestCost < B.HighestCost || A.WorstTipping > B.WorstTipping;
  return NoWorse && Better;
}

bool Dominates(const TPathwayRow& A, const TPathwayRow& B, const TObjectives& Objectives) {
  if (Objectives.empty())
    return Dominates(A, B);
  // Whole numbers and years are exact as doubles: the values compare as they stand.
  bool Better = false;
  for (const TObjective O : Objectives) {
    double X = ObjectiveValue(A.Robustness, O), Y = ObjectiveValue(B.Robustness, O);
    // After the swap, X >= Y always means that A is at least as good as B on this objective.
    if (!HigherIsBetter(O))
      std::swap(X, Y);
    // Written as a negation so that a NaN on either side also ends the check with false.
    if (!(X >= Y))
      return false;
    Better = Better || X > Y;
  }
  return Better;
}

// A row that any kept row dominates is dropped. Otherwise the rows it dominates are removed and it
// is appended, and erase_if keeps the rest in order. Each offer compares against the whole front
// twice.
void TPathwayFront::Offer(const TPathwayRow& Row) {
  for (const TPathwayRow& Kept : FRows)
    if (Dominates(Kept, Row, FObjectives))
      return;
  std::erase_if(FRows, [&](const TPathwayRow& Kept) { return Dominates(Row, Kept, FObjectives); });
  FRows.push_back(Row);
}

int ProcessorCount() {
  // hardware_concurrency gives 0 when the count is not known, which this turns into 1.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
