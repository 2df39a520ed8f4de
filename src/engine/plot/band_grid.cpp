/*
 * Checks the header of a colour-band curve's arrays and returns a view of the grid behind it. Each
 * count and length is tested before anything that depends on it is read.
 */
#include "engine/plot/band_grid.h"

#include <cmath>

namespace zor {

std::optional<BandGridView> ReadBandGrid(const PlotRec& bands) {
  const std::vector<Real>& xs = bands.X.Values;
  const std::vector<Real>& ys = bands.Y.Values;
  if (xs.size() < 4 || ys.size() < kBandHeaderLength) return std::nullopt;
  const Real q = xs[0];
  // Written with a negation so that NaN fails too; only then is the cast to int defined.
  if (!(q >= 1 && q <= kMostGridCells) || q != std::trunc(q) || ys[0] != q) return std::nullopt;
  BandGridView view;
  view.Q = static_cast<int>(q);
  const size_t nodes = static_cast<size_t>(view.Q + 1) * static_cast<size_t>(view.Q + 1);
  if (xs.size() < nodes + 3) return std::nullopt;
  view.X0 = xs[1];
  view.X1 = xs[2];
  view.Y0 = ys[1];
  view.Y1 = ys[2];
  if (!std::isfinite(view.X0) || !std::isfinite(view.X1) || !(view.X1 > view.X0)) return std::nullopt;
  if (!std::isfinite(view.Y0) || !std::isfinite(view.Y1) || !(view.Y1 > view.Y0)) return std::nullopt;
  view.LevelLow = ys[3];
  view.LevelHigh = ys[4];
  view.LevelStep = ys[5];
  // Points into the curve's x array, so the view must not outlive it or a change of its size.
  view.Z = xs.data() + 3;
  return view;
}

}  // namespace zor
