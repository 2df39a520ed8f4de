/*
 * Carries out one function token of a compiled equation. RunFunction first splits off the property
 * functions, then picks the handler for the token; a handler pops its arguments from the
 * evaluation's stack and pushes its result there. Nothing is returned to the caller: a failure is
 * left as a pending error, and a token with no case of its own ends in one too. RefusesComplex is
 * a guard to be called before a function's arguments are popped.
 */
#include "engine/solver/functions/functions.h"

#include "engine/core/errors.h"
#include "engine/solver/functions/bessel.h"
#include "engine/solver/integrals/integral_call.h"
#include "engine/solver/module_call.h"
#include "engine/solver/routine_call.h"

namespace zor {

void RunFunction(Evaluation& evaluation, Token token) {
  // Has to come before the switch, so that a property function never reaches the error at its end.
  if (IsPropertyFunction(token)) return RunPropertyFunction(evaluation, token);
  switch (token) {
    // These leave the stack as it is. Without cases of their own they would fall through to the
    // default and fail the equation.
    case Token::SumStart:
    case Token::ProductStart:
    case Token::SeriesEnd:
      return;
    case Token::Exp:
    case Token::Log10:
    case Token::Ln:
    case Token::Sin:
    case Token::Cos:
    case Token::Tan:
    case Token::Sqrt:
    case Token::Abs:
    case Token::ArcSin:
    case Token::ArcCos:
    case Token::ArcTan:
    case Token::Sinh:
    case Token::Cosh:
    case Token::Tanh:
      return RunElementary(evaluation, token);
    case Token::BesselFixedOrder: {
      if (RefusesComplex(evaluation, "Bessel functions are ")) return;
      // x lies above the sub-code, so it is popped in a statement of its own: C++ does not fix the
      // order in which the arguments of one call are evaluated.
      const Real x = evaluation.Pop();
      return evaluation.Push(FixedOrderBessel(evaluation.PopCode<BesselCode>(), x));
    }
    case Token::Complex:
      return RunComplexPart(evaluation);
    case Token::PolarToRect:
      return RunPolarToRect(evaluation);
    case Token::Logical:
      return RunComparison(evaluation);
    case Token::If:
      return RunIf(evaluation);
    case Token::ListFunction:
      return RunListFunction(evaluation);
    case Token::OneArgument:
      return RunOneArgument(evaluation);
    case Token::TwoArguments:
      return RunTwoArguments(evaluation);
    case Token::ThreeArguments:
      return RunThreeArguments(evaluation);
    case Token::Lookup:
      return RunLookup(evaluation);
    case Token::LookupCol:
    case Token::LookupRow:
      return RunLookupSearch(evaluation, token);
    case Token::Interpolate:
      return RunInterpolate(evaluation);
    case Token::Interpolate2D:
      return RunInterpolate2D(evaluation);
    case Token::Statistic:
      return RunStatistic(evaluation);
    case Token::TableValue:
      return RunTableValue(evaluation);
    case Token::Convert:
      return RunConvert(evaluation);
    case Token::UnitSystem:
      return RunUnitSystem(evaluation);
    case Token::Message:
      return RunMessage(evaluation);
    case Token::ArrayElement:
      return RunArrayElement(evaluation);
    case Token::CallRoutine:
      return RunRoutineCall(evaluation);
    case Token::CallModule:
      return RunModuleCall(evaluation);
    case Token::CallExternalFunction:
      return RunOutsideFunction(evaluation);
    case Token::CallExternalProcedure:
      return RunOutsideProcedure(evaluation);
    case Token::Integral:
      return RunIntegral(evaluation);
    default:
      Fail(Msg::UnexpectedEvaluationError, evaluation.Equation().Text);
  }
}

bool RefusesComplex(const Evaluation& evaluation, std::string_view subject) {
  // Fail only records the error and comes back, so the caller has to test the result and leave by
  // itself.
  if (evaluation.IsComplex()) Fail(Msg::NotImplementedForComplex, subject);
  return evaluation.IsComplex();
}

}  // namespace zor
