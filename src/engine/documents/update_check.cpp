/*
 * Reads the settings of the update check from "Name=value" lines and picks the version out of a
 * version file. It only interprets text and local files and leaves g_update to its callers.
 */
#include "engine/documents/update_check.h"

#include <charconv>

#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr size_t kLongestVersionLine = 255;
constexpr size_t kLongestVersionShown = 120;

}  // namespace

UpdateSettings ParseUpdateSettings(std::string_view text) {
  UpdateSettings settings;
  for (const std::string& line : SplitLines(text)) {
    const std::string_view trimmed = Trim(line);
    // The first "=" splits the line, so a value may contain others.
    const size_t equals = trimmed.find('=');
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#' ||
        equals == std::string_view::npos)
      continue;
    const std::string name = ToUpper(Trim(trimmed.substr(0, equals)));
    const std::string_view value = Trim(trimmed.substr(equals + 1));
    if (name == "SERVER") {
      settings.Server = value;
    } else if (name == "DOWNLOADPAGE") {
      settings.DownloadPage = value;
    } else if (name == "WEBSITE") {
      settings.WebSite = value;
    } else if (name == "TIMEOUT") {
      int time_out = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), time_out);
      // The whole value must be a number: "5000ms" stops at the "m" and is ignored.
      if (error == std::errc() && end == value.data() + value.size()) settings.TimeOut = time_out;
    }
  }
  return settings;
}

UpdateSettings ReadUpdateSettings(const Path& user_folder, const Path& program_folder) {
  for (const Path& folder : {user_folder, program_folder}) {
    if (folder.empty()) continue;
    // The first file that can be read decides alone; a name it lacks is not looked up in the other
    // folder.
    if (FileText file = ReadFileText(folder / kUpdateSettingsFile)) return ParseUpdateSettings(file.Text);
  }
  return {};
}

std::optional<std::string> NewestVersionIn(std::string_view version_file) {
  const std::vector<std::string> lines = SplitLines(version_file);
  if (lines.empty()) return std::nullopt;
  std::string_view line = std::string_view(lines.front()).substr(0, kLongestVersionLine);
  // Only one letter is dropped: "V10.2" gives "10.2", and a lone "V" counts as no version.
  if (!line.empty() && (line.front() == 'V' || line.front() == 'v')) line.remove_prefix(1);
  if (line.empty()) return std::nullopt;
  return std::string(line.substr(0, kLongestVersionShown));
}

}  // namespace zor
