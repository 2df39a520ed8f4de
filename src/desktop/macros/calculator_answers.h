#pragma once

// What the Calculator window answers for a line of its text. It uses the program's functions, fluids and
// constants, in the main program's unit system, and reads the main-program variables that have values. Its
// own names are main-program variables of state kStateCalculator, which the equations never see.

#include <string>
#include <string_view>

namespace zor {

struct CalculatorAnswer {
  std::string Text;  // "= 19.67951414", "a = 3", "= 'text'" or "Error: " and the message
  bool Failed = false;
};

// `expression` or `name = expression`. The line is evaluated as it stands; an error is answered, not left
// pending.
CalculatorAnswer EvaluateCalculatorLine(std::string_view line);

// The names that the calculator has defined keep their values until the program ends, also after New and
// Open.
void ForgetCalculatorNames();

}  // namespace zor
