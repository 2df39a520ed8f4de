#pragma once

// What the header of a column shows, and what the Format Table Column dialog reads and changes.

#include <optional>
#include <string>

#include "engine/tables/edits.h"

namespace zor {

struct ColumnHeaderInfo {
  std::string Name;
  NumberFormatRec Format;
  std::string Units;       // without brackets
  bool UnitsAuto = false;  // the program chose them
};

ColumnHeaderInfo HeaderInfo(const TableRec& table, int column);

// The two lines of a header as they are drawn: the units have their brackets, and may be those of a time.
ColumnHeaderInfo ShownHeader(const TableRec& table, int column);

// Numbers become their texts; texts become the numbers that they spell, or else blanks.
void SetColumnIsString(TableRec& table, int column, bool is_string);

struct ColumnAppearance {
  NumberFormatRec Format;
  int Color = 0;
  std::optional<int> Width;
};

// The format also goes to the column's variable, or to the elements of its array. The Hidden style hides
// those elements instead; the Arrays table has then to be built again.
void FormatColumn(TableRec& table, int column, const ColumnAppearance& appearance);

// Only a Lookup column can be renamed. The units of the others are their variables'.
void SetColumnHeader(TableRec& table, int column, const std::string& name, const std::string& units);

// Of the cells that are not blank.
struct ColumnStatistics {
  int Count = 0;
  Real Sum = 0;
  Real SumUncertainty = 0;  // while the table shows uncertainties
  Real Average = 0;
  Real StandardDeviation = 0;
  Real Minimum = kInfinity;
  Real Maximum = -kInfinity;
};

ColumnStatistics StatisticsOf(const TableRec& table, int column);

}  // namespace zor
