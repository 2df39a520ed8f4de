#pragma once

namespace zor {

// The macro commands that make, reshape, copy, paste and save tables.
void AddTableWords();

}  // namespace zor
