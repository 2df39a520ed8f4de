#pragma once

// The headers of documents and of libraries.

#include <optional>
#include <string>

#include "engine/documents/file_context.h"

namespace zor {

struct FileHeader {
  char KindLetter = '\0';  // X or W real, C complex with i, c complex with j; none in the earliest documents
  std::string VersionText;
  FormatVersion Version = 0;
  char DecimalSeparator = '.';
  bool Landscape = false;
};

void WriteDocumentHeader(WriteContext& context);
void WriteLibraryHeader(WriteContext& context);

// Nothing when the file does not begin with such a header.
std::optional<FileHeader> ReadDocumentHeader(ByteReader& file);
std::optional<FileHeader> ReadLibraryHeader(ByteReader& file);

// Puts a document's choice of algebra and of paper orientation in force.
void ApplyDocumentHeader(const FileHeader& header);

}  // namespace zor
