#pragma once

namespace zor {

// One tick of the autosave timer.
void AutoSaveTimerTimer();

}  // namespace zor
