#pragma once

// A Parametric table alone in a file (.par), to be taken into another problem. Both functions show their
// errors.

#include <optional>
#include <string>

#include "engine/platform/files.h"
#include "engine/tables/table.h"

namespace zor {

struct TableWindowPlace {
  int Top = 0;
  int Left = 0;
  int Width = 0;
  int Height = 0;

  bool operator==(const TableWindowPlace&) const = default;
};

// The name to propose for the table's file.
Path ParametricFileName(const TableRec& table);

bool StoreTable(const Path& file, const TableRec& table, const TableWindowPlace& place);

// Adds the file's table, named after the file, and makes the variables that the problem lacks. Asks first
// when the table comes from a document of another name. Nothing unless a table was added.
std::optional<TableWindowPlace> RetrieveTable(const Path& file);

}  // namespace zor
