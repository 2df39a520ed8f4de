/*
 * Works out what a column header says and applies changes to it, for table kinds that keep these
 * facts in different places. Parametric and Integral columns take name, format and units from a
 * variable; the others use the column's own header text and format, and Arrays columns pass
 * changes on to their elements. HeaderInfo gives the plain facts and ShownHeader dresses them for
 * drawing. FormatColumn and SetColumnHeader report a change through ColumnsChanged or
 * LayoutChanged.
 */
#include "engine/tables/column_format.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/number_parse.h"
#include "engine/core/string_table.h"
#include "engine/core/text_items.h"
#include "engine/equations/name_text.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/text.h"
#include "engine/tables/cells.h"

namespace zor {
namespace {

// Enough that no typed or pasted number loses a digit on becoming a text.
constexpr int kTextDigits = 15;

// The kind has to be checked first: ColumnsChanged puts the column's own position into
// VariableIndex for Lookup and Arrays tables, and looking that up could find an unrelated
// variable.
VariableRec* ColumnVariable(const TableRec& table, int column) {
  const bool bound = table.Kind == TableKind::Parametric || table.Kind == TableKind::Integral;
  return bound ? MainModule().Variables.Find(table.Column(column).VariableIndex) : nullptr;
}

// The column's variable, or the elements of its array.
std::vector<VariableRec*> VariablesOf(const TableRec& table, int column) {
  if (VariableRec* variable = ColumnVariable(table, column)) return {variable};
  std::vector<VariableRec*> elements;
  if (table.Kind != TableKind::Arrays) return elements;
  for (VariableRec& variable : MainModule().Variables) {
    if (variable.ArrayColumn == column) elements.push_back(&variable);
  }
  return elements;
}

std::string Bracketed(const std::string& units) { return units.empty() ? units : "[" + units + "]"; }

// z_r counts when the main program has z_i as well; without that partner it is an ordinary name.
bool IsRealPartOfComplex(std::string_view name) {
  if (!MainModule().ComplexMode || !name.ends_with("_r")) return false;
  return FindVariable(MainModule(), std::string(name.substr(0, name.size() - 1)) + "i") != 0;
}

}  // namespace

ColumnHeaderInfo HeaderInfo(const TableRec& table, int column) {
  if (const VariableRec* variable = ColumnVariable(table, column)) {
    return {variable->Name, variable->Format, variable->Units, variable->UnitsAuto};
  }
  const TableColumnRec& cells = table.Column(column);
  ColumnHeaderInfo header{std::string(ColumnHeaderName(cells)), cells.Format};
  // The units are what follows the name: T, a carriage return and [C] give the name T and the
  // units C.
  header.Units = StripSquareBrackets(Trim(std::string_view(cells.Header).substr(header.Name.size())));
  const VariableRec* element = MainModule().Variables.Find(cells.ArrayVariable);
  if (table.Kind == TableKind::Arrays && element && element->UnitsAuto) {
    header.Units = element->Units;
    header.UnitsAuto = true;
  }
  return header;
}

ColumnHeaderInfo ShownHeader(const TableRec& table, int column) {
  ColumnHeaderInfo header = HeaderInfo(table, column);
  if (table.Kind == TableKind::Parametric && IsRealPartOfComplex(header.Name)) {
    header.Name.resize(header.Name.size() - 2);
  }
  if (header.Units != "-") header.Units = GetNameText(header.Units, 0, NameComments::Keep);
  // A time shows its pattern in place of the units: a digit count of 1 gives hr:min, any other
  // hr:min:sec.
  if (header.Format.Style == NumberStyle::Time)
    header.Units = header.Format.Digits == 1 ? "hr:min" : "hr:min:sec";
  header.Units = Bracketed(header.Units);
  return header;
}

void SetColumnIsString(TableRec& table, int column, bool is_string) {
  TableColumnRec& cells = table.Column(column);
  if (std::exchange(cells.IsString, is_string) == is_string) return;
  for (int row = 1; row <= table.Rows; ++row) {
    Real& value = cells.Cell(row).Value;
    if (IsBlank(value)) continue;
    value = is_string ? FindOrAddName(FormatNumberUngrouped(value, kTextDigits))
                      : TryParseNumber(NameByValue(value)).value_or(kBlankCell);
  }
  cells.Format.Style = is_string ? NumberStyle::String : NumberStyle::Auto;
}

void FormatColumn(TableRec& table, int column, const ColumnAppearance& appearance) {
  if (appearance.Format.Style == NumberStyle::Hidden && table.Kind == TableKind::Arrays) {
    for (VariableRec* element : VariablesOf(table, column)) element->ShowInSolution = kDisplayHidden;
    return LayoutChanged(table);
  }
  TableColumnRec& cells = table.Column(column);
  // Colour and width are stored before the type is looked at, so they hold even when a change of
  // type is refused below.
  cells.ColumnColor = appearance.Color;
  cells.Width = appearance.Width.value_or(cells.Width);

  // Whether a variable is a string is settled by its name.
  const bool is_string = appearance.Format.Style == NumberStyle::String;
  const bool retyped = is_string != cells.IsString;
  if (retyped && table.Kind != TableKind::Lookup) {
    const VariableRec* variable = ColumnVariable(table, column);
    // Outside Lookup tables a change of type goes through only when the column's variable is
    // already of the new type. An Arrays column finds no variable here and keeps its format.
    if (!variable || variable->IsString != is_string) return LayoutChanged(table);
  }
  SetColumnIsString(table, column, is_string);
  // SetColumnIsString leaves a default style behind when it converts, so the format asked for has
  // to come after it.
  cells.Format = appearance.Format;
  for (VariableRec* variable : VariablesOf(table, column)) variable->Format = appearance.Format;
  retyped ? ColumnsChanged(table) : LayoutChanged(table);
}

void SetColumnHeader(TableRec& table, int column, const std::string& name, const std::string& units) {
  const std::string bare_units = StripSquareBrackets(Trim(units));
  const ColumnHeaderInfo old = HeaderInfo(table, column);
  const std::string& new_name = table.Kind == TableKind::Lookup ? name : old.Name;
  if (new_name == old.Name && bare_units == old.Units) return;

  for (VariableRec* variable : VariablesOf(table, column)) {
    variable->Units = bare_units.substr(0, kMaxUnitsLength);
    variable->UnitsAuto = false;
  }
  if (!ColumnVariable(table, column)) {
    table.Column(column).Header = bare_units.empty() ? new_name : new_name + '\r' + Bracketed(bare_units);
  }
  table.Kind == TableKind::Lookup ? ColumnsChanged(table) : LayoutChanged(table);
}

ColumnStatistics StatisticsOf(const TableRec& table, int column) {
  ColumnStatistics statistics;
  const TableColumnRec& cells = table.Column(column);
  if (cells.IsString) return statistics;

  // Welford's update, which does not lose a small spread around a large mean.
  Real deviations = 0;
  Real uncertainties = 0;
  for (int row = 1; row <= table.Rows; ++row) {
    const TableCell& cell = cells.Cell(row);
    if (IsBlank(std::abs(cell.Value))) continue;
    // For 2, 4 and 6 the average goes 2, 3, 4 and the deviations 0, 2, 8, which gives a standard
    // deviation of 2. One factor uses the average before this cell and the other the average after
    // it, so the order of these lines matters.
    const Real from_old_average = cell.Value - statistics.Average;
    statistics.Average += from_old_average / ++statistics.Count;
    deviations += from_old_average * (cell.Value - statistics.Average);
    statistics.Sum += cell.Value;
    statistics.Minimum = std::min(statistics.Minimum, cell.Value);
    statistics.Maximum = std::max(statistics.Maximum, cell.Value);
    if (!IsBlank(cell.Uncertainty)) uncertainties += cell.Uncertainty * cell.Uncertainty;
  }
  // A single value leaves the deviation at 0 and avoids a division by zero.
  if (statistics.Count > 1) statistics.StandardDeviation = std::sqrt(deviations / (statistics.Count - 1));
  if (table.ShowUncertainty && cells.HasUncertainties) statistics.SumUncertainty = std::sqrt(uncertainties);
  return statistics;
}

}  // namespace zor
