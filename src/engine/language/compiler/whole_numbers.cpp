/*
 * Works out subscripts and loop limits to an integer while equations are being compiled. The
 * Evaluator descends from Sum through Product to Operand, each step cutting what it read off the
 * front of the remaining text. Names are looked up among the locals of a routine or the variables
 * of the module, then in the running table row. Failure travels through the global error state, so
 * an evaluation must start with no error pending. Lookups also leave notes in the compile state,
 * such as which variables served as indices and whether the result depends on the table run.
 */
#include "engine/language/compiler/whole_numbers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/equations/problem.h"
#include "engine/equations/titles.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/help_topics.h"
#include "engine/language/compiler/names.h"
#include "engine/language/compiler/subscripts.h"
#include "engine/language/compiler/syntax.h"
#include "engine/language/kept_reading.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/tables/table.h"
#include "engine/units/constants.h"

namespace zor {
namespace {

// A table value of larger magnitude is passed over as though the column had none.
constexpr int kLargestIndexFromTable = 32765;

// What stands in for an unknown value while the variables are only being listed.
constexpr int kListingLoopLimit = 2;
// The variable's number is subtracted, so variable 5 gives -995 and different unknown indices stay
// distinct.
constexpr int kListingIndexBase = -990;

// Counts parentheses and the subscripts of subscripts, which come back here through ProcessSubscript.
int g_nesting = 0;

// The value that the variable has in the row of the Parametric table that is being run.
std::optional<Real> ValueInCurrentRun(int number) {
  const TableRec* table = CurrentTable(TableKind::Parametric);
  const int row = g_run.TableRunNumber;
  // Rows count from 1, and variable numbers are compared with the columns only for the main
  // program.
  if (!table || row < 1 || row > table->Rows || !CurrentModule().IsMain()) return std::nullopt;
  for (const TableColumnRec& column : table->Columns) {
    if (column.VariableIndex != number || std::abs(column.Cell(row).Value) > kLargestIndexFromTable) continue;
    // Set only once a value is really taken, because the result then holds for this row alone.
    g_compile.DependsOnRun = true;
    return column.Cell(row).Value;
  }
  return std::nullopt;
}

// A name without a value on the first pass may get one from an equation that comes later, so
// failing there can request another pass.
bool MayAskForSecondPass() { return g_compile.CompilePass == 1 && !g_problem.ExpressionMode; }

// Outside a table run, a check only warns of a value that the Parametric table may yet supply.
void FailUndetermined(std::string text) {
  // FailedOnUndeterminedNumber compares this text with the message, so it must be stored
  // unchanged. The callers set the arguments beforehand.
  g_error.ErrorText = std::move(text);
  if (ReadingInCheckMode() && !g_run.MinMaxMode) {
    g_error.ErrorLocation = nullptr;
    Fail(Msg::FinishedTextAtEquation);
  } else {
    Fail(Msg::LoopLimitUndefined);
  }
}

// A failing step sets the error and gives 0.
class Evaluator {
 public:
  // The whole text is kept for messages while the rest shrinks. Both are views, so the caller's
  // text must outlive the evaluation.
  Evaluator(std::string_view text, NumberPurpose purpose) : whole_(text), rest_(text), purpose_(purpose) {}

  std::optional<WholeNumber> Evaluate() {
    const Real value = Sum();
    // Sum stops at anything it cannot use, such as the parenthesis in "2)", and what is left over
    // makes the text malformed. An earlier error is not replaced.
    if (!Failed() && !rest_.empty()) FailMalformed();
    if (Failed()) return std::nullopt;
    result_.Value = RoundToInt(value);
    return result_;
  }

 private:
  bool IsSubscript() const { return purpose_ == NumberPurpose::Subscript; }

  bool Take(char c) {
    if (!rest_.starts_with(c)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  Real FailMalformed() {
    if (IsSubscript()) {
      FailWithHelp(help::kArrays, Msg::BadSubscript);
    } else {
      Fail(Msg::CannotInterpret, whole_);
    }
    return 0;
  }

  Real Sum() {
    const ScopedValue deeper(g_nesting, g_nesting + 1);
    if (g_nesting > kMaxNesting) return FailMalformed();
    // One sign is allowed, and a minus covers the first product only: -2+5 is 3, while +-3 is
    // malformed.
    const bool negative = !Take('+') && Take('-');
    Real sum = negative ? -Product() : Product();
    while (!Failed()) {
      if (Take('+')) {
        sum += Product();
      } else if (Take('-')) {
        sum -= Product();
      } else {
        break;
      }
    }
    return sum;
  }

  Real Product() {
    Real product = Operand();
    while (!Failed()) {
      if (Take('*')) {
        product *= Operand();
      } else if (Take('/')) {
        product = Divide(product, Operand());
      } else {
        break;
      }
    }
    return product;
  }

  Real Divide(Real dividend, Real divisor) const {
    // A loop limit truncates each quotient, but a subscript keeps the fraction until the end:
    // 5/2*2 is 4 as a limit and 5 as a subscript.
    if (divisor != 0) return IsSubscript() ? dividend / divisor : std::trunc(dividend / divisor);
    // While the result is undetermined, a zero divisor may merely stand for a local without a
    // value, so it is no error.
    if (!Failed() && result_.Determined) Fail(Msg::DivisionByZero);
    return 0;
  }

  Real Operand() {
    if (rest_.starts_with('(')) return Parenthesised();
    // The search includes characters that no step accepts, such as ^ and =. They end the word and
    // then fail as malformed.
    const size_t length = std::min(FindTopLevel(rest_, "+-*/()^:=\""), rest_.size());
    const std::string_view word = rest_.substr(0, length);
    rest_.remove_prefix(length);
    if (word.empty()) return FailMalformed();
    if (IsDigitChar(word[0])) return Number(word);
    // A name followed by a parenthesis would be a function call, which is not evaluated here.
    if (!IsLetter(word[0]) || rest_.starts_with('(')) return FailMalformed();
    // A name is rounded before the arithmetic, so with n = 2.6 the text n*2 gives 6.
    return RoundToInt(Name(word));
  }

  // A subscript has no parentheses, except those that a loop puts round its index when that is negative.
  Real Parenthesised() {
    // For "(-3)" the closing parenthesis is at 3, which leaves one character from position 2 to
    // test as digits.
    const bool negative_index = rest_.starts_with("(-") && IsAllDigits(rest_.substr(2, rest_.find(')') - 2));
    if (IsSubscript() && !negative_index) return FailMalformed();
    Take('(');
    const Real value = Sum();
    return Failed() || Take(')') ? value : FailMalformed();
  }

  Real Number(std::string_view word) {
    if (IsAllDigits(word)) {
      Real value = 0;
      for (const char digit : word) value = 10 * value + (digit - '0');
      return value;
    }
    // A subscript takes plain digits only; a loop limit may also use whatever TextToInteger
    // accepts.
    const std::optional<int> value = IsSubscript() ? std::nullopt : TextToInteger(word);
    return value ? *value : FailMalformed();
  }

  Real Name(std::string_view written) {
    if (IsStringName(written)) {
      FailWithHelp(help::kStrings, Msg::IllegalStringUse);
      return 0;
    }
    if (written.ends_with('#')) return NamedConstant(written);
    // Any subscript of the name is evaluated first, which can re-enter this evaluator and add to
    // the nesting count.
    const std::optional<ElementName> element = ProcessSubscript(written);
    if (!element) return 0;
    RoutineRec* routine = RoutineBeingCompiled();
    // Inside a routine only its locals are searched, never the variables of the module.
    return routine ? Local(*routine, element->Name) : Variable(element->Name);
  }

  Real NamedConstant(std::string_view name) {
    if (EqualsNoCase(name, "TABLERUN#")) {
      // The number changes from row to row, so this counts as a dependence even outside a table
      // run.
      g_compile.DependsOnRun = true;
      return g_run.TableRunNumber;
    }
    const Real value = FindConstant(name).Value;
    return value == kNotSet ? FailUnknownName(name) : value;
  }

  Real Local(RoutineRec& routine, std::string_view name) {
    const LocalVariableRec* local = FindLocalVariable(routine, name);
    // A loop limit must name an existing local. A subscript may go on without one and ends as
    // undetermined.
    if (!local && !IsSubscript()) {
      Fail(Msg::LoopLimitUndefined, "", name);
      return 0;
    }
    result_.UsesLocal = true;
    // A negative slot refers to a variable of the main program: slot -7 is its variable 7.
    if (local && local->SlotNumber < 0) {
      if (const std::optional<Real> value = KnownValue(MainModule().Variables[-local->SlotNumber])) {
        g_compile.IndexVariables.insert(-local->SlotNumber);
        return *value;
      }
    } else if (local && local->Value != kNotDefined) {
      // The slot is noted because the result rests on the value the local has at this moment.
      result_.AssumedSlots.push_back(local->SlotNumber);
      return local->Value;
    }
    // This is not a failure: the 0 is only a filler, and the caller must look at Determined before
    // using it.
    result_.Determined = false;
    return 0;
  }

  static std::optional<Real> KnownValue(const VariableRec& variable) {
    if (variable.IsKnown()) return variable.Value;
    // Saved values count on the second pass alone, so a name that failed on the first can succeed
    // then.
    if (g_compile.CompilePass == 2 && variable.SavedState < 0) return variable.SavedValue;
    return std::nullopt;
  }

  Real Variable(std::string_view name) {
    ModuleRec& module = CurrentModule();
    const int number = FindModuleVariable(module, name);
    if (Failed()) return 0;
    // Number 0 means not found. Even when the variable is added here the evaluation fails, as it
    // has no value yet.
    if (number == 0) {
      // The Parametric table or a later equation can only give a value to a variable that exists.
      if (MayAskForSecondPass() && FindOrAddVariable(name) == 0) return 0;
      return FailUnknownName(name);
    }
    const VariableRec& variable = module.Variables[number];
    FixNameCase(ArrayBaseName(name), ArrayBaseName(variable.Name), NameKind::Variable);
    // A $COMMON name counts as known in its module, but its value is the main program's.
    const bool common = !module.IsMain() && MainModule().Variables.Has(variable.MainLink);
    if (const auto value = KnownValue(common ? MainModule().Variables[variable.MainLink] : variable)) {
      // The set holds numbers of main program variables, so a module's own variable is left out
      // and a common one is entered by its link.
      if (common || module.IsMain()) g_compile.IndexVariables.insert(common ? variable.MainLink : number);
      return *value;
    }
    // This precedes the table and the listing values, so the first pass asks for another one
    // before settling for either.
    if (MayAskForSecondPass()) return FailUnknownName(name);
    if (const std::optional<Real> value = ValueInCurrentRun(number)) return *value;
    if (g_compile.NewTableCompile) {
      AddToAppearanceOrder(module, number);
      return IsSubscript() ? kListingIndexBase - number : kListingLoopLimit;
    }
    IsSubscript() ? FailIndexWithoutValue(name) : FailLimitWithoutValue(module);
    return 0;
  }

  Real FailUnknownName(std::string_view name) {
    // The request is made along with the error, which is still set below.
    if (MayAskForSecondPass()) g_problem.RecompileRequested = true;
    if (IsSubscript()) return FailMalformed();
    Fail(Msg::LoopLimitUndefined, "", name.ends_with('#') ? name : "the variable");
    return 0;
  }

  void FailIndexWithoutValue(std::string_view name) {
    // A missing value is excusable only in a check outside a table run and without uncertainty
    // analysis; otherwise it is an error in the subscript.
    if (ReadingInCheckMode() && g_run.TableRunNumber == 0 && !g_run.UncertaintyMode) {
      g_error.ErrorArgs = {"Subscript", MessageArg(whole_), "subscript"};
      FailUndetermined(MessageText(Msg::NotYetDetermined));
    } else if (g_run.UncertaintyMode) {
      Fail(Msg::UncertainArrayIndex, name);
    } else {
      FailMalformed();
    }
  }

  void FailLimitWithoutValue(const ModuleRec& module) {
    g_error.ErrorArgs = {"Loop limit", MessageArg(whole_), BlockTitle(module)};
    // A module gets no softer treatment, since ValueInCurrentRun supplies values to the main
    // program alone.
    if (!module.IsMain()) {
      Fail(Msg::LoopLimitUndefinedInModule);
    } else if (g_run.TableRunNumber == 0) {
      FailUndetermined(MessageText(Msg::NotYetDetermined));
    } else {
      Fail(Msg::LoopLimitUndefined);
    }
  }

  std::string_view whole_;
  std::string_view rest_;
  NumberPurpose purpose_;
  WholeNumber result_;
};

}  // namespace

std::optional<WholeNumber> EvaluateWholeNumber(std::string_view text, NumberPurpose purpose) {
  // Each call has its own Evaluator, but the nesting count is shared, so subscripts within
  // subscripts still reach the limit.
  return Evaluator(text, purpose).Evaluate();
}

bool FailedOnUndeterminedNumber() {
  // The message number alone is not enough, as its text is supplied separately; both must match.
  return FailedWith(Msg::FinishedTextAtEquation) && g_error.ErrorText == MessageText(Msg::NotYetDetermined);
}

}  // namespace zor
