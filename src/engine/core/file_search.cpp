/*
 * Turns names typed in a problem into full paths, and command lines into a running program or an
 * opened document. LocateFile tries the name as given, then its bare name in the current folder,
 * then the folders that AddSearchDirectory collected in g_folders. ExecuteAndWait hands the
 * command to Execute, which tests for an address, a program and a document in that order and
 * reports failures as system error numbers; only ExecuteAndWait turns those into a message.
 */
#include "engine/core/file_search.h"

#include <algorithm>
#include <cerrno>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/settings.h"
#include "engine/core/text_items.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/process.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr std::string_view kClipboardName = "CLIPBOARD";

Path FullPath(const Path& path) {
  std::error_code error;
  const Path full = std::filesystem::absolute(path, error);
  return error ? path : full;
}

// Programs have no extension here. Any other file is a document, whatever its permissions say.
std::optional<Path> ProgramNamed(std::string_view name) {
  const Path path = PathFromText(name);
  // An extension other than ".EXE" settles it before the disk is touched, so "notes.txt" stays a
  // document.
  if (!UpperExtension(path).empty() && !HasExtension(path, ".EXE")) return std::nullopt;
  const std::optional<Path> file = FindFile(path);
  const std::optional<Path> program = file ? FindProgram(FullPath(*file)) : FindProgram(path);
  // An ".EXE" that cannot be run is still no document: starting it tells the user why.
  return !program && file && HasExtension(path, ".EXE") ? FullPath(*file) : program;
}

ProcessResult RunAndWait(const Path& program, const std::vector<std::string>& arguments) {
  ProcessRequest request{.Program = program};
  for (const std::string& argument : arguments) request.Arguments.push_back(PathFromText(argument));
  const ProcessResult result = RunProcess(request, [] {
    CheckUserInterrupt();
    return true;
  });
  // What the program makes of its work is its own affair.
  return {.SystemError = result.SystemError};
}

bool IsAddress(std::string_view text) {
  const size_t scheme_end = text.find("://");
  return scheme_end != text.npos && std::all_of(text.begin(), text.begin() + scheme_end, IsLetter);
}

ProcessResult Execute(std::string_view command) {
  if (IsAddress(command)) return OpenWithDesktop(ToUtf8(command));

  // The name of a file may hold blanks without being quoted.
  std::vector<std::string> words =
      FileExists(PathFromText(command)) ? std::vector{std::string(command)} : SplitCommandLine(command);
  if (words.empty()) return {.SystemError = ENOENT};
  const std::string name = words.front();
  words.erase(words.begin());

  if (const std::optional<Path> program = ProgramNamed(name)) return RunAndWait(*program, words);
  // A document takes no arguments: "report.pdf now", when no file has that whole name, ends as
  // ENOENT.
  const std::optional<Path> document = words.empty() ? FindPath(PathFromText(name)) : std::nullopt;
  if (!document) return {.SystemError = ENOENT};
  const ProcessResult opened = OpenWithDesktop(FullPath(*document));
  // The document exists, so "not found" can only mean that the desktop has no opener.
  return opened.SystemError == ENOENT ? ProcessResult{.SystemError = ENOEXEC} : opened;
}

}  // namespace

void AddSearchDirectory(const Path& folder) {
  const std::optional<Path> found = FindFolder(TrimLeft(folder.native()));
  if (!found) return;
  for (const Path& listed : g_folders.SearchFolders) {
    std::error_code ignored;
    // Compares the folders themselves, so two spellings of one folder count once. With the error
    // code, a listed folder that has vanished compares as different instead of throwing.
    if (std::filesystem::equivalent(listed, *found, ignored)) return;
  }
  g_folders.SearchFolders.push_back(FullPath(*found));
}

bool IsClipboardName(std::string_view file_name) {
  return EqualsNoCase(StripOuterQuotes(file_name), kClipboardName);
}

std::optional<Path> LocateFile(std::string_view file_name) {
  // Tested before the disk, so a real file called CLIPBOARD cannot be reached by its plain name.
  if (IsClipboardName(file_name)) return kClipboardName;
  const Path named = PathFromText(StripOuterQuotes(file_name));
  if (const std::optional<Path> found = FindFile(named)) return FullPath(*found);

  // filename() splits at a backslash only on Windows, so the separators are unified first:
  // "C:\data\a.lkt" gives "a.lkt".
  const Path bare = WithForwardSlashes(named).filename();
  if (bare.empty() || bare.native().starts_with('*')) return std::nullopt;
  if (const std::optional<Path> found = FindFile(bare)) return FullPath(*found);
  // Folders are tried in the order they were added and the first hit wins. AddSearchDirectory
  // stores full paths, so its folders give full results here.
  for (const Path& folder : g_folders.SearchFolders) {
    if (std::optional<Path> found = FindFile(folder / bare)) return found;
  }
  return std::nullopt;
}

bool ExecuteAndWait(std::string_view command) {
  command = Trim(command);
  const ProcessResult result = Execute(command);
  if (result.Succeeded()) return true;

  const int reason = result.Started() ? result.ExitCode : result.SystemError;
  ShowMessageBox(result.SystemError == ENOENT ? MessageText(Msg::FileNotFound, command)
                                              : MessageText(Msg::CannotStartProgram, reason, command),
                 MessageKind::Error);
  return false;
}

}  // namespace zor
