#include "ProjectDocument.h"

#include "Colors.h"
#include "NumberText.h"

namespace {

const std::string NoAlternativeName = "Dit zou niet mogen";
constexpr int MinYear = 1;
constexpr int MaxYear = 9999;

// ---- writing ----

void WriteCaseInfo(const TCaseSettings& Case, TXmlDocument& XML) {
  TXmlElement& Section = XML.Add("caseinfo");
  Section.Add("pressurelabel", Case.PressureLabel());
  Section.Add("pressurerangevalue", FloatToXMLText(Case.PressureRangeValue()));
  Section.Add("pressureunits", Case.PressureUnits());
  Section.Add("costunits", Case.CostUnits());
  Section.Add("firstyear", IntToXMLText(Case.FirstYear()));
  Section.Add("lastyear", IntToXMLText(Case.LastYear()));
  Section.Add("populationrangevalue", FloatToXMLText(Case.PopulationRangeValue()));
  Section.Add("assetsrangevalue", FloatToXMLText(Case.AssetsRangeValue()));
  Section.Add("factorcummcost", IntToXMLText(Case.CummCostsFactor()));
}

void WritePressures(const TPressureScenario& Pressures, TXmlDocument& XML) {
  const TSugenoComplementFunction& Curve = Pressures.CurrentScenario();
  TXmlElement& Scenario = XML.Add("pressurescenarios").Add("scenario");
  Scenario.Attributes.emplace_back("id", "0");
  Scenario.Add("X0", FloatToXMLText(Curve.X0()));
  Scenario.Add("X1", FloatToXMLText(Curve.X1()));
  Scenario.Add("Y0", FloatToXMLText(Curve.Y0()));
  Scenario.Add("Y1", FloatToXMLText(Curve.Y1()));
  Scenario.Add("SeriesParam", FloatToXMLText(Curve.SeriesParam()));
}

void WriteMeasure(const TMeasure& M, TXmlElement& Element) {
  Element.Add("measurecaption", M.MeasureCaption());
  Element.Add("measurecolor", ColorToXMLText(M.MeasureColor()));
  Element.Add("measurebeginyear", IntToXMLText(M.MeasureBeginYear()));
  Element.Add("measureendyear", IntToXMLText(M.MeasureEndYear()));
  Element.Add("measureinvestmentcosts", FloatToXMLText(M.MeasureInvestmentCosts()));
  Element.Add("measureoperationcosts", FloatToXMLText(M.MeasureOperationCosts()));
  Element.Add("measurecopingcapacity", FloatToXMLText(M.MeasureCopingCapacity()));
  Element.Add("measuredecreasehazard", FloatToXMLText(M.MeasureDecreaseHazard()));
  Element.Add("measurereductionsensitivity", FloatToXMLText(M.MeasureReductionSensitivity()));
  Element.Add("measurecobenefits", IntToXMLText(M.MeasureCoBenefits()));
  Element.Add("measureactive", BoolToXMLText(M.MeasureActive()));
}

void WriteAlternatives(const TAlternatives& Alternatives, TXmlDocument& XML) {
  TXmlElement& Section = XML.Add("alternatives");
  for (int A = 0; A < Alternatives.AlternativesCount(); ++A) {
    TXmlElement& Alternative = Section.Add("alternative");
    Alternative.Attributes.emplace_back("id", IntToXMLText(A));
    Alternative.Add("alternativename", Alternatives.AlternativeName(A));
    for (int I = 0; I < Alternatives.MeasureCount(A); ++I) {
      TXmlElement& Measure = Alternative.Add("measure");
      Measure.Attributes.emplace_back("id", IntToXMLText(I));
      WriteMeasure(*Alternatives.AlternativeMeasureAtIndex(A, I), Measure);
    }
  }
}

void WriteImpact(const TImpactFunction& Impact, const std::string& Category, TXmlDocument& XML) {
  TXmlElement& Section = XML.Add(Category);
  const TSMFFunction* Curve = Impact.MyImpactFunction();
  if (!Curve)
    return;
  TXmlElement& Element = Section.Add("impact0");
  Element.Add("X0", FloatToXMLText(Curve->X0()));
  Element.Add("X1", FloatToXMLText(Curve->X1()));
  Element.Add("Y0", FloatToXMLText(Curve->Y0()));
  Element.Add("Y1", FloatToXMLText(Curve->Y1()));
  Element.Add("ParamA", FloatToXMLText(Curve->ParamA()));
  Element.Add("ParamB", FloatToXMLText(Curve->ParamB()));
  Element.Add("ParamPower", FloatToXMLText(Curve->ParamPower()));
}

// ---- reading ----

// A file's text quoted in a message: on one line, and short enough for a message box.
std::string OneLineExcerpt(std::string_view Text) {
  constexpr std::size_t Limit = 60;
  std::string Out;
  std::size_t I = 0;
  for (; I < Text.size(); ++I) {
    const auto C = static_cast<unsigned char>(Text[I]);
    // Cut only before the first byte of a character.
    if (Out.size() >= Limit && (C & 0xC0) != 0x80)
      break;
    Out += C < 0x20 || C == 0x7F ? ' ' : Text[I];
  }
  if (I < Text.size())
    Out += "...";
  return Out;
}

const std::string* ChildText(const TXmlElement& Parent, std::string_view Name) {
  const TXmlElement* Child = Parent.Find(Name);
  return Child ? &Child->Text : nullptr;
}

double RealOf(const TXmlElement& Parent, std::string_view Name, double Default) {
  const std::string* Text = ChildText(Parent, Name);
  return Text ? XMLTextToFloat(*Text, Default) : Default;
}

int WholeOf(const TXmlElement& Parent, std::string_view Name, int Default) {
  const std::string* Text = ChildText(Parent, Name);
  return Text ? XMLTextToInt(*Text, Default) : Default;
}

std::string TextOf(const TXmlElement& Parent, std::string_view Name, const std::string& Default) {
  const std::string* Text = ChildText(Parent, Name);
  return Text ? *Text : Default;
}

bool ReadCaseInfo(const TXmlDocument& XML, TCaseSettings& Case, std::string& Reason) {
  const TXmlElement* Section = XML.Find("caseinfo");
  if (!Section)
    return true;
  const int First = WholeOf(*Section, "firstyear", 2019);
  const int Last = WholeOf(*Section, "lastyear", 2100);
  for (const int Year : {First, Last})
    if (Year < MinYear || Year > MaxYear) {
      Reason = "the year " + std::to_string(Year) + " lies outside 1..9999";
      return false;
    }
  // Otherwise the project would be saved with a last year it could not be opened with.
  if (First > MaxYear - TCaseSettings::YearGap) {
    Reason = "the last year " + std::to_string(First + TCaseSettings::YearGap) +
             " (five years after the first) lies outside 1..9999";
    return false;
  }
  // The file's own years, independent of the project open before.
  Case.SetYears(First, Last);
  Case.SetPressureRangeValue(RealOf(*Section, "pressurerangevalue", 1000));
  Case.SetPressureLabel(TextOf(*Section, "pressurelabel", "[Pressure]"));
  Case.SetPressureUnits(TextOf(*Section, "pressureunits", "[-]"));
  Case.SetCostUnits(TextOf(*Section, "costunits", "[-]"));
  Case.SetPopulationRangeValue(RealOf(*Section, "populationrangevalue", 1000));
  Case.SetAssetsRangeValue(RealOf(*Section, "assetsrangevalue", 1000));
  // The charts divide by the factor.
  Case.SetCummCostsFactor(std::max(WholeOf(*Section, "factorcummcost", 20), 1));
  return true;
}

void ReadPressures(const TXmlDocument& XML, TPressureScenario& Pressures) {
  const TXmlElement* Section = XML.Find("pressurescenarios");
  const TXmlElement* Scenario = Section ? Section->Find("scenario") : nullptr;
  if (!Scenario)
    return;
  TSugenoComplementFunction& Curve = Pressures.CurrentScenario();
  Curve.SetX0(RealOf(*Scenario, "X0", Pressures.FirstYear()));
  Curve.SetX1(RealOf(*Scenario, "X1", Pressures.LastYear()));
  Curve.SetY0(RealOf(*Scenario, "Y0", 0));
  Curve.SetY1(RealOf(*Scenario, "Y1", 0));
  Curve.SetSeriesParam(RealOf(*Scenario, "SeriesParam", 0));
  Curve.CreateSliders();
  Pressures.FitPressureAxisToScenario();
}

void ReadImpact(const TXmlDocument& XML, const std::string& Category, double PressureRange,
                TImpactFunction& Impact) {
  const TXmlElement* Section = XML.Find(Category);
  const TXmlElement* Element = Section ? Section->Find("impact0") : nullptr;
  if (!Element)
    return;
  // The curve keeps the excess axis it was saved with.
  const double AxisMax = RealOf(*Element, "X1", 0);
  Impact.SetPressureAxisMaxValue(AxisMax > 0 ? AxisMax : PressureRange);
  Impact.SetParametersWithinAxis(RealOf(*Element, "ParamA", 0), RealOf(*Element, "ParamB", 0),
                                 RealOf(*Element, "ParamPower", 1));
}

bool ReadMeasure(const TXmlElement& Element, const TAlternatives& Alternatives, TMeasure& M,
                 std::string& Reason) {
  if (const std::string* Text = ChildText(Element, "measurecaption"))
    M.SetMeasureCaption(*Text);
  if (const std::string* Text = ChildText(Element, "measurecolor")) {
    const auto Color = TryXMLTextToColor(*Text);
    if (!Color) {
      Reason = "'" + OneLineExcerpt(*Text) + "' is not a valid integer value";
      return false;
    }
    M.SetMeasureColor(*Color);
  }
  if (const std::string* Text = ChildText(Element, "measurebeginyear"))
    M.SetMeasureBeginYear(XMLTextToInt(*Text, Alternatives.FirstYear()));
  if (const std::string* Text = ChildText(Element, "measureendyear"))
    M.SetMeasureEndYear(XMLTextToInt(*Text, Alternatives.LastYear()));
  if (const std::string* Text = ChildText(Element, "measureinvestmentcosts"))
    M.SetMeasureInvestmentCosts(XMLTextToFloat(*Text, 0));
  if (const std::string* Text = ChildText(Element, "measureoperationcosts"))
    M.SetMeasureOperationCosts(XMLTextToFloat(*Text, 0));
  if (const std::string* Text = ChildText(Element, "measurecopingcapacity"))
    M.SetMeasureCopingCapacity(XMLTextToFloat(*Text, 0));
  if (const std::string* Text = ChildText(Element, "measuredecreasehazard"))
    M.SetMeasureDecreaseHazard(XMLTextToFloat(*Text, 0));
  if (const std::string* Text = ChildText(Element, "measurereductionsensitivity"))
    M.SetMeasureReductionSensitivity(XMLTextToFloat(*Text, 0));
  if (const std::string* Text = ChildText(Element, "measurecobenefits"))
    M.SetMeasureCoBenefits(XMLTextToInt(*Text, 0));
  if (const std::string* Text = ChildText(Element, "measureactive"))
    M.SetMeasureActive(XMLTextToBool(*Text));
  return true;
}

bool ReadAlternatives(const TXmlDocument& XML, TAlternatives& Alternatives, std::string& Reason) {
  Alternatives.DeleteAllAlternatives();
  if (const TXmlElement* Section = XML.Find("alternatives")) {
    for (const TXmlElement& Element : Section->Children) {
      if (Element.Name != "alternative")
        continue;
      const int Index =
          Alternatives.AddAlternative(TextOf(Element, "alternativename", NoAlternativeName));
      for (const TXmlElement& Child : Element.Children) {
        if (Child.Name != "measure")
          continue;
        auto Measure = std::make_unique<TMeasure>();
        if (!ReadMeasure(Child, Alternatives, *Measure, Reason))
          return false;
        Alternatives.AppendMeasure(Index, std::move(Measure));
      }
    }
  }
  // The editors and views need an alternative to show.
  if (Alternatives.AlternativesCount() == 0)
    Alternatives.AddAlternative("Alternative 0");
  Alternatives.SetCurrentAlternativeIndex(0);
  return true;
}

} // namespace

TProjectDocument::TProjectDocument() { ApplyCaseSettings(); }

void TProjectDocument::ApplyCaseSettings() {
  const double R = CaseInfo.PressureRangeValue();
  Pressures.SetFirstYear(FirstYear());
  Pressures.SetLastYear(LastYear());
  Pressures.SetPressureRange(R);
  Pressures.AddDefaultScenario();

  PopulationImpact.SetFirstYear(FirstYear());
  PopulationImpact.SetLastYear(LastYear());
  PopulationImpact.CreateScenarios(0.05 * R, 0.65 * R, RGBColor(0, 255, 0));
  PopulationImpact.SetPressureAxisMaxValue(R);

  AssetsImpact.SetFirstYear(FirstYear());
  AssetsImpact.SetLastYear(LastYear());
  AssetsImpact.CreateScenarios(0.02 * R, R, RGBColor(0, 0, 255));
  AssetsImpact.SetPressureAxisMaxValue(R);

  Measures.SetFirstYear(FirstYear());
  Measures.SetLastYear(LastYear());
}

TEvaluationSource TProjectDocument::EvaluationSource() const {
  return {Measures,
          Pressures.CurrentScenario(),
          PopulationImpact.MyImpactFunction(),
          AssetsImpact.MyImpactFunction(),
          FirstYear(),
          LastYear()};
}

TXmlDocument WriteProjectDocument(const TProjectDocument& Project) {
  TXmlDocument XML;
  XML.Add("Version", "1.0");
  WriteCaseInfo(Project.CaseInfo, XML);
  WritePressures(Project.Pressures, XML);
  WriteAlternatives(Project.Measures, XML);
  WriteImpact(Project.PopulationImpact, "populationimpact", XML);
  WriteImpact(Project.AssetsImpact, "assetsimpact", XML);
  return XML;
}

std::string WriteProjectBytes(const TProjectDocument& Project) {
  return WriteXmlDocument(WriteProjectDocument(Project));
}

TProjectReadResult ReadProjectBytes(const TProjectDocument& Current, std::string_view Bytes) {
  auto Parsed = ReadXmlDocument(Bytes);
  if (auto* Reason = std::get_if<std::string>(&Parsed))
    return {std::nullopt, *Reason};
  const TXmlDocument& XML = std::get<TXmlDocument>(Parsed);

  TProjectReadResult Result{Current, {}};
  TProjectDocument& P = *Result.Project;
  P.XMLFileVersion = 0;
  if (const TXmlElement* Version = XML.Find("Version"))
    P.XMLFileVersion = XMLTextToFloat(Version->Text, 0);

  if (!ReadCaseInfo(XML, P.CaseInfo, Result.Reason))
    return {std::nullopt, Result.Reason};

  // The case reaches the editors; the default scenario follows the file's pressure range.
  P.Pressures.SetFirstYear(P.FirstYear());
  P.Pressures.SetLastYear(P.LastYear());
  P.Pressures.SetPressureRange(P.CaseInfo.PressureRangeValue());
  P.Pressures.AddDefaultScenario();
  P.PopulationImpact.SetFirstYear(P.FirstYear());
  P.PopulationImpact.SetLastYear(P.LastYear());
  P.AssetsImpact.SetFirstYear(P.FirstYear());
  P.AssetsImpact.SetLastYear(P.LastYear());
  P.Measures.SetFirstYear(P.FirstYear());
  P.Measures.SetLastYear(P.LastYear());

  ReadPressures(XML, P.Pressures);
  const double R = P.CaseInfo.PressureRangeValue();
  ReadImpact(XML, "populationimpact", R, P.PopulationImpact);
  ReadImpact(XML, "assetsimpact", R, P.AssetsImpact);

  if (!ReadAlternatives(XML, P.Measures, Result.Reason))
    return {std::nullopt, Result.Reason};
  return Result;
}

std::optional<TProjectDocument> ReadProjectFile(const TProjectDocument& Current,
                                                const std::string& FileName, TFileError& Error) {
  std::string Bytes;
  if (!ReadWholeFile(FileName, Bytes, Error))
    return std::nullopt;
  TProjectReadResult Result = ReadProjectBytes(Current, Bytes);
  if (!Result.Project)
    Error = {FileName, Result.Reason};
  return std::move(Result.Project);
}

bool WriteProjectFile(const TProjectDocument& Project, const std::string& FileName,
                      TFileError& Error) {
  return WriteFileSafely(FileName, WriteProjectBytes(Project), Error);
}
