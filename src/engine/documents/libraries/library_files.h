#pragma once

#include <filesystem>
#include <vector>

namespace zor {

// A text library that was loaded in this run; an unloaded one stays in the list, marked.
struct LoadedLibraryFile {
  std::filesystem::path File;
  std::filesystem::path HelpFile;
  bool Unloaded = false;
};
inline std::vector<LoadedLibraryFile> g_loaded_libraries;

// Whether routines or modules of the file are loaded.
bool IsTextLibraryLoaded(const std::filesystem::path& file);
// Takes the file's routines and modules out of the libraries; DisposeFunctions then drops its routines.
void UnloadTextLibrary(const std::filesystem::path& file);

// What to do about a text library that is loaded already.
enum class Reload { Ask, Force };

// Loads a library of any kind; every extension but those of compiled libraries means equation text. Returns
// false after telling the person why. The user chose the file, so a compiled library counts as theirs.
bool ReadLibraryFile(const std::filesystem::path& file, Reload reload);

// The same for $INCLUDE, which reports a failure at its own place. It asks only before loading a compiled
// library that is not the user's (core/native_consent.h).
void IncludeLibraryFile(const std::filesystem::path& file);

// The Load Library command, which also takes property files. It stops at the first file that fails. The
// problem is left uncompiled, and no more changed than it was.
bool LoadLibraryFiles(const std::vector<std::filesystem::path>& files);

}  // namespace zor
