#pragma once

#include <optional>

#include "engine/equations/equation.h"
#include "engine/solver/residual_program.h"

// The value of a compiled equation of the current set. Overflow, an invalid operation and a division by zero
// become their messages, so a result is always finite. After a failure the set's LastEquation is the
// equation or statement to blame.

namespace zor {

// The left side minus the right side; 1 after a failure. Also stores the equation's ResidualScale and
// ResidualRelative.
Real EvaluateResidual(EquationRec& equation);

// The same, with the equation's program for a block's Newton iterations: the same numbers, the same
// messages, faster.
Real EvaluateByProgram(EquationRec& equation, const ResidualProgram& program);
// EvaluateByProgram in two halves, for a caller that evaluates one equation many times over, as a Jacobian
// does each row: whether the program would run rather than the tokens, which nothing in such a run of
// evaluations changes as long as none fails, and the evaluation itself.
bool RunsProgram(const ResidualProgram& program);
Real RunProgram(EquationRec& equation, const ResidualProgram& program);
// An equation without a program calls EvaluateResidual straight away: a set that calls sets solves inside
// the evaluation of its caller, so this is a frame less at every level of such calls.
inline Real EvaluateResidual(EquationRec& equation, const ResidualProgram& program) {
  return program.IsEmpty() ? EvaluateResidual(equation) : EvaluateByProgram(equation, program);
}

// The value of the right side alone, for an expression that was compiled as "name = expression".
std::optional<Real> EvaluateRightSide(EquationRec& equation);

}  // namespace zor
