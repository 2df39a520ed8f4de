#include "engine/solver/functions/bessel.h"

#include <cmath>
#include <exception>
#include <limits>
#include <numbers>
#include <string_view>
#include <utility>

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

// The expansion needs an order well below the root of x. Higher orders below x are reached by the
// recurrence, which is stable there.
Real Oscillating(Kernel kernel, Real order, Real x) {
  if (x <= kAsymptoticArgument || order * order < x) return Evaluate(kernel, order, x);
  if (order > x) return CannotEvaluate(order, x);
  Real reached = order - std::floor(order) + 1;
  Real below = Evaluate(kernel, reached - 1, x);
  Real value = Evaluate(kernel, reached, x);
  for (; reached + 0.5L < order; ++reached) below = std::exchange(value, 2 * reached / x * value - below);
  return value;
}

Real J(Real order, Real x) { return Oscillating(std::cyl_bessel_jl, order, x); }
Real Y(Real order, Real x) { return Oscillating(std::cyl_neumannl, order, x); }
Real I(Real order, Real x) {
  return x > kLargestArgument ? CheckedExp(x) : Evaluate(std::cyl_bessel_il, order, x);
}
Real K(Real order, Real x) { return x > kLargestArgument ? 0 : Evaluate(std::cyl_bessel_kl, order, x); }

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
  if (x <= 0 || std::abs(order) > kLargestArgument) CannotEvaluate(std::abs(order), x);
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
