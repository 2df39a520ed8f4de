/*
 * Writes tables to blocks of bytes and reads them back, checking both the exact bytes and the
 * table that results. BlockOf and TableFrom carry the round trip through memory, and the tests
 * cover row counts, column headers, variable bindings and counts that must be refused.
 */
#include "engine/tables/table_block.h"

#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/tables/cells.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using namespace std::string_literals;
using testing::EndsWith;
using testing::StartsWith;
using TableBlockTest = EngineTest;

std::string BlockOf(const TableRec& table, BlockForm form = BlockForm::Document) {
  ByteWriter file;
  WriteTableBlock(file, &table, form);
  return file.TakeBytes();
}

// Holds two rules on each read, failed ones included: the reader's state agrees with whether a
// table came back, and no byte is left unread.
std::optional<TableRec> TableFrom(std::string_view block, const BlockReading& reading = {}) {
  ByteReader file(block);
  std::optional<TableRec> table = ReadTableBlock(file, reading);
  EXPECT_EQ(file.Ok(), table.has_value());
  EXPECT_TRUE(file.AtEnd());
  return table;
}

TEST_F(TableBlockTest, LongTablesHaveALongRowCount) {
  TableRec table = MakeTable(TableKind::Lookup, "", 32759, 1);
  // 32759 is 0x7FF7 and goes out as two bytes, low byte first. At 32760 rows the marker 03 80
  // stands there instead, followed by the negated count in four bytes: -32760 is 0xFFFF8008.
  EXPECT_THAT(BlockOf(table), StartsWith("\1\0\xF7\x7F"s));
  SetRowCount(table, 32760);
  table.RowInfo.back().Border = true;
  EXPECT_THAT(BlockOf(table), StartsWith("\1\0\x03\x80\x08\x80\xFF\xFF"s));
  EXPECT_EQ(TableFrom(BlockOf(table))->RowInfo, table.RowInfo);
}

TEST_F(TableBlockTest, WidthAndColourRideOnTheHeader) {
  struct Case {
    std::string Header;
    int Width, Color, WidthRead;
  };
  // A width of 300 does not survive and reads back as 0, as does the 99 behind a header of 28
  // characters, whose colour 7 is kept all the same.
  const Case kCases[] = {{"T\r[K]", 250, 5, 250},
                         {"T", 300, 0, 0},
                         {"T", 0, 0, 0},
                         {"T\t", 20, 0, 20},
                         {std::string(28, 'h'), 99, 7, 0}};
  for (const Case& c : kCases) {
    TableRec table = MakeTable(TableKind::Lookup, "", 1, 1);
    table.Column(1).Header = c.Header;
    table.Column(1).Width = c.Width;
    table.Column(1).ColumnColor = c.Color;
    const TableColumnRec column = TableFrom(BlockOf(table))->Column(1);
    EXPECT_EQ(std::tuple(column.Header, column.Width, column.ColumnColor),
              std::tuple(c.Header, c.WidthRead, c.Color));
    if (c.Header == "T") {
      EXPECT_THAT(BlockOf(table), testing::HasSubstr("T\n" + std::string(1, 90)));
    }
  }
}

TEST_F(TableBlockTest, ParametricColumnsTravelByNumberByNameOrAsLookupColumns) {
  for (const char* name : {"other", "T", "F$"}) NewVariable(MainModule(), name);
  MainModule().Variables[2].Units = "K";
  TableRec table = MakeParametricTable("", 2, {2, 3});
  table.Column(2).Cell(1).Value = FindOrAddName("Air");
  table.Column(2).Cell(2).Value = 9999;
  const std::string block = BlockOf(table);
  // FE FF is -2, for two columns, and 6 is the length of T8.600. At the end the name Air travels
  // as text, and the 9999 as an empty text.
  EXPECT_THAT(block, StartsWith("\xFE\xFF\6T8.600"));
  EXPECT_THAT(block, EndsWith("\4\0\0\0\3Air\1\0\0\0\0"s));

  const TableRec lookup = *TableFrom(BlockOf(table, BlockForm::PlainFile));
  EXPECT_EQ(lookup.Column(1).Header, "T\r[K]");
  EXPECT_EQ(CellText(lookup, 1, 2), "Air");

  Restart();
  // After Restart the stored indexes 2 and 3 no longer lead to T and F$, so the plain read fails.
  // BindByName goes by the stored names instead, and F$ exists again afterwards.
  EXPECT_FALSE(TableFrom(block, {.Kind = TableKind::Parametric}));
  const TableRec bound = *TableFrom(block, {.Kind = TableKind::Parametric, .BindByName = true});
  EXPECT_EQ(bound.Column(2).VariableIndex, FindVariable(MainModule(), "F$"));
  EXPECT_EQ(CellText(bound, 1, 2), "Air");
}

TEST_F(TableBlockTest, CountsThatTheFileCannotHoldAreRefused) {
  g_settings.Options.UnexpectedSound = 5;
  // The row counts lie at the two ends of the 32-bit range, 0x7FFFFFFF and 0x80000000, and the
  // second has no positive counterpart there. Both are refused without a sound.
  EXPECT_FALSE(TableFrom("\xFF\x7F\x03\x80\xFF\xFF\xFF\x7F"s + std::string(100, '\0')));
  EXPECT_FALSE(TableFrom("\1\0\x03\x80\0\0\0\x80"s + std::string(100, '\0')));
  EXPECT_THAT(host_.Sounds, testing::IsEmpty());

  // A table without rows is no table this program writes.
  EXPECT_FALSE(TableFrom("\1\0\0\0"s + std::string(100, '\0')));
  EXPECT_THAT(host_.Sounds, testing::ElementsAre(5));
}

}  // namespace
}  // namespace zor
