/*
 * Stores a parametric table of runs in a file and reads it back into a fresh problem, under
 * altered version texts and from damaged bytes. The fixture's constructor writes Runs.par before
 * each test body, so the tests start from its bytes and from a problem that still holds the table.
 */
#include "engine/tables/parametric_file.h"

#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/tables/cells.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"
#include "tests/support/table_runs.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ParametricFileTest : public EngineTest {
 protected:
  ParametricFileTest() {
    g_document.Path = folder_ / "pump.zor";
    TableRec& table = MakeRuns("", {{"x", {1, kNone, 3}}, {"A$"}});
    table.TableName = "Table 1: pumps";
    RegisterEdit(table, 2, 2, "water");
    // The colon in the table's name becomes a blank in the file name, which is why two blanks
    // follow the 1.
    EXPECT_EQ(ParametricFileName(table), "Table 1  pumps.par");
    EXPECT_TRUE(StoreTable(folder_ / "Runs.par", table, {1, 2, 300, 400}));
  }
};

TEST_F(ParametricFileTest, GoesIntoAnotherProblemAfterAQuestion) {
  const std::string bytes = ReadFile("Runs.par");
  EXPECT_EQ(bytes.substr(0, 6),
            "\5"
            "8.600");
  EXPECT_EQ(bytes.substr(16, 9), "\10PUMP.ZOR");
  EXPECT_EQ(bytes[276], 2);

  Restart();
  ASSERT_TRUE(Solve("other=1; x=2"));
  // The answers are used up in order: No makes the first retrieval fail and add no table, Yes lets
  // the second one through.
  host_.Answers = {Answer::No, Answer::Yes};
  EXPECT_FALSE(RetrieveTable(folder_ / "Runs.par"));
  EXPECT_EQ(CurrentTable(TableKind::Parametric), nullptr);
  EXPECT_EQ(RetrieveTable(folder_ / "Runs.par"), (TableWindowPlace{1, 2, 300, 400}));
  const TableRec& table = *CurrentTable(TableKind::Parametric);
  EXPECT_EQ(table.TableName, "Runs");
  // The new problem already has other as variable 1 and x as variable 2, so x binds to 2 and A$
  // joins as 3.
  EXPECT_THAT(RunColumnVariables(), ElementsAre(2, 3));
  EXPECT_THAT(ColumnOf(table, "x"), AreCells({1, kNone, 3}));
  EXPECT_TRUE(table.Column(1).Cell(3).Entered);
  EXPECT_EQ(CellText(table, 2, 2), "water");
}

TEST_F(ParametricFileTest, AFileOlderThan4_72MarksItsBlankCellsWith9_99E98) {
  TableRec& stored = *CurrentTable(TableKind::Parametric);
  stored.Column(1).Cell(2).Value = kOldBlankCell;
  ASSERT_TRUE(StoreTable(folder_ / "old.par", stored, {}));
  const std::string bytes = ReadFile("old.par");
  const struct {
    std::string Version;
    double Read;
  } kCases[] = {{"4.5", kNone}, {"4.71", kNone}, {"4.72", 9.99E98}, {"8.600", 9.99E98}};
  for (const auto& [version, read] : kCases) {
    std::string file = bytes;
    // The version field is 16 bytes long: a length byte, the text, and zeros up to the end. 4.71
    // takes 1 + 4 + 11.
    file.replace(0, 16, static_cast<char>(version.size()) + version + std::string(15 - version.size(), '\0'));
    ASSERT_TRUE(RetrieveTable(WriteFile("old.par", file))) << version;
    EXPECT_THAT(ColumnOf(*CurrentTable(TableKind::Parametric), "x"), AreCells({1, read, 3})) << version;
  }
}

TEST_F(ParametricFileTest, ADamagedFileAddsNoTable) {
  std::string bytes = ReadFile("Runs.par");
  for (size_t length = 0; length < bytes.size() - 40; length += 7) {
    EXPECT_FALSE(RetrieveTable(WriteFile("cut.par", bytes.substr(0, length)))) << length;
    EXPECT_TRUE(FailedWith(Msg::LookupReadError)) << length;
  }
  // The length byte now counts four characters, so the last 0 of the old text lies outside it. The
  // X is character 4, counted from 1.
  bytes.replace(0, 5,
                "\4"
                "8.6X");
  EXPECT_FALSE(RetrieveTable(WriteFile("bad.par", bytes)));
  EXPECT_THAT(host_.Messages.back(), HasSubstr("position 4 of the string 8.6X"));
  EXPECT_EQ(TablesOf(TableKind::Parametric).Tables.Count(), 1);
}

}  // namespace
}  // namespace zor
