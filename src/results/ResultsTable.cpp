#include "ResultsTable.h"

#include "project/NumberText.h"

#include <cmath>

const char* const ResultsTableLabels[9] = {"Pressure",
                                           "Capacity",
                                           "Excess",
                                           "Costs",
                                           "Cum Cost",
                                           "Pop Impact [fraction]",
                                           "Pop Impact [actual]",
                                           "Asset Impact [fraction]",
                                           "Asset Impact [actual]"};

TTextTable BuildResultsTable(const TProjectDocument& Project, char DecimalSeparator) {
  const int N = Project.Measures.AlternativesCount();
  const int First = Project.FirstYear();
  const int Last = Project.LastYear();
  const std::size_t YearCount = Last >= First ? static_cast<std::size_t>(Last - First) + 1 : 0;
  const std::size_t Columns = YearCount + 3;

  TTextTable Table(static_cast<std::size_t>(N) * 9 + 1, std::vector<std::string>(Columns));
  for (std::size_t K = 0; K < YearCount; ++K)
    Table[0][K + 3] = IntToXMLText(First + static_cast<long long>(K));

  const double PopulationAtRisk = Project.CaseInfo.PopulationRangeValue();
  const double AssetAtRisk = Project.CaseInfo.AssetsRangeValue();
  const TEvaluationSource Source = Project.EvaluationSource();
  auto Real = [DecimalSeparator](double Value) { return FormatFloat2(Value, DecimalSeparator); };

  for (int A = 0; A < N; ++A) {
    auto Row = [&](int Block) -> std::vector<std::string>& {
      return Table[static_cast<std::size_t>(Block) * N + A + 1];
    };
    for (int Q = 0; Q < 9; ++Q) {
      Row(Q)[1] = ResultsTableLabels[Q];
      Row(Q)[2] = Project.Measures.AlternativeName(A);
    }
    const auto Records = EvaluateAlternative(Source, A, TImpactRule::Gated);
    for (std::size_t K = 0; K < Records.size(); ++K) {
      const TYearEvaluation& E = Records[K];
      const std::size_t C = K + 3;
      Row(0)[C] = Real(E.DecreasedPressure);
      Row(1)[C] = Real(E.CopingCapacity);
      Row(2)[C] = Real(E.Excess);
      Row(3)[C] = Real(E.YearlyCosts);
      Row(4)[C] = Real(E.CumulativeCosts);
      Row(5)[C] = Real(E.PopulationImpact);
      Row(6)[C] = FormatRoundedWhole(E.PopulationImpact * PopulationAtRisk);
      Row(7)[C] = Real(E.AssetsImpact);
      Row(8)[C] = Real(RoundToWhole(E.AssetsImpact * AssetAtRisk));
    }
  }
  return Table;
}

TTextTable BuildComparisonTable(const TProjectDocument& Project, int Year, char DecimalSeparator) {
  const int N = Project.Measures.AlternativesCount();
  const std::string& PressureUnits = Project.CaseInfo.PressureUnits();
  const std::string& MoneyUnits = Project.CaseInfo.CostUnits();
  TTextTable Table = {
      {"", ""},
      {"BarColor", ""},
      {"Pressure", PressureUnits},
      {"Reduced Pressure", PressureUnits},
      {"Coping Capacity", PressureUnits},
      {"Yearly Costs", MoneyUnits},
      {"Cumulative Costs", MoneyUnits},
      {"Impact Population", "[%]"},
      {"Impact Assets", "[%]"},
      {"Co-Benefits", ""},
  };
  const TEvaluationSource Source = Project.EvaluationSource();
  auto Real = [DecimalSeparator](double Value) { return FormatFloat2(Value, DecimalSeparator); };
  for (int A = 0; A < N; ++A) {
    const TYearEvaluation E = EvaluateYear(Source, A, Year, TImpactRule::Ungated);
    Table[0].push_back(Project.Measures.AlternativeName(A));
    Table[1].emplace_back();
    Table[2].push_back(Real(E.Pressure));
    Table[3].push_back(Real(E.DecreasedPressure));
    Table[4].push_back(Real(E.CopingCapacity));
    Table[5].push_back(Real(E.YearlyCosts));
    Table[6].push_back(Real(E.CumulativeCosts));
    Table[7].push_back(Real(E.PopulationImpact));
    Table[8].push_back(Real(E.AssetsImpact));
    Table[9].push_back(IntToXMLText(E.CoBenefits));
  }
  return Table;
}

TColor AlternativeColor(int Index) {
  static constexpr TColor First[7] = {
      RGBColor(255, 255, 0), RGBColor(0, 0, 255),     RGBColor(255, 0, 0),  RGBColor(0, 128, 0),
      RGBColor(255, 255, 255), RGBColor(128, 128, 128), RGBColor(0, 255, 0)};
  static constexpr TColor Further[10] = {
      RGBColor(255, 128, 0),  RGBColor(128, 0, 128), RGBColor(0, 128, 128), RGBColor(0, 0, 128),
      RGBColor(128, 0, 0),    RGBColor(128, 128, 0), RGBColor(255, 128, 192), RGBColor(128, 192, 255),
      RGBColor(160, 80, 32),  RGBColor(0, 255, 255)};
  if (Index < 0)
    return clBlack;
  return Index < 7 ? First[Index] : Further[(Index - 7) % 10];
}

std::string CsvField(std::string_view Text) {
  if (Text.empty())
    return "\"\"";
  std::string Field;
  bool Quote = false;
  for (const char C : Text) {
    if (C == '"') {
      Field += "\"\"";
      Quote = true;
    } else {
      Field += C;
      // A line break inside a field would split the row.
      Quote = Quote || C == ',' || C == '\r' || C == '\n';
    }
  }
  return Quote ? "\"" + Field + "\"" : Field;
}

std::string CsvLines(const TTextTable& Table) {
  std::string Out;
  for (const auto& Row : Table) {
    for (std::size_t C = 0; C < Row.size(); ++C) {
      if (C > 0)
        Out += ',';
      Out += CsvField(Row[C]);
    }
    Out += "\r\n";
  }
  return Out;
}

std::string CsvFileBytes(const TTextTable& Table) { return "\xEF\xBB\xBF" + CsvLines(Table); }

bool SaveCsvFile(const TTextTable& Table, const std::string& FileName, TFileError& Error) {
  return WriteFileSafely(FileName, CsvFileBytes(Table), Error);
}
