#include "engine/solver/residual_program.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/core/arithmetic.h"
#include "engine/core/tokens.h"
#include "engine/solver/functions/functions.h"

namespace zor {
namespace {

using Op = ResidualProgram::Op;
using From = ResidualProgram::From;
using Step = ResidualProgram::Step;

// Deeper programs are left to the tokens, whose stack has room for them.
constexpr int kMaxDepth = 32;

// An exp's last two arguments, each with its value.
constexpr int kMemoSize = 4;

// The one place where a program reads a variable.
Real ValueOf(const Numbered<VariableRec>& variables, int number) { return variables[number].Value; }

// `left` op `right` into `left`, as the tokens compute it; false, with `left` as it was, where the tokens
// would fail. Inlined, so that the running top stays in a register.
[[gnu::always_inline]] inline bool Apply(Op op, Real& left, Real right) {
  Real result = 0;
  switch (op) {
    case Op::Add:
      result = left + right;
      break;
    case Op::Subtract:
      result = left - right;
      break;
    case Op::Multiply:
      result = left * right;
      break;
    case Op::Divide:
      if (right == 0) return false;
      result = left / right;
      break;
    case Op::Power: {
      const std::optional<Real> power = DefinedPower(left, right);
      if (!power) return false;
      result = *power;
      break;
    }
    default:
      return false;
  }
  if (!std::isfinite(result)) return false;
  left = result;
  return true;
}

// A function of the top of the stack, in place.
[[gnu::always_inline]] inline bool ApplyToTop(Op op, Real& x) {
  Real result = -x;
  if (op == Op::Exp) {
    const std::optional<Real> power = DefinedExp(x);
    if (!power) return false;
    result = *power;
  } else if (op == Op::Sqrt) {
    if (!(x >= 0)) return false;
    result = std::sqrt(x);
  }
  if (!std::isfinite(result)) return false;
  x = result;
  return true;
}

// What takes the top of the stack alone.
std::optional<Op> OperationOnTopOf(Token token) {
  switch (token) {
    case Token::Negate:
      return Op::Negate;
    case Token::Exp:
      return Op::Exp;
    case Token::Sqrt:
      return Op::Sqrt;
    default:
      return std::nullopt;
  }
}

std::optional<Op> OperationOf(Token token) {
  switch (token) {
    case Token::Add:
      return Op::Add;
    case Token::Subtract:
      return Op::Subtract;
    case Token::Multiply:
      return Op::Multiply;
    case Token::Divide:
      return Op::Divide;
    case Token::Power:
      return Op::Power;
    case Token::Equals:
      return Op::Equals;
    default:
      return std::nullopt;
  }
}

// Turns one equation's tokens into steps. The last steps may still change: two constants that an operation
// takes become one, and a push becomes the operand of the operation that takes it.
class Translation {
 public:
  Translation(std::vector<Step>& steps, std::vector<Real>& constants, std::vector<Real>& memos)
      : steps_(steps),
        constants_(constants),
        memos_(memos),
        first_step_(steps.size()),
        first_constant_(constants.size()),
        first_memo_(memos.size()) {}

  bool Translate(const EquationRec& equation, const Numbered<VariableRec>& variables) {
    const std::vector<int32_t>& code = equation.Code;
    size_t next_constant = 0;
    for (size_t at = 0; at < code.size(); ++at) {
      const auto token = static_cast<Token>(code[at]);
      if (token == Token::ArgumentSeparator) continue;
      if (token == Token::PushConstant) {
        if (next_constant == equation.Constants.size()) return false;
        constants_.push_back(equation.Constants[next_constant++]);
        if (!Push(From::Constant, static_cast<int32_t>(constants_.size() - 1 - first_constant_)))
          return false;
      } else if (token == Token::PushVariable) {
        if (at + 1 == code.size() || !variables.Has(code[at + 1])) return false;
        if (!Push(From::Variable, code[++at])) return false;
      } else if (const std::optional<Op> op = OperationOnTopOf(token)) {
        if (!OnTop(*op)) return false;
      } else if (const std::optional<Op> op = OperationOf(token)) {
        // A division just before the last token ends the right side.
        if (!Operate(*op, at + 2 == code.size(), at + 1 == code.size())) return false;
      } else {
        return false;
      }
    }
    return ends_in_equal_sign_;
  }

 private:
  bool Push(From source, int32_t operand) {
    steps_.push_back({.Operation = Op::Push, .Source = source, .Operand = operand});
    return ++depth_ <= kMaxDepth;
  }

  bool OnTop(Op op) {
    if (depth_ < 1) return false;
    if (Real* x = PushedConstant(1); x && ApplyToTop(op, *x)) return true;
    Step step{.Operation = op};
    if (op == Op::Exp) {
      // No argument yet: NaN equals nothing.
      step.Operand = static_cast<int32_t>((memos_.size() - first_memo_) / kMemoSize);
      constexpr Real kNone = std::numeric_limits<Real>::quiet_NaN();
      memos_.insert(memos_.end(), {kNone, 0, kNone, 0});
    }
    steps_.push_back(step);
    return true;
  }

  bool Operate(Op op, bool before_last, bool last) {
    // With fewer operands, or more than one equal sign, the tokens fail.
    if (depth_ < 2 || (op == Op::Equals) != last || (last && depth_ != 2)) return false;
    Step step{.Operation = op,
              .FirstTerm = (op == Op::Add || op == Op::Subtract) && depth_ == 2,
              .EndsSide = op == Op::Divide && before_last};
    --depth_;
    ends_in_equal_sign_ = last;

    // What sets the residual's scale is left to run.
    Real* left = PushedConstant(2);
    const Real* right = PushedConstant(1);
    if (left && right && !last && !step.FirstTerm && !step.EndsSide && Apply(op, *left, *right)) {
      steps_.pop_back();
      return true;
    }
    if (steps_.size() > first_step_ && steps_.back().Operation == Op::Push) {
      step.Source = steps_.back().Source;
      step.Operand = steps_.back().Operand;
      steps_.back() = step;
    } else {
      steps_.push_back(step);
    }
    return true;
  }

  // The constant that the step `back` places from the end pushes, if it is a push of one.
  Real* PushedConstant(size_t back) {
    if (steps_.size() - first_step_ < back) return nullptr;
    const Step& step = steps_[steps_.size() - back];
    if (step.Operation != Op::Push || step.Source != From::Constant) return nullptr;
    return &constants_[first_constant_ + static_cast<size_t>(step.Operand)];
  }

  std::vector<Step>& steps_;
  std::vector<Real>& constants_;
  std::vector<Real>& memos_;
  const size_t first_step_;
  const size_t first_constant_;
  const size_t first_memo_;
  int depth_ = 0;
  bool ends_in_equal_sign_ = false;
};

}  // namespace

std::optional<ResidualProgram::Sides> ResidualProgram::Run(const Numbered<VariableRec>& variables,
                                                           bool divisor_may_scale) const {
  Real stack[kMaxDepth + 1];
  // The stack is stack[1] .. *top_at, and its top is held in `top` rather than at *top_at.
  Real* top_at = stack;
  Real top = 0;
  Sides sides;
  for (const Step& step : steps_) {
    if (step.Operation == Op::Exp) {
      // A difference quotient moves one variable at a time and puts it back, so the argument is mostly
      // one of the last two.
      Real* const memo = memos_ + (kMemoSize * static_cast<std::ptrdiff_t>(step.Operand));
      if (top == memo[0] || top == memo[2]) {
        top = top == memo[0] ? memo[1] : memo[3];
        continue;
      }
      const Real argument = top;
      if (!ApplyToTop(Op::Exp, top)) return std::nullopt;
      memo[2] = memo[0];
      memo[3] = memo[1];
      memo[0] = argument;
      memo[1] = top;
      continue;
    }
    if (step.Operation == Op::Negate || step.Operation == Op::Sqrt) {
      if (!ApplyToTop(step.Operation, top)) return std::nullopt;
      continue;
    }
    Real operand = 0;
    if (step.Source == From::Stack) {
      operand = top;
      top = *--top_at;
    } else {
      operand = step.Source == From::Variable ? ValueOf(variables, step.Operand) : constants_[step.Operand];
    }
    switch (step.Operation) {
      case Op::Push:
        *top_at++ = top;
        top = operand;
        continue;
      case Op::Equals:
        sides.Left = top;
        sides.Right = operand;
        return sides;
      case Op::Add:
      case Op::Subtract:
        if (step.FirstTerm && sides.FirstTerm == 0) sides.FirstTerm = top;
        break;
      case Op::Divide:
        // "a = b/c" converges better as "a*c = b".
        if (step.EndsSide && divisor_may_scale) sides.DivisionFactor = operand;
        break;
      default:
        break;
    }
    if (!Apply(step.Operation, top, operand)) return std::nullopt;
  }
  return std::nullopt;
}

void ResidualPrograms::Build(const std::vector<EquationRec*>& equations, const ModuleRec& module) {
  steps_.clear();
  constants_.clear();
  memos_.clear();
  ranges_.clear();
  ranges_.reserve(equations.size());
  for (size_t row = 0; row < equations.size(); ++row) {
    PrefetchEquationsAhead(equations, row);
    const EquationRec* equation = equations[row];
    Range range{.FirstStep = steps_.size(), .FirstConstant = constants_.size(), .FirstMemo = memos_.size()};
    if (equation && equation->PartSelector != kImaginaryPart &&
        Translation(steps_, constants_, memos_).Translate(*equation, module.Variables)) {
      range.StepCount = steps_.size() - range.FirstStep;
    } else {
      steps_.resize(range.FirstStep);
      constants_.resize(range.FirstConstant);
      memos_.resize(range.FirstMemo);
    }
    ranges_.push_back(range);
  }
  programs_.clear();
  programs_.reserve(ranges_.size());
  for (const Range& range : ranges_) {
    programs_.emplace_back(&module, std::span(steps_).subspan(range.FirstStep, range.StepCount),
                           constants_.data() + range.FirstConstant, memos_.data() + range.FirstMemo);
  }
}

}  // namespace zor
