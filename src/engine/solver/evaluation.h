#pragma once

#include <complex>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/tokens.h"
#include "engine/equations/module.h"

namespace zor {

using Complex = std::complex<Real>;

class ResidualProgram;

// One run of one token program on the stack machine, and all that a built-in function sees of it.
//
// A function pops its arguments, the last first and any sub-code last of all, and pushes its result. To
// fail it sets the error and returns: the stack no longer matters then. Popping more than there is and
// pushing a value that is not finite are failures too, so neither needs a test of its own.
class Evaluation {
 public:
  // `routine` is the FUNCTION or PROCEDURE that the statement belongs to; 0 for an equation of the current
  // set.
  Evaluation(EquationRec& equation, int routine);
  ~Evaluation();
  Evaluation(const Evaluation&) = delete;
  Evaluation& operator=(const Evaluation&) = delete;

  bool Run();
  Real Residual() const { return residual_; }
  Real RightSide() const { return right_side_; }

  EquationRec& Equation() const { return equation_; }
  ModuleRec& Module() const { return module_; }
  int Routine() const { return routine_; }
  bool IsComplex() const { return complex_; }
  int Position() const { return position_; }  // of the running token in the code

  int Depth() const { return depth_; }
  Real Peek(int below_top) const { return below_top < depth_ ? real_[depth_ - below_top] : 0; }

  // In complex mode these take the real part.
  Real Pop();
  int PopInteger();
  const std::string& PopText();
  // The deepest first. They stay valid until the next push.
  std::span<const Real> PopValues(int count);
  template <typename Code>
  Code PopCode() {
    return static_cast<Code>(PopInteger());
  }
  Complex PopComplex();

  void Push(Real value) { Push(Complex(value)); }
  void Push(Complex value);
  void PushText(std::string_view text);

  // The records of the calls, each in the order in which their tokens run. Null when there is none left.
  CallRec* NextRoutineCall();
  std::shared_ptr<TFluid>* NextFluidNode();

  // For a function that has popped its arguments: whether it is the left side of an assignment. It then
  // says how to store the right side, and pushes any number.
  bool IsAssignmentTarget() const { return routine_ > 0 && depth_ == 0; }
  void AssignThrough(std::function<void(Real)> store) { store_ = std::move(store); }
  const std::function<void(Real)>& Store() const { return store_; }

 private:
  friend Real RunProgramInline(EquationRec& equation, const ResidualProgram& program);
  // The rest of Run, for a caller that has begun the evaluation as Run does.
  inline bool RunBegun();
  // The same for an equation whose program gave up. Out of line: an evaluation's frame is large, and the
  // programs that do not give up need none of it.
  [[gnu::noinline]] static Real RunBegunByTokens(EquationRec& equation);
  void RunTokens();
  void RunToken(Token token, int operand);
  void PushImaginaryPart(int number);
  void RunComplexOperator(Token token);
  void RunEquals();
  // Takes the scale of the equation from its right side, and gives the factor of the difference of the sides.
  Real SetResidualScale(Complex right);
  void Finish();

  EquationRec& equation_;
  ModuleRec& module_;
  const int routine_;
  const bool complex_;
  const int depth_limit_;

  Real* real_ = nullptr;  // from 1
  Real* imaginary_ = nullptr;
  int depth_ = 0;

  int position_ = 0;
  size_t next_integer_ = 0;
  size_t next_call_ = 0;
  size_t next_fluid_ = 0;

  bool equals_seen_ = false;
  Real first_term_ = 0;
  Real division_factor_ = 1;
  Real residual_ = 0;
  Real right_side_ = 0;
  std::function<void(Real)> store_;
};

}  // namespace zor
