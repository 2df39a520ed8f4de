#pragma once

// Zip archives, made and opened in memory.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/files.h"

namespace zor {

struct ArchiveEntry {
  std::string Name;  // UTF-8, with "/" between folders
  std::string_view Bytes;
  unsigned UnixMode = 0;     // the permission bits that unzip restores, 0755 for a program; 0 stores none
  std::time_t Modified = 0;  // the file's own time, kept in local time to the two seconds of the format
};

// Whether the zip library could be loaded. Without it nothing is packed or unpacked.
bool ZipAvailable();

// Equal entries give equal archives.
std::optional<std::string> PackArchive(const std::vector<ArchiveEntry>& entries);

// No entry is unpacked to more than a file that is read may hold.
inline constexpr size_t kMaxUnpackedBytes = kMaxReadFileBytes;

// The contents of the first entry whose name has the extension, or else of the very first. Nothing for a
// damaged archive, or for an entry beyond kMaxUnpackedBytes, which is refused before it is inflated.
std::optional<std::string> UnpackEntry(std::string_view archive, std::string_view extension);

}  // namespace zor
