#pragma once

#include <filesystem>

namespace zor {

// Compiles the routines and modules of a .LIB file, or of any other text or document, with the settings that
// the file holds for their variables. The problem's own text is left alone. A failure has been shown, unless
// this was called in the middle of a compile, which then reports it.
bool LoadTextLibrary(const std::filesystem::path& file, const std::filesystem::path& help_file);

}  // namespace zor
