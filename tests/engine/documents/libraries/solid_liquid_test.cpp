/*
 * Checks how a property's line is picked for a unit system and which material tables in a folder
 * hold that property's column. The fixture lays out a small tree of lookup files below the start
 * folder, and its tests add, cut or delete files before asking again. The index line links the
 * steps: its unit-adjusted text is what the search, the column name and the sample call all take
 * as input.
 */
#include "engine/documents/libraries/solid_liquid.h"

#include "tests/support/engine_test.h"
#include "tests/support/material_tables.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

TEST(SolidLiquidIndexTest, LinesFollowTheUnitSystem) {
  const UnitSystemRec si;
  UnitSystemRec si_joules;
  si_joules.EnergyUnit = EnergyUnits::J;
  UnitSystemRec si_bar;
  si_bar.PressureUnit = PressureUnits::Bar;
  UnitSystemRec english{.EnglishUnits = true};
  UnitSystemRec english_atm{.EnglishUnits = true, .PressureUnit = PressureUnits::Atm};
  struct Case {
    std::string_view Line;
    const UnitSystemRec& Units;
    std::string_view Listed;
  };
  // The first bracket is the SI unit and the second the English one; a lone bracket serves as it
  // is. The unit system then replaces the energy or pressure part, so kJ/kg-K becomes J/kg-K and
  // psia becomes atm. An unclosed bracket or a blank line gives an empty result.
  const Case kCases[] = {
      {"k_ [W/m-K] [Btu/hr-ft-R]", si, "k_ [W/m-K]"},
      {"k_ [W/m-K] [Btu/hr-ft-R]", english, "k_ [Btu/hr-ft-R]"},
      {"  rho_ [kg/m^3]  ", si, "rho_ [kg/m^3]"},
      {"c_ [kJ/kg-K] [Btu/lbm-R]", si_joules, "c_ [J/kg-K]"},
      {"c_ [kJ/kg-K] [Btu/lbm-R]", si, "c_ [kJ/kg-K]"},
      {"PV_ [kPa] [psia]", si_bar, "Pv_ [bar]"},
      {"pv_ [kPa] [psia]", english_atm, "Pv_ [atm]"},
      {"pv_ [kPa] [psia]", si, "Pv_ [kPa]"},
      {"e_ [no closing", si, ""},
      {"epsilon_", english, "epsilon_"},
      {"   ", si, ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(PropertyIndexLine(c.Line, c.Units), c.Listed) << c.Line;
}

class SolidLiquidTest : public EngineTest {
 protected:
  SolidLiquidTest() {
    g_folders.StartFolder = folder_;
    props_ = folder_ / "USERLIB/ZOR_SYSTEM/SOLID-LIQUID_PROPS";
    WriteFile(props_ / "SOLID-LIQUID_PROPS.TXT",
              "k_ [W/m-K] [Btu/hr-ft-R]\r\n\r\nc_ [kJ/kg-K] [Btu/lbm-R]\r\n");
    WriteFile(props_ / "Aluminum.LKT", MaterialTable({"T\r[K]", "k\r[W/m-K]", "c\r[kJ/kg-K]"}));
    // Here the column is headed K, while the property is k_, so the search has to ignore case.
    WriteFile(props_ / "metals/Copper.LKT", MaterialTable({"T\r[K]", "K\r[W/m-K]"}));
    WriteFile(props_ / "fluids/Water.LKT", MaterialTable({"T\r[K]", "c\r[kJ/kg-K]"}));
    // A table that names its grades before the property.
    WriteFile(props_ / "fluids/Oil.LKT", MaterialTable({"Name", "k"}));
    // Brass lies two folders down and Lead in a folder whose name starts with a dot. Both have a k
    // column, yet no expected list names them.
    WriteFile(props_ / "metals/old/Brass.LKT", MaterialTable({"T", "k"}));
    WriteFile(props_ / ".hidden/Lead.LKT", MaterialTable({"T", "k"}));
  }

  fs::path props_;
};

TEST_F(SolidLiquidTest, TheIndexIsReadOnlyWhereItIs) {
  ASSERT_EQ(SolidLiquidFolder(), props_);
  // The empty line between the two properties leaves no entry. Once the file is gone, the result
  // is nullopt and not an empty list.
  EXPECT_THAT(*ReadPropertyIndex(props_, {}), ElementsAre("k_ [W/m-K]", "c_ [kJ/kg-K]"));
  fs::remove(props_ / "SOLID-LIQUID_PROPS.TXT");
  EXPECT_EQ(ReadPropertyIndex(props_, {}), std::nullopt);
  EXPECT_FALSE(HasMaterialGroups(props_));
}

TEST_F(SolidLiquidTest, MaterialsAreTheTablesWithTheColumnInTheFolderAndItsSubfolders) {
  // Tables of the folder itself come first, then those of fluids and metals, so Oil stands before
  // Copper.
  EXPECT_THAT(MaterialsWithProperty(props_, "k_ [W/m-K]", "All data"),
              ElementsAre("Aluminum", "Oil", "Copper"));
  EXPECT_THAT(MaterialsWithProperty(props_, "c_ [kJ/kg-K]", "All data"), ElementsAre("Aluminum", "Water"));
  EXPECT_THAT(MaterialsWithProperty(props_, "rho_ [kg/m^3]", "All data"), testing::IsEmpty());
}

TEST_F(SolidLiquidTest, AGroupRestrictsTheMaterialsUnlessItsFileIsMissing) {
  // Names in a group file match without regard to case or surrounding blanks. Oil has the column
  // but is not in the group, so it drops out.
  WriteFile(props_ / "Metals.TXT", "aluminum\r\n COPPER \r\n");
  ASSERT_TRUE(HasMaterialGroups(props_));
  EXPECT_THAT(MaterialsWithProperty(props_, "k_ [W/m-K]", "Metals"), ElementsAre("Aluminum", "Copper"));
  EXPECT_THAT(MaterialsWithProperty(props_, "k_ [W/m-K]", "Insulation"),
              ElementsAre("Aluminum", "Oil", "Copper"));
}

TEST_F(SolidLiquidTest, ADamagedTableIsLeftOutAndTheOthersStay) {
  const std::string whole = MaterialTable({"T", "c", "k"}, 1000);
  // No columns: only that file is missing, not the tables after it in its folder.
  WriteFile(props_ / "Argon.LKT", whole.substr(0, 16) + std::string(2, '\0'));
  // Counts that promise more than the file holds.
  WriteFile(props_ / "Bismuth.LKT", whole.substr(0, whole.size() / 2));
  // Zinc sorts after the damaged Argon and Bismuth, so a search that gave up at a bad file would
  // lose it.
  WriteFile(props_ / "Zinc.LKT", whole);
  WriteFile(props_ / "Tin.LKT", "");
  EXPECT_THAT(MaterialsWithProperty(props_, "k_ [W/m-K]", "All data"),
              ElementsAre("Aluminum", "Zinc", "Oil", "Copper"));
  EXPECT_TRUE(LookupFileHasColumn(props_ / "Zinc.LKT", "K"));
  EXPECT_FALSE(LookupFileHasColumn(props_ / "Bismuth.LKT", "K"));
  // The half file still reaches the heading of T, its first column, but not that of k, its last.
  EXPECT_TRUE(LookupFileHasColumn(props_ / "Bismuth.LKT", "T"));
}

TEST(SolidLiquidExampleTest, TheCallNamesTheMaterialAndTemperature) {
  EXPECT_EQ(PropertyColumnName("k_ [W/m-K]"), "K");
  EXPECT_EQ(PropertyColumnName("alpha_th_ [m^2/s]"), "ALPHA_TH");
  EXPECT_EQ(SolidLiquidExample("k_ [W/m-K]", "Aluminum"), "k=k_('Aluminum', Temperature)");
  EXPECT_EQ(SolidLiquidExample("Pv_ [bar]", "Water"), "Pv=Pv_('Water', Temperature)");
  // The left side is the function name less its last character, even where that is not an
  // underscore: _e gives _.
  EXPECT_EQ(SolidLiquidExample("_e [-]", "Glass"), "_=_e('Glass', Temperature)");
  EXPECT_EQ(SolidLiquidExample("k_ [W/m-K]", ""), "no example available");
}

}  // namespace
}  // namespace zor
