#pragma once

// A compiled library runs with all the rights of the person who runs the program, as soon as it is loaded.
// One that a document names (an $INCLUDE of a .DLF, .DLP, .FDL or .DLL, directly or through a library
// document, or the folder of an outside property library in a call) is loaded only by the user's consent:
// it lies where the user keeps libraries, the user loaded it, or the user said Yes to it here or before.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

// Where the remembered Yes answers are kept, in the user's configuration folder: a line of the SHA-256 of
// the library's bytes, a tab and its full path, for each.
inline constexpr std::string_view kAllowedLibrariesFile = "ZOR_AllowedLibraries.txt";

struct NativeConsentState {
  // The folders whose libraries the program loads at every start, as they were then: a document that
  // includes a preference file cannot add a folder of its own.
  std::vector<std::filesystem::path> TrustedFolders;
  std::set<std::filesystem::path> LoadedByUser;
  // This run's answers, so that a library called again is not asked about again.
  std::map<std::filesystem::path, bool> Answers;
};
inline NativeConsentState g_native_consent;

// The folders of USERLIB and the user's library folder, at start-up.
void TrustLibraryFolders(std::vector<std::filesystem::path> folders);

// The Load Library command, a macro's LoadLib line or the library outline loaded the file.
void NoteLibraryLoadedByUser(const std::filesystem::path& file);

// Whether the library that a document names may be loaded, asking the person in the window with its full
// path. A batch run refuses what it cannot ask about. False leaves Msg::LibraryNotAllowed pending, or
// Msg::LibraryDeclined when the person said No.
bool MayLoadNamedLibrary(const std::filesystem::path& file);

}  // namespace zor
