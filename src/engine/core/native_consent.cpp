/*
 * Decides whether a library named by a document may be loaded, going from the cheapest ground to
 * the question. MayLoadNamedLibrary looks at trust first, then at batch mode, the file's existence
 * and this run's answers, and only then at the stored list and the person. Paths are brought to
 * one form by FullPath before they are stored or compared, so different spellings of a file meet
 * the same entry.
 */
#include "engine/core/native_consent.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/platform/digest.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

Path FullPath(const Path& file) {
  std::error_code unresolved;
  const Path whole =
      std::filesystem::weakly_canonical(std::filesystem::absolute(file, unresolved), unresolved);
  // If links cannot be resolved, the path is still made absolute and its dots are removed.
  return unresolved ? std::filesystem::absolute(file).lexically_normal() : whole;
}

Path AllowedListFile() { return UserConfigurationFolder() / kAllowedLibrariesFile; }

struct AllowedLibrary {
  std::string Digest;
  std::string File;
};

std::vector<AllowedLibrary> ReadAllowedList() {
  std::vector<AllowedLibrary> allowed;
  const FileText contents = ReadFileText(AllowedListFile());
  if (!contents) return allowed;
  for (const std::string& line : SplitLines(contents.Text)) {
    // Lines without a tab are skipped, and so they vanish when Remember next rewrites the file
    // from this list.
    const size_t tab = line.find('\t');
    if (tab != line.npos) allowed.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return allowed;
}

bool IsRemembered(const Path& file, const std::string& digest) {
  const std::string name = TextFromPath(file);
  // Path and digest must both match, so a library whose bytes have changed is asked about again.
  return std::ranges::any_of(ReadAllowedList(), [&](const AllowedLibrary& allowed) {
    return allowed.File == name && allowed.Digest == digest;
  });
}

// A later answer for the same file takes the place of the earlier one.
void Remember(const Path& file, const std::string& digest) {
  const std::string name = TextFromPath(file);
  std::string text;
  for (const AllowedLibrary& allowed : ReadAllowedList()) {
    if (allowed.File != name) text += allowed.Digest + '\t' + allowed.File + std::string(kLineEnd);
  }
  text += digest + '\t' + name + std::string(kLineEnd);
  // Not read: if the folder could not be made, ReplaceFile fails and its error is shown.
  std::error_code reported_below;
  std::filesystem::create_directories(AllowedListFile().parent_path(), reported_below);
  if (const IOError error = ReplaceFile(AllowedListFile(), text); error != IOError::None) {
    ShowIOError(error, AllowedListFile());
  }
}

// Compares exact paths, so `file` must already have gone through FullPath.
bool IsTrusted(const Path& file) {
  return g_native_consent.LoadedByUser.contains(file) ||
         std::ranges::any_of(g_native_consent.TrustedFolders,
                             [&](const Path& folder) { return LiesInFolder(file, folder); });
}

bool Ask(const Path& file, const std::optional<std::string>& digest) {
  if (digest && IsRemembered(file, *digest)) return true;
  const bool yes = AskCautiously(MessageText(Msg::LibraryQuestion, TextFromPath(file))) == Answer::Yes;
  // Only a Yes is written to disk. A No lasts for this run, and without a digest a Yes does too.
  if (yes && digest) Remember(file, *digest);
  return yes;
}

}  // namespace

void TrustLibraryFolders(std::vector<Path> folders) {
  std::erase(folders, Path());
  std::ranges::transform(folders, folders.begin(), FullPath);
  g_native_consent.TrustedFolders = std::move(folders);
}

void NoteLibraryLoadedByUser(const Path& file) { g_native_consent.LoadedByUser.insert(FullPath(file)); }

bool MayLoadNamedLibrary(const Path& named_file) {
  const Path file = FullPath(named_file);
  const std::string name = TextFromPath(file);
  // Stands before the batch test, so that batch runs can still use trusted libraries.
  if (IsTrusted(file)) return true;
  if (g_mode.BatchMode) return Fail(Msg::LibraryNotAllowed, name);
  // A file that does not exist runs nothing: loading it reports it as missing.
  if (!FileExists(file)) return true;
  const auto answered = g_native_consent.Answers.find(file);
  // The digest is computed only when this run has no answer yet.
  const bool yes =
      answered != g_native_consent.Answers.end() ? answered->second : Ask(file, FileDigest(file));
  g_native_consent.Answers[file] = yes;
  // A stored No raises the error again at each call, without a new question.
  return yes || Fail(Msg::LibraryDeclined, name);
}

}  // namespace zor
