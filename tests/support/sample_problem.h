#pragma once

namespace zor {

// Fills the empty problem with something for every section of a document, and compiles it. Its first
// variable, "stale", is in no equation any more; x, y and F$ follow.
void MakeSampleProblem();

}  // namespace zor
