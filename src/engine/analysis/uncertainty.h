#pragma once

// The propagation of uncertainty through one solution, for the variables of g_uncertainty.

#include <optional>
#include <string>
#include <string_view>

#include "engine/analysis/uncertainty_settings.h"

namespace zor {

inline constexpr int kMaxStoredMeasuredVariables = 25;  // what a document keeps

// Variables that an equation of their own sets to a constant may be measured ones; the rest may be
// calculated. After a compile in uncertainty mode.
bool MayBeMeasured(int number);

// After the compile of the Uncertainty Propagation command: gives the measured variables their
// uncertainties, solves the equations and propagates g_uncertainty through the solution, which
// g_results.Uncertainty and the variables then hold. False after a failure, which has been shown.
bool SolveWithUncertainty();

// The list of an UNCERTAINTY line, "rho, P=A0.5, T=R0.01", or in a table "T=COLUMN uT", read into settings:
// the calculated variables come first, the measured ones have "=". Entries are parted by ", ", so that a
// number with a decimal comma stays whole. Nothing when an entry is not understood, or either kind is
// missing; the limits are those of
// UncertaintyCountsRefusal.
std::optional<UncertaintySettingsRec> ReadUncertaintyList(std::string_view list);

// The message for more calculated or measured variables than a propagation takes; empty when they fit.
std::string UncertaintyCountsRefusal(size_t calculated, size_t measured);

// The shortest text that reads back as the same number, for the UNCERTAINTY line.
std::string ShortestNumberText(long double x);

}  // namespace zor
