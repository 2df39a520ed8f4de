/*
 * Fills a table column by compiling an expression once and evaluating it row after row. References
 * such as #2 are first rewritten as Lookup calls on the table, with a temporary variable of the
 * main program standing for the row number. Each row then needs only a new value in that variable.
 * Translation, compilation and the check of values all come before the first cell is written, so a
 * refused equation leaves the table alone. Errors are passed on as the pending error, which
 * Failed() tests between steps.
 */
#include "engine/analysis/column_equation.h"

#include <fmt/format.h>

#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/expression.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/solver/evaluator.h"
#include "engine/solver/random.h"
#include "engine/solver/traceback.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

// It holds the row's number, so that one compile serves all rows, and is also the left side.
constexpr std::string_view kRowVariable = "EnterEquation@@1";

// Turns the references to columns into calls of LOOKUP.
std::optional<std::string> TranslateColumnEquation(const TableRec& table, int own_column,
                                                   std::string_view text) {
  const char separator = g_separators.ListSeparator;
  std::string result;
  std::vector<int> open_brackets;  // for each, the column whose row it gives; 0 for a subscript
  const auto end_of_call = [&](int column) { return fmt::format("{}{})", separator, column); };
  // For a table T and a comma as separator, #2 becomes Lookup('T',EnterEquation@@1,2), and
  // #2[#R-1] becomes Lookup('T',EnterEquation@@1-1,2).
  while (!text.empty()) {
    const char c = text.front();
    text.remove_prefix(1);
    // The stack tells the two kinds of bracket apart: the one closing A[3] is copied, while the
    // one closing #2[...] supplies the column number and ends the call.
    if (c == ']' && !open_brackets.empty()) {
      result += open_brackets.back() == 0 ? "]" : end_of_call(open_brackets.back());
      open_brackets.pop_back();
    } else if (c != '#') {
      if (c == '[') open_brackets.push_back(0);
      result += c;
    } else if (!open_brackets.empty() && open_brackets.back() != 0 && StartsWithNoCase(text, "R")) {
      text.remove_prefix(1);
      result += kRowVariable;
    } else {
      // When the digits run to the end of the text, the search gives npos and substr takes all
      // that is left.
      const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
      const int column = ParsePlainInteger(digits).value_or(0);
      if (!table.HasColumn(column)) Fail(Msg::BadColumnReference, table.ColumnCount());
      if (column == own_column) Fail(Msg::ColumnRefersToItself, own_column);
      // Fail only records the error, so the translation has to be left here.
      if (Failed()) return {};
      text = TrimLeft(text.substr(digits.size()));
      result += fmt::format("Lookup('{}'{}", table.TableName, separator);
      if (text.starts_with('[')) {
        text.remove_prefix(1);
        open_brackets.push_back(column);
      } else {
        result += std::string(kRowVariable) + end_of_call(column);
      }
    }
  }
  return result;
}

// The row's variable, which is gone again afterwards with any that the compile has made.
class RowVariable {
 public:
  RowVariable() : number_(NewVariable(main_, kRowVariable)) {}
  ~RowVariable() {
    // Number 0 means that no variable was made; the loop below would then go on to remove all the
    // others. Otherwise it removes from the end down to the row's variable, which takes those
    // added by the compile first.
    if (number_ == 0) return;
    while (main_.VariableCount() >= number_) main_.Variables.Remove(main_.VariableCount());
    IndexVariables(main_);
  }
  RowVariable(const RowVariable&) = delete;
  RowVariable& operator=(const RowVariable&) = delete;

  int Number() const { return number_; }
  void Set(int row) const { main_.Variables[number_].Value = row; }

 private:
  // Must stay declared before number_, whose initializer uses it.
  ModuleRec& main_ = MainModule();
  const int number_;
};

bool CheckEquationValues(const EquationRec& equation, int row_variable) {
  const ModuleRec& main = MainModule();
  ForEachToken(equation, [&](Token token, int number) {
    // The row's variable is exempt because it gets its value only when the rows are filled.
    // Failed() keeps the first error from being followed by more.
    if (token != Token::PushVariable || number == row_variable || Failed()) return;
    const VariableRec& variable = main.Variables[number];
    const bool has_value = variable.IsKnown() || (variable.IsUnknown() && variable.Value != kNoValue);
    if (!has_value || variable.Value == kNotSet)
      Fail(Msg::NotDefined, "The value of variable " + variable.Name);
  });
  return !Failed();
}

std::unique_ptr<EquationRec> Compile(const std::string& expression, const RowVariable& row) {
  const ModuleRec& main = MainModule();
  std::unique_ptr<EquationRec> equation = CompileExpression(fmt::format("{}={}", kRowVariable, expression));
  // The row's variable was the last one, so a higher count means that the expression named
  // something unknown. If the row's variable is number 12 and the count is now 13, number 13 is
  // the name to report.
  if (equation && main.VariableCount() > row.Number())
    Fail(Msg::UndefinedInColumnEquation, main.Variables[main.VariableCount()].Name);
  return !Failed() && equation && CheckEquationValues(*equation, row.Number()) ? std::move(equation)
                                                                               : nullptr;
}

}  // namespace

ColumnEquationResult ApplyColumnEquation(TableRec& table, int column, RowRange rows,
                                         std::string_view equation) {
  ClearError();
  const ScopedValue in_main(g_problem.CurrentModule, &MainModule());
  const ScopedValue real_numbers(MainModule().ComplexMode, false);
  const ScopedValue plain(g_run.PlainResiduals, true);
  const std::optional<std::string> expression = TranslateColumnEquation(table, column, equation);
  if (!expression) return ColumnEquationResult::Refused;
  // Declared before the compiled equation, which refers to it by number, and so destroyed after
  // it.
  const RowVariable row_variable;
  const std::unique_ptr<EquationRec> compiled = Failed() ? nullptr : Compile(*expression, row_variable);
  if (!compiled) return ColumnEquationResult::Refused;

  rows = rows.Within(table);
  for (int row = rows.First; row <= rows.Last && !Failed(); ++row) {
    row_variable.Set(row);
    ClearRandomValues();
    if (const std::optional<Real> value = EvaluateRightSide(*compiled))
      table.Column(column).Cell(row) = {.Value = *value, .Entered = true};
  }
  // The compiled equation ends with this call, so the module must not keep a pointer to it.
  MainModule().LastEquation = nullptr;
  ClearTraceback();
  // Keeps the text as typed, not its translation, and does so even when the filling stopped at
  // some row.
  table.Column(column).Alter.AlterEquation = equation;
  CellsChanged(table);
  return Failed() ? ColumnEquationResult::Stopped : ColumnEquationResult::Filled;
}

}  // namespace zor
