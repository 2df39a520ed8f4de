#pragma once

// The data behind a curve: which table, rows and columns it reads, reading them again after the user
// bound the curve elsewhere, and copying its points into a Lookup table of their own.

#include <optional>
#include <string>

#include "engine/plot/plot.h"
#include "engine/tables/table.h"

namespace zor {

// Rows are the curve's, from 1, whatever the first index of the Arrays table.
struct CurveBinding {
  int Source = 0;   // a TableKind
  int TableNo = 0;  // a Parametric or Lookup table, or the run of the Integral table
  const TableRec* Table = nullptr;
  int FirstRow = 1;
  int LastRow = 0;
  bool CompleteRowsOnly = false;
  int XColumn = 0;  // keys, as PlotRec holds them
  int YColumn = 0;
  std::string XName;
  std::string YName;
};

CurveBinding BindingOf(const PlotRec& curve);

// Whether the table that a curve of this source reads is open: it has a window.
bool TableWindowExists(int source);

// The curve reads its points from the binding. Nothing changes, and false is returned, when the table
// or either column cannot be found or the rows hold no point with both values. Error values are dropped
// when the count of points or the rows change, as they no longer match the points.
bool ReadBoundCurve(PlotRec& curve, const CurveBinding& binding);

// The rows of a binding that give a point: both cells hold a value.
int BoundPointCount(const CurveBinding& binding);

// A new Lookup table named `name`, of the curve's points: x in its first column, y in its second, headed
// by the curve's names ("X" and "Y" where one is blank). It becomes the shown Lookup table. Nothing, and
// false, when a Lookup table of that name exists.
bool CurveToLookupTable(const PlotRec& curve, const std::string& name);

}  // namespace zor
