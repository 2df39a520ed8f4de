#pragma once

namespace zor {

// The macro commands that copy and save what the Equations and Solution windows show.
void AddWindowWords();

}  // namespace zor
