// A search stays within one phase: the saturation correlation and the formulation put the dome's edge in
// slightly different places, and ice and liquid are far apart, so across phases there would be gaps.

#include "engine/properties/correlations/steam/steam_state.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/number_format.h"
#include "engine/properties/correlations/steam/formulation.h"
#include "engine/properties/framework/call_checks.h"
#include "engine/properties/framework/root_search.h"

namespace zor {
namespace {

using MaybeState = std::optional<FluidState>;
// The states along a line, by the variable of a search.
using StateLine = std::function<MaybeState(Real)>;

constexpr Real kTolerance = 1e-7L;
constexpr Real kColdestIce = 50;
constexpr Real kDensestLiquid = 277.15L;
// From here on an isobar is searched as one piece.
constexpr Real kNoDomePressure = 22050;
// In K: how far a phase may have to be followed past the correlation's saturation temperature.
constexpr Real kDomeMargin = 2;

template <typename... Args>
MaybeState NoState(Msg message, const Args&... args) {
  Fail(message, args...);
  return {};
}

std::string Quoted(StateInput input) {
  return FormatNumber(SteamToUser(input.Kind, input.Value)) + " " + GetPropertyUnits(input.Kind);
}

char Letter(StateInput input) { return " TPhusvx"[static_cast<int>(input.Kind)]; }

// Volumes span many powers of ten, so they are compared by their ratio.
Residual Mismatch(const StateLine& path, StateInput wanted) {
  return [&path, wanted](Real x) {
    const MaybeState state = path(x);
    if (!state) return kNotANumber;
    return wanted.Kind == PropertyKind::Volume ? std::log(state->v / wanted.Value)
                                               : (*state)[wanted.Kind] - wanted.Value;
  };
}

MaybeState Search(const StateLine& path, StateInput wanted, const RootSearch& search) {
  const Root root = FindRoot(Mismatch(path, wanted), search);
  return root.Found ? path(root.X) : std::nullopt;
}

MaybeState SearchBelowIcePoint(const StateLine& path, StateInput wanted, Real tolerance = kTolerance) {
  return Search(path, wanted, {250, Slope::AsAtStart, tolerance, kColdestIce, kIcePoint});
}

// On temperature, and below the ice point only when there is no state above it.
MaybeState SearchTemperature(const StateLine& path, StateInput wanted, RootSearch search) {
  search.Low = kIcePoint;
  if (wanted.Kind == PropertyKind::Volume) search.Landmark = kDensestLiquid;
  const MaybeState state = search.Start >= kIcePoint ? Search(path, wanted, search) : std::nullopt;
  return state || Failed() ? state : SearchBelowIcePoint(path, wanted, search.Tolerance);
}

// The enthalpy follows the lever rule, unless the internal energy is given.
FluidState Mixture(const Saturation& dome, Real x, Real p, PropertyKind given) {
  return dome.Mixture(x, p, given == PropertyKind::IntEnergy ? given : PropertyKind::Enthalpy);
}

bool IsQuality(Real x) { return x >= 0 && x <= 1; }

MaybeState MixtureFromT(Real t, Real x, PropertyKind given = PropertyKind::Quality) {
  const std::optional<Saturation> dome = SatStateFromT(t);
  return dome ? MaybeState(Mixture(*dome, x, dome->Vapor.P, given)) : std::nullopt;
}

MaybeState FromTemperatureAndPressure(Real t, Real p) {
  if (p <= 0) return NoState(p < 0 ? Msg::NegativeAbsolutePressure : Msg::LogOfNonPositive);
  if (t < kSteamCriticalT && IsNearSaturation(t, p)) {
    const std::optional<Saturation> dome = SatStateFromT(t);
    if (dome && std::abs(p / dome->Vapor.P - 1) < 1e-7L)
      return NoState(Msg::StateOnSaturationLine, Quoted(AtP(p)), Quoted(AtT(t)));
  }
  return StateFromTP(t, p);
}

// The search is on volume, with which the other properties rise on the branch that is wanted.
MaybeState SinglePhaseFromT(WaterPhase phase, Real t, StateInput other, const RootSearch& search) {
  const StateLine isotherm = [&](Real v) -> MaybeState {
    if (!(v * kDensestSteam >= 1)) return {};
    const FluidState state = PhaseFromTV(phase, t, v);
    return state.P > 0 ? MaybeState(state) : std::nullopt;
  };
  return other.Kind == PropertyKind::Volume ? isotherm(other.Value) : Search(isotherm, other, search);
}

// With h, u, s or v.
MaybeState FromTemperature(Real t, StateInput other) {
  RootSearch search{.Start = kSteamGasConstant * t / 500,
                    .Direction = Slope::Rising,
                    .Tolerance = kTolerance,
                    .Shrink = 0.7L,
                    .Grow = 10};
  if (t > kSteamCriticalT) return SinglePhaseFromT(WaterPhase::Vapor, t, other, search);

  const std::optional<Saturation> dome = SatStateFromT(t);
  if (!dome) return {};
  const Real x = dome->QualityOf(other);
  if (IsQuality(x)) return Mixture(*dome, x, dome->Vapor.P, other.Kind);
  if (x > 1) {
    search.Low = dome->Vapor.v;
    search.Start = search.Low / 0.9L;
    return SinglePhaseFromT(WaterPhase::Vapor, t, other, search);
  }
  // The enthalpy of a compressed liquid says too little about its pressure.
  if (other.Kind == PropertyKind::Enthalpy) return {};
  search.High = dome->Liquid.v;
  search.Start = 0.998L * search.High;
  search.FirstStep = 0.001L;
  search.Shrink = 0.95L;
  return SinglePhaseFromT(CondensedPhase(t), t, other, search);
}

MaybeState VaporFromPressure(Real p, StateInput other, const Saturation& dome) {
  const Real boiling = dome.Vapor.T;
  const MaybeState state = Search([p](Real t) { return PhaseFromTP(WaterPhase::Vapor, t, p); }, other,
                                  {1.1L * boiling, Slope::Rising, kTolerance, boiling - kDomeMargin});
  const bool at_dew_point = other.Kind == PropertyKind::Volume && other.Value - dome.Vapor.v < 1e-6L;
  return at_dew_point && (!state || state->T < boiling) ? Mixture(dome, 1, p, other.Kind) : state;
}

MaybeState FromPressureByTemperature(Real p, StateInput other) {
  if (p >= kNoDomePressure)
    return SearchTemperature([p](Real t) { return StateFromTP(t, p); }, other,
                             {400, Slope::Rising, kTolerance});

  const std::optional<Real> boiling = SatTemperature(p);
  const std::optional<Saturation> dome = boiling ? SatStateFromT(*boiling) : std::nullopt;
  if (!dome) return {};
  const Real x = dome->QualityOf(other);
  if (IsQuality(x)) return Mixture(*dome, x, p, other.Kind);
  if (x > 1) return VaporFromPressure(p, other, *dome);
  return SearchTemperature([p](Real t) { return PhaseFromTP(CondensedPhase(t), t, p); }, other,
                           {.Start = std::max(0.95L * *boiling, (kIcePoint + *boiling) / 2),
                            .Direction = Slope::Rising,
                            .Tolerance = kTolerance,
                            .High = *boiling + kDomeMargin});
}

// Close to the critical point a phase may end before it reaches the dome. By volume the isobar is unbroken.
MaybeState NearCriticalState(Real p, StateInput other) {
  const StateLine isobar = [p](Real v) {
    const WaterPhase phase = v < kSteamCriticalV ? WaterPhase::Liquid : WaterPhase::Vapor;
    return Search(
        [&](Real t) { return PhaseFromTV(phase, t, v); }, AtP(p),
        {.Start = kSteamCriticalT, .Direction = Slope::Rising, .Tolerance = kTolerance, .FirstStep = 1e-3L});
  };
  return Search(isobar, other, {kSteamCriticalV, Slope::Rising, kTolerance, 0.002L, 0.005L});
}

// With h, u, s or v.
MaybeState FromPressure(Real p, StateInput other) {
  const MaybeState state = FromPressureByTemperature(p, other);
  return state || Failed() || std::abs(p - kSteamCriticalP) > 1000 ? state : NearCriticalState(p, other);
}

// With h or u, at which the entropy falls as the pressure rises.
MaybeState FromEntropy(Real s, StateInput energy) {
  return Search([&](Real p) { return FromPressure(p, energy); }, AtS(s),
                {.Start = 100,
                 .Direction = Slope::Falling,
                 .Tolerance = kTolerance,
                 .Low = 0.001L,
                 .FirstStep = 0.05L,
                 .Shrink = 0.1L,
                 .Grow = 10});
}

// With h, u or s. A mixture has the correlation's pressure, as it would have from P and v; that leaves u a
// small step at the dome's edge, which a second, looser search bridges.
MaybeState FromVolume(Real v, StateInput other) {
  const StateLine isochore = [v](Real t) {
    MaybeState state = FromTemperature(t, AtV(v));
    if (state && state->IsSaturated()) {
      state->P = SatPressure(t);
      state->u = state->h - state->P * v;
    }
    return state;
  };
  const auto search = [&](Real tolerance) {
    return SearchTemperature(isochore, other, {373.15L, Slope::Rising, tolerance});
  };
  const MaybeState exact = search(kTolerance);
  return exact || Failed() ? exact : search(5e-5L * std::abs(other.Value));
}

// With h, u, s or v. The lines of constant quality turn, so there may be two such states.
MaybeState FromQuality(Real x, StateInput other, bool ice) {
  const StateLine line = [&](Real t) { return MixtureFromT(t, x, other.Kind); };
  const bool by_volume = other.Kind == PropertyKind::Volume;
  if (ice && by_volume) {
    if (const MaybeState state = SearchBelowIcePoint(line, other)) return state;
  }
  const MaybeState state = SearchTemperature(line, other,
                                             {.Start = by_volume ? 350.0L : 500.0L,
                                              .Direction = Slope::AsAtStart,
                                              .Tolerance = kTolerance,
                                              .High = kSteamCriticalT});
  if (state || Failed()) return state;
  const Root root = ScanForRoot(Mismatch(line, other), kIcePoint, kSteamCriticalT, kTolerance);
  return root.Found ? line(root.X) : std::nullopt;
}

MaybeState SaturatedState(StateInput first, Real x, bool ice) {
  const bool by_temperature = first.Kind == PropertyKind::Temperature;
  const bool by_pressure = first.Kind == PropertyKind::Pressure;
  if ((by_temperature && first.Value > kSteamCriticalT + 1e-6L) ||
      (by_pressure && first.Value > kSteamCriticalP))
    return NoState(Msg::AboveCriticalPoint);
  if (!IsQuality(x)) return NoState(Msg::QualityOutOfRange);

  if (by_temperature) {
    MaybeState state = MixtureFromT(OffIcePoint(first.Value, ice), x);
    if (state) state->T = first.Value;
    return state;
  }
  if (!by_pressure) return FromQuality(x, first, ice);
  const std::optional<Real> t = SatTemperature(first.Value);
  const std::optional<Saturation> dome = t ? SatStateFromT(*t) : std::nullopt;
  return dome ? MaybeState(Mixture(*dome, x, first.Value, first.Kind)) : std::nullopt;
}

// The first input is of the earlier kind.
MaybeState Dispatch(StateInput first, StateInput second, bool ice) {
  if (first.Kind == PropertyKind::Temperature && first.Value <= 0) return NoState(Msg::LogOfNonPositive);
  if (second.Kind == PropertyKind::Quality) return SaturatedState(first, second.Value, ice);
  if (second.Kind == PropertyKind::Pressure)
    return FromTemperatureAndPressure(OffIcePoint(first.Value, ice), second.Value);
  if (first.Kind == PropertyKind::Temperature) return FromTemperature(first.Value, second);
  if (first.Kind == PropertyKind::Pressure) return FromPressure(first.Value, second);
  if (second.Kind == PropertyKind::Volume) return FromVolume(second.Value, first);
  if (second.Kind == PropertyKind::Entropy) return FromEntropy(second.Value, first);
  return NoState(Msg::EnthalpyWithIntEnergy);
}

Real BasisFactor(PropertyKind kind) {
  return IsSpecific(kind) && g_settings.Units.MolarBasis ? kWaterMolarMass : 1;
}

}  // namespace

MaybeState SteamState(StateInput first, StateInput second, bool ice) {
  static std::tuple<PropertyKind, Real, PropertyKind, Real, bool> last_inputs;
  static FluidState last_state;
  if (second.Kind < first.Kind) std::swap(first, second);
  const std::tuple inputs(first.Kind, first.Value, second.Kind, second.Value, ice);
  if (inputs == last_inputs) return last_state;

  const MaybeState state = Dispatch(first, second, ice);
  if (Failed() && !FailedWith(Msg::PropertyNotConverged)) return {};
  if (!state || !std::isfinite(state->h + state->s)) {
    if (second.Kind == PropertyKind::Quality) return NoState(Msg::PropertyNotConverged);
    return NoState(Msg::PropertyNotConvergedWithInputs, Letter(first), Quoted(first), Letter(second),
                   Quoted(second));
  }
  last_inputs = inputs;
  last_state = *state;
  return state;
}

Real OffIcePoint(Real t, bool ice) {
  constexpr Real kShift = 1e-6L;
  return std::abs(t - kIcePoint) < kShift ? kIcePoint + (ice ? -kShift : kShift) : t;
}

Real SteamFromUser(PropertyKind kind, Real value) { return ConvertUserToSI(kind, value) / BasisFactor(kind); }
Real SteamToUser(PropertyKind kind, Real value) { return ConvertSIToUser(kind, value) * BasisFactor(kind); }

}  // namespace zor
