#pragma once

// What a document writes of its own accord, after a calculation: the files of $EXPORT, $SAVETABLE and
// $SAVELOOKUP, and of PRINT in its routines. It writes only files of the kinds that the directive makes,
// never a name that begins with a dot, and outside its own folder only with the person's leave: asked once
// for each folder in the window, and named in the log of a batch run. What a macro or a command writes is the
// user's, and passes through none of this.

#include <filesystem>
#include <map>
#include <span>
#include <string_view>

namespace zor {

// The kinds of text file that $EXPORT and PRINT write.
inline constexpr std::string_view kDataTextKinds[] = {".CSV", ".TXT", ".DAT", ".TAB"};

struct DocumentWriteState {
  std::filesystem::path Document;  // whose answers these are
  std::map<std::filesystem::path, bool> FolderAnswers;
};
inline DocumentWriteState g_document_writes;

// The folder that a document's writes stay in without a question: the document's, or the current folder
// while the problem is untitled.
std::filesystem::path DocumentFolder();

// Whether the document may write the file, which `what` makes (such as "$EXPORT") with one of the extensions
// `kinds`. False leaves the reason pending; a question that the person answered No is not asked again for
// the same folder while the document stays open.
bool MayDocumentWrite(const std::filesystem::path& file, std::string_view what,
                      std::span<const std::string_view> kinds);

// After a write: a batch run's log names a file outside the document's folder, "Wrote " and its path.
void NoteDocumentWrote(const std::filesystem::path& file);

}  // namespace zor
