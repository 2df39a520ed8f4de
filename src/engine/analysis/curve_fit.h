#pragma once

#include <span>
#include <string_view>

#include "engine/platform/real.h"

namespace zor {

// The procedure CURVEFIT1D: a least-squares polynomial. `fit_type` is POLY1 to POLY8, or LINEAR for POLY1.
// The inputs are the x values followed by the y values. As far as there are outputs, they get the
// coefficients from the constant up, the RMS error, the mean error, R squared, and the coefficients' standard
// errors.
void CallCurveFit1D(std::string_view fit_type, std::span<const Real> inputs, std::span<Real> outputs);

}  // namespace zor
