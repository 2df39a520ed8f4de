#pragma once

// Saving and opening a whole problem. The extension of the name chooses the form: .ZOR, .ZOQ (the same in a
// zip archive), .LIB, .XPT, or else plain text. Whatever returns false has told the person why.

#include <filesystem>
#include <string>
#include <string_view>

namespace zor {

struct DocumentOptions {
  bool OlderFormat = false;  // for version 5.182
  bool Purge = false;        // leave out the unused variables; the problem in memory keeps them
  bool AutoSave = false;     // only a copy: the document counts as changed as before, and nothing is recorded
};

// All or nothing: after a failure the old file is whole. An ordinary save marks the document unchanged and
// deletes its autosave copy. Windows must have brought their state and g_layout up to date.
bool SaveDocument(const std::filesystem::path& file, const DocumentOptions& options = {});

// Where the autosave copy of a document goes.
std::filesystem::path BackupPath(const std::filesystem::path& document);

// Replaces the problem; false leaves it empty. A file that is damaged behind its equations is reported, and
// counts as read as far as it goes. Ctrl leaves out the later sections, Ctrl and Shift all after the tables.
// The caller compiles, sets g_document.Path and arranges the windows (window_layout.h).
bool ReadDocument(const std::filesystem::path& file);

// The Merge command: puts the file's equations in place of the selection.
bool MergeDocument(const std::filesystem::path& file);

// For a document that lives inside another file: the problem as the bytes of a .ZOR file, and the reading of
// bytes as if they were the contents of `file`.
std::string DocumentImage();
bool ReadDocumentImage(std::string_view bytes, const std::filesystem::path& file);

}  // namespace zor
