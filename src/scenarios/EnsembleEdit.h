// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Ensemble.h"
#include "PressureScenario.h"

#include <optional>
#include <string>
#include <vector>

// The ensemble as the window edits it: what a new one starts from, and the edits that keep a
// sampled one valid.

// The scenarios a sampled ensemble can be drawn from, in list order.
std::vector<int> EnsembleBaseChoices(const TPressureScenario& Scenarios);
// The base a new sampled ensemble takes: the current scenario when it can be one, else the
// first that can; none when no scenario can.
std::optional<int> DefaultEnsembleBase(const TPressureScenario& Scenarios);

inline constexpr int DefaultEnsembleSize = 500;

// A sampled ensemble of the base scenario with that scenario's own values at both ends of
// every range: its members start as the base itself, and widening a range spreads them.
TEnsemble SampledEnsembleOf(const TPressureScenario& Scenarios, int Base, std::string Name,
                            int Size = DefaultEnsembleSize);

enum class TEnsembleBound { Y0Min, Y0Max, Y1Min, Y1Max, LambdaMin, LambdaMax };
double EnsembleBound(const TEnsemble& Ensemble, TEnsembleBound Bound);
// Sets one bound of a sampled ensemble's ranges. A value that would break its range (not
// finite, a minimum above its maximum, a bend at or below -1) leaves the ensemble as it was,
// and the answer says why in words for the user; empty when set.
std::string SetEnsembleBound(TEnsemble& Ensemble, TEnsembleBound Bound, double Value);
