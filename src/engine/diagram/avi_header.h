#pragma once

// The frame size of an AVI movie, which an audio-visual button of the diagram proposes for its picture.

#include <optional>
#include <string_view>

namespace zor {

struct MovieFrameSize {
  int Width = 0;
  int Height = 0;

  bool operator==(const MovieFrameSize&) const = default;
};

// From the first video stream of a RIFF AVI file: the width and height of its frames. Nothing for a file
// that is no AVI, has no video stream or is cut short.
std::optional<MovieFrameSize> ReadAVIFrameSize(std::string_view bytes);

}  // namespace zor
