#pragma once

// The data of a table function: a Lookup table or a lookup file.

#include <optional>
#include <string>

#include "engine/core/errors.h"
#include "engine/solver/evaluation.h"
#include "engine/tables/cells.h"

namespace zor {

template <typename... Args>
Real FailedValue(Msg message, const Args&... args) {
  Fail(message, args...);
  return kFailedValue;
}

// Good for one call of a function: a file may be read anew before the next.
class LookupSource {
 public:
  // Pops a table code. Nothing, with an error, when it names no Lookup table or file.
  static std::optional<LookupSource> Pop(Evaluation& evaluation);

  const TableRec& Table() const { return *table_; }
  bool IsFile() const { return code_ > 0; }
  int Code() const { return code_; }

  // The column that a string value names, as "T" or "#2". An error when no column has the name.
  Real ColumnNumber(Real name) const;

  // Whether the column exists and is of that type, and otherwise an error.
  bool HasColumnOf(int column, CellType type) const;

  // A blank is an error in a table; in a file it reads as kBlankCell.
  Real Cell(int row, int column, CellType type = CellType::Number) const;

  // For messages.
  std::string_view ColumnName(int column) const { return ColumnHeaderName(table_->Column(column)); }
  std::string Title() const { return (IsFile() ? "file " : "table ") + table_->TableName; }

 private:
  LookupSource(int code, const TableRec* table) : code_(code), table_(table) {}

  int code_;
  const TableRec* table_;
};

// The value of the variable of that number, or inside a routine of the local in that slot; a negative number
// there is a main-program variable.
std::optional<Real> ValueOfNumbered(const Evaluation& evaluation, int number);

}  // namespace zor
