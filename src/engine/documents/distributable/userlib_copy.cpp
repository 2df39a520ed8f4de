/*
 * Copies library folders and single files into the USERLIB folder beside an output program.
 * CopyToUserLib prepares the target, then CopyDirectory walks each named folder recursively, with
 * MakeFolder and CopyFile doing the single steps. These two enter what they made in the
 * UserLibCopy passed along, which is returned even after a failure.
 */
#include "engine/documents/distributable/userlib_copy.h"

#include <algorithm>

#include "engine/core/notify.h"
#include "engine/core/settings.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUserLib = "USERLIB";

// Names starting with "." are left out of both the list of folders and the copying of their
// contents.
bool IsHidden(const fs::path& entry) { return TextFromPath(entry.filename()).starts_with('.'); }

// An existing folder of that name in any case, else the name as written.
fs::path UserLibIn(const fs::path& folder) {
  return FindFolder(folder / kUserLib).value_or(folder / kUserLib);
}

// Only a folder made here is recorded, so one that existed before is not taken for part of the
// copy. A single level is created: the parent must exist, and it therefore stands before its
// subfolders in CreatedFolders.
bool MakeFolder(const fs::path& folder, UserLibCopy& copy) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return true;
  fs::create_directory(folder, error);
  if (error) {
    ShowIOError(IOErrorFrom(error), folder);
    return false;
  }
  copy.CreatedFolders.push_back(folder);
  return true;
}

void CopyFile(const fs::path& source, const fs::path& target, fs::copy_options options, UserLibCopy& copy) {
  std::error_code error;
  // With an error code the call reports failure instead of throwing, so the remaining files still
  // get their turn.
  fs::copy_file(source, target, options, error);
  if (error) return ShowIOError(IOErrorFrom(error), target);
  copy.CopiedFiles.push_back(target);
}

// What is already at the target stays: another program's libraries may be there.
void CopyDirectory(const fs::path& source, const fs::path& target, UserLibCopy& copy) {
  // Source and target are the same when the output lies in the program's own start folder; there
  // is nothing to copy then.
  if (source == target || !MakeFolder(target, copy)) return;
  std::error_code error;
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
    if (IsHidden(entry.path())) continue;
    if (entry.is_directory(error)) {
      folders.push_back(entry.path());
    } else if (entry.is_regular_file(error) && !fs::exists(target / entry.path().filename(), error)) {
      CopyFile(entry.path(), target / entry.path().filename(), fs::copy_options::none, copy);
    }
  }
  if (error) ShowIOError(IOErrorFrom(error), source);
  // Subfolders wait until the listing is finished, so no directory is held open while its
  // subfolders are copied.
  for (const fs::path& folder : folders) CopyDirectory(folder, target / folder.filename(), copy);
}

}  // namespace

std::vector<std::string> UserLibFolderNames() {
  std::vector<std::string> names;
  std::error_code error;
  // A missing USERLIB folder gives an empty iteration and so an empty list, without a message.
  for (const fs::directory_entry& entry : fs::directory_iterator(UserLibIn(g_folders.StartFolder), error)) {
    if (entry.is_directory(error) && !IsHidden(entry.path()))
      names.push_back(TextFromPath(entry.path().filename()));
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  return names;
}

UserLibCopy CopyToUserLib(const fs::path& output, const std::vector<std::string>& folders,
                          const std::vector<fs::path>& files) {
  UserLibCopy copy;
  // With nothing chosen, not even an empty USERLIB folder is made.
  if (folders.empty() && files.empty()) return copy;
  // A bare file name such as "a.exe" has an empty parent path and stands for the current folder.
  const fs::path folder = output.parent_path().empty() ? fs::current_path() : output.parent_path();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    fs::create_directory(folder, error);
    if (error) {
      ShowIOError(IOErrorFrom(error), folder);
      return copy;
    }
  }
  const fs::path target = UserLibIn(folder);
  if (!MakeFolder(target, copy)) return copy;
  const fs::path source = UserLibIn(g_folders.StartFolder);
  for (const std::string& name : folders)
    CopyDirectory(source / PathFromText(name), target / PathFromText(name), copy);
  // These come after the folders and overwrite, so a file picked singly wins over a namesake at
  // the top of USERLIB.
  for (const fs::path& file : files) {
    CopyFile(file, target / file.filename(), fs::copy_options::overwrite_existing, copy);
  }
  return copy;
}

}  // namespace zor
