/*
 * Checks reading, storing and typing single cells, and what a stored value does to the cells that
 * depend on it. A user entry blanks the computed results of its run, while a program value is
 * itself such a result. The column sum follows entries and moves when rows are added.
 */
#include "engine/tables/cells.h"

#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::ElementsAre;

class CellsTest : public EngineTest {
 protected:
  // Two solved runs of y = x^2.
  static TableRec& AddSquares(const std::string& name) {
    // The variables are made once, so a second table shares x and y with the first and shows
    // whether an entry reaches beyond its own table.
    while (MainModule().VariableCount() < 2)
      NewVariable(MainModule(), MainModule().VariableCount() ? "y" : "x");
    TableRec& table = AddTable(MakeParametricTable(name, 2, {1, 2}));
    for (int row = 1; row <= 2; ++row) {
      // x goes in before y: as a user entry it would blank a result already stored in its run.
      SetmyCell(table, row, 1, row + 1, StoreMode::User);
      SetmyCell(table, row, 2, (row + 1) * (row + 1), StoreMode::Program);
    }
    return table;
  }
};

TEST_F(CellsTest, AnEntryBlanksTheResultsOfItsOwnRunInItsOwnTable) {
  TableRec& hidden = AddSquares("Table 1");
  TableRec& shown = AddSquares("Table 2");
  SetmyCell(hidden, 1, 1, 2, StoreMode::User);
  EXPECT_EQ(CellText(hidden, 1, 2), "4") << "an equal value changes nothing";

  SetmyCell(hidden, 1, 1, 5, StoreMode::User);
  EXPECT_EQ(CellText(hidden, 1, 2), "");
  EXPECT_EQ(CellText(hidden, 2, 2), "9");
  EXPECT_EQ(CellText(shown, 1, 2), "4");
}

TEST_F(CellsTest, TheSumFollowsItsColumn) {
  g_settings.Options.TableSumRow = true;
  TableRec& table = AddSquares("Table 1");
  FillSumAvg(table, 1);
  SetmyCell(table, 1, 1, 10, StoreMode::User);
  EXPECT_EQ(GetMyCell(table, table.SumRow(), 1), 13);
  // Row 3 held the sum while there were two rows; it must become an ordinary blank row, with the
  // sum of 10+3 = 13 moved below row 5.
  SetRowCount(table, 5);
  EXPECT_EQ(CellText(table, 3, 1), "");
  EXPECT_EQ(GetMyCell(table, table.SumRow(), 1), 13);
}

TEST_F(CellsTest, CellsOutsideTheTableOrOfTheWrongTypeAreRefused) {
  TableRec& table = AddSquares("Table 1");
  EXPECT_FALSE(SetmyCell(table, 0, 1, 1, StoreMode::User));
  EXPECT_FALSE(SetmyCell(table, 4, 1, 1, StoreMode::User));
  EXPECT_EQ(GetMyCell(table, 1, 3), kBlankCell);
  GetMyCell(table, 1, 1, CellType::String);
  EXPECT_EQ(g_error.ErrorNumber, Msg::CellTypeMismatch);
}

TEST_F(CellsTest, TypedTextIsStoredAndRecordedWithAllItsDigits) {
  TableRec& table = AddTable(MakeTable(TableKind::Lookup, "Lookup 1", 1, 2));
  g_mode.MacroRecording = true;
  EXPECT_TRUE(RegisterEdit(table, 1, 1, "1 000"));
  EXPECT_FALSE(RegisterEdit(table, 1, 1, "abc"));
  EXPECT_TRUE(RegisterEdit(table, 1, 2, "1.234567"));
  // 1.235 is how the cell already shows 1.234567, so typing it is accepted but neither drops the
  // hidden digits nor records a second macro line.
  EXPECT_TRUE(RegisterEdit(table, 1, 2, "1.235"));
  EXPECT_EQ(GetMyCell(table, 1, 2), 1.234567L);
  EXPECT_THAT(host_.MacroLines,
              ElementsAre("Lookup['Lookup 1',1,1]=1000", "Lookup['Lookup 1',1,2]=1.234567"));
}

}  // namespace
}  // namespace zor
