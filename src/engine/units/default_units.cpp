#include "engine/units/default_units.h"

#include <algorithm>

#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {

void DefaultUnits::Add(std::string_view units) {
  units = Trim(units);
  const auto place =
      std::partition_point(DefaultUnitsList.begin(), DefaultUnitsList.end(),
                           [&](const std::string& entry) { return CompareNoCase(entry, units) < 0; });
  if (units.empty() || (place != DefaultUnitsList.end() && EqualsNoCase(*place, units))) return;
  DefaultUnitsList.emplace(place, units);
  DefaultUnitsChanged = true;
}

void DefaultUnits::Remove(size_t position) {
  DefaultUnitsList.erase(DefaultUnitsList.begin() + static_cast<std::ptrdiff_t>(position));
  DefaultUnitsChanged = true;
}

void DefaultUnits::Clear() {
  DefaultUnitsList.clear();
  DefaultUnitsChanged = true;
}

void DefaultUnits::MergeVariableUnits() {
  for (const auto& module : g_problem.ModuleList) {
    if (!module->InUse && !module->IsMain()) continue;
    for (const VariableRec& variable : module->Variables) Add(variable.Units);
  }
  DefaultUnitsChanged = true;
}

IOError DefaultUnits::Load(const std::filesystem::path& file) {
  const FileText text = ReadFileText(file);
  if (!text) return text.Error;
  // Each line is one unit string, kept as written, even when another line differs from it only in case.
  std::vector<std::string> units;
  for (std::string& line : SplitLines(text.Text)) {
    if (!Trim(line).empty()) units.push_back(std::move(line));
  }
  std::stable_sort(units.begin(), units.end(),
                   [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  *this = {std::move(units), file, false, false};
  return IOError::None;
}

IOError DefaultUnits::Save(const std::filesystem::path& file) {
  const IOError error = ReplaceFile(file, JoinLines(DefaultUnitsList));
  if (error == IOError::None) *this = {DefaultUnitsList, file, false, false};
  return error;
}

void LoadStandardDefaultUnits() {
  if (!g_default_units.DefaultUnitsStandard || g_default_units.DefaultUnitsChanged) return;
  const char* name = g_settings.Units.EnglishUnits ? "Eng_DefaultUnits.unt" : "SI_DefaultUnits.unt";
  // A working folder's own list first; then the user's edited copy of the program's list, which the program's
  // own folder, shared by every user, does not take.
  std::vector<Path> folders = {SettingsFolder(), g_folders.StartFolder};
  if (!IsSameFolder(g_folders.ProgramFolder, g_folders.StartFolder))
    folders.insert(folders.begin(), g_folders.ProgramFolder);
  for (const Path& folder : folders) {
    const std::optional<Path> file = FindFile(folder / name);
    if (!file || g_default_units.Load(*file) != IOError::None) continue;
    g_default_units.DefaultUnitsStandard = true;
    return;
  }
}

void SaveDefaultUnits() {
  const DefaultUnits& list = g_default_units;
  if (!list.DefaultUnitsChanged || list.DefaultUnitsFile.empty()) return;
  // The program's folder is shared by every user: an edited copy of its list is the user's own.
  const bool shared = IsSameFolder(list.DefaultUnitsFile.parent_path(), g_folders.StartFolder);
  const Path file = shared ? SettingsFolder() / list.DefaultUnitsFile.filename() : list.DefaultUnitsFile;
  // The program is ending, and nobody is left to tell about a failure.
  static_cast<void>(ReplaceFile(file, JoinLines(list.DefaultUnitsList)));
}

}  // namespace zor
