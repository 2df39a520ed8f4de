#pragma once

// The small arithmetic of subscripts and loop limits: + - * / on whole numbers, constants, and variables that
// already have their value.

#include <optional>
#include <string_view>
#include <vector>

namespace zor {

enum class NumberPurpose {
  Subscript,  // exact division, rounded at the end; no parentheses
  LoopLimit,  // division truncates
};

struct WholeNumber {
  int Value = 0;
  bool UsesLocal = false;         // inside a routine: the value may differ when the routine runs
  bool Determined = true;         // false when such a local has no value yet
  std::vector<int> AssumedSlots;  // of the locals whose present values went into it
};

std::optional<WholeNumber> EvaluateWholeNumber(std::string_view text, NumberPurpose purpose);

// Whether the pending error says no more than that a subscript or a loop limit has no value yet, which a
// table run or a macro may still give it.
bool FailedOnUndeterminedNumber();

}  // namespace zor
