#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/units/unit_table.h"

namespace zor {

// What a unit text amounts to (see unit_syntax.h). Comments are dropped, and only 30 characters count. A text
// that cannot be read sets the error.
std::optional<UnitMeasure> ParseUnitString(std::string_view text, UnitSearch search = UnitSearch::First);

struct UnitConversion {
  Real Factor = 1;
  std::string Text = "1";  // Factor, rounded for display
};

// The factor by which a value in `from` units is multiplied to give `to` units. Either text may be
// enclosed in square brackets or single quotes. Temperatures are differences, and angles do not
// count as a dimension.
//
// An unreadable text or different dimensions set the error state and give the factor 1, as does a
// call made while an error is pending.
UnitConversion UnitConversionFactor(std::string_view from, std::string_view to);

std::string FormatFactor(Real factor);

}  // namespace zor
