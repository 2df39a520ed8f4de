/*
 * Checks the table that solving builds from array variables, with subscripts as rows and arrays as
 * columns. A new solve rebuilds it but carries over the order and formats set on columns that
 * still exist. It goes away once a solve leaves no arrays.
 */
#include "engine/tables/arrays_table.h"

#include "engine/tables/cells.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::ElementsAre;

class ArraysTableTest : public EngineTest {
 protected:
  // Needs an arrays table to exist: CurrentTable gives null after a solve without arrays.
  static TableRec& Arrays() { return *CurrentTable(TableKind::Arrays); }

  static std::vector<std::string> Headers() {
    std::vector<std::string> headers;
    for (const TableColumnRec& column : Arrays().Columns) headers.push_back(column.Header);
    return headers;
  }
};

TEST_F(ArraysTableTest, HasARowForEachSubscriptAndAColumnForEachArray) {
  ASSERT_TRUE(Solve("A[0]=5 [m]; A[2]=2*A[0]; B[1,1]=1; B[1,2]=2; B[2,2]=3; S$[1]='one'; x=7"));
  EXPECT_EQ(g_tables.ArraysFirstIndex, 0);
  EXPECT_THAT(Headers(), ElementsAre("A[i]\r[m]", "B[i,1]", "B[i,2]", "S$[i]"));
  // Row 1 stands for subscript 0 here, so A[2] = 2*5 = 10 lands in row 3 and the undefined A[1]
  // leaves row 2 blank.
  EXPECT_THAT(ColumnOf(Arrays(), "A[i]"), AreCells({5, kNone, 10}));
  EXPECT_THAT(ColumnOf(Arrays(), "B[i,2]"), AreCells({kNone, 2, 3}));
  EXPECT_EQ(CellText(Arrays(), 2, 4), "one");
  EXPECT_TRUE(host_.IsWindowShown(ChildWindowTag::Arrays));
}

TEST_F(ArraysTableTest, ColumnsKeepWhatTheUserGaveThemAndNewOnesFollow) {
  ASSERT_TRUE(Solve("M[1]=1; N[1]=2"));
  std::swap(Arrays().Column(1), Arrays().Column(2));
  Arrays().Column(1).Width = 150;
  Arrays().Column(1).ColumnColor = 3;
  Arrays().Column(1).Format = {NumberStyle::Fixed, 1};
  Arrays().Column(2).Width = 241;

  ASSERT_TRUE(Solve("M[1]=1; N[1]=2; Z[1]=3; C[2]=4; rows=NArrayRows('')"));
  // N and M stay as swapped, and the new columns follow by name, C before Z, though Z comes first
  // in the equations.
  EXPECT_THAT(Headers(), ElementsAre("N[i]", "M[i]", "C[i]", "Z[i]"));
  EXPECT_EQ(CellText(Arrays(), 1, 1), "2.0");
  EXPECT_EQ(Arrays().Column(1).Width, 150);
  EXPECT_EQ(Arrays().Column(1).ColumnColor, 3);
  // The width of 241 is not carried over, unlike the 150 of the other column.
  EXPECT_EQ(Arrays().Column(2).Width, 90);
  EXPECT_EQ(ValueOf("rows"), 2);
}

TEST_F(ArraysTableTest, LeavesOutHiddenElementsAndGoesWithTheLastArray) {
  ASSERT_TRUE(Solve("$ARRAYS OFF\nA[1]=1; A[2]=2; B[5]=3"));
  EXPECT_FALSE(host_.IsWindowShown(ChildWindowTag::Arrays));
  // ARRAYS OFF hides only the window; the table is still built. Hiding B[5] takes away its column
  // and the rows up to 5 that only it needed.
  VariableOf("B[5]").ShowInSolution = kDisplayHidden;
  BuildArraysTable(false);
  EXPECT_THAT(ColumnOf(Arrays(), "A[i]"), AreCells({1, 2}));
  EXPECT_EQ(Arrays().ColumnCount(), 1);

  ASSERT_TRUE(Solve("x=1"));
  EXPECT_EQ(CurrentTable(TableKind::Arrays), nullptr);
}

}  // namespace
}  // namespace zor
