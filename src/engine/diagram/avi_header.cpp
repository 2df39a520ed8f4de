#include "engine/diagram/avi_header.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace zor {
namespace {

constexpr size_t kChunkHead = 8;              // four letters and a size
constexpr size_t kStreamTypeAt = 0;           // of a 'strh' chunk: 'vids', 'auds', ...
constexpr size_t kFormatWidthAt = 4;          // of a 'strf' chunk of video: a BITMAPINFOHEADER
constexpr int kMaxDepth = 8;                  // lists within lists; a file may nest more only to do harm
constexpr uint64_t kMaxHeaderList = 1 << 24;  // a header list of more is no movie's
constexpr int kChunksBeforeHeader = 16;       // the header list is the first, after some padding at most

uint32_t Le32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

bool Is(std::string_view bytes, size_t at, std::string_view letters) {
  return bytes.substr(at, letters.size()) == letters;
}

// A chunk's contents, or nothing when its size runs past its parent.
struct Chunk {
  std::string_view Id;
  std::string_view Data;
};

class ChunkWalker {
 public:
  explicit ChunkWalker(std::string_view bytes) : bytes_(bytes) {}

  std::optional<Chunk> Next() {
    if (at_ > bytes_.size() || bytes_.size() - at_ < kChunkHead) return std::nullopt;
    const std::string_view id = bytes_.substr(at_, 4);
    const uint64_t size = Le32(bytes_, at_ + 4);
    if (size > bytes_.size() - at_ - kChunkHead) return std::nullopt;
    const std::string_view data = bytes_.substr(at_ + kChunkHead, size);
    at_ += kChunkHead + size + (size & 1);  // chunks are padded to even lengths
    return Chunk{id, data};
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

std::optional<MovieFrameSize> VideoStream(std::string_view strl) {
  bool video = false;
  ChunkWalker walker(strl);
  while (const std::optional<Chunk> chunk = walker.Next()) {
    if (chunk->Id == "strh") {
      video = chunk->Data.size() >= kStreamTypeAt + 4 && Is(chunk->Data, kStreamTypeAt, "vids");
      if (!video) return std::nullopt;
    } else if (chunk->Id == "strf" && video && chunk->Data.size() >= kFormatWidthAt + 8) {
      const auto width = static_cast<int32_t>(Le32(chunk->Data, kFormatWidthAt));
      const auto height = static_cast<int32_t>(Le32(chunk->Data, kFormatWidthAt + 4));
      // A bitmap whose rows run from the top says so by a negative height.
      if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
      return MovieFrameSize{width, std::abs(height)};
    }
  }
  return std::nullopt;
}

std::optional<MovieFrameSize> FindStream(std::string_view list, int depth) {
  if (depth > kMaxDepth) return std::nullopt;
  ChunkWalker walker(list);
  while (const std::optional<Chunk> chunk = walker.Next()) {
    if (chunk->Id != "LIST" || chunk->Data.size() < 4) continue;
    const std::string_view contents = chunk->Data.substr(4);
    if (Is(chunk->Data, 0, "strl")) {
      if (const std::optional<MovieFrameSize> size = VideoStream(contents)) return size;
    } else if (const std::optional<MovieFrameSize> size = FindStream(contents, depth + 1)) {
      return size;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<MovieFrameSize> AVIFrameSizeOf(std::string_view bytes) {
  ChunkWalker walker(bytes);
  const std::optional<Chunk> riff = walker.Next();
  if (!riff || riff->Id != "RIFF" || riff->Data.size() < 4 || !Is(riff->Data, 0, "AVI ")) return std::nullopt;
  return FindStream(riff->Data.substr(4), 0);
}

std::optional<MovieFrameSize> ReadAVIFrameSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(kChunkHead + 4, '\0');
  if (!in.read(head.data(), std::streamoff(head.size())) || !Is(head, 0, "RIFF") ||
      !Is(head, kChunkHead, "AVI "))
    return std::nullopt;
  // The header list comes first in a movie; the frames after it are skipped unread.
  std::error_code error;
  const uint64_t file_size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  uint64_t at = head.size();
  for (int chunk = 0; chunk < kChunksBeforeHeader && at + kChunkHead <= file_size; ++chunk) {
    std::string chunk_head(kChunkHead, '\0');
    in.seekg(std::streamoff(at));
    if (!in.read(chunk_head.data(), kChunkHead)) return std::nullopt;
    const uint64_t size = Le32(chunk_head, 4);
    if (size > file_size - at - kChunkHead) return std::nullopt;
    if (Is(chunk_head, 0, "LIST") && size <= kMaxHeaderList) {
      std::string list = chunk_head + std::string(size, '\0');
      if (!in.read(list.data() + kChunkHead, std::streamoff(size))) return std::nullopt;
      if (Is(list, kChunkHead, "hdrl")) return FindStream(list, 0);
    }
    at += kChunkHead + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace zor
