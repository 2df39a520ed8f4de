#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

// Compiled libraries: shared objects named .DLF, .DLP, .FDL or .DLL. See solver/outside/zor_library.h.

namespace zor {

// A compiled library whose routines are registered, in the order of loading.
struct LoadedOutsideLibrary {
  std::filesystem::path File;
  std::filesystem::path HelpFile;  // empty when there is none
};
inline std::vector<LoadedOutsideLibrary> g_outside_libraries;

// Forgets every library's routines, and leaves JANAF, CURVEFIT1D and ZORREFP6.
void RegisterBuiltInProcedures();

bool IsOutsideLibrary(const std::filesystem::path& file);

// Registers the file's routines; a name that is registered already stays as it is. A failure is left pending.
bool LoadOutsideLibrary(const std::filesystem::path& file);

// Whether routines of the file are registered.
bool IsOutsideLibraryLoaded(const std::filesystem::path& file);
// Forgets every routine of the file, and the file, which is closed once no call of it is left. Compiled
// equations may name the routines by number, so they must be compiled again.
void UnloadOutsideLibrary(const std::filesystem::path& file);

// The first file that is named like the library with one of these extensions, or an empty path.
std::filesystem::path FindHelpFile(std::filesystem::path library,
                                   std::initializer_list<std::string_view> extensions);

}  // namespace zor
