#pragma once

// Scattered x-y-z points onto the regular grid from which contour lines, colour bands and surfaces are drawn.
// Two methods: Hardy's multiquadric interpolation through every point, and a weighted least-squares
// quadratic around each node fitted to its nearest points.

#include <functional>
#include <optional>
#include <vector>

#include "engine/platform/real.h"

namespace zor {

inline constexpr int kMinGridSize = 50;
inline constexpr int kMaxGridSize = 100;
inline constexpr int kFewestContourPoints = 20;

struct ScatteredData {
  std::vector<Real> X;
  std::vector<Real> Y;
  std::vector<Real> Z;
  std::vector<Real> Color;  // empty, or one for each point: what colours a surface

  size_t Count() const { return X.size(); }
};

struct GridRect {
  Real XMin = 0;
  Real XMax = 1;
  Real YMin = 0;
  Real YMax = 1;
};

// (R + 1) x (R + 1) values; node (j, k) lies at x = xmin + j/R (xmax - xmin), y = ymin + k/R (ymax - ymin).
struct ValueGrid {
  int R = 0;
  std::vector<Real> Values;

  ValueGrid() = default;
  explicit ValueGrid(int r) : R(r), Values(static_cast<size_t>(r + 1) * static_cast<size_t>(r + 1)) {}
  Real& At(int j, int k) { return Values[static_cast<size_t>(j) * static_cast<size_t>(R + 1) + k]; }
  Real At(int j, int k) const { return Values[static_cast<size_t>(j) * static_cast<size_t>(R + 1) + k]; }
};

struct GriddedData {
  ValueGrid Z;
  ValueGrid Color;  // only when the data have colours, normalised to 0..1 over ColorMin..ColorMax
};

struct GriddingJob {
  GridRect Rect;
  int R = kMinGridSize;
  Real Smoothing = 0;  // c of the multiquadric, 0 .. 0.1 in normalised coordinates
  Real ColorMin = 0;
  Real ColorMax = 0;
  // Given the per cent done; false stops the work, as Abort does. It is the place to poll for Esc.
  std::function<bool(int percent)> Progress;
};

// The grid size of the resolution track bar's position: 50 at 0, 100 at its maximum.
int GridSizeOf(int position, int maximum);

// Keeps at most one point in each of R x R cells, when there are about that many points or more. Fewer than
// 20 left gives message 433.
bool ThinScatteredPoints(ScatteredData& data, const GridRect& rect, int r);

// Nothing when the work failed (the message is pending) or was stopped (Msg::Cancelled).
std::optional<GriddedData> GridByRadialBasis(ScatteredData data, const GriddingJob& job);
std::optional<GriddedData> GridByLocalQuadratic(const ScatteredData& data, const GriddingJob& job);

}  // namespace zor
