#pragma once

#include <string>
#include <vector>

namespace zor {

// A binary lookup file of a material: a column for each header (with its units after a CR), and made-up
// numbers. A header "Name" makes a column of texts.
std::string MaterialTable(const std::vector<std::string>& headers, int rows = 3);

}  // namespace zor
