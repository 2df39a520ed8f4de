#pragma once

#include <filesystem>

#include "engine/documents/distributable/distributable_start.h"

namespace zor {

// Brings the whole engine to the state of a first start, with factory settings and an empty problem, and
// connects its folders to one another. The data files are read from `program_folder`. Given the program's
// own file, it also looks there for the model of a distributable program, with its settings.
DistributableStart InitGlobals(const std::filesystem::path& program_folder,
                               const std::filesystem::path& program_file = {});

}  // namespace zor
