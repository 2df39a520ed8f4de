#pragma once

// A box of a place or a size that takes a number or the name of a variable that is to give it.

#include <optional>
#include <string_view>

namespace zor {

struct PlaceEntry {
  int Binding = 0;  // the variable, or 0 for a number
  int Value = 0;
};

// A name binds its variable, made when it is new with `current` clamped to 0..`upper_limit` as its value;
// anything else must be an integer. Nothing for an entry that is neither.
std::optional<PlaceEntry> ReadPlaceOrVariable(std::string_view text, int upper_limit, int current);

}  // namespace zor
