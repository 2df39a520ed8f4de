#include "engine/documents/archive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>

#include "engine/platform/shared_library.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

// The zip library is loaded when an archive is first packed or unpacked. Linked to the program, it and the
// libraries that it needs in turn (the crypto library among them) were loaded and resolved at every start,
// for the few documents and programs that are zipped.
struct ZipLibrary {
  template <typename Function>
  Function* Find(const char* name) const {
    return Library.FindFunction<Function>(name);
  }

  SharedLibrary Library = SharedLibrary::OfTheSystem("libzip.so.4");
  decltype(&zip_source_buffer_create) SourceBufferCreate =
      Find<decltype(zip_source_buffer_create)>("zip_source_buffer_create");
  decltype(&zip_source_free) SourceFree = Find<decltype(zip_source_free)>("zip_source_free");
  decltype(&zip_source_keep) SourceKeep = Find<decltype(zip_source_keep)>("zip_source_keep");
  decltype(&zip_source_open) SourceOpen = Find<decltype(zip_source_open)>("zip_source_open");
  decltype(&zip_source_read) SourceRead = Find<decltype(zip_source_read)>("zip_source_read");
  decltype(&zip_open_from_source) OpenFromSource =
      Find<decltype(zip_open_from_source)>("zip_open_from_source");
  decltype(&zip_discard) Discard = Find<decltype(zip_discard)>("zip_discard");
  decltype(&zip_close) Close = Find<decltype(zip_close)>("zip_close");
  decltype(&zip_file_add) FileAdd = Find<decltype(zip_file_add)>("zip_file_add");
  decltype(&zip_file_set_external_attributes) SetExternalAttributes =
      Find<decltype(zip_file_set_external_attributes)>("zip_file_set_external_attributes");
  decltype(&zip_set_file_compression) SetCompression =
      Find<decltype(zip_set_file_compression)>("zip_set_file_compression");
  decltype(&zip_file_set_mtime) SetModified = Find<decltype(zip_file_set_mtime)>("zip_file_set_mtime");
  decltype(&zip_get_num_entries) EntryCount = Find<decltype(zip_get_num_entries)>("zip_get_num_entries");
  decltype(&zip_get_name) EntryName = Find<decltype(zip_get_name)>("zip_get_name");
  decltype(&zip_stat_index) StatEntry = Find<decltype(zip_stat_index)>("zip_stat_index");
  decltype(&zip_fopen_index) OpenEntry = Find<decltype(zip_fopen_index)>("zip_fopen_index");
  decltype(&zip_fread) ReadEntry = Find<decltype(zip_fread)>("zip_fread");
  decltype(&zip_fclose) CloseEntry = Find<decltype(zip_fclose)>("zip_fclose");

  bool IsComplete() const {
    return SourceBufferCreate && SourceFree && SourceKeep && SourceOpen && SourceRead && OpenFromSource &&
           Discard && Close && FileAdd && SetExternalAttributes && SetCompression && SetModified &&
           EntryCount && EntryName && StatEntry && OpenEntry && ReadEntry && CloseEntry;
  }
};

// Null when the library is missing: then nothing is packed or unpacked.
const ZipLibrary* Zip() {
  static const ZipLibrary library;
  return library.IsComplete() ? &library : nullptr;
}

constexpr int kCompressionLevel = 3;

// Deflate cannot shrink anything further, so an archive that claims more is hostile.
constexpr size_t kGreatestRatio = 1032;

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Entry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

Source SourceOf(const ZipLibrary& zip, std::string_view bytes) {
  return {zip.SourceBufferCreate(bytes.data(), bytes.size(), 0, nullptr), zip.SourceFree};
}

// The archive takes a share of the source, so that the caller's remains valid.
Archive Open(const ZipLibrary& zip, const Source& source, int flags) {
  Archive archive(source ? zip.OpenFromSource(source.get(), flags, nullptr) : nullptr, zip.Discard);
  if (archive) zip.SourceKeep(source.get());
  return archive;
}

bool Add(const ZipLibrary& zip, const Archive& archive, const ArchiveEntry& entry) {
  Source source = SourceOf(zip, entry.Bytes);
  if (!source) return false;
  const zip_int64_t index = zip.FileAdd(archive.get(), entry.Name.c_str(), source.get(), ZIP_FL_ENC_GUESS);
  if (index < 0) return false;
  std::ignore = source.release();
  constexpr zip_uint32_t kRegularFile = 0100000;
  if (entry.UnixMode != 0 && zip.SetExternalAttributes(archive.get(), index, 0, ZIP_OPSYS_UNIX,
                                                       (kRegularFile | entry.UnixMode) << 16) != 0) {
    return false;
  }
  return zip.SetCompression(archive.get(), index, ZIP_CM_DEFLATE, kCompressionLevel) == 0 &&
         zip.SetModified(archive.get(), index, entry.Modified, 0) == 0;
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

zip_int64_t FindEntry(const ZipLibrary& zip, const Archive& archive, std::string_view extension) {
  for (zip_int64_t index = 0; index < zip.EntryCount(archive.get(), 0); ++index) {
    const char* name = zip.EntryName(archive.get(), index, ZIP_FL_ENC_RAW);
    if (name && EndsWithNoCase(name, extension)) return index;
  }
  return 0;
}

}  // namespace

bool ZipAvailable() { return Zip() != nullptr; }

std::optional<std::string> PackArchive(const std::vector<ArchiveEntry>& entries) {
  const ZipLibrary* zip = Zip();
  if (!zip) return {};
  const Source packed = SourceOf(*zip, {});
  Archive archive = Open(*zip, packed, ZIP_TRUNCATE);
  if (!archive) return {};
  for (const ArchiveEntry& entry : entries) {
    if (!Add(*zip, archive, entry)) return {};
  }
  if (zip->Close(archive.get()) != 0) return {};
  std::ignore = archive.release();

  if (zip->SourceOpen(packed.get()) != 0) return {};
  return ReadAll(packed.get(), zip->SourceRead, std::string().max_size());
}

std::optional<std::string> UnpackEntry(std::string_view archive_bytes, std::string_view extension) {
  const ZipLibrary* zip = Zip();
  if (!zip) return {};
  const Source source = SourceOf(*zip, archive_bytes);
  const Archive archive = Open(*zip, source, ZIP_RDONLY);
  if (!archive) return {};
  const zip_int64_t index = FindEntry(*zip, archive, extension);
  // An entry that would be larger than any file that is read is refused before it is inflated. What its
  // header claims is checked first; a header that understates it is stopped at the limit.
  const size_t limit = std::min(kGreatestRatio * archive_bytes.size(), kMaxUnpackedBytes);
  zip_stat_t stat;
  if (zip->StatEntry(archive.get(), index, 0, &stat) != 0) return {};
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit) return {};
  const Entry entry(zip->OpenEntry(archive.get(), index, 0), zip->CloseEntry);
  if (!entry) return {};
  return ReadAll(entry.get(), zip->ReadEntry, limit);
}

}  // namespace zor
