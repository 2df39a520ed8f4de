#pragma once

// The notation of unit texts: kJ/kg-K, m^2, ft3/min, s-1, kg^(1/2), (ft/s)/(ft3/lbm), (m/s)^2.
//
// Names are joined by hyphens or middle dots, and everything after a "/" is in the denominator, up to the
// next "*" or parenthesis. Exponents are written with a decimal point under every locale.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/real.h"

namespace zor {

inline constexpr char kMiddleDot = '\xB7';
// A minus sign in an exponent that cannot be taken for the hyphen between two names.
inline constexpr char kExponentMinus = '\xC0';

struct UnitTerm {
  std::string Name;
  Real Exponent = 1;
};

// Users may not put one group inside another; the texts that the unit check builds do.
enum class Nesting { Refused, Allowed };

// The names of a text in order, each with its exponent. They are not looked up. Bad notation sets the error.
std::optional<std::vector<UnitTerm>> ReadUnitTerms(std::string_view text, Nesting nesting);

// An exponent as ReadUnitTerms reads it back, with up to four decimals.
std::string FormatUnitExponent(Real exponent);

}  // namespace zor
