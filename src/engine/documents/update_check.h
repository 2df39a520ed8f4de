#pragma once

// Where the program hears of a newer version of itself, and its addresses on the web. Nothing is built in:
// the addresses come from ZOR_Update.ini, and all are empty without one.

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/files.h"

namespace zor {

inline constexpr std::string_view kUpdateSettingsFile = "ZOR_Update.ini";
inline constexpr std::string_view kVersionFile = "zor_version.txt";
inline constexpr int kDefaultUpdateTimeOut = 5000;

struct UpdateSettings {
  std::string Server;        // an ftp:// or ftps:// folder that holds the version file
  std::string DownloadPage;  // where a newer version is offered; empty means WebSite
  std::string WebSite;
  int TimeOut = kDefaultUpdateTimeOut;  // ms, for connecting and for the transfer each

  const std::string& PageOfNewVersion() const { return DownloadPage.empty() ? WebSite : DownloadPage; }
};

// Lines of "Name=value"; [sections], comments after ";" or "#" at the start of a line and unknown names say
// nothing. A time-out that is no number keeps the default.
UpdateSettings ParseUpdateSettings(std::string_view text);

// From the user's configuration folder, else the program's.
UpdateSettings ReadUpdateSettings(const Path& user_folder, const Path& program_folder);

// The program-wide state of the check. One failure silences it until the next start.
struct UpdateCheckState {
  UpdateSettings Settings;
  bool ServerReachable = true;
};
inline UpdateCheckState g_update;

// The newest version that a version file names: its first line without a leading "V", cut to 120 characters.
// None when the file has no such line.
std::optional<std::string> NewestVersionIn(std::string_view version_file);

}  // namespace zor
