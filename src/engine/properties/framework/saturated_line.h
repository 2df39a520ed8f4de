#pragma once

// The saturated states of a pure fluid as smooth functions of the temperature, fitted once to the model's own
// saturated states. A line of quality is then known everywhere at the cost of a few sums: where it rises or
// falls, and where it meets a given value. A search along it starts at that root, which lies within rounding
// of the true one, and takes the true states only there.

#include <optional>

#include "engine/properties/framework/fluid_state.h"
#include "engine/properties/framework/root_search.h"

namespace zor {

// A temperature on a line of quality, with the slope there of the property that is searched for.
struct FittedRoot {
  Real T;
  Real Slope;
};

// The root that a walk along the line of quality x from `start` meets, in the direction that the line's slope
// at the start gives and without a turn of the line on the way: the root of the fitted line, where its fit is
// close enough to tell. Nothing where it is not, as for a pseudo-pure fluid, across a stretch that the fit
// cannot follow, where the line may turn on the way, or beyond the end of the fit near Tc. `first_step` is
// the relative step that the walk takes first, upwards, to tell its direction.
std::optional<FittedRoot> FittedRootOnQualityLine(const RealFluidModel& model, Real x, StateInput given,
                                                  Real start, Real first_step);

// The sign of the miss of the given value at t on the line of quality x, where the fit is sure that it is
// the saturated states' own; 0 where it may not be.
int FittedSignOnQualityLine(const RealFluidModel& model, Real x, StateInput given, Real t);

// Where the walk of `walk` starts at its low end and heads down from there, it meets no root, and the flash
// scans the line from `low` to `high` in ScanForRoot's steps: the root of the first step across which the
// miss changes sign. Nothing where the fit is not sure of the miss's sign at every point up to it, or the
// line may turn within that step.
std::optional<FittedRoot> FittedRootOfScan(const RealFluidModel& model, Real x, StateInput given,
                                           const RootSearch& walk, Real low, Real high);

}  // namespace zor
