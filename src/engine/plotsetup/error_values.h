#pragma once

// Error bars of one curve along one axis: an upper and, unless both sides are alike, a lower value for
// each point, given as an absolute uncertainty, a share of the point's value, or the cells of a table
// column. What was chosen stays with the curve, so that the next edit starts from it.

#include <functional>
#include <string>

#include "engine/plot/plot.h"
#include "engine/tables/table.h"

namespace zor {

// One side as the user chose it.
struct ErrorSideChoice {
  ErrorKind Kind = ErrorKind::Absolute;  // Absolute, Relative or TableColumn
  std::string ValueText;                 // of an absolute or relative value
  TableKind Table = TableKind::Parametric;
  int TableNo = 0;  // a Parametric or Lookup table, the run of the Integral table's tab; 0 the shown one
  int Column = 1;   // the column's place in the table, from 1; 0 the curve's own column
};

struct ErrorBarChoice {
  ErrorSideChoice Upper;
  ErrorSideChoice Lower;
  bool Identical = true;  // the lower side repeats the upper one and is not read
};

// The side that a refusal sends the user back to.
enum class ErrorBarRefusal { None, UpperValue, LowerValue, Declined };

// Asked when a table gives fewer values than the curve has points; false leaves the curve unchanged.
using FewerValuesQuestion = std::function<bool()>;

// The axis is 1 for x and 2 for y. Every entry is checked, and the question asked, before anything is
// written, so that a refusal leaves the curve as it was. Points beyond the table's rows, and cells that
// hold no value, get 0.
ErrorBarRefusal ApplyErrorBars(PlotRec& curve, int axis, const ErrorBarChoice& choice,
                               const FewerValuesQuestion& continue_with_fewer);

// The choice that a curve's stored settings give, as the dialog opens with it.
ErrorBarChoice StoredErrorBarChoice(const PlotRec& curve, int axis);

}  // namespace zor
