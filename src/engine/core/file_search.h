#pragma once

// Finding the files that a problem names, and opening files and programs for the user.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zor {

// Appends an existing folder to g_folders.SearchFolders, once.
void AddSearchDirectory(const std::filesystem::path& folder);

// The name that stands for the clipboard where a file is expected, in any case, quoted or not.
bool IsClipboardName(std::string_view file_name);

// The full path of the file that `file_name` (engine text, perhaps in single quotes) means: the file as
// named, else one of its bare name in the current folder or a search folder. The clipboard's name is always
// found, as "CLIPBOARD". The current folder is not changed.
std::optional<std::filesystem::path> LocateFile(std::string_view file_name);
inline bool FileExistsInSearchPath(std::string_view file_name) { return LocateFile(file_name).has_value(); }

// Runs a program's command line and waits for its end, or opens a document or address with its associated
// program and returns at once. A document is never run. Failures are shown.
bool ExecuteAndWait(std::string_view command);

}  // namespace zor
