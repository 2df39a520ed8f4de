/*
 * Moves values between the runs of a table and the variables of the main program. Entered cells of
 * a run become known variables, the variables' values go back into the run's cells, and integrals
 * based on the table are checked against its columns and reset. Storing copies whatever the
 * variables hold at that moment, so it belongs after the run has been solved.
 */
#include "engine/analysis/run_cells.h"

#include "engine/core/errors.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/language/compiler/compile_state.h"
#include "engine/language/directives/directive_state.h"
#include "engine/solver/integrals/trapezoid.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

constexpr int kHelpIntegral = 107;

void MakeKnown(ModuleRec& main, int number, int state) {
  RemoveFromAppearanceOrder(main, number);
  main.Variables[number].State = state;
}

// The table has only one column for a variable that $REAL names.
void ClearImaginaryPart(ModuleRec& main, const VariableRec& variable) {
  const std::optional<std::string_view> name = DeclaredRealName(variable);
  // For a declared name x the partner is x_i, which becomes a known 0 if it is still unknown.
  // Number 0 means there is no such variable.
  const int number = name ? FindVariable(main, std::string(*name) + "_i") : 0;
  if (number == 0 || !main.Variables[number].IsUnknown() || &main.Variables[number] == &variable) return;
  main.Variables[number].Value = 0;
  MakeKnown(main, number, kStateKnown);
}

}  // namespace

// Columns count from 1, which leaves 0 to say that the variable has none.
int ColumnNumberOfVariable(const TableRec& table, int variable) {
  for (int column = 1; column <= table.ColumnCount(); ++column) {
    if (table.Column(column).VariableIndex == variable) return column;
  }
  return 0;
}

void ClearRunResults(TableRec& table) {
  for (int run = table.FirstRun; run <= table.LastRun; ++run) ClearTableRun(table, run);
}

// Returns how many variables the run made known. A conflict ends the loop at its column, and the
// columns before it keep what they were given.
int LoadRunInputs(const TableRec& table, int run) {
  ModuleRec& main = MainModule();
  int inputs = 0;
  for (const TableColumnRec& column : table.Columns) {
    const TableCell& cell = column.Cell(run);
    VariableRec* variable = main.Variables.Find(column.VariableIndex);
    if (!variable || !cell.Entered || IsBlank(cell.Value)) continue;
    // A state set by the table may be set again, but a value known from elsewhere is a conflict.
    if (variable->IsKnown() && variable->State != kStateSetByTable) {
      main.LastEquation = nullptr;
      const bool integrated = variable->State == kStateVaried;
      return Fail(integrated ? Msg::IntegrationVariableSet : Msg::AlreadySetInEquations, variable->Name, run);
    }
    ClearImaginaryPart(main, *variable);
    variable->Value = cell.Value;
    // An unused variable takes the value but keeps its state and is not counted.
    if (variable->IsUnused()) continue;
    MakeKnown(main, column.VariableIndex, kStateSetByTable);
    ++inputs;
  }
  return inputs;
}

// Writes Value and leaves Entered as it was, so a result stored in a cell that was not entered is
// not loaded as an input later.
void StoreRunOutputs(TableRec& table, int run) {
  for (TableColumnRec& column : table.Columns) {
    const VariableRec* variable = MainModule().Variables.Find(column.VariableIndex);
    if (variable && !variable->IsUnused()) column.Cell(run).Value = variable->Value;
  }
  NotifyTablesChanged(table.Kind, TableChange::Cells);
}

bool BindTableIntegrals(const TableRec& table) {
  ModuleRec& main = MainModule();
  for (const auto& equation : main.Equations) {
    for (IntegralTermRec& term : equation->IntegralTerms) {
      if (!term.TableBased) continue;
      // Set before the checks, so that a failure is tied to this equation.
      main.LastEquation = equation.get();
      if (g_compile.DependsOnRun) return Fail(Msg::TableIntegralsImpossible);
      if (ColumnNumberOfVariable(table, term.Variable) == 0) {
        return FailWithHelp(kHelpIntegral, Msg::IntegrationVariableNotInTable,
                            main.Variables[term.Variable].Name);
      }
      ResetIntegralTerm(term);
    }
  }
  return true;
}

}  // namespace zor
