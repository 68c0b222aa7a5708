// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuresBuilder.h"
#include "results/ResultsTable.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The nine block labels, in the order the blocks follow each other down the table.
const std::vector<std::string> Labels = {"Pressure",
                                         "Capacity",
                                         "Excess",
                                         "Costs",
                                         "Cum Cost",
                                         "Pop Impact [fraction]",
                                         "Pop Impact [actual]",
                                         "Asset Impact [fraction]",
                                         "Asset Impact [actual]"};

// Two alternatives, "A" and one whose name holds a comma, over 2020..2022; pressure 400.
TProjectDocument TwoAlternatives() {
  // The second name holds both a comma and quotes, so CSV quoting of names gets exercised.
  TProjectDocument P;
  SetCaseYears(P, 2020, 2022);
  SetFlatPressure(P, 400);
  P.Measures.SetAlternativeName(0, "A");
  P.Measures.AddAlternative("B, the \"other\"");
  return P;
}

// One alternative over 2020..2022 with pressure 400 and an excess of 50 every year.
TProjectDocument OneAlternativeWithExcess(double PopulationImpact, double PopulationAtRisk,
                                          double AssetsImpact, double AssetAtRisk) {
  // As ValuesOfEveryBlock traces, the dike leaves an excess of 400 - 350 = 50 each year and costs
  // 1050 in 2020 and 50 in each later year. The two at-risk amounts scale the actual impacts.
  TProjectDocument P;
  SetCaseYears(P, 2020, 2022);
  SetFlatPressure(P, 400);
  P.CaseInfo.SetPopulationRangeValue(PopulationAtRisk);
  P.CaseInfo.SetAssetsRangeValue(AssetAtRisk);
  SetFlatImpact(P.PopulationImpact, PopulationImpact);
  SetFlatImpact(P.AssetsImpact, AssetsImpact);
  AddMeasure(P.Measures, 0, {"Dike", 2020, 2022, 350, 0, 0, 1000, 50, 0, true});
  return P;
}

std::vector<std::string> Row(std::string A, std::string B, std::string C,
                             std::vector<std::string> Values) {
  // The first three cells are the label columns, and one value per year follows them.
  std::vector<std::string> R = {std::move(A), std::move(B), std::move(C)};
  R.insert(R.end(), Values.begin(), Values.end());
  return R;
}

// Splits a CSV line into fields, honouring quotes (quotes are kept).
std::vector<std::string> SplitCsvLine(const std::string& Line) {
  // Starts with one empty field, so an empty line gives one field. A doubled quote inside quotes
  // flips the state twice and so leaves it unchanged.
  std::vector<std::string> Fields(1);
  bool Quoted = false;
  for (const char C : Line) {
    if (C == '"')
      Quoted = !Quoted;
    if (C == ',' && !Quoted)
      Fields.emplace_back();
    else
      Fields.back() += C;
  }
  return Fields;
}

// Splits on CR LF and drops the terminators. Text after the last CR LF is reported as a failure
// and left out of the result.
std::vector<std::string> SplitCrLf(const std::string& Text) {
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  std::size_t End = Text.find("\r\n");
  while (End != std::string::npos) {
    Lines.push_back(Text.substr(Start, End - Start));
    Start = End + 2;
    End = Text.find("\r\n", Start);
  }
  EXPECT_EQ(Start, Text.size()) << "text after the last CR LF";
  return Lines;
}

} // namespace

TEST(ResultsTable, ShapeHeaderBlocksLabelsAndNames) {
  const TProjectDocument P = TwoAlternatives();
  const TTextTable T = BuildResultsTable(P);
  // There are nine blocks of one row per alternative plus the year header row, 2 * 9 + 1 = 19
  // rows. Each row has three label cells and one cell per year 2020..2022.
  ASSERT_EQ(T.size(), 2u * 9 + 1);
  for (const auto& R : T)
    ASSERT_EQ(R.size(), 3u + 3);
  EXPECT_EQ(T[0], Row("", "", "", {"2020", "2021", "2022"}));
  const std::string Names[] = {"A", "B, the \"other\""};
  for (std::size_t Q = 0; Q < 9; ++Q)
    for (std::size_t A = 0; A < 2; ++A) {
      // Below the header, rows go block by block with the alternatives inside each block, so block
      // Q of alternative A is row Q * 2 + A + 1.
      const auto& R = T[Q * 2 + A + 1];
      EXPECT_EQ(R[0], "");
      EXPECT_EQ(R[1], Labels[Q]);
      EXPECT_EQ(R[2], Names[A]);
    }
  // The first block is the decreased pressure of each alternative.
  EXPECT_EQ(T[1], Row("", "Pressure", "A", {"400.00", "400.00", "400.00"}));
  EXPECT_EQ(T[2], Row("", "Pressure", "B, the \"other\"", {"400.00", "400.00", "400.00"}));
}

TEST(ResultsTable, ValuesOfEveryBlock) {
  // Traced per year: in 2020 capacity 350 meets pressure 400, giving excess 50 and costs of 1000 +
  // 50. In 2021 the dune lowers the pressure by 25 to 375, giving excess 25. In 2022 the pump adds
  // 60 to give 410, so there is no excess.
  TProjectDocument P = OneAlternativeWithExcess(12.5, 10000, 2.5, 1000);
  // No excess in 2022: the gated rule gives no impact although the curves give some.
  AddMeasure(P.Measures, 0, {"Pump", 2022, 2022, 60, 0, 0, 0, 0, 0, true});
  // Decrease of hazard in 2021.
  AddMeasure(P.Measures, 0, {"Dune", 2021, 2021, 0, 25, 0, 0, 0, 0, true});
  const TTextTable T = BuildResultsTable(P);
  ASSERT_EQ(T.size(), 10u);
  // The actual impacts are the fractions times the amounts at risk: 12.5 * 10000 = 125000 and 2.5
  // * 1000 = 2500. Population is written as a whole number, while assets keep two decimals.
  const std::vector<std::vector<std::string>> Expected = {
      Row("", "", "", {"2020", "2021", "2022"}),
      Row("", "Pressure", "Alternative 0", {"400.00", "375.00", "400.00"}),
      Row("", "Capacity", "Alternative 0", {"350.00", "350.00", "410.00"}),
      Row("", "Excess", "Alternative 0", {"50.00", "25.00", "0.00"}),
      Row("", "Costs", "Alternative 0", {"1050.00", "50.00", "50.00"}),
      Row("", "Cum Cost", "Alternative 0", {"1050.00", "1100.00", "1150.00"}),
      Row("", "Pop Impact [fraction]", "Alternative 0", {"12.50", "12.50", "0.00"}),
      Row("", "Pop Impact [actual]", "Alternative 0", {"125000", "125000", "0"}),
      Row("", "Asset Impact [fraction]", "Alternative 0", {"2.50", "2.50", "0.00"}),
      Row("", "Asset Impact [actual]", "Alternative 0", {"2500.00", "2500.00", "0.00"}),
  };
  EXPECT_EQ(T, Expected);

  // With a decimal comma, only texts that have decimals change, so the year header and the
  // whole-number population row stay as they are.
  const TTextTable Comma = BuildResultsTable(P, ',');
  EXPECT_EQ(Comma[0], Expected[0]);
  EXPECT_EQ(Comma[1], Row("", "Pressure", "Alternative 0", {"400,00", "375,00", "400,00"}));
  EXPECT_EQ(Comma[6],
            Row("", "Pop Impact [fraction]", "Alternative 0", {"12,50", "12,50", "0,00"}));
  EXPECT_EQ(Comma[7], Expected[7]);
  EXPECT_EQ(Comma[9],
            Row("", "Asset Impact [actual]", "Alternative 0", {"2500,00", "2500,00", "0,00"}));
}

// Unlike the readout, the table rounds the exact binary value straight to two decimals, with no
// earlier rounding to eight digits. So 1234567.891 gives 1234567.89 here, and 1e15 is written out
// in full, not in scientific notation. Cell [1][3] is the first year's pressure.
TEST(ResultsTable, TwoDecimalTextsRoundTheExactValue) {
  const struct {
    double Pressure;
    const char* Text;
  } Cases[] = {
      {0.125, "0.12"},                  // an exact tie goes to even
      {0.375, "0.38"}, {1.005, "1.00"}, // just below the tie in binary
      {2.675, "2.67"}, {0.001, "0.00"}, {1234567.891, "1234567.89"}, {1e15, "1000000000000000.00"},
  };
  for (const auto& C : Cases) {
    TProjectDocument P;
    SetCaseYears(P, 2020, 2021);
    SetFlatPressure(P, C.Pressure);
    EXPECT_EQ(BuildResultsTable(P)[1][3], C.Text) << C.Pressure;
  }
}

TEST(ResultsTable, ActualImpactsAreRoundedToWholeNumbers) {
  const struct {
    double Impact;
    double AtRisk;
    const char* Population; // block 6: the whole number itself
    const char* Assets;     // block 8: the whole number with two decimals
  } Cases[] = {
      {12.5, 10000, "125000", "125000.00"},
      {2.5, 1000, "2500", "2500.00"},
      {100.5, 1, "100", "100.00"}, // halves go to the even neighbour
      {101.5, 1, "102", "102.00"},
      {0.5, 5, "2", "2.00"},
      {0.5, 7, "4", "4.00"},
      {2.4, 1, "2", "2.00"},
      {2.6, 1, "3", "3.00"},
      // Not wrapped at 32 bits.
      {100, 100000000, "10000000000", "10000000000.00"},
      {50, 100000000, "5000000000", "5000000000.00"},
      // A whole number has no negative zero.
      {0, -1000, "0", "0.00"},
      {0.0001, -1000, "0", "0.00"},
      {0.5, -3, "-2", "-2.00"},
  };
  // The actual impact is impact times amount at risk, rounded to the nearest whole number with
  // halves going to even: 0.5 * 5 = 2.5 gives 2 and 0.5 * 7 = 3.5 gives 4. 0 * -1000 and -0.1 both
  // round to a negative zero, which is written as 0, and -1.5 gives -2.
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Population);
    const TProjectDocument P = OneAlternativeWithExcess(C.Impact, C.AtRisk, C.Impact, C.AtRisk);
    const TTextTable T = BuildResultsTable(P);
    EXPECT_EQ(T[7][3], C.Population);
    EXPECT_EQ(T[9][3], C.Assets);
  }
}

TEST(ResultsTable, EmptyYearRangeKeepsTheRows) {
  TProjectDocument P = TwoAlternatives();
  // A first year after the last gives no year columns, yet every block row of every alternative
  // remains, each with only its three label cells.
  SetCaseYears(P, 2030, 2029);
  const TTextTable T = BuildResultsTable(P);
  ASSERT_EQ(T.size(), 19u);
  EXPECT_EQ(T[0].size(), 3u);
  EXPECT_EQ(T[18], Row("", "Asset Impact [actual]", "B, the \"other\"", {}));
}

// A field is quoted when it is empty or holds a comma, quote, CR or LF, and each quote inside it
// is doubled. Spaces, semicolons and non-ASCII bytes alone leave a field unquoted.
TEST(Csv, FieldQuoting) {
  const struct {
    const char* Text;
    const char* Field;
  } Cases[] = {
      {"", "\"\""},
      {"Pressure", "Pressure"},
      {"400.00", "400.00"},
      {" spaced ; text ", " spaced ; text "},
      {"a,b", "\"a,b\""},
      {"12,50", "\"12,50\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"cr\ronly", "\"cr\ronly\""},
      {"Zo\xC3\xABt", "Zo\xC3\xABt"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(CsvField(C.Text), C.Field) << C.Text;
}

TEST(Csv, LinesEndInCrLfAndFileStartsWithBom) {
  const TTextTable Table = {{"", "x"}, {"a,b", ""}};
  // Every line ends in CR LF, the last one included. The file bytes are the UTF-8 byte order mark
  // followed by the same lines.
  EXPECT_EQ(CsvLines(Table), "\"\",x\r\n\"a,b\",\"\"\r\n");
  EXPECT_EQ(CsvFileBytes(Table), "\xEF\xBB\xBF\"\",x\r\n\"a,b\",\"\"\r\n");
}

TEST(Csv, TwoAlternativesOverThreeYears) {
  const TProjectDocument P = TwoAlternatives();
  const std::string Bytes = CsvFileBytes(BuildResultsTable(P));
  ASSERT_EQ(Bytes.substr(0, 3), "\xEF\xBB\xBF");
  // After the three mark bytes come 19 lines, as in the table, and each splits into six fields.
  const auto Lines = SplitCrLf(Bytes.substr(3));
  ASSERT_EQ(Lines.size(), 19u);
  for (const auto& Line : Lines)
    EXPECT_EQ(SplitCsvLine(Line).size(), 6u) << Line;
  // Empty label cells come out as two quotes, while years and numbers with a point go unquoted.
  EXPECT_EQ(Lines[0], "\"\",\"\",\"\",2020,2021,2022");
  EXPECT_EQ(Lines[1], "\"\",Pressure,A,400.00,400.00,400.00");
  EXPECT_EQ(Lines[2], "\"\",Pressure,\"B, the \"\"other\"\"\",400.00,400.00,400.00");
  EXPECT_EQ(Lines[13], "\"\",Pop Impact [actual],A,0,0,0");
  EXPECT_EQ(Lines[18], "\"\",Asset Impact [actual],\"B, the \"\"other\"\"\",0.00,0.00,0.00");

  // With a decimal comma every number with decimals is quoted.
  const auto CommaLines = SplitCrLf(CsvFileBytes(BuildResultsTable(P, ',')).substr(3));
  ASSERT_EQ(CommaLines.size(), 19u);
  EXPECT_EQ(CommaLines[0], Lines[0]);
  EXPECT_EQ(CommaLines[1], "\"\",Pressure,A,\"400,00\",\"400,00\",\"400,00\"");
  EXPECT_EQ(CommaLines[13], Lines[13]);
}

TEST(Csv, SaveWritesTheFileBytes) {
  const auto Dir = std::filesystem::path(::testing::TempDir()) / "brenvoli-results-csv";
  std::filesystem::create_directories(Dir);
  const std::string FileName = (Dir / "table.csv").string();
  const TTextTable Table = BuildResultsTable(TwoAlternatives());
  TFileError Error;
  // The written file must match CsvFileBytes byte for byte, which is why it is read back in binary
  // mode.
  ASSERT_TRUE(SaveCsvFile(Table, FileName, Error)) << Error.Message();
  std::ifstream In(FileName, std::ios::binary);
  const std::string Written((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Written, CsvFileBytes(Table));

  // A file that cannot be created is reported and nothing is written.
  const std::string Missing = (Dir / "no such folder" / "table.csv").string();
  // On failure the error names the file and gives a reason, and the missing folder is not created.
  EXPECT_FALSE(SaveCsvFile(Table, Missing, Error));
  EXPECT_EQ(Error.FileName, Missing);
  EXPECT_FALSE(Error.Reason.empty());
  EXPECT_FALSE(std::filesystem::exists(Dir / "no such folder"));
  std::filesystem::remove_all(Dir);
}

// Alternatives enough that cells asked for one by one outrun the evaluations kept, names that
// need quoting, measures of every kind over a long range.
TProjectDocument GeneratedProject() {
  TProjectDocument P;
  SetCaseYears(P, 1990, 2150);
  // The fixed seed 7 makes every run build the same project over the 161 years 1990..2150.
  std::mt19937 Random(7);
  // Gives one of 100000 evenly spaced values from 0 up to, but not including, Hi.
  auto Real = [&Random](double Hi) {
    return Hi * static_cast<double>(Random() % 100000) / 100000.0;
  };
  P.Measures.SetAlternativeName(0, "plain");
  // These four names need quoting for a comma, for quotes and for a line break, and one is empty.
  for (const std::string Name : {"with, comma", "with \"quote\"", "two\nlines", ""})
    P.Measures.AddAlternative(Name);
  // Alternatives 5 to 22 bring the count to 23.
  for (int A = 5; A < 23; ++A)
    P.Measures.AddAlternative("Alternative " + std::to_string(A));
  for (int A = 0; A < P.Measures.AlternativesCount(); ++A)
    for (int M = 0; M < A % 6; ++M) {
      // Begins fall in 1990..2139, and each end lies 0 to 39 years after its begin, so some
      // measures reach past 2150.
      const int Begin = 1990 + static_cast<int>(Random() % 150);
      AddMeasure(P.Measures, A,
                 {"m", Begin, Begin + static_cast<int>(Random() % 40), Real(600), Real(50), Real(5),
                  Real(500), Real(20), static_cast<int>(Random() % 5), M != 3});
    }
  // Fractional amounts at risk mean the actual impacts need rounding.
  P.CaseInfo.SetPopulationRangeValue(12345.5);
  P.CaseInfo.SetAssetsRangeValue(777.25);
  return P;
}

std::string FileBytes(const std::filesystem::path& Path) {
  // Reads the whole file in binary, so CR LF and the mark bytes arrive unchanged.
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// The file is streamed block by block while each alternative is evaluated once; it must hold
// exactly the bytes of the whole table, whether the waiting rows stay in memory or go through
// scratch files.
TEST(Csv, StreamedFileEqualsTheWholeTable) {
  const auto Dir = std::filesystem::path(::testing::TempDir()) / "brenvoli-streamed-csv";
  std::filesystem::create_directories(Dir);
  const auto Project = std::make_shared<const TProjectDocument>(GeneratedProject());
  for (const char Separator : {'.', ','}) {
    const std::string Whole = CsvFileBytes(BuildResultsTable(*Project, Separator));
    const TResultsTable Table(Project, Separator);
    // The save is checked at limits from 1 up to 1 << 20, and each save overwrites the same file.
    for (const std::size_t Limit : {std::size_t{1}, std::size_t{5000}, std::size_t{1} << 20}) {
      TFileError Error;
      ASSERT_TRUE(SaveResultsCsv(Table, (Dir / "table.csv").string(), Error, Limit))
          << Error.Message();
      EXPECT_EQ(FileBytes(Dir / "table.csv"), Whole) << Separator << " " << Limit;
      // Scratch files leave nothing behind.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), {}), 1);
    }
    // Cells asked for one by one, in any order, are the rows' cells.
    const TTextTable Rows = BuildResultsTable(*Project, Separator);
    // A sparse sample of cells, every seventh row from the last one upward and every thirteenth
    // column, is compared with the whole table built with the same separator.
    for (int R = Table.RowCount() - 1; R >= 0; R -= 7)
      for (int C = 0; C < Table.ColumnCount(); C += 13)
        ASSERT_EQ(Table.Cell(R, C), Rows[std::size_t(R)][std::size_t(C)]) << R << "," << C;
  }

  // The shape alone: labels, years and empty values, as before a refresh.
  TResultsTable Shape(2, 2020, 2021);
  Shape.SetAlternativeName(1, "B");
  TFileError Error;
  ASSERT_TRUE(SaveResultsCsv(Shape, (Dir / "shape.csv").string(), Error)) << Error.Message();
  const auto Lines = SplitCrLf(FileBytes(Dir / "shape.csv").substr(3));
  ASSERT_EQ(Lines.size(), 19u);
  EXPECT_EQ(Lines[0], "\"\",\"\",\"\",2020,2021");
  EXPECT_EQ(Lines[2], "\"\",Pressure,B,\"\",\"\"");

  // A folder that does not exist: reported, nothing written.
  const std::string Missing = (Dir / "no such folder" / "table.csv").string();
  // The failure must leave no folder behind, even with the smallest limit.
  EXPECT_FALSE(SaveResultsCsv(TResultsTable(Project), Missing, Error, 1));
  EXPECT_EQ(Error.FileName, Missing);
  EXPECT_FALSE(std::filesystem::exists(Dir / "no such folder"));
  std::filesystem::remove_all(Dir);
}

TEST(ComparisonTable, RowsUnitsAndValuesOfOneYear) {
  TProjectDocument P;
  SetCaseYears(P, 2020, 2025);
  P.CaseInfo.SetPressureUnits("[m]");
  P.CaseInfo.SetCostUnits("[kEuro]");
  SetFlatPressure(P, 300);
  SetFlatImpact(P.PopulationImpact, 12);
  SetFlatImpact(P.AssetsImpact, 2);
  P.Measures.SetAlternativeName(0, "Dike");
  AddMeasure(P.Measures, 0, {"Dike", 2020, 2025, 200, 50, 0, 100, 10, 3, true});
  AddMeasure(P.Measures, 0, {"Idle", 2020, 2025, 0, 0, 0, 0, 0, -5, false});
  P.Measures.AddAlternative("Pump");
  // Capacity above the pressure: no excess, yet the impacts show (curve 12 minus 5).
  AddMeasure(P.Measures, 1, {"Pump", 2021, 2025, 400, 0, 5, 20, 1, 4, true});

  // For 2022, Dike's 200 capacity and 50 decrease give a reduced pressure of 250, and 100 plus 10
  // a year over 2020..2022 gives 130. Pump begins in 2021, so 20 plus 1 a year over 2021..2022
  // gives 22, and its 5 brings the population impact from 12 to 7.
  const TTextTable T = BuildComparisonTable(P, 2022);
  const TTextTable Expected = {
      {"", "", "Dike", "Pump"},
      {"BarColor", "", "", ""},
      {"Pressure", "[m]", "300.00", "300.00"},
      {"Reduced Pressure", "[m]", "250.00", "300.00"},
      {"Coping Capacity", "[m]", "200.00", "400.00"},
      {"Yearly Costs", "[kEuro]", "10.00", "1.00"},
      {"Cumulative Costs", "[kEuro]", "130.00", "22.00"},
      {"Impact Population", "[%]", "12.00", "7.00"},
      {"Impact Assets", "[%]", "2.00", "0.00"},
      {"Co-Benefits", "", "-2", "4"},
  };
  EXPECT_EQ(T, Expected);

  // Cumulative costs run from the first year through the chosen year.
  const struct {
    int Year;
    const char* Dike;
    const char* Pump;
  } Cumulative[] = {{2020, "110,00", "0,00"}, {2021, "120,00", "21,00"}, {2025, "160,00", "25,00"}};
  for (const auto& C : Cumulative) {
    const TTextTable ForYear = BuildComparisonTable(P, C.Year, ',');
    EXPECT_EQ(ForYear[6][2], C.Dike) << C.Year;
    EXPECT_EQ(ForYear[6][3], C.Pump) << C.Year;
  }
}
