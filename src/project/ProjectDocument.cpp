// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectDocument.h"

#include "formats/Colors.h"
#include "formats/NumberText.h"
#include "formats/XmlTree.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Taken as the name of an alternative whose element has no alternativename child; see
// ReadAlternatives.
const std::string NoAlternativeName = "Dit zou niet mogen";

// ---- writing ----

// The project's elements go to a sink: the bytes writer, or the element tree.
class TTreeSink {
public:
  // Offers the same calls as the bytes writer (Open, Attribute, Text, Close and Leaf), so each
  // writing template runs unchanged with either. Document is held by reference and must outlive
  // the sink.
  explicit TTreeSink(TXmlDocument& Document) : FDocument(Document) {}

  void Open(std::string_view Name) {
    // A first-level element goes into the document itself; any other becomes a child of the
    // innermost open element, and its pointer is pushed so that later calls address it.
    FOpen.push_back(FOpen.empty() ? &FDocument.Add(std::string(Name))
                                  : &FOpen.back()->Add(std::string(Name)));
  }
  // Requires an open element: attributes always go to the innermost one.
  void Attribute(std::string_view Name, std::string_view Value) {
    FOpen.back()->Attributes.emplace_back(Name, Value);
  }
  // Replaces the innermost element's text rather than appending to it, so each point gets exactly
  // one value.
  void Text(std::string_view Text) { FOpen.back()->Text = std::string(Text); }
  void Close() { FOpen.pop_back(); }
  void Leaf(std::string_view Name, const TNumberChars& Number) { Leaf(Name, Number.View()); }
  // Unlike Open, this works with no element open, which WriteProject needs for its first-level
  // Version leaf.
  void Leaf(std::string_view Name, std::string_view Text) {
    if (FOpen.empty())
      FDocument.Add(std::string(Name), std::string(Text));
    else
      FOpen.back()->Add(std::string(Name), std::string(Text));
  }

private:
  TXmlDocument& FDocument;
  // Only the innermost element gains children, so the pointers to its ancestors stay valid.
  std::vector<TXmlElement*> FOpen;
};

// Every real number goes through FloatToXMLChars, and every whole number through IntToXMLChars
// below, so both sinks receive identical text.
template <class TSink> void Real(TSink& Out, std::string_view Name, double Value) {
  Out.Leaf(Name, FloatToXMLChars(Value));
}

template <class TSink> void Whole(TSink& Out, std::string_view Name, std::int64_t Value) {
  Out.Leaf(Name, IntToXMLChars(Value));
}

// The reader looks each of these up by name, so their order here only fixes the bytes of the file,
// not how it reads back.
template <class TSink> void WriteCaseInfo(const TCaseSettings& Case, TSink& Out) {
  Out.Open("caseinfo");
  Out.Leaf("pressurelabel", Case.PressureLabel());
  Real(Out, "pressurerangevalue", Case.PressureRangeValue());
  Out.Leaf("pressureunits", Case.PressureUnits());
  Out.Leaf("costunits", Case.CostUnits());
  Whole(Out, "firstyear", Case.FirstYear());
  Whole(Out, "lastyear", Case.LastYear());
  Real(Out, "populationrangevalue", Case.PopulationRangeValue());
  Real(Out, "assetsrangevalue", Case.AssetsRangeValue());
  Whole(Out, "factorcummcost", Case.CummCostsFactor());
  // Only when set, so that a project that does not discount keeps its bytes.
  if (Case.DiscountRate() != 0)
    Real(Out, "discountrate", Case.DiscountRate());
  Out.Close();
}

// Yearly values: a point element per year, its value as the file writes real numbers.
template <class TSink> void WritePoints(TSeriesView Series, TSink& Out) {
  // Each year is an attribute and the value is the text. ReadPoints refuses a series whose years
  // do not strictly increase or that has no point, so Series is expected to hold them that way.
  for (std::size_t I = 0; I < Series.Size(); ++I) {
    Out.Open("point");
    Out.Attribute("year", IntToXMLChars(Series.Years[I]).View());
    Out.Text(FloatToXMLChars(Series.Value(I)).View());
    Out.Close();
  }
}

// Scenario ids count up from 0; the reader ignores them and takes scenarios in document order.
template <class TSink> void WritePressures(const TPressureScenario& Pressures, TSink& Out) {
  // One default scenario is written as before there were several.
  const bool Named = !Pressures.IsSingleDefault();
  Out.Open("pressurescenarios");
  for (int S = 0; S < Pressures.ScenarioCount(); ++S) {
    const TSugenoComplementFunction& Curve = Pressures.Scenario(S);
    Out.Open("scenario");
    Out.Attribute("id", IntToXMLChars(S).View());
    Real(Out, "X0", Curve.X0());
    Real(Out, "X1", Curve.X1());
    Real(Out, "Y0", Curve.Y0());
    Real(Out, "Y1", Curve.Y1());
    Real(Out, "SeriesParam", Curve.SeriesParam());
    // Without these leaves the reader falls back on DefaultScenarioName and DefaultScenarioColor
    // for each scenario's position.
    if (Named) {
      Out.Leaf("scenarioname", Pressures.ScenarioName(S));
      Out.Leaf("scenariocolor", ColorToXMLText(Pressures.ScenarioColor(S)));
    }
    if (Pressures.IsSeriesScenario(S)) {
      Out.Open("scenarioseries");
      WritePoints(Pressures.ScenarioSeries(S).View(), Out);
      Out.Close();
    }
    Out.Close();
  }
  // A single scenario omits the index; the reader then takes 0, which is the only valid one.
  if (Pressures.ScenarioCount() > 1)
    Whole(Out, "currentscenario", Pressures.CurrentScenarioIndex());
  Out.Close();
}

template <class TSink> void WriteMeasure(const TMeasure& M, TSink& Out) {
  Out.Leaf("measurecaption", M.MeasureCaption());
  Out.Leaf("measurecolor", ColorToXMLText(M.MeasureColor()));
  Whole(Out, "measurebeginyear", M.MeasureBeginYear());
  Whole(Out, "measureendyear", M.MeasureEndYear());
  Real(Out, "measureinvestmentcosts", M.MeasureInvestmentCosts());
  Real(Out, "measureoperationcosts", M.MeasureOperationCosts());
  Real(Out, "measurecopingcapacity", M.MeasureCopingCapacity());
  Real(Out, "measuredecreasehazard", M.MeasureDecreaseHazard());
  Real(Out, "measurereductionsensitivity", M.MeasureReductionSensitivity());
  Whole(Out, "measurecobenefits", M.MeasureCoBenefits());
  // Written as BoolToXMLText's text, which the reader passes back through XMLTextToBool.
  Out.Leaf("measureactive", BoolToXMLText(M.MeasureActive()));
  // A year-triggered measure writes neither, so its bytes stay as they always were; an older
  // reader takes a tipping measure as an ordinary one at its stored begin year.
  if (M.IsTippingTriggered()) {
    Out.Leaf("measuretrigger", "tipping");
    Whole(Out, "measureleadtime", M.MeasureLeadTime());
  }
}

template <class TSink> void WriteAlternatives(const TAlternatives& Alternatives, TSink& Out) {
  Out.Open("alternatives");
  for (int A = 0; A < Alternatives.AlternativesCount(); ++A) {
    Out.Open("alternative");
    // As with scenarios, the reader ignores alternative and measure ids and keeps document order.
    Out.Attribute("id", IntToXMLChars(A).View());
    Out.Leaf("alternativename", Alternatives.AlternativeName(A));
    for (int I = 0; I < Alternatives.MeasureCount(A); ++I) {
      Out.Open("measure");
      Out.Attribute("id", IntToXMLChars(I).View());
      WriteMeasure(*Alternatives.AlternativeMeasureAtIndex(A, I), Out);
      Out.Close();
    }
    Out.Close();
  }
  Out.Close();
}

template <class TSink>
void WriteImpact(const TImpactFunction& Impact, const std::string& Category, TSink& Out) {
  // The category element is written even without a curve. On reading, a missing impact0 leaves the
  // curve carried over from the open project.
  Out.Open(Category);
  // Every parameter of the curve is written, but the reader takes back only X1, ParamA, ParamB and
  // ParamPower.
  if (const TSMFFunction* Curve = Impact.MyImpactFunction()) {
    Out.Open("impact0");
    Real(Out, "X0", Curve->X0());
    Real(Out, "X1", Curve->X1());
    Real(Out, "Y0", Curve->Y0());
    Real(Out, "Y1", Curve->Y1());
    Real(Out, "ParamA", Curve->ParamA());
    Real(Out, "ParamB", Curve->ParamB());
    Real(Out, "ParamPower", Curve->ParamPower());
    Out.Close();
  }
  Out.Close();
}

template <class TSink> void WriteEnsemble(const TEnsemble& Ensemble, TSink& Out) {
  Out.Open("ensemble");
  Out.Leaf("ensemblename", Ensemble.Name);
  // Sampled ensembles store only the settings to draw members from; table ensembles store each
  // member's points.
  if (Ensemble.Kind == TEnsembleKind::Sampled) {
    Out.Leaf("ensemblekind", "sampled");
    Whole(Out, "ensemblebase", Ensemble.Base);
    Whole(Out, "ensemblesize", Ensemble.Size);
    Whole(Out, "ensembleseed", Ensemble.Seed);
    Real(Out, "Y0min", Ensemble.Y0.Min);
    Real(Out, "Y0max", Ensemble.Y0.Max);
    Real(Out, "Y1min", Ensemble.Y1.Min);
    Real(Out, "Y1max", Ensemble.Y1.Max);
    Real(Out, "lambdamin", Ensemble.Lambda.Min);
    Real(Out, "lambdamax", Ensemble.Lambda.Max);
  } else {
    Out.Leaf("ensemblekind", "table");
    for (int M = 0; M < Ensemble.Members.Count(); ++M) {
      Out.Open("member");
      Out.Attribute("id", IntToXMLChars(M).View());
      Out.Leaf("membername", Ensemble.Members.Name(M));
      WritePoints(Ensemble.Members.Series(M), Out);
      Out.Close();
    }
  }
  Out.Close();
}

// The order follows the file's sections. The reader does not depend on it: it looks sections up by
// name.
template <class TSink> void WriteProject(const TProjectDocument& Project, TSink& Out) {
  Out.Leaf("Version", "1.0");
  WriteCaseInfo(Project.CaseInfo, Out);
  WritePressures(Project.Pressures, Out);
  WriteAlternatives(Project.Measures, Out);
  WriteImpact(Project.PopulationImpact, "populationimpact", Out);
  WriteImpact(Project.AssetsImpact, "assetsimpact", Out);
  // The ensemble element is left out when there is none, which the reader takes as clearing any
  // ensemble.
  if (const auto& Ensemble = Project.Pressures.Ensemble())
    WriteEnsemble(*Ensemble, Out);
}

// ---- reading ----

// A file's text quoted in a message: on one line, and short enough for a message box.
std::string OneLineExcerpt(std::string_view Text) {
  // For example, a 100-byte ASCII text copies bytes 0 to 59, stops before byte 60 and ends with
  // "...", giving 63 characters. A continuation byte at position 60 is still copied, so a
  // multibyte character is never cut in half.
  constexpr std::size_t Limit = 60;
  std::string Out;
  std::size_t I = 0;
  for (; I < Text.size(); ++I) {
    const auto C = static_cast<unsigned char>(Text[I]);
    // Cut only before the first byte of a character.
    if (Out.size() >= Limit && (C & 0xC0) != 0x80)
      break;
    // Control bytes, newlines and tabs among them, become spaces so the excerpt stays on one line.
    Out += C < 0x20 || C == 0x7F ? ' ' : Text[I];
  }
  if (I < Text.size())
    Out += "...";
  return Out;
}

std::string NotAnIntegerMessage(std::string_view Text) {
  // The excerpt is quoted, so an empty or all-blank text still shows up in the message.
  std::string Message(1, '\'');
  Message += OneLineExcerpt(Text);
  Message += "' is not a valid integer value";
  return Message;
}

using TNode = TXmlNode;

// Tells a missing child (nullopt) apart from one with empty text, so the helpers below use their
// Default only for a missing child. Text that is present is left to the conversion, which gets the
// same Default.
std::optional<std::string_view> ChildText(const TNode& Parent, std::string_view Name) {
  const TNode Child = Parent.Child(Name);
  if (!Child)
    return std::nullopt;
  return Child.Text();
}

double RealOf(const TNode& Parent, std::string_view Name, double Default) {
  const auto Text = ChildText(Parent, Name);
  return Text ? XMLTextToFloat(*Text, Default) : Default;
}

int WholeOf(const TNode& Parent, std::string_view Name, int Default) {
  const auto Text = ChildText(Parent, Name);
  return Text ? XMLTextToInt(*Text, Default) : Default;
}

std::string TextOf(const TNode& Parent, std::string_view Name, const std::string& Default) {
  const auto Text = ChildText(Parent, Name);
  return Text ? std::string(*Text) : Default;
}

// ---- the strictly read elements: yearly values and the ensemble ----

// Why Element cannot be read.
std::string UnreadableMessage(std::string_view Element, const std::string& Why) {
  return "the element '" + std::string(Element) + "' cannot be read: " + Why;
}

// For required elements: text TryDigitsToInt refuses within Min..Max leaves Value unchanged and
// puts a message naming the element and the range into Reason.
bool ReadDigits(const TNode& Parent, std::string_view Name, std::int64_t Min, std::int64_t Max,
                std::int64_t& Value, std::string& Reason) {
  const std::string_view Text = Parent.Child(Name).Text();
  const auto Read = TryDigitsToInt(Text, Min, Max);
  if (!Read) {
    Reason = UnreadableMessage(Name, "'" + OneLineExcerpt(Text) + "' is not a whole number from " +
                                         std::to_string(Min) + " to " + std::to_string(Max));
    return false;
  }
  Value = *Read;
  return true;
}

// A real number as the file's are read, refused where those would take a default, and finite.
std::optional<double> FiniteOf(std::string_view Text) {
  // With NaN as the conversion's default, any text the lenient readers would replace with a
  // default comes back NaN. The finiteness test then refuses it together with infinities.
  const double Value = XMLTextToFloat(Text, std::numeric_limits<double>::quiet_NaN());
  if (!std::isfinite(Value))
    return std::nullopt;
  return Value;
}

bool ReadFinite(const TNode& Parent, std::string_view Name, double& Value, std::string& Reason) {
  const std::string_view Text = Parent.Child(Name).Text();
  const auto Read = FiniteOf(Text);
  if (!Read) {
    Reason = UnreadableMessage(Name, "'" + OneLineExcerpt(Text) + "' is not a finite number");
    return false;
  }
  Value = *Read;
  return true;
}

// The point elements of Parent, in order: years within 1..9999 strictly increasing, finite
// values, at least one.
bool ReadPoints(const TNode& Parent, std::string_view Name, TSeriesPoints& Series,
                std::string& Reason) {
  // Children other than point are skipped. Points append to Series, which callers pass in empty;
  // on failure it keeps the points read so far, and the caller discards the whole project.
  for (TNode Point = Parent.FirstChild(); Point; Point = Point.NextSibling()) {
    if (!Point.Is("point"))
      continue;
    const std::string_view YearText = Point.Attribute("year").value_or("");
    const auto Year = TryDigitsToInt(YearText, MinYear, MaxYear);
    if (!Year) {
      Reason = UnreadableMessage(Name, "the year '" + OneLineExcerpt(YearText) +
                                           "' is not a whole number from 1 to 9999");
      return false;
    }
    // Strictly increasing: with years 2020, 2030, 2030, the third is refused as not coming after
    // 2030.
    if (!Series.Years.empty() && *Year <= Series.Years.back()) {
      Reason =
          UnreadableMessage(Name, "the year " + std::to_string(*Year) + " does not come after " +
                                      std::to_string(Series.Years.back()));
      return false;
    }
    const auto Value = FiniteOf(Point.Text());
    if (!Value) {
      Reason = UnreadableMessage(Name, "the value '" + OneLineExcerpt(Point.Text()) + "' of " +
                                           std::to_string(*Year) + " is not a finite number");
      return false;
    }
    Series.Years.push_back(static_cast<int>(*Year));
    Series.Values.push_back(*Value);
  }
  if (Series.Years.empty()) {
    Reason = UnreadableMessage(Name, "it has no point");
    return false;
  }
  return true;
}

// Text in any letter case, ASCII only.
bool SameLetters(std::string_view Text, std::string_view Lower) {
  // Only Text is folded to lower case, so Lower must already be in lower case: "Tipping" and
  // "TIPPING" both match "tipping". Bytes outside A..Z compare as they are.
  if (Text.size() != Lower.size())
    return false;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const char C =
        Text[I] >= 'A' && Text[I] <= 'Z' ? static_cast<char>(Text[I] - 'A' + 'a') : Text[I];
    if (C != Lower[I])
      return false;
  }
  return true;
}

bool ReadRange(const TNode& Element, std::string_view MinName, std::string_view MaxName, bool Bend,
               TRange& Range, std::string& Reason) {
  // Both bounds are read before they are compared. A failure in either leaves its message in
  // Reason.
  if (!ReadFinite(Element, MinName, Range.Min, Reason) ||
      !ReadFinite(Element, MaxName, Range.Max, Reason))
    return false;
  if (Range.Min > Range.Max) {
    Reason = UnreadableMessage(MinName, "it is greater than " + std::string(MaxName));
    return false;
  }
  for (const auto& [Name, Value] : {std::pair{MinName, Range.Min}, std::pair{MaxName, Range.Max}})
    if (Bend && !(Value > -1)) {
      Reason = UnreadableMessage(Name, "a bend must be greater than -1");
      return false;
    }
  return true;
}

// The reader's only place that can clear an ensemble: Pressures starts as a copy of the open
// project's and may still hold one.
bool ReadEnsemble(const TNode& XML, TPressureScenario& Pressures, std::string& Reason) {
  const TNode Element = XML.Child("ensemble");
  if (!Element) {
    Pressures.SetEnsemble(std::nullopt);
    return true;
  }
  TEnsemble Ensemble;
  Ensemble.Name = std::string(Element.Child("ensemblename").Text());
  const std::string_view Kind = Element.Child("ensemblekind").Text();
  // The kind is matched in any letter case; any other text refuses the whole file.
  if (SameLetters(Kind, "sampled")) {
    Ensemble.Kind = TEnsembleKind::Sampled;
    std::int64_t Base = 0, Size = 0, Seed = 0;
    // The bound comes from the scenarios already read, so ReadPressures must run before this.
    if (!ReadDigits(Element, "ensemblebase", 0, Pressures.ScenarioCount() - 1, Base, Reason))
      return false;
    if (!Pressures.CanBeEnsembleBase(static_cast<int>(Base))) {
      Reason = UnreadableMessage("ensemblebase", "scenario " + std::to_string(Base) +
                                                     " is not a curve from one year to another");
      return false;
    }
    if (!ReadDigits(Element, "ensemblesize", 1, MaxEnsembleMembers, Size, Reason) ||
        !ReadDigits(Element, "ensembleseed", 0, MaxEnsembleSeed, Seed, Reason))
      return false;
    Ensemble.Base = static_cast<int>(Base);
    Ensemble.Size = static_cast<int>(Size);
    Ensemble.Seed = static_cast<std::uint32_t>(Seed);
    if (!ReadRange(Element, "Y0min", "Y0max", false, Ensemble.Y0, Reason) ||
        !ReadRange(Element, "Y1min", "Y1max", false, Ensemble.Y1, Reason) ||
        !ReadRange(Element, "lambdamin", "lambdamax", true, Ensemble.Lambda, Reason))
      return false;
  } else if (SameLetters(Kind, "table")) {
    Ensemble.Kind = TEnsembleKind::Table;
    std::vector<std::string> Names;
    std::vector<TSeriesPoints> Series;
    for (TNode Member = Element.FirstChild(); Member; Member = Member.NextSibling()) {
      if (!Member.Is("member"))
        continue;
      // Checked before a member is added, so a table of exactly MaxEnsembleMembers members passes
      // and the next member is refused.
      if (Names.size() == static_cast<std::size_t>(MaxEnsembleMembers)) {
        Reason = UnreadableMessage("ensemble", "it has more than " +
                                                   std::to_string(MaxEnsembleMembers) + " members");
        return false;
      }
      Names.emplace_back(Member.Child("membername").Text());
      // Each member gets a fresh series from emplace_back, so ReadPoints starts empty. A bad
      // member refuses the whole file.
      if (!ReadPoints(Member, "member", Series.emplace_back(), Reason))
        return false;
    }
    if (Names.empty()) {
      Reason = UnreadableMessage("ensemble", "a table ensemble has no member");
      return false;
    }
    Ensemble.Members = TTableMembers::FromSeries(std::move(Names), Series);
  } else {
    Reason = UnreadableMessage("ensemblekind",
                               "'" + OneLineExcerpt(Kind) + "' is neither sampled nor table");
    return false;
  }
  // Reached only when every check passed, so an ensemble is never set half-read.
  Pressures.SetEnsemble(std::move(Ensemble));
  return true;
}

bool ReadCaseInfo(const TNode& XML, TCaseSettings& Case, std::string& Reason) {
  // Without a caseinfo element the case settings carried over from the open project stay.
  const TNode Section = XML.Child("caseinfo");
  if (!Section)
    return true;
  // Defaults apply only to a missing element. Each year is then checked against MinYear..MaxYear,
  // and a failure refuses the file.
  const int First = WholeOf(Section, "firstyear", 2019);
  const int Last = WholeOf(Section, "lastyear", 2100);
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
  Case.SetPressureRangeValue(RealOf(Section, "pressurerangevalue", 1000));
  Case.SetPressureLabel(TextOf(Section, "pressurelabel", "[Pressure]"));
  Case.SetPressureUnits(TextOf(Section, "pressureunits", "[-]"));
  Case.SetCostUnits(TextOf(Section, "costunits", "[-]"));
  Case.SetPopulationRangeValue(RealOf(Section, "populationrangevalue", 1000));
  Case.SetAssetsRangeValue(RealOf(Section, "assetsrangevalue", 1000));
  // The charts divide by the factor.
  Case.SetCummCostsFactor(std::max(WholeOf(Section, "factorcummcost", 20), 1));
  Case.SetDiscountRate(RealOf(Section, "discountrate", 0));
  return true;
}

// A bend the curve formula cannot use (lambda <= -1) is unreadable too.
double SeriesParamOf(const TNode& Scenario) {
  // For example, -1.5 becomes 0, while -0.5 is kept.
  const double Param = RealOf(Scenario, "SeriesParam", 0);
  return Param > -1 ? Param : 0;
}

bool ReadPressures(const TNode& XML, TPressureScenario& Pressures, std::string& Reason) {
  const TNode Section = XML.Child("pressurescenarios");
  int Count = 0;
  // Scenarios are taken in document order; children other than scenario are skipped.
  for (TNode Scenario = Section.FirstChild(); Scenario; Scenario = Scenario.NextSibling()) {
    if (!Scenario.Is("scenario"))
      continue;
    TSugenoComplementFunction Read;
    // The first scenario is written into scenario 0, the default that ReadParsedProject has just
    // added. Later ones are built in Read and appended, so the file's scenario count is what
    // results.
    TSugenoComplementFunction& Curve = Count == 0 ? Pressures.Scenario(0) : Read;
    // The defaults are the case years, which ReadParsedProject hands to Pressures before calling
    // this.
    Curve.SetX0(RealOf(Scenario, "X0", Pressures.FirstYear()));
    Curve.SetX1(RealOf(Scenario, "X1", Pressures.LastYear()));
    Curve.SetY0(RealOf(Scenario, "Y0", 0));
    Curve.SetY1(RealOf(Scenario, "Y1", 0));
    Curve.SetSeriesParam(SeriesParamOf(Scenario));
    const std::string Name =
        TextOf(Scenario, "scenarioname", TPressureScenario::DefaultScenarioName(Count));
    TColor Color = TPressureScenario::DefaultScenarioColor(Count);
    if (const auto ColorText = ChildText(Scenario, "scenariocolor")) {
      const auto Value = TryXMLTextToColor(*ColorText);
      // Unlike the lenient numbers, a color that cannot be read refuses the whole file.
      if (!Value) {
        Reason = NotAnIntegerMessage(*ColorText);
        return false;
      }
      Color = *Value;
    }
    std::optional<TSeriesPoints> Series;
    if (const TNode Points = Scenario.Child("scenarioseries"))
      if (!ReadPoints(Points, "scenarioseries", Series.emplace(), Reason))
        return false;
    // Scenario 0's name and color are set after the fact, and its kind changes only when the file
    // gives it a series.
    if (Count == 0) {
      Pressures.SetScenarioName(0, Name);
      Pressures.SetScenarioColor(0, Color);
      if (Series) {
        Pressures.SetScenarioSeries(0, std::move(*Series));
        Pressures.SetScenarioKind(0, TScenarioKind::Series);
      }
    } else if (Series) {
      Pressures.AppendSeriesScenario(Read, std::move(*Series), Name, Color);
    } else {
      Pressures.AppendScenario(Read, Name, Color);
    }
    ++Count;
  }
  // With no scenario in the file, the current index and the pressure axis stay as they were.
  if (Count == 0)
    return true;
  const int Current = WholeOf(Section, "currentscenario", 0);
  // An index outside 0..Count-1, or one that is missing, selects scenario 0.
  Pressures.SetCurrentScenarioIndex(Current >= 0 && Current < Count ? Current : 0);
  Pressures.FitPressureAxisToScenario();
  return true;
}

void ReadImpact(const TNode& XML, const std::string& Category, double PressureRange,
                TImpactFunction& Impact) {
  // A missing category or a missing impact0 leaves Impact as it came in, which here is the open
  // project's curve.
  const TNode Element = XML.Child(Category).Child("impact0");
  if (!Element)
    return;
  // The curve keeps the excess axis it was saved with.
  const double AxisMax = RealOf(Element, "X1", 0);
  // A missing or non-positive X1 falls back to the case's pressure range.
  Impact.SetPressureAxisMaxValue(AxisMax > 0 ? AxisMax : PressureRange);
  // A negative power is unreadable: the curve would be infinite at zero excess.
  const double Power = RealOf(Element, "ParamPower", 1);
  // ParamPower -2, for example, is read as 1. A missing ParamA or ParamB is read as 0.
  Impact.SetParametersWithinAxis(RealOf(Element, "ParamA", 0), RealOf(Element, "ParamB", 0),
                                 Power >= 0 ? Power : 1);
}

// The values index MeasureFieldNames, so the two must list the fields in the same order.
// MeasureFieldCount is both the array size and the "no field" result.
enum TMeasureField : std::size_t {
  Caption,
  Color,
  BeginYear,
  EndYear,
  Investment,
  Operation,
  Capacity,
  Hazard,
  Sensitivity,
  CoBenefits,
  Active,
  Trigger,
  LeadTime,
  MeasureFieldCount
};
// The same element names that WriteMeasure writes, in the order it writes them.
constexpr std::array<std::string_view, MeasureFieldCount> MeasureFieldNames = {
    "measurecaption",        "measurecolor",           "measurebeginyear",
    "measureendyear",        "measureinvestmentcosts", "measureoperationcosts",
    "measurecopingcapacity", "measuredecreasehazard",  "measurereductionsensitivity",
    "measurecobenefits",     "measureactive",          "measuretrigger",
    "measureleadtime"};

// The field Child holds, trying Expected first; MeasureFieldCount for none.
std::size_t MeasureFieldOf(const TNode& Child, std::size_t Expected) {
  // In the written order, each child matches Expected with one comparison. Only an out-of-order or
  // unknown child costs a scan of all names.
  if (Child.Is(MeasureFieldNames[Expected]))
    return Expected;
  for (std::size_t F = 0; F < MeasureFieldCount; ++F)
    if (Child.Is(MeasureFieldNames[F]))
      return F;
  return MeasureFieldCount;
}

bool ReadMeasure(const TNode& Element, const TAlternatives& Alternatives, TMeasure& M,
                 std::string& Reason) {
  // One pass over the children, where a lookup per field would walk them once per field; the
  // first child of a name counts. Children usually come in the order written, so the field
  // after the last one found is tried first.
  std::array<TNode, MeasureFieldCount> Fields;
  // After measurecaption (field 0), Expected becomes 1, measurecolor. After the last field it
  // wraps to 0.
  std::size_t Expected = 0;
  for (TNode Child = Element.FirstChild(); Child; Child = Child.NextSibling()) {
    const std::size_t F = MeasureFieldOf(Child, Expected);
    if (F == MeasureFieldCount)
      continue;
    // A repeated name is ignored, but Expected still moves past it.
    if (!Fields[F])
      Fields[F] = Child;
    Expected = (F + 1) % MeasureFieldCount;
  }
  const auto Text = [&](TMeasureField F) { return Fields[F].Text(); };

  // A missing field leaves M's own value. A present one that cannot be read takes the default
  // passed to the conversion, such as the project's first year for the begin year.
  if (Fields[Caption])
    M.SetMeasureCaption(std::string(Text(Caption)));
  if (Fields[Color]) {
    const std::string_view ColorText = Text(Color);
    const auto Value = TryXMLTextToColor(ColorText);
    if (!Value) {
      Reason = NotAnIntegerMessage(ColorText);
      return false;
    }
    M.SetMeasureColor(*Value);
  }
  if (Fields[BeginYear])
    M.SetMeasureBeginYear(XMLTextToInt(Text(BeginYear), Alternatives.FirstYear()));
  if (Fields[EndYear])
    M.SetMeasureEndYear(XMLTextToInt(Text(EndYear), Alternatives.LastYear()));
  if (Fields[Investment])
    M.SetMeasureInvestmentCosts(XMLTextToFloat(Text(Investment), 0));
  if (Fields[Operation])
    M.SetMeasureOperationCosts(XMLTextToFloat(Text(Operation), 0));
  if (Fields[Capacity])
    M.SetMeasureCopingCapacity(XMLTextToFloat(Text(Capacity), 0));
  if (Fields[Hazard])
    M.SetMeasureDecreaseHazard(XMLTextToFloat(Text(Hazard), 0));
  if (Fields[Sensitivity])
    M.SetMeasureReductionSensitivity(XMLTextToFloat(Text(Sensitivity), 0));
  if (Fields[CoBenefits])
    M.SetMeasureCoBenefits(XMLTextToInt(Text(CoBenefits), 0));
  if (Fields[Active])
    M.SetMeasureActive(XMLTextToBool(Text(Active)));
  // Any other trigger text is a year, and a year-triggered measure has no lead time.
  if (Fields[Trigger] && SameLetters(Text(Trigger), "tipping")) {
    M.SetMeasureTrigger(TMeasureTrigger::Tipping);
    if (Fields[LeadTime])
      M.SetMeasureLeadTime(std::max(XMLTextToInt(Text(LeadTime), 0), 0));
  }
  return true;
}

bool ReadAlternatives(const TNode& XML, TAlternatives& Alternatives, std::string& Reason) {
  // The alternatives the constructor made are cleared first, so the file's list replaces them
  // rather than extending it.
  Alternatives.DeleteAllAlternatives();
  if (const TNode Section = XML.Child("alternatives")) {
    for (TNode Element = Section.FirstChild(); Element; Element = Element.NextSibling()) {
      if (!Element.Is("alternative"))
        continue;
      const int Index =
          Alternatives.AddAlternative(TextOf(Element, "alternativename", NoAlternativeName));
      for (TNode Child = Element.FirstChild(); Child; Child = Child.NextSibling()) {
        if (!Child.Is("measure"))
          continue;
        auto Measure = std::make_unique<TMeasure>();
        // ReadMeasure fails only on a color it cannot read; the whole file is then refused.
        if (!ReadMeasure(Child, Alternatives, *Measure, Reason))
          return false;
        Alternatives.AppendMeasure(Index, std::move(Measure));
      }
    }
  }
  // The editors and views need an alternative to show.
  if (Alternatives.AlternativesCount() == 0)
    Alternatives.AddAlternative("Alternative 0");
  // The first alternative is selected whatever was selected before.
  Alternatives.SetCurrentAlternativeIndex(0);
  return true;
}

} // namespace

// ApplyCaseSettings runs with the default case settings, which builds the default curves.
TProjectDocument::TProjectDocument() {
  ApplyCaseSettings();
}

void TProjectDocument::ApplyCaseSettings() {
  const double R = CaseInfo.PressureRangeValue();
  Pressures.SetFirstYear(FirstYear());
  Pressures.SetLastYear(LastYear());
  Pressures.SetPressureRange(R);
  // The default scenario is added after the years and the range are set, so it is built from them.
  Pressures.AddDefaultScenario();

  PopulationImpact.SetFirstYear(FirstYear());
  PopulationImpact.SetLastYear(LastYear());
  // The curves scale with the range: with R = 1000, the population scenarios get 50 and 650, and
  // the assets scenarios 20 and 1000.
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
  // Evaluates under the scenario currently selected in Pressures.
  return EvaluationSource(Pressures.CurrentScenarioIndex());
}

TEvaluationSource TProjectDocument::EvaluationSource(int ScenarioIndex) const {
  // The source is given the cache as a plain pointer taken from the shared_ptr, which every copy
  // of this document shares.
  return {Measures,
          Pressures.Pressure(ScenarioIndex),
          PopulationImpact.MyImpactFunction(),
          AssetsImpact.MyImpactFunction(),
          FirstYear(),
          LastYear(),
          FResolutions.get(),
          ScenarioIndex};
}

TXmlDocument WriteProjectDocument(const TProjectDocument& Project) {
  TXmlDocument XML;
  // The sink adds each element to XML as WriteProject goes.
  TTreeSink Sink(XML);
  WriteProject(Project, Sink);
  return XML;
}

std::string WriteProjectBytes(const TProjectDocument& Project) {
  // A measure takes about 700 bytes: room enough that the string need not grow and copy. The
  // room is only reserved, and the pieces built in a small buffer appended: room that is
  // never written takes no memory, which the undo history's many copies would otherwise hold.
  std::size_t Measures = 0;
  // Each alternative counts as one measure more than it holds. With 3 and 0 measures this gives 5,
  // reserving 4096 + 800 × 5 = 8096 bytes.
  for (int A = 0; A < Project.Measures.AlternativesCount(); ++A)
    Measures += static_cast<std::size_t>(Project.Measures.MeasureCount(A)) + 1;
  std::string Bytes;
  Bytes.reserve(4096 + 800 * Measures);
  // The writer passes each piece it has built to the lambda, which appends it to Bytes. 64 << 10
  // is 65536.
  TXmlWriter Writer([&Bytes](std::string& Piece) { Bytes += Piece; }, 64 << 10);
  WriteProject(Project, Writer);
  // Finish passes on what is still in the writer's buffer; without it Bytes could lack the file's
  // end.
  Writer.Finish();
  return Bytes;
}

namespace {

// Current without its alternatives, which a file always replaces: the open project's
// measures, thousands of them in a large one, are not copied only to be thrown away.
TProjectDocument AllButAlternatives(const TProjectDocument& Current) {
  // P is built by the constructor, so its Measures is the default single alternative, which
  // ReadAlternatives clears. Its resolution cache is a new one and is not copied from Current.
  TProjectDocument P;
  P.CaseInfo = Current.CaseInfo;
  P.Pressures = Current.Pressures;
  P.PopulationImpact = Current.PopulationImpact;
  P.AssetsImpact = Current.AssetsImpact;
  P.XMLFileVersion = Current.XMLFileVersion;
  return P;
}

TProjectReadResult ReadParsedProject(const TProjectDocument& Current, const TNode& XML) {
  // With resolutions of its own: what the open project resolved is of no use to another.
  TProjectReadResult Result{AllButAlternatives(Current), {}};
  TProjectDocument& P = *Result.Project;
  // A missing or unreadable version is read as 0.
  P.XMLFileVersion = RealOf(XML, "Version", 0);

  // On failure the partly read project is dropped and only the reason returned, so Current never
  // sees any of it.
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

  // Pressures before the ensemble, whose base index is checked against the scenarios read.
  if (!ReadPressures(XML, P.Pressures, Result.Reason) ||
      !ReadEnsemble(XML, P.Pressures, Result.Reason))
    return {std::nullopt, Result.Reason};
  // The file's range, not the open project's, is the fallback for each impact curve's axis.
  const double R = P.CaseInfo.PressureRangeValue();
  ReadImpact(XML, "populationimpact", R, P.PopulationImpact);
  ReadImpact(XML, "assetsimpact", R, P.AssetsImpact);

  // Last, so that measure years missing from the file default to the file's case years.
  if (!ReadAlternatives(XML, P.Measures, Result.Reason))
    return {std::nullopt, Result.Reason};
  return Result;
}

} // namespace

TProjectReadResult ReadProjectBytes(const TProjectDocument& Current, std::string_view Bytes) {
  TXmlTree XML;
  // A parse failure returns its message as the reason, with no project.
  if (auto Reason = ParseXmlTree(Bytes, XML))
    return {std::nullopt, std::move(*Reason)};
  // XML is still alive here, and the reader copies what it keeps into the project.
  return ReadParsedProject(Current, XML.Document());
}

std::optional<TProjectDocument> ReadProjectFile(const TProjectDocument& Current,
                                                const std::string& FileName, TFileError& Error) {
  TFileBuffer Bytes;
  // ReadWholeFile fills Error itself when the read fails.
  if (!ReadWholeFile(FileName, Bytes, Error))
    return std::nullopt;
  // Parsed where it was read: a large file is not copied once more.
  TXmlTree XML;
  // XML refers into Bytes' buffer. Being declared after Bytes, it is destroyed first, so its nodes
  // never outlive the text they point into.
  if (auto Reason = ParseXmlTreeInPlace(Bytes.Data.get(), Bytes.Size, XML)) {
    Error = {FileName, std::move(*Reason)};
    return std::nullopt;
  }
  TProjectReadResult Result = ReadParsedProject(Current, XML.Document());
  // Error is set only on refusal; a successful read leaves it as it was.
  if (!Result.Project)
    Error = {FileName, Result.Reason};
  return std::move(Result.Project);
}

bool WriteProjectFile(const TProjectDocument& Project, const std::string& FileName,
                      TFileError& Error) {
  TSafeFileWriter File;
  // Open fills Error when the file cannot be opened.
  if (!File.Open(FileName, Error))
    return false;
  // Written as it is built, from a buffer that stays in the caches: a large project is not
  // held in memory a second time.
  TXmlWriter Writer([&File](std::string& Piece) { File.Write(Piece); }, 256 << 10);
  WriteProject(Project, Writer);
  Writer.Finish();
  // Whether the file is kept is decided here: the result of Commit is the result of the whole
  // write.
  return File.Commit(Error);
}
