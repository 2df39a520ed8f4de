#pragma once

// The list of unit texts that the user picks from instead of typing them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

enum class IOError : int;

// The list and its file travel together, so an editor works on a copy and assigns it back.
struct DefaultUnits {
  std::vector<std::string> DefaultUnitsList;  // sorted, ignoring case
  std::filesystem::path DefaultUnitsFile;
  bool DefaultUnitsChanged = false;  // since it was read or saved
  bool DefaultUnitsStandard = true;  // it is the unit system's own file, and follows the unit system

  // Does nothing for a blank text, or one that the list has in any case.
  void Add(std::string_view units);
  void Remove(size_t position);
  void Clear();
  // Adds the units of the problem's variables.
  void MergeVariableUnits();

  // These make `file` the list's file. A failure changes nothing.
  [[nodiscard]] IOError Load(const std::filesystem::path& file);
  [[nodiscard]] IOError Save(const std::filesystem::path& file);
};
inline DefaultUnits g_default_units;

// Brings the standard list into line with the unit system and the program folder, before it is shown. A list
// that the user has edited or chosen stays.
void LoadStandardDefaultUnits();

// At the end of the program: writes an edited list back to its file.
void SaveDefaultUnits();

}  // namespace zor
