/*
 * Evaluates the pressure, volume, enthalpy and entropy of a vapour from one equation of state, and
 * its saturation pressure, liquid density and latent heat from fitted curves. MHPressure, MHdPdv
 * and MHVolume work through an Isotherm, which holds the coefficients for one temperature, while
 * the enthalpy and entropy take their departure from the ideal gas from a VolumeIntegral.
 * Saturation curves are handled as the natural logarithm of pressure, and a temperature is found
 * by searching along them. Nothing is kept between calls, and most failures come back as
 * not-a-number; MHSaturationTemperature also sets the error.
 */
#include "engine/properties/correlations/martin_hou/equation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/core/errors.h"
#include "engine/properties/framework/root_search.h"
#include "engine/properties/realfluids/series.h"

namespace zor {
namespace {

constexpr Real kBtuPerPsiaFt3 = 0.185053L;
constexpr Real kLn10 = 2.302585093L;
// The vapour-pressure curves of the records take their decimal logarithms with this shorter ln 10, and the
// records' check values are computed with it.
constexpr Real kLn10OfTheFits = 2.3025851L;
constexpr int kLastDecimalLogType = 8;
constexpr Real kNearestToCritical = 1e-6L;  // of 1 - T/Tc

// The exponential term is left out beyond these values of a v.
constexpr Real kPressureCutoff = 30;
// Between the cutoffs of 25 and 30 the pressure still has its exponential term and the slope does
// not. At 25 the factor 1/g is about 1.4e-11.
constexpr Real kSlopeCutoff = 25;
constexpr Real kEntropyCutoff = 18;

// The clamp keeps 1/(v - b) and the logarithm in MHEntropy finite when a trial volume falls to the
// covolume or below it.
Real FreeVolume(const MartinHouRecord& mh, Real v) { return std::clamp(v - mh.CoVolume, 1e-5L, 1e12L); }

Real Decay(const MartinHouRecord& mh, Real t) { return std::exp(-mh.ExpK * t / mh.CritTemperature); }

// A zero ExpAlpha counts as no exponential term, which also keeps VolumeIntegral from dividing by
// it.
bool HasExponential(const MartinHouRecord& mh, Real v, Real cutoff) {
  const Real exponent = mh.ExpAlpha * v;
  return exponent != 0 && std::abs(exponent) <= cutoff;
}

// The equation at one temperature, so that a search for the volume takes its exponential once.
class Isotherm {
 public:
  Isotherm(const MartinHouRecord& mh, Real t) : mh_(mh), rt_(mh.GasConst * t) {
    const Real decay = Decay(mh, t);
    std::transform(mh.Terms.begin(), mh.Terms.end(), x_.begin(),
                   [&](const MHTerm& term) { return term.A + term.B * t + term.C * decay; });
  }

  Real Pressure(Real v) const {
    const Real y = 1 / FreeVolume(mh_, v);
    // Nested form of RT/(v-b) + x0/(v-b)^2 + x1/(v-b)^3 + x2/(v-b)^4 + x3/(v-b)^5.
    const Real p = y * (rt_ + y * (x_[0] + y * (x_[1] + y * (x_[2] + y * x_[3]))));
    if (!HasExponential(mh_, v, kPressureCutoff)) return p;
    const Real g = std::exp(mh_.ExpAlpha * v);
    return p + x_[4] / (g * (1 + mh_.ExpCPrime * g));
  }

  Real Slope(Real v) const {
    const Real y = 1 / FreeVolume(mh_, v);
    const Real slope = -y * y * (rt_ + y * (2 * x_[0] + y * (3 * x_[1] + y * (4 * x_[2] + y * 5 * x_[3]))));
    if (!HasExponential(mh_, v, kSlopeCutoff)) return slope;
    const Real g = std::exp(mh_.ExpAlpha * v);
    return slope - x_[4] * mh_.ExpAlpha * (1 + 2 * mh_.ExpCPrime * g) / (g * Squared(1 + mh_.ExpCPrime * g));
  }

  // By Newton's method from the given compressibility. The dense side of the equation has roots that mean
  // nothing, so a step to well below the critical compressibility is taken back to it.
  Real VaporRoot(Real p, Real start_z) const {
    constexpr int kMaxSteps = 50;
    const Real ideal = rt_ / p;
    const Real critical = mh_.CriticalCompressibility() * ideal;
    Real v = start_z * ideal;
    for (int step = 0; step < kMaxSteps && std::isfinite(v); ++step) {
      const Real excess = Pressure(v) - p;
      const Real slope = Slope(v);
      const Real next = v - excess / slope;
      // A root counts only where the pressure falls with volume, since a rising isotherm is not a
      // stable vapour. The value returned has had one more Newton step than the one tested.
      const bool is_root = std::abs(excess) < 1e-10L * p;
      if (is_root && slope < 0) return next;
      if (is_root || next < 0.05L * ideal) {
        // Restarts a tenth below the first guess: 0.9 of the ideal volume for a start_z of 1, and
        // 0.36 for 0.4.
        v = 0.9L * start_z * ideal;
      } else {
        v = next < 0.9L * critical ? critical : next;
      }
    }
    return kNotANumber;
  }

 private:
  const MartinHouRecord& mh_;
  Real rt_;
  std::array<Real, 5> x_;
};

// The equation's terms integrated from v to infinity, with one of their coefficients as the numerators.
class VolumeIntegral {
 public:
  VolumeIntegral(const MartinHouRecord& mh, Real v, Real cutoff) : mh_(mh), y_(1 / FreeVolume(mh, v)) {
    // The closed form below divides by both ExpAlpha and ExpCPrime, so with either at zero the
    // exponential part stays 0.
    if (mh.ExpCPrime == 0 || !HasExponential(mh, v, cutoff)) return;
    const Real g = std::exp(mh.ExpAlpha * v);
    exponential_ = (1 / g - mh.ExpCPrime * CheckedLn(1 + 1 / (g * mh.ExpCPrime))) / mh.ExpAlpha;
  }

  // Passing &MHTerm::A, B or C picks the coefficient. The divisors 2, 3 and 4 come from
  // integrating the powers of 1/(v-b); the RT term is not included, as its integral has no limit.
  Real Of(Real MHTerm::*c) const {
    const auto& terms = mh_.Terms;
    return y_ * (terms[0].*c + y_ * (terms[1].*c / 2 + y_ * (terms[2].*c / 3 + y_ * terms[3].*c / 4))) +
           terms[4].*c * exponential_;
  }

 private:
  const MartinHouRecord& mh_;
  Real y_;
  Real exponential_ = 0;
};

Real FittedLog10(Real x) { return std::log(x) / kLn10OfTheFits; }

Real NaturalLogCurve(const PressureCurve& curve, Real tc, Real t) {
  // Held at 0 above the critical temperature, where the power 1.5 of a negative number would not
  // be real. The curve runs on there without that term.
  const Real tau = std::max<Real>(0, 1 - t / tc);
  return curve[0] / t + curve[1] + curve[2] * t + curve[3] * tau * std::sqrt(tau) + curve[4] * t * t;
}

Real LogBubblePressure(const MartinHouRecord& mh, Real t) {
  if (!(t > 0 && t <= 20000)) return kNotANumber;
  if (mh.MHType > kLastDecimalLogType) return NaturalLogCurve(mh.Psat, mh.CritTemperature, t);
  // The order of the coefficients depends on the type: here the first is the constant and the
  // second is divided by t, and in NaturalLogCurve it is the other way round.
  const auto& [a, b, c, d, e, f] = mh.Psat;
  const Real near_critical = f > t ? e * (f - t) / t * FittedLog10(f - t) : 0;
  return kLn10 * (a + b / t + c * FittedLog10(t) + d * t + near_critical);
}

Real LogBubblePressureSlope(const MartinHouRecord& mh, Real t) {
  const auto& [a, b, c, d, e, f] = mh.Psat;
  if (mh.MHType <= kLastDecimalLogType) {
    const Real near_critical = f > t ? e * f * std::log(f - t) : 0;
    return -(kLn10 * b + near_critical) / (t * t) + (c - e) / t + kLn10 * d;
  }
  const Real tc = mh.CritTemperature;
  // At or above tc the root is that of 1e-6, so the term shrinks to -0.0015 d / tc.
  return -a / (t * t) + c - 1.5L * d * std::sqrt(t < tc ? 1 - t / tc : kNearestToCritical) / tc + 2 * e * t;
}

Real LogDewPressure(const MartinHouRecord& mh, Real t) {
  if (!mh.Dew) return LogBubblePressure(mh, t);
  return t > 0 && t <= 10000 ? NaturalLogCurve(*mh.Dew, mh.CritTemperature, t) : kNotANumber;
}

Real TemperatureOnCurve(const MartinHouRecord& mh, Real (*log_pressure)(const MartinHouRecord&, Real), Real p,
                        Real start) {
  // The search runs on ln p, which is much closer to a straight line in t than p is.
  const Real wanted = std::log(p);
  const Root root = FindRoot([&](Real t) { return log_pressure(mh, t) - wanted; },
                             {.Start = start, .Direction = Slope::Rising, .Tolerance = 1e-9L});
  return root.Found ? root.X : kNotANumber;
}

}  // namespace

Real MHPressure(const MartinHouRecord& mh, Real t, Real v) { return Isotherm(mh, t).Pressure(v); }

Real MHdPdv(const MartinHouRecord& mh, Real t, Real v) { return Isotherm(mh, t).Slope(v); }

Real MHVolume(const MartinHouRecord& mh, Real t, Real p) {
  // A pressure that the solver has pushed to its lower limit still gets a volume.
  if (p <= 0) p = 1;
  const Isotherm isotherm(mh, t);
  // The second start, at 0.4 of the ideal volume, serves a dense vapour that the search from the
  // ideal gas misses.
  for (const Real start_z : {1.0L, 0.4L}) {
    const Real v = isotherm.VaporRoot(p, start_z);
    if (!std::isnan(v)) return v;
  }
  const Real reduced_t = t / mh.CritTemperature;
  // This is Zc R t / p written with the critical constants, so it gives CritVolume at the critical
  // point. At 1.02 Tc and 0.98 Pc it gives 1.02 / 0.98 = 1.041 times that.
  return std::abs(reduced_t - 1) <= 0.05L ? mh.CritPressure / p * mh.CritVolume * reduced_t : kNotANumber;
}

Real MHEnthalpy(const MartinHouRecord& mh, Real p, Real v, Real t) {
  if (!(t > 0)) return kNotANumber;
  const auto& cv = mh.Cv;
  const Real ideal = t * (cv[0] + t * (cv[1] / 2 + t * (cv[2] / 3 + t * cv[3] / 4))) - cv[4] / t;
  const VolumeIntegral integral(mh, v, kPressureCutoff);
  // The B terms are absent because a pressure proportional to t adds nothing to the internal
  // energy. The factor 1 + K t / Tc comes from P - t dP/dt of the decaying term.
  const Real decaying = (1 + mh.ExpK * t / mh.CritTemperature) * Decay(mh, t) * integral.Of(&MHTerm::C);
  return mh.HConst + ideal + kBtuPerPsiaFt3 * (p * v + integral.Of(&MHTerm::A) + decaying);
}

Real MHEntropy(const MartinHouRecord& mh, Real t, Real v) {
  if (!(t > 0)) return kNotANumber;
  const auto& cv = mh.Cv;
  const Real ideal =
      cv[0] * std::log(t) + t * (cv[1] + t * (cv[2] / 2 + t * cv[3] / 3)) - cv[4] / (2 * t * t);
  // The entropy drops the exponential part from 18 on, sooner than the enthalpy does at 30.
  const VolumeIntegral integral(mh, v, kEntropyCutoff);
  const Real decaying = mh.ExpK / mh.CritTemperature * Decay(mh, t) * integral.Of(&MHTerm::C);
  return mh.SConst + ideal +
         kBtuPerPsiaFt3 * (mh.GasConst * std::log(FreeVolume(mh, v)) - integral.Of(&MHTerm::B) + decaying);
}

Real MHSaturationPressure(const MartinHouRecord& mh, Real t) { return std::exp(LogBubblePressure(mh, t)); }

Real MHDewPressure(const MartinHouRecord& mh, Real t) { return std::exp(LogDewPressure(mh, t)); }

Real MHLiquidDensity(const MartinHouRecord& mh, Real t) {
  // From just below the critical temperature upwards tau stays at 1e-6, so the density is constant
  // there.
  const Real tau = std::max(1 - t / mh.CritTemperature, kNearestToCritical);
  const auto& c = mh.LiqDens;
  return Polynomial(std::cbrt(tau), std::span(c).first(5)) + c[5] * std::sqrt(tau) + c[6] * tau * tau;
}

Real MHLatentHeat(const MartinHouRecord& mh, Real t, Real vg, Real vf, Real p) {
  // A fit does not vanish at the critical point.
  if (mh.Latent && std::abs(t - mh.CritTemperature) > 1) {
    const Real y = std::cbrt(std::max<Real>(0, 1 - t / mh.CritTemperature)) - mh.Latent->Shift;
    return std::max<Real>(Polynomial(y, mh.Latent->C), 0);
  }
  // The Clapeyron equation, with dP/dt written as p times the slope of ln p. It goes to zero as vg
  // nears vf.
  return kBtuPerPsiaFt3 * t * (vg - vf) * p * LogBubblePressureSlope(mh, t);
}

BoilingRange MHSatTemperatures(const MartinHouRecord& mh, Real p) {
  const Real bubble = TemperatureOnCurve(mh, LogBubblePressure, p, 0.8L * mh.CritTemperature);
  return {bubble, mh.Glide() ? TemperatureOnCurve(mh, LogDewPressure, p, bubble) : bubble};
}

Real MHSaturationTemperature(const MartinHouRecord& mh, Real p) {
  const Real t = TemperatureOnCurve(mh, LogBubblePressure, p, 0.75L * mh.CritTemperature);
  // A search without a root gives not-a-number, which fails this comparison too and so ends in the
  // error. An error that is already set is kept.
  if (t < mh.CritTemperature - 0.01L) return t;
  if (!Failed()) Fail(Msg::PropertyNotConverged);
  return mh.CritTemperature;
}

}  // namespace zor
