#pragma once

#include <string>
#include <string_view>

#include "engine/platform/bytes.h"
#include "engine/plot/plot.h"

// The stored images of the plot records. Older formats store the front part of the same images, so a short
// image decodes with the defaults for what it lacks. A stored reference only says that something follows.

namespace zor {

struct ImageSize {
  size_t Current;
  size_t Older;

  size_t In(bool older_format) const { return older_format ? Older : Current; }
};

inline constexpr ImageSize kCurveSize = {524, 180};
inline constexpr ImageSize kPlotTextSize = {152, 122};
inline constexpr ImageSize kObjectSize = {115, 67};
inline constexpr ImageSize kPlotSettingsSize = {423, 79};

// The version that brought the current sizes.
inline constexpr int kLongRecordsVersion = 5500;

inline constexpr size_t kTextChunkLength = 80;

// Without its arrays.
struct StoredCurve {
  PlotRec Curve;
  int NPoints = 0;
  std::array<bool, 2> HasUpperErrors = {};  // x, y
  std::array<bool, 2> HasLowerErrors = {};
};

// Text holds one chunk.
struct StoredPlotText {
  PlotTextRec Item;
  bool Continued = false;
};

// Without its picture.
struct StoredObject {
  PlotObjectRec Object;
  bool HasMembers = false;
};

std::string Encode(const StoredCurve& curve);
std::string Encode(const StoredPlotText& text);
std::string Encode(const StoredObject& object);
std::string Encode(const PlotSettingsRec& settings);

StoredCurve DecodeCurve(std::string_view image);
StoredPlotText DecodePlotText(std::string_view image);
StoredObject DecodeObject(std::string_view image);
PlotSettingsRec DecodePlotSettings(std::string_view image);

// The length of the metafile at the start of `bytes`, enhanced or placeable, as its header gives it: the
// streams that carry pictures do not. 0 for what is neither.
size_t MetafileLength(std::string_view bytes);

// The six-byte floating-point form of early versions.
inline constexpr size_t kReal48Size = 6;
Real DecodeReal48(std::string_view bytes);

template <class Stream>
void TransferRect(Stream& stream, Stored<Stream, SmallRectRec>& rect) {
  stream.Int16(rect.Left);
  stream.Int16(rect.Top);
  stream.Int16(rect.Right);
  stream.Int16(rect.Bottom);
}

}  // namespace zor
