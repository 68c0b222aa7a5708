// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Alternatives.h"
#include "Resolution.h"
#include "YearSums.h"
#include "curves/Function.h"
#include "curves/ScenarioPressure.h"

// What the evaluation reads; all of it is owned elsewhere.
struct TEvaluationSource {
  const TAlternatives& Alternatives;
  // The pressure scenario to evaluate under: the current one, or any other.
  TScenarioPressure Scenario;
  const TFunction* PopulationImpact; // none: 0 % everywhere
  const TFunction* AssetsImpact;
  int FirstYear;
  int LastYear;
  // Keeps the resolutions under Scenario, the project's scenario of index ScenarioIndex,
  // between evaluations; none: every evaluation resolves anew.
  TResolutionCache* Resolutions = nullptr;
  int ScenarioIndex = 0;

  // The measures of an alternative as every evaluation under Scenario takes them: its tipping
  // measures resolved for Scenario. An alternative without one is taken as it is, uncopied.
  TEvaluatedMeasures MeasuresOf(int Alternative) const;
};
