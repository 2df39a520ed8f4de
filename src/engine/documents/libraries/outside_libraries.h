#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

// Compiled libraries: shared objects named .DLF, .DLP, .FDL or .DLL. See solver/outside/zor_library.h.

namespace zor {

// Forgets every library's routines, and leaves JANAF, CURVEFIT1D and ZORREFP6.
void RegisterBuiltInProcedures();

bool IsOutsideLibrary(const std::filesystem::path& file);

// Registers the file's routines; a name that is registered already stays as it is. A failure is left pending.
bool LoadOutsideLibrary(const std::filesystem::path& file);

// The first file that is named like the library with one of these extensions, or an empty path.
std::filesystem::path FindHelpFile(std::filesystem::path library,
                                   std::initializer_list<std::string_view> extensions);

}  // namespace zor
