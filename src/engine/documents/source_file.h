#pragma once

// What opening, merging and loading a library have in common: the way to a file's equations.

#include <optional>
#include <string>
#include <vector>

#include "engine/documents/file_header.h"
#include "engine/documents/sections/routine_info.h"
#include "engine/documents/stored_text.h"
#include "engine/platform/files.h"

namespace zor {

// The bytes of a file, whose folder joins the search folders. A failure has been shown.
std::optional<std::string> ReadSourceBytes(const Path& file);

// A document, a library or a plain text, read as far as the end of its equations.
class SourceFile {
 public:
  // The name chooses the form. The bytes must outlive this.
  SourceFile(std::string_view bytes, const Path& name);
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  // Nothing, with the error pending, when the file is damaged or the person declines a newer version.
  std::optional<StoredText> ReadText();

  bool IsDocument() const { return is_document_; }
  const FileHeader& Header() const { return header_; }
  ReadContext& Context() { return context_; }

  // What a library holds behind its text, as far as its version goes. A document has its locals near its end.
  std::vector<StoredModule> ReadLibraryModules();
  std::vector<LocalVariableRec> ReadLocals();

  // Sets the error if reading has met damage, unless a reader has said more.
  void NoteDamage() const;

 private:
  std::optional<StoredText> ReadDocumentText();
  std::optional<StoredText> ReadTextSection(TextOrigin origin);

  std::string_view bytes_;
  std::string unpacked_;
  bool is_document_;
  FileHeader header_;
  ReadContext context_;
};

}  // namespace zor
