#pragma once

#include "engine/tables/table.h"

namespace zor {

// A Lookup table "Bowl" of z = x² + y² on an 11 x 11 lattice over -1..1, columns x, y and z, one point a row.
TableRec& NewBowlTable();

}  // namespace zor
