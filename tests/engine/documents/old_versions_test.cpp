/*
 * Builds documents as old versions laid them out and checks what the reader makes of them. The
 * version is a number in thousandths, so 4600 is 4.600, and it decides which fields are written
 * and how wide they are. OldDocument writes its sections in file order while it is constructed,
 * and the tests hand its bytes to the reader. The last test writes a single diagram item and its
 * string table directly.
 */
#include <fmt/format.h>

#include "engine/analysis/min_max_settings.h"
#include "engine/core/settings.h"
#include "engine/diagram/diagram.h"
#include "engine/documents/document.h"
#include "engine/documents/drawing/diagram_item.h"
#include "engine/documents/sections/sections.h"
#include "engine/documents/window_layout.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/tables/cells.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// A document as that version wrote it, built field by field without the program's own writers.
class OldDocument {
 public:
  // The default text has a lone CR and a final zero byte. The s suffix is needed, since a plain
  // literal would be cut at that zero.
  explicit OldDocument(FormatVersion version, const std::string& text = "x=1\rF$='Air'\0"s)
      : version_(version) {
    // Version 3100 is written as 3.100, and from 3200 on a W goes in front, as in W3.200.
    file_.ShortString(fmt::format("{}{:.3f}", version < 3200 ? "" : "W", version / 1000.0), 15);
    file_.LongString(text);
    Settings();
    file_.Int16(2);
    Variable("x");
    Variable("F$");
    Tables();
    file_.Int16(0);  // no plots; before 3.9, one without curves
    MinMax();
    Layout();
    LaterSections();
  }

  const std::string& Bytes() const { return file_.Bytes(); }

 private:
  void GuessAndLimits() {
    // The limits of 1E99 stand for infinity before version 4720; from then on they are read as
    // plain numbers.
    for (const Real value : {5.0L, -1E99L, 1E99L}) file_.Extended(value);
  }

  void Settings() {
    file_.Raw("\1\0\1\1\1\0"s, version_ < 6418 ? 15 : 32);
    file_.Extended(1E-5L);
    file_.Extended(1E-8L);
    file_.Int16(-5);
    file_.Int16(9);
    file_.Int32(60);
    // There is one set of defaults per letter, A to Z, so index 19 in the checks below is the
    // letter T.
    for (int letter = 0; letter < 26; ++letter) {
      GuessAndLimits();
      file_.Raw("\1\2\0"s, 3 + 31);
    }
  }

  void Variable(std::string_view name) {
    file_.ShortString(name, 30);
    file_.Extended(1);
    GuessAndLimits();
    file_.Raw("\0\1\0\1\2\0"s);
    file_.ShortString("ft", 30);
    for (const int field : {2, 3, 0, 1, 0}) file_.Int16(field);  // three links, key mark, status
    if (version_ >= 3200) file_.Reserved(4);
  }

  void ParametricBlock() {
    for (const int field : {2, 2, 1, 2}) file_.Int16(field);  // columns, rows, the variables
    for (const Real second : {9.99E98L, 2.0L}) {
      file_.ShortString("name\nd", 30);
      file_.Extended(1);
      file_.Extended(second);
      file_.Raw("\1\0"s);
    }
  }

  void Tables() {
    // Before 5500 there is a single parametric table without name or description, and the reader
    // calls it Table 1. Later documents put a head with both texts before the same block.
    if (version_ < 5500) {
      ParametricBlock();
      return file_.Reserved(version_ < 3200 ? 2 : 4);
    }
    file_.Raw("\1\0\0\0\1\1\0\0\0"s, 9 + 48);
    file_.ShortString("Runs", 255);
    file_.ShortString("notes", 255);
    file_.Reserved(643 - 560);
    ParametricBlock();
    file_.Reserved(16);
  }

  void MinMax() {
    file_.Raw("\1\1\0\x64\0"s);
    file_.Extended(1E-3L);
    file_.Int16(20);
    file_.Raw("\1\0"s, 20);
    file_.Raw("\1\0\0\5"s);
    file_.Int16(903);
  }

  void Layout() {
    // Documents before 3200 have 18 window slots and later ones 9, but the number itself is stored
    // only from 3900 on. The reader must know it from the version until then.
    const int count = version_ < 3200 ? 18 : 9;
    if (version_ >= 3900) file_.Int16(count);
    for (int slot = 1; slot <= count; ++slot) {
      // The edges come back shifted by 4 across and 42 down: 14, 62, 314, 262 are read as 10, 20,
      // 310, 220.
      for (const int edge : {14, 62, 314, 262}) file_.Int16(edge);
      // Slots 1 and 4 are the open windows, which the test finds again as the equations and the
      // parametric table.
      file_.Byte(slot == 1 || slot == 4);
      file_.Int32(0x00020002);
      file_.Int32(slot == 1 ? 2 : 0);
      file_.Int16(slot == 1 ? 20 : 1);
    }
    file_.Int16(-4);
  }

  void LaterSections() {
    // Later sections were added at the end, each from its own version on. Their order and
    // thresholds must match the reader's, because one section too many or too few shifts
    // everything behind it.
    if (version_ < 3510) return;
    file_.Int32(0);  // the diagram's background, then its items
    if (version_ >= 4070) file_.Int16(0);
    if (version_ >= 4420) file_.LongString("Air\r\nSteam\r\n\0"s);
    if (version_ >= 4430) file_.Int16(0);
    if (version_ >= 4600) {
      file_.Int16(1);
      file_.ShortString("pump", 132);
      file_.Int16(1);
      Variable("w");
    }
    if (version_ >= 4617) file_.Reserved(4 + 607 + 4 + 4);
    if (version_ >= 5042) file_.Int32(0);
  }

  const FormatVersion version_;
  ByteWriter file_;
};

using OldVersionsTest = EngineTest;

// The oldest documents kept their text as it was typed, lone CRs and empty last lines too.
TEST_F(OldVersionsTest, TheOldestTextKeepsItsEmptyLastLines) {
  const std::string ending = "\r\n\r\n\r\n";
  // Each lone CR becomes CR LF, so three of them give three line ends, and a closing zero byte
  // adds nothing to the text.
  for (const std::string& text : {"x=1\ry=2\r\r\r"s, "x=1\ry=2\r\r\r\0"s}) {
    ASSERT_TRUE(ReadDocumentImage(OldDocument(3100, text).Bytes(), "old.zor"));
    EXPECT_EQ(g_source.Text, "x=1\r\ny=2" + ending);
  }
}

TEST_F(OldVersionsTest, EachVersionIsReadByItsOwnRules) {
  // Some of these are neighbours across a change of format: 4599 and 4600 differ by the modules,
  // 4710 and 4720 by the meaning of large numbers.
  for (const FormatVersion version :
       {3100, 3200, 3900, 4420, 4599, 4600, 4710, 4720, 5182, 5500, 6200, 6511, 6780, 6890, 7300}) {
    SCOPED_TRACE(version);
    // Starts from a clean state, so that a value read in the previous round cannot satisfy this
    // one.
    Restart();
    ASSERT_TRUE(ReadDocumentImage(OldDocument(version).Bytes(), "old.zor"));
    EXPECT_THAT(host_.Messages, IsEmpty());
    EXPECT_EQ(g_source.Text, "x=1\r\nF$='Air'");

    EXPECT_TRUE(g_settings.Units.EnglishUnits);
    EXPECT_EQ(g_settings.Units.AngleFactor, 1);
    // The bytes are the same in each version here; only their meaning changes.
    EXPECT_EQ(g_settings.Units.EnergyUnit, version < 6418 ? EnergyUnits::KJ : EnergyUnits::J);
    EXPECT_EQ(g_settings.StopCriteria.MaxIterations, 1000);
    EXPECT_EQ(g_settings.Options.ConditionNumberLimit, version < 7027 ? 12 : 20);
    EXPECT_EQ(g_settings.DefaultVarInfo[19].Format.Style,
              version < 4323 ? NumberStyle::Auto : NumberStyle::Fixed);
    EXPECT_EQ(g_settings.DefaultVarInfo[19].Upper, version < 4720 ? kInfinity : 1E99L);

    const VariableRec& x = VariableOf("x");
    EXPECT_EQ(x.LowerLimit, version < 4720 ? -kInfinity : -1E99L);
    EXPECT_EQ(std::pair(x.GuessLink, x.LowerLimitLink), std::pair(2, 0));
    EXPECT_EQ(x.DisplayPosition, version < 6890 ? 0 : 1);
    EXPECT_EQ(x.ShowInSolution, version < 3340 ? kDisplayNormal : kDisplayHidden);
    EXPECT_EQ(VariableOf("F$").Format.Style, NumberStyle::String);
    EXPECT_EQ(FindModule("pump") != nullptr, version >= 4600);

    const TableRec& table = *CurrentTable(TableKind::Parametric);
    EXPECT_EQ(table.TableName, version < 5500 ? "Table 1" : "Runs");
    EXPECT_EQ(table.Description, version < 6511 ? "" : "notes");
    EXPECT_EQ(table.Column(1).Width, 100);
    EXPECT_EQ(IsBlank(table.Column(1).Cell(2).Value), version < 4720);
    EXPECT_EQ(CellText(table, 2, 2) == "Steam", version >= 4420);
    EXPECT_EQ(table.FirstRun, version < 5155 ? 1 : 2);
    EXPECT_EQ(g_tables.StopIfErrorOccurs, version < 6745);

    EXPECT_THAT(g_min_max.IndependentVariables, ElementsAre(1));
    EXPECT_EQ(g_min_max.Generations, version < 6780 ? 128 : 2048);
    EXPECT_EQ(g_min_max.Individuals, version < 6780 ? 32 : 16);
    EXPECT_EQ(g_min_max.MutationRate, version < 7091 ? 3 : 5);

    EXPECT_EQ(g_layout.Of(ChildWindowTag::Equations).Bounds, (SmallRectRec{10, 20, 310, 220}));
    EXPECT_THAT(ArrangeWindowsAfterRead(800, 600).BackToFront,
                ElementsAre(ChildWindowTag::Equations, ChildWindowTag::Parametric));
    EXPECT_TRUE(g_layout.Maximized);
  }
}

TEST_F(OldVersionsTest, OldDropDownListsNameLinesOfTheStringTable) {
  // Compiles F$ first, because the item below refers to variable 1.
  ASSERT_TRUE(Check("F$='Air'"));
  struct Case {
    std::string Indexes;
    std::vector<std::string> Entries;
  };
  const Case kCases[] = {
      {"1 2 9 ", {"Air", "Steam", "??"}},
      {"1 2 9", {"Air", "Steam"}},  // an index without its blank is not taken
  };
  for (const Case& test : kCases) {
    ByteWriter file;
    StoredItem item{.Kind = static_cast<int>(TextItemKind::Input)};
    // DropIndex counts from 0, so 1 selects the second entry, Steam.
    item.VarNo = item.DropIndex = 1;
    item.HasDropDown = true;
    item.Text = test.Indexes;
    WriteItem(file, item);
    file.LongString("Air\r\nAIR\r\nSteam\r\n");

    ReadContext context{ByteReader(file.Bytes()), "old.zor", 4800};
    // The item must be in the diagram before the string table is read, for its indexes become
    // words only then.
    g_diagram.TextList = {ReadTextItem(context, ReadItem(context))};
    ReadStringTableSection(context);
    EXPECT_EQ(g_diagram.TextList[0].DropDown->Entries, test.Entries) << test.Indexes;
    EXPECT_EQ(g_diagram.TextList[0].Text, "Steam") << test.Indexes;
  }
}

}  // namespace
}  // namespace zor
