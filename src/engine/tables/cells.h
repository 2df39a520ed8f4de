#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/tables/table.h"

// Reading and writing single cells, with the rules that tie them to runs, sums and the macro recorder.

namespace zor {

enum class StoreMode {
  Program = 0,  // a result: a Parametric cell keeps its entered flag
  User = 1,     // an entry: it makes the results of its run stale, and is recorded
};

enum class SumUpdate { Skip, Keep };

// Storing the value that the cell already holds does nothing. False for a cell that does not exist.
bool SetmyCell(TableRec& table, int row, int column, Real value, StoreMode mode,
               SumUpdate sum = SumUpdate::Keep);

enum class CellType { Number = 0, String = 1, Any = 2 };

// Blank for a cell that does not exist; an error when the column is not of the type expected.
Real GetMyCell(const TableRec& table, int row, int column, CellType expected = CellType::Any);

// A Parametric column follows its variable's format.
NumberFormatRec ColumnFormat(const TableRec& table, int column);
std::string ColumnUnits(const TableRec& table, int column);
// The units as a reader sees them: without brackets, whether or not the header has them, and empty for a
// Parametric column without a variable.
std::string ColumnUnitsText(const TableRec& table, int column);

// The format of a copy that keeps full precision.
inline constexpr NumberFormatRec kEFormat = {NumberStyle::Exponential, 11};

// The cell as it is shown, with its uncertainty; empty when blank. `number_format` overrides the column's.
std::string CellText(const TableRec& table, int row, int column,
                     std::optional<NumberFormatRec> number_format = {});

// Stores what the user typed. False, with nothing stored, when a numeric column gets no number.
bool RegisterEdit(TableRec& table, int row, int column, std::string_view text);

// Blanks the calculated cells of one run of a Parametric table.
void ClearTableRun(TableRec& table, int row);

bool HasSumRow(const TableRec& table);

// Recomputes a column's sum, when the table has a sum row.
void FillSumAvg(TableRec& table, int column);
void FillSums(TableRec& table);

// Leaves the values without their uncertainties.
void DisposeUncertainty(TableRec& table);

}  // namespace zor
