/*
 * Composes RIFF files as strings, from the inside out. Le16 and Le32 give little-endian bytes,
 * RiffChunk puts an id and a size before its data, and RiffList nests chunks under a kind. A size
 * is taken from finished data, so the inner parts must be complete before they are wrapped.
 */
#pragma once

// Small movie and sound files that tests and benchmarks write for themselves: an uncompressed AVI whose
// frames are each of one colour, and a WAV of silence.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zor::test {

inline std::string Le16(uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

inline std::string Le32(uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
}

inline std::string RiffChunk(std::string_view id, const std::string& data) {
  // The size leaves out the padding byte that keeps chunks at even offsets: 3 bytes of data store
  // a size of 3 but take 8 + 3 + 1 = 12 bytes.
  std::string chunk = std::string(id) + Le32(static_cast<uint32_t>(data.size())) + data;
  if (data.size() % 2 == 1) chunk += '\0';
  return chunk;
}

inline std::string RiffList(std::string_view kind, const std::string& contents) {
  return RiffChunk("LIST", std::string(kind) + contents);
}

// Writes a movie of `colours` (0xRRGGBB), one frame each, at `frames_per_second`.
inline void WriteColourMovie(const std::filesystem::path& file, int width, int height,
                             const std::vector<uint32_t>& colours, int frames_per_second) {
  // Rows of a bitmap are padded to a multiple of 4 bytes: a width of 5 needs 15 and gets 16.
  const int row = (width * 3 + 3) / 4 * 4;
  const uint32_t frame_size = static_cast<uint32_t>(row * height);
  const auto count = static_cast<uint32_t>(colours.size());
  // Begins with the microseconds per frame, rounded down: 30 frames a second give 33333. The rate
  // must not be zero.
  const std::string main_header = Le32(1'000'000 / frames_per_second) + Le32(frame_size * frames_per_second) +
                                  Le32(0) + Le32(0x10) + Le32(count) + Le32(0) + Le32(1) + Le32(frame_size) +
                                  Le32(width) + Le32(height) + std::string(16, '\0');
  const std::string stream_header = "vidsDIB " + Le32(0) + Le16(0) + Le16(0) + Le32(0) + Le32(1) +
                                    Le32(frames_per_second) + Le32(0) + Le32(count) + Le32(frame_size) +
                                    Le32(0xFFFFFFFF) + Le32(0) + Le16(0) + Le16(0) + Le16(width) +
                                    Le16(height);
  const std::string bitmap_header = Le32(40) + Le32(width) + Le32(height) + Le16(1) + Le16(24) + Le32(0) +
                                    Le32(frame_size) + Le32(0) + Le32(0) + Le32(0) + Le32(0);
  std::string frames;
  std::string index;
  for (const uint32_t colour : colours) {
    std::string pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Blue goes first: 0x112233 is stored as 33 22 11.
        pixels += static_cast<char>(colour & 0xFF);
        pixels += static_cast<char>(colour >> 8 & 0xFF);
        pixels += static_cast<char>(colour >> 16 & 0xFF);
      }
      pixels += std::string(row - width * 3, '\0');
    }
    // Offsets count from the "movi" of the frames' list.
    index += "00db" + Le32(0x10) + Le32(static_cast<uint32_t>(4 + frames.size())) + Le32(frame_size);
    // Added after the index entry, which needs frames.size() to be where this frame starts: offset
    // 4 for the first frame, 12 + frame_size for the second.
    frames += RiffChunk("00db", pixels);
  }
  const std::string header = RiffList(
      "hdrl", RiffChunk("avih", main_header) +
                  RiffList("strl", RiffChunk("strh", stream_header) + RiffChunk("strf", bitmap_header)));
  std::ofstream(file, std::ios::binary)
      << RiffChunk("RIFF", "AVI " + header + RiffList("movi", frames) + RiffChunk("idx1", index));
}

// Writes `milliseconds` of 8 kHz 16-bit mono silence.
inline void WriteSilence(const std::filesystem::path& file, int milliseconds) {
  constexpr uint32_t kRate = 8000;
  const std::string format = Le16(1) + Le16(1) + Le32(kRate) + Le32(kRate * 2) + Le16(2) + Le16(16);
  // Two bytes a sample, so 250 milliseconds take 4000 bytes. The product is formed in 32 bits
  // before the division, which has room for up to 268435 milliseconds.
  const std::string samples(static_cast<size_t>(kRate * 2 * milliseconds / 1000), '\0');
  std::ofstream(file, std::ios::binary)
      << RiffChunk("RIFF", "WAVE" + RiffChunk("fmt ", format) + RiffChunk("data", samples));
}

}  // namespace zor::test
