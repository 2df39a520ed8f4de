#pragma once

#include <string_view>

#include "desktop/toolkit/line_printer.h"

namespace zor {

// With comments and directives in their print styles, tabs at their stops, and long lines broken at
// operators.
void PrintEquations(LinePrinter& printer, std::string_view text);

// All in the normal font, with a tab as five blanks. A line breaks only within two left margins (measured
// from the paper's edge) of the right edge, before a blank or an operator.
void PrintSelection(LinePrinter& printer, std::string_view text, qreal left_margin);

}  // namespace zor
