#pragma once

// The codes of the Report and of a diagram's formatted text, replaced by the values, units and names that
// they stand for.

#include <vector>

#include "engine/documents/report.h"
#include "engine/documents/rich_text.h"
#include "engine/equations/variable.h"

namespace zor {

struct RenderedText {
  std::vector<TextRun> Runs;
  bool HasCodes = false;
  bool Replaced = false;  // at least one code named a variable
};

// A code keeps the style of its "#"; its names and units take their sub- and superscripts. A code whose name
// is no variable is left as written, without the "#". The Report reads names as long as a variable's; a
// diagram's formatted text gives kDiagramCodeNameLength.
RenderedText RenderCodes(const std::vector<TextRun>& runs, size_t max_name = kMaxNameLength);

}  // namespace zor
