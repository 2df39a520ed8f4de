#pragma once

// Building, tidying and simplifying the unit texts of partial results, such as (kJ)*(1/(kg-K)).

#include <string>
#include <string_view>

#include "engine/platform/real.h"

namespace zor {

std::string EmptyToDim(std::string_view units);
// The reverse, for a message that shows an input without units as "[]".
std::string DimToEmpty(std::string_view units);

std::string Parenthesize(std::string_view text);
// Only a text with an operator or a sign, and only if it is not one group already.
std::string ParenthesizeCompound(std::string_view text);
// Whether one of the characters stands outside all parentheses and brackets, or opens the outermost.
bool HasOuterOperator(std::string_view expression, std::string_view operators);
// Only an expression that is a sum or a difference.
std::string ParenthesizeSum(std::string_view expression);
// The same, and a product or a quotient too.
std::string ParenthesizeDivisor(std::string_view expression);

// An empty text stands for no units.
std::string UnitProductText(std::string_view left, std::string_view right);
std::string UnitQuotientText(std::string_view left, std::string_view right);
std::string UnitPowerText(std::string_view base, Real exponent);

// For messages: drops the inner parentheses that neither a "/" nor a "^" needs.
std::string RemoveRedundantParens(std::string text);
std::string SpaceStars(std::string_view text);

// Collects equal names: (kJ)*(1/(kg-K))*(kg) gives kJ/K. A pure number, or a text that cannot be read,
// gives "-"; the latter sets the error.
std::string SimplifyUnitText(std::string_view text);

// Whether the text names the unit "any", which agrees with every other.
bool NamesAnyUnit(std::string_view text);

}  // namespace zor
