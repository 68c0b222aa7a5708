// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/CsvTable.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

bool ReadTable(std::string_view Bytes, TCsvSeries& Table, TCsvError& Error) {
  return ReadCsvSeries(Bytes, Table, Error);
}
bool ReadTable(std::string_view Bytes, TCsvEnsemble& Table, TCsvError& Error) {
  return ReadCsvEnsemble(Bytes, Table, Error);
}

// The table the bytes hold, a failure when they are refused.
template <class TTable> TTable ReadOk(std::string_view Bytes) {
  TTable Table;
  TCsvError Error;
  if (!ReadTable(Bytes, Table, Error))
    ADD_FAILURE() << "refused: " << CsvErrorText(Error) << "\n" << Bytes;
  return Table;
}
const auto EnsembleOk = ReadOk<TCsvEnsemble>;
const auto SeriesOk = ReadOk<TCsvSeries>;

// Why the bytes are refused as an ensemble table, a failure when they are read.
TCsvError Refusal(std::string_view Bytes) {
  TCsvEnsemble Table;
  TCsvError Error;
  if (ReadCsvEnsemble(Bytes, Table, Error))
    ADD_FAILURE() << "read: " << Bytes;
  return Error;
}

using TNames = std::vector<std::string>;
using TYears = std::vector<int>;
using TValues = std::vector<double>;

} // namespace

TEST(CsvTable, HeaderNamesTheMembersAndWithoutOneTheyAreFutures) {
  const TCsvEnsemble Named = EnsembleOk("Year,Low,High\n2020,1,2\n2030,3,4\n");
  EXPECT_EQ(Named.Names, (TNames{"Low", "High"}));
  EXPECT_EQ(Named.Years, (TYears{2020, 2030}));
  // Year by year: both members of 2020, then both of 2030.
  EXPECT_EQ(Named.Values, (TValues{1, 2, 3, 4}));
  EXPECT_EQ(Named.Value(1, 0), 3);

  const TCsvEnsemble Unnamed = EnsembleOk("2020,1,2,3\n2030,4,5,6\n");
  EXPECT_EQ(Unnamed.Names, (TNames{"Future 1", "Future 2", "Future 3"}));
  EXPECT_EQ(Unnamed.Years, (TYears{2020, 2030}));
  EXPECT_EQ(Unnamed.Values, (TValues{1, 2, 3, 4, 5, 6}));

  // An empty or blank name is the future of its value column; any other stays as written.
  // (No tab on the line: it would be the separator.)
  const TCsvEnsemble Mixed =
      EnsembleOk("Year,,   ,\" \",\"\r\n\",x y ,\"  z \"\n2020,1,2,3,4,5,6\n");
  EXPECT_EQ(Mixed.Names, (TNames{"Future 1", "Future 2", "Future 3", "Future 4", "x y", "  z "}));

  // A first cell with anything but digits makes a header, even a number with a sign.
  EXPECT_EQ(EnsembleOk("+2020,A\n2021,1\n").Names, (TNames{"A"}));
  EXPECT_EQ(EnsembleOk("\"\",A\n2021,1\n").Years, (TYears{2021}));
  // Quoted digits are still a whole number: no header.
  EXPECT_EQ(EnsembleOk("\"2020\",1\n").Names, (TNames{"Future 1"}));
}

TEST(CsvTable, SeriesTableHasTwoColumns) {
  const TCsvSeries Series = SeriesOk("Year,Discharge\n2020,2200\n2050,2600.5\n2100,3100\n");
  EXPECT_EQ(Series.Years, (TYears{2020, 2050, 2100}));
  EXPECT_EQ(Series.Values, (TValues{2200, 2600.5, 3100}));
  EXPECT_EQ(SeriesOk("0001,-1\n9999,1\n").Years, (TYears{1, 9999}));
}

TEST(CsvTable, SeparatorComesFromTheFirstLineAndDecimalCommaWithSemicolonOrTab) {
  const TCsvEnsemble Semicolon = EnsembleOk("Jahr;Niedrig;Hoch\n2020;1,5;-2,25e1\n2021;.5;3.\n");
  EXPECT_EQ(Semicolon.Names, (TNames{"Niedrig", "Hoch"}));
  EXPECT_EQ(Semicolon.Values, (TValues{1.5, -22.5, 0.5, 3}));

  const TCsvEnsemble Tab = EnsembleOk("Year\tA, with comma\n2020\t1,25\n");
  EXPECT_EQ(Tab.Names, (TNames{"A, with comma"}));
  EXPECT_EQ(Tab.Values, (TValues{1.25}));

  // A ";" anywhere on the first line wins, even in quotes and even over a tab.
  EXPECT_EQ(EnsembleOk("Year;\"a\tb\";c\n2020;1;2\n").Names, (TNames{"a\tb", "c"}));
  // Blank lines before the first line do not decide.
  EXPECT_EQ(EnsembleOk(" \n\t\nYear;A\n2020;1,5\n").Values, (TValues{1.5}));
}

TEST(CsvTable, ByteOrderMarkAndLineEnds) {
  EXPECT_EQ(EnsembleOk("\xEF\xBB\xBFYear,A\r\n2020,1\r\n").Names, (TNames{"A"}));
  // Without a header the mark does not hide the first year.
  EXPECT_EQ(EnsembleOk("\xEF\xBB\xBF"
                       "2020,1\n")
                .Years,
            (TYears{2020}));

  for (const char* Break : {"\n", "\r\n", "\r"}) {
    const std::string B = Break;
    const TCsvEnsemble Table = EnsembleOk("Year,A" + B + "2020,1" + B + B + "2021,2" + B);
    EXPECT_EQ(Table.Years, (TYears{2020, 2021})) << B.size();
    EXPECT_EQ(Table.Values, (TValues{1, 2}));
  }
  // The last line may end without a break, and breaks may be mixed.
  EXPECT_EQ(EnsembleOk("Year,A\r2020,1\n2021,2\r\n2022,3").Years, (TYears{2020, 2021, 2022}));
}

TEST(CsvTable, QuotedCellsAndTrimming) {
  const TCsvEnsemble Table = EnsembleOk("Year , \"A, \"\"big\"\" one\" ,\"two\r\nlines\",\"\"\"\"\n"
                                        " 2020 ,\t\"1.5\"\t, -2 ,3e2\n");
  EXPECT_EQ(Table.Names, (TNames{"A, \"big\" one", "two\r\nlines", "\""}));
  EXPECT_EQ(Table.Values, (TValues{1.5, -2, 300}));

  // A tab that separates is never trimmed: here it leaves an empty third cell.
  EXPECT_EQ(Refusal("Year\tA\n2020\t1\t\n").Line, 2);
  // Spaces around a number in quotes are part of the cell.
  EXPECT_EQ(Refusal("Year,A\n2020,\" 1\"\n").Column, 2);
}

TEST(CsvTable, BlankLinesAreSkippedButCounted) {
  const TCsvError Error = Refusal("\n  \nYear,A\n\t\n2020,1\n \t \n\n2021,x\n");
  EXPECT_EQ(Error.Line, 8);
  EXPECT_EQ(Error.Column, 2);
  // A line of separators is not blank.
  const TCsvError Separators = Refusal("Year,A\n,\n");
  EXPECT_EQ(Separators.Line, 2);
  EXPECT_EQ(Separators.Column, 1);
}

TEST(CsvTable, RecordSpanningLinesIsNamedByItsStartLine) {
  // The header spans lines 1 to 3; the value "1\n2" on lines 5 and 6 is not a number.
  const TCsvError Error = Refusal("Year,\"A\r\nB\rC\"\n2020,1\n2021,\"1\n2\"\n2022,1\n");
  EXPECT_EQ(Error.Line, 5);
  EXPECT_EQ(Error.Column, 2);
  EXPECT_EQ(CsvErrorText(Error), "line 5, column 2: expected a number, found '1 2'");
  // Lines after a spanning record count on from where it ends.
  EXPECT_EQ(Refusal("Year,\"A\n\nB\"\n2020,1\nx,1\n").Line, 5);
  EXPECT_EQ(EnsembleOk("Year,\"A\n\nB\"\n2020,1\n").Names, (TNames{"A\n\nB"}));
}

TEST(CsvTable, EveryRefusalNamesItsLineAndColumn) {
  const struct {
    const char* Text;
    int Line;
    int Column;
    const char* Message;
  } Cases[] = {
      // Quoting.
      {"Year,A\n2020,\"1\n2021,2\n", 2, 2, "expected a closing quote, found the end of the table"},
      {"Year,A\n2020,1\"2\n", 2, 2,
       "expected a quote only around a whole cell, found one inside the cell"},
      {"Year,A\n2020,1 \"\n", 2, 2,
       "expected a quote only around a whole cell, found one inside the cell"},
      {"Year,A\n2020,\"1\"x\n", 2, 2,
       "expected ',' or the end of the line after the closing quote, found 'x'"},
      {"Year;A\n2020;\"1\" \"2\";3\n", 2, 2,
       "expected ';' or the end of the line after the closing quote, found '\"2\";3'"},
      // The number of cells.
      {"Year,A,B\n2020,1\n", 2, 0, "expected 3 cells, as on the first line, found 2"},
      {"Year,A\n2020,1,2\n", 2, 0, "expected 2 cells, as on the first line, found 3"},
      {"2020,1\n2021,1,\n", 2, 0, "expected 2 cells, as on the first line, found 3"},
      // The year.
      {"Year,A\n20x0,1\n", 2, 1, "expected a year, a whole number from 1 to 9999, found '20x0'"},
      {"Year,A\n,1\n", 2, 1, "expected a year, a whole number from 1 to 9999, found an empty cell"},
      {"0,1\n", 1, 1, "expected a year, a whole number from 1 to 9999, found '0'"},
      {"Year,A\n10000,1\n", 2, 1, "expected a year, a whole number from 1 to 9999, found '10000'"},
      {"Year,A\n99999999999999999999,1\n", 2, 1,
       "expected a year, a whole number from 1 to 9999, found '99999999999999999999'"},
      {"Year,A\n2020.0,1\n", 2, 1,
       "expected a year, a whole number from 1 to 9999, found '2020.0'"},
      {"Year,A\n-5,1\n", 2, 1, "expected a year, a whole number from 1 to 9999, found '-5'"},
      // The year's order.
      {"2020,1\n2020,2\n", 2, 1, "expected a year after 2020, found 2020"},
      {"2020,1\n\n2030,1\n2025,2\n", 4, 1, "expected a year after 2030, found 2025"},
      // The values.
      {"2020,1,\n", 1, 3, "expected a number, found an empty cell"},
      {"2020,\"\"\n", 1, 2, "expected a number, found an empty cell"},
      {"2020,abc\n", 1, 2, "expected a number, found 'abc'"},
      {"2020,1e999\n", 1, 2, "expected a finite number, found '1e999'"},
      {"2020,-1E+400\n", 1, 2, "expected a finite number, found '-1E+400'"},
      {"2020;1.000,5\n", 1, 2, "expected a number, found '1.000,5'"},
      {"2020,\"1,5\"\n", 1, 2, "expected a number, found '1,5'"},
      {"2020;1,5,5\n", 1, 2, "expected a number, found '1,5,5'"},
      {"2020,1 000\n", 1, 2, "expected a number, found '1 000'"},
      {"2020,inf\n", 1, 2, "expected a number, found 'inf'"},
      {"2020,nan\n", 1, 2, "expected a number, found 'nan'"},
      {"2020,0x10\n", 1, 2, "expected a number, found '0x10'"},
      {"2020,.\n", 1, 2, "expected a number, found '.'"},
      {"2020,-\n", 1, 2, "expected a number, found '-'"},
      {"2020,+-1\n", 1, 2, "expected a number, found '+-1'"},
      {"2020,1e\n", 1, 2, "expected a number, found '1e'"},
      {"2020,1e+\n", 1, 2, "expected a number, found '1e+'"},
      {"2020,e5\n", 1, 2, "expected a number, found 'e5'"},
      {"2020,1.5.\n", 1, 2, "expected a number, found '1.5.'"},
      {"2020,1e5.5\n", 1, 2, "expected a number, found '1e5.5'"},
      // Left to right: the first bad value is named.
      {"2020,1,x,y\n", 1, 3, "expected a number, found 'x'"},
      // Too few columns.
      {"\n\n2020\n", 3, 0, "expected a year column and at least one value column, found 1 column"},
      // Not UTF-8, and no data line, refuse the table as a whole.
      {"Year,A\n2020,\xFF\n", 0, 0, "the table is not UTF-8 text"},
      {"Year,\xC0\xB1\n2020,1\n", 0, 0, "the table is not UTF-8 text"},
      {"Year,\xED\xA0\x80\n2020,1\n", 0, 0, "the table is not UTF-8 text"},
      {"Year,\xF4\x90\x80\x80\n2020,1\n", 0, 0, "the table is not UTF-8 text"},
      {"2020,1\n\xE2\x82", 0, 0, "the table is not UTF-8 text"},
      {"", 0, 0, "expected a line with a year and its values, found none"},
      {"\xEF\xBB\xBF \r\n\t\n", 0, 0, "expected a line with a year and its values, found none"},
      {"Year,A,B\n", 0, 0, "expected a line with a year and its values, found none"},
  };
  for (const auto& C : Cases) {
    TCsvEnsemble Table;
    Table.Names = {"kept"};
    TCsvError Error;
    EXPECT_FALSE(ReadCsvEnsemble(C.Text, Table, Error)) << C.Text;
    EXPECT_EQ(Error.Line, C.Line) << C.Text;
    EXPECT_EQ(Error.Column, C.Column) << C.Text;
    EXPECT_EQ(Error.Message, C.Message) << C.Text;
    // A refused table changes nothing.
    EXPECT_EQ(Table.Names, (TNames{"kept"}));
  }
}

TEST(CsvTable, ChecksRunInRecordOrderThenQuotingCountYearOrderValues) {
  const struct {
    const char* Text;
    int Line;
    int Column;
  } Cases[] = {
      // The first bad record is named, whatever comes later.
      {"Year,A\n2020,x\n2019,1,2\n\"\n", 2, 2},
      // Quoting before the number of cells.
      {"Year,A\n2020,1,\"x\n", 2, 3},
      {"Year,A\n2020,1,2,a\"b\n", 2, 4},
      // The number of cells before the year.
      {"Year,A\nabc\n", 2, 0},
      // The year before the values, its order before the values.
      {"Year,A\nx,y\n", 2, 1},
      {"2020,1\n2019,x\n", 2, 1},
  };
  for (const auto& C : Cases) {
    const TCsvError Error = Refusal(C.Text);
    EXPECT_EQ(Error.Line, C.Line) << C.Text;
    EXPECT_EQ(Error.Column, C.Column) << C.Text;
  }
}

TEST(CsvTable, ColumnLimitsAreCheckedOnTheFirstLine) {
  const struct {
    const char* Text;
    int Line;
    const char* Message;
  } Series[] = {
      {"Year,A,B\n2020,1,2\n", 1, "expected 2 columns, a year and a value, found 3"},
      {"\r\n2020\n2021\n", 2, "expected 2 columns, a year and a value, found 1"},
      // The first line is refused before its quoting would be, in a later record.
      {"Year,A,B\n2020,\"1\n", 1, "expected 2 columns, a year and a value, found 3"},
  };
  for (const auto& C : Series) {
    TCsvSeries Table;
    TCsvError Error;
    EXPECT_FALSE(ReadCsvSeries(C.Text, Table, Error)) << C.Text;
    EXPECT_EQ(Error.Line, C.Line) << C.Text;
    EXPECT_EQ(Error.Column, 0) << C.Text;
    EXPECT_EQ(Error.Message, C.Message) << C.Text;
  }

  // A year and 100,000 futures are the most; one more column is refused on the first line.
  std::string Widest = "Year";
  for (int K = 0; K < MaxEnsembleMembers; ++K)
    Widest += ",";
  std::string Row = "2020";
  for (int K = 0; K < MaxEnsembleMembers; ++K)
    Row += ",1";
  const TCsvEnsemble Table = EnsembleOk(Widest + "\n" + Row + "\n");
  ASSERT_EQ(Table.MemberCount(), std::size_t{MaxEnsembleMembers});
  EXPECT_EQ(Table.Names.back(), "Future 100000");

  const TCsvError Error = Refusal("\n" + Widest + ",\n" + Row + ",1\n");
  EXPECT_EQ(Error.Line, 2);
  EXPECT_EQ(Error.Column, 0);
  EXPECT_EQ(Error.Message,
            "expected at most 100001 columns, a year and 100000 futures, found 100002");
  // Quoting is checked first, however far along the line.
  const TCsvError Quote = Refusal(Widest + ",,,,a\"b\n" + Row + "\n");
  EXPECT_EQ(Quote.Line, 1);
  EXPECT_EQ(Quote.Column, 100005);
}

TEST(CsvTable, ManyBlankLinesAfterAWideFirstLineTakeNoRoom) {
  // Room is made for the values a table's bytes can hold, not for a value in every column of
  // every line: here 100,000 × 2,000,000 of them.
  EXPECT_EQ(
      Refusal("Year" + std::string(MaxEnsembleMembers, ',') + std::string(2000000, '\n')).Message,
      "expected a line with a year and its values, found none");
}

TEST(CsvTable, ErrorText) {
  EXPECT_EQ(CsvErrorText({4, 3, "expected a number, found 'abc'"}),
            "line 4, column 3: expected a number, found 'abc'");
  EXPECT_EQ(CsvErrorText({2, 0, "expected 2 cells"}), "line 2: expected 2 cells");
  EXPECT_EQ(CsvErrorText({0, 0, "the table is not UTF-8 text"}), "the table is not UTF-8 text");

  // A long cell is cut short, never inside a character.
  std::string Cell = "x";
  for (int K = 0; K < 30; ++K)
    Cell += "\xC3\xA9";
  EXPECT_EQ(Refusal("2020," + Cell + "\n").Message,
            "expected a number, found '" + Cell.substr(0, 39) + "...'");
}

TEST(CsvTable, NumbersReadExactlyAsWritten) {
  const struct {
    const char* Text;
    bool Comma;
    double Value;
  } Cases[] = {
      {"5", false, 5},
      {"5.", false, 5},
      {".5", false, 0.5},
      {"+5", false, 5},
      {"-.5", false, -0.5},
      {"1E3", false, 1000},
      {"1e-3", false, 0.001},
      {"1e+3", false, 1000},
      {"0.1", false, 0.1},
      {"0,1", true, 0.1},
      {"-2,5E-1", true, -0.25},
      {"1.5", true, 1.5},
      {"0012.50", false, 12.5},
      {"1e-400", false, 0},
      {"4.9406564584124654e-324", false, 4.9406564584124654e-324},
      {"1.7976931348623157e308", false, 1.7976931348623157e308},
      {"123456789012345678901234567890", false, 1.2345678901234568e29},
      {"9007199254740993", false, 9007199254740992},
  };
  for (const auto& C : Cases) {
    const auto Value = ParseCsvNumber(C.Text, C.Comma);
    ASSERT_TRUE(Value) << C.Text;
    EXPECT_EQ(*Value, C.Value) << C.Text;
  }
  EXPECT_TRUE(std::signbit(*ParseCsvNumber("-0", false)));
  for (const char* Text : {"", " 1", "1 ", "1,5", "1.5.", "1.7976931348623159e308", "1e", "++1"})
    EXPECT_FALSE(ParseCsvNumber(Text, false)) << Text;
  EXPECT_FALSE(ParseCsvNumber("1,5,", true));

  // Random texts of the grammar read as the standard library's exact reading has it.
  std::mt19937_64 Random(5);
  for (int I = 0; I < 20000; ++I) {
    std::string Text;
    if (Random() % 3 == 0)
      Text += "-";
    for (int D = static_cast<int>(Random() % 20); D >= 0; --D)
      Text += static_cast<char>('0' + Random() % 10);
    if (Random() % 2) {
      Text += ".";
      for (int D = static_cast<int>(Random() % 20); D > 0; --D)
        Text += static_cast<char>('0' + Random() % 10);
    }
    if (Random() % 2)
      Text += "e" + std::to_string(static_cast<int>(Random() % 600) - 300);
    double Expected = std::numeric_limits<double>::quiet_NaN();
    const auto Read = std::from_chars(Text.data(), Text.data() + Text.size(), Expected);
    const auto Value = ParseCsvNumber(Text, false);
    if (Read.ec == std::errc()) {
      ASSERT_TRUE(Value) << Text;
      EXPECT_EQ(*Value, Expected) << Text;
    } else if (!Value) {
      // Out of range: too large to be finite.
      EXPECT_GT(std::stoi(Text.substr(Text.find('e') + 1)), 0) << Text;
    } else {
      EXPECT_EQ(*Value, 0) << Text;
    }
  }
}

TEST(CsvTable, CellsOfATableReadAsTheNumbersAlone) {
  // Plain numbers are read on the way through a line; each must come out as the cell's text
  // read on its own does.
  std::mt19937_64 Random(6);
  for (const char Separator : {',', ';'}) {
    std::string Text = "2020";
    std::vector<std::string> Cells;
    for (int I = 0; I < 5000; ++I) {
      std::string Cell = Random() % 4 == 0 ? "-" : Random() % 9 == 0 ? "+" : "";
      for (int D = static_cast<int>(Random() % 21); D > 0; --D)
        Cell += static_cast<char>('0' + Random() % 10);
      if (Random() % 2) {
        Cell += Separator == ';' && Random() % 2 ? "," : ".";
        for (int D = static_cast<int>(Random() % 12); D > 0; --D)
          Cell += static_cast<char>('0' + Random() % 10);
      }
      if (Cell.find_first_of("0123456789") == std::string::npos)
        Cell += "7";
      if (Random() % 8 == 0)
        Cell += "e-" + std::to_string(Random() % 30);
      Cells.push_back(Cell);
      Text += Separator + Cell;
    }
    const TCsvEnsemble Table = EnsembleOk(Text + "\r\n");
    ASSERT_EQ(Table.Values.size(), Cells.size());
    for (std::size_t I = 0; I < Cells.size(); ++I) {
      const auto Alone = ParseCsvNumber(Cells[I], Separator == ';');
      ASSERT_TRUE(Alone) << Cells[I];
      EXPECT_EQ(std::bit_cast<std::uint64_t>(Table.Values[I]), std::bit_cast<std::uint64_t>(*Alone))
          << Cells[I];
    }
  }
}

TEST(CsvTable, NumberOptionIsAValueCellWithAPoint) {
  EXPECT_EQ(ParseNumberOption(" \t-1.5e2\t "), -150);
  EXPECT_EQ(ParseNumberOption("3"), 3);
  for (const char* Text : {"", " ", "1,5", "\"1\"", "1 2", "\n1", "inf"})
    EXPECT_FALSE(ParseNumberOption(Text)) << Text;
}

TEST(CsvTable, RowsTypedIntoCellsReadAsASeriesTable) {
  // Trimmed, a blank row skipped, a decimal comma or point, any exponent.
  const std::vector<TSeriesRow> Rows = {
      {" 2020 ", "2200"}, {"", " \t"}, {"2030", "2400,5"}, {"\t2100", "-3.1e3 "}};
  TCsvSeries Table;
  TCsvError Error;
  ASSERT_TRUE(ReadSeriesRows(Rows, Table, Error)) << CsvErrorText(Error, "row");
  EXPECT_EQ(Table.Years, (TYears{2020, 2030, 2100}));
  EXPECT_EQ(Table.Values, (TValues{2200, 2400.5, -3100}));

  // Each refusal names its row (blank ones counted) and column, in the reader's words.
  const struct {
    std::vector<TSeriesRow> Rows;
    const char* Text;
  } Refused[] = {
      {{}, "expected a row with a year and its value, found none"},
      {{{"", ""}, {" ", "\t"}}, "expected a row with a year and its value, found none"},
      {{{"2020", "1"}, {"", "2"}},
       "row 2, column 1: expected a year, a whole number from 1 to 9999, found an empty cell"},
      {{{"2020.5", "1"}},
       "row 1, column 1: expected a year, a whole number from 1 to 9999, found '2020.5'"},
      {{{"10000", "1"}},
       "row 1, column 1: expected a year, a whole number from 1 to 9999, found '10000'"},
      {{{"2030", "1"}, {"", ""}, {"2030", "2"}},
       "row 3, column 1: expected a year after 2030, found 2030"},
      {{{"2030", "1"}, {"2020", "x"}}, "row 2, column 1: expected a year after 2030, found 2020"},
      {{{"2020", ""}}, "row 1, column 2: expected a number, found an empty cell"},
      {{{"2020", "1 000"}}, "row 1, column 2: expected a number, found '1 000'"},
      {{{"2020", "1,000.5"}}, "row 1, column 2: expected a number, found '1,000.5'"},
      {{{"2020", "1e999"}}, "row 1, column 2: expected a finite number, found '1e999'"},
  };
  for (const auto& C : Refused) {
    const TCsvSeries Before = Table;
    EXPECT_FALSE(ReadSeriesRows(C.Rows, Table, Error)) << C.Text;
    EXPECT_EQ(CsvErrorText(Error, "row"), C.Text);
    EXPECT_EQ(Table.Years, Before.Years) << C.Text;
    EXPECT_EQ(Table.Values, Before.Values) << C.Text;
  }
}

TEST(CsvTable, NumberTextReadsBackExactly) {
  EXPECT_EQ(CsvNumberText(2200), "2200");
  EXPECT_EQ(CsvNumberText(-0.25), "-0.25");
  EXPECT_EQ(CsvNumberText(0.1 + 0.2), "0.30000000000000004");
  std::mt19937_64 Random(7);
  std::vector<double> Values = {1e300, 5e-324, 1.7976931348623157e308, 1e21, 123456789012.375};
  for (int I = 0; I < 5000; ++I) {
    const double Value = std::bit_cast<double>(Random());
    if (std::isfinite(Value))
      Values.push_back(Value);
    Values.push_back(std::ldexp(static_cast<double>(Random() >> 11), -40));
  }
  for (const double Value : Values) {
    const std::string Text = CsvNumberText(Value);
    const auto Read = ParseCsvNumber(Text, false);
    ASSERT_TRUE(Read) << Text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*Read), std::bit_cast<std::uint64_t>(Value)) << Text;
  }
}
