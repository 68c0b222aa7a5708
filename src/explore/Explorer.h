// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ProjectDocument.h"
#include "results/Robustness.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// The search over pathways: every order in which candidate measures could be taken, each
// when the measures before it tip, under every scenario of a project.

// The lengths a search takes, the CLI accepts and the Explore tab offers; 0 lists the start
// set alone.
inline constexpr int MinPathwayLength = 0;
inline constexpr int MaxPathwayLength = 8;
// The tipping year of a pathway that holds: later than any year (TippingText writes "holds").
inline constexpr std::int32_t PathwayHolds = HoldsThroughout;

// What is explored, copied out of a project so that a search never reads the project itself.
struct TExploreSpace {
  int FirstYear = 0;
  int LastYear = 0;
  // In every pathway, as they are.
  std::vector<TMeasure> StartSet;
  // Tipping-triggered, ending in the last year, each with its lead time.
  std::vector<TMeasure> Candidates;
  // Where each candidate was found: its alternative's name.
  std::vector<std::string> CandidateOrigins;
  std::vector<std::string> ScenarioNames;
  // The pressure of each scenario in each year, from the first year.
  std::vector<std::vector<double>> Pressures;
  // What each year's cost is worth in the first year (DiscountFactors); none when the case
  // does not discount, and costs count as they stand.
  std::vector<double> DiscountFactors;
};

// The start set of alternative Start and the candidates of the whole project; a candidate
// found year-triggered takes DefaultLeadTime.
TExploreSpace BuildExploreSpace(const TProjectDocument& Project, int Start, int DefaultLeadTime);
// What the inputs show of each candidate of BuildExploreSpace, without copying its measure.
struct TCandidateName {
  std::string Caption;
  // The name of the alternative it was found in.
  std::string Origin;
};
std::vector<TCandidateName> ListCandidates(const TProjectDocument& Project, int Start);
// Leaves out the candidates whose Keep is false.
void KeepCandidates(TExploreSpace& Space, const std::vector<bool>& Keep);

// How many sequences of 0..MaxLength distinct candidates there are, before pruning, with
// MaxLength capped at MaxPathwayLength as the search caps it; saturates at the largest
// whole number.
std::uint64_t CountPathwaysAtMost(std::size_t Candidates, int MaxLength);

// One pathway under one scenario.
struct TPathwayFigures {
  std::int32_t Tipping = PathwayHolds;
  std::int32_t Built = 0;
  double Cost = 0;
};

struct TPathwayRow {
  // The place in the listing, from 0.
  std::uint64_t Number = 0;
  std::int32_t Length = 0;
  // Candidate indices, the first Length of them.
  std::array<std::int32_t, MaxPathwayLength> Sequence{};
  std::int32_t WorstTipping = PathwayHolds;
  double HighestCost = 0;
  // One per scenario.
  std::vector<TPathwayFigures> Figures;
};

// A is no worse on both the highest cost and the worst tipping year, and better on one.
bool Dominates(const TPathwayRow& A, const TPathwayRow& B);

// The rows no row offered so far dominates, in the order they were offered.
class TPathwayFront {
public:
  void Offer(const TPathwayRow& Row);
  const std::vector<TPathwayRow>& Rows() const { return FRows; }
  void Clear() { FRows.clear(); }

private:
  std::vector<TPathwayRow> FRows;
};

struct TExploreOptions {
  int MaxLength = 3;
  // 1 works on the calling thread alone.
  int Threads = 1;
  // Set from any thread: the search stops soon after.
  const std::atomic<bool>* Cancel = nullptr;
  // Called on the calling thread with the share of the work done, 0..1.
  std::function<void(double)> OnProgress;
};

// Hands the listed rows in their order, in batches, to OnRows on the calling thread, and
// offers each to Front. False when cancelled; the rows of a cancelled search are incomplete.
bool ExplorePathways(const TExploreSpace& Space, const TExploreOptions& Options,
                     const std::function<void(std::vector<TPathwayRow>&)>& OnRows,
                     TPathwayFront& Front);

// The default number of threads: the processors there are.
int ProcessorCount();
