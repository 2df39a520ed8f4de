#pragma once

// The preference file and the file of per-letter variable defaults.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

inline constexpr std::string_view kPreferencesFileName = "ZOR.PRF";
inline constexpr std::string_view kDefaultVarInfoFileName = "ZOR_DFLT.DVI";

// Positions in Preferences::FolderList.
enum PreferredFolder { kDefaultFileFolder, kUserLibraryFolder, kMacroFolder, kPreferredFolderCount };

// What the preference file holds besides the settings records.
struct Preferences {
  // Never shorter than kPreferredFolderCount; an empty path means none.
  std::vector<std::filesystem::path> FolderList = std::vector<std::filesystem::path>(kPreferredFolderCount);
  std::vector<std::filesystem::path> RecentFiles;  // oldest first
  std::string CurrentUserName;
  int HighlightColor = 1;  // 1 to 8

  // Called when loaded preferences have moved g_folders.ProgramFolder, so that the files of constants, units
  // and default units are read from there.
  std::function<void()> OnProgramFolderChanged;
};

inline Preferences g_preferences;

// Sets the stored and the working settings. A file that cannot be read whole, or is not a preference file,
// is reported in a message box and changes nothing.
bool LoadPreferences(const std::filesystem::path& file);
// Writes the stored settings and then loads them, so the working settings equal what was saved. Failures
// are shown. A distributable program writes nothing.
bool SavePreferences(const std::filesystem::path& file);

// Makes the default file folder, or else that of the preference file, the program folder.
void ChooseWorkingFolder();

// For start-up: finds the preference file (in the current folder, else in the settings folder), notes it as
// g_folders.PreferencesPath and loads it. Without a usable one the factory settings hold.
void LoadStartupPreferences();

// Reads the program folder's per-letter defaults into the working table, if it has such a file.
void LoadDefaultVariableInfo();
// Any ".dvi" file, from and to the working table. Failures are shown.
bool LoadDefaultVariableInfo(const std::filesystem::path& file);
bool SaveDefaultVariableInfo(const std::filesystem::path& file);

}  // namespace zor
