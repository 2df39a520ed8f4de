#pragma once

// The libraries that a distributable program needs beside it: it loads them from a USERLIB folder in its
// own folder, as the program does from its own.

#include <filesystem>
#include <string>
#include <vector>

namespace zor {

// What a copy put beside the program, so that a zip can take it and the folder can be left as it was.
struct UserLibCopy {
  std::vector<std::filesystem::path> CopiedFiles;
  std::vector<std::filesystem::path> CreatedFolders;
};

// The folders in the program's own USERLIB folder, by name without case; none starting with ".".
std::vector<std::string> UserLibFolderNames();

// Copies the named folders of the program's USERLIB, whole, and the single files into a USERLIB folder
// beside `output`. A file that is already there is kept, but a single file replaces its namesake. A failure
// is shown, and the rest is still copied.
UserLibCopy CopyToUserLib(const std::filesystem::path& output, const std::vector<std::string>& folders,
                          const std::vector<std::filesystem::path>& files);

}  // namespace zor
