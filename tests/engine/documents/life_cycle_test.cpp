/*
 * Compares the saved image of a fresh small problem with one made after a failed run or after
 * reading another document, and expects equal bytes.
 */
#include "engine/documents/life_cycle.h"

#include "engine/core/settings.h"
#include "engine/documents/document.h"
#include "engine/documents/window_layout.h"
#include "tests/support/engine_test.h"
#include "tests/support/sample_problem.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using LifeCycleTest = EngineTest;

// A document holds all that belongs to a problem, so whatever is left over shows in it.
std::string ImageOfANewProblem() {
  NewProblem();
  EXPECT_TRUE(Solve("x=1"));
  return DocumentImage();
}

TEST_F(LifeCycleTest, AFailedProblemLeavesNothingToTheNext) {
  const std::string fresh = ImageOfANewProblem();
  NewProblem();
  // The directives change units, integration and stop criteria, and the run then fails inside f,
  // where f(0) divides by zero. So both the settings and the half-finished call must be undone.
  const SolveError error = ErrorOf(
      "$UnitSystem Eng R atm molar rad\n$IntegralAutoStep Fixed=7 Richardson=On\n"
      "$StopCriteria Iterations=3\n$CheckUnits Off\n"
      "Function f(a)\nf:=1/a\nEnd\nModule M(p:q)\nq=p\nEnd\nCall M(1:x)\ny[1]=f(0)");
  EXPECT_EQ(error.Selected, "f:=1/a") << error.Shown;
  EXPECT_TRUE(ImageOfANewProblem() == fresh);
}

TEST_F(LifeCycleTest, NorDoesADocumentLeaveItsDefaultsForNewVariables) {
  MakeSampleProblem();
  g_custom_colors.clear();  // the palette belongs to the program
  g_settings.DefaultVarInfo['X' - 'A'].Lower = -5;
  ASSERT_TRUE(SaveDocument("theirs.zor"));

  Restart();
  // The program's own default is set before the reference image is made. The document replaces it
  // only while open; the next new problem has the guess of 2 again.
  g_settings.DefaultVarInfo['X' - 'A'].Guess = 2;
  const std::string fresh = ImageOfANewProblem();
  ASSERT_TRUE(ReadDocument("theirs.zor"));
  EXPECT_EQ(DefaultVarInfoFor("x").Lower, -5);
  EXPECT_TRUE(ImageOfANewProblem() == fresh);
  EXPECT_EQ(DefaultVarInfoFor("x").Guess, 2);
}

}  // namespace
}  // namespace zor
