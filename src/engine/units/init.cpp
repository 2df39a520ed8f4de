/*
 * Resets the shared unit state and fills it from the program folder, now and whenever that folder
 * changes.
 */
#include "engine/units/init.h"

#include "engine/core/preferences.h"
#include "engine/core/settings.h"
#include "engine/units/constants.h"
#include "engine/units/default_units.h"
#include "engine/units/unit_table.h"

namespace zor {

void InitUnits() {
  g_unit_table = {};
  g_constants = {};
  g_default_units = {};
  g_preferences.OnProgramFolderChanged = LoadUnitFiles;
  LoadUnitFiles();
}

void LoadUnitFiles() {
  // Must come first: constants with a "?" are converted through this table.
  LoadUnitTable(g_folders.ProgramFolder);
  LoadConstants(g_folders.ProgramFolder, SettingsFolder());
  LoadStandardDefaultUnits();
}

}  // namespace zor
