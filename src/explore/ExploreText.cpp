// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExploreText.h"

#include "formats/NumberText.h"
#include "results/ResultsTable.h"

// The column count must equal the number of fields VisitRowTexts gives, and the order tipping,
// cost, built within a scenario is what the table's sort relies on. Example: 2 scenarios give 2 +
// 6 + 2 = 10 columns.
std::vector<std::string> ExploreHeader(const TExploreSpace& Space) {
  std::vector<std::string> Header{"Pathway", "Measures"};
  if (Space.OverEnsemble) {
    for (std::string& Column : RobustnessHeader())
      Header.push_back(std::move(Column));
    return Header;
  }
  for (const std::string& Name : Space.ScenarioNames) {
    Header.push_back(Name + ": tipping");
    Header.push_back(Name + ": cost");
    Header.push_back(Name + ": built");
  }
  Header.push_back("Worst tipping");
  Header.push_back("Highest cost");
  return Header;
}

namespace {

// Example: start set A, B and Sequence {3, 1} of length 2 give "A + B > C3 > C1". With an empty
// start set, the first candidate gets no leading " > ".
void AppendPathwayText(const TExploreSpace& Space, const TPathwayRow& Row, std::string& Text) {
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
}

// Each field of the row's line in turn, as text. The one home of what a row shows, for the
// table's cells and the command's lines alike.
template <class TVisit>
void VisitRowTexts(const TExploreSpace& Space, const TPathwayRow& Row, TVisit&& Visit) {
  // Each view may point into a temporary that lives only for its Visit call, so a visitor has to
  // copy the text if it keeps it.
  std::string Pathway;
  AppendPathwayText(Space, Row, Pathway);
  Visit(std::string_view(Pathway));
  Visit(std::string_view(std::to_string(Row.Length)));
  if (Space.OverEnsemble) {
    for (const std::string& Text : RobustnessTexts(Row.Robustness))
      Visit(std::string_view(Text));
    return;
  }
  for (const TPathwayFigures& F : Row.Figures) {
    Visit(std::string_view(TippingText(F.Tipping)));
    // Costs are written with two decimals, and tipping years through TippingText.
    Visit(FixedChars(F.Cost, 2).View());
    Visit(std::string_view(std::to_string(F.Built)));
  }
  Visit(std::string_view(TippingText(Row.WorstTipping)));
  Visit(FixedChars(Row.HighestCost, 2).View());
}

} // namespace

std::string PathwayText(const TExploreSpace& Space, const TPathwayRow& Row) {
  std::string Text;
  AppendPathwayText(Space, Row, Text);
  return Text;
}

std::vector<std::string> ExploreRowTexts(const TExploreSpace& Space, const TPathwayRow& Row) {
  std::vector<std::string> Fields;
  VisitRowTexts(Space, Row, [&](std::string_view Text) { Fields.emplace_back(Text); });
  return Fields;
}

std::string ExploreCsvLine(std::vector<std::string> Fields) {
  return CsvLines(TTextTable{std::move(Fields)});
}

// Fields are separated by commas, each escaped by AppendCsvField. The function writes only to Out,
// which is what lets several threads run it at once on separate strings.
void AppendExploreCsvLine(const TExploreSpace& Space, const TPathwayRow& Row, std::string& Out) {
  bool First = true;
  VisitRowTexts(Space, Row, [&](std::string_view Text) {
    if (!First)
      Out += ',';
    First = false;
    AppendCsvField(Text, Out);
  });
  Out += "\r\n";
}

bool SaveExploreTable(const TExploreSpace& Space, const std::vector<TPathwayRow>& Rows,
                      const std::string& FileName, TFileError& Error) {
  TSafeFileWriter Writer;
  if (!Writer.Open(FileName, Error))
    return false;
  std::string Out = ExploreCsvLine(ExploreHeader(Space));
  for (const TPathwayRow& Row : Rows) {
    AppendExploreCsvLine(Space, Row, Out);
    // The buffer is flushed whenever it passes 65536 bytes, so memory stays bounded however many
    // rows there are. The result depends on Commit alone.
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
  // The first clash gets "(2)". Example: with "A > B" and "A > B (2)" taken, the name becomes "A >
  // B (3)".
  for (int N = 2; Taken(Name); ++N)
    Name = Base + " (" + std::to_string(N) + ")";
  // The current alternative is saved around AddAlternative and set back afterwards, so the
  // selection stays where it was.
  const int Selected = Alternatives.CurrentAlternativeIndex();
  const int Index = Alternatives.AddAlternative(Name);
  Alternatives.SetCurrentAlternativeIndex(Selected);
  // The start set is copied as found. The candidates come from the space, already changed to
  // tipping-triggered with their lead times.
  for (const TMeasure& M : Space.StartSet)
    Alternatives.AppendMeasure(Index, std::make_unique<TMeasure>(M));
  for (int I = 0; I < Row.Length; ++I)
    Alternatives.AppendMeasure(
        Index,
        std::make_unique<TMeasure>(
            Space.Candidates[static_cast<std::size_t>(Row.Sequence[static_cast<std::size_t>(I)])]));
  return Index;
}
