// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExploreText.h"

#include "formats/NumberText.h"
#include "results/ResultsTable.h"

std::vector<std::string> ExploreHeader(const TExploreSpace& Space) {
  std::vector<std::string> Header{"Pathway", "Measures"};
  for (const std::string& Name : Space.ScenarioNames) {
    Header.push_back(Name + ": tipping");
    Header.push_back(Name + ": cost");
    Header.push_back(Name + ": built");
  }
  Header.push_back("Worst tipping");
  Header.push_back("Highest cost");
  return Header;
}

std::string PathwayText(const TExploreSpace& Space, const TPathwayRow& Row) {
  std::string Text;
  for (std::size_t I = 0; I < Space.StartSet.size(); ++I) {
    if (I > 0)
      Text += " + ";
    Text += Space.StartSet[I].MeasureCaption();
  }
  for (int I = 0; I < Row.Length; ++I) {
    if (I > 0 || !Space.StartSet.empty())
      Text += " > ";
    Text += Space.Candidates[static_cast<std::size_t>(Row.Sequence[static_cast<std::size_t>(I)])]
                .MeasureCaption();
  }
  return Text;
}

std::vector<std::string> ExploreRowTexts(const TExploreSpace& Space, const TPathwayRow& Row) {
  std::vector<std::string> Fields{PathwayText(Space, Row), std::to_string(Row.Length)};
  for (const TPathwayFigures& F : Row.Figures) {
    Fields.push_back(TippingText(F.Tipping));
    Fields.push_back(FormatFloat2(F.Cost));
    Fields.push_back(std::to_string(F.Built));
  }
  Fields.push_back(TippingText(Row.WorstTipping));
  Fields.push_back(FormatFloat2(Row.HighestCost));
  return Fields;
}

std::string ExploreCsvLine(std::vector<std::string> Fields) {
  return CsvLines(TTextTable{std::move(Fields)});
}

bool SaveExploreTable(const TExploreSpace& Space, const std::vector<TPathwayRow>& Rows,
                      const std::string& FileName, TFileError& Error) {
  TSafeFileWriter Writer;
  if (!Writer.Open(FileName, Error))
    return false;
  std::string Out = ExploreCsvLine(ExploreHeader(Space));
  for (const TPathwayRow& Row : Rows) {
    Out += ExploreCsvLine(ExploreRowTexts(Space, Row));
    if (Out.size() > (std::size_t{1} << 16)) {
      Writer.Write(Out);
      Out.clear();
    }
  }
  Writer.Write(Out);
  return Writer.Commit(Error);
}

int AddPathwayAlternative(TAlternatives& Alternatives, const TExploreSpace& Space,
                          const TPathwayRow& Row) {
  const std::string Base = PathwayText(Space, Row);
  auto Taken = [&](const std::string& Name) {
    for (int A = 0; A < Alternatives.AlternativesCount(); ++A)
      if (Alternatives.AlternativeName(A) == Name)
        return true;
    return false;
  };
  std::string Name = Base;
  for (int N = 2; Taken(Name); ++N)
    Name = Base + " (" + std::to_string(N) + ")";
  const int Selected = Alternatives.CurrentAlternativeIndex();
  const int Index = Alternatives.AddAlternative(Name);
  Alternatives.SetCurrentAlternativeIndex(Selected);
  for (const TMeasure& M : Space.StartSet)
    Alternatives.AppendMeasure(Index, std::make_unique<TMeasure>(M));
  for (int I = 0; I < Row.Length; ++I)
    Alternatives.AppendMeasure(
        Index,
        std::make_unique<TMeasure>(
            Space.Candidates[static_cast<std::size_t>(Row.Sequence[static_cast<std::size_t>(I)])]));
  return Index;
}
