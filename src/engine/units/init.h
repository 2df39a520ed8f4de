#pragma once

namespace zor {

// Reads the unit table, the constants and the default units from the program folder, and has them read again
// whenever the preferences move that folder. Follows InitCore, and may be called again.
void InitUnits();

// Reads the three from g_folders.ProgramFolder. What that folder lacks stays as it is.
void LoadUnitFiles();

}  // namespace zor
