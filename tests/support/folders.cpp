/*
 * Returns the two folder paths that the build supplies as macros.
 */
#include "tests/support/folders.h"

namespace zor {

std::filesystem::path SourceFolder() { return ZOR_SOURCE_FOLDER; }
std::filesystem::path BuildFolder() { return ZOR_BUILD_FOLDER; }

}  // namespace zor
