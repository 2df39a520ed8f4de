#pragma once

// Least squares, linear by Householder QR (Golub 1965) and nonlinear by Levenberg-Marquardt (More 1978).

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/platform/real.h"

namespace zor {

// A matrix by columns: Columns[j][i] is row i of column j.
struct ColumnMatrix {
  std::vector<std::vector<Real>> Columns;

  size_t Rows() const { return Columns.empty() ? 0 : Columns.front().size(); }
  size_t Cols() const { return Columns.size(); }
};

struct LinearSolution {
  std::vector<Real> X;
  // The diagonal of (A'A)^-1, for the standard errors, and R^-T times a vector for what else they need.
  std::vector<Real> InverseDiagonal;
  std::vector<std::vector<Real>> InverseR;  // upper triangular, by rows
  Real ResidualSquares = 0;
};

// The x that makes |A x - b| least, for as many rows as columns or more. Nothing when the columns are
// dependent; `dependent` then tells the first one that the others already explain.
std::optional<LinearSolution> SolveLeastSquares(ColumnMatrix a, std::vector<Real> b,
                                                int* dependent = nullptr);

// The fitted values at every point for the parameters; false when the model cannot be evaluated there.
using FitModel = std::function<bool(std::span<const Real> parameters, std::span<Real> fitted)>;

struct NonlinearOptions {
  int MaxIterations = 100;
  Real Tolerance = 1E-4L;  // relative change of each parameter at which the fit has converged
};

struct NonlinearFit {
  std::vector<Real> Parameters;
  std::vector<Real> StandardErrors;  // from s^2 (J'J)^-1
  Real ResidualSquares = 0;
  int Iterations = 0;
  bool Converged = false;
};

// Levenberg-Marquardt with Marquardt's scaling of the damping and a central-difference Jacobian.
// Nothing when the model cannot be evaluated at the start or the Jacobian is singular there.
std::optional<NonlinearFit> FitNonlinear(const FitModel& model, std::span<const Real> y,
                                         std::vector<Real> start, const NonlinearOptions& options);

}  // namespace zor
