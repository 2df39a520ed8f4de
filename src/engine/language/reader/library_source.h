#pragma once

#include <filesystem>

namespace zor {

// The library whose text is being read. Both paths are empty for the equation text.
struct LibrarySource {
  std::filesystem::path File;
  std::filesystem::path HelpFile;
};

}  // namespace zor
