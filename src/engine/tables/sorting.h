#pragma once

#include <functional>
#include <string>

#include "engine/tables/table.h"

namespace zor {

struct SortRequest {
  int Column = 1;
  int From = 1;
  int To = 0;
  bool Descending = false;
  bool AllColumns = true;  // otherwise only the sorted column moves
  std::function<bool(const std::string&, const std::string&)> TextLess =
      std::less<>();  // for a string column
};

// Blanks count as larger than everything. Equal keys do not keep their order. Borders and row colours stay.
void SortRows(TableRec& table, const SortRequest& request);

// Puts the columns of the Arrays table into the order of their names.
void SortArraysColumns(TableRec& table);

}  // namespace zor
