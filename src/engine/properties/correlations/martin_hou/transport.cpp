// Viscosity, conductivity and surface tension of the Martin-Hou refrigerants. The fits are in K and SI units.

#include <cmath>

#include "engine/core/arithmetic.h"
#include "engine/properties/correlations/martin_hou/equation.h"
#include "engine/properties/correlations/martin_hou/martin_hou_fluid.h"
#include "engine/properties/framework/call_checks.h"
#include "engine/properties/realfluids/series.h"
#include "engine/properties/realfluids/transport/generic_transport.h"

namespace zor {
namespace {

constexpr Real kRPerK = 1.8L;
constexpr Real kIcePoint = 273.15L;
constexpr Real kPsiaPerAtm = 14.697L;
constexpr Real kFt3PerLbInM3PerKg = 16.01846L;
constexpr int kR508BType = 25;  // its liquid fits are in Celsius

// One number, Form, selects both fits: its whole part the gas form and its first decimal the
// liquid viscosity form. With 1.2 the gas is Kinetic and the liquid Exponential. As the gas form
// is found by rounding, the decimal has to stay below 5.
enum class GasForm { Kinetic = 1, Cubic = 2, CelsiusCubic = 3 };
enum class LiquidViscosityForm { PowerOfTen = 1, Exponential = 2 };  // or else a cubic

// The fits of one property, for the dilute gas and for the saturated liquid.
class FittedProperty {
 public:
  FittedProperty(const MHTransportFits& fits, std::string_view name, int help_topic)
      : fits_(fits), name_(name), help_topic_(help_topic) {}

  // Extrapolates with a warning.
  std::optional<Real> Dilute(Real t) const {
    const MHTransportFit& fit = fits_.Gas;
    // A negative lower limit marks a fit that does not exist, and must be tested before the range
    // so that it does not end as a mere warning.
    if (fit.Tmin < 0) return NoData();
    if (t < fit.Tmin || t > fit.Tmax) WarnOfTemperature(t, RangeText(fit), "", help_topic_);
    switch (static_cast<GasForm>(RoundToInt(fits_.Form))) {
      case GasForm::Kinetic:
        // The square root of t over a quadratic in 1/t, so only the first three coefficients are
        // used.
        return std::sqrt(t) / Polynomial(1 / t, std::span(fit.C).first(3));
      case GasForm::Cubic:
        return Polynomial(t, fit.C);
      case GasForm::CelsiusCubic:
        return Polynomial(t - kIcePoint, fit.C);
    }
    return NoData();
  }

  // The argument of the liquid's fit, which is never extrapolated.
  std::optional<Real> LiquidTemperature(Real t, int type) const {
    const MHTransportFit& fit = fits_.Liquid;
    // The limits are in K for every type, so the range is tested before the shift to Celsius.
    if (t >= fit.Tmin && t <= fit.Tmax) return type == kR508BType ? t - kIcePoint : t;
    if (fit.Tmin < 0) return NoData();
    FailWithHelp(help_topic_, Msg::TemperatureOutOfRange, RangeText(fit), FormatLimit(t) + " K", "");
    return {};
  }

 private:
  static std::string RangeText(const MHTransportFit& fit) {
    return FormatLimit(fit.Tmin) + " < T [K] < " + FormatLimit(fit.Tmax);
  }

  std::nullopt_t NoData() const {
    g_error.ErrorHelpContext = help_topic_;
    return NoDataForSubstance(name_);
  }

  // Held by reference, so the object must not outlive the record whose fits it was given. The
  // callers here make it as a local for one calculation.
  const MHTransportFits& fits_;
  std::string_view name_;
  int help_topic_;
};

// Brings a state to the terms of the generic correlations: density as a ratio to the critical one,
// critical temperature in K and critical pressure in atm. The ratio is of volumes turned over, so
// a critical volume of 0.03 and a volume of 0.3 give 0.1.
CorrespondingState Reduced(const MartinHouRecord& mh, const FluidState& state) {
  return {mh.CritVolume / state.v, mh.CritTemperature / kRPerK, mh.CritPressure / kPsiaPerAtm,
          mh.MolarWeight};
}

// Callers pass single-phase states, so 0.5 merely separates the liquid end from the vapour end.
// From the critical temperature upwards the gas route serves whatever the quality says.
bool IsLiquidState(const MartinHouRecord& mh, const FluidState& state) {
  return state.x < 0.5L && state.T < mh.CritTemperature;
}

Real LiquidViscosity(const MHTransportFits& fits, Real t) {
  const auto& c = fits.Liquid.C;
  // Rounding is needed because a decimal such as 0.2 is not exact in binary: ten times the
  // remainder of 1.2 can come out just under 2, which truncation would turn into 1. A digit other
  // than 1 or 2 falls through to the cubic.
  switch (static_cast<LiquidViscosityForm>(RoundToInt(10 * (fits.Form - std::trunc(fits.Form))))) {
    case LiquidViscosityForm::PowerOfTen:
      return 1e-3L * RaiseToPower(10, c[0] + c[1] / t + c[2] * t + c[3] * t * t);
    case LiquidViscosityForm::Exponential:
      return std::exp(c[0] + c[1] * std::log(t) + c[2] / t);
  }
  return 1e-6L * Polynomial(t, c);
}

// A liquid below the critical temperature takes its viscosity from the saturated liquid's fit at
// that temperature, so pressure has no effect on it. Anything else is the dilute gas's fit plus an
// excess that depends on the density.
std::optional<Real> DenseViscosity(const Refrigerant& fluid, const FluidState& state, int help_topic) {
  const MartinHouRecord& mh = fluid.Coefficients;
  const FittedProperty fits(mh.Viscosity, "Viscosity", help_topic);
  if (IsLiquidState(mh, state)) {
    const std::optional<Real> t = fits.LiquidTemperature(state.T / kRPerK, mh.MHType);
    return t ? std::optional(LiquidViscosity(mh.Viscosity, *t)) : std::nullopt;
  }
  const std::optional<Real> dilute = fits.Dilute(state.T / kRPerK);
  if (!dilute) return {};
  const CorrespondingState gas = Reduced(mh, state);
  // A refrigerant with no dipole moment on record counts as nonpolar.
  const bool polar = fluid.DipoleMoment.value_or(0) >= kLeastPolarDipole;
  return 1e-12L * *dilute +
         kMicropoise * (polar ? PolarExcessViscosity(gas, help_topic) : NonpolarExcessViscosity(gas));
}

std::optional<Real> DenseConductivity(const MartinHouRecord& mh, const FluidState& state, int help_topic) {
  const FittedProperty fits(mh.Conductivity, "Conductivity", help_topic);
  if (IsLiquidState(mh, state)) {
    const std::optional<Real> t = fits.LiquidTemperature(state.T / kRPerK, mh.MHType);
    return t ? std::optional(Polynomial(*t, mh.Conductivity.Liquid.C)) : std::nullopt;
  }
  const std::optional<Real> dilute = fits.Dilute(state.T / kRPerK);
  if (!dilute) return {};
  // The excess can be missing, and then the dilute value alone is not returned: the result is
  // empty and the error gets this fluid's help topic.
  if (const auto excess = ExcessConductivity(Reduced(mh, state), mh.CriticalCompressibility()))
    return *dilute + *excess;
  g_error.ErrorHelpContext = help_topic;
  return {};
}

// Geller, Bivens and Yokozeki, Int. Refrigeration Conf. at Purdue (2000), for viscosity; Geller, Nemzer and
// Cheremnykh, Int. J. Thermophys. 22 (2001) 1035, for conductivity.
Real BlendProperty(const BlendTransport& blend, PropertyKind kind, const FluidState& state) {
  const Real t = state.T / kRPerK;
  // From ft3/lb to kg/m3: a volume of 0.5 gives about 32. Viscosity uses this density as it is,
  // conductivity its ratio to the critical density.
  const Real density = kFt3PerLbInM3PerKg / state.v;
  if (kind == PropertyKind::Viscosity)
    return 1e-6L * (Polynomial(t, blend.ViscDilute) + density * Polynomial(density, blend.ViscDense));
  const Real reduced = density / blend.RhoCrit;
  return 1e-3L * (Polynomial(t, blend.CondDilute) + reduced * Polynomial(reduced, blend.CondDense));
}

// Even when a thousandth of the user's pressure unit has moved it towards its own phase.
bool IsInsideGlide(const MHStateSolver& solver, const FluidState& state) {
  const MartinHouRecord& mh = solver.Record();
  if (!mh.Glide() || !state.IsSaturated() || state.T >= mh.CritTemperature) return false;
  const Real nudge = solver.FromUser(PropertyKind::Pressure, 0.001L).Value;
  // Liquid is pushed up in pressure and vapour down. With a dew pressure of 90 and a bubble
  // pressure of 100, liquid at 100 leaves the glide and passes, while liquid at 95 is still inside
  // and counts as two-phase.
  const Real p = state.P + (state.x < 0.5L ? nudge : -nudge);
  return p > MHDewPressure(mh, state.T) && p < MHSaturationPressure(mh, state.T);
}

}  // namespace

Real TMartinHouFluid::TransportProperty(PropertyKind kind, const PropertyInputs& inputs) {
  if (Silent) return kNoProperty;
  const bool viscosity = kind == PropertyKind::Viscosity;
  const std::string_view name = viscosity ? "Viscosity" : "Conductivity";
  const std::optional<FluidState> state =
      SolveSinglePhase(inputs, name, viscosity || Fluid().Blend ? kViscosityHelp : 0);
  if (!state) return kNoProperty;

  std::optional<Real> value;
  // The blend's own fit comes first, so a fluid that has one is not put to the glide test.
  if (Fluid().Blend) {
    value = BlendProperty(*Fluid().Blend, kind, *state);
  } else if (IsInsideGlide(*solver_, *state)) {
    // The value stays empty here, and the check below gets it with the error already set.
    FailWithHelp(HelpTopic, Msg::TwoPhaseTransport);
  } else {
    value = viscosity ? DenseViscosity(Fluid(), *state, HelpTopic)
                      : DenseConductivity(Record(), *state, HelpTopic);
  }
  if (!CheckedTransportValue(name, value)) return kNoProperty;
  // The two routes have different conversions, so this test must stay the same as the one that
  // chose BlendProperty.
  return Fluid().Blend ? InUserUnits(kind, *value) : solver_->ToUser(kind, *value);
}

Real TMartinHouFluid::Viscosity(const PropertyInputs& inputs) {
  return TransportProperty(PropertyKind::Viscosity, inputs);
}

Real TMartinHouFluid::Conductivity(const PropertyInputs& inputs) {
  return TransportProperty(PropertyKind::Conductivity, inputs);
}

Real TMartinHouFluid::Prandtl(const PropertyInputs& inputs) {
  // The count is checked ahead of the shared calculation, so a wrong number of inputs gets this
  // message; a silent call skips the complaint.
  if (!Silent && NumInputs != 2) return Reject(Msg::TwoPropertiesRequired);
  return TFluid::Prandtl(inputs);
}

// In the other messages the first argument is not the name of a property.
bool TMartinHouFluid::NamesPrandtlIn(Msg failure) const {
  return failure == Msg::UndeterminedInTwoPhase || failure == Msg::PropertyDataUnavailable;
}

Real TMartinHouFluid::SurfaceTension(const PropertyInputs& inputs) {
  const std::optional<SurfaceTensionFit>& fit = Fluid().Sigma;
  // The missing fit is tested first, so a fluid without data gets that message whatever its inputs
  // were.
  if (!fit || !HasOnlyInput(*this, PropertyKind::Temperature)) {
    g_error.ErrorHelpContext = HelpTopic;
    return fit ? Reject(Msg::TemperatureOnlyArgument, "SurfaceTension")
               : Reject(Msg::PropertyDataUnavailable, "Surface tension");
  }
  const Real t = ConvertUserToSI(PropertyKind::Temperature, inputs[0]);
  // Outside its range the fit is still used, with a warning.
  if (t < fit->Tmin || t > fit->Tmax)
    WarnOfTemperature(t, FormatLimit(fit->Tmin) + " K < T < " + FormatLimit(fit->Tmax) + " K", "", HelpTopic);
  // The fit is a power of the distance to the critical point and reaches zero there. The critical
  // temperature is in degrees Rankine, hence the factor on t: 300 K against 720 R gives 1 -
  // 540/720 = 0.25.
  const Real sigma = fit->Sigma0 * RaiseToPower(1 - t * kRPerK / Record().CritTemperature, fit->Exponent);
  return ConvertSIToUser(PropertyKind::SurfaceTension, sigma);
}

}  // namespace zor
