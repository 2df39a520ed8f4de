#pragma once

#include <string>

#include "engine/platform/real.h"

namespace zor {

// The numbers of RANDOM, uniform in [0, 1).
Real NextRandom();
void SeedRandom(int seed);

// The same number for a key however often the solver asks, and a new one in each table run.
Real RandomValueForKey(const std::string& key);
void ClearRandomValues();

// For the solver's restarts: a sequence of its own, which starts over with ClearRandomValues so that a
// problem is solved the same way every time.
Real NextRestartRandom();

}  // namespace zor
