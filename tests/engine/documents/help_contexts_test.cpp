/*
 * Checks how a help number leads to a page and heading: the lines of contexts.txt become a map,
 * and HelpContexts looks numbers up in it, with the contents page as the fallback.
 */
#include "engine/documents/help_contexts.h"

#include <gtest/gtest.h>

#include "tests/support/engine_test.h"

namespace zor {
namespace {

TEST(HelpContextsTest, ReadsNumberPageAndHeading) {
  // The first line for a number wins, so "41 other.md" is ignored. A heading may be missing but a
  // page may not, and 12x is no number.
  const std::map<int, HelpPlace> places = ParseHelpContexts(
      "# a comment\r\n"
      "\r\n"
      "41 preferences.md Preferences\r\n"
      "13\tmenus.md   Save As  \n"
      "81 contents.md\n"
      "12x menus.md\n"
      "7\n"
      "41 other.md taken\n");
  EXPECT_EQ(places, (std::map<int, HelpPlace>{{13, {"menus.md", "Save As"}},
                                              {41, {"preferences.md", "Preferences"}},
                                              {81, {"contents.md", ""}}}));
}

class HelpFolderTest : public EngineTest {};

TEST_F(HelpFolderTest, NumberWithoutPageOpensTheContents) {
  const Path folder = folder_ / "help";
  create_directories(folder);
  WriteFile(folder / "contexts.txt", "5 units.md Checking\n6 missing.md\n");
  WriteFile(folder / "units.md", "# Units\n");
  const HelpContexts help(folder);
  EXPECT_EQ(help.PlaceOf(5), (HelpPlace{"units.md", "Checking"}));
  // 6 is listed but its page does not exist, while 7 is not listed.
  EXPECT_EQ(help.PlaceOf(6), (HelpPlace{"contents.md", ""}));
  EXPECT_EQ(help.PlaceOf(7), (HelpPlace{"contents.md", ""}));
}

TEST_F(HelpFolderTest, FrenchLocaleTakesTheFrenchPagesWhenThereAreAny) {
  // The French folder has to exist before the locale can select it.
  EXPECT_EQ(HelpFolder(folder_, "fr_FR"), folder_ / "help");
  create_directories(folder_ / "help_fr");
  EXPECT_EQ(HelpFolder(folder_, "fr_CA"), folder_ / "help_fr");
  EXPECT_EQ(HelpFolder(folder_, "de_DE"), folder_ / "help");
}

}  // namespace
}  // namespace zor
