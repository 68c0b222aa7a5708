// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pathways.h"

#include "formats/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

// Alternatives are counted from 0 here and shown from 1, so index 0 gives "1". Every code and
// short name begins with this number.
std::string AlternativeNumber(int Alternative) {
  return std::to_string(Alternative + 1);
}

// Calls Visit with the list index and the measure for each measure whose InPeriod holds for Year,
// in list order, so codes and names list measures by ascending index.
template <typename TVisit>
void ForEachInPeriod(const TMeasureList& Measures, int Year, TVisit Visit) {
  for (std::size_t I = 0; I < Measures.size(); ++I)
    if (Measures[I]->InPeriod(Year))
      Visit(static_cast<int>(I), *Measures[I]);
}

// Letters from "A" on; past "Z" the characters that follow it, encoded as UTF-8.
void AppendMeasureLetter(std::string& Code, int Index) {
  // Index 0 is 'A' (code point 65) and 25 is 'Z'. Index 26 gives '[', the next code point, not a
  // second letter.
  const auto Point = static_cast<std::uint32_t>(65 + Index);
  // One byte up to code point 127 (index 62), two bytes up to 0x7FF, three beyond. For example,
  // index 100 is code point 165 and becomes the bytes 0xC2 0xA5.
  if (Point < 0x80) {
    Code += static_cast<char>(Point);
  } else if (Point < 0x800) {
    Code += static_cast<char>(0xC0 | Point >> 6);
    Code += static_cast<char>(0x80 | (Point & 0x3F));
  } else {
    Code += static_cast<char>(0xE0 | Point >> 12);
    Code += static_cast<char>(0x80 | (Point >> 6 & 0x3F));
    Code += static_cast<char>(0x80 | (Point & 0x3F));
  }
}

// Folds only ASCII capitals, so the bytes of multibyte characters are compared exactly.
char AsciiLower(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

bool SameIgnoringCase(const std::string& A, const std::string& B) {
  // Strings of different lengths never match; equal lengths are compared byte by byte with ASCII
  // case folded.
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return AsciiLower(X) == AsciiLower(Y);
         });
}

// Writes a map element's children: the given caption, colour, vertical coordinate and predecessor
// id, then fixed defaults of no combination and "0" for each of the listed fields.
void AddElementChildren(TXmlElement& Element, const std::string& Caption, TColor Color, int YCoord,
                        int PredecessorId) {
  Element.Add("caption", Caption);
  Element.Add("color", ColorToXMLText(Color));
  Element.Add("ycoord", IntToXMLText(YCoord));
  Element.Add("predecessorid", IntToXMLText(PredecessorId));
  Element.Add("combinationsecond", "-1");
  Element.Add("combinationtype", "ctNone");
  for (const char* Name : {"tweakx", "initialcosts", "transfercosts", "recurrentcosts",
                           "cobenefits", "score1", "score2", "score3", "dimmed"})
    Element.Add(Name, "0");
}

} // namespace

std::string MeasuresCode(const TAlternatives& Alternatives, int Alternative, int Year) {
  return MeasuresCode(Alternatives.AlternativeMeasureListAtIndex(Alternative), Alternative, Year);
}

std::string GetShortName(const TAlternatives& Alternatives, int Alternative, int Year) {
  return GetShortName(Alternatives.AlternativeMeasureListAtIndex(Alternative), Alternative, Year);
}

std::string GetCaptionAllMeasures(const TAlternatives& Alternatives, int Alternative, int Year) {
  return GetCaptionAllMeasures(Alternatives.AlternativeMeasureListAtIndex(Alternative), Year);
}

// The alternative's number followed by one letter per measure in its period that year. For
// example, alternative 0 with measures 0 and 2 in period gives "1AC", and with none just "1".
std::string MeasuresCode(const TMeasureList& Measures, int Alternative, int Year) {
  std::string Code = AlternativeNumber(Alternative);
  ForEachInPeriod(Measures, Year,
                  [&Code](int Index, const TMeasure&) { AppendMeasureLetter(Code, Index); });
  return Code;
}

std::string GetShortName(const TMeasureList& Measures, int Alternative, int Year) {
  // Measure numbers here are 0-based list indices joined by '+' after the prefix, so the same
  // example gives "(A1)M0+M2".
  std::string Name = "(A" + AlternativeNumber(Alternative) + ")";
  bool First = true;
  ForEachInPeriod(Measures, Year, [&](int Index, const TMeasure&) {
    if (!First)
      Name += '+';
    First = false;
    Name += "M" + std::to_string(Index);
  });
  return Name;
}

std::string GetCaptionAllMeasures(const TMeasureList& Measures, int Year) {
  std::string Caption;
  ForEachInPeriod(Measures, Year, [&Caption](int, const TMeasure& Measure) {
    // Joins the captions of the measures in period with '+', giving an empty string when none is
    // in period.
    if (!Caption.empty())
      Caption += '+';
    Caption += Measure.MeasureCaption();
  });
  return Caption;
}

namespace {

// Measures: the alternative's as Source takes them.
int LastValidYear(const TEvaluationSource& Source, const TMeasureList& Measures) {
  using A = TAlternatives;
  const int F = Source.FirstYear;
  const int L = Source.LastYear;
  // A range of one year or less, or a reversed one, yields the first year.
  if (L <= F)
    return F;
  auto Excess = [&](int Y) {
    return ExcessBeyondCapacity(Source.Scenario.CalculateYValue(Y),
                                A::CalculateDecreaseHazard(Measures, Y),
                                A::CalculateCopingCapacity(Measures, Y));
  };
  // Walks the years from F + 1 and stops at the first year Y whose coping capacity is below the
  // year before, or whose previous year has an excess above 0, or that is L; the answer is Y - 1.
  // Example: F = 2020, L = 2030, capacity never falling, first excess in 2024: at Y = 2025 the
  // previous excess is positive, so 2024 is returned. With no excess and no fall, the loop stops
  // at 2030 and returns 2029.
  double PreviousCapacity = A::CalculateCopingCapacity(Measures, F);
  double PreviousExcess = Excess(F);
  int Y = F + 1;
  for (;;) {
    const double Capacity = A::CalculateCopingCapacity(Measures, Y);
    if (Capacity < PreviousCapacity || PreviousExcess > 0 || Y == L)
      break;
    PreviousCapacity = Capacity;
    PreviousExcess = Excess(Y);
    ++Y;
  }
  return Y - 1;
}

TPathwayWalk WalkOf(const TEvaluationSource& Source, const TMeasureList& Measures,
                    int Alternative) {
  // Steps are recorded only up to the last valid year.
  TPathwayWalk Walk{LastValidYear(Source, Measures), {}};
  // Starts from the bare alternative number, the code of a year with no measures, so F + 1 yields
  // a step as soon as any measure is in period then.
  std::string Previous = AlternativeNumber(Alternative);
  // The year is a long long, so the loop ends even when the last valid year is INT_MAX.
  for (long long Y = static_cast<long long>(Source.FirstYear) + 1; Y <= Walk.LastValidYear; ++Y) {
    std::string Code = MeasuresCode(Measures, Alternative, static_cast<int>(Y));
    // Only a year whose measure combination differs from the year before becomes a step.
    if (Code == Previous)
      continue;
    Previous = Code;
    Walk.Steps.push_back({static_cast<int>(Y), std::move(Code)});
  }
  return Walk;
}

} // namespace

int GetLastValidYearForPathways(const TEvaluationSource& Source, int Alternative) {
  return LastValidYear(Source, Source.MeasuresOf(Alternative).List());
}

TPathwayWalk WalkPathway(const TEvaluationSource& Source, int Alternative) {
  return WalkOf(Source, Source.MeasuresOf(Alternative).List(), Alternative);
}

TPathwayWalk WalkPathway(const TProjectDocument& Project, int Alternative) {
  return WalkPathway(Project.EvaluationSource(), Alternative);
}

const std::string* FindCaptionByCode(const std::vector<std::string>& CodeList,
                                     const std::vector<std::string>& CaptionList,
                                     const std::string& Code) {
  // Searches only as far as the shorter list. The first code that matches, ignoring ASCII case,
  // wins; null is returned when none matches.
  for (std::size_t I = 0; I < CodeList.size() && I < CaptionList.size(); ++I)
    if (SameIgnoringCase(CodeList[I], Code))
      return &CaptionList[I];
  return nullptr;
}

int GetLastValidYearForPathways(const TProjectDocument& Project, int Alternative) {
  return GetLastValidYearForPathways(Project.EvaluationSource(), Alternative);
}

// Appends to List without clearing it. Per alternative it adds one root row (number, "(A1)" style
// name, "Root"), then one row per step of its walk with the step's code, short name and captions,
// so the three lists grow together.
void FillCodeList(const TProjectDocument& Project, TCodeList& List) {
  // The evaluation source is built once and shared by every alternative.
  const TEvaluationSource Source = Project.EvaluationSource();
  for (int A = 0; A < Project.Measures.AlternativesCount(); ++A) {
    List.Codes.push_back(AlternativeNumber(A));
    List.ShortNames.push_back("(A" + AlternativeNumber(A) + ")");
    List.LongNames.push_back("Root");
    const TEvaluatedMeasures Measures = Source.MeasuresOf(A);
    for (const TPathwayStep& Step : WalkOf(Source, Measures.List(), A).Steps) {
      List.Codes.push_back(Step.Code);
      List.ShortNames.push_back(GetShortName(Measures.List(), A, Step.Year));
      List.LongNames.push_back(GetCaptionAllMeasures(Measures.List(), Step.Year));
    }
  }
}

TXmlDocument BuildPathwaysDocument(const TProjectDocument& Project,
                                   const std::vector<std::string>& CodeList,
                                   const std::vector<std::string>& CaptionList,
                                   TRandomColorGenerator& Colors) {
  const int F = Project.FirstYear();
  const int L = Project.LastYear();
  TXmlDocument XML;
  XML.Add("Version", "1.0");

  TXmlElement& Pathways = XML.Add("pathways");
  Pathways.Add("CurrentElement", "1");
  Pathways.Add("pathwaytype", "timebased");
  Pathways.Add("tippingvaluescount", "1");
  Pathways.Add("TippingTimeCaption0", "Scenario");
  Pathways.Add("TippingTimeColor0", "clBlack");
  Pathways.Add("BeginYear", IntToXMLText(F));
  Pathways.Add("EndYear", IntToXMLText(L));

  // A code with no caption in the lists is captioned by the code itself.
  auto CaptionOf = [&](const std::string& Code) {
    const std::string* Caption = FindCaptionByCode(CodeList, CaptionList, Code);
    return Caption ? *Caption : Code;
  };

  // Elements are appended to Pathways, so refer to the last one by index, not by address.
  auto AddElement = [&](int Id) -> std::size_t {
    TXmlElement& Element = Pathways.Add("element");
    Element.Attributes.emplace_back("id", IntToXMLText(Id));
    return Pathways.Children.size() - 1;
  };
  auto AddTippingTime = [&](std::size_t Element, int Year) {
    Pathways.Children[Element].Add("tippingtimevalue0", IntToXMLText(Year));
  };

  // The root element has id 1, is black at vertical coordinate 300 with no predecessor (-1), and
  // its first tipping time is the first year.
  std::size_t LastWritten = AddElement(1);
  AddElementChildren(Pathways.Children[LastWritten], "Root", clBlack, 300, -1);
  AddTippingTime(LastWritten, F);

  // E counts element ids across all alternatives, so ids stay unique. Each new element gets E * 50
  // as its vertical coordinate, for example 100 for id 2.
  int E = 1;
  for (int A = 0; A < Project.Measures.AlternativesCount(); ++A) {
    const TPathwayWalk Walk = WalkPathway(Project, A);
    // Each alternative's chain starts from the root; after that, each element names the one
    // written before it as predecessor.
    int Predecessor = 1;
    for (const TPathwayStep& Step : Walk.Steps) {
      ++E;
      // Before a step's element is added, the element last written gets the step's year as a
      // tipping time, closing it there.
      AddTippingTime(LastWritten, Step.Year);
      LastWritten = AddElement(E);
      AddElementChildren(Pathways.Children[LastWritten], CaptionOf(Step.Code), Colors.Next(),
                         E * 50, Predecessor);
      Predecessor = E;
    }
    // The last element written gets the walk's last valid year as its final tipping time.
    AddTippingTime(LastWritten, Walk.LastValidYear);
  }

  XML.Add("scenarios");
  TXmlElement& Settings = XML.Add("graphsettings");
  // The graph's tipping range is the project's year range; the remaining settings are fixed
  // values.
  Settings.Add("maxtippingpoint", FloatToXMLText(L));
  Settings.Add("mintippingpoint", FloatToXMLText(F));
  const std::pair<const char*, const char*> Fixed[] = {
      {"leftmargin", "10"},   {"titlesareawidth", "300"},   {"topmargin", "10"},
      {"bottommargin", "10"}, {"rightmargin", "50"},        {"yoffset", "5"},
      {"overshoot", "10"},    {"showxaxis", "1"},           {"ticksxaxis", "4"},
      {"xaxistitle", "year"}, {"drawingareawidth", "1000"}, {"drawingareaheight", "600"},
      {"fontsize", "12"},     {"xaxisdecimals", "0"}};
  for (const auto& [Name, Value] : Fixed)
    Settings.Add(Name, Value);
  XML.Add("actionsgrid");
  XML.Add("benefits");
  return XML;
}

bool SavePathwaysFile(const TProjectDocument& Project, const std::string& FileName,
                      const std::vector<std::string>& CodeList,
                      const std::vector<std::string>& CaptionList, TFileError& Error) {
  // Element colours come from RandomColors. The result is what writing the serialised document
  // reports, with Error passed on to that write.
  const TXmlDocument XML = BuildPathwaysDocument(Project, CodeList, CaptionList, RandomColors());
  return WriteFileSafely(FileName, WriteXmlDocument(XML), Error);
}
