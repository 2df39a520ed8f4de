#pragma once

// Curves name the columns of Lookup and Arrays tables by their places, and follow them when they move.

#include <string>
#include <string_view>
#include <vector>

#include "engine/tables/table.h"

namespace zor {

// While one of these exists, the table's columns may be moved, inserted and deleted, as may the table.
class CurvesFollowColumns {
 public:
  explicit CurvesFollowColumns(const TableRec& table);
  ~CurvesFollowColumns();
  CurvesFollowColumns(const CurvesFollowColumns&) = delete;
  CurvesFollowColumns& operator=(const CurvesFollowColumns&) = delete;

 private:
  void Follow(int& column, std::string_view name = {}) const;

  const TableRec& table_;
  const TableKind kind_;
  const int table_count_;
  std::vector<std::string> old_headers_;
};

}  // namespace zor
