// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Explorer.h"
#include "formats/SafeFile.h"

#include <string>
#include <vector>

// The explorer's table as text: the command's output and the tab's table hold the same.

// "Pathway", "Measures", then three columns per scenario, "Worst tipping", "Highest cost"; or
// over the ensemble the columns of the robustness table.
std::vector<std::string> ExploreHeader(const TExploreSpace& Space);
// The start set's captions joined by " + ", then the candidates', all joined by " > ".
std::string PathwayText(const TExploreSpace& Space, const TPathwayRow& Row);
std::vector<std::string> ExploreRowTexts(const TExploreSpace& Space, const TPathwayRow& Row);
// The row as one CSV line, ended by CR LF.
std::string ExploreCsvLine(std::vector<std::string> Fields);
// ExploreCsvLine(ExploreRowTexts(Space, Row)) added to Out, the same bytes without a field of
// its own; safe on several threads at once (TExploreOutput::AppendText).
void AppendExploreCsvLine(const TExploreSpace& Space, const TPathwayRow& Row, std::string& Out);

// The header and the rows, in the order given, as the command writes them: no byte-order
// mark, CR LF. Streamed through the safe writer.
bool SaveExploreTable(const TExploreSpace& Space, const std::vector<TPathwayRow>& Rows,
                      const std::string& FileName, TFileError& Error);

// Appends the pathway to the project's alternatives as a new alternative named by its text
// (made unique): the start set as it is, the candidates as tipping measures. Returns its
// index; it is not selected.
int AddPathwayAlternative(TAlternatives& Alternatives, const TExploreSpace& Space,
                          const TPathwayRow& Row);
