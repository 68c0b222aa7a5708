// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "project/ProjectDocument.h"

#include <string>
#include <vector>

// Naming of measure combinations: the measures of an alternative in period in a year, in
// list order, active or not. Of its measures as they stand, or of a list the alternative is
// evaluated as (its tipping measures resolved: TEvaluationSource::MeasuresOf).
std::string MeasuresCode(const TAlternatives& Alternatives, int Alternative, int Year);
std::string GetShortName(const TAlternatives& Alternatives, int Alternative, int Year);
std::string GetCaptionAllMeasures(const TAlternatives& Alternatives, int Alternative, int Year);
std::string MeasuresCode(const TMeasureList& Measures, int Alternative, int Year);
std::string GetShortName(const TMeasureList& Measures, int Alternative, int Year);
std::string GetCaptionAllMeasures(const TMeasureList& Measures, int Year);

// The last year of the valid part of an alternative: the first year with an excess, or the
// year after which the capacity falls; at most LastYear - 1.
// Under the current scenario, or under any scenario through
// Project.EvaluationSource(ScenarioIndex).
int GetLastValidYearForPathways(const TProjectDocument& Project, int Alternative);
int GetLastValidYearForPathways(const TEvaluationSource& Source, int Alternative);

// One row per combination: each alternative's root, then each change of combination up to
// its last valid year.
struct TCodeList {
  std::vector<std::string> Codes;
  std::vector<std::string> ShortNames;
  std::vector<std::string> LongNames;
};
void FillCodeList(const TProjectDocument& Project, TCodeList& List);

// The walk both the pathways file and the pathways map are drawn from: an alternative's last
// valid year G and each year after the first, up to G, in which its combination changes.
// Under the current scenario, or under the source's.
struct TPathwayStep {
  int Year;
  std::string Code;
};
struct TPathwayWalk {
  int LastValidYear;
  std::vector<TPathwayStep> Steps;
};
TPathwayWalk WalkPathway(const TProjectDocument& Project, int Alternative);
TPathwayWalk WalkPathway(const TEvaluationSource& Source, int Alternative);

// The caption for a code: the first entry of CodeList equal to it in any letter case, or none.
const std::string* FindCaptionByCode(const std::vector<std::string>& CodeList,
                                     const std::vector<std::string>& CaptionList,
                                     const std::string& Code);

// The pathways map document; captions are looked up by code (first match, any letter case).
TXmlDocument BuildPathwaysDocument(const TProjectDocument& Project,
                                   const std::vector<std::string>& CodeList,
                                   const std::vector<std::string>& CaptionList,
                                   TRandomColorGenerator& Colors);
bool SavePathwaysFile(const TProjectDocument& Project, const std::string& FileName,
                      const std::vector<std::string>& CodeList,
                      const std::vector<std::string>& CaptionList, TFileError& Error);
