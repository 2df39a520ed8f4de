#include "engine/core/warnings.h"
#include "engine/documents/document.h"
#include "engine/language/driver.h"
#include "engine/platform/files.h"
#include "engine/units/unit_check.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {
namespace {

using ExamplesTest = EngineTest;

struct Example {
  const char* File;
  const char* Variable;
  double Expected;
  double Tolerance;
};

const Example kExamples[] = {
    // 80 - 60 N / (1 + N / 2), where N = UA / (m cp) and cp = 4193 J/kg-K
    {"data/program/HELLO.TXT", "T_out", 72.42, 0.01},
    // Moran and Shapiro, Fundamentals of Engineering Thermodynamics, example 8.2
    {"examples/rankine_cycle.txt", "eta_th", 0.314, 0.002},
    // Cengel and Boles, Thermodynamics, example 11-1, whose refrigerator has 3.97
    {"examples/heat_pump.txt", "COP", 4.97, 0.01},
    // tanh(mL) / mL, with mL = 1
    {"examples/fin.txt", "eta_fin", 0.7616, 0.0005},
    // 20 + 280 exp(-600 / 305.5)
    {"examples/cooling_body.txt", "T", 59.28, 0.02},
    // The Moody chart gives f = 0.0222 at Re = 1E5 and a roughness of 0.001
    {"examples/pipe_flow.txt", "V", 2.0, 0.01},
    // From the JANAF tables
    {"examples/flame_temperature.txt", "T_flame", 2327 - 273.15, 5},
};

TEST_F(ExamplesTest, EachSolvesWithSoundUnitsAndNoWarning) {
  for (const Example& example : kExamples) {
    SCOPED_TRACE(example.File);
    Restart();
    ASSERT_TRUE(ReadDocument(SourceFolder() / example.File));
    EXPECT_TRUE(SolveEquations());
    EXPECT_THAT(host_.Messages, testing::IsEmpty());
    EXPECT_NEAR(ValueOf(example.Variable), example.Expected, example.Tolerance);
    for (const WarningLine& warning : g_warnings.Lines) ADD_FAILURE() << warning.Text;
    for (const UnitProblem& problem : ListUnitProblems()) ADD_FAILURE() << problem.Text;
  }
}

TEST_F(ExamplesTest, NoneIsLeftUntested) {
  EXPECT_EQ(ListFiles(SourceFolder() / "examples", ".txt").size(), std::size(kExamples) - 1);
}

}  // namespace
}  // namespace zor
