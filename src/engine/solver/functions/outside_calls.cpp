// Calls of the routines in outside_routines.h.

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/string_table.h"
#include "engine/solver/functions/functions.h"
#include "engine/solver/outside_routines.h"

namespace zor {
namespace {

// An index of zero or below stands for no text and becomes an empty view without a look into the
// string table.
std::string_view PopTextArgument(Evaluation& evaluation) {
  const int index = evaluation.PopInteger();
  return index > 0 ? std::string_view(NameByIndex(index)) : "";
}

// Null means either that the number is unknown or that an error was already pending, for instance
// from popping the arguments. One null check in the callers therefore covers both, and the routine
// is not called with bad inputs.
OutsideRoutineRec* Find(Numbered<OutsideRoutineRec>& routines, int number) {
  OutsideRoutineRec* routine = routines.Find(number);
  if (!routine) Fail(Msg::ExternalProcedureNotFound, number);
  return Failed() ? nullptr : routine;
}

}  // namespace

// The stack: the routine's number, the text, the inputs, and their count plus one.
void RunOutsideFunction(Evaluation& evaluation) {
  // The count takes in the text as well, so a count of 4 means three inputs.
  const std::span<const Real> inputs = evaluation.PopValues(evaluation.PopInteger() - 1);
  const std::string_view text = PopTextArgument(evaluation);
  const OutsideRoutineRec* function = Find(g_outside_routines.Functions, evaluation.PopInteger());
  if (!function) return;
  // If the routine leaves the result unwritten, this is the value pushed.
  Real result = kFailedValue;
  function->Call(text, inputs, {&result, 1});
  evaluation.Push(result);
}

// The stack: the text, the inputs, their count plus one, the count of the outputs, the routine's number,
// and the output wanted.
void RunOutsideProcedure(Evaluation& evaluation) {
  const int wanted = evaluation.PopInteger();
  const int number = evaluation.PopInteger();
  const int output_count = evaluation.PopInteger();
  const std::span<const Real> inputs = evaluation.PopValues(evaluation.PopInteger() - 1);
  const std::string_view text = PopTextArgument(evaluation);
  OutsideRoutineRec* procedure = Find(g_outside_routines.Procedures, number);
  if (!procedure) return;
  // Outputs count from 1. Passing this check also means output_count is at least 1, which the
  // cache test and the final index rely on.
  if (wanted < 1 || wanted > output_count) return void(Fail(Msg::SyntaxError));

  std::vector<Real>& outputs = procedure->CachedOutputs;
  const std::vector<Real>& cached = procedure->CachedInputs;
  // Calls that differ only in the output wanted share one run of the procedure. Outputs cleared
  // after a failure have size 0, which cannot equal output_count, so the next call runs the
  // procedure again even with the same text and inputs.
  if (procedure->NoCache || std::ssize(outputs) != output_count || text != procedure->CachedText ||
      !std::equal(inputs.begin(), inputs.end(), cached.begin(), cached.end())) {
    procedure->CachedText = text;
    procedure->CachedInputs.assign(inputs.begin(), inputs.end());
    outputs.assign(output_count, kFailedValue);
    const bool returned = procedure->Call(text, inputs, outputs);
    if (Failed()) return outputs.clear();
    // The procedure gave no result but raised no error, so the evaluation goes on with the failed
    // value.
    if (!returned) {
      outputs.clear();
      return evaluation.Push(kFailedValue);
    }
  }
  evaluation.Push(outputs[wanted - 1]);
}

}  // namespace zor
