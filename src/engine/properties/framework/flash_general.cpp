// The flashes along an isochore, an isenthalp or a line of constant quality.

#include "engine/properties/framework/flash_routines.h"

namespace zor {
namespace {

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

FlashResult SearchIsochore(const RealFluidModel& model, Real v, StateInput given, Real start) {
  const RealFluidConstants& fluid = model.Constants();
  StateSearch isochore(given, [&](Real t) { return StateAt(model, t, v); });
  if (FlashResult state = isochore.Find(TemperatureSearch(fluid, start, given.Kind))) return state;

  // P and h jump where the isochore leaves the dome, by as much as the ancillaries and the equation differ.
  // What lies in between is the single phase, carried on a little into the dome.
  const Real edge_t = isochore.Closest().X;
  if (!(edge_t < fluid.Tc && edge_t >= fluid.TLower)) return {};
  StateSearch single_phase(given, [&](Real t) { return SinglePhaseState(model, t, v); });
  RootSearch search = TemperatureSearch(fluid, edge_t, given.Kind);
  search.Low = 0.98L * edge_t;
  search.High = 1.02L * edge_t;
  search.FirstStep = 0.001L;
  return single_phase.Find(search);
}

}  // namespace

FlashResult FlashAtVolume(const RealFluidModel& model, Real v, StateInput given) {
  FlashResult state = SearchIsochore(model, v, given, 0.9L * model.Constants().Tc);
  if (state && given.Kind == PropertyKind::Pressure) {
    state->P = given.Value;
    state->h = state->u + state->P * v;
  }
  return state;
}

// At constant h or u the entropy rises with the volume in every phase.
FlashResult FlashAtEntropy(const RealFluidModel& model, Real s, StateInput given) {
  const RealFluidConstants& fluid = model.Constants();
  Real last_t = 1.4L * fluid.Tc;
  StateSearch line({PropertyKind::Entropy, s}, [&](Real v) {
    const FlashResult state = SearchIsochore(model, v, given, last_t);
    if (state) last_t = state->T;
    return state;
  });
  return line.Find({.Start = fluid.Vc / 2,
                    .Direction = Slope::Rising,
                    .Tolerance = kCaloricTolerance,
                    .Low = fluid.Vc / kMaxReducedDensity,
                    .FirstStep = 0.05L,
                    .Shrink = 0.85L,
                    .Grow = 20});
}

FlashResult FlashAtQuality(const RealFluidModel& model, Real x, StateInput given) {
  const RealFluidConstants& fluid = model.Constants();
  StateSearch line(given, [&](Real t) {
    const Saturation saturation = SaturationAt(model, t);
    return saturation.Mixture(x, saturation.Vapor.P, given.Kind);
  });
  const bool by_volume = given.Kind == PropertyKind::Volume;
  const Real tolerance = by_volume ? 1e-7L * given.Value : kCaloricTolerance;
  RootSearch search{.Start = std::max(0.7L * fluid.Tc, fluid.TLower),
                    .Direction = Slope::AsAtStart,
                    .Tolerance = tolerance,
                    .Low = fluid.TLower,
                    .High = fluid.Tc};
  if (FlashResult state = line.Find(search)) return state;
  // The line may turn: the enthalpy of a saturated vapour has a maximum.
  if (FlashResult state = line.Scan(fluid.TLower, fluid.Tc, tolerance)) return state;
  if (by_volume) return {};

  search.Start = search.High = fluid.TLower;
  search.Low = fluid.TLower / 2;
  return line.Find(search);
}

}  // namespace zor
