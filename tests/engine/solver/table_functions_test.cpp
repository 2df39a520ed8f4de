/*
 * These tests solve small equation systems that call the table functions and compare the results,
 * the last warning and the error numbers with values worked out by hand. The fixture offers one
 * set of squares as an open table and as two files, so a call can be pointed at different sources
 * and must give the same answer. Other tests build small tables of their own to reach gaps,
 * repeated points and short tables. Some run routines that write cells and then read them back,
 * and the last ones cover parametric tables and the units of a file's columns. Table, warning and
 * run state outlives a single solve, so the order of steps within a test matters.
 */
#include <fmt/format.h>

#include <cmath>

#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"
#include "engine/tables/files/lookup_files.h"
#include "engine/units/unit_check.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::HasSubstr;

// Y is X squared, H rises and falls, and G has a gap.
constexpr std::string_view kSquares =
    "5 -5\nA3 X [m]\nA3 Y [m^2]\nA3 H\nA3 G\nS0 N\n"
    "1\t1\t0\t10\t'one'\n2\t4\t10\t20\t'two'\n3\t9\t30\t\t'three'\n4\t16\t20\t40\t'four'\n5\t25\t1\t50\t'"
    "five'\n";

class TableFunctionsTest : public EngineTest {
 protected:
  // The second file has the same cells but other line ends and extra words after the size, so a
  // reader that depends on either gives different results. The open table is renamed to T, which
  // lets 'T' mean the table while 'lf.txt' still names the file.
  TableFunctionsTest() {
    WriteFile("lf.txt", kSquares);
    WriteFile("crlf.txt", NormalizeLineEnds(ReplaceAll(kSquares, "5 -5", "5 -5 with a remark")));
    OpenLookupTable("lf.txt")->TableName = "T";
  }

  // "@" stands for the source.
  static std::string Call(std::string_view call, std::string_view source) {
    // F$ and C$ are defined in every system, so a case can pass its source or column as a string
    // variable. The result is always read from r.
    return "F$='lf.txt'; C$='y'; r=" + ReplaceAll(call, "@", source);
  }

  // Only the latest warning is returned, or an empty text when there is none.
  static std::string Warning() { return g_warnings.Lines.empty() ? "" : g_warnings.Lines.back().Text; }

  // Needs at least one row, rows of equal length and no more than three columns, because headers
  // are picked by position from X, Y and Z. Input rows count from 0 and table cells from 1. A
  // blank cell is passed as kBlankCell.
  static void AddRows(std::string name, const std::vector<std::vector<Real>>& rows) {
    TableRec table = MakeTable(TableKind::Lookup, std::move(name), rows.size(), rows[0].size());
    for (int column = 1; column <= table.ColumnCount(); ++column) {
      table.Column(column).Header = std::string(1, "XYZ"[column - 1]);
      for (int row = 1; row <= table.Rows; ++row)
        table.Column(column).Cell(row).Value = rows[row - 1][column - 1];
    }
    InstallLookupTable(std::move(table), /*keep_solution=*/false);
  }
};

TEST_F(TableFunctionsTest, TablesAndFilesGiveTheSameValues) {
  // Row 2.5 of Y lies halfway between 4 and 9, hence 6.5; column 1.5 then averages 2.5 and 6.5 to
  // 4.5. A string lookup drops the fraction of row 3.5, yet 3-1E-12 still counts as row 3, since
  // 'three' has five letters and 'two' has three. The cell test gives 0 for empty, 1 for a number
  // and -1 for a string: 0+10-100=-90. A sum from row 10 to 3 covers rows 3 to 5, 9+16+25=50, and
  // the average of G leaves out its gap: 120/4=30.
  const struct {
    const char* Call;
    double Value;
    const char* Warning = "";
  } kCases[] = {
      {"LOOKUP(@,2.5,'Y')", 6.5},
      {"LOOKUP(@,2.5,1.5)", 4.5},
      {"LOOKUP(@,3,1+1)", 9},
      {"LOOKUP(@,3,C$)", 9},
      {"LOOKUP(@,0,2)", 1, "The row number (0)"},
      {"LOOKUP(@,9.5,2)", 25, "The row number (9)"},
      {"STRINGLEN(LOOKUP$(@,3.5,'N'))", 5},
      {"STRINGLEN(LOOKUP$(@,3-1E-12,'N'))", 5},
      {"LOOKUPCELLEMPTY(@,3,'G')+10*LOOKUPCELLEMPTY(@,2,'G')+100*LOOKUPCELLEMPTY(@,2,'N')", -90},
      {"LOOKUPROW(@,'Y',12.5)", 3.5},
      {"LOOKUPROW(@,'Y',30)", 5, "LookupRow"},
      {"LOOKUPROW1(@,'H',15)", 2, "LookupRow"},
      {"LOOKUP$ROW(@,'N','four')", 4},
      {"INTERPOLATE(@,'Y','X',X=2.5)", 6.25},
      {"INTERPOLATE(@,Y,X,Y=9)", 3},
      {"INTERPOLATE1(@,'Y','X',X=2.5)", 6.5},
      {"INTERPOLATE2(@,'H','X',X=2.5)", 18.75},
      {"INTERPOLATE(@,'Y','X',X=7)", 49, "Extrapolation was required for Y"},
      {"INTERPOLATE1(@,'X','H',H=5)", 1.5},
      {"INTERPOLATE1(@,'G','X',X=2.5)", 20, "Data for G at X=3"},
      {"DIFFERENTIATE(@,'Y','X',X=2.5)", 5},
      {"DIFFERENTIATE1(@,'Y','X',Y=10)", 7},
      {"DIFFERENTIATE2(@,'Y','X',X=5)", 10},
      {"SUMLOOKUP(@,'Y',5,5)", 25},
      {"SUMLOOKUP(@,2,10,3)", 50},
      {"AVGLOOKUP(@,'G')", 30},
      {"STDDEVLOOKUP(@,'X')", std::sqrt(2.5)},
      {"MINLOOKUP(@,C$,2,4)+MAXLOOKUP(@,'H')", 34},
      {"NLOOKUPROWS(@)+10*NLOOKUPCOLUMNS(@)+100*STRINGPOS('H',LOOKUPCOLNAME$(@,3))", 155},
  };
  // The upper-case name must find crlf.txt, and F$ has a value only once its own equation is
  // solved.
  for (const char* source : {"'T'", "'lf.txt'", "'CRLF.TXT'", "F$"}) {
    for (const auto& [call, value, warning] : kCases) {
      SCOPED_TRACE(Call(call, source));
      ASSERT_TRUE(Solve(Call(call, source)));
      EXPECT_NEAR(ValueOf("r"), value, 1e-9);
      EXPECT_THAT(Warning(), HasSubstr(warning));
      // An empty expected text is a substring of anything, so the line above cannot notice an
      // unwanted warning; this one does.
      EXPECT_EQ(Warning().empty(), *warning == '\0') << Warning();
    }
  }
}

// The minimum of a range without values is 1E999, and a block that takes it solves as with any large number.
TEST_F(TableFunctionsTest, TheMinimumOfAnEmptyRangeIsAValueToSolveWith) {
  // Row 3 is the gap in G, so the range holds no number at all. By symmetry x and y are each half
  // of m.
  ASSERT_TRUE(Solve("m=MINLOOKUP('T','G',3,3); x+y=m; x-y=0"));
  EXPECT_EQ(VariableOf("m").Value, 1E999L);
  // EXPECT_NEAR works in double, where 5E998 would be infinite, so the quotient is formed first in
  // long double.
  EXPECT_NEAR(VariableOf("x").Value / 5E998L, 1, 1e-12);
}

TEST_F(TableFunctionsTest, AStringFromATableCanNameATable) {
  WriteFile("index.txt", "1 1\n'crlf.txt'\n");
  // The equations stand in reverse order of need: I$ gives F$, F$ gives N$, and N$ gives k. Row 4
  // supplies 'four', and searching for it must lead back to row 4.
  ASSERT_TRUE(Solve("k=LOOKUP$ROW(F$,'N',N$); N$=LOOKUP$(F$,4,5); F$=LOOKUP$(I$,1,1); I$='index.txt'"));
  EXPECT_EQ(StringOf("N$"), "four");
  EXPECT_NEAR(ValueOf("k"), 4, 1e-9);
}

TEST_F(TableFunctionsTest, ReportsWhatCannotBeRead) {
  // The same mistake has different numbers depending on function and source: an unknown column Q
  // is ColumnNotFound for LOOKUP but ColumnOutsideTable for SUMLOOKUP on an open table. At X=3.5
  // the gap in G is the lower neighbour and stops the interpolation, whereas at X=2.5 it is the
  // upper one and only causes a warning.
  const std::pair<const char*, Msg> kCases[] = {
      {"LOOKUP('T',3,'G')", Msg::NonNumericCell},
      {"LOOKUP('T',1,'N')", Msg::CellTypeMismatch},
      {"LOOKUP('lf.txt',1,'N')", Msg::CellTypeMismatch},
      {"LOOKUP('T',1,0)", Msg::ColumnOutsideTable},
      {"LOOKUP('lf.txt',1,'Q')", Msg::ColumnNotFound},
      {"LOOKUP(F$,1,'Q')", Msg::ColumnNotFound},
      {"LOOKUP('none',1,1)", Msg::LookupTableOrFileNotFound},
      {"LOOKUP('PARAMETRIC',1,1)", Msg::LookupTableRequired},
      {"LOOKUPCOL('T',6,1)", Msg::NoSuchLookupCell},
      {"LOOKUP$ROW('T','N','six')", Msg::StringNotInColumn},
      {"INTERPOLATE1('T','G','X',X=3.5)", Msg::DataNotProvided},
      {"DIFFERENTIATE1('T','G','X',X=2.5)", Msg::DataNotProvided},
      {"SUMLOOKUP('T','Q')", Msg::ColumnOutsideTable},
      {"SUMLOOKUP('lf.txt',9)", Msg::ColumnNotFoundIn},
      {"SUMLOOKUP('none',1)", Msg::NoSuchLookupTable},
      {"SUMPARAMETRIC('T',1)", Msg::TableRequired},
      {"INTERPOLATE2D('T',X,Y,H,X=1,Y=1)", Msg::TooFewPoints},
  };
  for (const auto& [call, message] : kCases) EXPECT_EQ(ErrorOf(Call(call, "")).Number, message) << call;
}

TEST_F(TableFunctionsTest, InterpolatesInShortAndPaddedTables) {
  constexpr Real kBlank = kBlankCell;
  AddRows("One", {{1, 1}});
  AddRows("Two", {{1, 1}, {2, 4}});
  // The data sit in rows 2 to 4, so blank rows before and after them must not count as points.
  AddRows("Three", {{kBlank, kBlank}, {1, 1}, {2, 4}, {3, 9}, {kBlank, kBlank}, {kBlank, kBlank}});
  AddRows("Twice", {{1, 1}, {2, 4}, {2, 5}, {3, 9}});
  AddRows("Row", {{1, 2, 4}});
  // Two points allow only a straight line, so a is 2.5 and not 2.25. Three points carry the
  // parabola, 2.9 squared being 8.41, but not the cubic, so c falls back to 1+0.5*3=2.5 with a
  // warning. In the row 1, 2, 4 the value 3 lies halfway between columns 2 and 3. For e the solver
  // has to find the argument from the result.
  ASSERT_TRUE(
      Solve("a=INTERPOLATE2('Two',Y,X,X=1.5); b=INTERPOLATE2('Three',Y,X,X=2.9); d=LOOKUPCOL('Row',1,3)\n"
            "6.25=INTERPOLATE2('Three',Y,X,X=e); c=INTERPOLATE('Three',Y,X,X=1.5)"));
  EXPECT_DOUBLE_EQ(ValueOf("a"), 2.5);
  EXPECT_DOUBLE_EQ(ValueOf("b"), 8.41);
  EXPECT_DOUBLE_EQ(ValueOf("c"), 2.5);
  EXPECT_THAT(Warning(), HasSubstr("Linear interpolation was used"));
  EXPECT_DOUBLE_EQ(ValueOf("d"), 2.5);
  EXPECT_NEAR(ValueOf("e"), 2.5, 1e-6);
  EXPECT_EQ(ErrorOf("a=INTERPOLATE1('One',Y,X,X=1)").Number, Msg::NoSuchLookupCell);
  // X=2 occurs twice, which puts a zero difference into the quadratic formula.
  EXPECT_EQ(ErrorOf("a=INTERPOLATE2('Twice',Y,X,X=1.5)").Number, Msg::InterpolationDivisionByZero);
}

TEST_F(TableFunctionsTest, InterpolatesOverTwoColumns) {
  // Far from the origin, where unscaled normal equations would lose their digits.
  const auto surface = [](Real x, Real y) { return 3 + (x - 1E6L) * (x - 1E6L) - 2 * (x - 1E6L) * y + y; };
  std::vector<std::vector<Real>> rows;
  // Builds a six by six grid; 36 points from a quadratic surface let a quadratic fit reproduce it
  // exactly.
  for (int at = 0; at < 36; ++at) {
    const auto [across, up] = std::div(at, 6);
    rows.push_back({1E6L + across, Real(up), surface(1E6L + across, up)});
  }
  // This row has no Z and lies far from every requested point, so it must not disturb the results
  // near the grid.
  rows.push_back({1, 1, kBlankCell});
  AddRows("S", rows);
  // The two given values may come in any order, and the column without one is the result, even
  // when listed first as in b. With offsets 2.5 and 2.25, a is 3+6.25-11.25+2.25=0.25. Asking for
  // 3 points in b is answered with a warning, not an error.
  ASSERT_TRUE(
      Solve("a=INTERPOLATE2D('S',X,Y,Z,Y=2.25,X=1000002.5); b=INTERPOLATE2D('S',Z,X,Y,X=1000003,Y=1,3)\n"
            "c=INTERPOLATE2D('S',X,Y,Z,X=1000002.5,Y=2.5,99)"));
  EXPECT_NEAR(ValueOf("a"), 0.25, 1e-9);
  EXPECT_NEAR(ValueOf("b"), 7, 1e-9);
  EXPECT_THAT(Warning(), HasSubstr("A minimum of 8 points"));
  EXPECT_NEAR(ValueOf("c"), -0.75, 0.1);

  // Installs the changed rows as S and asks for the position of the first row, so edits to the
  // first rows affect the points nearest the target.
  const auto error_with = [](const std::vector<std::vector<Real>>& changed) {
    AddRows("S", changed);
    return ErrorOf("a=INTERPOLATE2D('S',X,Y,Z,X=1000000,Y=0,8)").Number;
  };
  rows[1] = rows[0];
  EXPECT_EQ(error_with(rows), Msg::Interpolate2DFailed);
  // Builds on the previous step: the duplicate of the first row loses its Z, so the gap now lies
  // at the requested position itself.
  rows[1][2] = kBlankCell;
  EXPECT_EQ(error_with(rows), Msg::MissingDataInRow);
  EXPECT_EQ(error_with(std::vector(8, rows[0])), Msg::NoVariability);

  // Eight rows are counted before the blank ones at the end are dropped.
  std::vector<std::vector<Real>> seven;
  // Z is 10 times X, and the remainder scatters Y so that the points do not fall on one line. The
  // request X=3, Y=4 is the fourth point, hence 30.
  for (int at = 0; at < 7; ++at) seven.push_back({Real(at), Real(at * at % 5), Real(10 * at)});
  seven.resize(9, {kBlankCell, kBlankCell, kBlankCell});
  AddRows("S", seven);
  ASSERT_TRUE(Solve("d=INTERPOLATE2D('S',X,Y,Z,X=3,Y=4,8)"));
  EXPECT_NEAR(ValueOf("d"), 30, 1e-9);
}

TEST_F(TableFunctionsTest, RoutinesReadAndAssignCells) {
  // Row 7 does not exist yet, so the first assignment must enlarge the table. It stores 4+1=5 in
  // Y, which the later test against 4 reads back to set big. C$ reaches the procedure through
  // $COMMON.
  const std::string text = R"(
    PROCEDURE fill(T$, row: big)
      $COMMON C$
      Lookup(T$, row, 'Y') := Lookup(T$, 2, C$) + 1
      Lookup$('T', row, 5) := 'new'
      Lookup('T', 1, 5) := Lookup('T', 2, 5)
      big := 0
      IF (Lookup(T$, row, 2) > 4) THEN big := 1
    END
    C$='Y'
    CALL fill('T', 7: b))";
  const TableRec& table = *FindTable(TableKind::Lookup, "T");
  // Before a Yes is supplied, the question ends the run and the table keeps its five rows.
  EXPECT_EQ(ErrorOf(text).Number, Msg::Cancelled);
  EXPECT_THAT(host_.Messages, testing::ElementsAre(HasSubstr("Do you want to add rows")));
  EXPECT_EQ(table.Rows, 5);

  host_.Answers = {Answer::Yes};
  ASSERT_TRUE(Solve(text));
  EXPECT_EQ(ValueOf("b"), 1);
  EXPECT_EQ(GetMyCell(table, 7, 2), 5);
  EXPECT_EQ(CellText(table, 7, 5) + CellText(table, 1, 5), "newtwo");
  ASSERT_TRUE(Solve(ReplaceAll(text, "7: b", "9: b")));  // without a second question
  EXPECT_EQ(table.Rows, 9);

  // An assignment is stricter than a read: the row may not be an expression such as i+1, and a
  // file cannot be the target.
  const std::pair<const char*, Msg> kFaults[] = {
      {"Lookup('T',i+1,2)", Msg::ExpressionInLookupAssignment},
      {"Lookup('T',0,2)", Msg::RowOutsideTable},
      {"Lookup('T',1,6)", Msg::ColumnOutsideTable},
      {"Lookup('lf.txt',1,1)", Msg::LookupReadError},
  };
  for (const auto& [target, message] : kFaults) {
    EXPECT_EQ(ErrorOf(fmt::format("FUNCTION f(i)\n{} := 1\nf := 1\nEND\nx=f(1)", target)).Number, message)
        << target;
  }
}

TEST_F(TableFunctionsTest, ARepeatedCallSeesTheCellsAssignedMeanwhile) {
  // The calls repeat the same argument while the cell changes from 7 to 8 and back, so a
  // remembered result would show: a=7+7, b=8+8, c=7. H in row 1 starts at 0 and grows by one per
  // run of steps.
  ASSERT_TRUE(Solve(R"(
    FUNCTION get(row)
      get := Lookup('T', row, 'Y')
    END
    SUBPROGRAM fetch(row: y)
      y = Lookup('T', row, 'Y')
    END
    FUNCTION put(x)
      Lookup('T', 1, 'Y') := x
      put := 0
    END
    PROCEDURE steps(x: a, b, c)
      Lookup('T', 1, 'H') := Lookup('T', 1, 'H') + 1
      done := put(x); CALL fetch(1: y); a := get(1) + y
      done := put(x + 1); CALL fetch(1: y); b := get(1) + y
      done := put(x); c := get(1)
    END
    CALL steps(7: a, b, c))"));
  EXPECT_NEAR(ValueOf("a"), 14, 1e-6);
  EXPECT_NEAR(ValueOf("b"), 16, 1e-6);
  EXPECT_EQ(ValueOf("c"), 7);
  EXPECT_EQ(GetMyCell(*FindTable(TableKind::Lookup, "T"), 1, 3), 1) << "one run serves the three outputs";
}

TEST_F(TableFunctionsTest, ModulesFindTheTableThatTheirArgumentNames) {
  for (const char* block : {"MODULE", "SUBPROGRAM"}) {
    // The file name reaches INTERPOLATE only through T$. In X=x the left side is the column and
    // the right side the block's input, giving 3.5 squared.
    ASSERT_TRUE(Solve(
        fmt::format("{} m(T$,x:y)\ny=INTERPOLATE(T$,Y,X,X=x)\nEND\nq=1\nCALL m('lf.txt',3.5:r)", block)));
    EXPECT_NEAR(ValueOf("r"), 12.25, 1e-9);
  }
}

TEST_F(TableFunctionsTest, ReadsTheParametricTable) {
  // Solved first so that x exists when the table takes it as its column.
  ASSERT_TRUE(Solve("x=1"));
  TableRec& table = AddTable(MakeParametricTable("Runs", 4, {FindVariable(MainModule(), "x")}));
  // Runs 3 and 4 stay empty, which the checks below rely on.
  for (const int row : {1, 2}) SetmyCell(table, row, 1, 10 * row, StoreMode::User);

  // A deviation over a single run is undefined and comes back as -999. The probability is the
  // share of a normal distribution within one standard deviation of its mean.
  ASSERT_TRUE(Solve("x=5; a=TABLEVALUE(2,'X'); b=STDDEVPARAMETRIC('Runs',#x,1,1); p=PROBABILITY(-1,1,0,1)"));
  EXPECT_EQ(ValueOf("a"), 20);
  EXPECT_NEAR(ValueOf("b"), -999, 1e-9);
  EXPECT_NEAR(ValueOf("p"), 0.6826894921, 1e-9);
  EXPECT_EQ(ErrorOf("x=5; a=TABLEVALUE('Runs',3,1)").Number, Msg::TableValueCellEmpty);
  EXPECT_EQ(ErrorOf("x=5; a=TABLEVALUE('Runs',5,1)").Number, Msg::NoSuchParametricRow);
  EXPECT_EQ(ErrorOf("x=5; a=TABLEVALUE('Other',1,1)").Number, Msg::NoSuchParametricTable);

  // The run in progress counts with its variable's value.
  g_run.TableRunNumber = 3;
  ASSERT_TRUE(Solve("x=5; s=SUMPARAMETRIC('x')"));
  EXPECT_NEAR(ValueOf("s"), 35, 1e-9);
  EXPECT_THAT(Warning(), HasSubstr("SumParametric function encountered an empty cell"));
}

TEST_F(TableFunctionsTest, AFilesColumnsHaveUnits) {
  // Column Y carries m^2 in the file's header, so a agrees with m^2 and conflicts with kg.
  ASSERT_TRUE(Solve("a=LOOKUP('crlf.txt',2,'Y')"));
  for (const auto& [units, problems] : {std::pair("m^2", 0), std::pair("kg", 1)}) {
    VariableOf("a").Units = units;
    VariableOf("a").UnitsAuto = false;
    // Clears the previous round's findings so that each count belongs to one unit.
    ClearUnitsCheck();
    EXPECT_EQ(CountUnitProblems(), problems) << units;
  }
}

}  // namespace
}  // namespace zor
