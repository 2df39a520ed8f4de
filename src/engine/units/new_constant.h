#pragma once

// The rules for a constant that the user enters by hand.

#include <string_view>
#include <vector>

#include "engine/units/constants.h"

namespace zor {

// Fails when the name is badly formed for a constant of that kind, or is taken by one of `constants`.
bool CheckNewConstantName(std::string_view name, bool is_string, const std::vector<ConstantRec>& constants);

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
