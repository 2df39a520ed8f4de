#pragma once

namespace zor {

// Empties the problem and brings back the stored settings. What libraries brought stays.
void NewProblem();

// The part of that which puts the person's settings in the place of the problem's.
void RestoreStoredSettings();

}  // namespace zor
