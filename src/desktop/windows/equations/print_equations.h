#pragma once

#include <string_view>

#include "desktop/toolkit/line_printer.h"

namespace zor {

// With comments and directives in their print styles, tabs at their stops, and long lines broken at
// operators.
void PrintEquations(LinePrinter& printer, std::string_view text);

// All in the normal font, with a tab as five blanks.
void PrintSelection(LinePrinter& printer, std::string_view text);

}  // namespace zor
