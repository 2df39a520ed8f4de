#pragma once

// Metafiles that come in from files, the clipboard and documents, turned into SVG for drawing. Needs no Qt,
// so that the fuzzers can feed it what they like.

#include <optional>
#include <string>
#include <string_view>

namespace zor {

enum class MetafileKind { Unknown, Enhanced, Placeable };

// By the header alone; the records are looked at only when the picture is converted.
MetafileKind KindOfMetafile(std::string_view bytes);

struct MetafileExtent {
  int Width = 0;  // pixels, 96 to the inch
  int Height = 0;
};

// The size that the picture gives itself; none when the header is not one of a metafile.
std::optional<MetafileExtent> NaturalExtentOfMetafile(std::string_view bytes);

// An SVG document; empty when the bytes are no metafile or their records do not hold together.
std::string MetafileToSvg(std::string_view bytes);

}  // namespace zor
