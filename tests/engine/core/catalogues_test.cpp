/*
 * Checks the tables of functions, unit keywords and substances through their lookups, and the
 * adding of user substances from files. The substance table is global and counts from 1. InitCore
 * fills it with the built-in rows, and user files append behind them until the table is full.
 */
#include "engine/core/function_catalogue.h"
#include "engine/core/init.h"
#include "engine/core/preferences.h"
#include "engine/core/substances.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/property_table.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using Catalogues = EngineTest;

TEST_F(Catalogues, EveryFunctionIsFoundByItsNameInAnyCase) {
  ASSERT_EQ(BuiltInFunctions().size(), 128U);
  ASSERT_EQ(PropertyFunctions().size(), 36U);
  for (const auto& function : BuiltInFunctions())
    EXPECT_EQ(FindBuiltInFunction(ToLower(function.Name)), &function);
  // Comparing addresses proves more than equal names: if two entries shared a name or a token
  // pair, the lookup could return just one of them and the loop would fail.
  for (const auto& function : PropertyFunctions()) {
    EXPECT_EQ(FindPropertyFunction(ToUpper(function.Name)), &function);
    EXPECT_EQ(FindPropertyFunction(function.Token, function.SubCode), &function);
  }
  EXPECT_EQ(FindBuiltInFunction("Enthalpy"), nullptr);
  EXPECT_EQ(FindFunctionByToken(Token::Integral)->Name, "INTEGRAL");
  EXPECT_EQ(FindFunctionByToken(Token::OneArgument, 99), nullptr);
}

TEST_F(Catalogues, UnitSystemKeywordsGoByTwoLetters) {
  // Case does not matter, but length does: "r" alone is R, while "Rad" means radians.
  EXPECT_EQ(FindUnitSystemKeyword("psia"), UnitSystemKeyword::Psia);
  EXPECT_EQ(FindUnitSystemKeyword("Rad"), UnitSystemKeyword::Radians);
  EXPECT_EQ(FindUnitSystemKeyword("r"), UnitSystemKeyword::R);
  EXPECT_EQ(FindUnitSystemKeyword("J"), UnitSystemKeyword::J);
  EXPECT_EQ(FindUnitSystemKeyword("Kelvin"), std::nullopt);
}

TEST_F(Catalogues, SubstancesSortByCharacterCode) {
  std::vector<Substance> sorted = SortedSubstances();
  ASSERT_EQ(sorted.size(), 108U);
  sorted.resize(4);
  EXPECT_THAT(sorted,
              testing::ElementsAre(Substance::Acetone, Substance::Air, Substance::AirH2O, Substance::AirHa));
  EXPECT_EQ(FindSubstance("N-BUTANE"), Substance::NButane);
  EXPECT_EQ(FindSubstance("defer"), std::nullopt);
}

TEST_F(Catalogues, UserFilesAddRowsAndABadOneCostsOneMessage) {
  InitCore(folder_);
  // The folder is set in lower case but written as UserLib, so it must be found in any case. One
  // file repeats a built-in fluid, which costs a message and adds no row. The other two add one
  // each, taking 108 to 110.
  g_preferences.FolderList[kUserLibraryFolder] = "userlib";
  WriteFile("UserLib/a.mhe", "r134A\n");
  WriteFile("UserLib/gas.idg", "// comment\r\nMyGas|Made up\r\n1.0\r\n");
  WriteFile("UserLib/MHE property files/r.MHE", "R999\n");
  LoadUserPropertyFiles();

  EXPECT_THAT(host_.Messages, testing::ElementsAre(MessageText(Msg::DuplicateFluid, "r134A")));
  EXPECT_FALSE(Failed());
  ASSERT_EQ(SubstanceCount(), 110);
  EXPECT_EQ(g_substances[109].Name, "MyGas");
  EXPECT_EQ(g_substances[109].Description, "Made up");
  EXPECT_EQ(g_substances[109].Kind, SubstanceKind::IdealGas);
  EXPECT_EQ(g_substances[110].Kind, SubstanceKind::Correlation);
  // Initialising again drops the user rows.
  InitCore(folder_);
  EXPECT_EQ(SubstanceCount(), 108);
}

TEST_F(Catalogues, AFileThatFailsTakesNoRow) {
  for (const std::filesystem::path& file :
       {folder_ / "missing.idg", WriteFile("nameless.idg", "// nothing\n")}) {
    ClearError();
    EXPECT_FALSE(LoadPropertyFile(file));
    EXPECT_EQ(g_error.ErrorNumber, Msg::FileReadError);
  }
  // The names follow the growing count and so stay distinct. The loop ends when the full table
  // refuses a row, at 225.
  while (AddSubstance("Gas" + std::to_string(SubstanceCount()), SubstanceKind::NasaGas)) {
  }
  EXPECT_EQ(g_error.ErrorNumber, Msg::TooManySubstances);
  EXPECT_EQ(SubstanceCount(), 225);
}

}  // namespace
}  // namespace zor
