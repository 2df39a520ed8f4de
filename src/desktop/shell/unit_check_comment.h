#pragma once

// Old documents list the equations that are left out of the unit check in a comment: {$NC$3 7 }.

#include <vector>

namespace zor {

// Takes the comment out of the equation text, and gives its numbers.
std::vector<int> TakeNoUnitCheckComment();

// Once the text is compiled: takes those equations out of the unit check, up to the first that is missing.
void FixNoUnitCheckInfo(const std::vector<int>& numbers);

}  // namespace zor
