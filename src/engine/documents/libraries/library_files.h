#pragma once

#include <filesystem>

namespace zor {

// What to do about a text library that is loaded already.
enum class Reload { Ask, Force };

// Loads a library of any kind; every extension but those of compiled libraries means equation text. Returns
// false after telling the person why.
bool ReadLibraryFile(const std::filesystem::path& file, Reload reload);

// The same for $INCLUDE, which asks nothing and reports a failure at its own place.
void IncludeLibraryFile(const std::filesystem::path& file);

}  // namespace zor
