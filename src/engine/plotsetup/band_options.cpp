/*
 * Translates between a colour band curve's options and the numbers in its y array that hold them.
 * Reading and writing both test IsBandCurve first, so other curves give default options and are
 * never written to.
 */
#include "engine/plotsetup/band_options.h"

#include <cmath>

#include "engine/core/arithmetic.h"

namespace zor {
namespace {

// Places in the y array, from 1.
constexpr int kFullSpectrum = 7;
constexpr int kDensity = 12;
constexpr int kArrowLength = 14;
constexpr int kArrowHead = 15;
constexpr int kShowContours = 16;

// Unchecked: callers must have passed IsBandCurve.
Real& Element(PlotRec& curve, int place) { return curve.Y.Values[place - 1]; }
Real Element(const PlotRec& curve, int place) { return curve.Y.Values[place - 1]; }

}  // namespace

// kShowContours is the highest place used, so this length covers the other places too.
bool IsBandCurve(const PlotRec& curve) {
  return curve.Kind == PlotKind::ColorBands && std::ssize(curve.Y.Values) >= kShowContours;
}

BandOptions BandOptionsOf(const PlotRec& curve) {
  if (!IsBandCurve(curve)) return {};
  // The sign holds Gradient and the size holds Density: -12 reads as density 12 without gradient.
  const Real density = Element(curve, kDensity);
  return {.FullSpectrum = Element(curve, kFullSpectrum) > 0,
          .Gradient = density > 0,
          .Density = RoundToInt(std::fabs(density)),
          .ArrowLength = RoundToInt(Element(curve, kArrowLength)),
          .ArrowHead = RoundToInt(Element(curve, kArrowHead)),
          .ShowContours = RoundToInt(Element(curve, kShowContours)) != 0};
}

void SetBandOptions(PlotRec& curve, const BandOptions& options) {
  if (!IsBandCurve(curve)) return;
  Element(curve, kFullSpectrum) = options.FullSpectrum ? 1 : 0;
  // Dropping the sign first keeps a negative Density from flipping Gradient; a density of 0 always
  // reads back without gradient.
  const Real density = std::fabs(static_cast<Real>(options.Density));
  Element(curve, kDensity) = options.Gradient ? density : -density;
  Element(curve, kArrowLength) = options.ArrowLength;
  Element(curve, kArrowHead) = options.ArrowHead;
  Element(curve, kShowContours) = options.ShowContours ? 1 : 0;
}

}  // namespace zor
