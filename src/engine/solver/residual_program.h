#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/equations/module.h"

namespace zor {

// Where a Newton iteration spends its time: an equation's tokens made ready, once for a block, for the many
// evaluations that its Jacobian and residuals need. Constant subexpressions are computed once, each operand
// is taken straight from its variable or constant by the operation that uses it, and the depth of the stack
// at every step is known beforehand, so that nothing is decided at run time that can be decided here.
//
// A program gives exactly what the tokens give, to the bit: each operation is the tokens' own, on the same
// numbers in the same order. Where the tokens would fail, or take a path that it does not know, it gives up,
// so that the tokens run and report it. An equation that uses anything else has an empty program.
class ResidualProgram {
 public:
  // What a step does, with where it finds its operands. "Memory" is a variable's value or a constant, read
  // where it lies; "Stack" takes the top as the right operand and the value below it as the left;
  // "MemoryFirst" takes the value in memory as the left operand and the top as the right, for an operand
  // pushed just before the subexpression that the top holds.
  enum class Code : uint8_t {
    Push,
    PushExp,  // a push of a variable that an exp takes at once
    Load,     // the first push, with nothing beneath it
    LoadExp,
    Negate,
    Exp,
    Sqrt,
    AddMemory,
    SubtractMemory,
    MultiplyMemory,
    DivideMemory,
    PowerMemory,
    EqualsMemory,
    AddStack,
    SubtractStack,
    MultiplyStack,
    DivideStack,
    PowerStack,
    EqualsStack,
    AddMemoryFirst,
    SubtractMemoryFirst,
    MultiplyMemoryFirst,
    DivideMemoryFirst,
    PowerMemoryFirst,
    EqualsMemoryFirst,
  };
  struct Step {
    Code Run = Code::Push;
    bool FirstTerm = false;  // its left operand is the first term of a side
    bool EndsSide = false;   // a division whose divisor may scale the residual
    bool Deep = false;       // it pushes or pops a value beneath the two that are held in registers
    int32_t Memo = 0;        // an exp's place among the memos
    const Real* Operand = nullptr;
  };

  ResidualProgram() = default;
  ResidualProgram(const ModuleRec* module, std::span<const Step> steps, Real* memos)
      : module_(module), steps_(steps), memos_(memos) {}

  bool IsEmpty() const { return steps_.empty(); }
  // The set whose variables it reads: its steps hold the addresses of their values.
  const ModuleRec* Module() const { return module_; }

  // The equation's residual, with its scale and relative residual set; a number that is not finite where the
  // tokens must run instead, and then the equation as it was. `divisor_may_scale`: whether a division that
  // ends the right side scales the residual. Each exp remembers its last two arguments and values, which is
  // all that changes here.
  Real Run(bool divisor_may_scale, EquationRec& equation) const;

 private:
  const ModuleRec* module_ = nullptr;
  std::span<const Step> steps_;
  Real* memos_ = nullptr;  // each exp's last two arguments and values
};

// The programs of a block's equations, by row, in one allocation. They hold the addresses of the values of
// the set's variables and live no longer than its records.
class ResidualPrograms {
 public:
  // An equation that is null or cannot be made a program gets an empty one.
  void Build(const std::vector<EquationRec*>& equations, const ModuleRec& module);
  const ResidualProgram& Of(int row) const { return programs_[static_cast<size_t>(row)]; }

 private:
  struct Range {
    // While they are built, where the drafts of a translated equation begin, or the numbers of the variables
    // of one that takes another's translation; then where the steps of every one begin.
    size_t FirstStep = 0;
    size_t StepCount = 0;
    size_t FirstConstant = 0;
    size_t ConstantCount = 0;
    size_t FirstMemo = 0;
    size_t MemoCount = 0;
    // The row whose translation an equation takes, or kTranslated for one translated itself.
    static constexpr size_t kTranslated = static_cast<size_t>(-1);
    size_t Model = kTranslated;
    size_t FirstPlaced = 0;  // of a translated one, where its drafts by the places of its variables begin
  };

  std::vector<ResidualProgram::Step> steps_;
  std::vector<Real> constants_;  // never grows once the steps point into it
  std::vector<Real> memos_;
  std::vector<Range> ranges_;
  std::vector<ResidualProgram> programs_;  // over the steps and constants, once these are complete
};

}  // namespace zor
