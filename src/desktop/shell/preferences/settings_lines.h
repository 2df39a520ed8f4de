#pragma once

// The macro lines that stand for settings. A reader gets the text after the line's word; one that cannot make
// sense of it fails and gives nothing.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/settings.h"

namespace zor {

std::string UnitsLine(const UnitSystemRec& units);
std::optional<UnitSystemRec> ReadUnitsLine(std::string_view argument, UnitSystemRec units);

std::string StopCritLine(const StopCriteriaRec& criteria);
std::optional<StopCriteriaRec> ReadStopCritLine(std::string_view argument, StopCriteriaRec criteria);

// Names only what differs from `before`.
std::string DefVarInfoLine(char letter, const DefaultVarInfoRec& before, const DefaultVarInfoRec& info);
std::optional<DefaultVarInfoTable> ReadDefVarInfoLine(std::string_view argument, DefaultVarInfoTable table);

// The display styles that a letter's defaults may have.
struct DefaultStyle {
  NumberStyle Style;
  char Letter;
  const char* Caption;
};
inline constexpr DefaultStyle kDefaultStyles[] = {{NumberStyle::Auto, 'A', "&Auto"},
                                                  {NumberStyle::Fixed, 'F', "&Fixed decimal"},
                                                  {NumberStyle::Exponential, 'E', "&Exponential"},
                                                  {NumberStyle::Hidden, 'H', "&Hidden"}};
char DefaultStyleLetter(NumberStyle style);
std::optional<NumberStyle> DefaultStyleOf(char letter);

}  // namespace zor
