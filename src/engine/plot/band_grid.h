#pragma once

// The grid that a colour-band curve holds behind a header in its value arrays. The x array: the number of
// cells Q, the first and last grid x, then z of node (i, j) at 3 + i (Q + 1) + j. The y array: the number
// of cells R, the first and last grid y, the lowest and highest level and the level step, then the settings
// of its painting. Documents carry the arrays as they are, so a header is read only after it is checked.

#include <optional>

#include "engine/plot/plot.h"

namespace zor {

inline constexpr int kMostGridCells = 100;
inline constexpr size_t kBandHeaderLength = 16;  // of the y array: up to the last painting setting

struct BandGridView {
  int Q = 0;  // cells along x, as many as along y
  Real X0 = 0;
  Real X1 = 1;
  Real Y0 = 0;
  Real Y1 = 1;
  Real LevelLow = 0;
  Real LevelHigh = 1;
  Real LevelStep = 0.1;
  const Real* Z = nullptr;  // (Q + 1)² values

  Real At(int i, int j) const { return Z[i * (Q + 1) + j]; }
  Real XOf(int i) const { return X0 + i * (X1 - X0) / Q; }
  Real YOf(int j) const { return Y0 + j * (Y1 - Y0) / Q; }
};

// None unless the counts along x and y are equal and within 1..100, the limits finite and increasing and
// the arrays long enough for them. The view points into the curve.
std::optional<BandGridView> ReadBandGrid(const PlotRec& bands);

}  // namespace zor
