#pragma once

// The frame size of an AVI movie, which an audio-visual button of the diagram proposes for its picture.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zor {

struct MovieFrameSize {
  int Width = 0;
  int Height = 0;

  bool operator==(const MovieFrameSize&) const = default;
};

// From the bytes of a RIFF AVI file, its first video stream: the width and height of its frames. Nothing for
// a file that is no AVI, has no video stream or is cut short.
std::optional<MovieFrameSize> AVIFrameSizeOf(std::string_view bytes);
// The same from a file, of which only the header list is read, however long the movie.
std::optional<MovieFrameSize> ReadAVIFrameSize(const std::filesystem::path& file);

}  // namespace zor
