#pragma once

#include <string>

#include "engine/diagram/diagram.h"
#include "engine/plot/plot.h"

// Records that use every part of the stored forms. They name the main-program variables given, of which
// `text` is a string variable, and the first Parametric table.

namespace zor {

MPRRec SamplePlot(int x, int y);
DiagramRec SampleDiagram(int x, int y, int text);

// A background picture's bytes: a Windows metafile of an inch by half an inch, at 2540 to the inch unless
// given a window of other units (height, width), without the header that gives it that size, whose left
// half is blue.
std::string BlueLeftHalf(int height = 1270, int width = 2540);

}  // namespace zor
