#pragma once

// The rules for a constant that the user enters by hand.

#include <string>
#include <string_view>
#include <vector>

#include "engine/units/constants.h"

namespace zor {

// The name as typed, with the blanks on its left removed: a blank on its right fails the check below.
std::string TypedConstantName(std::string_view typed);

// Fails when the name is badly formed for a constant of that kind, or is taken by one of `constants`. The
// whole name is compared; StoredConstantName then cuts it to the length that a constant's name has.
bool CheckNewConstantName(std::string_view name, bool is_string, const std::vector<ConstantRec>& constants);
std::string StoredConstantName(std::string_view name);

enum class ConstantEntry {
  Complete,
  Inconsistent,  // complete too, but the two values differ by more than 0.1 %
  // These leave an error pending.
  BadSIValue,
  BadEnglishValue,
  BadUnits,
};

// Reads the two value texts. When one is blank, it and its value are converted from the other.
ConstantEntry CompleteConstantValues(ConstantRec& constant);

}  // namespace zor
