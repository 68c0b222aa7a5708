// SPDX-License-Identifier: GPL-3.0-or-later
#include "Explorer.h"

#include <algorithm>
#include <string_view>
#include <thread>
#include <unordered_set>

namespace {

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
  Captions.reserve(CountMeasures(Alternatives));
  if (Start >= 0 && Start < Alternatives.AlternativesCount())
    for (const auto& M : Alternatives.AlternativeMeasureListAtIndex(Start))
      if (!M->IsTippingTriggered() && M->InPeriod(Project.FirstYear())) {
        OnStart(*M);
        Captions.insert(M->MeasureCaption());
      }
  for (int A = 0; A < Alternatives.AlternativesCount(); ++A)
    for (const auto& M : Alternatives.AlternativeMeasureListAtIndex(A))
      if (M->MeasureActive() && Captions.insert(M->MeasureCaption()).second)
        OnCandidate(*M, A);
}

} // namespace

TExploreSpace BuildExploreSpace(const TProjectDocument& Project, int Start, int DefaultLeadTime) {
  TExploreSpace Space;
  Space.FirstYear = Project.FirstYear();
  Space.LastYear = Project.LastYear();
  WalkSpace(
      Project, Start, [&](const TMeasure& M) { Space.StartSet.emplace_back(M); },
      [&](const TMeasure& M, int Alternative) {
        TMeasure& Candidate = Space.Candidates.emplace_back(M);
        if (!M.IsTippingTriggered())
          Candidate.SetMeasureLeadTime(DefaultLeadTime);
        Candidate.SetMeasureTrigger(TMeasureTrigger::Tipping);
        Candidate.SetMeasureEndYear(Space.LastYear);
        Space.CandidateOrigins.push_back(Project.Measures.AlternativeName(Alternative));
      });
  const TPressureScenario& Pressures = Project.Pressures;
  for (int S = 0; S < Pressures.ScenarioCount(); ++S) {
    Space.ScenarioNames.push_back(Pressures.ScenarioName(S));
    auto& Values = Space.Pressures.emplace_back();
    const TScenarioPressure Pressure = Pressures.Pressure(S);
    for (long long Year = Space.FirstYear; Year <= Space.LastYear; ++Year)
      Values.push_back(Pressure.CalculateYValue(static_cast<int>(Year)));
  }
  Space.DiscountFactors =
      DiscountFactors(Project.CaseInfo.DiscountRate(),
                      Space.LastYear >= Space.FirstYear
                          ? static_cast<std::size_t>(Space.LastYear - Space.FirstYear) + 1
                          : 0);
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

std::uint64_t CountPathwaysAtMost(std::size_t Candidates, int MaxLength) {
  constexpr std::uint64_t Most = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t Total = 1, OfLength = 1;
  const int Longest = std::min(MaxLength, MaxPathwayLength);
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

bool Dominates(const TPathwayRow& A, const TPathwayRow& B) {
  const bool NoWorse = A.HighestCost <= B.HighestCost && A.WorstTipping >= B.WorstTipping;
  const bool Better = A.HighestCost < B.HighestCost || A.WorstTipping > B.WorstTipping;
  return NoWorse && Better;
}

void TPathwayFront::Offer(const TPathwayRow& Row) {
  for (const TPathwayRow& Kept : FRows)
    if (Dominates(Kept, Row))
      return;
  std::erase_if(FRows, [&](const TPathwayRow& Kept) { return Dominates(Row, Kept); });
  FRows.push_back(Row);
}

int ProcessorCount() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
