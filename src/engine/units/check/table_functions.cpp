// A value from a table has the units of its column.

#include "engine/units/check/walk.h"

namespace zor {

bool UnitWalk::RunTableFunction(Token) { return false; }

}  // namespace zor
