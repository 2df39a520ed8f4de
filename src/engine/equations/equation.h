#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/sentinels.h"
#include "engine/core/statement.h"
#include "engine/core/tokens.h"
#include "engine/equations/integral_term.h"
#include "engine/platform/record_pool.h"

namespace zor {

class TFluid;

// CallRec::RoutineIndex for what is not a FUNCTION or PROCEDURE.
inline constexpr int kListFunctionCall = -3;

// One call of a routine, or the arguments that a routine's header declares.
struct CallRec {
  std::string Name;
  int RoutineIndex = 0;
  int InputCount = 0;
  int OutputCount = 0;
  std::vector<int> GroupSizes;  // how many values each argument stands for: an array range has several
};

inline constexpr int kNoBlock = -32766;

// EquationRec::PartSelector
inline constexpr int kRealPart = 0;
inline constexpr int kImaginaryPart = 1;
inline constexpr int kCallEquation = 2;

// A constant of a program that is Offset plus the number of a variable, such as the name of a table held in
// one.
struct VariableCodeRec {
  int Constant = 0;  // its place in Constants
  int Offset = 0;
};

// What found an equation's solution. The Residuals window names the methods that follow a failed iteration.
enum class SolveMethod : uint8_t { Iteration, Bracketed, TrustRegion };

// What the unit check can tell of an equation from its program alone, which the compiler finds once.
enum class UnitCheckForm : uint8_t {
  NotFound,          // not looked at yet
  Walked,            // anything that has to be walked to be judged
  NothingToCompare,  // fewer than two things that can carry units, as in x = 2*3
  // Arithmetic on plain numbers and on variables, a pure number wherever no variable has units.
  Plain,
  // The same, but a lone name is compared with a term that holds a power, which is for the check to judge
  // when it suggests units.
  PlainUnlessSuggesting,
};

struct EquationRec;
using EquationList = std::vector<std::unique_ptr<EquationRec>>;

// One compiled equation, or one statement of a routine. What the solver's passes read of every equation
// comes first, so that a pass over the equations touches the record's first cache lines alone: the flags
// that decide whether a pass looks at the equation and the residual that an evaluation writes in the first,
// the program in the second.
struct EquationRec : StatementRec {
  int Block = 0;  // from 1 in solving order; negative when solved on its own
  bool SolvedDirectly = false;
  SolveMethod SolvedBy = SolveMethod::Iteration;
  bool Solvable = true;      // the single-equation pass may solve it
  bool HasIntegral = false;  // it holds an integral or a call, which only block solving may evaluate
  bool NotCounted = false;   // left out of the compile statistics
  bool FromDuplicate = false;
  bool LonePart = false;  // complex mode: the left side is one part of a variable, so the equation is real
  bool CheckUnits = true;
  UnitCheckForm UnitForm = UnitCheckForm::NotFound;
  int CallCount = 0;  // the Index of the module that it calls; negative on the last equation of an expansion
  int PartSelector = kRealPart;

  Real Residual = kNotSet;
  Real ResidualScale = 0;
  Real ResidualRelative = kNotSet;

  // The postfix program. Its tokens use up the entries of the tables below in order.
  std::vector<int32_t> Code;
  std::vector<Real> Constants;

  std::vector<IntegralTermRec> IntegralTerms;
  std::vector<CallRec> CallList;  // routines, modules and outside libraries
  std::vector<VariableCodeRec> VariableCodes;
  // For each constant, its units in the string table, or 0. It may end early: the constants past its end
  // have none. Read it through UnitsOfConstant.
  std::vector<int> ConstantUnits;
  std::vector<int> IntegerList;
  std::vector<std::shared_ptr<TFluid>> FluidNodes;
  std::vector<int> IntegrandVariables;  // of each term, when its integrand is a variable alone; else 0

  int UnitCheckState = 0;

  std::string Text;  // as compiled

  // Statements of routines.
  int Label = 0;
  std::unique_ptr<EquationRec> ThenBranch;
  std::unique_ptr<EquationRec> ElseBranch;

  // The equations lie side by side in the order compiled, as the solver's passes walk them.
  static void* operator new(size_t size) { return RecordPool<EquationRec>::Allocate(size); }
  static void operator delete(void* record, size_t size) { RecordPool<EquationRec>::Free(record, size); }

  void EmitToken(Token token) { Code.push_back(static_cast<int32_t>(token)); }
  void EmitToken(Token token, int operand) {
    Code.insert(Code.end(), {static_cast<int32_t>(token), operand});
  }
  int UnitsOfConstant(size_t place) const { return place < ConstantUnits.size() ? ConstantUnits[place] : 0; }
  void AddConstant(Real value, int units = 0) {
    Constants.push_back(value);
    ConstantUnits.push_back(units);
  }
};

// For a walk over equations in their order, now at `place`: asks for the records' first `kLines` lines
// ahead and, nearer, for their programs and constants, which lie elsewhere. The calls and the variable codes
// are in the third and fourth lines.
template <size_t kLines = 2, typename List>
[[gnu::always_inline]] inline void PrefetchEquationsAhead(const List& equations, size_t place) {
  PrefetchAhead<kLines>(equations, place);
  const size_t nearer = place + kRecordsAhead / 2;
  if (nearer >= std::size(equations) || !equations[nearer]) return;
  PrefetchRecord<2>(equations[nearer]->Code.data());
  PrefetchRecord(equations[nearer]->Constants.data());
}

// Calls visit(token, operand) along the program. The operand of a token that has none is 0.
template <typename Visitor>
void ForEachToken(const EquationRec& equation, Visitor visit) {
  const std::vector<int32_t>& code = equation.Code;
  for (size_t at = 0; at < code.size(); ++at) {
    const auto token = static_cast<Token>(code[at]);
    visit(token, HasOperand(token) && at + 1 < code.size() ? code[++at] : 0);
  }
}

}  // namespace zor
