#pragma once

#include "engine/platform/real.h"

namespace zor {

// Marks that stand in the place of a value. Documents store them, so their bit patterns are fixed.
inline constexpr Real kNotSet = 9.99E3998L;          // a new variable, a blank cell, a failed conversion
inline constexpr Real kInfinity = 1E3999L;           // an open limit; what "INF" reads as
inline constexpr Real kNotDefined = -9.99999E-997L;  // a local that no statement has assigned
inline constexpr Real kNoValue = -9999;              // a variable that this compile has not reached yet
inline constexpr Real kFailedValue = -999;           // what a function returns along with an error

// The language's pi has twelve digits. Saved results depend on it.
inline constexpr Real kPi = 3.14159265359L;

}  // namespace zor
