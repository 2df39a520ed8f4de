/*
 * Gives the Debug pages shared text styles and one way to show an equation, which becomes a single
 * blank when equations are hidden.
 */
#pragma once

// What the pages of the Debug window have in common.

#include <string>
#include <string_view>

#include "engine/analysis/diagnosis/equation_display.h"
#include "engine/analysis/listing.h"

namespace zor::debug_style {

inline constexpr RunStyle kTitle = {.Color = Ink::Red, .Underline = true};
inline constexpr RunStyle kColumnTitle = {.Underline = true};
inline constexpr RunStyle kHeading = {.Bold = true};
inline constexpr RunStyle kExplanation = {Ink::Blue};
inline constexpr RunStyle kHint = {Ink::Green};
inline constexpr RunStyle kLink = {.Color = Ink::Green, .Underline = true, .ResidualsLink = true};

inline std::string ShownText(std::string_view text, TextRange place) {
  // FixCall comes first because it looks for a leading '@', which FixAtSigns might already have
  // replaced.
  return EquationsHidden() ? " " : FixAtSigns(FixCall(text, place));
}

inline std::string ShownText(const EquationRec& equation) {
  return ShownText(equation.Text, equation.Range());
}

}  // namespace zor::debug_style
