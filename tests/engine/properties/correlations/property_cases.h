#pragma once

// Tables of equation texts, with what each should give.

#include <initializer_list>
#include <string>

#include "engine/core/warnings.h"
#include "engine/properties/framework/fluid_factory.h"
#include "tests/support/engine_test.h"
#include "tests/support/solve.h"

namespace zor {

class PropertyCases : public EngineTest {
 protected:
  struct ValueCase {
    std::string Text;  // sets y
    double Expected;
    double Tolerance;
  };
  struct ErrorCase {
    std::string Text;
    Msg Error;
    std::string Quoted;  // a part of the message
  };
  struct WarningCase {
    std::string Text;
    std::string Quoted;  // a part of the only warning; empty for none
  };

  // `units` is the rest of a $UnitSystem directive.
  void ExpectValues(const std::string& units, std::initializer_list<ValueCase> cases) {
    for (const ValueCase& test : cases) {
      SCOPED_TRACE(units + ": " + test.Text);
      const testing::AssertionResult solved = Solve(Begin(units) + test.Text);
      EXPECT_TRUE(solved);
      EXPECT_NEAR(solved ? ValueOf("y") : test.Expected, test.Expected, test.Tolerance);
    }
  }

  void ExpectErrors(const std::string& units, std::initializer_list<ErrorCase> cases) {
    for (const ErrorCase& test : cases) {
      const SolveError error = ErrorOf(Begin(units) + test.Text);
      EXPECT_EQ(error.Number, test.Error) << test.Text;
      EXPECT_THAT(error.Shown, testing::HasSubstr(test.Quoted)) << test.Text;
    }
  }

  void ExpectWarnings(const std::string& units, std::initializer_list<WarningCase> cases) {
    for (const WarningCase& test : cases) {
      SCOPED_TRACE(test.Text);
      EXPECT_TRUE(Solve(Begin(units) + test.Text));
      std::string warnings;
      for (const WarningLine& line : g_warnings.Lines) warnings += line.Text;
      EXPECT_EQ(g_warnings.Lines.size(), test.Quoted.empty() ? 0 : 1) << warnings;
      EXPECT_THAT(warnings, testing::HasSubstr(test.Quoted));
    }
  }

  // The answer to a request that carries on from `earlier`.
  static PlotRequest Plot(Substance fluid, int code, PlotRequest earlier = {}, int line = 0) {
    earlier.Code = code;
    earlier.LineCount = line;
    AllocateFluid(fluid)->PlotData(earlier);
    return earlier;
  }

  // After each fresh start.
  virtual void Prepare() {}

 private:
  std::string Begin(const std::string& units) {
    Restart();
    Prepare();
    return "$UnitSystem " + units + "\n";
  }
};

}  // namespace zor
