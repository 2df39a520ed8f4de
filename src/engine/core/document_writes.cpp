/*
 * Rules on whether a document may write a given file, and logs writes that a batch run makes
 * outside the document's folder. MayDocumentWrite resolves the path, refuses hidden names and
 * unlisted kinds, and then accepts the document's own folder. Elsewhere the user's answer counts,
 * kept for each folder in g_document_writes.
 */
#include "engine/core/document_writes.h"

#include <algorithm>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// Symbolic links are followed as far as the path exists, so a link inside the folder is judged by
// where it leads. If that fails, the path is tidied by its text alone.
Path Resolved(const Path& file) {
  std::error_code unresolved;
  const Path whole = fs::weakly_canonical(fs::absolute(file, unresolved), unresolved);
  return unresolved ? fs::absolute(file).lexically_normal() : whole;
}

bool IsHidden(const Path& name) {
  const std::string& text = name.native();
  return text.starts_with('.') && text != "." && text != "..";
}

// A hidden file or folder anywhere below `root` (all of the path when the file lies outside it): the start-up
// files of shells and desktops, the keys and settings of other programs.
bool NamesHiddenFile(const Path& file, const Path& root) {
  // Folders above the root do not count, so a document kept below a hidden folder can still write
  // beside itself.
  const Path below = LiesInFolder(file, root) ? file.lexically_relative(root) : file.relative_path();
  return IsHidden(file.filename()) || std::ranges::any_of(below, IsHidden);
}

std::string KindList(std::span<const std::string_view> kinds) {
  std::string list;
  for (const std::string_view kind : kinds) {
    // Three kinds read ".a, .b or .c".
    if (!list.empty()) list += kind == kinds.back() ? " or " : ", ";
    list += kind;
  }
  return list;
}

bool MayWriteIn(const Path& file) {
  if (g_mode.BatchMode) return true;
  // Answers hold for one document; a different path starts with none.
  if (g_document_writes.Document != g_document.Path) g_document_writes = {.Document = g_document.Path};
  const Path folder = file.parent_path();
  const auto answered = g_document_writes.FolderAnswers.find(folder);
  if (answered != g_document_writes.FolderAnswers.end()) return answered->second;
  const bool yes = AskCautiously(MessageText(Msg::WriteOutsideQuestion, TextFromPath(file),
                                             TextFromPath(folder))) == Answer::Yes;
  // A refusal is remembered too, so each folder is asked about once.
  g_document_writes.FolderAnswers[folder] = yes;
  return yes;
}

}  // namespace

Path DocumentFolder() {
  std::error_code none;
  return Resolved(g_document.Path.empty() ? fs::current_path(none) : g_document.Path.parent_path());
}

bool MayDocumentWrite(const Path& named_file, std::string_view what,
                      std::span<const std::string_view> kinds) {
  const Path file = Resolved(named_file);
  const std::string name = TextFromPath(named_file);
  const Path root = DocumentFolder();
  // Hidden names and kinds are checked before any question, so a yes cannot override them.
  if (NamesHiddenFile(file, root)) return Fail(Msg::HiddenWriteRefused, name);
  if (std::ranges::none_of(kinds, [&](std::string_view kind) { return HasExtension(file, kind); })) {
    return Fail(Msg::WriteKindRefused, name, what, KindList(kinds));
  }
  if (LiesInFolder(file, root) || MayWriteIn(file)) return true;
  return Fail(Msg::WriteOutsideDeclined, name);
}

void NoteDocumentWrote(const Path& file) {
  if (g_mode.BatchMode && !LiesInFolder(file, DocumentFolder())) {
    TheHost().WriteLog("Wrote " + TextFromPath(Resolved(file)));
  }
}

}  // namespace zor
