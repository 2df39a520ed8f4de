#pragma once

// Residual equations that several fluids share in form: the exponents of every term are the form's, the
// coefficients each fluid's own. A fluid's file names its form and gives only its coefficients, in the form's
// order (fluid_file.h), so that no fluid carries a copy of exponents that could drift from the published
// ones.

#include "engine/properties/realfluids/helmholtz_terms.h"

namespace zor {

// Of n delta^d tau^t exp(-delta^l), as in PowerTerm.
struct TermExponents {
  Real d;
  Real t;
  int l = 0;
};

// clang-format off

// Span and Wagner's short form for nonpolar fluids, Int. J. Thermophys. 24 (2003) 41.
inline constexpr TermExponents kNonpolarShortForm[] = {
    // d  t       l
    {1, 0.25L},
    {1, 1.125L},
    {1, 1.5L},
    {2, 1.375L},
    {3, 0.25L},
    {7, 0.875L},
    {2, 0.625L,  1},
    {5, 1.75L,   1},
    {1, 3.625L,  2},
    {4, 3.625L,  2},
    {3, 14.5L,   3},
    {4, 12,      3},
};

// Span and Wagner's short form for polar fluids, Int. J. Thermophys. 24 (2003) 111.
inline constexpr TermExponents kPolarShortForm[] = {
    // d  t       l
    {1, 0.25L},
    {1, 1.25L},
    {1, 1.5L},
    {3, 0.25L},
    {7, 0.875L},
    {1, 2.375L,  1},
    {2, 2,       1},
    {5, 2.125L,  1},
    {1, 3.5L,    2},
    {1, 6.5L,    2},
    {4, 4.75L,   2},
    {2, 12.5L,   3},
};

// Miyamoto and Watanabe's nineteen terms for propane, n-butane and isobutane.
inline constexpr TermExponents kLightAlkaneForm[] = {
    // d   t       l
    {1,  -0.25L},
    {1,  1.5L},
    {2,  -0.75L},
    {2,  0},
    {3,  1.25L},
    {5,  1.5L},
    {8,  0.5L},
    {8,  2.5L},
    {3,  1.5L,   1},
    {3,  1.75L,  1},
    {8,  -0.25L, 1},
    {5,  3,      1},
    {6,  3,      1},
    {1,  4,      2},
    {5,  2,      2},
    {7,  -1,     2},
    {2,  2,      3},
    {3,  19,     3},
    {15, 5,      3},
};

// The modified Benedict-Webb-Rubin equation as forty Helmholtz terms: the six at delta^0 come from integrating
// its exponential terms, the nineteen after them are its polynomial, the last fifteen its exponential terms.
inline constexpr TermExponents kModifiedBwrForm[] = {
    // d   t     l
    {0,  3},
    {0,  4},
    {0,  5},
    {0,  3,    2},
    {0,  4,    2},
    {0,  5,    2},
    {1,  0},
    {1,  0.5L},
    {1,  1},
    {1,  2},
    {1,  3},
    {2,  0},
    {2,  1},
    {2,  2},
    {2,  3},
    {3,  0},
    {3,  1},
    {3,  2},
    {4,  1},
    {5,  2},
    {5,  3},
    {6,  2},
    {7,  2},
    {7,  3},
    {8,  3},
    {2,  3,    2},
    {2,  4,    2},
    {2,  5,    2},
    {4,  3,    2},
    {4,  4,    2},
    {4,  5,    2},
    {6,  3,    2},
    {6,  4,    2},
    {6,  5,    2},
    {8,  3,    2},
    {8,  4,    2},
    {8,  5,    2},
    {10, 3,    2},
    {10, 4,    2},
    {10, 5,    2},
};

// clang-format on

}  // namespace zor
