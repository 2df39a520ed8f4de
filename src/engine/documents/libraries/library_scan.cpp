#include "engine/documents/libraries/library_scan.h"

#include <algorithm>
#include <set>

#include "engine/core/errors.h"
#include "engine/core/file_search.h"
#include "engine/core/native_consent.h"
#include "engine/core/notify.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/libraries/library_files.h"
#include "engine/documents/libraries/outside_libraries.h"
#include "engine/documents/libraries/textbook.h"
#include "engine/equations/problem.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/solver/outside_routines.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// Text libraries come last, as they may call the compiled ones.
constexpr std::string_view kLibraryExtensions[] = {".DLL", ".DLP", ".DLF", ".FDL", ".LIB"};

std::vector<Path> Subfolders(const Path& folder) {
  std::vector<Path> folders;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
    if (entry.is_directory(ignored) && !entry.path().filename().string().starts_with('.'))
      folders.push_back(entry.path());
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

// The user's choice for each library file.
class LibraryManagerList {
 public:
  // Choices that could not be changed do not bind.
  explicit LibraryManagerList(Path file) : file_(std::move(file)) {
    if (g_folders.ProgramFolderWritable) lines_ = SplitLines(ReadFileText(file_).Text);
  }

  // A file that is new to the list is wanted.
  bool IsWanted(const Path& library) {
    const std::string name = TextFromPath(library);
    const bool refused = std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
      return EqualsNoCase(line, name + " N");
    });
    seen_.push_back(name + (refused ? " N" : " Y"));
    return !refused;
  }

  // Where the list can be kept it decides, even before its first line: a textbook found then is taken, not
  // offered for a choice.
  static bool InUse() { return g_folders.ProgramFolderWritable; }

  // Without the files that are gone.
  void Save() const {
    if (!g_folders.ProgramFolderWritable || seen_ == lines_) return;
    std::error_code ignored;
    fs::create_directories(file_.parent_path(), ignored);
    if (const IOError error = ReplaceFile(file_, JoinLines(seen_)); error != IOError::None)
      ShowIOError(error, file_);
  }

 private:
  Path file_;
  std::vector<std::string> lines_;
  std::vector<std::string> seen_;
};

class LibraryScan {
 public:
  explicit LibraryScan(LibraryManagerList& choices) : choices_(choices) {}

  void ScanLibraryFolder(const Path& named_folder) {
    const std::optional<Path> folder = named_folder.empty() ? std::nullopt : FindFolder(named_folder);
    std::error_code ignored;
    if (!folder || !visited_.insert(fs::canonical(*folder, ignored)).second) return;
    // Data files that are kept with the libraries can be named without their folder.
    AddSearchDirectory(*folder);
    // One textbook a folder: the first.
    if (const std::vector<Path> books = ListFiles(*folder, ".TXB");
        !books.empty() && !g_mode.DistributableMode) {
      if (choices_.IsWanted(books.front())) {
        g_textbook.Found.push_back(books.front());
        g_textbook.ChosenByManager = choices_.InUse();
      }
    }
    for (const std::string_view extension : kLibraryExtensions) {
      for (const Path& file : ListFiles(*folder, extension)) {
        if (choices_.IsWanted(file)) Load(file);
      }
    }
    for (const Path& subfolder : Subfolders(*folder)) ScanLibraryFolder(subfolder);
  }

 private:
  static void Load(const Path& file) {
    if (IsOutsideLibrary(file)) {
      // A .DLL that cannot be loaded may just be something that another library needs.
      LoadOutsideLibrary(file);
      if (!HasExtension(file, ".DLL") || !FailedWith(Msg::UnexpectedReadError)) ShowPendingError();
    } else {
      const ScopedValue lenient(g_settings.Options.AllowEqualInAssignments, true);
      ReadLibraryFile(file, Reload::Ask);
    }
    ClearError();
  }

  LibraryManagerList& choices_;
  std::set<Path> visited_;
};

void LoadUserLibraries(const Path& user_library) {
  LibraryManagerList choices(user_library / "LibraryManager.txt");
  LibraryScan scan(choices);
  scan.ScanLibraryFolder(g_folders.StartFolder / "USERLIB" / "ZOR_System");
  scan.ScanLibraryFolder(g_folders.StartFolder / "USERLIB");
  scan.ScanLibraryFolder(user_library);
  scan.ScanLibraryFolder(g_preferences.FolderList[kUserLibraryFolder]);
  choices.Save();
}

}  // namespace

void ReadExternals() {
  const Path user_library = g_folders.ProgramFolder / "USERLIB";
  TrustLibraryFolders(
      {g_folders.StartFolder / "USERLIB", user_library, g_preferences.FolderList[kUserLibraryFolder]});
  if (!IsCtrlDown()) LoadUserLibraries(user_library);
  if (const std::optional<Path> tables = FindFolder(user_library / "ZOR_SYSTEM" / "Solid-Liquid_Props")) {
    for (const Path& folder : Subfolders(*tables)) AddSearchDirectory(folder);
  }
}

std::vector<Path> LibraryHelpList() {
  std::set<Path> files;
  for (const RoutineRec& routine : g_problem.Routines) files.insert(routine.LibraryHelpFile);
  for (const OutsideRoutineRec& routine : g_outside_routines.Functions) files.insert(routine.HelpFile);
  for (const OutsideRoutineRec& routine : g_outside_routines.Procedures) files.insert(routine.HelpFile);
  files.erase(Path());
  return {files.begin(), files.end()};
}

}  // namespace zor
