#pragma once

#include <filesystem>

namespace zor {

// Puts the settings, folders, separators, string table and substance table in the state of a first start.
// Reads no file and may be called again. The program follows it with UseLocaleSeparators,
// LoadDefaultVariableInfo, LoadStartupPreferences and LoadUserPropertyFiles.
void InitCore(const std::filesystem::path& program_folder);

}  // namespace zor
