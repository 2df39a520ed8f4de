#pragma once

// How a colour-band curve is painted. The curve keeps these settings in its y array behind the grid's
// header, where documents store them.

#include "engine/plot/plot.h"

namespace zor {

struct BandOptions {
  bool FullSpectrum = true;
  bool Gradient = false;  // arrows along the gradient rather than colour bands
  int Density = 5;        // of the arrows: one every 8 x Density pixels
  int ArrowLength = 60;   // pixels
  int ArrowHead = 3;
  bool ShowContours = true;  // over the gradient
};

// False for a curve that is no colour-band curve, or whose array is too short to hold the settings.
bool IsBandCurve(const PlotRec& curve);

BandOptions BandOptionsOf(const PlotRec& curve);

// Writes the settings into a colour-band curve; any other curve is left alone. The density keeps its
// magnitude when the gradient is turned off, so that turning it on again brings it back.
void SetBandOptions(PlotRec& curve, const BandOptions& options);

}  // namespace zor
