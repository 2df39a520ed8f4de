/*
 * Finds the table that a function call refers to and reads its columns and cells. Pop turns the
 * code on the stack into a LookupSource, going through ValueOfNumbered when the code stands for a
 * variable that holds the table's name. The sign of the resolved code then tells a file (positive)
 * from a Lookup table (negative). Errors stay pending, so callers test Failed() before they use a
 * number that came back.
 */
#include "engine/solver/functions/lookup_access.h"

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/number_parse.h"
#include "engine/core/run_state.h"
#include "engine/core/string_table.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/tables/lookup_source.h"

namespace zor {
namespace {

constexpr int kStringColumnHelp = 190;

int ResolveTableCode(const Evaluation& evaluation, int code) {
  if (std::abs(code) < kTableVariableOffset) return RefreshLookupFile(code) ? code : 0;
  // Takes the offset off toward zero, so the sign survives for ValueOfNumbered. Were the offset
  // 1000, -1005 would give -5.
  const std::optional<Real> name = ValueOfNumbered(evaluation, code - SignInt(code) * kTableVariableOffset);
  return name ? FindLookupSource(NameByValue(*name)) : 0;
}

}  // namespace

std::optional<Real> ValueOfNumbered(const Evaluation& evaluation, int number) {
  // Slots of locals count from 0, so inside a routine 0 is a local as well.
  if (evaluation.Routine() > 0 && number >= 0) {
    const std::vector<LocalVariableRec>& locals = g_problem.Routines[evaluation.Routine()].Locals;
    return number < std::ssize(locals) ? std::optional(locals[number].Value) : std::nullopt;
  }
  const VariableRec* variable =
      (number < 0 ? MainModule() : evaluation.Module()).Variables.Find(std::abs(number));
  // A module's variable that is linked to the main program takes its value from there.
  if (variable && variable->MainLink > 0) variable = MainModule().Variables.Find(variable->MainLink);
  return variable ? std::optional(variable->Value) : std::nullopt;
}

std::optional<LookupSource> LookupSource::Pop(Evaluation& evaluation) {
  const int written = evaluation.PopInteger();
  const int code = Failed() ? 0 : ResolveTableCode(evaluation, written);
  if (Failed()) return {};
  const TableRec* table = code == kParametricTableCode ? nullptr : TableOfCode(code);
  if (!table) {
    FailWithHelp(kLookupTableHelp, Msg::LookupTableRequired);
    return {};
  }
  // The window shows the table that the equations are working with.
  if (code < 0 && TablesOf(TableKind::Lookup).CurrentTable != -code) SelectTable(TableKind::Lookup, -code);
  return LookupSource(code, table);
}

Real LookupSource::ColumnNumber(Real name) const {
  const std::string_view text = NameByValue(name);
  if (text.starts_with('#')) {
    // "#2" gives 2 and "#2.5" gives 2.5, a place between two columns that RunLookup can
    // interpolate. The number is not held against the table here; that is left to the caller.
    if (const std::optional<int> whole = ParsePlainInteger(text.substr(1))) return *whole;
    const std::optional<Real> number = TryParseNumber(text.substr(1));
    if (!number) Fail(Msg::UnexpectedEvaluationError, text);
    return number.value_or(0);
  }
  const int column = FindColumn(*table_, text);
  if (column == 0) Fail(Msg::ColumnNotFound, ToUpper(text));
  return column;
}

bool LookupSource::HasColumnOf(int column, CellType type) const {
  if (!table_->HasColumn(column)) return Fail(Msg::NoSuchLookupCell);
  // A failure counts as false, so one expression both reports the error and gives the answer.
  return type == CellType::Any || table_->Column(column).IsString == (type == CellType::String) ||
         FailWithHelp(kStringColumnHelp, Msg::CellTypeMismatch);
}

Real LookupSource::Cell(int row, int column, CellType type) const {
  if (Failed()) return kFailedValue;
  const bool exists = table_->HasColumn(column) && row >= 1 && row <= table_->Rows;
  // In a table a missing cell goes on as a blank, which the Jacobian pass below may forgive.
  if (!exists && IsFile()) Fail(Msg::NoSuchLookupCell);
  if (Failed() || (exists && !HasColumnOf(column, type))) return kFailedValue;

  const Real value = exists ? table_->Column(column).Cell(row).Value : kBlankCell;
  if (IsFile() || !IsBlank(value)) return value;
  // A difference that strays past the last filled cell must not end the solution.
  if (g_run.JacobianPass) return 0;
  return FailedValue(Msg::NonNumericCell, row, column, "Lookup");
}

}  // namespace zor
