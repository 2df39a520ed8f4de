#pragma once

#include <filesystem>

namespace zor {

std::filesystem::path SourceFolder();
std::filesystem::path BuildFolder();

// Where the build puts the program and its data files.
inline std::filesystem::path BuiltProgramFolder() { return BuildFolder() / "bin"; }

}  // namespace zor
