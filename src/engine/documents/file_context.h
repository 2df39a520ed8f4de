#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/bytes.h"

// What the readers and writers of a document's sections share.

namespace zor {

// A version in thousandths: 8.600 is 8600.
using FormatVersion = int;
inline constexpr FormatVersion kCurrentFormat = 8600;
inline constexpr FormatVersion kOlderFormat = 5182;

struct ReadContext {
  ByteReader File;
  std::filesystem::path FileName;
  FormatVersion Version = kCurrentFormat;
  char DocumentDecimalSeparator = '.';

  bool Before(FormatVersion version) const { return Version < version; }
  bool From(FormatVersion version) const { return Version >= version; }
};

// A file that belongs beside the document, and is written when the document is.
struct CompanionFile {
  std::filesystem::path Name;
  std::string Bytes;
};

struct WriteContext {
  ByteWriter File;
  std::filesystem::path FileName;
  bool OlderFormat = false;
  std::vector<CompanionFile> Companions;
};

}  // namespace zor
