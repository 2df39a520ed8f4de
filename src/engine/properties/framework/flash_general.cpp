// The flashes along an isochore, an isenthalp or a line of constant quality.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/properties/framework/flash_routines.h"
#include "engine/properties/framework/newton_search.h"
#include "engine/properties/framework/saturated_line.h"

namespace zor {
namespace {

constexpr Real kCriticalRegion = 0.03L;  // either side of Tc, relative
// Of the saturated liquid's volume: a liquid this close may have a saturated twin.
constexpr Real kBesideLiquidDome = 0.995L;

RootSearch TemperatureSearch(const RealFluidConstants& fluid, Real start, PropertyKind kind) {
  return {.Start = start,
          .Direction = Slope::Rising,
          .Tolerance = kind == PropertyKind::Pressure ? kPressureTolerance : kCaloricTolerance,
          .Low = fluid.Tc / 1000,
          .FirstStep = 0.02L,
          .Shrink = 0.7L,
          .Grow = 2,
          .Landmark = fluid.TLower};
}

// Whether the saturated density at t is the equation's own at the ancillary's pressure, and would be so a few
// degrees away: a correction close to the largest that is taken may be refused there.
bool IsRefined(const RealFluidModel& model, Real t, Real saturated, bool vapor = false) {
  constexpr Real kWellBelowRefusal = 0.04L;  // relative; corrections of 5 % are refused
  if (!model.RefinesSatDensity(vapor)) return false;
  const Real estimate = model.SatDensityEstimate(t, vapor);
  return saturated != estimate && std::abs(saturated / estimate - 1) < kWellBelowRefusal;
}

// How near the edge of the dome Newton's state along an isochore is kept.
enum class EdgeOfDome {
  Continuous,  // up to it, where the isochore runs through it without a jump
  // Only beyond a liquid's margin: a search that is itself searched turns on the last digits of the bounded
  // search's states, and a liquid's u and s hardly fix its volume.
  Margin,
};

// A vapour next to the dome, beyond its edge by the refined density. Along its isochore P, h, u and s rise
// with T, and the saturated vapour has the u and s of the single phase at its density, and its P and h too
// where that density is the equation's own at the ancillary's pressure: then nothing jumps at the edge and
// the isochore has one root. A pseudo-pure fluid's mixtures reach the bubble line's higher pressure.
bool IsBeyondVaporEdge(const RealFluidModel& model, Real t, Real v, StateInput given, EdgeOfDome edge) {
  if (edge == EdgeOfDome::Margin) return false;
  const Real saturated = model.SatVaporDensityAncillary(t);
  if (!(v * saturated > 1 + 1e-9L)) return false;
  if (given.Kind == PropertyKind::IntEnergy || given.Kind == PropertyKind::Entropy) return true;
  return !model.Constants().PseudoPure && IsRefined(model, t, saturated, true);
}

constexpr Real kClearly = 0.1L;  // relative, beyond what refining moves a saturated density by

bool IsClearlyOutsideDomeAt(const RealFluidModel& model, Real t, Real v) {
  const Real density = 1 / v;
  return density > (1 + kClearly) * model.SatDensityEstimate(t, false) ||
         density < (1 - kClearly) * model.SatDensityEstimate(t, true);
}

// Whether v lies beyond the saturated volume of its own side of the critical one, by more than the rounding
// of the quality by volume: then that quality lies outside the dome whatever the other end's volume, which
// lies on the other side well below Tc, and that end is not refined.
bool IsBeyondEndOfDome(const RealFluidModel& model, Real liquid_t, Real vapor_t, Real v) {
  constexpr Real kBeyondRounding = 1e-12L;  // relative
  const RealFluidConstants& fluid = model.Constants();
  if (!(std::max(liquid_t, vapor_t) < kFarFromTc * fluid.Tc)) return false;
  return v < fluid.Vc ? v * model.SatLiquidDensityAncillary(liquid_t) < 1 - kBeyondRounding
                      : v * model.SatVaporDensityAncillary(vapor_t) > 1 + kBeyondRounding;
}

// Clearly outside the dome, by the ancillaries' densities at t, for the single phase at (t, v) with pressure
// p. Next to its edge the line of states along an isochore may jump, by as much as the ancillaries and the
// equation differ, so that a value is met on both sides of the edge: there the bounded search decides.
//
// Close to Tc the ancillaries cannot tell. But the dome narrows as T rises, so that an isochore outside it
// at the bounded search's colder start `search_start`, far from Tc, stays outside it on the way up: the
// search meets the single phase alone. Outside there by the refined saturated densities that the search's
// states are told by, and clearly so by the ancillary's own, which a refinement refused on the way falls
// back to.
bool IsClearlySinglePhase(const RealFluidModel& model, Real t, Real v, Real p, StateInput given,
                          EdgeOfDome edge, Real search_start) {
  const RealFluidConstants& fluid = model.Constants();
  if (t >= fluid.Tc) return true;
  if (t >= kFarFromTc * fluid.Tc) {
    return edge == EdgeOfDome::Continuous && search_start <= t && search_start >= fluid.TLower &&
           IsClearlyOutsideDomeAt(model, search_start, v) &&
           IsBeyondEndOfDome(model, search_start, search_start, v);
  }
  if (IsClearlyOutsideDomeAt(model, t, v)) return true;
  // A liquid hardly changes its density, so most lie within that margin. Beyond where a flash would look for
  // a saturated twin, the jump at the edge lies degrees away: the refined density, which that look needs in
  // any case, settles it.
  if (v >= fluid.Vc) return IsBeyondVaporEdge(model, t, v, given, edge);
  const Real saturated = model.SatLiquidDensityAncillary(t);
  if (v * saturated < kBesideLiquidDome) return true;
  if (edge == EdgeOfDome::Margin || !(v * saturated < 1 - 1e-9L)) return false;
  // Closer, the isochore's P, h, u and s rise with T on either side of the edge, and where they do not jump
  // there its one root is this. The saturated liquid has the u and s of the single phase at its density,
  // and its h and P too where that density is the equation's own at the ancillary's pressure. A pressure
  // above the ancillary's at t is above that of every mixture on the isochore, which all lie colder.
  const auto is_compressed = [&](Real pressure) { return pressure > model.SatPressureAncillary(t, 0); };
  switch (given.Kind) {
    case PropertyKind::IntEnergy:
    case PropertyKind::Entropy:
      return true;
    case PropertyKind::Pressure:
      return IsRefined(model, t, saturated) || is_compressed(given.Value);
    default:
      // Where the saturated density is the ancillary's own, and so moves smoothly with T, h may jump at the
      // edge T_e, by (P_sat - P) v there. Up the isochore from T_e, dh = cv dT + v dP rises by more than
      // v dP, so that h at t exceeds the saturated liquid's at T_e, the highest of any mixture, by at least
      // (p - P_sat(T_e)) v: more than nothing where the liquid is compressed at t.
      return IsRefined(model, t, saturated) || (!model.RefinesSatDensity(false) && is_compressed(p));
  }
}

// Newton's method in T along the isochore, for a single-phase state: the one that the bounded search along
// the isochore would find, or nothing.
FlashResult NewtonOnIsochore(const RealFluidModel& model, Real v, StateInput given, Real start,
                             EdgeOfDome edge, Real search_start) {
  const RealFluidConstants& fluid = model.Constants();
  // A search along a line of entropy, which nests this, turns on its last bits.
  const NewtonBounds bounds{.TLow = fluid.Tc / 1000,
                            .Shrink = 0.7L,
                            .Grow = 2,
                            .Slope = 1,
                            .HeedsBend = edge != EdgeOfDome::Margin};
  const std::optional<NewtonRoot> found = NewtonState(model, given, AtV(v), {start, 1 / v}, bounds);
  // Below the range of the equation its ancillaries cannot tell whether a state is inside the dome.
  if (!found || found->T < fluid.TLower) return {};
  const FluidState state = found->State(model);
  if (!IsClearlySinglePhase(model, state.T, v, state.P, given, edge, search_start)) return {};
  return state;
}

// Whether the isochore lies inside the dome at t, by the ancillary's densities: there the pressure of the
// single phase may fall as the density rises, and Newton's method would give up at once. A pseudo-pure
// fluid's isochores are left as they are.
bool IsInsideDomeAt(const RealFluidModel& model, Real t, Real v) {
  const RealFluidConstants& fluid = model.Constants();
  if (fluid.PseudoPure || !(t < fluid.Tc)) return false;
  const Real density = 1 / v;
  return density > model.SatDensityEstimate(t, true) && density < model.SatDensityEstimate(t, false);
}

// Where the isochore steps over the given value, the state at that step is returned as Approximate.
// Newton's method may start elsewhere than the search, at `newton_start`.
FlashResult SearchIsochore(const RealFluidModel& model, Real v, StateInput given, Real start,
                           EdgeOfDome edge = EdgeOfDome::Continuous, std::optional<Real> newton_start = {}) {
  if (!newton_start && edge == EdgeOfDome::Continuous && IsInsideDomeAt(model, start, v))
    newton_start = JustAboveTc(model.Constants().Tc);
  if (FlashResult state = NewtonOnIsochore(model, v, given, newton_start.value_or(start), edge, start))
    return state;
  const RealFluidConstants& fluid = model.Constants();
  StateSearch isochore(given, [&](Real t) { return StateAt(model, t, v); });
  if (FlashResult state = isochore.Find(TemperatureSearch(fluid, start, given.Kind))) return state;

  // P and h jump where the isochore leaves the dome, by as much as the ancillaries and the equation differ.
  // What lies in between is the single phase, carried on a little into the dome.
  const Real edge_t = isochore.Closest().X;
  if (!(edge_t < 1.001L * fluid.Tc && edge_t >= fluid.TLower)) return {};
  StateSearch single_phase(given, [&](Real t) { return SinglePhaseState(model, t, v); });
  RootSearch search = TemperatureSearch(fluid, edge_t, given.Kind);
  search.Low = 0.98L * edge_t;
  search.High = 1.02L * edge_t;
  search.FirstStep = 0.001L;
  if (FlashResult state = single_phase.Find(search)) return state;

  FlashResult nearest = isochore.At(edge_t);
  nearest->Approximate = true;
  return nearest;
}

FlashResult IfExact(const FlashResult& state) { return state && !state->Approximate ? state : std::nullopt; }

bool IsNextToDome(const RealFluidModel& model, const FluidState& state) {
  if (state.IsSaturated() || state.T >= model.Constants().Tc) return false;
  return state.x < 0 ? state.v * model.SatLiquidDensityAncillary(state.T) > kBesideLiquidDome
                     : state.v * model.SatVaporDensityAncillary(state.T) < 1.1L;
}

// How far a mixture found by the lever rule on `lever` may lie from it, once its quality is brought back into
// the dome.
Real TwinMargin(StateInput lever) { return 1e-9L * (lever.Kind == PropertyKind::Volume ? lever.Value : 1); }

// The saturated states at the temperatures that a search along the lever rule has tried, some of which are
// asked for again.
class RecentSaturations {
 public:
  explicit RecentSaturations(const RealFluidModel& model) : model_(model) {}

  const Saturation& At(Real t) {
    for (const Entry& entry : entries_) {
      if (entry.T == t) return entry.Ends;
    }
    Entry& entry = entries_[oldest_];
    oldest_ = (oldest_ + 1) % entries_.size();
    entry = {t, SaturationAt(model_, t)};
    return entry.Ends;
  }

 private:
  struct Entry {
    Real T = kNotANumber;
    Saturation Ends;
  };

  const RealFluidModel& model_;
  std::array<Entry, 4> entries_;
  size_t oldest_ = 0;
};

// Whether the lever lies beyond an edge of the dome, by more than the margin, that moves away from it as T
// rises: the saturated liquid's entropy and volume rise with T, and the vapour's volume falls. The vapour's
// entropy may have a maximum, as for the heavy fluids, and is not used.
bool IsBeyondRisingEdge(const Saturation& saturation, StateInput lever) {
  if (lever.Value < saturation.Liquid[lever.Kind] - TwinMargin(lever)) return true;
  return lever.Kind == PropertyKind::Volume && lever.Value > saturation.Vapor[lever.Kind] + TwinMargin(lever);
}

// Whether the lever rule can give a twin on the way that `search` walks. Most states next to the dome have
// none, and a search that finds none walks all the way to the end of its range. A lever beyond a rising edge
// at the start is beyond it all the way up.
bool MayMeetDome(RecentSaturations& saturations, StateSearch& line, const RootSearch& search,
                 StateInput lever) {
  const Real end = line.WalkEnd(search);
  if (!std::isfinite(end)) return false;  // nor can the search start
  return end < search.Start || !IsBeyondRisingEdge(saturations.At(search.Start), lever);
}

// The saturated liquid's line at t, with its slopes in T. Its states are the equation's own at the
// ancillary's densities, refined or taken as they are, so that du = T ds - P dv holds along it with the
// equation's own pressure: the ancillary's where the density is refined.
struct LiquidLine {
  StateSlopes At;
  Real Density;
  Real P;  // the ancillary's, which the saturated states' h takes
  Real PByT;
  Real EquationP;
  Real EquationPByT;
  Real VByT;
  Real SByT;
};

// Where the line moves smoothly with T about t: a refinement is not refused a few degrees away, and a density
// taken as it is lies among the liquids'.
std::optional<LiquidLine> SmoothLiquidLine(const RealFluidModel& model, Real t) {
  const Real density = model.SatLiquidDensityAncillary(t);
  const bool refines = model.RefinesSatDensity(false);
  if (refines ? !IsRefined(model, t, density) : !(density * model.Constants().Vc > 1)) return {};
  LiquidLine line{.At = model.Slopes(t, density),
                  .Density = density,
                  .P = model.SatPressureAncillary(t, 0),
                  .PByT = model.SatPressureSlope(t, 0)};
  const Real density_by_t =
      refines ? -(line.At.PByT - line.PByT) / line.At.PByDensity : model.SatDensitySlope(t, false);
  line.EquationP = refines ? line.P : line.At.P;
  line.EquationPByT = refines ? line.PByT : line.At.PByT + line.At.PByDensity * density_by_t;
  const Real v = 1 / density;
  line.VByT = -density_by_t * v * v;
  line.SByT = line.At.SByT + line.At.SByDensity * density_by_t;
  return line;
}

// Whether h or u falls into the dome at the liquid's T, along a line of entropy, for sure. Near the saturated
// liquid h falls by v_l dP_sat/dT for each degree colder, and u by P (v_lv s_l' / s_lv - v_l'). Less what the
// ancillary's pressure and the equation's own part the ends' Gibbs energies by, once for each unit of
// quality, and, where the density is the ancillary's own, what they part its h by: at a low pressure h's fall
// is next to nothing, and a heavy fluid's liquid may have its twin inside the dome. The parts are taken at t
// and allowed to grow a few times over the search's few degrees.
bool FallsIntoDome(const RealFluidModel& model, Real t, const LiquidLine& line, bool by_energy) {
  constexpr Real kMismatchGrowth = 4;
  const Real vapor_density = model.SatVaporDensityAncillary(t);
  const bool smooth = model.RefinesSatDensity(true) ? IsRefined(model, t, vapor_density, true)
                                                    : vapor_density * model.Constants().Vc < 1;
  if (!smooth) return false;
  const CaloricValues vapor = model.Caloric(t, vapor_density);
  const StateSlopes& liquid = line.At;
  const Real p_vapor = model.SatPressureAncillary(t, 1);
  const Real mismatch =
      (vapor.u + p_vapor / vapor_density - t * vapor.s) - (liquid.u + line.P / line.Density - t * liquid.s);
  const Real width = vapor.s - liquid.s;
  const Real v = 1 / line.Density;
  const Real fall = by_energy ? line.P * ((1 / vapor_density - v) * line.SByT / width - line.VByT)
                              : line.PByT / line.Density;
  return width > 0 && fall > kMismatchGrowth * line.SByT * std::abs(mismatch) / width +
                                 kMismatchGrowth * std::abs(line.P - line.EquationP) * line.VByT;
}

// Whether a liquid next to the dome surely has no saturated twin with its u and s, or h and s. Along the
// saturated liquid's line the states are the equation's own, so du = T ds - P dv holds on it, and with
// h = u + P_sat v: from the saturated liquid at the liquid's T they carry u or h down the line to the
// saturated liquid that has the given entropy. Where that value lies clearly below the given one, and falls
// on into the dome, so does that of every mixture with this entropy, colder, and the lever rule meets the
// given value only outside the dome, beyond where a twin may lie. Where the liquid's density is refined, u
// falls into the dome by about P v_lv, nearly RT, for each unit of quality: far more than the mixture's u
// moves by where the ancillary's pressure and the equation's own disagree. h may not, and where the liquid's
// density is the ancillary's own, u's fall is asked for as well (FallsIntoDome). The line is taken as
// straight over the short way; a margin covers its bend and the search's tolerance.
bool HasNoTwinByEntropy(const RealFluidModel& model, const FluidState& liquid, StateInput lever,
                        StateInput given) {
  constexpr Real kShortWay = 0.02L;    // of Tc - T, along which the line hardly bends
  constexpr Real kBendMargin = 0.25L;  // of the terms that the line's slopes give
  constexpr Real kSearchMargin = 10;   // of what the search's tolerance and the twin's margin allow
  const RealFluidConstants& fluid = model.Constants();
  const Real t = liquid.T;
  const bool by_energy = given.Kind == PropertyKind::IntEnergy;
  if (lever.Kind != PropertyKind::Entropy || !(by_energy || given.Kind == PropertyKind::Enthalpy) ||
      !(liquid.x < 0))
    return false;
  if (!(t < kFarFromTc * fluid.Tc) || t < fluid.TLower) return false;
  const std::optional<LiquidLine> line = SmoothLiquidLine(model, t);
  if (!line) return false;

  const StateSlopes& at = line->At;
  const Real v = 1 / line->Density;
  const Real entropy_drop = at.s - lever.Value;
  const Real dt = entropy_drop / line->SByT;  // from t down the line
  if (!(entropy_drop > 0 && dt > 0 && line->VByT > 0 && dt < kShortWay * (fluid.Tc - t))) return false;

  // T ds, and P dv or v dP, along the line, with T, P and v straight in s and in each other. Where the
  // equation's pressure is not the ancillary's, h = u + P_sat v takes the difference times dv as well.
  const Real heat = entropy_drop * (t - dt / 2);
  const Real parted_work =
      ((line->EquationP - line->P) - (line->EquationPByT - line->PByT) * dt / 2) * line->VByT * dt;
  const Real work = by_energy ? (line->EquationP - line->EquationPByT * dt / 2) * line->VByT * dt
                              : -(v - line->VByT * dt / 2) * line->PByT * dt + parted_work;
  const Real miss = (by_energy ? at.u : at.u + line->P * v) - heat + work - given.Value;
  const Real margin = kBendMargin * (entropy_drop * dt / 2 + std::abs(work)) +
                      kSearchMargin * (kCaloricTolerance + TwinMargin(lever) * t);
  if (!(miss < -margin)) return false;
  return (by_energy && model.RefinesSatDensity(false)) || FallsIntoDome(model, t, *line, by_energy);
}

// The mixture with both properties, within a few degrees of t. The lever rule on `lever` is carried on beyond
// the dome, so that the search does not stumble over its edge.
FlashResult MixtureNear(const RealFluidModel& model, Real t, StateInput lever, StateInput given) {
  RecentSaturations saturations(model);
  StateSearch line(given, [&](Real trial_t) {
    const Saturation& saturation = saturations.At(trial_t);
    return saturation.IsothermalMixture(saturation.QualityOf(lever));
  });
  const RootSearch search{.Start = t,
                          .Direction = Slope::AsAtStart,
                          .Tolerance = kCaloricTolerance,
                          .Low = 0.97L * t,
                          .High = std::min(1.03L * t, model.Constants().Tc),
                          .FirstStep = 1e-5L};
  if (!MayMeetDome(saturations, line, search, lever)) return {};
  const FlashResult found = line.Find(search);
  if (!found) return {};
  const FluidState state = saturations.At(found->T).IsothermalMixture(std::clamp<Real>(found->x, 0, 1));
  return std::abs(state[lever.Kind] - lever.Value) < TwinMargin(lever) ? FlashResult(state) : std::nullopt;
}

// Next to the critical point the equation's own dome may reach beyond that of the ancillaries. The states in
// between are not the ones that their temperature and pressure stand for.
bool IsInCriticalLoop(const RealFluidModel& model, const FluidState& state) {
  if (state.IsSaturated() || std::abs(state.T / model.Constants().Tc - 1) > kCriticalRegion) return false;
  const FlashResult stable = StateOnSide(model, state.T, state.P, PhaseSide::ByPressure);
  return !stable || std::abs(stable->v / state.v - 1) > 1e-6L;
}

// The saturated densities jump here, so that one start is not enough.
FlashResult CriticalMixture(const RealFluidModel& model, StateInput lever, StateInput given) {
  constexpr int kStarts = 30;
  for (int i = 1; i <= kStarts && !Failed(); ++i) {
    const Real t = model.Constants().Tc * (1 - kCriticalRegion * i / kStarts);
    if (const FlashResult mixture = MixtureNear(model, t, lever, given)) return mixture;
  }
  return {};
}

// Along an isochore h, u and s rise with T, in the dome as out of it. A saturated state has the u and s of
// the single phase at its density, and its h too where that density is the equation's own at the ancillary's
// pressure, so that none of them jumps where the isochore meets the dome: no other state on it has the
// single phase's value. The search along the lever rule is left for a state within reach of the edge, and for
// a saturated density whose refinement may be refused a few degrees away, where the edge itself may jump.
bool HasNoTwinOnIsochore(const RealFluidModel& model, const FluidState& state, StateInput lever,
                         StateInput given) {
  constexpr Real kBeyondEdge = 1e-6L;  // relative, in the volume: far beyond a twin's margin
  if (lever.Kind != PropertyKind::Volume || !(state.T < kFarFromTc * model.Constants().Tc)) return false;
  const bool vapor = state.x > 0;
  const bool refines = model.RefinesSatDensity(vapor);
  const bool continuous = given.Kind == PropertyKind::IntEnergy || given.Kind == PropertyKind::Entropy ||
                          (given.Kind == PropertyKind::Enthalpy && refines);
  if (!continuous) return false;
  const Real saturated =
      vapor ? model.SatVaporDensityAncillary(state.T) : model.SatLiquidDensityAncillary(state.T);
  const Real beyond = vapor ? state.v * saturated - 1 : 1 - state.v * saturated;
  return beyond > kBeyondEdge && (!refines || IsRefined(model, state.T, saturated, vapor));
}

// Where the ancillaries and the equation overlap, a saturated state has a single-phase double. As in the
// flashes that know T or P, the saturated one holds. `no_twin`: the caller has found that the state surely
// has none.
FlashResult PreferSaturated(const RealFluidModel& model, const FlashResult& state, StateInput lever,
                            StateInput given, bool no_twin = false) {
  if (!state) return {};
  FlashResult mixture;
  if (!no_twin && IsNextToDome(model, *state) && !HasNoTwinOnIsochore(model, *state, lever, given) &&
      !HasNoTwinByEntropy(model, *state, lever, given))
    mixture = MixtureNear(model, state->T, lever, given);
  if (!mixture && IsInCriticalLoop(model, *state)) mixture = CriticalMixture(model, lever, given);
  return mixture ? mixture : state;
}

// The quality by volume at the saturated densities, without the rest of the saturated states.
Real QualityByVolume(const RealFluidModel& model, Real liquid_t, Real vapor_t, Real v) {
  Saturation volumes;
  volumes.Liquid.v = 1 / model.SatLiquidDensityAncillary(liquid_t);
  volumes.Vapor.v = 1 / model.SatVaporDensityAncillary(vapor_t);
  return volumes.QualityOf(AtV(v));
}

}  // namespace

FlashResult FlashPV(const RealFluidModel& model, Real p, Real v) {
  const RealFluidConstants& fluid = model.Constants();
  const std::optional<Real> dew_t = p < fluid.Pc ? model.SatTemperatureAncillary(p, 1) : std::nullopt;
  const bool meets_dome = dew_t && IsWithinRange(*dew_t, fluid.TLower, fluid.Tc);
  if (meets_dome) {
    const Real bubble_t = fluid.PseudoPure ? model.SatTemperatureAncillary(p, 0).value_or(*dew_t) : *dew_t;
    if (!IsBeyondEndOfDome(model, bubble_t, *dew_t, v)) {
      const Real x = QualityByVolume(model, bubble_t, *dew_t, v);
      if (x >= 0 && x <= 1) return MixtureAtPressure(model, SaturationAt(model, bubble_t, *dew_t), p, AtV(v));
    }
  }

  const Real start = meets_dome ? *dew_t : 0.9L * fluid.Tc;
  // Above the critical pressure a pure fluid's isochore reaches it only outside the dome, whose pressures are
  // all lower. Newton's method starts just above Tc, where the pressure rises with the density everywhere:
  // at 0.9 Tc a dense fluid's density may lie where it falls.
  std::optional<Real> newton_start;
  if (p >= fluid.Pc && !fluid.PseudoPure) newton_start = JustAboveTc(fluid.Tc);
  FlashResult state = IfExact(
      SearchIsochore(model, v, {PropertyKind::Pressure, p}, start, EdgeOfDome::Continuous, newton_start));
  if (state) {
    state->P = p;
    state->h = state->u + p * v;
  }
  return state;
}

FlashResult FlashAtVolume(const RealFluidModel& model, Real v, StateInput given) {
  const FlashResult state = SearchIsochore(model, v, given, 0.9L * model.Constants().Tc);
  return PreferSaturated(model, IfExact(state), {PropertyKind::Volume, v}, given);
}

namespace {

// Outside the dome by the refined saturated densities, within the range of the equation. A twin in the dome
// next to it is PreferSaturated's business, which then finds those densities remembered.
bool IsOutsideDome(const RealFluidModel& model, Real t, Real v) {
  constexpr Real kRounding = 1e-9L;
  if (t < model.Constants().TLower) return false;
  if (t >= model.Constants().Tc) return true;
  return v < model.Constants().Vc ? v * model.SatLiquidDensityAncillary(t) < 1 - kRounding
                                  : v * model.SatVaporDensityAncillary(t) > 1 + kRounding;
}

// Where a fluid takes its saturated liquid's density from the ancillary as it is, that density may lie a few
// parts in 10^4 above the equation's own, as far as a cold liquid compressed by some hundred kPa moves: such
// a liquid then lies inside the dome by its density. By its pressure, above the ancillary's and on the rising
// branch of the isotherm, it is the compressed liquid that (T, P) gives. Its h and s fix its pressure, by
// dh = T ds + v dP, so this is the state that they name; a saturated twin, where the search along the lever
// rule finds one, still holds. Its u and s hardly fix its pressure, and the mixture beside it shares them.
bool IsCompressedInsideLiquidEdge(const RealFluidModel& model, const FluidState& state, StateInput given) {
  const RealFluidConstants& fluid = model.Constants();
  if (given.Kind != PropertyKind::Enthalpy || !(state.v < fluid.Vc) || state.T < fluid.TLower ||
      !(state.T < kFarFromTc * fluid.Tc))
    return false;
  const Real saturated = model.SatLiquidDensityAncillary(state.T);
  if (IsRefined(model, state.T, saturated) || !(state.v * saturated * kBesideLiquidDome < 1)) return false;
  return state.P > model.SatPressureAncillary(state.T, 0) &&
         model.PressureWithSlope(state.T, 1 / state.v).ByDensity > 0;
}

// The state by Newton's method from `start`, if it is a single phase within the range of the equation.
FlashResult NewtonSinglePhase(const RealFluidModel& model, StateInput first, StateInput second,
                              TemperatureDensity start, const NewtonBounds& bounds,
                              const StateSlopes* at_start = nullptr) {
  const std::optional<NewtonRoot> found = NewtonState(model, first, second, start, bounds, at_start);
  if (!found) return {};
  const FluidState state = found->State(model);
  if (!IsOutsideDome(model, found->T, 1 / found->Density) &&
      !IsCompressedInsideLiquidEdge(model, state, first))
    return {};
  // A liquid may have a twin far denser than any that the equation is meant for.
  return state.P <= model.Constants().PUpper ? FlashResult(state) : std::nullopt;
}

constexpr Real kThinGas = 1e-6L;  // critical densities
// A liquid's start lies well below Tc, where the ancillary's saturated liquid is sure.
constexpr Real kLiquidStartReducedT = 0.7L;

// The ancillary's saturated liquid at temperatures from the lowest to near Tc, where the ancillaries are
// sure: its entropy, ln T and ln rho, or nothing where the entropy does not rise with T all the way.
void AddSaturatedLiquidLine(const RealFluidModel& model, RealFluidModel::EntropyFlashStarts& starts) {
  constexpr int kNodes = 16;
  const RealFluidConstants& fluid = model.Constants();
  const Real high = kFarFromTc * fluid.Tc;
  if (!(fluid.TLower < high)) return;
  for (int i = 0; i < kNodes; ++i) {
    const Real t = fluid.TLower + (high - fluid.TLower) * i / (kNodes - 1);
    const Real density = model.SatDensityEstimate(t, false);
    const Real s = model.Caloric(t, density).s;
    if (!starts.LineEntropy.empty() && !(s > starts.LineEntropy.back())) {
      starts.LineEntropy.clear();
      return;
    }
    starts.LineEntropy.push_back(s);
    starts.LineLogT.push_back(std::log(t));
    starts.LineLogDensity.push_back(std::log(density));
  }
}

const RealFluidModel::EntropyFlashStarts& EntropyStartsOf(const RealFluidModel& model) {
  if (!model.EntropyStarts) {
    const RealFluidConstants& fluid = model.Constants();
    const Real t = std::max(kLiquidStartReducedT * fluid.Tc, fluid.TLower);
    const Real density = model.SatDensityEstimate(t, false);
    RealFluidModel::EntropyFlashStarts starts{model.Slopes(fluid.Tc, kThinGas / fluid.Vc), t, density,
                                              model.Slopes(t, density)};
    AddSaturatedLiquidLine(model, starts);
    model.EntropyStarts = std::move(starts);
  }
  return *model.EntropyStarts;
}

// The saturated liquid with entropy s, nearly: ln T and ln rho are taken as straight in s between the
// starts' temperatures. A liquid with that entropy lies close to it, since the pressure moves a liquid's
// entropy little. Nothing beyond the ends of that line.
std::optional<TemperatureDensity> SaturatedLiquidStart(const RealFluidModel::EntropyFlashStarts& starts,
                                                       Real s) {
  const std::vector<Real>& entropy = starts.LineEntropy;
  const auto above = std::upper_bound(entropy.begin(), entropy.end(), s);
  if (above == entropy.begin() || above == entropy.end()) return {};
  const size_t i = above - entropy.begin() - 1;
  const Real w = (s - entropy[i]) / (entropy[i + 1] - entropy[i]);
  return TemperatureDensity{std::exp(std::lerp(starts.LineLogT[i], starts.LineLogT[i + 1], w)),
                            std::exp(std::lerp(starts.LineLogDensity[i], starts.LineLogDensity[i + 1], w))};
}

// A state that Newton's method found, and whether it is a liquid next to the dome that surely has no
// saturated twin, which need not then be asked again.
struct EntropyRoot {
  EntropyRoot(FlashResult state = {}, bool no_twin = false) : State(state), NoTwin(no_twin) {}
  FlashResult State;
  bool NoTwin;
};

// A liquid hardly changes its density, so Newton's method starts from the saturated liquid of the ancillary,
// and keeps to densities near it: the one with the given entropy, or where the starts' line does not reach
// it, the one at the fixed start. Given u, the steps go toward the pressure on the isentrope, which reach it
// in a few, where those on u and s creep.
//
// A liquid next to the dome that may have a saturated twin is left to the steps on u or h and s from the
// fixed start all the same: which twin the search for it finds turns on the last digits of its start.
//
// A root beyond Tc is beyond the reach of either, and steps toward it only creep to the bound: with u given
// they give up after a few, and with h given where `give_up_beyond_tc` (a few liquids come back from beyond
// Tc to their root after such steps).
EntropyRoot NewtonLiquidAtEntropy(const RealFluidModel& model, Real s, StateInput given,
                                  bool give_up_beyond_tc) {
  const RealFluidConstants& fluid = model.Constants();
  const RealFluidModel::EntropyFlashStarts& starts = EntropyStartsOf(model);
  const TemperatureDensity start{starts.LiquidT, starts.LiquidDensity};
  NewtonBounds bounds{
      .TLow = fluid.TLower, .THigh = fluid.Tc, .DensityLow = 1 / fluid.Vc, .Shrink = 0.9L, .Grow = 1.1L};
  const bool by_energy = given.Kind == PropertyKind::IntEnergy;
  const std::optional<TemperatureDensity> near = SaturatedLiquidStart(starts, s);
  if (by_energy || near) {
    NewtonBounds quick = bounds;
    quick.ToIsentropicPressure = by_energy;
    quick.GiveUpBeyondBound = by_energy || give_up_beyond_tc;
    quick.FirstStepMayBeLast = !near;  // the table's start is only close
    const FlashResult state =
        NewtonSinglePhase(model, given, AtS(s), near.value_or(start), quick, near ? nullptr : &starts.Liquid);
    if (state && !IsNextToDome(model, *state)) return state;
    if (state && HasNoTwinByEntropy(model, *state, AtS(s), given)) return {state, true};
  }
  bounds.GiveUpBeyondBound = give_up_beyond_tc || by_energy;
  return NewtonSinglePhase(model, given, AtS(s), start, bounds, &starts.Liquid);
}

// A dense state above Tc lies far from the gas's start and beyond the liquid's bound: from a start as dense
// as such states mostly are, and no colder than Tc.
FlashResult NewtonDenseAtEntropy(const RealFluidModel& model, Real s, StateInput given, Real ideal_t) {
  constexpr Real kStartAboveTc = 1.1L;
  constexpr Real kStartDensity = 1.5L;  // critical densities
  const RealFluidConstants& fluid = model.Constants();
  const NewtonBounds bounds{.TLow = fluid.Tc,
                            .DensityHigh = kMaxReducedDensity / fluid.Vc,
                            .Shrink = 0.5L,
                            .Grow = 2,
                            .GiveUpBeyondBound = true};
  const Real t = ideal_t > kStartAboveTc * fluid.Tc ? ideal_t : kStartAboveTc * fluid.Tc;
  return NewtonSinglePhase(model, given, AtS(s), {t, kStartDensity / fluid.Vc}, bounds);
}

// A gas away from its dome is nearly ideal, and one evaluation at Tc and a thin density gives its h or u and
// its s near enough as functions of T and rho: their inverse starts Newton's method.
EntropyRoot NewtonAtEntropy(const RealFluidModel& model, Real s, StateInput given) {
  constexpr Real kBesideDome = 0.9L;    // of the saturated vapour's density
  constexpr Real kBesideRange = 1.01L;  // of the lowest T
  constexpr Real kBelowTc = 0.99L;
  const RealFluidConstants& fluid = model.Constants();
  const Real thin = kThinGas / fluid.Vc;
  const StateSlopes& ideal = EntropyStartsOf(model).ThinGasAtTc;
  const bool enthalpy = given.Kind == PropertyKind::Enthalpy;
  const Real energy = enthalpy ? ideal.u + ideal.P / thin : ideal.u;
  const Real heat_capacity = enthalpy ? ideal.UByT + ideal.PByT / thin : ideal.UByT;
  const Real t = fluid.Tc + (given.Value - energy) / heat_capacity;
  // ds = cv dT / T - R drho / rho
  const Real thin_entropy = ideal.s + ideal.UByT * std::log(t / fluid.Tc);
  Real density = thin * std::exp((thin_entropy - s) / fluid.SpecificGasConstant());
  const NewtonBounds bounds{.TLow = fluid.TLower,
                            .DensityHigh = kMaxReducedDensity / fluid.Vc,
                            .Shrink = 0.5L,
                            .Grow = 2,
                            .LogDensity = true};
  const bool gas_start = t > fluid.TLower && density < 1 / fluid.Vc;
  if (gas_start) {
    // A real vapour has less entropy than the ideal gas, which would put it in the dome: start beside it.
    if (t < fluid.Tc) density = std::min(density, kBesideDome * model.SatDensityEstimate(t, true));
    // A liquid's u or h and s may put the ideal gas's root below the range: the gas's steps then only creep
    // towards its lowest T, for all their steps, before the liquid's start finds it.
    NewtonBounds gas = bounds;
    gas.GiveUpBeyondBound = true;
    if (FlashResult state = NewtonSinglePhase(model, given, AtS(s), {t, density}, gas)) return state;
  }
  if (EntropyRoot liquid = NewtonLiquidAtEntropy(model, s, given, true); liquid.State) return liquid;
  if (FlashResult state = NewtonDenseAtEntropy(model, s, given, t)) return state;
  // A vapour next to the dome may have far less entropy than the ideal gas with its h or u, which then puts
  // the ideal gas's density among the liquids' (or its T below the range): start it beside the dome.
  if (!gas_start && std::isfinite(t)) {
    const Real vapor_t = std::clamp(t, kBesideRange * fluid.TLower, kBelowTc * fluid.Tc);
    const TemperatureDensity beside{vapor_t, kBesideDome * model.SatDensityEstimate(vapor_t, true)};
    if (FlashResult state = NewtonSinglePhase(model, given, AtS(s), beside, bounds)) return state;
  }
  return given.Kind == PropertyKind::Enthalpy ? NewtonLiquidAtEntropy(model, s, given, false) : EntropyRoot();
}

}  // namespace

// At constant h or u the entropy rises with the volume in every phase.
FlashResult FlashAtEntropy(const RealFluidModel& model, Real s, StateInput given) {
  const RealFluidConstants& fluid = model.Constants();
  const StateInput entropy{PropertyKind::Entropy, s};
  if (const EntropyRoot root = NewtonAtEntropy(model, s, given); root.State)
    return PreferSaturated(model, root.State, entropy, given, root.NoTwin);
  Real last_t = 1.4L * fluid.Tc;
  StateSearch line(entropy, [&](Real v) {
    const FlashResult state = SearchIsochore(model, v, given, last_t, EdgeOfDome::Margin);
    if (state) last_t = state->T;
    return state;
  });
  const FlashResult state = line.Find({.Start = fluid.Vc / 2,
                                       .Direction = Slope::Rising,
                                       .Tolerance = kCaloricTolerance,
                                       .Low = fluid.Vc / kMaxReducedDensity,
                                       .FirstStep = 0.05L,
                                       .Shrink = 0.85L,
                                       .Grow = 20});
  if (IfExact(state)) return PreferSaturated(model, state, entropy, given);
  // The search may have come to rest at the step on the dome's edge.
  return last_t < fluid.Tc && !Failed() ? MixtureNear(model, last_t, entropy, given) : std::nullopt;
}

namespace {

// The root near t on the saturated states themselves, by chord steps on the slope of the line there: the
// root that the search along the line would find, to as many digits, or nothing.
FlashResult SettleOnQualityLine(const RealFluidModel& model, Real x, StateInput given, Real t, Real slope,
                                const RootSearch& search) {
  constexpr int kSteps = 3;
  constexpr Real kSettled = 1e-11L;  // relative, in T
  for (int pass = 0; pass < kSteps && !Failed(); ++pass) {
    if (!(t >= search.Low && t < search.High)) return {};
    const FluidState state = SaturationAt(model, t).IsothermalMixture(x);
    const Real step = -(state[given.Kind] - given.Value) / slope;
    if (std::abs(step) <= kSettled * t) return state;
    t += step;
  }
  return {};
}

// Newton's method along the line of quality x, confirmed on the saturated states themselves, whose refined
// densities may not quite be those of its own. It pays where the saturated densities are refined, which the
// search must do at every trial; the ancillary's own densities cost it less than the slopes that Newton's
// method needs.
FlashResult NewtonAtQuality(const RealFluidModel& model, Real x, StateInput given, const RootSearch& search) {
  if (!model.RefinesSatDensity(false) && !model.RefinesSatDensity(true)) return {};
  const std::optional<LineRoot> root = NewtonOnQualityLine(model, x, given, search);
  if (!root) return {};
  return SettleOnQualityLine(model, x, given, root->T, root->Slope, search);
}

// The root that the walk along the line meets, from the fitted line, settled on the saturated states. Where
// the ancillary's densities are taken as they are, they jump to the critical density just below Tc, and the
// bounded search may come to rest on that jump when its root lies close to Tc: there it decides.
FlashResult FittedAtQuality(const RealFluidModel& model, Real x, StateInput given, const RootSearch& search) {
  const std::optional<FittedRoot> fitted =
      FittedRootOnQualityLine(model, x, given, search.Start, search.FirstStep);
  if (!fitted) return {};
  const bool refined = model.RefinesSatDensity(false) || model.RefinesSatDensity(true);
  if (!refined && !(fitted->T < kFarFromTc * model.Constants().Tc)) return {};
  return SettleOnQualityLine(model, x, given, fitted->T, fitted->Slope, search);
}

}  // namespace

FlashResult FlashAtQuality(const RealFluidModel& model, Real x, StateInput given) {
  const RealFluidConstants& fluid = model.Constants();
  StateSearch line(given, [&](Real t) { return SaturationAt(model, t).IsothermalMixture(x); });
  const bool by_volume = given.Kind == PropertyKind::Volume;
  const Real tolerance = by_volume ? 1e-7L * given.Value : kCaloricTolerance;
  RootSearch search{.Start = std::max(0.7L * fluid.Tc, fluid.TLower),
                    .Direction = Slope::AsAtStart,
                    .Tolerance = tolerance,
                    .Low = fluid.TLower,
                    .High = fluid.Tc};
  if (FlashResult state = FittedAtQuality(model, x, given, search)) return state;
  if (FlashResult state = NewtonAtQuality(model, x, given, search)) return state;
  // A start at the triple point whose walk heads down finds nothing, and the scan's root is the fit's.
  if (const std::optional<FittedRoot> fitted =
          FittedRootOfScan(model, x, given, search, fluid.TLower, fluid.Tc)) {
    if (FlashResult state = SettleOnQualityLine(model, x, given, fitted->T, fitted->Slope, search))
      return state;
  }
  if (FlashResult state = line.Find(search)) return state;
  // The line may turn: the enthalpy of a saturated vapour has a maximum. The scan asks the fit first whether
  // a stretch of the line can hold a root at all, and then, where the saturated densities are refined, the
  // ancillary's.
  const bool refined = model.RefinesSatDensity(false) || model.RefinesSatDensity(true);
  const SureSign sure_sign = [&](Real t) {
    const int fitted = FittedSignOnQualityLine(model, x, given, t);
    return fitted != 0 || !refined ? fitted : SureSignOnQualityLine(model, x, given, t);
  };
  if (FlashResult state = line.Scan(fluid.TLower, fluid.Tc, tolerance, sure_sign)) return state;
  if (by_volume) return {};

  search.Start = search.High = fluid.TLower;
  search.Low = fluid.TLower / 2;
  return line.Find(search);
}

}  // namespace zor
