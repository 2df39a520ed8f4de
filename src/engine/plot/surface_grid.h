#pragma once

// The grid that a 3-D surface curve holds in its two value arrays: the heights in the x array and the colours
// in the y array, each behind a header of 20 values, then node (i, j) at 20 + i (n + 1) + j, x index major.
//
//   index   heights (x array)                 colours (y array)
//   0       n, intervals along x              n, intervals along y
//   1, 2    x minimum, maximum                y minimum, maximum
//   3       z minimum                         z maximum
//   4       1 when the legend is shown        the contour interval of the set-up
//   5..7    camera position x, y, z           scale of the surface along x, y, z
//   8, 9    x sampling minimum, maximum       y sampling minimum, maximum
//   10      colour minimum                    colour maximum
//
// Heights are (z - z minimum) / (z maximum - z minimum) and colours lie in 0..1 over the colour range. On a
// logarithmic axis the limits are log10 values. The view entries 4..9 change as the user turns and cuts the
// surface; documents carry the arrays as they are, so a header is read only after it is checked.

#include <optional>
#include <string>

#include "engine/plot/plot.h"

namespace zor {

inline constexpr size_t kSurfaceHeaderLength = 20;
inline constexpr int kMostSurfaceIntervals = 100;

enum SurfaceEntry : size_t {
  kSurfaceIntervals = 0,
  kSurfaceAxisMin = 1,
  kSurfaceAxisMax = 2,
  kSurfaceZRange = 3,    // the minimum in the heights, the maximum in the colours
  kSurfaceLegend = 4,    // in the heights; the colours hold the level step there
  kSurfaceView = 5,      // three: the camera in the heights, the scale in the colours
  kSurfaceSampling = 8,  // two: minimum and maximum
  kSurfaceColorRange = 10,
};

// Where the camera and the cut of a new surface start.
struct SurfaceViewEntries {
  std::array<Real, 3> Camera = {3, 4, 8};
  std::array<Real, 3> Scale = {1, 1, 1};
  std::array<Real, 2> XSampling = {-1, 1};
  std::array<Real, 2> YSampling = {-1, 1};

  bool operator==(const SurfaceViewEntries&) const = default;
};

struct SurfaceGridView {
  int N = 0;
  Real XMin = 0, XMax = 1;
  Real YMin = 0, YMax = 1;
  Real ZMin = 0, ZMax = 1;
  Real ColorMin = 0, ColorMax = 1;
  const Real* Heights = nullptr;  // (n + 1)² values, node (i, j) at i (n + 1) + j
  const Real* Colors = nullptr;

  Real Height(int i, int j) const { return Heights[i * (N + 1) + j]; }
  Real Color(int i, int j) const { return Colors[i * (N + 1) + j]; }
};

// None unless both counts are equal and within 1..100, the x, y and z limits finite and increasing, the
// colour range finite and both arrays long enough for their nodes. The view points into the curve.
std::optional<SurfaceGridView> ReadSurfaceGrid(const PlotRec& surface);

// The first curve of a 3-D plot, or none.
const PlotRec* SurfaceCurveOf(const MPRRec& plot);
PlotRec* SurfaceCurveOf(MPRRec& plot);
bool IsSurfacePlot(const MPRRec& plot);

// The view entries of the header, or the starting ones when the header is too short.
SurfaceViewEntries ReadSurfaceView(const PlotRec& surface);
void WriteSurfaceView(PlotRec& surface, const SurfaceViewEntries& view);
bool SurfaceLegendShown(const PlotRec& surface);
void SetSurfaceLegend(PlotRec& surface, bool shown);

// The plane positions of the 3-D panel, from -500 to 500, and the data values they stand for.
inline constexpr int kPlanePositionMax = 500;

enum class SurfaceAxis { X, Y, Z };

// The value of the data at a plane position, as the user reads it: 10 to the power on a logarithmic axis.
Real PlaneValue(const SurfaceGridView& grid, SurfaceAxis axis, bool log, int position);
// The position that shows `value`, typed by the user: its logarithm on a logarithmic axis.
int PlanePositionOf(const SurfaceGridView& grid, SurfaceAxis axis, bool log, Real value);
// The data range of an axis, in the header's terms.
std::pair<Real, Real> SurfaceAxisRange(const SurfaceGridView& grid, SurfaceAxis axis);

// "at x=.. and y=..,   z=.." for the surface point above the crossing of the x and y planes, with the colour
// variable when another colours the surface. None when the crossing lies off the grid.
std::optional<std::string> SurfaceReadout(const PlotRec& surface, const SurfaceGridView& grid, int x_position,
                                          int y_position);

// What the limits dialog of a grid plane or of the surface's cut shows for a sampling range, in data units,
// and the sampling range that a typed pair of limits gives.
std::pair<Real, Real> SamplingToLimits(Real lo, Real hi, Real sampling_min, Real sampling_max);
std::pair<Real, Real> LimitsToSampling(Real lo, Real hi, Real shown_min, Real shown_max);

}  // namespace zor
