#include "engine/documents/archive.h"

#include <zip.h>

#include <array>
#include <memory>

#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kCompressionLevel = 3;

// Deflate cannot shrink anything further, so an archive that claims more is hostile.
constexpr size_t kGreatestRatio = 1032;

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Entry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

Source SourceOf(std::string_view bytes) {
  return {zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), zip_source_free};
}

// The archive takes a share of the source, so that the caller's remains valid.
Archive Open(const Source& source, int flags) {
  Archive archive(source ? zip_open_from_source(source.get(), flags, nullptr) : nullptr, zip_discard);
  if (archive) zip_source_keep(source.get());
  return archive;
}

bool Add(const Archive& archive, const ArchiveEntry& entry) {
  Source source = SourceOf(entry.Bytes);
  if (!source) return false;
  const zip_int64_t index = zip_file_add(archive.get(), entry.Name.c_str(), source.get(), ZIP_FL_ENC_GUESS);
  if (index < 0) return false;
  std::ignore = source.release();
  constexpr zip_uint32_t kRegularFile = 0100000;
  if (entry.UnixMode != 0 && zip_file_set_external_attributes(archive.get(), index, 0, ZIP_OPSYS_UNIX,
                                                              (kRegularFile | entry.UnixMode) << 16) != 0) {
    return false;
  }
  return zip_set_file_compression(archive.get(), index, ZIP_CM_DEFLATE, kCompressionLevel) == 0 &&
         zip_file_set_mtime(archive.get(), index, entry.Modified, 0) == 0;
}

template <typename Stream, typename Read>
std::optional<std::string> ReadAll(Stream* stream, Read read, size_t limit) {
  std::string bytes;
  std::array<char, 65536> block;
  while (bytes.size() <= limit) {
    const zip_int64_t count = read(stream, block.data(), block.size());
    if (count < 0) break;
    if (count == 0) return bytes;
    bytes.append(block.data(), count);
  }
  return {};
}

zip_int64_t FindEntry(const Archive& archive, std::string_view extension) {
  for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
    const char* name = zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW);
    if (name && EndsWithNoCase(name, extension)) return index;
  }
  return 0;
}

}  // namespace

std::optional<std::string> PackArchive(const std::vector<ArchiveEntry>& entries) {
  const Source packed = SourceOf({});
  Archive archive = Open(packed, ZIP_TRUNCATE);
  if (!archive) return {};
  for (const ArchiveEntry& entry : entries) {
    if (!Add(archive, entry)) return {};
  }
  if (zip_close(archive.get()) != 0) return {};
  std::ignore = archive.release();

  if (zip_source_open(packed.get()) != 0) return {};
  return ReadAll(packed.get(), zip_source_read, std::string().max_size());
}

std::optional<std::string> UnpackEntry(std::string_view archive_bytes, std::string_view extension) {
  const Source source = SourceOf(archive_bytes);
  const Archive archive = Open(source, ZIP_RDONLY);
  if (!archive) return {};
  const Entry entry(zip_fopen_index(archive.get(), FindEntry(archive, extension), 0), zip_fclose);
  if (!entry) return {};
  return ReadAll(entry.get(), zip_fread, kGreatestRatio * archive_bytes.size());
}

}  // namespace zor
