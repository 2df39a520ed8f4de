#pragma once

#include "engine/core/tokens.h"
#include "engine/platform/real.h"

// An argument outside a function's domain sets the error.

namespace zor {

Real FixedOrderBessel(BesselCode code, Real x);

// Of any real order. Order 0 has the domain of the fixed-order function; all others need x > 0.
Real BesselJ(Real order, Real x);
Real BesselY(Real order, Real x);
Real BesselI(Real order, Real x);
Real BesselK(Real order, Real x);

}  // namespace zor
