#pragma once

#include <cmath>
#include <functional>
#include <limits>

#include "engine/platform/real.h"

namespace zor {

inline constexpr Real kUnbounded = std::numeric_limits<Real>::infinity();
inline constexpr Real kNotANumber = std::numeric_limits<Real>::quiet_NaN();

// Not a number where it has no value.
using Residual = std::function<Real(Real)>;

// Of the residual, on the branch where the root is wanted.
enum class Slope { Rising, Falling, AsAtStart };

// A search for the root in a positive variable. Far outside their range the equations of state have loops
// with roots that mean nothing, so a search never leaps: it walks from a start that is known to be sound.
struct RootSearch {
  Real Start;
  Slope Direction;
  Real Tolerance;  // the largest residual that counts as a root
  Real Low = 0;
  Real High = kUnbounded;
  Real FirstStep = 0.01L;  // relative to Start
  Real Shrink = 0.8L;      // the most that one step may change the variable by, as factors
  Real Grow = 1.5L;
  Real Landmark = 0;  // tried before any step goes below it
};

// The best point of a search. A root is found to about twelve digits whatever the tolerance, because the
// solver takes differences of the results.
struct Root {
  Real X = kNotANumber;
  Real F = kUnbounded;
  bool Found = false;
};

// Gives up when an error is set, as by the user's stop request.
Root FindRoot(const Residual& residual, const RootSearch& search);

// The end of the interval towards which `search` walks from its start, from the residual there and at its
// first step, as the search itself takes them: with no change of sign on the way, it never goes elsewhere.
// Not a number where the search cannot start.
Real WalkEnd(const Residual& residual, const RootSearch& search);

// The residual's sign at a point, where it can be told without working the residual out; 0 elsewhere.
using SureSign = std::function<int(Real)>;

// The first root from `low` upwards, for a residual with several branches, in kScanIntervals equal steps.
// Where `sure_sign` is sure of both ends of an interval and they agree, the interval holds no change of sign,
// and the residual is not worked out there.
inline constexpr int kScanIntervals = 60;
Root ScanForRoot(const Residual& residual, Real low, Real high, Real tolerance,
                 const SureSign& sure_sign = {});

}  // namespace zor
