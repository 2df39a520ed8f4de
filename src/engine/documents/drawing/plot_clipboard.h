#pragma once

// The streams in which the Plot window copies its text items and drawn objects, to paste them into
// another plot or another document with all their properties. A count of texts and one of objects lead;
// the texts follow as their stored image and their whole text, then the objects as their stored image,
// each picture's metafile behind its object. Every count and length is checked on reading, and a stream
// that does not hold together gives nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plot/plot.h"

namespace zor {

// What the clipboard names them: the texts alone, and the texts with the objects.
inline constexpr char kPlotTextsMimeType[] = "application/x-zor-plot-texts";
inline constexpr char kPlotObjectsMimeType[] = "application/x-zor-plot-objects";

inline constexpr size_t kPlotClipHeaderSize = 8;
inline constexpr size_t kPlotClipTextSize = 408;

struct PlotClipStreams {
  std::string Texts;  // empty without texts
  std::string All;    // empty without objects
};
PlotClipStreams WritePlotItems(const std::vector<const PlotTextRec*>& texts,
                               const std::vector<const PlotObjectRec*>& objects);

std::optional<std::vector<PlotTextRec>> ReadPlotTexts(std::string_view stream);
// The objects of a stream that holds texts and objects, the texts passed over.
std::optional<std::vector<PlotObjectRec>> ReadPlotObjects(std::string_view stream);

}  // namespace zor
