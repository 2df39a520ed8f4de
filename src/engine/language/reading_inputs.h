#pragma once

namespace zor {

// What a reading takes from outside the equation text. The commands set these.
struct ReadingInputs {
  bool KeepValuesOnCompile = false;  // the variables keep the last solution, as printing needs
};
inline ReadingInputs g_reading_inputs;

}  // namespace zor
