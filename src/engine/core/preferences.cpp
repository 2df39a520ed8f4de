#include "engine/core/preferences.h"

#include <algorithm>
#include <span>

#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/stored_settings.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"

// The preference file: a version; the unit system, stop criteria, options and per-letter defaults; the
// folders and the recent files. Older files end there. Then come the user's name, the highlight colour and 16
// reserved bytes, and last, only when there are any, the tab stops for which the options have no room.

namespace zor {
namespace {

constexpr int kVersion = 4;
constexpr int kFirstVersionWithKeyVariables = 2;
constexpr int kFirstVersionWithSounds = 4;

constexpr size_t kMaxFolders = 15;
constexpr size_t kPathCapacity = 255;
constexpr size_t kUserNameCapacity = 128;
constexpr size_t kReservedSize = 16;
constexpr int kHighlightColors = 8;

constexpr std::string_view kDefaultVarInfoHeader = "DVI_1";
constexpr size_t kDefaultVarInfoHeaderCapacity = 10;

bool Check(IOError error, const Path& file) {
  if (error != IOError::None) ShowIOError(error, file);
  return error == IOError::None;
}

void WritePaths(ByteWriter& writer, std::span<const Path> paths) {
  writer.Int32(paths.size());
  for (const Path& path : paths) {
    // Cut short, a path would name something else.
    const std::string text = TextFromPath(path);
    writer.ShortString(text.size() <= kPathCapacity ? text : "", kPathCapacity);
  }
}

std::vector<Path> ReadPaths(ByteReader& reader) {
  std::vector<Path> paths;
  const int count = reader.ReadInt32();
  if (reader.CanHold(count, kPathCapacity + 1)) paths.resize(count);
  for (Path& path : paths) path = PathFromText(reader.ReadShortString(kPathCapacity));
  return paths;
}

std::string PreferenceBytes(const StoredSettings& settings, const Preferences& preferences) {
  ByteWriter writer;
  writer.Int32(kVersion);
  Transfer(writer, settings.Units);
  Transfer(writer, settings.StopCriteria);
  Transfer(writer, settings.Options);
  Transfer(writer, settings.DefaultVarInfo);

  const std::span folders(preferences.FolderList);
  WritePaths(writer, folders.first(std::min(folders.size(), kMaxFolders)));
  const std::span recent(preferences.RecentFiles);
  const size_t wanted = std::clamp(settings.Options.RecentFileCount, 0, kMaxRecentFiles);
  WritePaths(writer, recent.last(std::min(recent.size(), wanted)));

  const size_t name_length = std::min(preferences.CurrentUserName.size(), kUserNameCapacity);
  writer.Int32(name_length);
  if (name_length > 0) writer.ShortString(preferences.CurrentUserName, kUserNameCapacity);
  writer.Int32(preferences.HighlightColor);
  writer.Reserved(kReservedSize);

  if (settings.Options.TabStops[kStoredTabStops] != 0) {
    for (const int stop : std::span(settings.Options.TabStops).subspan(kStoredTabStops)) writer.Int32(stop);
  }
  return writer.TakeBytes();
}

void UpgradeOptions(int version, OptionsRec& options) {
  const OptionsRec factory;
  options.ShowLocalVariables = true;
  if (version < kFirstVersionWithKeyVariables) {
    options.KeyVarColour = factory.KeyVarColour;
    options.KeyVarStyle = factory.KeyVarStyle;
  }
  if (version < kFirstVersionWithSounds) {
    constexpr int kBeep = 1;
    options.ErrorSound = options.WarningSound = options.InfoSound = kBeep;
    options.CompletedSound = options.UnexpectedSound = kBeep;
  }
}

void ReadTail(ByteReader& reader, OptionsRec& options, Preferences& preferences) {
  const int name_length = reader.ReadInt32();
  if (name_length > 0 && name_length < 255)
    reader.ShortString(preferences.CurrentUserName, kUserNameCapacity);
  const int color = reader.ReadInt32();
  preferences.HighlightColor = color >= 1 && color <= kHighlightColors ? color : 1;
  reader.Reserved(kReservedSize);

  if (reader.AtEnd()) return;
  for (int& stop : std::span(options.TabStops).subspan(kStoredTabStops)) reader.Int32(stop);
}

IOError ReadPreferences(std::string_view bytes, StoredSettings& settings, Preferences& preferences) {
  ByteReader reader(bytes);
  const int version = reader.ReadInt32();
  if (version < 1 || version > kVersion) return IOError::InvalidFormat;
  Transfer(reader, settings.Units);
  Transfer(reader, settings.StopCriteria);
  Transfer(reader, settings.Options);
  Transfer(reader, settings.DefaultVarInfo);
  UpgradeOptions(version, settings.Options);

  preferences.FolderList = ReadPaths(reader);
  if (preferences.FolderList.size() < 2) preferences.FolderList.clear();
  preferences.FolderList.resize(std::max<size_t>(preferences.FolderList.size(), kPreferredFolderCount));
  preferences.RecentFiles = ReadPaths(reader);
  std::erase(preferences.RecentFiles, Path());

  if (!reader.AtEnd()) ReadTail(reader, settings.Options, preferences);
  return reader.Ok() ? IOError::None : IOError::ReadPastEnd;
}

// The file in `first_choice`, else its place in the settings folder, where it may not exist yet.
Path FindSettingsFile(std::string_view name, const Path& first_choice) {
  if (const std::optional<Path> found = FindFile(first_choice / name)) return *found;
  const Path usual = SettingsFolder() / name;
  return FindFile(usual).value_or(usual);
}

}  // namespace

void ChooseWorkingFolder() {
  Path wanted = g_preferences.FolderList[kDefaultFileFolder];
  if (wanted.empty()) {
    wanted = g_folders.PreferencesPath.parent_path();
    // That folder only stands in for the program's own, and holds none of its data files.
    if (IsSameFolder(wanted, UserConfigurationFolder())) wanted = g_folders.StartFolder;
  }
  const std::optional<Path> folder = FindFolder(wanted);
  if (!folder || IsSameFolder(*folder, g_folders.ProgramFolder)) return;

  g_folders.ProgramFolder = folder->has_filename() ? *folder : folder->parent_path();
  if (g_preferences.OnProgramFolderChanged) g_preferences.OnProgramFolderChanged();
}

bool LoadPreferences(const Path& file) {
  const FileBytes contents = ReadFileBytes(file);
  StoredSettings settings;
  Preferences preferences = g_preferences;
  if (!Check(contents.Error, file) || !Check(ReadPreferences(contents.Bytes, settings, preferences), file))
    return false;

  g_stored = std::move(settings);
  g_preferences = std::move(preferences);
  UseStoredSettings();
  g_settings.DefaultVarInfo = g_stored.DefaultVarInfo;
  g_settings.OwnDefaultVarInfo.reset();
  RestoreIntegralSettings();
  ChooseWorkingFolder();
  return true;
}

bool SavePreferences(const Path& file) {
  if (g_mode.DistributableMode) return false;
  StoreIntegralSettings();
  int& condition_limit = g_stored.Options.ConditionNumberLimit;
  if (condition_limit < 4 || condition_limit > 14) condition_limit = 7;
  g_stored.DefaultVarInfo = g_settings.DefaultVarInfo;
  return Check(ReplaceFile(file, PreferenceBytes(g_stored, g_preferences)), file) && LoadPreferences(file);
}

void LoadStartupPreferences() {
  std::error_code ignored;
  const Path current_folder = std::filesystem::current_path(ignored);
  const Path users = SettingsFolder() / kPreferencesFileName;
  Path file = FindSettingsFile(kPreferencesFileName, current_folder);
  // Older versions kept the preferences beside the program, for every user: such a file is read while the
  // user has none of their own, and what is saved then goes to the user's.
  const bool beside_program = IsSameFolder(file.parent_path(), g_folders.StartFolder);
  if (beside_program && FileExists(users)) file = users;
  g_folders.PreferencesPath = file;
  if (!FileExists(file) || !LoadPreferences(file)) SetFactoryDefaults();
  if (beside_program) g_folders.PreferencesPath = users;
}

void LoadDefaultVariableInfo() {
  g_folders.DefaultVarInfoPath = FindSettingsFile(kDefaultVarInfoFileName, g_folders.ProgramFolder);
  if (FileExists(g_folders.DefaultVarInfoPath)) LoadDefaultVariableInfo(g_folders.DefaultVarInfoPath);
}

bool LoadDefaultVariableInfo(const Path& file) {
  const FileBytes contents = ReadFileBytes(file);
  ByteReader reader(contents.Bytes);
  DefaultVarInfoTable table;
  // The header's text is not looked at: files from other writers carry other marks over the same table.
  reader.Reserved(1 + kDefaultVarInfoHeaderCapacity);
  Transfer(reader, table);
  if (!Check(contents.Error, file)) return false;
  if (!reader.Ok()) return Check(IOError::ReadPastEnd, file);
  // A longer file is no table of defaults at all.
  if (!reader.AtEnd()) return Check(IOError::InvalidFormat, file);
  g_settings.DefaultVarInfo = std::move(table);
  return true;
}

bool SaveDefaultVariableInfo(const Path& file) {
  ByteWriter writer;
  writer.ShortString(kDefaultVarInfoHeader, kDefaultVarInfoHeaderCapacity);
  Transfer(writer, g_settings.DefaultVarInfo);
  return Check(ReplaceFile(file, writer.Bytes()), file);
}

}  // namespace zor
