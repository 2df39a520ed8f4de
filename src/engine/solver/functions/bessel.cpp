#include "engine/solver/functions/bessel.h"

#include <cmath>
#include <exception>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/core/number_format.h"
#include "engine/core/sentinels.h"

namespace zor {
namespace {

using Kernel = Real (*)(Real order, Real x);

// Beyond this K is 0 and I overflows, and the continued fractions would need as many terms.
constexpr Real kLargestArgument = 10000;

// Beyond this the library takes the large-argument expansion of J and Y, whatever the order.
constexpr Real kAsymptoticArgument = 1000;

// As the published fractional-order algorithm has it for its continued fractions.
constexpr int kMostIterations = 10000;
constexpr Real kTiny = 1E-30L;  // keeps a continued fraction from dividing by zero

// Steps of a recurrence, so that one call cannot hold the program for long: about a tenth of a second.
constexpr Real kLongestRecurrence = 1E7L;

Real CannotEvaluate(Real order, Real x) {
  Fail(Msg::CannotEvaluateWithArguments, "Bessel", FormatNumber(x) + ", " + FormatNumber(order));
  return kFailedValue;
}

// For x >= 0 and order >= 0. The library throws where it does not converge.
Real Evaluate(Kernel kernel, Real order, Real x) {
  try {
    return kernel(order, x);
  } catch (const std::exception&) {
    return CannotEvaluate(order, x);
  }
}

// Whether J (or I) of this order is below the smallest number there is, and so Y (or K), about 1/(pi order)
// (or 1/(2 order)) over it, above the largest. J and I are at most (x/2)^order / Gamma(order + 1), times
// exp(x^2 / (4 (order + 1))) for I: Abramowitz and Stegun 9.1.62, and the series 9.6.10 summed against
// that of the exponential. The library must not be asked there: it counts such orders in an int.
bool Vanishes(Real order, Real x, bool modified) {
  static const Real kLogOfSmallest = std::log(std::numeric_limits<Real>::denorm_min());
  if (order <= x) return false;
  const Real growth = modified ? x * x / (4 * (order + 1)) : 0;
  return order * std::log(x / 2) - std::lgamma(order + 1) + growth < kLogOfSmallest;
}

struct Neighbours {
  Real Below = 0;  // of the order below
  Real Value = 0;
};

// C(n + 1) = 2n/x C(n) - C(n - 1) upwards from the fraction of the order, where the library's expansion holds
// at any large x. For Y it is stable at every order; for J only below x. It stops at the first value that
// overflows, which it gives.
std::optional<Neighbours> Upward(Kernel kernel, Real order, Real x) {
  Real reached = order - std::floor(order) + 1;
  if (order - reached > kLongestRecurrence) return std::nullopt;
  Neighbours at{Evaluate(kernel, reached - 1, x), Evaluate(kernel, reached, x)};
  for (; reached + 0.5L < order && IsFinite(at.Value); ++reached) {
    at = {at.Value, 2 * reached / x * at.Value - at.Below};
  }
  return at;
}

// J(order) / J(order - 1) = 1 / (b0 - 1 / (b1 - 1 / (b2 - ...))) with bk = 2 (order + k) / x, by Lentz's
// method. It converges in few terms where the order is at least x.
std::optional<Real> RatioOfJ(Real order, Real x) {
  Real fraction = 2 * order / x;
  Real c = fraction;
  Real d = 0;
  for (int k = 1; k <= kMostIterations; ++k) {
    const Real b = 2 * (order + k) / x;
    d = b - d;
    d = 1 / (d == 0 ? kTiny : d);
    c = b - 1 / c;
    if (c == 0) c = kTiny;
    fraction *= c * d;
    if (std::abs(c * d - 1) < std::numeric_limits<Real>::epsilon()) return 1 / fraction;
  }
  return std::nullopt;
}

// Above the turning point J is the solution that every recurrence upwards loses. Its ratio comes from the
// continued fraction and its scale from the Wronskian J(v) Y(v - 1) - J(v - 1) Y(v) = 2 / (pi x),
// Abramowitz and Stegun 9.1.16, with Y by the recurrence.
Real RecessiveJ(Real order, Real x) {
  const std::optional<Real> ratio = RatioOfJ(order, x);
  const std::optional<Neighbours> y = Upward(std::cyl_neumannl, order, x);
  if (!ratio || !y) return CannotEvaluate(order, x);
  // Where Y overflows, J is 0.
  return 2 * std::numbers::inv_pi_v<Real> / x * *ratio / (*ratio * y->Below - y->Value);
}

// The library's expansion needs an order well below the root of x.
bool ExpansionHolds(Real order, Real x) { return x <= kAsymptoticArgument || order * order < x; }

Real J(Real order, Real x) {
  if (Vanishes(order, x, false)) return 0;
  if (ExpansionHolds(order, x)) return Evaluate(std::cyl_bessel_jl, order, x);
  if (order >= x) return RecessiveJ(order, x);
  const std::optional<Neighbours> j = Upward(std::cyl_bessel_jl, order, x);
  return j ? j->Value : CannotEvaluate(order, x);
}

// Y of an order above x is negative, and the library gives NaN where it overflows.
Real Y(Real order, Real x) {
  constexpr Real kOverflow = -std::numeric_limits<Real>::infinity();
  if (Vanishes(order, x, false)) return kOverflow;
  if (ExpansionHolds(order, x)) {
    const Real y = Evaluate(std::cyl_neumannl, order, x);
    return std::isnan(y) && order > x ? kOverflow : y;
  }
  const std::optional<Neighbours> y = Upward(std::cyl_neumannl, order, x);
  return y ? y->Value : CannotEvaluate(order, x);
}

Real I(Real order, Real x) {
  if (x > kLargestArgument) return CheckedExp(x);
  return Vanishes(order, x, true) ? 0 : Evaluate(std::cyl_bessel_il, order, x);
}

Real K(Real order, Real x) {
  if (x > kLargestArgument) return 0;
  return Vanishes(order, x, true) ? std::numeric_limits<Real>::infinity()
                                  : Evaluate(std::cyl_bessel_kl, order, x);
}

struct FixedOrder {
  std::string_view Name;
  int HelpTopic;
  Kernel Function;
  int Order;
  Real Lowest;  // of the domain; 0 itself is excluded
};

// In the order of BesselCode.
constexpr FixedOrder kFixedOrders[] = {
    {"Bessel_I0", 92, I, 0, -3.75L}, {"Bessel_I1", 93, I, 1, -3.75L}, {"Bessel_J0", 94, J, 0, -3},
    {"Bessel_J1", 95, J, 1, -3},     {"Bessel_K0", 96, K, 0, 0},      {"Bessel_K1", 97, K, 1, 0},
    {"Bessel_Y0", 98, Y, 0, 0},      {"Bessel_Y1", 99, Y, 1, 0},
};

bool InDomain(Real order, Real x) {
  if (x <= 0) CannotEvaluate(std::abs(order), x);
  return !Failed();
}

// cos(order pi) and sin(order pi), exact for a whole order, where the other solution must drop out.
Rectangular Reflection(Real order) {
  if (order == std::trunc(order)) return {std::fmod(order, 2) == 0 ? 1.0L : -1.0L, 0};
  return PolarToRect(1, order * std::numbers::pi_v<Real>);
}

}  // namespace

Real FixedOrderBessel(BesselCode code, Real x) {
  if (code < BesselCode::I0 || code > BesselCode::Y1) {
    Fail(Msg::SyntaxErrorWithHints);
    return kFailedValue;
  }
  // Y0 is complex there.
  if (code == BesselCode::Y0 && x >= -3 && x < 0) return std::numeric_limits<Real>::quiet_NaN();

  const FixedOrder& bessel = kFixedOrders[static_cast<int>(code) - 1];
  if (x < bessel.Lowest || (x == 0 && bessel.Lowest == 0)) {
    FailWithHelp(bessel.HelpTopic, Msg::ArgumentOutOfRange, bessel.Name);
    return kFailedValue;
  }
  const Real value = bessel.Function(bessel.Order, std::abs(x));
  return x < 0 && bessel.Order == 1 ? -value : value;
}

// Negative orders: Abramowitz and Stegun, formulas 9.1.2, 9.6.2 and 9.6.6.

Real BesselJ(Real order, Real x) {
  if (order == 0) return FixedOrderBessel(BesselCode::J0, x);
  if (!InDomain(order, x)) return kFailedValue;
  if (order > 0) return J(order, x);
  const Rectangular turn = Reflection(-order);
  return turn.Re * J(-order, x) - (turn.Im == 0 ? 0 : turn.Im * Y(-order, x));
}

Real BesselY(Real order, Real x) {
  if (order == 0) return FixedOrderBessel(BesselCode::Y0, x);
  if (!InDomain(order, x)) return kFailedValue;
  if (order > 0) return Y(order, x);
  const Rectangular turn = Reflection(-order);
  return turn.Im * J(-order, x) + turn.Re * Y(-order, x);
}

Real BesselI(Real order, Real x) {
  if (order == 0) return FixedOrderBessel(BesselCode::I0, x);
  if (!InDomain(order, x)) return kFailedValue;
  const Real sine = order > 0 ? 0 : Reflection(-order).Im;
  return I(std::abs(order), x) + (sine == 0 ? 0 : 2 * std::numbers::inv_pi_v<Real> * sine * K(-order, x));
}

Real BesselK(Real order, Real x) {
  if (order == 0) return FixedOrderBessel(BesselCode::K0, x);
  return InDomain(order, x) ? K(std::abs(order), x) : kFailedValue;
}

}  // namespace zor
