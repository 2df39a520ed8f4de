// What another program, or another copy of this one, left on the clipboard under the Plot window's forms.

#include <cstdint>

#include "engine/documents/drawing/plot_clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zor;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<PlotTextRec> texts = ReadPlotTexts(bytes).value_or(std::vector<PlotTextRec>{});
  std::vector<PlotObjectRec> objects = ReadPlotObjects(bytes).value_or(std::vector<PlotObjectRec>{});
  // What was read copies again, and reads back as it was written.
  std::vector<const PlotTextRec*> text_refs;
  for (const PlotTextRec& text : texts) text_refs.push_back(&text);
  std::vector<const PlotObjectRec*> object_refs;
  for (const PlotObjectRec& object : objects) object_refs.push_back(&object);
  const PlotClipStreams streams = WritePlotItems(text_refs, object_refs);
  if (!streams.All.empty() && ReadPlotObjects(streams.All)->size() != objects.size()) __builtin_trap();
  if (!streams.Texts.empty() && ReadPlotTexts(streams.Texts)->size() != texts.size()) __builtin_trap();
  return 0;
}
