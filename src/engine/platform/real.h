#pragma once

namespace zor {

// Every number of a problem. The marks for "not set" and "infinity" lie beyond the range of double, so a
// value never passes through double unless a file format says so.
using Real = long double;

}  // namespace zor
