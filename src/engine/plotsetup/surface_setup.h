#pragma once

// A 3-D surface from gridded data: the plot's first curve takes the grid, normalised, behind the header of
// engine/plot/surface_grid.h, and the plot's 3-D view starts as the X-Y-Z dialog leaves it.

#include "engine/plot/plot.h"
#include "engine/plotsetup/gridding.h"

namespace zor {

struct SurfaceChoices {
  Real ZMin = 0;  // the dialog's z range, which the heights are normalised by
  Real ZMax = 1;
  Real LevelStep = 0.1;
  bool Legend = true;
  // The range of the colour values; the colour grid counts only when another column than z colours.
  Real ColorMin = 0;
  Real ColorMax = 1;
  bool ColoredByOther = false;
};

// The window of a new 3-D plot, and the part of it that shows the surface.
inline constexpr int kSurfaceWindowWidth = 634;
inline constexpr int kSurfaceWindowHeight = 511;
inline constexpr int kSurfaceViewerHeight = 384;

// Fills the curve (the plot's first) with the grid and its header and sets the plot's 3-D view. Heights
// outside the z range stay outside 0..1. `colors` may be null.
void StoreSurfaceGrid(MPRRec& plot, const ValueGrid& z, const ValueGrid* colors,
                      const SurfaceChoices& choices);

}  // namespace zor
