#pragma once

#include <string>
#include <string_view>

#include "engine/platform/real.h"

namespace zor {

struct UnitConversion {
  Real Factor = 1;
  std::string Text = "1";  // Factor for display, with up to nine digits
};

// The factor by which a value in `from` units is multiplied to give `to` units. Either text may be
// enclosed in square brackets or single quotes. Temperatures are differences, and angles do not
// count as a dimension.
//
// An unreadable text or different dimensions set the error state and give the factor 1, as does a
// call made while an error is pending.
UnitConversion UnitConversionFactor(std::string_view from, std::string_view to);

}  // namespace zor
