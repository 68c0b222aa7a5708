// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CaseSettings.h"
#include "formats/SafeFile.h"
#include "formats/Xml.h"
#include "impacts/ImpactFunction.h"
#include "measures/Alternatives.h"
#include "measures/EvaluationSource.h"
#include "scenarios/PressureScenario.h"

#include <memory>
#include <optional>
#include <string>

// The whole state that files and results depend on.
class TProjectDocument {
public:
  // The state of a freshly started program: case defaults, default curves, one empty
  // alternative "Alternative 0", selected.
  TProjectDocument();

  // A file read on top of this document starts from a copy of each of these but Measures
  // (see AllButAlternatives in the reader): a field added here is added there.
  TCaseSettings CaseInfo;
  TPressureScenario Pressures;
  TImpactFunction PopulationImpact;
  TImpactFunction AssetsImpact;
  TAlternatives Measures;
  // Version of the last file read; 0 when it had none.
  double XMLFileVersion = 0;

  // Hands the case settings to the curves and rebuilds their defaults; alternatives stay.
  void ApplyCaseSettings();

  int FirstYear() const { return CaseInfo.FirstYear(); }
  int LastYear() const { return CaseInfo.LastYear(); }
  // Under the current scenario, or under the scenario of that index. Every evaluation of the
  // project starts here: the source resolves the tipping measures of each alternative under
  // the scenario, and keeps the resolutions for the next evaluation.
  TEvaluationSource EvaluationSource() const;
  TEvaluationSource EvaluationSource(int ScenarioIndex) const;

private:
  // Shared with the copies of the document (the undo history's, the result tables'): a
  // resolution is checked against the measures and the scenario it was made from before it is
  // used, so a copy that differs makes its own.
  std::shared_ptr<TResolutionCache> FResolutions = std::make_shared<TResolutionCache>();
};

// The project file as a document tree and as the bytes written.
TXmlDocument WriteProjectDocument(const TProjectDocument& Project);
std::string WriteProjectBytes(const TProjectDocument& Project);

// Reads a project from a file's bytes on top of Current, which it does not change. Either
// the complete new project or the reason the file is refused.
struct TProjectReadResult {
  std::optional<TProjectDocument> Project;
  std::string Reason;
};
TProjectReadResult ReadProjectBytes(const TProjectDocument& Current, std::string_view Bytes);

// File versions: the error names the file and the reason.
std::optional<TProjectDocument> ReadProjectFile(const TProjectDocument& Current,
                                                const std::string& FileName, TFileError& Error);
bool WriteProjectFile(const TProjectDocument& Project, const std::string& FileName,
                      TFileError& Error);
