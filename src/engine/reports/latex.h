#pragma once

// Statements, names and units as LaTeX. What is written is engine text, ASCII but for the user's own
// characters in strings, units and comments.

#include <string>
#include <string_view>

#include "engine/reports/statement_tree.h"

namespace zor {

// For math mode: "q=\frac{k\cdot A}{L}".
std::string LatexOf(const StatementNode& tree);
std::string LatexOfName(std::string_view name);
// Units as upright text, with their exponents raised: "\mbox{m\textsuperscript{2}}".
std::string LatexOfUnits(std::string_view units);

// For text mode: every character that LaTeX treats specially is escaped.
std::string LatexEscape(std::string_view text);

}  // namespace zor
