// LOOKUP and its kin: a cell by its place, and a place by its value.

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/core/warnings.h"
#include "engine/platform/text.h"
#include "engine/solver/call_reach.h"
#include "engine/solver/functions/functions.h"
#include "engine/solver/functions/lookup_access.h"

namespace zor {
namespace {

constexpr int kMaxRows = 999999;
// Truncated and Bilinear must share this limit: 2.9999999999 is taken as row 3, and the fraction
// of -1E-10 that is left is too small to bring in another row.
constexpr Real kLeastFraction = 1E-9L;

// A place that the solver has found may fall just short of the whole number that it is.
int Truncated(Real x) { return RoundToInt(std::trunc(x + kLeastFraction)); }

// Looks through the equation's code up to the present position for anything that is computed.
// Separators and negation do not count.
bool HasExpressionArguments(const Evaluation& evaluation) {
  const std::vector<int32_t>& code = evaluation.Equation().Code;
  for (int at = 0; at < evaluation.Position(); ++at) {
    const auto token = static_cast<Token>(code[at]);
    // The code of a table is a negated constant.
    const bool is_operation =
        IsOperator(token) && token != Token::ArgumentSeparator && token != Token::Negate;
    if (is_operation || IsFunction(token)) return true;
    // An operand sits in the code right after its token and must be stepped over, or its number
    // would be taken for a token.
    if (HasOperand(token)) ++at;
  }
  return false;
}

// True when the row exists or has been added; otherwise an error is pending. A new row may need
// the user's consent.
bool MakeRoomForRow(TableRec& table, int row, const std::string& statement) {
  if (row < 1 || row > kMaxRows) return Fail(Msg::RowOutsideTable, row, "Lookup", statement);
  if (row <= table.Rows) return true;
  if (g_tables.AskBeforeAddingRows) {
    const std::string question = MessageText(Msg::RowOutsideTable, row, "Lookup", statement) +
                                 MessageText(Msg::AddToTableQuestion, "", "", "", "rows");
    if (ShowMessageBox(question, MessageKind::WarningYesNo) != Answer::Yes) {
      g_run.StopRequested = true;  // or the next attempt at the equation would ask again
      return Fail(Msg::Cancelled);
    }
    // One yes also covers the rows that later assignments add.
    g_tables.AskBeforeAddingRows = false;
  }
  SetRowCount(table, row);
  NotifyTablesChanged(TableKind::Lookup, TableChange::Layout);
  return true;
}

// Handles a LOOKUP that is being assigned to. The cell is not written here: AssignThrough gets a
// function that stores the value, and the call itself leaves 0 on the stack.
void AssignLookupCell(Evaluation& evaluation, const LookupSource& source, int row, int column,
                      CellType type) {
  if (source.IsFile()) return void(Fail(Msg::LookupReadError));
  if (HasExpressionArguments(evaluation)) return void(Fail(Msg::ExpressionInLookupAssignment));
  if (!source.Table().HasColumn(column)) return void(Fail(Msg::ColumnOutsideTable, column, "Lookup"));
  // The code of a table is its negated index. A file's positive code would give a negative index,
  // so files must be turned away first.
  TableRec* table = &TablesOf(TableKind::Lookup).Tables[-source.Code()];
  if (!source.HasColumnOf(column, type) || !MakeRoomForRow(*table, row, evaluation.Equation().Text)) return;
  evaluation.AssignThrough([=](Real value) {
    // Compared before the cell is overwritten, so that storing the same value again does not count
    // as a change.
    if (table->Column(column).Cell(row).Value != value) ++g_lookup_revision;
    SetmyCell(*table, row, column, value, StoreMode::Program);
  });
  evaluation.Push(Real{0});
}

// Draws a row back into the table: of ten rows, 0 becomes 1 and 12 becomes 10.
int RowInside(const Evaluation& evaluation, const TableRec& table, int row) {
  if (row >= 1 && row <= table.Rows) return row;
  if (g_settings.Options.ShowWarnings) {
    AddWarning(MessageText(Msg::RowOutsideTable, row, "Lookup", evaluation.Equation().Text));
  }
  return row < 1 ? 1 : table.Rows;
}

int ColumnInside(const TableRec& table, int column) {
  if (g_settings.Options.ShowWarnings && column < 1) Fail(Msg::ColumnOutsideTable, column, "Lookup");
  // A column past the last is drawn back to it, but one below 1 goes through unchanged and is left
  // to the HasColumn tests in CellState and Cell.
  if (column <= table.ColumnCount()) return column;
  if (g_settings.Options.ShowWarnings) AddWarning(MessageText(Msg::ColumnOutsideTable, column, "Lookup"));
  return table.ColumnCount();
}

// 1 for a number, 0 for a blank and -1 for a cell that cannot hold a number.
Real CellState(const TableRec& table, int row, int column) {
  if (!table.HasColumn(column) || table.Column(column).IsString) return -1;
  return row >= 1 && !IsBlank(table.Column(column).Cell(row).Value) ? 1 : 0;
}

// Nothing lies between a number and a file's blank.
Real Between(Real from, Real to, Real fraction) {
  return IsBlank(from) || IsBlank(to) ? kBlankCell : from + (to - from) * fraction;
}

// `down` and `across` are the fractions beyond the row and column. With 10 and 20 above 30 and 40,
// a `down` of 0.5 and an `across` of 0.25 give 12.5 and 32.5 along the rows, and 22.5 between
// them.
Real Bilinear(const LookupSource& source, int row, int column, Real down, Real across, CellType type) {
  const auto along_row = [&](int at) {
    const Real left = source.Cell(at, column, type);
    // The next cell is read only when the fraction counts, so a whole place does not fail on a
    // blank neighbour.
    const bool between = across > kLeastFraction && column < source.Table().ColumnCount();
    return between ? Between(left, source.Cell(at, column + 1), across) : left;
  };
  const Real top = along_row(row);
  return down > kLeastFraction && row < source.Table().Rows ? Between(top, along_row(row + 1), down) : top;
}

Real RowOfString(const LookupSource& source, int column, Real text) {
  if (!source.HasColumnOf(column, CellType::String)) return kFailedValue;
  const TableRec& table = source.Table();
  for (int row = 1; row <= table.Rows; ++row) {
    // A string is held as its number, so numbers are compared, with the argument rounded to a
    // whole one. The first match wins.
    if (table.Column(column).Cell(row).Value == std::rint(text)) return row;
  }
  // Only a number within the string table can be turned back into text for the message.
  const bool is_text = text > kUnknownString && text <= StringTableSize();
  return FailedValue(Msg::StringNotInColumn, is_text ? NameByValue(text) : "", column, table.TableName);
}

int SignOf(Real x) { return (x > 0) - (x < 0); }

struct Position {
  Real Place = 0;
  bool Bracketed = true;  // else it is the nearer end
};

// The fractional place from `low` to `high` where the cells pass x, by bisection.
template <typename CellAt>
Position Locate(Real x, int low, int high, CellAt cell_at) {
  Real at_low = cell_at(low);
  Real at_high = cell_at(high);
  const int side = SignOf(at_low - x);
  // Both ends lie on the same side of x, so nothing is bracketed and the nearer end is the answer;
  // a tie goes to the high one.
  if (side == SignOf(at_high - x)) {
    return {static_cast<Real>(std::abs(at_low - x) >= std::abs(at_high - x) ? high : low), false};
  }
  // `low` stays on the side where it began and `high` off it. Where the cells rise and fall again,
  // this finds one of the crossings, not necessarily the first.
  while (high - low > 1 && !Failed()) {
    const int middle = (low + high) / 2;
    const Real value = cell_at(middle);
    const bool before = SignOf(value - x) == side;
    (before ? low : high) = middle;
    (before ? at_low : at_high) = value;
  }
  constexpr Real kLeastRise = 1E-20L;
  const Real rise = at_high - at_low;
  // Cells 10, 20, 30 and x = 25 end with low 2 and high 3, so the place is 2 + 5 / 10 = 2.5. Two
  // cells that are practically equal give `low` instead of a division by nearly zero.
  return {std::abs(rise) > kLeastRise ? low + (high - low) * (x - at_low) / rise : low};
}

}  // namespace

void RunLookup(Evaluation& evaluation) {
  const bool by_name = evaluation.PopInteger() != 0;
  const Real column_argument = evaluation.Pop();
  const Real row_place = evaluation.Pop();
  const std::optional<LookupSource> source = LookupSource::Pop(evaluation);
  if (!source) return;
  const auto code = evaluation.PopCode<LookupCode>();
  // The name was popped before the table, but only now is there a table to look it up in.
  const Real column_place = by_name ? source->ColumnNumber(column_argument) : column_argument;
  if (Failed()) return;

  // Has to branch off before the row is drawn back into the table, since an assignment may add
  // rows. It also rounds to the nearest cell, as a value cannot be stored between two.
  if (evaluation.IsAssignmentTarget() && code != LookupCode::LookupCellEmpty) {
    return AssignLookupCell(evaluation, *source, RoundToInt(row_place), RoundToInt(column_place),
                            code == LookupCode::LookupString ? CellType::String : CellType::Any);
  }
  const int row = RowInside(evaluation, source->Table(), Truncated(row_place));
  const int column = ColumnInside(source->Table(), Truncated(column_place));
  if (code == LookupCode::LookupCellEmpty) return evaluation.Push(CellState(source->Table(), row, column));
  if (code == LookupCode::LookupString) return evaluation.Push(source->Cell(row, column, CellType::String));

  // One cell may be copied to another whatever it holds.
  const bool copying = evaluation.Store() && StartsWithNoCase(evaluation.Equation().Text, "LOOKUP(");
  // Row 3.4 arrives as row 3 and 0.4. Row 12.7 of ten arrives as row 10 and 2.7, which has no
  // effect because the last row has no next one.
  evaluation.Push(Bilinear(*source, row, column, row_place - row, column_place - column,
                           copying ? CellType::Any : CellType::Number));
}

void RunLookupSearch(Evaluation& evaluation, Token token) {
  const bool down = token == Token::LookupRow;
  const Real x = evaluation.Pop();
  // Only a row search has this flag on the stack. The test of `down` must come first, or a column
  // search would pop one value too many.
  const bool by_name = down && evaluation.PopInteger() != 0;
  const Real line_argument = evaluation.Pop();
  const std::optional<LookupSource> source = LookupSource::Pop(evaluation);
  if (!source) return;
  // LOOKUPCOL1 has the sub-code of LOOKUPROW1.
  const auto code = evaluation.PopCode<LookupRowCode>();
  const int line = RoundToInt(by_name ? source->ColumnNumber(line_argument) : line_argument);
  if (Failed()) return;

  const TableRec& table = source->Table();
  // The line is the column that a row search runs down, or the row that a column search runs
  // along.
  if (line < 1 || line > (down ? table.ColumnCount() : table.Rows)) return void(Fail(Msg::NoSuchLookupCell));
  if (code == LookupRowCode::LookupStringRow) return evaluation.Push(RowOfString(*source, line, x));

  // LookupRow1 begins at the second cell, leaving the first out of the search.
  const Position found =
      Locate(x, code == LookupRowCode::LookupRow1 ? 2 : 1, down ? table.Rows : table.ColumnCount(),
             [&](int at) { return down ? source->Cell(at, line) : source->Cell(line, at); });
  // After a failed cell the place means nothing, so the error stands without a warning.
  if (!found.Bracketed && !Failed()) {
    AddWarning(MessageText(Msg::ValueOutsideData, FormatNumber(x), down ? "column" : "row",
                           down ? "LookupRow" : "LookupCol"));
  }
  evaluation.Push(found.Place);
}

}  // namespace zor
