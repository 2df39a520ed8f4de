/*
 * Solves short equation texts whose $INCLUDE directives name files written just beforehand, then
 * checks the values, the messages and the text selected for an error. The fixture puts a loader
 * that compiles plain text into g_attachments, so a library here is ordinary source. Messages,
 * answers and chosen paths pass through host_, and the text as the engine leaves it is read back
 * from g_source.
 */
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/life_cycle.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/language/attachments.h"
#include "engine/language/driver.h"
#include "engine/platform/scoped_value.h"
#include "engine/units/default_units.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class IncludesTest : public EngineTest {
 protected:
  // Libraries as plain text, without their file form.
  const ScopedValue<IncludeLoaders::Loader> loader_{
      g_attachments.Include.Library,
      [this](const std::filesystem::path& file) { CompileLibrary(ReadFile(file), file); }};
};

// The file switches to the decimal comma for itself, while the path differs from the written name
// in case and slash.
TEST_F(IncludesTest, ReadsAFileOfEquationsInItsOwnConvention) {
  WriteFile("parts/Comma.txt", "{$DS,}a=1,5: b=MAX(a;2,5)\n{two\nlines}\n$IF MACRO\nc=1\n$ELSE\nc=2\n$ENDIF");
  ASSERT_TRUE(Solve("$include 'parts\\comma.TXT' {shared}\ns=a+b+c"));
  // a is 1.5, b is MAX(1.5; 2.5) = 2.5 and the $ELSE branch gives c = 2, so s is 6.
  EXPECT_NEAR(ValueOf("s"), 6, 1e-9);
}

TEST_F(IncludesTest, PointsAtTheDirectiveForWhatGoesWrong) {
  WriteFile("bad.txt", "a=1\nb=(2");
  WriteFile("open.txt", "a=1 {");
  WriteFile("model.zor", "");
  WriteFile("self.lib", "$INCLUDE self.lib");
  WriteFile("common.lib", "FUNCTION f(x)\n$COMMON a\nf:=a\nEND");
  const std::pair<std::string, Msg> kCases[] = {
      {"bad.txt", Msg::UnmatchedParentheses},   {"open.txt", Msg::UnmatchedComment},
      {"model.zor", Msg::IncludeNeedsTextFile}, {"self.lib", Msg::FinishedText},
      {"common.lib", Msg::CommonInLibrary},
  };
  for (const auto& [file, number] : kCases) {
    // Messages pile up in host_, so without this the count of one below would hold for the first
    // file only.
    host_.Messages.clear();
    const SolveError error = ErrorOf("x=1\n$INCLUDE " + file + "\ny=2");
    EXPECT_EQ(error.Number, number) << file << ": " << error.Shown;
    // The selection is the directive in the main text, even where the fault is inside the included
    // file.
    EXPECT_EQ(error.Selected, "$INCLUDE " + file);
    EXPECT_EQ(host_.Messages.size(), 1u) << file;
  }
}

TEST_F(IncludesTest, AMissingFileIsAFailureUnlessTheUserFindsIt) {
  const std::string text = "$UNITSYSTEM RAD\n$INCLUDE gone.txt\ny=a+1\nz=(";
  EXPECT_EQ(ErrorOf(text).Number, Msg::Cancelled);
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("Do you want to browse")));

  const auto found = WriteFile("elsewhere/found.txt", "a=4");
  host_.Answers = {Answer::Yes};
  host_.ChosenPaths = {found};
  // The error has moved on to the last line, which shows that the chosen file was read in place of
  // the missing one.
  EXPECT_EQ(ErrorOf(text).Selected, "z=(");
  EXPECT_THAT(g_source.Text, HasSubstr("$INCLUDE " + found.string() + "\r\ny=a+1"));
  EXPECT_NEAR(ValueOf("y"), 5, 1e-9);

  g_mode.BatchMode = true;
  EXPECT_EQ(ErrorOf(text).Number, Msg::FileNotFound);
}

// The routine twice calls add, which the library defines only further down.
TEST_F(IncludesTest, ALibraryOutlivesTheProblem) {
  const std::string library =
      "FUNCTION twice(x)\nCALL add(x,x: s); twice:=s\nEND\nPROCEDURE add(a,b: c)\nc:=a+b\nEND\n"
      "MODULE half(a: b)\n2*b=a\nEND\ntrial=twice(1)";
  const auto file = WriteFile("tools.lib", library);
  const std::string text = "FUNCTION own(x);own:=x;END\r\nn=2\r\n$INCLUDE tools.lib\r\ny=twice(own(n))";
  ASSERT_TRUE(Solve(text));
  // Solving again must neither report the library's routines as replaced nor change the text.
  ASSERT_TRUE(Solve(text));
  EXPECT_EQ(ValueOf("y"), 4);
  EXPECT_EQ(g_source.Text, text);
  // Only n and y count here; the library's own equation for trial adds no variable to the main
  // module.
  EXPECT_EQ(MainModule().DisplayOrder.size(), 2u);
  EXPECT_EQ(g_problem.Routines[FindRoutine("add")].SourceFile, file);
  EXPECT_THAT(host_.Messages, testing::IsEmpty());

  NewProblem();
  // twice(3) is 6 and half solves 2*z = 6, so z is 3 although NewProblem came between.
  ASSERT_TRUE(Solve("CALL half(twice(3): z)"));
  EXPECT_NEAR(ValueOf("z"), 3, 1e-9);
  EXPECT_EQ(ErrorOf("MODULE half(a: b)").Number, Msg::NameAlreadyUsed);
}

TEST_F(IncludesTest, ALibraryOnItsOwnReportsWhatItReplacesAndWhatIsWrong) {
  ASSERT_TRUE(CompileLibrary("FUNCTION f(x);f:=1;END", "one.lib"));
  EXPECT_FALSE(CompileLibrary("FUNCTION f(x);f:=2;END\nFUNCTION g(x);g:=1;g:=(1;END", "two.lib"));
  EXPECT_THAT(host_.Messages, ElementsAre(HasSubstr("Function f was previously defined in file one.lib"),
                                          HasSubstr("unmatched parentheses")));
  // The second library failed as a whole, yet its complete f replaced the first one, while g
  // cannot be used.
  ASSERT_TRUE(Solve("y=f(0)"));
  EXPECT_EQ(ValueOf("y"), 2);
  EXPECT_FALSE(Solve("y=g(0)"));
}

TEST_F(IncludesTest, LoadsPreferencesAndUnitLists) {
  g_stored.Units = {.AngleUnit = AngleUnits::Radians, .AngleFactor = 1};
  ASSERT_TRUE(SavePreferences(folder_ / "radians.prf"));
  Restart();
  WriteFile("mine.unt", "furlong\r\n");
  ASSERT_TRUE(Solve("x=COS(3)\n$INCLUDE radians.prf\n$INCLUDE mine.unt"));
  // This is the cosine of 3 radians; 3 degrees would give about 0.9986. The directive stands below
  // the equation and still governs it.
  EXPECT_NEAR(ValueOf("x"), -0.9899925, 1e-6);
  EXPECT_THAT(g_default_units.DefaultUnitsList, ElementsAre("furlong"));
}

}  // namespace
}  // namespace zor
