/*
 * Gives the core's global state fresh values by plain assignment and then rebuilds the string
 * table and the fluid catalogue, so a repeated call drops what earlier work left in them.
 */
#include "engine/core/init.h"

#include "engine/core/document_writes.h"
#include "engine/core/native_consent.h"
#include "engine/core/preferences.h"
#include "engine/core/separators.h"
#include "engine/core/settings.h"
#include "engine/core/string_table.h"
#include "engine/core/substances.h"
#include "engine/core/unit_system.h"
#include "engine/platform/files.h"

namespace zor {

void InitCore(const std::filesystem::path& program_folder) {
  g_settings = {};
  g_stored = {};
  g_preferences = {};
  g_native_consent = {};
  g_document_writes = {};
  // Both folders begin as the program folder, and its writability is tested at this moment and
  // stored.
  g_folders = {.StartFolder = program_folder,
               .ProgramFolder = program_folder,
               .PreferencesPath = program_folder / kPreferencesFileName,
               .DefaultVarInfoPath = program_folder / kDefaultVarInfoFileName,
               .ProgramFolderWritable = IsFolderWritable(program_folder)};
  g_separators = kDecimalPoint;
  g_property_units_on = true;
  ResetStringTable();
  BuildFluidCatalogue();
}

}  // namespace zor
