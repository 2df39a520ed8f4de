/*
 * Checks that the frame size of an AVI movie is read from its header, both from bytes in memory
 * and from a file. The helpers build the movie from the inside out: Stream makes the two chunks
 * that describe one stream, List and Chunk wrap them, and Avi puts the whole into a RIFF chunk.
 * Input that is cut, foreign or without a usable video stream must give no size.
 */
#include "engine/diagram/avi_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace zor {
namespace {

std::string Le32(uint32_t value) {
  std::string bytes;
  // The shift binds tighter than '&', so this takes byte i, lowest first: 40 becomes 28 00 00 00
  // in hex.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
}

std::string Chunk(std::string_view id, const std::string& data) {
  std::string chunk = std::string(id) + Le32(static_cast<uint32_t>(data.size())) + data;
  // Chunks start at even offsets. The pad byte is not counted in the size, so three bytes of data
  // are stored as four under a size of 3.
  if (data.size() % 2 == 1) chunk += '\0';
  return chunk;
}

std::string List(std::string_view kind, const std::string& contents) {
  return Chunk("LIST", std::string(kind) + contents);
}

std::string Stream(std::string_view type, int32_t width, int32_t height) {
  const std::string header = std::string(type) + std::string(52, '\0');
  // 4 + 4 + 4 + 28 gives the 40 bytes that the first field announces.
  const std::string format = Le32(40) + Le32(static_cast<uint32_t>(width)) +
                             Le32(static_cast<uint32_t>(height)) + std::string(28, '\0');
  return List("strl", Chunk("strh", header) + Chunk("strf", format));
}

std::string Avi(const std::string& streams) {
  return Chunk("RIFF", "AVI " + List("hdrl", Chunk("avih", std::string(56, '\0')) + streams));
}

TEST(AviHeaderTest, TheFirstVideoStreamGivesTheFrameSize) {
  // Rows that run from the top give a negative height.
  EXPECT_EQ(AVIFrameSizeOf(Avi(Stream("auds", 1, 1) + Stream("vids", 32, -24))), (MovieFrameSize{32, 24}));
  EXPECT_EQ(AVIFrameSizeOf(Avi(Stream("vids", 320, 240) + Stream("vids", 16, 16))),
            (MovieFrameSize{320, 240}));
}

TEST(AviHeaderTest, WhatIsNoMovieOrIsCutShortGivesNothing) {
  const std::string good = Avi(Stream("vids", 32, 24));
  EXPECT_FALSE(AVIFrameSizeOf(""));
  EXPECT_FALSE(AVIFrameSizeOf(Chunk("RIFF", "WAVE" + std::string(20, '\0'))));
  EXPECT_FALSE(AVIFrameSizeOf(Avi(Stream("auds", 32, 24))));
  EXPECT_FALSE(AVIFrameSizeOf(Avi(Stream("vids", 0, 24))));
  // The movie is 212 bytes long, so the last cut, at 210, loses just two zeros behind the width
  // and height and must still fail.
  for (size_t cut = 0; cut < good.size(); cut += 7) EXPECT_FALSE(AVIFrameSizeOf(good.substr(0, cut))) << cut;
  // A size that claims more than the file holds.
  std::string lying = good;
  lying.replace(4, 4, Le32(0xFFFFFFF0));
  EXPECT_FALSE(AVIFrameSizeOf(lying));
}

TEST(AviHeaderTest, AFileIsReadUpToItsHeaderOnly) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "zor_avi_header_test.avi";
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the next read.
  const auto write = [&](const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; };
  const std::string frames = List("movi", Chunk("00db", std::string(32 * 24 * 3, '\x7f')));
  std::string movie =
      Chunk("RIFF", "AVI " + Chunk("JUNK", "pad") +
                        List("hdrl", Chunk("avih", std::string(56, '\0')) + Stream("vids", 32, 24)) + frames);
  write(movie);
  EXPECT_EQ(ReadAVIFrameSize(file), (MovieFrameSize{32, 24}));
  write(movie.substr(0, 40));
  EXPECT_FALSE(ReadAVIFrameSize(file));
  write(Chunk("RIFF", "WAVE" + std::string(20, '\0')));
  EXPECT_FALSE(ReadAVIFrameSize(file));
  std::filesystem::remove(file);
  EXPECT_FALSE(ReadAVIFrameSize(file));
}

}  // namespace
}  // namespace zor
