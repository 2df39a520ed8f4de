#pragma once

// What the crosshairs read on a property plot: the axes named by their properties, and the state of the
// fluid under the pointer.

#include <string>

#include "engine/plot/crosshair_readout.h"

namespace zor {

// The names and units of the axes of a property plot; empty for another plot.
ReadoutLabels PropertyAxisLabels(const MPRRec& plot);

// The readout `text` of the point (x, y) on the primary axes, with the state's other properties after it:
// pressure, enthalpy, quality (within 0..1) and volume on a T-s diagram, and so on; on a psychrometric chart
// the moist air's state in place of it. The plot's unit system holds for the time of the reading, and the
// user's own afterwards; a property that cannot be computed is left out, and no error remains.
std::string PropertyStateReadout(const MPRRec& plot, Real x, Real y, std::string text);

}  // namespace zor
