// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Evaluation.h"
#include "project/ProjectDocument.h"

#include <optional>
#include <string>
#include <vector>

// The tipping year of an alternative under the source's scenario: the first year from the
// first through the last in which the pressure, after the decrease of hazard, exceeds the
// coping capacity. None when the alternative holds.
std::optional<int> TippingYear(const TEvaluationSource& Source, int Alternative);

// Every alternative under every scenario: Years[alternative][scenario].
struct TTippingTable {
  int FirstYear = 0;
  int LastYear = 0;
  std::vector<std::string> AlternativeNames;
  std::vector<std::string> ScenarioNames;
  std::vector<TColor> ScenarioColors;
  std::vector<std::vector<std::optional<int>>> Years;
};
TTippingTable BuildTippingTable(const TProjectDocument& Project);

// The table as text: "Alternative", then each scenario's name; one row per alternative
// with the tipping year or "holds".
std::vector<std::vector<std::string>> TippingTextTable(const TTippingTable& Table);

// A round step of years for a scale: 1, 2, 5, 10, 20, 25, 50, 100, 200, 500 or 1000, the
// smallest that takes at most MaxTicks steps over Span (1000 beyond).
double RoundYearStep(double Span, int MaxTicks);
