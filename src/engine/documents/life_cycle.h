#pragma once

namespace zor {

// Empties the problem and brings back the stored settings. What libraries brought stays.
void NewProblem();

}  // namespace zor
