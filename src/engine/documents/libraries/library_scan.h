#pragma once

#include <filesystem>
#include <vector>

namespace zor {

// For start-up: loads the libraries in the USERLIB folders and in the user's own library folder, with their
// subfolders and the folders that links in them lead to. USERLIB/LibraryManager.txt lists each file with Y or
// N, which says whether to load it. A file that fails is reported and the scan goes on. Holding Ctrl skips it
// all.
void ReadExternals();

// The help files of the loaded libraries, sorted.
std::vector<std::filesystem::path> LibraryHelpList();

}  // namespace zor
