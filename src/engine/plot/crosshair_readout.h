#pragma once

// What the Plot window's crosshairs read: the values under the pointer on each axis that the plot shows,
// and on a colour-band plot the value of its grid there.

#include <array>
#include <optional>
#include <string>

#include "engine/plot/plot.h"

namespace zor {

// One axis of the readout, as pixels of the frame turn into values.
struct ReadoutSlot {
  bool Linear = true;
  Real Factor = 0;  // units a pixel; of log10 units on a logarithmic axis
  Real Origin = 0;  // at the frame's left or bottom
  NumberFormatRec Format;

  Real ValueAt(int pixels_from_origin) const;
};

// Slots by PlotAxis: top x, bottom x, left y, right y.
struct CrossHairReadout {
  std::array<ReadoutSlot, kPlotAxisCount> Slots;
  bool HasX2 = false;
  bool HasY2 = false;  // not when the right axis repeats the left one's scale
};

CrossHairReadout SetupCrossHairs(const MPRRec& plot);

// What the primary axes are called in the readout; a property plot names its properties.
struct ReadoutLabels {
  std::string X;  // empty: "X=", or "X1=" beside an upper axis
  std::string Y;
  std::string XUnit;  // with its leading blank
  std::string YUnit;
};

// The values at the pixel, as the status bar shows them: "X=... Y=..." with the upper and right axes and
// the grid value when the plot has them.
std::string CoordInfo(const CrossHairReadout& readout, const MPRRec& plot, int x, int y,
                      const ReadoutLabels& labels = {});
// The values on the primary axes at the pixel.
std::array<Real, 2> PrimaryValuesAt(const CrossHairReadout& readout, const MPRRec& plot, int x, int y);

// The value of a colour-band grid at (x, y), between the three nodes nearest to it; none for a grid
// that cannot be read there.
std::optional<Real> GridValue(const PlotRec& bands, Real x, Real y);

}  // namespace zor
