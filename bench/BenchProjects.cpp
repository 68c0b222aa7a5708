// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchProjects.h"

#include "Figures.h"
#include "formats/Colors.h"
#include "formats/SafeFile.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

TProjectDocument MakeBenchProject(int Alternatives, int MeasuresEach, std::uint32_t Seed) {
  TProjectDocument Project;
  std::mt19937 Random(Seed);
  // Plain draws rather than the standard distributions, whose results the library may choose.
  auto Whole = [&Random](int Lo, int Hi) {
    // Draws an integer in Lo..Hi, both ends included, as Lo plus a 32-bit draw modulo the width;
    // for example, Whole(0, 9) is Random() % 10.
    return Lo + static_cast<int>(Random() % static_cast<std::uint32_t>(Hi - Lo + 1));
  };
  auto Real = [&Random](double Lo, double Hi) {
    // Dividing by 2^32 keeps the fraction in [0, 1), so Real(0, 60) can give 0 but never 60.
    return Lo + (Hi - Lo) * (static_cast<double>(Random()) / 4294967296.0);
  };

  const int First = Project.FirstYear();
  const int Last = Project.LastYear();
  TAlternatives& List = Project.Measures;
  // Clears the alternatives first, so the project holds exactly the generated ones.
  List.DeleteAllAlternatives();
  for (int A = 0; A < Alternatives; ++A) {
    const int Index = List.AddAlternative("Alternative " + std::to_string(A));
    for (int M = 0; M < MeasuresEach; ++M) {
      auto Measure = std::make_unique<TMeasure>();
      Measure->SetMeasureCaption("Measure " + std::to_string(A) + "." + std::to_string(M));
      Measure->SetMeasureColor(RGBColor(Whole(0, 255), Whole(0, 255), Whole(0, 255)));
      // Begin is at least ten years before Last, which needs Last - 10 >= First; with 2019..2100
      // it falls in 2019..2090.
      const int Begin = Whole(First, Last - 10);
      Measure->SetMeasureBeginYear(Begin);
      // The end is drawn from Begin..Last, so no measure ends before it begins.
      Measure->SetMeasureEndYear(Whole(Begin, Last));
      // About enough capacity in all to meet the pressure, so some years fall short.
      Measure->SetMeasureCopingCapacity(Real(0, 60));
      Measure->SetMeasureDecreaseHazard(Real(0, 10));
      Measure->SetMeasureReductionSensitivity(Real(0, 2));
      Measure->SetMeasureInvestmentCosts(Real(0, 50));
      Measure->SetMeasureOperationCosts(Real(0, 2));
      Measure->SetMeasureCoBenefits(Whole(0, 3));
      // Only a draw of 0 out of 0..9 makes a measure inactive, leaving about nine in ten active.
      Measure->SetMeasureActive(Whole(0, 9) != 0);
      List.AppendMeasure(Index, std::move(Measure));
    }
  }
  List.SetCurrentAlternativeIndex(0);
  return Project;
}

void MakeThirdAdaptive(TProjectDocument& Project) {
  TAlternatives& List = Project.Measures;
  for (int A = 0; A < List.AlternativesCount(); ++A)
    for (int M = 2; M < List.MeasureCount(A); M += 3) {
      TMeasure& Measure = *List.AlternativeMeasureAtIndex(A, M);
      Measure.SetMeasureTrigger(TMeasureTrigger::Tipping);
      // For example, A = 1 and M = 5 give a lead time of 6; the modulo keeps it in 0..9.
      Measure.SetMeasureLeadTime((A + M) % 10);
    }
}

TProjectDocument MakeWideProject() {
  TProjectDocument Project;
  Project.CaseInfo.SetYears(WideFirstYear, WideLastYear);
  // Comes after SetYears, so the project takes up the new year range.
  Project.ApplyCaseSettings();
  TAlternatives& List = Project.Measures;
  List.DeleteAllAlternatives();
  for (int A = 0; A < WideAlternatives; ++A)
    List.AddAlternative("Alternative " + std::to_string(A));
  List.SetCurrentAlternativeIndex(0);
  return Project;
}

void WriteBenchFile(const TProjectDocument& Project, const std::string& FileName) {
  TFileError Error;
  if (!WriteProjectFile(Project, FileName, Error))
    throw std::runtime_error(Error.Message());
}

TBenchDirectory::TBenchDirectory() {
  std::string Pattern = (std::filesystem::temp_directory_path() / "brenvoli-bench.XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's writable buffer, and
  // FPath gets the name it created.
  if (!::mkdtemp(Pattern.data()))
    throw std::runtime_error("cannot create a temporary directory");
  FPath = Pattern;
}

TBenchDirectory::~TBenchDirectory() {
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code Ignored;
  std::filesystem::remove_all(FPath, Ignored);
}

TCountedCliRun RunCliCountingLines(const std::string& Arguments) {
  TBenchDirectory Directory;
  const std::string Count = Directory.File("lines.txt");
  // Output goes through the shell into wc -l, whose count lands in the temporary directory that is
  // removed on return.
  const std::string Command = std::string(BRENVOLI_CLI) + " " + Arguments + " | wc -l > " + Count;
  const TChildRun Run = RunChild({"/bin/sh", "-c", Command});
  std::string Lines;
  TFileError Error;
  ReadWholeFile(Count, Lines, Error);
  // An empty count file gives 0 lines; std::stol skips wc's leading spaces.
  return {Run.Ok, Lines.empty() ? 0 : std::stol(Lines), Run.PeakMiB};
}
