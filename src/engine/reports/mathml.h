#pragma once

// Statements as MathML, the form that equation editors and office programs paste. The text is ASCII: every
// other character is written as a character reference, so that it reads the same in any encoding.

#include <string>
#include <vector>

#include "engine/reports/statement_tree.h"

namespace zor {

// A whole <math> element.
std::string MathMLOf(const StatementNode& tree);
// Several statements as the rows of one table in one <math> element, since a paste takes only one root.
std::string MathMLOf(const std::vector<const StatementNode*>& trees);

}  // namespace zor
