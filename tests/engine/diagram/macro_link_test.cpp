/*
 * Reads the file name and arguments of a macro link and replaces arguments that name variables by
 * their formatted values. SplitMacroArgument cuts the list into pieces; ReadMacroLink returns
 * nothing on failure and leaves the reason in the global error.
 */
#include "engine/diagram/macro_link.h"

#include "engine/core/errors.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "tests/support/engine_test.h"

namespace zor {
namespace {

using MacroLinkTest = EngineTest;

TEST_F(MacroLinkTest, ArgumentsEndAtABlankOrASeparatorOutsideBrackets) {
  struct Case {
    std::string text;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"5,x", {"5", "x"}},
      {"  5 , x", {"5", "x"}},
      {"[1,2,3],4", {"[1,2,3]", "4"}},
      {"[[1,2],3] 4", {"[[1,2],3]", "4"}},
      {"[1, 2]", {"[1,", "2]"}},  // a blank ends an argument even in brackets
  };
  for (const Case& c : cases) {
    std::string rest = c.text;
    std::vector<std::string> taken;
    while (!rest.empty()) taken.push_back(SplitMacroArgument(rest, ','));
    EXPECT_EQ(taken, c.arguments) << c.text;
  }
}

TEST_F(MacroLinkTest, VariablesGiveTheirValuesInTheirOwnFormat) {
  const int x = NewVariable(MainModule(), "x");
  MainModule().Variables[x].Value = 2.5;
  MainModule().Variables[x].Format = {NumberStyle::Fixed, 2};
  const std::optional<MacroLink> link = ReadMacroLink("add.emf 5,x, y");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->File, "ADD.EMF");
  // x becomes "2.50" by its own format; y names no variable here and stays as text in capitals.
  EXPECT_EQ(link->Arguments, (std::vector<std::string>{"5", "2.50", "Y"}));
}

TEST_F(MacroLinkTest, NoExtensionOrABracketIsRefused) {
  EXPECT_FALSE(ReadMacroLink("add.mac 5"));
  EXPECT_TRUE(FailedWith(Msg::MacroFileExtension));
  // Cleared so that the next check sees only the error of the second link.
  ClearError();
  EXPECT_FALSE(ReadMacroLink("add.emf f(5)"));
  EXPECT_TRUE(FailedWith(Msg::IllegalVariableName));
  EXPECT_EQ(g_error.ErrorArgs[0], "(");
}

}  // namespace
}  // namespace zor
