#pragma once

// The one-line title by which a curve is listed: where its data came from, or what its isoline stands for.

#include <string>

#include "engine/core/number_format.h"
#include "engine/plot/plot.h"

namespace zor {

// A fitted curve stores the source of its data minus this times the kind of the fit.
inline constexpr int kFitSourceStep = 1000;

// "3.  Power fit of p (Y2) vs T". A null curve has an empty title.
std::string MakePlotLineTitle(const PlotRec* curve);

// The bracketed unit of a property kind in the present unit system, and the format for its values.
enum class PropertyUnit {
  Temperature = 1,
  Pressure = 2,
  Energy = 3,
  Entropy = 5,
  Volume = 6,
  PlainVolume = -6,
  Humidity = 13,
  Quality = 14,
};
struct PropertyUnitText {
  std::string Text;  // " [kPa]", with the plot text's codes for exponents and subscripts
  NumberFormatRec Format;
};
PropertyUnitText PropertyUnitLabel(PropertyUnit kind);

}  // namespace zor
