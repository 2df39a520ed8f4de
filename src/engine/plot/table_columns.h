#pragma once

// Curves name the columns of Lookup and Arrays tables by their places, and follow them when they move.

#include <string>
#include <vector>

#include "engine/tables/table.h"

namespace zor {

// While one of these exists, the table's columns may be put into another order.
class CurvesFollowColumns {
 public:
  explicit CurvesFollowColumns(const TableRec& table);
  ~CurvesFollowColumns();
  CurvesFollowColumns(const CurvesFollowColumns&) = delete;
  CurvesFollowColumns& operator=(const CurvesFollowColumns&) = delete;

 private:
  void Follow(int& column) const;

  const TableRec& table_;
  std::vector<std::string> old_headers_;
};

}  // namespace zor
