/*
 * Fills a Lookup table with a paraboloid sampled on a square lattice.
 */
#include "tests/support/sample_tables.h"

#include "engine/tables/new_lookup.h"

namespace zor {

TableRec& NewBowlTable() {
  TableRec& table = *NewLookupTable("Bowl", 121, 3);
  const char* headers[] = {"x", "y", "z"};
  for (int c = 1; c <= 3; ++c) table.Column(c).Header = headers[c - 1];
  for (int row = 1; row <= 121; ++row) {
    // Integer division holds x for 11 rows while the remainder steps y: row 12 gives x = -0.8, y =
    // -1.
    const Real x = -1 + ((row - 1) / 11) / 5.0L;
    const Real y = -1 + ((row - 1) % 11) / 5.0L;
    table.Column(1).Cell(row).Value = x;
    table.Column(2).Cell(row).Value = y;
    table.Column(3).Cell(row).Value = x * x + y * y;
  }
  return table;
}

}  // namespace zor
