/*
 * Solves linear least-squares problems by Householder reflections and builds a damped fit for
 * nonlinear models on top. FitNonlinear asks Problem for residuals and a numeric Jacobian, hands
 * each step to SolveLeastSquares as a linear problem, and keeps a step only when the sum of
 * squares does not grow. After the loop it polishes converged parameters and solves once more for
 * the standard errors, with the Jacobian taken anew at the final parameters.
 */
#include "engine/analysis/fits/least_squares.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace zor {
namespace {

// A column whose remainder is this much smaller than it was is explained by those before it.
constexpr Real kDependence = 1E-15L;

Real SumOfSquares(std::span<const Real> v) {
  return std::accumulate(v.begin(), v.end(), Real{0}, [](Real sum, Real x) { return sum + x * x; });
}

}  // namespace

std::optional<LinearSolution> SolveLeastSquares(ColumnMatrix a, std::vector<Real> b, int* dependent) {
  const size_t m = a.Rows();
  const size_t n = a.Cols();
  if (m < n || n == 0) return std::nullopt;
  std::vector<Real> diagonal(n);
  for (size_t k = 0; k < n; ++k) {
    std::vector<Real>& column = a.Columns[k];
    // The reflections so far have kept the column's length, so this is still the length it came in
    // with. The part from row k on is what the earlier columns leave unexplained.
    const Real original = std::sqrt(SumOfSquares(column));
    const Real norm = std::sqrt(SumOfSquares(std::span(column).subspan(k)));
    if (!(norm > kDependence * original) || !std::isfinite(norm)) {
      if (dependent) *dependent = static_cast<int>(k);
      return std::nullopt;
    }
    // The reflection I - v v' / (norm |v_k|) turns the column below k into (-sign * norm, 0, ...).
    const Real alpha = column[k] > 0 ? -norm : norm;
    column[k] -= alpha;
    const Real scale = -alpha * column[k];  // v'v / 2
    const auto reflect = [&](std::vector<Real>& target) {
      Real dot = 0;
      for (size_t i = k; i < m; ++i) dot += column[i] * target[i];
      const Real factor = dot / scale;
      for (size_t i = k; i < m; ++i) target[i] -= factor * column[i];
    };
    for (size_t j = k + 1; j < n; ++j) reflect(a.Columns[j]);
    reflect(b);
    // Column k now holds v from row k down, so R's diagonal needs a place of its own.
    diagonal[k] = alpha;
  }

  LinearSolution solution;
  solution.X.assign(n, 0);
  for (size_t k = n; k-- > 0;) {
    Real sum = b[k];
    for (size_t j = k + 1; j < n; ++j) sum -= a.Columns[j][k] * solution.X[j];
    solution.X[k] = sum / diagonal[k];
  }
  // Reflections keep lengths, so the entries of b from row n on hold the part that no X can
  // remove. With m equal to n there are none and the sum is 0.
  solution.ResidualSquares = SumOfSquares(std::span(b).subspan(n));

  // R^-1 by rows, from the upper triangle kept above the diagonal of `a`.
  const auto r = [&](size_t i, size_t j) { return i == j ? diagonal[i] : a.Columns[j][i]; };
  std::vector<std::vector<Real>> inverse(n, std::vector<Real>(n, 0));
  for (size_t j = 0; j < n; ++j) {
    inverse[j][j] = 1 / r(j, j);
    for (size_t i = j; i-- > 0;) {
      Real sum = 0;
      for (size_t k = i + 1; k <= j; ++k) sum += r(i, k) * inverse[k][j];
      inverse[i][j] = -sum / r(i, i);
    }
  }
  solution.InverseDiagonal.resize(n);
  // The inverse of A'A is R^-1 times its transpose, so its diagonal holds the sum of squares of
  // each row of R^-1.
  for (size_t i = 0; i < n; ++i) solution.InverseDiagonal[i] = SumOfSquares(inverse[i]);
  solution.InverseR = std::move(inverse);
  return solution;
}

namespace {

// Keeps a reference to the model and a view of y, so both must outlive it. Residuals overwrites
// fitted_ on each call but returns its own vector, which lets Jacobian hold two results at once.
class Problem {
 public:
  Problem(const FitModel& model, std::span<const Real> y) : model_(model), y_(y), fitted_(y.size()) {}

  // The residuals y - f at the parameters.
  std::optional<std::vector<Real>> Residuals(std::span<const Real> parameters) {
    if (!model_(parameters, fitted_)) return std::nullopt;
    std::vector<Real> residuals(y_.size());
    for (size_t i = 0; i < y_.size(); ++i) {
      residuals[i] = y_[i] - fitted_[i];
      if (!std::isfinite(residuals[i])) return std::nullopt;
    }
    return residuals;
  }

  // The Jacobian of the fitted values, by central differences.
  std::optional<ColumnMatrix> Jacobian(std::vector<Real> parameters) {
    ColumnMatrix jacobian;
    for (size_t j = 0; j < parameters.size(); ++j) {
      const Real original = parameters[j];
      // The step is relative, 2E-6 for a parameter of 2, with a floor of 1E-12 so that a zero
      // parameter still moves.
      const Real step = 1E-6L * std::max(std::abs(original), Real{1E-6L});
      parameters[j] = original + step;
      const std::optional<std::vector<Real>> above = Residuals(parameters);
      parameters[j] = original - step;
      const std::optional<std::vector<Real>> below = Residuals(parameters);
      parameters[j] = original;
      if (!above || !below) return std::nullopt;
      std::vector<Real> column(y_.size());
      // Residuals are y - f, so below minus above is f(above) - f(below), which gives the slope of
      // f.
      for (size_t i = 0; i < column.size(); ++i) column[i] = ((*below)[i] - (*above)[i]) / (2 * step);
      jacobian.Columns.push_back(std::move(column));
    }
    return jacobian;
  }

 private:
  const FitModel& model_;
  std::span<const Real> y_;
  std::vector<Real> fitted_;
};

}  // namespace

std::optional<NonlinearFit> FitNonlinear(const FitModel& model, std::span<const Real> y,
                                         std::vector<Real> start, const NonlinearOptions& options) {
  const size_t n = y.size();
  const size_t p = start.size();
  if (n < p || p == 0) return std::nullopt;
  Problem problem(model, y);
  std::vector<Real> b = std::move(start);
  std::optional<std::vector<Real>> residuals = problem.Residuals(b);
  if (!residuals) return std::nullopt;
  Real squares = SumOfSquares(*residuals);
  Real lambda = 1E-3L;
  NonlinearFit fit;
  std::optional<ColumnMatrix> jacobian;
  // Reaching MaxIterations is no failure: the fit goes on to its standard errors, but without
  // Converged being set and so without polishing.
  while (fit.Iterations < options.MaxIterations) {
    jacobian = problem.Jacobian(b);
    if (!jacobian) return std::nullopt;
    ++fit.Iterations;
    // Marquardt's scaling: the damping of each parameter follows its column's size.
    std::vector<Real> scale(p);
    for (size_t j = 0; j < p; ++j) scale[j] = std::sqrt(SumOfSquares(jacobian->Columns[j]));
    bool improved = false;
    std::vector<Real> step;
    // A refused step raises lambda tenfold, which damps the next try more; an accepted one lowers
    // it tenfold, but not below 1E-12.
    for (int attempt = 0; attempt < 30 && !improved; ++attempt) {
      // min |J d - r|^2 + lambda |D d|^2, as one least-squares problem of n + p rows.
      ColumnMatrix augmented = *jacobian;
      for (size_t j = 0; j < p; ++j) {
        augmented.Columns[j].resize(n + p, 0);
        augmented.Columns[j][n + j] = std::sqrt(lambda) * scale[j];
      }
      std::vector<Real> right = *residuals;
      right.resize(n + p, 0);
      const std::optional<LinearSolution> solved = SolveLeastSquares(std::move(augmented), std::move(right));
      if (!solved) {
        lambda *= 10;
        continue;
      }
      std::vector<Real> trial = b;
      for (size_t j = 0; j < p; ++j) trial[j] += solved->X[j];
      const std::optional<std::vector<Real>> trial_residuals = problem.Residuals(trial);
      const Real trial_squares =
          trial_residuals ? SumOfSquares(*trial_residuals) : std::numeric_limits<Real>::infinity();
      if (trial_squares <= squares) {
        step = solved->X;
        b = std::move(trial);
        residuals = trial_residuals;
        squares = trial_squares;
        lambda = std::max(lambda / 10, Real{1E-12L});
        improved = true;
      } else {
        lambda *= 10;
      }
    }
    if (!improved) {
      fit.Converged = true;  // no step lowers the squares any more: this is the minimum
      break;
    }
    bool settled = true;
    // With a tolerance of 1E-4 a parameter of 2 has settled once its step is at most about 2E-4.
    // The added tolerance gives a parameter of 0 a limit of 1E-8 instead of 0.
    for (size_t j = 0; j < p; ++j)
      settled &= std::abs(step[j]) <= options.Tolerance * (std::abs(b[j]) + options.Tolerance);
    if (settled) {
      fit.Converged = true;
      break;
    }
  }
  // The tolerance says when the parameters have settled, not how exact they are: undamped Gauss-Newton
  // steps take them the rest of the way while the squares still fall.
  constexpr int kPolishingSteps = 5;
  for (int polish = 0; polish < kPolishingSteps && fit.Converged; ++polish) {
    jacobian = problem.Jacobian(b);
    const std::optional<LinearSolution> step =
        jacobian ? SolveLeastSquares(*jacobian, *residuals) : std::nullopt;
    if (!step) break;
    std::vector<Real> trial = b;
    for (size_t j = 0; j < p; ++j) trial[j] += step->X[j];
    const std::optional<std::vector<Real>> trial_residuals = problem.Residuals(trial);
    if (!trial_residuals || !(SumOfSquares(*trial_residuals) < squares)) break;
    b = std::move(trial);
    residuals = trial_residuals;
    squares = SumOfSquares(*residuals);
  }
  jacobian = problem.Jacobian(b);
  if (!jacobian) return std::nullopt;
  const std::optional<LinearSolution> at_minimum = SolveLeastSquares(*jacobian, *residuals);
  // A parameter with no effect gives a zero column, which ends the fit here even though the loop
  // took the point for a minimum.
  if (!at_minimum) return std::nullopt;
  fit.Parameters = b;
  fit.ResidualSquares = squares;
  // With as many points as parameters nothing is left to estimate the scatter, so the standard
  // errors come out as 0. Squares of 0.8 from 10 points and 2 parameters give 0.8 / 8 = 0.1.
  const Real variance = n > p ? squares / static_cast<Real>(n - p) : 0;
  for (const Real factor : at_minimum->InverseDiagonal)
    fit.StandardErrors.push_back(std::sqrt(variance * factor));
  return fit;
}

}  // namespace zor
