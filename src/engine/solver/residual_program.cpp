#include "engine/solver/residual_program.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

#include "engine/core/arithmetic.h"
#include "engine/core/tokens.h"
#include "engine/platform/real_bits.h"
#include "engine/solver/functions/functions.h"
#include "engine/solver/residual_scale.h"

namespace zor {
namespace {

using Code = ResidualProgram::Code;
using Step = ResidualProgram::Step;

// Deeper programs are left to the tokens, whose stack has room for them.
constexpr int kMaxDepth = 32;

// An exp's last two arguments, each with its value.
constexpr int kMemoSize = 4;

// The top of the stack and the value just beneath it are held in registers (Beneath); deeper ones in memory.
constexpr int kValuesInRegisters = 2;

enum class Op : uint8_t { Push, Add, Subtract, Multiply, Divide, Power, Negate, Exp, Sqrt, Equals };
// Where a step takes its operand: the value it pushes, or the right operand of an operation. `ConstantFirst`
// and `VariableFirst` give the left operand, with the right one on top of the stack.
enum class From : uint8_t { Stack, Variable, Constant, VariableFirst, ConstantFirst };

// A step as the translation makes it, with its operand by number, before the constants are all in place.
// The translation names a variable by the place of its number in the equation's code, so that its drafts
// serve every equation with the same tokens and constants; the drafts kept name it by its number.
struct Draft {
  Op Operation = Op::Push;
  From Source = From::Stack;
  bool FirstTerm = false;
  bool EndsSide = false;
  int32_t Operand = 0;  // a variable, a place in the equation's constants, or an exp's memo
};

// `left` op `right` into `left`, as the tokens compute it; false, with `left` as it was, where the tokens
// would fail. For the constants that a program folds beforehand.
bool Apply(Op op, Real& left, Real right) {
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

// A function of a constant, in place, where the tokens would not fail.
bool ApplyToTop(Op op, Real& x) {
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

bool IsPush(const Draft& draft) {
  return draft.Operation == Op::Push && (draft.Source == From::Variable || draft.Source == From::Constant);
}

// Turns one equation's tokens into drafts. The last drafts may still change: two constants that an
// operation takes become one, a push becomes the operand of the operation that takes it, and a value pushed
// just before the operation's right operand becomes its left operand in place of a place on the stack.
class Translation {
 public:
  // `starts` is room that one translation after another reuses.
  Translation(std::vector<Draft>& drafts, std::vector<Real>& constants, std::vector<Real>& memos,
              std::vector<size_t>& starts)
      : drafts_(drafts),
        constants_(constants),
        memos_(memos),
        starts_(starts),
        first_draft_(drafts.size()),
        first_constant_(constants.size()),
        first_memo_(memos.size()) {
    starts_.clear();
  }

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
        if (!Push(From::Variable, static_cast<int32_t>(++at))) return false;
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
    starts_.push_back(drafts_.size());
    drafts_.push_back({.Operation = Op::Push, .Source = source, .Operand = operand});
    return std::ssize(starts_) <= kMaxDepth;
  }

  bool OnTop(Op op) {
    if (starts_.empty()) return false;
    if (Real* x = PushedConstant(1); x && ApplyToTop(op, *x)) return true;
    Draft draft{.Operation = op};
    if (op == Op::Exp) {
      // No argument yet: NaN equals nothing.
      draft.Operand = static_cast<int32_t>((memos_.size() - first_memo_) / kMemoSize);
      constexpr Real kNone = std::numeric_limits<Real>::quiet_NaN();
      memos_.insert(memos_.end(), {kNone, 0, kNone, 0});
    }
    drafts_.push_back(draft);
    return true;
  }

  bool Operate(Op op, bool before_last, bool last) {
    // With fewer operands, or more than one equal sign, the tokens fail.
    const size_t depth = starts_.size();
    if (depth < 2 || (op == Op::Equals) != last || (last && depth != 2)) return false;
    Draft draft{.Operation = op,
                .FirstTerm = (op == Op::Add || op == Op::Subtract) && depth == 2,
                .EndsSide = op == Op::Divide && before_last};
    const size_t left_start = starts_[depth - 2];
    const size_t right_start = starts_[depth - 1];
    starts_.pop_back();
    ends_in_equal_sign_ = last;

    // What sets the residual's scale is left to run.
    Real* left = PushedConstant(2);
    const Real* right = PushedConstant(1);
    if (left && right && !last && !draft.FirstTerm && !draft.EndsSide && Apply(op, *left, *right)) {
      drafts_.pop_back();
      return true;
    }
    if (IsPush(drafts_.back())) {
      draft.Source = drafts_.back().Source;
      draft.Operand = drafts_.back().Operand;
      drafts_.back() = draft;
    } else if (left_start + 1 == right_start && IsPush(drafts_[left_start])) {
      // The left operand need not wait on the stack while the right one is computed.
      draft.Source = drafts_[left_start].Source == From::Variable ? From::VariableFirst : From::ConstantFirst;
      draft.Operand = drafts_[left_start].Operand;
      drafts_.erase(drafts_.begin() + static_cast<std::ptrdiff_t>(left_start));
      drafts_.push_back(draft);
    } else {
      drafts_.push_back(draft);
    }
    return true;
  }

  // The constant that the draft `back` places from the end pushes, if it is a push of one.
  Real* PushedConstant(size_t back) {
    if (drafts_.size() - first_draft_ < back) return nullptr;
    const Draft& draft = drafts_[drafts_.size() - back];
    if (draft.Operation != Op::Push || draft.Source != From::Constant) return nullptr;
    return &constants_[first_constant_ + static_cast<size_t>(draft.Operand)];
  }

  std::vector<Draft>& drafts_;
  std::vector<Real>& constants_;
  std::vector<Real>& memos_;
  std::vector<size_t>& starts_;  // where the drafts that compute each value on the stack begin
  const size_t first_draft_;
  const size_t first_constant_;
  const size_t first_memo_;
  bool ends_in_equal_sign_ = false;
};

// The run code of an operation on two operands.
Code CodeOf(Op op, From source) {
  constexpr Op kBinary[] = {Op::Add, Op::Subtract, Op::Multiply, Op::Divide, Op::Power, Op::Equals};
  constexpr int kCodesEach = static_cast<int>(std::size(kBinary));
  const auto place = std::find(std::begin(kBinary), std::end(kBinary), op) - std::begin(kBinary);
  const Code first = source == From::Stack                                  ? Code::AddStack
                     : source == From::Variable || source == From::Constant ? Code::AddMemory
                                                                            : Code::AddMemoryFirst;
  constexpr auto kAt = [](Code block, int at) { return static_cast<Code>(static_cast<int>(block) + at); };
  // Each block of codes holds kBinary's operations in kBinary's order.
  static_assert(kAt(Code::AddMemory, kCodesEach) == Code::AddStack &&
                kAt(Code::AddStack, kCodesEach) == Code::AddMemoryFirst);
  static_assert(kAt(Code::AddMemory, 3) == Code::DivideMemory &&
                kAt(Code::AddStack, 3) == Code::DivideStack &&
                kAt(Code::AddMemoryFirst, 3) == Code::DivideMemoryFirst &&
                kAt(Code::AddMemoryFirst, kCodesEach - 1) == Code::EqualsMemoryFirst);
  return kAt(first, static_cast<int>(place));
}

// The drafts of one equation as steps: each operand at its address, and a push of a variable that an exp
// takes at once as one step.
void Resolve(std::span<const Draft> drafts, const Real* constants, const Numbered<VariableRec>& variables,
             std::vector<Step>& steps) {
  int depth = 0;  // before the step
  for (size_t at = 0; at < drafts.size(); ++at) {
    const Draft& draft = drafts[at];
    Step step{.FirstTerm = draft.FirstTerm, .EndsSide = draft.EndsSide};
    if (draft.Operation == Op::Push) {
      step.Deep = depth >= kValuesInRegisters;
      ++depth;
    } else if (draft.Source == From::Stack && draft.Operation != Op::Negate && draft.Operation != Op::Exp &&
               draft.Operation != Op::Sqrt) {
      step.Deep = depth > kValuesInRegisters;
      --depth;
    }
    if (draft.Source == From::Variable || draft.Source == From::VariableFirst) {
      step.Operand = &variables[draft.Operand].Value;
    } else if (draft.Source != From::Stack) {
      step.Operand = constants + draft.Operand;
    }
    switch (draft.Operation) {
      case Op::Push:
        // The first push has nothing beneath it to keep.
        step.Run = depth == 1 ? Code::Load : Code::Push;
        if (at + 1 < drafts.size() && drafts[at + 1].Operation == Op::Exp) {
          step.Run = depth == 1 ? Code::LoadExp : Code::PushExp;
          step.Memo = drafts[++at].Operand;
        }
        break;
      case Op::Negate:
        step.Run = Code::Negate;
        break;
      case Op::Exp:
        step.Run = Code::Exp;
        step.Memo = draft.Operand;
        break;
      case Op::Sqrt:
        step.Run = Code::Sqrt;
        break;
      default:
        step.Run = CodeOf(draft.Operation, draft.Source);
    }
    steps.push_back(step);
  }
}

// The steps of an equation that translates as the model did: the model's steps, which `steps` holds from
// `model_first` on, with each operand at the copy's address. `placed` are the model's drafts, with each
// variable by the place of its number in the code, and `numbers` the copy's variables in their order;
// Resolve made one step of each draft, or of a push and the exp that takes it. `steps` has room for the
// copy, so the model's steps stay where they are.
void ResolveCopy(size_t model_first, size_t model_count, const Draft* placed, const int32_t* numbers,
                 const Real* constants, const Numbered<VariableRec>& variables, std::vector<Step>& steps) {
  for (size_t at = model_first; at < model_first + model_count; ++at, ++placed) {
    Step step = steps[at];
    if (placed->Source == From::Variable || placed->Source == From::VariableFirst) {
      step.Operand = &variables[*numbers++].Value;
    } else if (placed->Source != From::Stack) {
      step.Operand = constants + placed->Operand;
    }
    if (step.Run == Code::LoadExp || step.Run == Code::PushExp) ++placed;
    steps.push_back(step);
  }
}

// Whether `equation` translates as `model`, which was translated, did: the same tokens, the same constants to
// the bit, and variables that exist. Its drafts are then the model's, which name variables by their place.
bool TranslatesAs(const EquationRec& equation, const EquationRec& model,
                  const Numbered<VariableRec>& variables) {
  const std::vector<int32_t>& code = equation.Code;
  if (code.size() != model.Code.size() || equation.Constants.size() != model.Constants.size()) return false;
  for (size_t at = 0; at < code.size(); ++at) {
    if (code[at] != model.Code[at]) return false;
    // A variable's number follows its token.
    if (static_cast<Token>(code[at]) == Token::PushVariable && !variables.Has(code[++at])) return false;
  }
  // The 80 bits of each number, without the padding after them.
  constexpr size_t kBytes = 10;
  static_assert(sizeof(Real) >= kBytes);
  return std::equal(equation.Constants.begin(), equation.Constants.end(), model.Constants.begin(),
                    [](const Real& a, const Real& b) { return std::memcmp(&a, &b, kBytes) == 0; });
}

// Appends the numbers of the variables that `code` holds at the places that the drafts of a translation name.
// They are taken while the code is at hand, for the steps that are resolved once the constants stay put.
void AppendNumbers(std::span<const Draft> placed, const std::vector<int32_t>& code, size_t copies,
                   std::vector<int32_t>& numbers) {
  if (numbers.capacity() - numbers.size() < placed.size())
    numbers.reserve(numbers.size() + placed.size() * copies);
  for (const Draft& draft : placed) {
    if (draft.Source == From::Variable || draft.Source == From::VariableFirst)
      numbers.push_back(code[static_cast<size_t>(draft.Operand)]);
  }
}

// Appends the drafts of a translation, each variable by the number that `code` holds at its place.
void AppendNamed(std::span<const Draft> translation, const std::vector<int32_t>& code,
                 std::vector<Draft>& drafts) {
  const auto first = static_cast<std::ptrdiff_t>(drafts.size());
  drafts.insert(drafts.end(), translation.begin(), translation.end());
  for (auto draft = drafts.begin() + first; draft != drafts.end(); ++draft) {
    if (draft->Source == From::Variable || draft->Source == From::VariableFirst)
      draft->Operand = code[static_cast<size_t>(draft->Operand)];
  }
}

// Appends a copy of `count` values from `first` on. A vector that must grow takes room for `copies` of them,
// the copies that may follow: a DUPLICATE's run to the end of the set.
void AppendCopy(std::vector<Real>& values, size_t first, size_t count, size_t copies) {
  if (count == 0) return;
  if (values.capacity() - values.size() < count) values.reserve(values.size() + count * copies);
  const size_t end = values.size();
  values.resize(end + count);
  // By their bytes: an 80-bit load and store take several times what the moves of integers take.
  std::memcpy(values.data() + end, values.data() + first, count * sizeof(Real));
}

// The operations as a program runs them. An intermediate result is not tested for being finite: one that is
// not stays so through sums, differences, products, negation and square roots and makes the residual so,
// which the caller tests. Only a division, a power or an exp could turn it into a finite number, so these
// give up on any operand that is not finite, and the tokens then run and report what they report.

// The first term of the left side: the left operand of the first sum or difference there that is not 0.
struct FirstTermOfLeftSide {
  Real Value = 0;
  bool Found = false;  // held apart, so that once it is found no step compares a number for it

  [[gnu::always_inline]] void See(const Step& step, Real left) {
    // Told that it is unlikely, the compiler tests the flags before it compares the number.
    if (__builtin_expect(static_cast<int>(step.FirstTerm && !Found), 0) != 0) {
      if (left != 0) {
        Value = left;
        Found = true;
      }
    }
  }
};

[[gnu::always_inline]] inline Real Sum(const Step& step, Real left, Real right,
                                       FirstTermOfLeftSide& first_term) {
  first_term.See(step, left);
  return left + right;
}
[[gnu::always_inline]] inline Real Difference(const Step& step, Real left, Real right,
                                              FirstTermOfLeftSide& first_term) {
  first_term.See(step, left);
  return left - right;
}

[[gnu::always_inline]] inline bool Quotient(const Step& step, bool divisor_may_scale, Real left, Real right,
                                            Real& result, Real& division_factor) {
  if (!IsFinite(left) || !IsFinite(right) || right == 0) return false;
  // "a = b/c" converges better as "a*c = b".
  if (step.EndsSide && divisor_may_scale) division_factor = right;
  result = left / right;
  return true;
}

[[gnu::always_inline]] inline bool PowerOf(Real base, Real exponent, Real& result) {
  if (!IsFinite(base) || !IsFinite(exponent)) return false;
  const std::optional<Real> power = DefinedPower(base, exponent);
  if (!power) return false;
  result = *power;
  return true;
}

// A difference quotient moves one variable at a time and puts it back, so the argument is mostly one of the
// last two.
[[gnu::always_inline]] inline bool ExpOf(Real& x, Real* memo) {
  if (x == memo[0]) {
    x = memo[1];
    return true;
  }
  if (x == memo[2]) {
    x = memo[3];
    return true;
  }
  if (!IsFinite(x)) return false;
  const std::optional<Real> power = DefinedExp(x);
  if (!power) return false;
  memo[2] = memo[0];
  memo[3] = memo[1];
  memo[0] = x;
  memo[1] = *power;
  x = *power;
  return true;
}

// The value that an exp remembers for the argument at `x`, or null for ExpOf to look further. The same bits
// are the same number unless they are a NaN's, such as the none that a memo starts with, so the bits of a NaN
// or an infinity are left to ExpOf, and so is a number equal to a remembered one in other bits, -0 and 0,
// which ExpOf finds or gives its value anew.
[[gnu::always_inline]] inline const Real* RememberedExp(const Real* x, const Real* memo) {
  const RealBits bits = BitsOf(*x);
  if (bits.IsNotFinite()) return nullptr;
  if (bits == BitsOf(memo[0])) return memo + 1;
  if (bits == BitsOf(memo[2])) return memo + 3;
  return nullptr;
}

// The values beneath the top of the stack: the one just beneath it held in a register like the top, the
// rest in memory, which only a step marked `Deep` reaches. Most residuals never need the memory.
struct Beneath {
  Real* Memory;  // the deeper values end just before it
  Real Second = 0;

  [[gnu::always_inline]] void Push(const Step& step, Real top) {
    if (step.Deep) *Memory++ = Second;
    Second = top;
  }
  [[gnu::always_inline]] Real Pop(const Step& step) {
    const Real left = Second;
    if (step.Deep) Second = *--Memory;
    return left;
  }
};

// The steps that a residual needs less often: a negation, a square root, a quotient or a power.
[[gnu::always_inline]] inline bool ApplyOther(const Step& step, bool divisor_may_scale, Real& top,
                                              Beneath& beneath, Real& division_factor) {
  switch (step.Run) {
    case Code::Negate:
      top = -top;
      return true;
    case Code::Sqrt:
      if (!(top >= 0)) return false;
      top = std::sqrt(top);
      return true;
    case Code::DivideMemory:
      return Quotient(step, divisor_may_scale, top, *step.Operand, top, division_factor);
    case Code::DivideStack:
      return Quotient(step, divisor_may_scale, beneath.Pop(step), top, top, division_factor);
    case Code::DivideMemoryFirst:
      return Quotient(step, divisor_may_scale, *step.Operand, top, top, division_factor);
    case Code::PowerMemory:
      return PowerOf(top, *step.Operand, top);
    case Code::PowerStack:
      return PowerOf(beneath.Pop(step), top, top);
    case Code::PowerMemoryFirst:
      return PowerOf(*step.Operand, top, top);
    default:
      return false;
  }
}

// What the tokens give at the equal sign, which ends every program, with the equation's scale and relative
// residual. A residual that is not finite leaves the equation alone: the tokens then run and report it.
[[gnu::always_inline]] inline Real ResidualAt(EquationRec& equation, Real left, Real right,
                                              const FirstTermOfLeftSide& first_term, Real division_factor) {
  const Real residual = (left - right) * division_factor;
  if (!IsFinite(residual)) return residual;
  equation.ResidualScale = ResidualScaleOf(right, first_term.Value) * division_factor;
  equation.ResidualRelative = RelativeResidual(residual, equation.ResidualScale);
  return residual;
}

// What a program gives where the tokens must run instead.
constexpr Real kGiveUp = std::numeric_limits<Real>::quiet_NaN();

}  // namespace

Real ResidualProgram::Run(bool divisor_may_scale, EquationRec& equation) const {
  Real deeper[kMaxDepth];
  Beneath beneath{.Memory = deeper};
  Real top = 0;
  FirstTermOfLeftSide first_term;
  Real division_factor = 1;
  // Every program ends in an equal sign, which returns.
  if (steps_.empty()) return kGiveUp;
  for (const Step* at = steps_.data();; ++at) {
    const Step& step = *at;
    switch (step.Run) {
      case Code::Push:
        beneath.Push(step, top);
        top = *step.Operand;
        continue;
      case Code::Load:
        top = *step.Operand;
        continue;
      case Code::PushExp:
        beneath.Push(step, top);
        [[fallthrough]];
      case Code::LoadExp:
        if (const Real* value = RememberedExp(step.Operand, memos_ + (ptrdiff_t{kMemoSize} * step.Memo))) {
          top = *value;
          continue;
        }
        top = *step.Operand;
        [[fallthrough]];
      case Code::Exp:
        if (!ExpOf(top, memos_ + (ptrdiff_t{kMemoSize} * step.Memo))) return kGiveUp;
        continue;
      case Code::AddMemory:
        top = Sum(step, top, *step.Operand, first_term);
        continue;
      case Code::SubtractMemory:
        top = Difference(step, top, *step.Operand, first_term);
        continue;
      case Code::MultiplyMemory:
        top *= *step.Operand;
        continue;
      case Code::AddStack:
        top = Sum(step, beneath.Pop(step), top, first_term);
        continue;
      case Code::SubtractStack:
        top = Difference(step, beneath.Pop(step), top, first_term);
        continue;
      case Code::MultiplyStack:
        top = beneath.Pop(step) * top;
        continue;
      case Code::AddMemoryFirst:
        top = Sum(step, *step.Operand, top, first_term);
        continue;
      case Code::SubtractMemoryFirst:
        top = Difference(step, *step.Operand, top, first_term);
        continue;
      case Code::MultiplyMemoryFirst:
        top = *step.Operand * top;
        continue;
      case Code::EqualsMemory:
        return ResidualAt(equation, top, *step.Operand, first_term, division_factor);
      case Code::EqualsStack:
        return ResidualAt(equation, beneath.Second, top, first_term, division_factor);
      case Code::EqualsMemoryFirst:
        return ResidualAt(equation, *step.Operand, top, first_term, division_factor);
      case Code::Negate:
      case Code::Sqrt:
      case Code::DivideMemory:
      case Code::DivideStack:
      case Code::DivideMemoryFirst:
      case Code::PowerMemory:
      case Code::PowerStack:
      case Code::PowerMemoryFirst:
        if (!ApplyOther(step, divisor_may_scale, top, beneath, division_factor)) return kGiveUp;
        continue;
      default:
        // Each step has one of the codes above; no test for any other is made.
        __builtin_unreachable();
    }
  }
}

void ResidualPrograms::Build(const std::vector<EquationRec*>& equations, const ModuleRec& module) {
  steps_.clear();
  constants_.clear();
  memos_.clear();
  ranges_.clear();
  ranges_.reserve(equations.size());
  std::vector<Draft> drafts;     // of the equations translated, with their variables by number
  std::vector<Draft> placed;     // of the same, with their variables by their places in the code
  std::vector<int32_t> numbers;  // of the variables of the equations that take another's translation
  std::vector<size_t> starts;
  // The equations that a DUPLICATE makes differ only in their variables: each one after the first takes the
  // translation of the one before it, and then its steps.
  const EquationRec* model = nullptr;  // the last equation that was translated
  size_t model_row = 0;
  size_t copied_steps = 0;  // at most
  for (size_t row = 0; row < equations.size(); ++row) {
    // The constants, which are compared, lie in the third line.
    PrefetchEquationsAhead<3>(equations, row);
    const EquationRec* equation = equations[row];
    Range range{.FirstStep = drafts.size(), .FirstConstant = constants_.size(), .FirstMemo = memos_.size()};
    if (!equation || equation->PartSelector == kImaginaryPart) {
      // Left to the tokens.
    } else if (model && TranslatesAs(*equation, *model, module.Variables)) {
      const Range& translated = ranges_[model_row];
      const size_t copies = equations.size() - row;
      AppendCopy(constants_, translated.FirstConstant, translated.ConstantCount, copies);
      AppendCopy(memos_, translated.FirstMemo, translated.MemoCount, copies);
      range.Model = model_row;
      range.FirstStep = numbers.size();
      AppendNumbers(std::span(placed).subspan(translated.FirstPlaced, translated.StepCount), equation->Code,
                    copies, numbers);
      copied_steps += translated.StepCount;
    } else if (Translation(drafts, constants_, memos_, starts).Translate(*equation, module.Variables)) {
      range.FirstPlaced = placed.size();
      placed.insert(placed.end(), drafts.begin() + static_cast<std::ptrdiff_t>(range.FirstStep),
                    drafts.end());
      drafts.resize(range.FirstStep);
      AppendNamed(std::span(placed).subspan(range.FirstPlaced), equation->Code, drafts);
      model = equation;
      model_row = row;
    } else {
      drafts.resize(range.FirstStep);
      constants_.resize(range.FirstConstant);
      memos_.resize(range.FirstMemo);
    }
    if (range.Model == Range::kTranslated) range.StepCount = drafts.size() - range.FirstStep;
    range.ConstantCount = constants_.size() - range.FirstConstant;
    range.MemoCount = memos_.size() - range.FirstMemo;
    ranges_.push_back(range);
  }
  // Only now do the constants stay where they are.
  steps_.reserve(drafts.size() + copied_steps);
  for (size_t row = 0; row < ranges_.size(); ++row) {
    Range& range = ranges_[row];
    const size_t first_step = steps_.size();
    const Real* constants = constants_.data() + range.FirstConstant;
    if (range.Model == Range::kTranslated) {
      Resolve(std::span(drafts).subspan(range.FirstStep, range.StepCount), constants, module.Variables,
              steps_);
    } else {
      const Range& translated = ranges_[range.Model];
      ResolveCopy(translated.FirstStep, translated.StepCount, placed.data() + translated.FirstPlaced,
                  numbers.data() + range.FirstStep, constants, module.Variables, steps_);
    }
    range.FirstStep = first_step;
    range.StepCount = steps_.size() - first_step;
  }
  programs_.clear();
  programs_.reserve(ranges_.size());
  for (const Range& range : ranges_) {
    programs_.emplace_back(&module, std::span(steps_).subspan(range.FirstStep, range.StepCount),
                           memos_.data() + range.FirstMemo);
  }
}

}  // namespace zor
