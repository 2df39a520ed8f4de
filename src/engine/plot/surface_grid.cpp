/*
 * Reads and edits the grid that a surface curve keeps in its two value arrays, and turns slider
 * positions and sampling ranges into data values and back. ReadSurfaceGrid checks the header and
 * hands out a view with the limits copied and the nodes pointed to; the plane and readout
 * functions work on that view and rely on its checks, above all on limits that increase. The view
 * and legend functions go straight to the header entries and do their own length tests.
 */
#include "engine/plot/surface_grid.h"

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/number_format.h"

namespace zor {
namespace {

constexpr size_t kLongestReadout = 255;
constexpr NumberFormatRec kReadoutFormat = {NumberStyle::Auto, 4};

// The tests for finite values also turn away infinities, which could pass the comparison alone.
bool Increasing(Real low, Real high) { return std::isfinite(low) && std::isfinite(high) && high > low; }

Real At(const std::vector<Real>& values, size_t index, Real fallback) {
  return index < values.size() && std::isfinite(values[index]) ? values[index] : fallback;
}

// The gridding leaves rounding noise where the data are 0; the readout shows it as the 0 it is.
Real Cleaned(Real value, Real range) { return std::fabs(value) < 1E-12L * std::fabs(range) ? 0 : value; }

// Maps -500 to 0, 0 to 0.5 and 500 to 1. The cast applies to the sum before the division, which
// would otherwise be done in integers.
Real FractionOf(int position) {
  return static_cast<Real>(position + kPlanePositionMax) / (2 * kPlanePositionMax);
}

}  // namespace

std::optional<SurfaceGridView> ReadSurfaceGrid(const PlotRec& surface) {
  const std::vector<Real>& h = surface.X.Values;
  const std::vector<Real>& c = surface.Y.Values;
  if (h.size() < kSurfaceHeaderLength || c.size() < kSurfaceHeaderLength) return std::nullopt;
  const Real n = std::round(h[kSurfaceIntervals]);
  // Written as a negated range test so that NaN fails it too. It has to come before the cast to
  // int below.
  if (!(n >= 1 && n <= kMostSurfaceIntervals) || std::round(c[kSurfaceIntervals]) != n) return std::nullopt;
  SurfaceGridView grid;
  grid.N = static_cast<int>(n);
  // For n = 2 there are 3 * 3 = 9 nodes, so each array needs at least 29 values. Longer arrays are
  // accepted.
  const size_t nodes = static_cast<size_t>(grid.N + 1) * static_cast<size_t>(grid.N + 1);
  if (h.size() < kSurfaceHeaderLength + nodes || c.size() < kSurfaceHeaderLength + nodes) return std::nullopt;
  grid.XMin = h[kSurfaceAxisMin];
  grid.XMax = h[kSurfaceAxisMax];
  grid.YMin = c[kSurfaceAxisMin];
  grid.YMax = c[kSurfaceAxisMax];
  grid.ZMin = h[kSurfaceZRange];
  grid.ZMax = c[kSurfaceZRange];
  grid.ColorMin = h[kSurfaceColorRange];
  grid.ColorMax = c[kSurfaceColorRange];
  if (!Increasing(grid.XMin, grid.XMax) || !Increasing(grid.YMin, grid.YMax) ||
      !Increasing(grid.ZMin, grid.ZMax))
    return std::nullopt;
  // Unlike the axes, the colour range need not increase, so a surface of one colour is still read.
  if (!std::isfinite(grid.ColorMin) || !std::isfinite(grid.ColorMax)) return std::nullopt;
  // Pointers into the vectors of the curve: the view must not outlive them or a change of their
  // size.
  grid.Heights = h.data() + kSurfaceHeaderLength;
  grid.Colors = c.data() + kSurfaceHeaderLength;
  return grid;
}

const PlotRec* SurfaceCurveOf(const MPRRec& plot) {
  return !plot.Curves.empty() && plot.Curves.front().Kind == PlotKind::Surface ? &plot.Curves.front()
                                                                               : nullptr;
}

PlotRec* SurfaceCurveOf(MPRRec& plot) {
  return !plot.Curves.empty() && plot.Curves.front().Kind == PlotKind::Surface ? &plot.Curves.front()
                                                                               : nullptr;
}

bool IsSurfacePlot(const MPRRec& plot) { return SurfaceCurveOf(plot) != nullptr; }

SurfaceViewEntries ReadSurfaceView(const PlotRec& surface) {
  const std::vector<Real>& h = surface.X.Values;
  const std::vector<Real>& c = surface.Y.Values;
  SurfaceViewEntries view;
  for (size_t k = 0; k < 3; ++k) {
    // Each entry falls back by itself, so one value that is not finite does not discard the rest.
    view.Camera[k] = At(h, kSurfaceView + k, view.Camera[k]);
    view.Scale[k] = At(c, kSurfaceView + k, view.Scale[k]);
  }
  for (size_t k = 0; k < 2; ++k) {
    view.XSampling[k] = At(h, kSurfaceSampling + k, view.XSampling[k]);
    view.YSampling[k] = At(c, kSurfaceSampling + k, view.YSampling[k]);
  }
  return view;
}

void WriteSurfaceView(PlotRec& surface, const SurfaceViewEntries& view) {
  std::vector<Real>& h = surface.X.Values;
  std::vector<Real>& c = surface.Y.Values;
  // Both arrays are tested before anything is written, so the header is never changed by half.
  if (h.size() < kSurfaceHeaderLength || c.size() < kSurfaceHeaderLength) return;
  for (size_t k = 0; k < 3; ++k) {
    h[kSurfaceView + k] = view.Camera[k];
    c[kSurfaceView + k] = view.Scale[k];
  }
  for (size_t k = 0; k < 2; ++k) {
    h[kSurfaceSampling + k] = view.XSampling[k];
    c[kSurfaceSampling + k] = view.YSampling[k];
  }
}

bool SurfaceLegendShown(const PlotRec& surface) {
  // Missing or not finite counts as hidden. Rounding accepts a stored 0.9999 as 1.
  return std::round(At(surface.X.Values, kSurfaceLegend, 0)) >= 1;
}

void SetSurfaceLegend(PlotRec& surface, bool shown) {
  // Touches the x array only; the same entry of the y array holds the contour interval.
  if (surface.X.Values.size() > kSurfaceLegend) surface.X.Values[kSurfaceLegend] = shown ? 1 : 0;
}

std::pair<Real, Real> SurfaceAxisRange(const SurfaceGridView& grid, SurfaceAxis axis) {
  switch (axis) {
    case SurfaceAxis::X:
      return {grid.XMin, grid.XMax};
    case SurfaceAxis::Y:
      return {grid.YMin, grid.YMax};
    default:
      return {grid.ZMin, grid.ZMax};
  }
}

Real PlaneValue(const SurfaceGridView& grid, SurfaceAxis axis, bool log, int position) {
  const auto [lo, hi] = SurfaceAxisRange(grid, axis);
  // On an axis from 0 to 10, position 250 gives 0.75 * 10 = 7.5. With log limits 0 and 2, position
  // 0 gives 1, returned as 10. The z axis is taken as linear whatever the flag says.
  const Real value = lo + FractionOf(position) * (hi - lo);
  return log && axis != SurfaceAxis::Z ? RaiseToPower(10, value) : value;
}

int PlanePositionOf(const SurfaceGridView& grid, SurfaceAxis axis, bool log, Real value) {
  const auto [lo, hi] = SurfaceAxisRange(grid, axis);
  const Real v = log && axis != SurfaceAxis::Z ? Log10Of(value) : value;
  // The inverse of PlaneValue: 7.5 on an axis from 0 to 10 gives 0.75 * 1000 - 500 = 250. The
  // division needs hi above lo, which ReadSurfaceGrid ensures.
  const Real position = std::round((v - lo) / (hi - lo) * (2 * kPlanePositionMax)) - kPlanePositionMax;
  // A value far off the axis would overflow the bar; it stops at its end.
  return static_cast<int>(std::clamp<Real>(position, -kPlanePositionMax, kPlanePositionMax));
}

std::optional<std::string> SurfaceReadout(const PlotRec& surface, const SurfaceGridView& grid, int x_position,
                                          int y_position) {
  const Real fx = FractionOf(x_position);
  const Real fy = FractionOf(y_position);
  // Picks the nearest node without interpolating, while x and y are reported at the exact plane.
  // With n = 10, position 250 lands on 7.5 and takes the height of node 8.
  const long i = std::lround(fx * grid.N);
  const long j = std::lround(fy * grid.N);
  if (i < 0 || i > grid.N || j < 0 || j > grid.N) return std::nullopt;
  const Real x = PlaneValue(grid, SurfaceAxis::X, surface.X.Log, x_position);
  const Real y = PlaneValue(grid, SurfaceAxis::Y, surface.Y.Log, y_position);
  const int ii = static_cast<int>(i);
  const int jj = static_cast<int>(j);
  // Heights are stored as fractions of the z range and are scaled back here.
  const Real z = Cleaned(grid.ZMin + grid.Height(ii, jj) * (grid.ZMax - grid.ZMin), grid.ZMax - grid.ZMin);
  std::string text = "at " + surface.X.ColumnName + "=" + FormatNumber(kReadoutFormat, x) + " and " +
                     surface.Y.ColumnName + "=" + FormatNumber(kReadoutFormat, y) + ",   " +
                     surface.ZColumnName + "=" + FormatNumber(kReadoutFormat, z);
  // Equal names mean that z itself colours the surface, so its value would only be repeated.
  if (surface.ColorColumnName != surface.ZColumnName) {
    const Real color = Cleaned(grid.ColorMin + grid.Color(ii, jj) * (grid.ColorMax - grid.ColorMin),
                               grid.ColorMax - grid.ColorMin);
    text += " and  " + surface.ColorColumnName + "=" + FormatNumber(kReadoutFormat, color);
  }
  if (text.size() > kLongestReadout) text.resize(kLongestReadout);
  return text;
}

std::pair<Real, Real> SamplingToLimits(Real lo, Real hi, Real sampling_min, Real sampling_max) {
  // Sampling runs from -1 to 1 across the range. For 0 to 10, a sampling of -0.5 to 0.5 gives 2.5
  // and 7.5. The upper limit is counted back from hi, so a sampling of 1 returns hi exactly.
  return {lo + (hi - lo) * (sampling_min + 1) / 2, hi + (hi - lo) * (sampling_max - 1) / 2};
}

std::pair<Real, Real> LimitsToSampling(Real lo, Real hi, Real shown_min, Real shown_max) {
  // Undoes SamplingToLimits: 2.5 and 7.5 on 0 to 10 give -0.5 and 0.5. Limits outside the range
  // give results beyond ±1, and hi must differ from lo.
  return {(shown_min - lo) * 2 / (hi - lo) - 1, (shown_max - hi) * 2 / (hi - lo) + 1};
}

}  // namespace zor
