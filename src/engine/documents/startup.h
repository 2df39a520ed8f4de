#pragma once

#include <filesystem>

namespace zor {

// Brings the whole engine to the state of a first start, with factory settings and an empty problem, and
// connects its folders to one another. The data files are read from `program_folder`.
void InitGlobals(const std::filesystem::path& program_folder);

}  // namespace zor
