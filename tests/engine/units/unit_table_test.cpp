/*
 * Checks how the global unit table is loaded, replaced, stored and restored, and how the list of
 * default units is loaded, edited and saved. A test body begins with the standard table already in
 * place, put there by the fixture, and works on the shared globals g_unit_table, g_default_units
 * and g_settings. Files for the loaders go into the fixture's temporary folder, and complaints
 * come back through host_.Messages.
 */
#include "engine/units/unit_table.h"

#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/bytes.h"
#include "engine/platform/files.h"
#include "engine/units/conversion.h"
#include "engine/units/default_units.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

using UnitTableTest = EngineTest;

TEST_F(UnitTableTest, ShipsTheStandardTable) {
  EXPECT_EQ(g_unit_table.Units().size(), 222);
  EXPECT_EQ(ListUnitGroups().size(), 31);
  EXPECT_EQ(ListGroupUnits("Power ").Formula, "(L^2-M/T^3)");
  EXPECT_THAT(ListGroupUnits("Cost ").Names, ElementsAre("cents", "$"));
  EXPECT_THAT(ListDerivedUnits("Power "), Contains("Btu/s"));
}

TEST_F(UnitTableTest, ReadsAUsersFile) {
  ASSERT_TRUE(ParseUnitString("m"));
  // Only J and $ come out of this. The line ahead of the first group, the } line and the blank
  // line add no unit and raise no message; #$ enters a unit called $, where a leading $ would open
  // a group.
  WriteFile("units.txt", "early 1\n$Energy (m-l^2/t^2)\n  J   1\n} a note\n\n$Odd (L^12-M^-2)\n#$ 2.5\n");
  LoadUnitTable(folder_);

  EXPECT_THAT(host_.Messages, ElementsAre());
  EXPECT_EQ(g_unit_table.Units().size(), 2);
  EXPECT_EQ(FormatDimensions(FindUnit("j")->Dimensions), "(L^2-M/T^2)");
  EXPECT_EQ(FormatDimensions(FindUnit("$")->Dimensions), "(L)");
  EXPECT_EQ(FindUnit("$")->Factor, 2.5L);
  EXPECT_FALSE(ParseUnitString("m")) << "a text read with the earlier table";
}

// The earlier table goes, and the units above the faulty line take its place.
TEST_F(UnitTableTest, AFaultyLineEndsTheFileWithTheUnitsAboveIt) {
  const struct {
    const char* File;
    const char* Message;
  } kCases[] = {
      {"$Length (L)\nm 1\nft\nyd 0.9144\n", "Improper format in Conversions files for ft."},
      {"$Length (L)\nm 1\nft x\nyd 0.9144\n",
       "x can not be converted into a number.  Please check the equation ft x"},
  };
  for (const auto& test : kCases) {
    // Starts from the full table again, or the single unit left by the previous case could pass
    // for this one's.
    LoadUnitTable(g_folders.ProgramFolder);
    ASSERT_EQ(g_unit_table.Units().size(), 222);
    host_.Messages.clear();
    WriteFile("UNITS.TXT", test.File);
    LoadUnitTable(folder_);
    EXPECT_THAT(host_.Messages, ElementsAre(test.Message));
    ASSERT_EQ(g_unit_table.Units().size(), 1);
    EXPECT_EQ(g_unit_table.Units()[0].Name, "m");
  }
}

TEST_F(UnitTableTest, StoredCopyIsInstalledOnlyWhole) {
  ByteWriter writer;
  WriteUnitTable(writer);
  ASSERT_EQ(writer.Bytes().size(), 2 + 222 * 190);
  g_unit_table = {};

  // 1000 bytes hold the first 2, five records of 190 and 48 bytes of a sixth; even the five whole
  // ones must not be installed.
  ByteReader cut(std::string_view(writer.Bytes()).substr(0, 1000));
  EXPECT_FALSE(ReadUnitTable(cut));
  EXPECT_TRUE(g_unit_table.Units().empty());

  ByteReader whole(writer.Bytes());
  ASSERT_TRUE(ReadUnitTable(whole));
  EXPECT_EQ(UnitConversionFactor("ton", "kW").Text, "3.516852");
}

TEST_F(UnitTableTest, StandardDefaultUnitsFollowTheUnitSystemUntilEdited) {
  for (const bool english : {false, true}) {
    g_settings.Units.EnglishUnits = english;
    LoadStandardDefaultUnits();
    EXPECT_THAT(g_default_units.DefaultUnitsList, Contains(english ? "Btu/lb_m-R" : "kJ/kg-K"));
    for (const std::string& units : g_default_units.DefaultUnitsList)
      EXPECT_TRUE(ParseUnitString(units)) << units;
  }
  // The loop leaves the English list loaded. Once it is edited, asking for the SI list must not
  // replace it.
  g_default_units.Add("furlong");
  g_settings.Units.EnglishUnits = false;
  LoadStandardDefaultUnits();
  EXPECT_THAT(g_default_units.DefaultUnitsList, Contains("furlong"));
}

// The program's list is shared by every user, so an edited copy of it is kept in the user's folder.
TEST_F(UnitTableTest, EditedStandardDefaultUnitsAreTheUsersOwn) {
  const std::filesystem::path shipped = g_folders.StartFolder / "SI_DefaultUnits.unt";
  const std::string before = ReadFile(shipped);
  LoadStandardDefaultUnits();
  g_default_units.Add("furlong");
  SaveDefaultUnits();
  EXPECT_EQ(ReadFile(shipped), before);
  // Forgets the edit in memory, so that furlong can only come back from the saved file.
  g_default_units = {};
  LoadStandardDefaultUnits();
  EXPECT_THAT(g_default_units.DefaultUnitsList, Contains("furlong"));
  EXPECT_EQ(g_default_units.DefaultUnitsFile, SettingsFolder() / "SI_DefaultUnits.unt");
}

TEST_F(UnitTableTest, EditedDefaultUnitsGoBackToTheirOwnFile) {
  ASSERT_EQ(g_default_units.Load(WriteFile("mine.unt", "m\n\nKJ/KG\r\nkJ/kg\n")), IOError::None);
  EXPECT_THAT(g_default_units.DefaultUnitsList, ElementsAre("KJ/KG", "kJ/kg", "m"));
  // A failed load must keep the list and its file name, since the save below still goes to
  // mine.unt.
  EXPECT_NE(g_default_units.Load(folder_ / "missing.unt"), IOError::None);
  // The spaces are trimmed when the units of variables are merged: the saved file has a plain bar.
  MainModule().Variables[NewVariable(MainModule(), "p")].Units = " bar ";
  g_default_units.Add("kJ/kg");
  g_default_units.MergeVariableUnits();
  SaveDefaultUnits();
  EXPECT_EQ(ReadFile("mine.unt"), "bar\r\nKJ/KG\r\nkJ/kg\r\nm\r\n");
}

}  // namespace
}  // namespace zor
