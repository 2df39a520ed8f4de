#pragma once

// Statements as MathML, the form that equation editors and office programs paste. The text is ASCII: every
// other character is written as a character reference, so that it reads the same in any encoding.

#include <string>

#include "engine/reports/statement_tree.h"

namespace zor {

// A whole <math> element.
std::string MathMLOf(const StatementNode& tree);

}  // namespace zor
