#pragma once

// Starts for Newton's method in (T, rho) along an isobar, close enough to the state that it needs about three
// states from them, from tables that are worked out once per fluid, on the first flash that needs them, and
// kept as long as the model.

#include <optional>

#include "engine/properties/framework/newton_search.h"

namespace zor {

// Above the critical pressure an isobar crosses no dome, and h, u and s rise along it all the way: a state on
// it with one of them given is one root; so too, below Pc, a vapour on its side of the dome. The start comes
// from a fixed ladder of isobars, each worked out at a few temperatures (below Pc, the vapour's): from the
// two around p, where both bracket the value between temperatures at which they have a sound state; nothing
// elsewhere, or for a pseudo-pure fluid below Pc. Below Pc, only for a state that the caller knows to be a
// vapour.
std::optional<TemperatureDensity> IsobarLadderStart(const RealFluidModel& model, Real p, StateInput given);

// Below Pc, for a state surely beyond either end of the dome at p: by far more than the margin by which the
// flash tells a state far from the dome (IsFarFromDome), on the ends at the ancillary's densities. From a
// table of those ends and of the ancillary's saturation pressure, for a pure fluid and away from Tc; nothing
// elsewhere, or for a liquid colder than the table.
// - A liquid hardly feels its pressure: its u and s are nearly those of the saturated liquid at its
//   temperature, and its h that u plus p v. It starts where the saturated liquid, compressed to p, has the
//   value.
// - A vapour starts where the first step of Newton's method from the saturated vapour goes, without the
//   saturated vapour's own slopes.
// `Edge` is the saturation temperature at p, to within a few parts in 1e7: so far from the state that it only
// bounds the search on the state's side.
struct StartBesideDome {
  TemperatureDensity At;
  bool Vapor;
  Real Edge;
};
std::optional<StartBesideDome> StartBesideTheDome(const RealFluidModel& model, Real p, StateInput given);

}  // namespace zor
