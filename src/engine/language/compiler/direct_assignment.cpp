/*
 * Recognises finished programs that set a name to a single constant, and handles them without the
 * solver. FinishEquation calls TakeUnitsFromConstant and then AssignDirectly, and both rely on
 * ConstantAt to read the right side from the postfix code. In the main program the variable
 * becomes known and its equation leaves the count; inside a routine the statement stays as it is,
 * and only the local's units and compile-time value are noted.
 */
#include "engine/language/compiler/direct_assignment.h"

#include "engine/core/errors.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/names.h"
#include "engine/units/constants.h"

namespace zor {
namespace {

constexpr size_t kPushLength = 2;  // a token and its operand

struct Constant {
  Real Value = 0;
  std::string Units;
};

// False beyond the end of the program, so callers may probe a position without checking the length
// first.
bool TokenAt(const EquationRec& equation, size_t position, Token token) {
  return position < equation.Code.size() && static_cast<Token>(equation.Code[position]) == token;
}

// The right side, when the program from `start` on is one constant and the equal sign.
std::optional<Constant> ConstantAt(const EquationRec& equation, size_t start) {
  // The items between `start` and the closing equal sign, which must have been emitted already. A
  // pushed variable (2 items), PushConstant and Equals make 4, so from 2 the length is 4-1-2 = 1;
  // a Negate makes it 2.
  const size_t length = equation.Code.size() - 1 - start;
  const bool negated = length == 2 && TokenAt(equation, start + 1, Token::Negate);
  if (TokenAt(equation, start, Token::PushConstant) && (length == 1 || negated)) {
    // Index 0 is right because the left side, a plain push, adds no constant of its own.
    const int units = equation.UnitsOfConstant(0);
    return Constant{negated ? -equation.Constants[0] : equation.Constants[0],
                    units == 0 ? "" : NameByIndex(units)};
  }
  if (TokenAt(equation, start, Token::PushInteger) && length == 1) {
    return Constant{static_cast<Real>(equation.IntegerList[0]), ""};
  }
  if (TokenAt(equation, start, Token::PushNamedConstant) && length == kPushLength) {
    const ConstantRec& named = g_constants.ConstantList[equation.Code[start + 1]];
    const ConstantValue constant = GetConstantValue(named);
    return Constant{constant.Value, named.IsString() ? "" : constant.Units};
  }
  return std::nullopt;
}

template <class Record>
void SetUnits(Record& variable, std::string_view units) {
  // A constant without units leaves those that the variable already has.
  if (units.empty()) return;
  variable.Units = units.substr(0, kMaxUnitsLength);
  variable.UnitsAuto = false;
}

// The local that a statement assigns to; null for a $COMMON name or any other kind of target.
LocalVariableRec* AssignedLocal(const EquationRec& statement) {
  if (!TokenAt(statement, 0, Token::PushLocal) || statement.Code[1] < 0) return nullptr;
  return &RoutineBeingCompiled()->Locals[statement.Code[1]];
}

void TakeLocalUnits(const EquationRec& statement) {
  LocalVariableRec* local = AssignedLocal(statement);
  if (!local) return;
  if (const std::optional<Constant> constant = ConstantAt(statement, kPushLength))
    SetUnits(*local, constant->Units);
  // Comes after the constant's units, so the comment wins when both are given. The units are used
  // up here, so that a second assignment on the same line does not get them.
  if (g_compile.CommentUnitsLine == statement.LineNumber) {
    SetUnits(*local, g_compile.CommentUnits);
    g_compile.CommentUnits.clear();
    g_compile.CommentUnitsLine = -1;
  }
}

// The statement still runs. This lets the limits and ranges further down use a constant value, until
// something else is assigned to the local.
void NoteLocalValue(const EquationRec& statement) {
  LocalVariableRec* local = AssignedLocal(statement);
  if (!local) return;
  const std::optional<Real> constant = ConstantAssignedBy(statement);
  // After x:=5 the local counts as known with the value 5; a later x:=y+1 makes it undefined
  // again.
  local->Value = constant.value_or(kNotDefined);
  local->State = constant ? kStateKnown : kStateUnused;
}

void RefreshLinkedLimits(const ModuleRec& module, VariableRec& variable) {
  // A link that finds no variable leaves the limit as it is.
  if (const VariableRec* lower = module.Variables.Find(variable.LowerLimitLink))
    variable.LowerLimit = lower->Value;
  if (const VariableRec* upper = module.Variables.Find(variable.UpperLimitLink))
    variable.UpperLimit = upper->Value;
}

bool DirectAssign(EquationRec& equation, int number, Real value) {
  ModuleRec& module = CurrentModule();
  VariableRec& variable = module.Variables[number];
  if (IsIntegrationVariable(module, number)) return Fail(Msg::IntegrationVariableSet, variable.Name);
  // With "x=5" accepted, a second "x=6" ends here instead of overwriting the value.
  if (variable.IsKnown()) return Fail(Msg::VariableAlreadySet, variable.Name);

  variable.Value = value;
  if (!g_compile.CheckOnly) RefreshLinkedLimits(module, variable);
  RemoveFromAppearanceOrder(module, number);
  variable.State = kStateKnown;
  equation.SolvedDirectly = true;
  equation.Residual = equation.ResidualScale = equation.ResidualRelative = 0;
  equation.Block = kNoBlock;
  // Takes back the increment that NewEquation made: one equation and one unknown leave the problem
  // together. The record itself stays in the list.
  --module.EquationCount;
  return true;
}

}  // namespace

void TakeUnitsFromConstant(const EquationRec& equation) {
  if (RoutineBeingCompiled()) return TakeLocalUnits(equation);
  if (!TokenAt(equation, 0, Token::PushVariable)) return;
  // A complex variable is pushed as two parts, the real one in items 0 and 1 and the imaginary one
  // in 2 and 3, so its constant starts at 4.
  const bool pair = TokenAt(equation, kPushLength, Token::PushImaginaryPart);
  const std::optional<Constant> constant = ConstantAt(equation, pair ? 2 * kPushLength : kPushLength);
  if (!constant) return;
  SetUnits(CurrentModule().Variables[equation.Code[1]], constant->Units);
  if (pair) SetUnits(CurrentModule().Variables[equation.Code[kPushLength + 1]], constant->Units);
}

std::optional<Real> ConstantAssignedBy(const EquationRec& statement) {
  // Takes for granted that the left side is a single push of two items; the caller must know that
  // the statement assigns to a local.
  const std::optional<Constant> constant = ConstantAt(statement, kPushLength);
  return constant ? std::optional(constant->Value) : std::nullopt;
}

bool AssignDirectly(EquationRec& equation) {
  if (RoutineBeingCompiled()) {
    NoteLocalValue(equation);
    return true;
  }
  if (!TokenAt(equation, 0, Token::PushVariable)) return true;
  // For a complex pair, item 2 is the push of the imaginary part and not a constant, so nothing is
  // assigned here and the equation is left to the solver. True then only means that there was no
  // error.
  const std::optional<Constant> constant = ConstantAt(equation, kPushLength);
  return !constant || DirectAssign(equation, equation.Code[1], constant->Value);
}

}  // namespace zor
