/*
 * Checks edits of whole tables: paste and copy, undo, inserting and deleting, sorting, column
 * formats, statistics and array blocks in the equation text. Most tests fill a table through the
 * fake host's clipboard, run one edit and compare the whole table as a short string. Questions the
 * engine asks are answered from a queue in the host and collected as messages, so both their order
 * and their number are checked.
 */
#include "engine/tables/edits.h"

#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/tables/array_block.h"
#include "engine/tables/cells.h"
#include "engine/tables/column_format.h"
#include "engine/tables/exchange.h"
#include "engine/tables/sorting.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TableEditsTest : public EngineTest {
 protected:
  static TableRec& Lookup(int rows, int columns) {
    return AddTable(MakeTable(TableKind::Lookup, "Data", rows, columns));
  }

  // T [C] and P [kPa].
  static TableRec& Parametric(int rows) {
    const std::vector variables = {NewVariable(MainModule(), "T"), NewVariable(MainModule(), "P")};
    MainModule().Variables[variables[0]].Units = "C";
    MainModule().Variables[variables[1]].Units = "kPa";
    return AddTable(MakeParametricTable("Table 1", rows, variables));
  }

  // Hands back the table it was given, so that filling can be nested in the call under test. The
  // text goes through Paste and is therefore split and parsed by the type of the receiving column.
  TableRec& Filled(TableRec& table, std::string text) {
    host_.Clipboard = std::move(text);
    Paste(table, 1, 1);
    return table;
  }

  // As "1|2/3|4/".
  static std::string Shown(const TableRec& table) {
    // The range reaches down to the sum row, which adds a last line only while sums are shown.
    // Blank cells leave nothing between the bars, so two blank rows of one column read "//".
    const std::string text = CopiedText(table, {1, 1, table.ColumnCount(), table.SumRow()});
    return ReplaceAll(ReplaceAll(text, "\t", "|"), kLineEnd, "/");
  }
};

TEST_F(TableEditsTest, PasteSplitsTheClipboardIntoCells) {
  const struct {
    // Tabs separate cells where there are any, so two in a row leave a blank cell; otherwise a run
    // of spaces separates them. Any of the three line ends closes a row. A text column takes
    // several words as one value, unless quotes end it sooner and leave the 3 for the next column.
    std::string Clipboard;
    bool SecondIsString;
    std::string Expected;
  } cases[] = {
      {"1\t2\t3\r\n4\t\t6\r\n", false, "1|2|3/4||6/"},
      {"1\t2\n3\t4", false, "1|2|/3|4|/"},
      {"1\t2\r3\t4\r", false, "1|2|/3|4|/"},
      {"  1   2 3 \n\n", false, "1|2|3/||/"},
      {"1 two words\n2 'a b' 3", true, "1|two words|/2|a b|3/"},
      {"1.5\xB1"
       "0.1\t2",
       false, "1.5|2|/||/"},
  };
  for (const auto& test : cases) {
    Restart();
    TableRec& table = Lookup(2, 3);
    // Must come before the paste, which reads the words by the type of the column.
    SetColumnIsString(table, 2, test.SecondIsString);
    EXPECT_EQ(Shown(Filled(table, test.Clipboard)), test.Expected);
    EXPECT_THAT(host_.Messages, ElementsAre());
  }
}

TEST_F(TableEditsTest, ADecimalCommaIsOnlyForNumbers) {
  g_separators = kDecimalComma;
  TableRec& table = Lookup(1, 2);
  SetColumnIsString(table, 2, true);
  Filled(table, "1,5\tSmith, J");
  EXPECT_EQ(GetMyCell(table, 1, 1), 1.5L);
  EXPECT_EQ(CellText(table, 1, 2), "Smith, J");
}

TEST_F(TableEditsTest, ALargerPasteAsksOnceForEachDirectionAndCanBeUndone) {
  TableRec& table = Lookup(2, 1);
  // Answers are used in the order of the questions: No drops the second column of nines, Yes lets
  // the table grow from two rows to four.
  host_.Answers = {Answer::No, Answer::Yes};
  EXPECT_EQ(Shown(Filled(table, "1\t9\n2\t9\n3\t9\n4\t9\n")), "1/2/3/4/");
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("number of columns"), HasSubstr("number of rows")));
  Undo(TableKind::Lookup);
  EXPECT_EQ(Shown(table), "//");
  // A second undo takes back the first one, so the pasted rows return.
  Undo(TableKind::Lookup);
  EXPECT_EQ(Shown(table), "1/2/3/4/");

  Lookup(1, 1);
  SelectTable(TableKind::Lookup, 1);
  EXPECT_FALSE(CanUndo(TableKind::Lookup));
}

TEST_F(TableEditsTest, TextInANumericColumnEndsThePasteOrKeepsTheNumbersAsTexts) {
  EXPECT_EQ(Shown(Filled(Lookup(3, 1), "1.23456\nabc\n3")), "1.235///");
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("'abc' in row 2 column 1")));
  // With Yes the column turns into text, and the number already pasted keeps its typed digits,
  // 1.23456 and not the displayed 1.235.
  host_.Answers = {Answer::Yes};
  EXPECT_EQ(Shown(Filled(Lookup(3, 1), "1.23456\nabc\n3")), "1.23456/abc/3/");
}

TEST_F(TableEditsTest, HeadersTravelWithACopy) {
  g_mode.MacroRecording = true;
  const TableRec& source = Filled(Parametric(2), "20\t101.325\n30\t1200");
  CopyTtoClip(source, "Table 1", {1, 1, 2, 2}, {.WithHeaders = true});
  EXPECT_EQ(host_.Clipboard, "T\tP\r\n[C]\t[kPa]\r\n20\t101.3\r\n30\t1200\r\n");

  TableRec& table = Lookup(2, 1);
  host_.Answers = {Answer::Yes};
  // With names and units the data start at the top whatever row is given: row 2 is passed, yet the
  // values fill rows 1 and 2 and the macro line says R0.
  Paste(table, 2, 1, PasteMode::NamesUnitsAndData);
  EXPECT_EQ(table.Column(2).Header, "P\r[kPa]");
  EXPECT_EQ(Shown(table), "20|101.3/30|1200/");
  EXPECT_THAT(host_.MacroLines,
              ElementsAre("Paste Parametric 'Table 1' R1 C1", "Copy ParametricTable 'Table 1' R1 C1 R2 C2",
                          "Paste Lookup 'Data' R0 C1 Units"));
}

TEST_F(TableEditsTest, SaveTableWritesWideNumbers) {
  TableRec& table = Filled(Lookup(1, 2), "1.5");
  table.Column(1).Header = "T\r[C]";
  ASSERT_TRUE(SaveTable(table, "data.Csv", false));
  // The blank second cell is written as the number 9.99E+3998, and the break between name and unit
  // disappears from the header.
  EXPECT_EQ(ReadFile("data.Csv"), "T[C],Column2\r\n 1.50000E+0000, 9.99000E+3998\r\n");
}

TEST_F(TableEditsTest, RowsComeAndGoWithTheirSettingsSumsAndRunRange) {
  SetShowSumRow(true);
  TableRec& table = Filled(Parametric(5), "1\n2\n3\n4\n5");
  SetRowColor(table, 4, 4, 3);
  // Adds two rows after row 3. The coloured row 4 becomes row 6, which is index 5 in RowInfo, and
  // the last run moves from 5 to 7.
  InsertTableRows(table, 2, 3);
  EXPECT_EQ(Shown(table), "1|/2|/3|/|/|/4|/5|/15|/");
  EXPECT_EQ(table.RowInfo[5].RowColor, 3);
  EXPECT_FALSE(table.Column(1).Cell(4).Entered);
  EXPECT_EQ(table.LastRun, 7);

  table.FirstRun = 6;
  // A negative count deletes. Only the five rows after row 2 are there to go, and a first run of 6
  // is drawn back to the last row left, 2.
  InsertTableRows(table, -30, 2);
  EXPECT_EQ(Shown(table), "1|/2|/3|/");
  EXPECT_EQ(table.FirstRun, 2);
}

TEST_F(TableEditsTest, DeleteGoesByTheShapeOfTheSelection) {
  // A range is left, top, right, bottom. Full width deletes rows, full height deletes columns, and
  // a block that spans neither only has its cells blanked.
  const std::pair<CellRange, std::string> cases[] = {
      {{1, 2, 3, 2}, "1|2|3/7|8|9/"}, {{2, 1, 3, 3}, "1/4/7/"}, {{2, 2, 3, 3}, "1|2|3/4||/7||/"}};
  for (const auto& [range, expected] : cases) {
    TableRec& table = Filled(Lookup(3, 3), "1 2 3\n4 5 6\n7 8 9");
    table.Column(2).Width = 123;
    // A full copy, so that undo is held to widths and other settings as well as values.
    const TableRec before = table;
    Clear(table, range);
    EXPECT_EQ(Shown(table), expected);
    Undo(TableKind::Lookup);
    EXPECT_TRUE(table == before);
  }
  // Selecting everything removes the table itself after a question: the loop added three and two
  // remain.
  Clear(*CurrentTable(TableKind::Lookup), {1, 1, 3, 3});
  EXPECT_THAT(host_.Messages, ElementsAre("Delete existing Lookup table?"));
  EXPECT_EQ(TablesOf(TableKind::Lookup).Tables.Count(), 2);
}

TEST_F(TableEditsTest, LookupColumnsAreNamedFormattedAndLimited) {
  TableRec& table = Lookup(1, 2);
  // Position 99 is cut to the end, making this column 3; the two put in front then shift it to 5.
  // The backslash becomes the break between name and unit.
  InsertLookupColumns(table, 99, 1, "T\\C", "f2");
  InsertLookupColumns(table, 0, 2);
  EXPECT_EQ(table.Column(2).Header, "New 2");
  EXPECT_EQ(table.Column(5).Header, "T\rC");
  EXPECT_EQ(table.Column(5).Format, (NumberFormatRec{NumberStyle::Fixed, 2}));
  // 5 + 996 = 1001, one more than the limit.
  EXPECT_FALSE(InsertLookupColumns(table, 0, 996));
  EXPECT_EQ(PendingErrorText(), "There is an upper limit of 1000 columns for a Lookup Table.");
}

TEST_F(TableEditsTest, SortingMovesWholeCells) {
  TableRec& table = Filled(Parametric(4), "3\t30\n\t0\n1\t10\n2\t20");
  // Replaces the pasted cell with one that is not marked as entered, so that both the uncertainty
  // and the mark can be followed through the sort.
  table.Column(2).Cell(3) = {.Value = 10, .Uncertainty = 0.5L};
  table.Column(2).HasUncertainties = true;
  SortRows(table, {.To = 99});
  // Blanks sort last when ascending. The expected literal is split because a hex escape takes in
  // every hex digit after it, so \xB1 followed by 0 would read as one longer escape.
  EXPECT_EQ(Shown(table),
            "1|10\xB1"
            "0.5/2|20/3|30/|0/");
  EXPECT_FALSE(table.Column(2).Cell(1).Entered);
  // Only column 1 moves here: 2, 3, blank become blank, 3, 2, while 20, 30, 0 stay where they are.
  SortRows(table, {.From = 2, .To = 4, .Descending = true, .AllColumns = false});
  EXPECT_EQ(Shown(table),
            "1|10\xB1"
            "0.5/|20/3|30/2|0/");

  TableRec& texts = Lookup(4, 1);
  SetColumnIsString(texts, 1, true);
  SortRows(Filled(texts, "pear\n\napple\nfig"), {.To = 4});
  EXPECT_EQ(Shown(texts), "apple/fig/pear//");
}

TEST_F(TableEditsTest, SortsMoreRowsThanSixteenBitsCount) {
  TableRec& table = Lookup(70'000, 1);
  // 11 has no factor in common with 70000, so the products modulo 70000 give each value from 0 to
  // 69999 once, and row r must end up with r - 1.
  for (int row = 1; row <= table.Rows; ++row) table.Column(1).Cell(row).Value = row * 11 % table.Rows;
  SortRows(table, {.To = table.Rows});
  for (int row = 1; row <= table.Rows; ++row) ASSERT_EQ(GetMyCell(table, row, 1), row - 1);
}

TEST_F(TableEditsTest, ArrayElementsFollowTheirColumns) {
  TableRec& table = AddTable(MakeTable(TableKind::Arrays, "", 1, 3));
  const std::string names[] = {"z", "a", "M"};
  for (int column = 1; column <= 3; ++column) {
    table.Column(column).Header = names[column - 1] + "[i]";
    MainModule().Variables[NewVariable(MainModule(), names[column - 1] + "[1]")].ArrayColumn = column;
  }
  // Elements find their column by number, so a moved column must take the numbers along. The first
  // letters of header and element show whether they still match.
  const auto expect_bound = [&](std::string_view first) {
    EXPECT_EQ(table.Column(1).Header, first);
    for (const VariableRec& element : MainModule().Variables)
      EXPECT_EQ(table.Column(element.ArrayColumn).Header[0], element.Name[0]);
  };
  Reorder(table, 3, 1);
  expect_bound("M[i]");
  SortArraysColumns(table);
  // Case is ignored: by character code the capital M would come before a.
  expect_bound("a[i]");
}

TEST_F(TableEditsTest, UndoTakesBackAVariablesFormat) {
  TableRec& table = Filled(Parametric(1), "1.5");
  MakeUndo(TableKind::Parametric);
  FormatColumn(table, 1, {.Format = {NumberStyle::Fixed, 3}});
  EXPECT_EQ(Shown(table), "1.500|/");
  Undo(TableKind::Parametric);
  EXPECT_EQ(Shown(table), "1.5|/");
}

TEST_F(TableEditsTest, StatisticsSkipBlanks) {
  // Three values count: 15/3 = 5, and the squares 9+1+16 = 26 over 3-1 give 13, whose root is
  // 3.6056. Counting the blank as zero would make the average 3.75.
  const ColumnStatistics statistics = StatisticsOf(Filled(Lookup(4, 1), "2\n\n4\n9"), 1);
  EXPECT_EQ(statistics.Average, 5);
  EXPECT_EQ(statistics.Maximum, 9);
  EXPECT_NEAR(statistics.StandardDeviation, 3.605551275, 1e-9);
}

TEST_F(TableEditsTest, AnArrayBlockReplacesItsPredecessorInPlace) {
  SetEquationText("x=1");
  // List notation just leaves out a blank element, here A[2]. Range notation writes whole columns
  // and so refuses a block with a gap.
  InsertArrayBlock({.Name = "A", .Cells = {{"1"}, {""}, {"3"}}});
  EXPECT_EQ(g_source.Text, "x=1\r\n{Array A};  A[1]=1;  A[3]=3\r\n{Array A end}\r\n");

  SetEquationText(g_source.Text + "y=2");
  EXPECT_FALSE(InsertArrayBlock({.Name = "A", .Cells = {{"1", "2"}, {"3", " "}}, .RangeNotation = true}));
  EXPECT_EQ(PendingErrorText(), "Missing data in row 2  column 2");
  // The marker lines tell where the old block ends, so y=2 after it is untouched. A range line
  // holds one column, so 1 and 3 from the two rows come together.
  InsertArrayBlock({.Name = "A", .Cells = {{"1", "2"}, {"3", "4"}}, .RangeNotation = true});
  EXPECT_EQ(g_source.Text, "x=1\r\n{Array A}\r\nA[1..2,1]=[1,3]\r\nA[1..2,2]=[2,4]\r\n{Array A end}\r\ny=2");
  InsertArrayBlock({.Name = "A", .Cells = {{""}}});
  EXPECT_EQ(g_source.Text, "x=1\r\ny=2");
}

}  // namespace
}  // namespace zor
