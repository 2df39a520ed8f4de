#pragma once

// The functions and procedures that outside libraries provide. The compiler finds them by name and writes
// their number into the program; the loaders register them.

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/numbered.h"
#include "engine/platform/real.h"

namespace zor {

struct OutsideRoutineRec {
  std::string Name;            // in upper case
  std::filesystem::path Path;  // the library; empty for a built-in procedure
  std::filesystem::path HelpFile;

  // Computes the outputs, of which a function has one, from the text argument (empty when the call has
  // none) and the numbers. A failure sets the error. False when the routine crashed: what it left is no
  // result to reuse, even where the crash raised no error.
  std::function<bool(std::string_view text, std::span<const Real> inputs, std::span<Real> outputs)> Call;

  // The call that Function Info offers to paste, as the routine gives it when asked (empty when it gives
  // none). Nothing, with the error set, when the routine crashed on being asked.
  std::function<std::optional<std::string>()> Example;

  // Every output of a procedure is an equation of its own, so the last call is remembered.
  bool NoCache = false;
  std::string CachedText;
  std::vector<Real> CachedInputs;
  std::vector<Real> CachedOutputs;  // empty while there is no call to reuse
};

// A routine's number is its place in its list.
struct OutsideRoutines {
  Numbered<OutsideRoutineRec> Functions;
  Numbered<OutsideRoutineRec> Procedures;
};
inline OutsideRoutines g_outside_routines;

// The routine's number, or 0. Case is ignored.
int FindOutsideFunction(std::string_view name);
int FindOutsideProcedure(std::string_view name);

}  // namespace zor
