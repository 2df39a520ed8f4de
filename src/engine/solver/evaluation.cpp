#include "engine/solver/evaluation.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/platform/scoped_value.h"
#include "engine/solver/evaluator.h"
#include "engine/solver/functions/complex_math.h"
#include "engine/solver/functions/functions.h"
#include "engine/solver/help_topics.h"
#include "engine/solver/residual_program.h"
#include "engine/solver/residual_scale.h"
#include "engine/solver/routine_call.h"
#include "engine/solver/traceback.h"
#include "engine/tables/table.h"
#include "engine/units/constants.h"

namespace zor {
namespace {

constexpr int kStackLimit = 2010;
constexpr int kComplexStackLimit = 120;

// Longer than any chain of distinct routines, so only routines that call one another reach it.
constexpr int kMaxNesting = 2 * kMaxRoutines;

// The stacks of the evaluations in progress, which are too large for the machine's own stack, and the
// routine that each evaluates.
struct Stacks {
  Real RealParts[kStackLimit + 1];
  Real ImaginaryParts[kStackLimit + 1];
  const ModuleRec* Module = nullptr;
  int Routine = 0;
};
std::vector<std::unique_ptr<Stacks>> g_stacks;
size_t g_nesting = 0;

// At the nesting limit: a routine that is already being evaluated further out calls itself, anything else is
// a chain of distinct calls that goes too deep.
bool FailTooDeep() {
  const Stacks& innermost = *g_stacks[g_nesting - 1];
  for (size_t level = 0; level + 1 < g_nesting; ++level) {
    if (g_stacks[level]->Module == innermost.Module && g_stacks[level]->Routine == innermost.Routine)
      return Fail(Msg::RecursionNotSupported);
  }
  return Fail(Msg::CallsNestedTooDeep, kMaxNesting - 1);
}

bool FailNotFinite(Real value) {
  return Fail(std::isnan(value) ? Msg::InvalidOperationException : Msg::OverflowException);
}

bool IsArithmetic(int32_t token) {
  return token == static_cast<int32_t>(Token::Add) || token == static_cast<int32_t>(Token::Subtract) ||
         token == static_cast<int32_t>(Token::Multiply);
}

// "a = b/c" may be solved as "a*c = b": the enhanced convergence of the preferences.
bool DivisorMayScale() { return !g_settings.Options.NoEnhancedConvergence && !g_run.PlainResiduals; }

// What every evaluation does before its tokens run. Inlined: a program's evaluation is short.
[[gnu::always_inline]] inline void BeginEvaluation(ModuleRec& module, EquationRec& equation, int routine) {
  const bool from_library = routine > 0 ? g_problem.Routines[routine].FromLibrary : module.FromLibrary;
  if (!from_library) g_warnings.WarningSource = &equation;
  if (routine == 0 || !from_library) module.LastEquation = &equation;
  g_error.ErrorHelpContext = 0;
  ++equation.EvaluationCount;
  ClearTraceback();
  CheckUserInterrupt();
}

Real CurrentTableName() {
  const TableRec* table = CurrentTable(TableKind::Parametric);
  return table ? FindOrAddName(table->TableName) : 0;
}

}  // namespace

Evaluation::Evaluation(EquationRec& equation, int routine)
    : equation_(equation),
      module_(CurrentModule()),
      routine_(routine),
      complex_(routine == 0 && module_.ComplexMode),
      depth_limit_(complex_ && equation.PartSelector != kCallEquation ? kComplexStackLimit : kStackLimit) {
  if (g_nesting == g_stacks.size()) g_stacks.push_back(std::make_unique<Stacks>());
  Stacks& stacks = *g_stacks[g_nesting++];
  stacks.Module = &module_;
  stacks.Routine = routine;
  real_ = stacks.RealParts;
  imaginary_ = stacks.ImaginaryParts;
}

Evaluation::~Evaluation() { --g_nesting; }

// Inlined into Run, whose frame a chain of calls between sets has at every level.
[[gnu::always_inline]] inline bool Evaluation::RunBegun() {
  if (!Failed()) RunTokens();
  if (!Failed()) Finish();
  if (Failed()) RecordTraceback(module_, routine_, &equation_);
  return !Failed();
}

bool Evaluation::Run() {
  if (Failed()) return false;
  if (g_nesting > kMaxNesting) return FailTooDeep();

  const ScopedValue running(g_problem.CurrentFunction, routine_);
  BeginEvaluation(module_, equation_, routine_);
  return RunBegun();
}

// A Newton iteration spends its time here, so real arithmetic on variables and constants is done in place,
// with the top of the stack held apart from the rest, where it stays in a register. Whatever is unusual
// about a token, it is left to RunToken, which sees the whole stack. Each result is the one that RunToken
// would give, computed the same way.
void Evaluation::RunTokens() {
  const int32_t* const code = equation_.Code.data();
  const int32_t* const end = code + equation_.Code.size();
  const Real* constant = equation_.Constants.data();
  Real* const stack = real_;
  // Pushing in place stops short of the limit, so that the general path reports it.
  Real* const full = stack + (complex_ ? 0 : depth_limit_);
  const bool divisor_may_scale = routine_ == 0 && DivisorMayScale();
  const Numbered<VariableRec>& variables = module_.Variables;
  // The stack is stack[1] .. *top_at, and its top is held in `top` rather than at *top_at.
  Real* top_at = stack;
  Real top = 0;
  // "+", "-" or "*" with `top` as the left operand, which is the first term of a side when nothing lies
  // below it. False when the result is out of range.
  const auto combine = [&](Token token, Real right) {
    const Real result = token == Token::Multiply ? top * right
                        : token == Token::Add    ? top + right
                                                 : top - right;
    if (!std::isfinite(result)) return FailNotFinite(result);
    if (top_at == stack + 1 && token != Token::Multiply && first_term_ == 0) first_term_ = top;
    top = result;
    return true;
  };
  // An operand that the next token takes at once with the top of the stack need not pass through the stack.
  const auto combines_at_once = [&](const int32_t* next) {
    return next < end && top_at > stack && IsArithmetic(*next);
  };

  for (const int32_t* at = code; at < end; ++at) {
    const auto token = static_cast<Token>(*at);
    switch (token) {
      case Token::ArgumentSeparator:
        continue;
      case Token::PushConstant:
        if (top_at < full && combines_at_once(at + 1)) {
          if (!combine(static_cast<Token>(*++at), *constant++)) return;
          continue;
        }
        if (top_at < full) {
          *top_at++ = top;
          top = *constant++;
          continue;
        }
        // Only here do the constants run in order.
        *top_at = top;
        depth_ = static_cast<int>(top_at - stack);
        Push(*constant++);
        if (Failed()) return;
        top_at = stack + depth_;
        top = *top_at;
        continue;
      case Token::PushVariable:
        if (top_at >= full) break;
        if (combines_at_once(at + 2)) {
          if (!combine(static_cast<Token>(at[2]), variables[at[1]].Value)) return;
          at += 2;
          continue;
        }
        *top_at++ = top;
        top = variables[at[1]].Value;
        ++at;
        continue;
      case Token::Add:
      case Token::Subtract:
      case Token::Multiply: {
        if (complex_) break;
        if (top_at < stack + 2) {
          depth_ = static_cast<int>(top_at - stack);
          return void(Fail(Msg::SyntaxErrorWithHints));
        }
        const Real right = top;
        top = *--top_at;
        if (!combine(token, right)) return;
        continue;
      }
      case Token::Divide: {
        // Division by zero has a message of its own.
        if (complex_ || top_at < stack + 2 || top == 0) break;
        const Real divisor = top;
        const Real quotient = *--top_at / divisor;
        // "a = b/c" converges better as "a*c = b".
        if (at + 2 == end && divisor_may_scale) division_factor_ = divisor;
        if (!std::isfinite(quotient)) return void(FailNotFinite(quotient));
        top = quotient;
        continue;
      }
      case Token::Power: {
        if (complex_ || top_at < stack + 2) break;
        const Real exponent = top;
        const Real result = Power(*--top_at, exponent);
        if (Failed()) return;
        if (!std::isfinite(result)) return void(FailNotFinite(result));
        top = result;
        continue;
      }
      case Token::Equals: {
        if (complex_ || top_at < stack + 2 || equals_seen_) break;
        const Real right = top;
        const Real left = *--top_at;
        const Real residual = (left - right) * SetResidualScale(right);
        if (!std::isfinite(residual)) return void(FailNotFinite(residual));
        top = residual;
        continue;
      }
      default:
        break;
    }
    *top_at = top;
    depth_ = static_cast<int>(top_at - stack);
    position_ = static_cast<int>(at - code);
    RunToken(token, HasOperand(token) ? *++at : 0);
    if (Failed()) return;
    top_at = stack + depth_;
    top = *top_at;
  }
  *top_at = top;
  depth_ = static_cast<int>(top_at - stack);
}

void Evaluation::RunToken(Token token, int operand) {
  const UnitSystemRec& units = g_settings.Units;
  switch (token) {
    case Token::PushVariable:
      return Push(module_.Variables[operand].Value);
    case Token::PushImaginaryPart:
      return PushImaginaryPart(operand);
    case Token::PushLocal:
      // The first token of a statement is the target of its assignment.
      return Push(position_ == 0 ? 0 : ReadLocal(routine_, operand));
    case Token::PushInteger:
      return Push(static_cast<Real>(equation_.IntegerList[next_integer_++]));
    case Token::PushNamedConstant:
      if (operand >= std::ssize(g_constants.ConstantList)) return void(Fail(Msg::SyntaxError));
      return Push(GetConstantValue(g_constants.ConstantList[operand]).Value);
    case Token::PushTableRun:
      return Push(static_cast<Real>(g_run.TableRunNumber));
    case Token::PushTableName:
      return Push(CurrentTableName());
    case Token::PushLoopCounter:
      return Push(static_cast<Real>(g_run.LoopCounter));
    case Token::PushPixelsPerInch:
      return Push(static_cast<Real>(TheHost().PixelsPerInch()));
    case Token::PushImaginaryUnit:
      return Push(Complex(0, 1));
    case Token::AngleInDegrees:
      return Push(units.UsesDegrees() ? Pop() : Pop() * kRadiansPerDegree);
    case Token::AngleInRadians:
      return Push(units.UsesDegrees() ? Pop() / kRadiansPerDegree : Pop());
    case Token::Equals:
      return RunEquals();
    case Token::Negate:
      return Push(-PopComplex());
    case Token::Add:
    case Token::Subtract:
    case Token::Multiply:
      return RunComplexOperator(token);
    case Token::Divide: {
      if (complex_) return RunComplexOperator(token);
      const Real divisor = Pop();
      const Real dividend = Pop();
      if (Failed()) return;
      if (divisor == 0) return void(FailWithHelp(kHelpArithmeticErrors, Msg::DivisionByZero));
      // "a = b/c" converges better as "a*c = b".
      const bool ends_right_side = position_ + 2 == std::ssize(equation_.Code);
      if (ends_right_side && routine_ == 0 && DivisorMayScale()) division_factor_ = divisor;
      return Push(dividend / divisor);
    }
    case Token::Power: {
      if (complex_) return RunComplexOperator(token);
      const Real exponent = Pop();
      const Real base = Pop();
      return Push(Power(base, exponent));
    }
    default:
      if (IsFunction(token)) RunFunction(*this, token);
  }
}

// A complex variable is pushed as its two parts, one after the other.
void Evaluation::PushImaginaryPart(int number) {
  const VariableRec& variable = module_.Variables[number];
  const std::vector<int32_t>& code = equation_.Code;
  const bool follows_real_part = position_ >= 2 &&
                                 static_cast<Token>(code[position_ - 2]) == Token::PushVariable &&
                                 code[position_ - 1] == variable.PartnerVariable;
  Push(Complex(follows_real_part ? Pop() : 0, variable.Value));
}

void Evaluation::RunComplexOperator(Token token) {
  const Complex right = PopComplex();
  const Complex left = PopComplex();
  if (Failed()) return;
  switch (token) {
    case Token::Add:
      return Push(left + right);
    case Token::Subtract:
      return Push(left - right);
    case Token::Multiply:
      return Push(left * right);
    case Token::Divide:
      return Push(ComplexQuotient(left, right));
    default:
      return Push(ComplexPower(left, right));
  }
}

void Evaluation::RunEquals() {
  if (equals_seen_ && !complex_) return void(Fail(Msg::SeveralEqualSigns));
  const Complex right = PopComplex();
  const Complex left = PopComplex();
  Push((left - right) * SetResidualScale(right));
}

Real Evaluation::SetResidualScale(Complex right) {
  equals_seen_ = true;
  right_side_ = equation_.PartSelector == kImaginaryPart && !equation_.LonePart ? right.imag() : right.real();

  equation_.ResidualScale = ResidualScaleOf(right_side_, first_term_) * division_factor_;
  return division_factor_;
}

void Evaluation::Finish() {
  if (depth_ != 1) return void(Fail(Msg::SyntaxErrorWithHints));
  const Real scale = equation_.ResidualScale;
  if (complex_ && equation_.PartSelector == kImaginaryPart && !equation_.LonePart) {
    constexpr Real kTinyScale = 1E-30L;
    residual_ = imaginary_[1];
    equation_.ResidualRelative = std::abs(scale) > kTinyScale ? residual_ / scale : residual_;
  } else {
    residual_ = real_[1];
    equation_.ResidualRelative = RelativeResidual(residual_, scale);
  }
}

Real Evaluation::Pop() {
  if (depth_ > 0) return real_[depth_--];
  if (!Failed()) Fail(Msg::SyntaxErrorWithHints);
  return 0;
}

int Evaluation::PopInteger() { return RoundToInt(Pop()); }

const std::string& Evaluation::PopText() { return NameByValue(Pop()); }

std::span<const Real> Evaluation::PopValues(int count) {
  if (count < 0 || count > depth_) {
    if (!Failed()) Fail(Msg::SyntaxErrorWithHints);
    return {};
  }
  depth_ -= count;
  return {real_ + depth_ + 1, static_cast<size_t>(count)};
}

Complex Evaluation::PopComplex() {
  const Real imaginary = complex_ && depth_ > 0 ? imaginary_[depth_] : 0;
  return {Pop(), imaginary};
}

void Evaluation::Push(Complex value) {
  if (Failed()) return;
  if (depth_ == depth_limit_) return void(FailWithHelp(kHelpArrayArguments, Msg::TooManyStackVariables));
  if (!std::isfinite(value.real())) return void(FailNotFinite(value.real()));
  real_[++depth_] = value.real();
  if (!complex_) return;
  imaginary_[depth_] = value.imag();
  if (!std::isfinite(value.imag())) FailNotFinite(value.imag());
}

void Evaluation::PushText(std::string_view text) { Push(static_cast<Real>(FindOrAddName(text))); }

CallRec* Evaluation::NextRoutineCall() {
  while (next_call_ < equation_.CallList.size()) {
    if (CallRec& call = equation_.CallList[next_call_++]; call.RoutineIndex >= 0) return &call;
  }
  return nullptr;
}

std::shared_ptr<TFluid>* Evaluation::NextFluidNode() {
  return next_fluid_ < equation_.FluidNodes.size() ? &equation_.FluidNodes[next_fluid_++] : nullptr;
}

Real EvaluateResidual(EquationRec& equation) {
  Evaluation evaluation(equation, 0);
  return evaluation.Run() ? evaluation.Residual() : 1;
}

bool RunsProgram(const ResidualProgram& program) {
  const ModuleRec& module = CurrentModule();
  // An evaluation nests one level deeper than the present one.
  return program.Module() == &module && !module.ComplexMode && !Failed() && g_nesting < kMaxNesting;
}

// Inline in EvaluateByProgram too: each residual pass calls it for every row.
[[gnu::always_inline]] inline Real RunProgramInline(EquationRec& equation, const ResidualProgram& program) {
  ModuleRec& module = CurrentModule();
  const ScopedValue running(g_problem.CurrentFunction, 0);
  BeginEvaluation(module, equation, 0);
  if (Failed()) {
    RecordTraceback(module, 0, &equation);
    return 1;
  }
  const bool divisor_may_scale = DivisorMayScale();
  if (const Real residual = program.Run(divisor_may_scale, equation); IsFinite(residual)) return residual;
  // Where the program gives up, the tokens fail, with their message.
  return Evaluation::RunBegunByTokens(equation);
}

Real RunProgram(EquationRec& equation, const ResidualProgram& program) {
  return RunProgramInline(equation, program);
}

Real EvaluateByProgram(EquationRec& equation, const ResidualProgram& program) {
  return RunsProgram(program) ? RunProgramInline(equation, program) : EvaluateResidual(equation);
}

Real Evaluation::RunBegunByTokens(EquationRec& equation) {
  Evaluation evaluation(equation, 0);
  return evaluation.RunBegun() ? evaluation.Residual() : 1;
}

std::optional<Real> EvaluateRightSide(EquationRec& equation) {
  Evaluation evaluation(equation, 0);
  return evaluation.Run() ? std::optional(evaluation.RightSide()) : std::nullopt;
}

}  // namespace zor
