// Gridding of scattered data.
// Hardy, "Multiquadric equations of topography and other irregular surfaces", J. Geophys. Res. 76 (1971)
// 1905: z(p) = sum of w_i sqrt(c + |p - p_i|^2), the weights solved so that the surface passes through every
// point.

#include "engine/plotsetup/gridding.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>

#include "engine/core/errors.h"

namespace zor {
namespace {

constexpr double kZeroPivot = 1e-20;
constexpr int kProgressEvery = 11;  // rows between updates of the bar, which also let the windows run

bool Report(const GriddingJob& job, int percent) {
  if (!job.Progress || job.Progress(std::clamp(percent, 0, 100))) return true;
  Fail(Msg::Cancelled);
  return false;
}

int RoundPercent(double share) { return static_cast<int>(std::lround(share)); }

// Linux hands out more than it has; a matrix beyond half of the memory would only page the machine to a halt.
bool MatrixFits(size_t n) {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return true;
  const long double bytes = static_cast<long double>(n) * static_cast<long double>(n) * sizeof(double);
  return bytes <= static_cast<long double>(pages) * static_cast<long double>(page_size) / 2;
}

double Multiquadric(double c, double squared_distance) { return std::sqrt(c + squared_distance); }

// Points at one place with different heights would make the system inconsistent; one point with their mean
// height and colour stands for them.
void MergeCoincidentPoints(ScatteredData& data) {
  std::map<std::pair<Real, Real>, std::vector<size_t>> places;
  for (size_t i = 0; i < data.Count(); ++i) places[{data.X[i], data.Y[i]}].push_back(i);
  if (places.size() == data.Count()) return;
  ScatteredData merged;
  const bool colored = !data.Color.empty();
  std::vector<bool> done(data.Count());
  for (size_t i = 0; i < data.Count(); ++i) {
    if (done[i]) continue;
    const std::vector<size_t>& same = places[{data.X[i], data.Y[i]}];
    Real z = 0;
    Real color = 0;
    for (const size_t p : same) {
      z += data.Z[p];
      if (colored) color += data.Color[p];
      done[p] = true;
    }
    merged.X.push_back(data.X[i]);
    merged.Y.push_back(data.Y[i]);
    merged.Z.push_back(z / same.size());
    if (colored) merged.Color.push_back(color / same.size());
  }
  data = std::move(merged);
}

// LU decomposition with implicit (scaled) partial pivoting (Press et al., Numerical Recipes, 2nd ed., 2.3),
// right-looking and in panels so that the updates run along contiguous rows that stay in the cache.
class DenseLU {
 public:
  // Left uninitialised: the caller fills every element, and the first touch of the pages is spread over the
  // fill, between its reports of progress, instead of one long pause.
  explicit DenseLU(size_t n) : n_(n), a_(new double[n * n]), pivot_(n) {}

  double& operator()(size_t i, size_t j) { return a_[i * n_ + j]; }

  bool Decompose(const GriddingJob& job) {
    std::vector<double> scale(n_);
    for (size_t i = 0; i < n_; ++i) {
      double largest = 0;
      for (size_t j = 0; j < n_; ++j) largest = std::max(largest, std::abs((*this)(i, j)));
      if (largest == 0) return Fail(Msg::Singularity), false;
      scale[i] = 1 / largest;
      if (i % kProgressEvery == 0 && !Report(job, RoundPercent(20.0 * (i + 1) / n_))) return false;
    }
    // In panels of columns: each row below a panel is updated once by the whole panel, while the panel's rows
    // stay in the cache, instead of once for every column.
    for (size_t panel = 0; panel < n_; panel += kPanel) {
      const size_t end = std::min(panel + kPanel, n_);
      for (size_t k = panel; k < end; ++k) {
        ChoosePivot(k, scale);
        const double* row_k = &a_[k * n_];
        for (size_t i = k + 1; i < n_; ++i) {
          double* row_i = &a_[i * n_];
          const double factor = row_i[k] / row_k[k];
          row_i[k] = factor;
          for (size_t j = k + 1; j < end; ++j) row_i[j] -= factor * row_k[j];
        }
        if (k % kProgressEvery == 0 && !Report(job, 20 + RoundPercent(70.0 * (k + 1) / n_))) return false;
      }
      // The panel's rows right of it, then everything below and right.
      for (size_t i = panel + 1; i < end; ++i) {
        double* row_i = &a_[i * n_];
        for (size_t p = panel; p < i; ++p) {
          const double factor = row_i[p];
          const double* row_p = &a_[p * n_];
          for (size_t j = end; j < n_; ++j) row_i[j] -= factor * row_p[j];
        }
      }
      for (size_t i = end; i < n_; ++i) {
        if (i % kRowsBetweenPolls == 0 && !Report(job, 20 + RoundPercent(70.0 * end / n_))) return false;
        double* row_i = &a_[i * n_];
        for (size_t p = panel; p < end; ++p) {
          const double factor = row_i[p];
          if (factor == 0) continue;
          const double* row_p = &a_[p * n_];
          for (size_t j = end; j < n_; ++j) row_i[j] -= factor * row_p[j];
        }
      }
    }
    return true;
  }

  void Solve(std::vector<double>& b) const {
    for (size_t k = 0; k < n_; ++k) std::swap(b[k], b[pivot_[k]]);
    for (size_t i = 0; i < n_; ++i) {
      const double* row = &a_[i * n_];
      double sum = b[i];
      for (size_t j = 0; j < i; ++j) sum -= row[j] * b[j];
      b[i] = sum;
    }
    for (size_t i = n_; i-- > 0;) {
      const double* row = &a_[i * n_];
      double sum = b[i];
      for (size_t j = i + 1; j < n_; ++j) sum -= row[j] * b[j];
      b[i] = sum / row[i];
    }
  }

 private:
  static constexpr size_t kPanel = 32;
  static constexpr size_t kRowsBetweenPolls = 256;  // so that Abort is answered within the second

  // Among rows k.., the one whose element in column k is largest against the row's largest, the last of equal
  // ones winning; a pivot of exactly 0 becomes a tiny one.
  void ChoosePivot(size_t k, std::vector<double>& scale) {
    size_t best = k;
    double best_size = -1;
    for (size_t i = k; i < n_; ++i) {
      const double size = scale[i] * std::abs((*this)(i, k));
      if (size >= best_size) {
        best_size = size;
        best = i;
      }
    }
    if (best != k) {
      std::swap_ranges(&a_[k * n_], &a_[(k + 1) * n_], &a_[best * n_]);
      std::swap(scale[k], scale[best]);
    }
    pivot_[k] = best;
    if ((*this)(k, k) == 0) (*this)(k, k) = kZeroPivot;
  }

  size_t n_;
  std::unique_ptr<double[]> a_;
  std::vector<size_t> pivot_;
};

// The colour of each point on 0..1 over the colour range; the middle when the range is empty.
std::vector<Real> NormalisedColors(const ScatteredData& data, const GriddingJob& job) {
  std::vector<Real> colors = data.Color;
  for (Real& color : colors)
    color = job.ColorMax > job.ColorMin ? (color - job.ColorMin) / (job.ColorMax - job.ColorMin) : 0.5L;
  return colors;
}

// Solves the 6 x 6 normal equations by Gauss-Jordan elimination with full pivoting, the last of equal
// candidates winning. False when a pivot is exactly 0.
bool GaussJordanSolve(std::array<std::array<Real, 6>, 6>& a, std::array<Real, 6>& b) {
  constexpr int n = 6;
  std::array<int, n> pivoted = {};
  for (int step = 0; step < n; ++step) {
    Real biggest = -1;
    int row = 0;
    int column = 0;
    for (int r = 0; r < n; ++r) {
      if (pivoted[r]) continue;
      for (int c = 0; c < n; ++c) {
        if (!pivoted[c] && std::abs(a[r][c]) >= biggest) {
          biggest = std::abs(a[r][c]);
          row = r;
          column = c;
        }
      }
    }
    pivoted[column] = 1;
    if (row != column) {
      std::swap(a[row], a[column]);
      std::swap(b[row], b[column]);
    }
    if (a[column][column] == 0) return false;
    const Real inverse = 1 / a[column][column];
    for (Real& value : a[column]) value *= inverse;
    b[column] *= inverse;
    for (int r = 0; r < n; ++r) {
      if (r == column) continue;
      const Real factor = a[r][column];
      a[r][column] = 0;
      for (int c = 0; c < n; ++c) a[r][c] -= a[column][c] * factor;
      b[r] -= b[column] * factor;
    }
  }
  // Each pivot stood on the diagonal, so the right-hand side now holds the unknowns in their own order.
  return true;
}

// 1, x, y, x², y², x·y
std::array<Real, 6> QuadraticTerms(Real x, Real y) { return {1, x, y, x * x, y * y, x * y}; }

}  // namespace

int GridSizeOf(int position, int maximum) { return position * 50 / std::max(maximum, 1) + 50; }

bool ThinScatteredPoints(ScatteredData& data, const GridRect& rect, int r) {
  const int cells = std::min(r, kMaxGridSize);
  if (static_cast<long>(data.Count()) < static_cast<long>(cells) * cells - 6) return true;
  std::vector<long> taken(static_cast<size_t>(cells) * static_cast<size_t>(cells), -1);
  const auto cell = [&](Real value, Real low, Real high) {
    return static_cast<long>(std::trunc((value - low) / (high - low) * cells)) + 1;
  };
  for (size_t i = 0; i < data.Count(); ++i) {
    const long cx = cell(data.X[i], rect.XMin, rect.XMax);
    const long cy = cell(data.Y[i], rect.YMin, rect.YMax);
    if (cx < 1 || cx > cells || cy < 1 || cy > cells) continue;
    long& slot = taken[static_cast<size_t>((cx - 1) * cells + (cy - 1))];
    if (slot < 0) slot = static_cast<long>(i);
  }
  ScatteredData kept;
  const bool colored = !data.Color.empty();
  for (const long i : taken) {
    if (i < 0) continue;
    const size_t at = static_cast<size_t>(i);
    kept.X.push_back(data.X[at]);
    kept.Y.push_back(data.Y[at]);
    kept.Z.push_back(data.Z[at]);
    if (colored) kept.Color.push_back(data.Color[at]);
  }
  if (kept.Count() < kFewestContourPoints) return Fail(Msg::NotEnoughContourData), false;
  data = std::move(kept);
  return true;
}

std::optional<GriddedData> GridByRadialBasis(ScatteredData data, const GriddingJob& job) {
  ClearError();
  MergeCoincidentPoints(data);
  const size_t n = data.Count();
  if (n == 0) return Fail(Msg::NotEnoughContourData), std::nullopt;
  if (!MatrixFits(n)) return Fail(Msg::NotEnoughMemoryForProcess), std::nullopt;
  const double dx = static_cast<double>(job.Rect.XMax - job.Rect.XMin);
  const double dy = static_cast<double>(job.Rect.YMax - job.Rect.YMin);
  std::vector<double> u(n);
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) {
    u[i] = static_cast<double>((data.X[i] - job.Rect.XMin) / dx);
    v[i] = static_cast<double>((data.Y[i] - job.Rect.YMin) / dy);
  }
  const double c = static_cast<double>(job.Smoothing);
  DenseLU lu(n);
  std::vector<double> weights(n);
  for (size_t i = 0; i < n; ++i) {
    if (i % 256 == 0 && !Report(job, 0)) return std::nullopt;
    for (size_t j = i; j < n; ++j) {
      const double du = u[i] - u[j];
      const double dv = v[i] - v[j];
      lu(i, j) = lu(j, i) = Multiquadric(c, du * du + dv * dv);
    }
    weights[i] = static_cast<double>(data.Z[i]);
  }
  const bool colored = !data.Color.empty();
  std::vector<double> color_weights;
  if (colored) {
    for (const Real color : NormalisedColors(data, job)) color_weights.push_back(static_cast<double>(color));
  }
  if (!lu.Decompose(job)) return std::nullopt;
  if (!Report(job, 90)) return std::nullopt;
  lu.Solve(weights);
  if (colored) lu.Solve(color_weights);

  GriddedData grid{ValueGrid(job.R), colored ? ValueGrid(job.R) : ValueGrid()};
  const int r = job.R;
  for (int j = 0; j <= r; ++j) {
    if (!Report(job, 95 + RoundPercent(5.0 * j / r))) return std::nullopt;
    const double x = static_cast<double>(j) / r;
    for (int k = 0; k <= r; ++k) {
      const double y = static_cast<double>(k) / r;
      double z = 0;
      double color = 0;
      for (size_t i = 0; i < n; ++i) {
        const double basis = Multiquadric(c, (u[i] - x) * (u[i] - x) + (v[i] - y) * (v[i] - y));
        z += weights[i] * basis;
        if (colored) color += color_weights[i] * basis;
      }
      grid.Z.At(j, k) = z;
      if (colored) grid.Color.At(j, k) = color;
    }
  }
  return grid;
}

std::optional<GriddedData> GridByLocalQuadratic(const ScatteredData& data, const GriddingJob& job) {
  ClearError();
  const int r = job.R;
  struct Kept {
    Real U, V, Z, Color;
  };
  std::vector<Kept> kept;
  const bool colored = !data.Color.empty();
  const std::vector<Real> colors = colored ? NormalisedColors(data, job) : std::vector<Real>();
  for (size_t i = 0; i < data.Count(); ++i) {
    const Real u = (data.X[i] - job.Rect.XMin) / (job.Rect.XMax - job.Rect.XMin);
    const Real v = (data.Y[i] - job.Rect.YMin) / (job.Rect.YMax - job.Rect.YMin);
    if (u >= 0 && u <= 1 && v >= 0 && v <= 1) kept.push_back({u, v, data.Z[i], colored ? colors[i] : 0});
  }
  // Six terms need six points; with fewer the fit is singular whatever rounding makes of it.
  if (kept.size() < 6) return Fail(Msg::PlotSingularity), std::nullopt;
  const size_t m = std::min<size_t>(std::max(25, r * 3 / 2), kept.size());

  GriddedData grid{ValueGrid(r), colored ? ValueGrid(r) : ValueGrid()};
  std::vector<std::pair<Real, size_t>> nearest(kept.size());
  for (int j = 0; j <= r; ++j) {
    if (!Report(job, RoundPercent(100.0 * j / r))) return std::nullopt;
    const Real x = static_cast<Real>(j) / r;
    for (int k = 0; k <= r; ++k) {
      const Real y = static_cast<Real>(k) / r;
      for (size_t p = 0; p < kept.size(); ++p) {
        const Real du = x - kept[p].U;
        const Real dv = y - kept[p].V;
        nearest[p] = {du * du + dv * dv + 1, p};
      }
      std::partial_sort(nearest.begin(), nearest.begin() + static_cast<long>(m), nearest.end());
      std::array<std::array<Real, 6>, 6> normal = {};
      std::array<Real, 6> rhs = {};
      std::array<Real, 6> color_rhs = {};
      for (size_t q = 0; q < m; ++q) {
        const Kept& point = kept[nearest[q].second];
        const Real weight = 1 / nearest[q].first;
        const std::array<Real, 6> terms = QuadraticTerms(point.U, point.V);
        for (size_t a = 0; a < 6; ++a) {
          for (size_t b = 0; b < 6; ++b) normal[a][b] += terms[a] * terms[b] * weight;
          rhs[a] += point.Z * terms[a] * weight;
          color_rhs[a] += point.Color * terms[a] * weight;
        }
      }
      const auto evaluate = [&](std::array<Real, 6> b) -> std::optional<Real> {
        std::array<std::array<Real, 6>, 6> a = normal;
        if (!GaussJordanSolve(a, b)) return std::nullopt;
        const std::array<Real, 6> terms = QuadraticTerms(x, y);
        return std::inner_product(terms.begin(), terms.end(), b.begin(), Real{0});
      };
      const std::optional<Real> z = evaluate(rhs);
      if (!z) return Fail(Msg::PlotSingularity), std::nullopt;
      grid.Z.At(j, k) = *z;
      if (colored) {
        const std::optional<Real> color = evaluate(color_rhs);
        if (!color) return Fail(Msg::PlotSingularity), std::nullopt;
        grid.Color.At(j, k) = *color;
      }
    }
  }
  return grid;
}

}  // namespace zor
