// SPDX-License-Identifier: GPL-3.0-or-later
#include "EnsembleEdit.h"

#include <cmath>

std::vector<int> EnsembleBaseChoices(const TPressureScenario& Scenarios) {
  std::vector<int> Choices;
  for (int S = 0; S < Scenarios.ScenarioCount(); ++S)
    if (Scenarios.CanBeEnsembleBase(S))
      Choices.push_back(S);
  return Choices;
}

// The current scenario wins when it can be a base; otherwise the first choice in list order is
// taken.
std::optional<int> DefaultEnsembleBase(const TPressureScenario& Scenarios) {
  if (Scenarios.CanBeEnsembleBase(Scenarios.CurrentScenarioIndex()))
    return Scenarios.CurrentScenarioIndex();
  const std::vector<int> Choices = EnsembleBaseChoices(Scenarios);
  if (Choices.empty())
    return std::nullopt;
  return Choices.front();
}

TEnsemble SampledEnsembleOf(const TPressureScenario& Scenarios, int Base, std::string Name,
                            int Size) {
  // Each range gets the base curve's own value at both ends. Every range is then a single valid
  // value, and Seed keeps its default.
  const TSugenoComplementFunction& Curve = Scenarios.Scenario(Base);
  TEnsemble Ensemble;
  Ensemble.Name = std::move(Name);
  Ensemble.Kind = TEnsembleKind::Sampled;
  Ensemble.Base = Base;
  Ensemble.Size = Size;
  Ensemble.Y0 = {Curve.Y0(), Curve.Y0()};
  Ensemble.Y1 = {Curve.Y1(), Curve.Y1()};
  Ensemble.Lambda = {Curve.SeriesParam(), Curve.SeriesParam()};
  return Ensemble;
}

namespace {

// Which range of TEnsemble a bound lives in, whether it is that range's Max, and the word the
// messages use for it.
struct TBoundPlace {
  TRange TEnsemble::*Range;
  bool Max;
  const char* What;
};

TBoundPlace PlaceOf(TEnsembleBound Bound) {
  switch (Bound) {
  case TEnsembleBound::Y0Min:
    return {&TEnsemble::Y0, false, "start value"};
  case TEnsembleBound::Y0Max:
    return {&TEnsemble::Y0, true, "start value"};
  case TEnsembleBound::Y1Min:
    return {&TEnsemble::Y1, false, "end value"};
  case TEnsembleBound::Y1Max:
    return {&TEnsemble::Y1, true, "end value"};
  case TEnsembleBound::LambdaMin:
    return {&TEnsemble::Lambda, false, "bend"};
  case TEnsembleBound::LambdaMax:
    // LambdaMax, and any value outside the enum, ends at the return after the switch.
    break;
  }
  return {&TEnsemble::Lambda, true, "bend"};
}

} // namespace

double EnsembleBound(const TEnsemble& Ensemble, TEnsembleBound Bound) {
  const TBoundPlace Place = PlaceOf(Bound);
  const TRange& Range = Ensemble.*Place.Range;
  return Place.Max ? Range.Max : Range.Min;
}

std::string SetEnsembleBound(TEnsemble& Ensemble, TEnsembleBound Bound, double Value) {
  const TBoundPlace Place = PlaceOf(Bound);
  // The change is made on a copy. The ensemble is written only after every check passes.
  TRange Range = Ensemble.*Place.Range;
  (Place.Max ? Range.Max : Range.Min) = Value;
  const std::string What = Place.What;
  // Finiteness is checked first, because a NaN would pass the Min > Max comparison. Example: with
  // Y0 at [1, 2], setting Y0Min to 3 gives [3, 2], so the minimum message is returned and Y0 stays
  // [1, 2].
  if (!std::isfinite(Value))
    return "The " + What + " must be a finite number.";
  if (Range.Min > Range.Max)
    return Place.Max ? "The maximum of the " + What + " cannot be below its minimum."
                     : "The minimum of the " + What + " cannot be above its maximum.";
  // Only the bend range has the extra bound of -1.
  if (Place.Range == &TEnsemble::Lambda && !IsValidLambdaRange(Range))
    return "The bend must be greater than -1.";
  Ensemble.*Place.Range = Range;
  return {};
}
