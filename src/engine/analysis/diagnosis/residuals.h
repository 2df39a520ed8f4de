#pragma once

#include <string_view>

#include "engine/analysis/listing.h"

namespace zor {

enum class ListingTarget { Screen, Printer };  // only the screen has colours for headings, and a legend

// Every equation of the problem in solving order, with its block, residuals, unit check and evaluations. The
// sets that were solved for a call come first and the main program last.
Listing ListResiduals(ListingTarget target = ListingTarget::Screen);

// The Units column is the fourth, if the units are checked automatically.
inline constexpr int kResidualsUnitsColumn = 3;
std::string_view UnitsColumnText(const EquationRec& equation);

}  // namespace zor
