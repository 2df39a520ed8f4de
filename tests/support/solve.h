#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/equations/variable.h"

// Equations in, values or an error out, inside an EngineTest:
//
//   ASSERT_TRUE(Solve("x^2+y^2=25; x-y=1"));
//   EXPECT_NEAR(ValueOf("x"), 4, 1e-6);
//
//   const SolveError error = ErrorOf("x=3; x=4");
//   EXPECT_EQ(error.Number, Msg::VariableAlreadySet);
//   EXPECT_EQ(error.Selected, "x=4");

namespace zor {

// The Solve and Check commands on a new text. The variables of earlier texts stay, as they do in the editor.
// A failure carries the message that was shown.
testing::AssertionResult Solve(std::string_view text);
testing::AssertionResult Check(std::string_view text);

struct SolveError {
  Msg Number = Msg::None;  // None when the text solves; Cancelled for a failure that ends in a question
  std::string Shown;       // the text of the last message box
  std::string Selected;    // the part of the equation text that the error points at
};

SolveError ErrorOf(std::string_view text);

// Of the main program. A name that it does not have fails the test.
VariableRec& VariableOf(std::string_view name);
double ValueOf(std::string_view name);
std::string StringOf(std::string_view name);

}  // namespace zor
