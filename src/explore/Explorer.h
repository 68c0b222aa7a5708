// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ProjectDocument.h"
#include "results/Robustness.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The search over pathways: every order in which candidate measures could be taken, each
// when the measures before it tip, under every scenario of a project or every member of its
// ensemble.

// The lengths a search takes, the CLI accepts and the Explore tab offers; 0 lists the start
// set alone.
inline constexpr int MinPathwayLength = 0;
inline constexpr int MaxPathwayLength = 8;
// The tipping year of a pathway that holds: later than any year (TippingText writes "holds").
inline constexpr std::int32_t PathwayHolds = HoldsThroughout;

// What a pathway is judged under.
enum class TExploreJudge { Scenarios, Ensemble };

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
  // None over the ensemble.
  std::vector<std::string> ScenarioNames;
  // The pressure of each future in each year, from the first year: each scenario's, or each
  // member's of the ensemble.
  std::vector<std::vector<double>> Pressures;
  // What each year's cost is worth in the first year (DiscountFactors); none when the case
  // does not discount, and costs count as they stand.
  std::vector<double> DiscountFactors;

  // Judged over the ensemble's members: a row then holds the figures of the pathway as an
  // alternative over them (TPathwayRow::Robustness), which weigh the harm left as well.
  bool OverEnsemble = false;
  std::optional<TSMFFunction> PopulationImpact;
  std::optional<TSMFFunction> AssetsImpact;
  double PopulationAtRisk = 0;
  double AssetsAtRisk = 0;
};

// The start set of alternative Start and the candidates of the whole project; a candidate
// found year-triggered takes DefaultLeadTime. Over the ensemble the futures are its members
// (none when the project has no ensemble).
TExploreSpace BuildExploreSpace(const TProjectDocument& Project, int Start, int DefaultLeadTime,
                                TExploreJudge Judge = TExploreJudge::Scenarios);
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
  // Under the scenarios: the worst and highest of the figures, one per scenario.
  std::int32_t WorstTipping = PathwayHolds;
  double HighestCost = 0;
  std::vector<TPathwayFigures> Figures;
  // Over the ensemble: the figures of the pathway as an alternative, as the robustness table
  // has them.
  TRobustness Robustness;
};

// ---- objectives over the ensemble ----

// The figures a front over the ensemble may weigh, in the order of their columns
// (RobustnessHeader).
enum class TObjective {
  Holds,      // better when higher: the members in which the pathway holds
  TippingP10, // better when later; holds is later than every year
  TippingP50,
  TippingP90,
  MeanCost, // better when lower
  P90Cost,
  MeanPopulation,
  MeanAssets,
};
inline constexpr int ObjectiveCount = 8;
using TObjectives = std::vector<TObjective>;
// A front weighs 2 to 4 distinct objectives.
inline constexpr int MinObjectives = 2;
inline constexpr int MaxObjectives = 4;
inline const TObjectives DefaultObjectives = {TObjective::Holds, TObjective::TippingP10,
                                              TObjective::MeanCost};

// The objective's name on the command line: holds, p10, p50, p90, meancost, p90cost, meanpop,
// meanassets.
std::string_view ObjectiveName(TObjective Objective);
bool HigherIsBetter(TObjective Objective);
// The exact value compared: the member count, the year (PathwayHolds for holds) or the figure.
double ObjectiveValue(const TRobustness& Figures, TObjective Objective);
// Whether there are 2 to 4 of them, none twice.
bool ValidObjectives(const TObjectives& Objectives);
// The objectives of names separated by commas; nothing, with the problem told, when a name is
// unknown or repeated or there are not 2 to 4.
std::optional<TObjectives> ParseObjectives(std::string_view Text, std::string& Problem);

// ---- the front ----

// Under the scenarios (no objectives): A is no worse on both the highest cost and the worst
// tipping year, and better on one. Over the ensemble: A is at least as good as B in every
// objective and better in one.
bool Dominates(const TPathwayRow& A, const TPathwayRow& B);
bool Dominates(const TPathwayRow& A, const TPathwayRow& B, const TObjectives& Objectives);

// The rows no row offered so far dominates, in the order they were offered. Equal rows all
// stay.
class TPathwayFront {
public:
  TPathwayFront() = default;
  // Over the ensemble on these objectives; none: under the scenarios.
  explicit TPathwayFront(TObjectives Objectives) : FObjectives(std::move(Objectives)) {}
  void Offer(const TPathwayRow& Row);
  const std::vector<TPathwayRow>& Rows() const { return FRows; }
  const TObjectives& Objectives() const { return FObjectives; }
  void Clear() { FRows.clear(); }

private:
  TObjectives FObjectives;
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
  // What the front weighs over the ensemble (ValidObjectives); not read under the scenarios.
  TObjectives Objectives = DefaultObjectives;
};

// Where the rows go. Everything is handed on the calling thread in listing order, a batch of
// whole rows at a time; what is left empty is not made.
struct TExploreOutput {
  // The rows, numbered.
  std::function<void(std::vector<TPathwayRow>&)> OnRows;
  // The rows as text: AppendText writes a row on the thread that found it (so several calls
  // run at once), and OnText takes the text of a batch.
  std::function<void(const TPathwayRow&, std::string&)> AppendText;
  std::function<void(std::string&)> OnText;
  // Made the front of the listing (on Options.Objectives over the ensemble).
  TPathwayFront* Front = nullptr;
};

// Lists every pathway. False when cancelled; what a cancelled search handed on is incomplete,
// and its front is cleared. Throws std::invalid_argument over the ensemble on objectives that
// are not valid.
bool ExplorePathways(const TExploreSpace& Space, const TExploreOptions& Options,
                     const TExploreOutput& Output);
// The same with the rows to OnRows and every row offered to Front.
bool ExplorePathways(const TExploreSpace& Space, const TExploreOptions& Options,
                     const std::function<void(std::vector<TPathwayRow>&)>& OnRows,
                     TPathwayFront& Front);

// The default number of threads: the processors there are.
int ProcessorCount();
