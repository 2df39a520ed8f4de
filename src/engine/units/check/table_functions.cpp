// A value from a table has the units of its column. A table or column whose name is not known yet, because a
// string variable holds it, gives no verdict.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/number_parse.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/platform/text.h"
#include "engine/tables/lookup_source.h"
#include "engine/tables/table.h"
#include "engine/units/check/walk.h"
#include "engine/units/conversion.h"
#include "engine/units/unit_text.h"

namespace zor {
namespace {

// A string travels through the program as its index in the string table. A value outside the known
// range means that the string is not known yet, and gives nothing.
std::optional<std::string> StringOf(Real value) {
  const int index = RoundToInt(value);
  return index > kUnknownString && index <= StringTableSize() ? std::optional(NameByIndex(index))
                                                              : std::nullopt;
}

// The result is null in both cases; the calls are made for the error they set, so that a caller
// can report and return in one step.
const TableRec* MissingTable(TableKind kind) {
  if (kind == TableKind::Parametric) {
    RequireTable(kind);
  } else {
    FailWithHelp(kLookupTableHelp, Msg::LookupTableRequired);
  }
  return nullptr;
}

// Null has two meanings: an unknown name leaves no error, while a name that matches no table may
// leave one.
const TableRec* TableNamed(TableKind kind, const std::optional<std::string>& name) {
  if (!name) return nullptr;
  if (kind == TableKind::Lookup) {
    const int code = FindLookupSource(*name);
    return Failed() ? nullptr : TableOfCode(code);
  }
  return RequireTable(kind, *name);
}

// By a name, or by "#n".
int ColumnNamed(const TableRec& table, const std::optional<std::string>& name) {
  // Zero stands for a column not known yet, which ColumnQuantity then puts to HasColumn.
  if (!name) return 0;
  // "#3" is column 3 and "#2.7" is column 2. If no number follows the sign, the whole text is
  // looked up as a name.
  const std::optional<Real> number = name->starts_with('#') ? TextToNumber(name->substr(1)) : std::nullopt;
  return number ? RoundToInt(std::floor(*number)) : FindColumn(table, *name);
}

std::string TableColumnUnits(const TableRec& table, int column) {
  const TableColumnRec& record = table.Column(column);
  // A parametric column has no units of its own: they are those of its variable, or hours if that
  // is shown as a time.
  if (table.Kind == TableKind::Parametric) {
    const VariableRec* variable = MainModule().Variables.Find(record.VariableIndex);
    if (!variable) return "";
    return variable->Format.Style == NumberStyle::Time ? "hr" : variable->Units;
  }
  // A lookup header holds the units on its second line: "h\r[kJ/kg]" gives kJ/kg, and a header of
  // one line gives none.
  const size_t line_break = record.Header.find('\r');
  return line_break == std::string::npos ? "" : StripSquareBrackets(Trim(record.Header.substr(line_break)));
}

}  // namespace

bool UnitWalk::RunTableFunction(Token token) {
  switch (token) {
    case Token::Lookup:
      return RunLookup();
    case Token::Interpolate:
      return RunInterpolate();
    case Token::Statistic:
      return RunStatistic();
    case Token::TableValue:
      return RunTableValue();
    // These two give a position, not a value.
    case Token::LookupCol:
      // The count must match the operands the call has on the stack, or later operators would read
      // the wrong ones. A quantity with only a text is a pure number.
      return Needs(4) && Replace(4, {"LookupCol()"});
    default:
      return Needs(5) && Replace(5, {"LookupRow()"});
  }
}

// Sub-code, table, row, column, and whether the column is given by a string.
bool UnitWalk::RunLookup() {
  if (!Needs(5)) return false;
  const Arguments arguments = Top(5);
  const auto code = static_cast<LookupCode>(RoundToInt(arguments[0].Value));
  // The other codes ask about the table or a cell, so the result needs no units and the table is
  // not resolved.
  if (code != LookupCode::Lookup) {
    return Replace(5, {code == LookupCode::LookupCellEmpty ? "LookupCellEmpty()" : "Lookup()"});
  }
  const TableRec* table = ResolveTableArgument(arguments[1]);
  if (!table) return false;
  // The last operand tells how to read the fourth: as a string index, or as a number rounded down,
  // so that 2.9 is column 2.
  const int column = arguments[4].Value != 0 ? ColumnNamed(*table, StringOf(arguments[3].Value))
                                             : RoundToInt(std::floor(arguments[3].Value));
  const std::optional<Quantity> value = ColumnQuantity(*table, column, "Lookup()");
  // The arguments are a view of the stack and must not be used after Replace; the value owns its
  // text.
  return value && Replace(5, *value);
}

// The sub-code twice, table, result column, given column, direction and the given value.
bool UnitWalk::RunInterpolate() {
  if (!Needs(7)) return false;
  const Arguments arguments = Top(7);
  const TableRec* table = ResolveTableArgument(arguments[2]);
  if (!table) return false;
  const auto column = [&](size_t argument, std::string_view function) {
    return ColumnQuantity(*table, ColumnNamed(*table, StringOf(arguments[argument].Value)), function);
  };
  // The comparison relies on the order of the enumerators, with each interpolation below the
  // derivatives.
  if (static_cast<InterpolateCode>(RoundToInt(arguments[1].Value)) < InterpolateCode::DifferentiateLinear) {
    const std::optional<Quantity> value = column(3, "Interpolate()");
    return value && Replace(7, *value);
  }

  // The derivative is that of the column written first, whichever of the two is given.
  const bool reversed = arguments[5].Value < 0;
  // A negative direction swaps the two columns. With kJ written first and K second, the result is
  // in kJ/K whichever of them is given.
  std::optional<Quantity> y = column(reversed ? 4 : 3, "Differentiate()");
  // The second column is looked up only if the first succeeded, so that the first error stands.
  // Only its units are used, hence the empty text.
  const std::optional<Quantity> x = y ? column(reversed ? 3 : 4, "") : std::nullopt;
  if (!x) return false;
  y->Units = UnitQuotientText(y->Units, x->Units);
  y->Measure.DivideBy(x->Measure);
  return Replace(7, *y);
}

// Sub-code, table name, column code, first row and last row.
bool UnitWalk::RunStatistic() {
  if (!Needs(5)) return false;
  const Arguments arguments = Top(5);
  const auto code = static_cast<StatisticCode>(RoundToInt(arguments[0].Value));
  // A probability is a pure number and reads no table, so it must leave before the statistic's
  // table is sought.
  if (code == StatisticCode::Probability) return Replace(5, {"Probability( )"});

  const TableStatistic& statistic = StatisticOf(code);
  const TableRec* table = TableNamed(statistic.Kind, StringOf(arguments[1].Value));
  if (!table) return false;
  const std::optional<Quantity> value =
      ColumnQuantity(*table, ResolveColumnCode(*table, arguments[2]), std::string(statistic.Name) + "( )");
  return value && Replace(5, *value);
}

// Table name, row and column code.
bool UnitWalk::RunTableValue() {
  if (!Needs(3)) return false;
  // The function has a meaning only while a parametric table is run, even if it names another
  // table.
  if (!CurrentTable(TableKind::Parametric)) return Fail(Msg::TableRunOutsideTable);
  const TableRec* table = TableNamed(TableKind::Parametric, StringOf(Top(3)[0].Value));
  if (!table) return false;
  const std::optional<Quantity> value =
      ColumnQuantity(*table, ResolveColumnCode(*table, stack_.back()), "TableValue( )");
  return value && Replace(3, *value);
}

// In a routine, `number` is a slot.
std::optional<std::string> UnitWalk::StringOfVariable(int number) const {
  const RoutineRec* routine = g_problem.Routines.Find(scope_.RoutineNumber);
  // The slot is checked against the locals because indexing does not check it. A negative number
  // passes by the locals and means a variable of the main module.
  if (routine && number >= 0) {
    return number < std::ssize(routine->Locals) ? StringOf(routine->Locals[number].Value) : std::nullopt;
  }
  const VariableRec* variable =
      number < 0 ? MainModule().Variables.Find(-number) : scope_.Module->Variables.Find(number);
  return variable ? StringOf(variable->Value) : std::nullopt;
}

const TableRec* UnitWalk::ResolveTableArgument(const Quantity& code) const {
  const int number = RoundToInt(code.Value);
  // A code this large holds the number of a string variable, and its sign survives the removal of
  // the offset: the offset plus 7 gives 7, and its negative gives -7, variable 7 of the main
  // module.
  if (std::abs(number) >= kTableVariableOffset) {
    return TableNamed(TableKind::Lookup, StringOfVariable(number - SignInt(number) * kTableVariableOffset));
  }
  if (const TableRec* table = TableOfCode(number)) return table;
  // A positive code without a table ends the check quietly; zero and negative codes report which
  // kind of table is lacking.
  if (number > 0) return nullptr;
  return MissingTable(number == kParametricTableCode ? TableKind::Parametric : TableKind::Lookup);
}

int UnitWalk::ResolveColumnCode(const TableRec& table, const Quantity& code) const {
  const int number = RoundToInt(code.Value);
  // The ranges lie one above the other, so the higher offset has to be tested first. Above it the
  // code holds a variable with the name, above the lower one a string index, and otherwise the
  // column number itself.
  if (number > kColumnVariableOffset)
    return ColumnNamed(table, StringOfVariable(number - kColumnVariableOffset));
  return number > kColumnNameOffset ? ColumnNamed(table, StringOf(number - kColumnNameOffset)) : number;
}

std::optional<Quantity> UnitWalk::ColumnQuantity(const TableRec& table, int column,
                                                 std::string_view function) const {
  // A column that the table lacks gives no value and sets no error here.
  if (!table.HasColumn(column)) return std::nullopt;
  std::string units = DeclaredUnits(TableColumnUnits(table, column), NumberStyle::Auto);
  const std::optional<UnitMeasure> measure = ParseUnitString(units);
  if (measure) return Quantity{std::string(function), std::move(units), *measure};
  g_error.ErrorHelpContext = kUnitsHelpTopic;
  // The failed parse has already filled in the error, and the text added here tells the user where
  // the bad units stand, such as column 3 of the table.
  g_error.ErrorArgs[0] += " appearing in column " + std::to_string(column) + " of the table";
  return std::nullopt;
}

}  // namespace zor
