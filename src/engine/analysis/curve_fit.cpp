#include "engine/analysis/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "engine/core/errors.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kHighestOrder = 8;

// A polynomial that is this much smaller at the points than the one before it vanishes there.
constexpr Real kVanishing = 1E-28L;

using Vector = std::vector<Real>;

Real Dot(const Vector& a, const Vector& b) {
  return std::inner_product(a.begin(), a.end(), b.begin(), Real{0});
}

void AddMultiple(Vector& sum, Real factor, const Vector& term) {
  for (size_t at = 0; at < sum.size(); ++at) sum[at] += factor * term[at];
}

struct Polynomial {
  Vector Values;  // at the points
  Vector Coefficients;

  void Add(Real factor, const Polynomial& other) {
    AddMultiple(Values, factor, other.Values);
    AddMultiple(Coefficients, factor, other.Coefficients);
  }
};

// Polynomials of rising degree that are orthogonal over the points, which spares the fit the ill-conditioned
// normal equations (Forsythe, J. SIAM 5 (1957) 74). There are fewer when too few of the points differ.
std::vector<Polynomial> OrthogonalBasis(std::span<const Real> x, size_t terms) {
  std::vector<Polynomial> basis = {{Vector(x.size(), 1), Vector(terms)}};
  basis[0].Coefficients[0] = 1;
  while (basis.size() < terms) {
    Polynomial next = basis.back();
    for (size_t point = 0; point < x.size(); ++point) next.Values[point] *= x[point];
    std::rotate(next.Coefficients.rbegin(), next.Coefficients.rbegin() + 1, next.Coefficients.rend());

    const Real size_before = Dot(next.Values, next.Values);
    for (int sweep = 0; sweep < 2; ++sweep) {  // the second removes what rounding left of the first
      for (const Polynomial& earlier : basis)
        next.Add(-Dot(next.Values, earlier.Values) / Dot(earlier.Values, earlier.Values), earlier);
    }
    if (!(Dot(next.Values, next.Values) > kVanishing * size_before)) break;
    basis.push_back(std::move(next));
  }
  return basis;
}

Vector FitResults(const std::vector<Polynomial>& basis, const Vector& y) {
  const auto points = static_cast<Real>(y.size());
  Vector results(basis.size());
  Vector variance_factors(basis.size());
  Vector residuals = y;
  Real spread = 0;  // of y about its mean
  for (const Polynomial& term : basis) {
    const Real norm = Dot(term.Values, term.Values);
    const Real weight = Dot(residuals, term.Values) / norm;
    AddMultiple(results, weight, term.Coefficients);
    AddMultiple(residuals, -weight, term.Values);
    for (size_t power = 0; power < basis.size(); ++power)
      variance_factors[power] += term.Coefficients[power] * term.Coefficients[power] / norm;
    if (&term == &basis.front()) spread = Dot(residuals, residuals);
  }

  const Real squares = Dot(residuals, residuals);
  const Real variance = y.size() > basis.size() ? squares / (y.size() - basis.size()) : 0;
  results.push_back(std::sqrt(squares / points));
  results.push_back(std::accumulate(residuals.begin(), residuals.end(), Real{0}) / points);
  results.push_back(spread > 0 ? 1 - squares / spread : 1);
  for (const Real factor : variance_factors) results.push_back(std::sqrt(variance * factor));
  return results;
}

// 0 for a name that is no fit.
int OrderOf(std::string_view fit_type) {
  if (EqualsNoCase(fit_type, "LINEAR")) return 1;
  const int order = fit_type.size() == 5 && StartsWithNoCase(fit_type, "POLY") ? fit_type.back() - '0' : 0;
  return order >= 1 && order <= kHighestOrder ? order : 0;
}

}  // namespace

void CallCurveFit1D(std::string_view fit_type, std::span<const Real> inputs, std::span<Real> outputs) {
  if (inputs.size() % 2 != 0) return void(Fail(Msg::FitNeedsPairs));
  const int order = OrderOf(Trim(fit_type));
  if (order == 0) return void(Fail(Msg::UnknownFitType, fit_type));

  const size_t points = inputs.size() / 2;
  const size_t terms = order + 1;
  const std::vector<Polynomial> basis = OrthogonalBasis(inputs.first(points), terms);
  if (basis.size() < terms) return void(Fail(Msg::TooFewPointsForFit));

  const Vector results = FitResults(basis, Vector(inputs.begin() + points, inputs.end()));
  std::copy_n(results.begin(), std::min(results.size(), outputs.size()), outputs.begin());
}

}  // namespace zor
