#pragma once

#include "engine/language/directives/directive.h"

// Conditional compilation: $IF, $IFNOT, $ELSE and $ENDIF.

namespace zor {

void IfDirective(const Directive& directive);
void IfNotDirective(const Directive& directive);
void ElseDirective(const Directive& directive);
void EndIfDirective(const Directive& directive);

// For each line of a branch that is off: whether it is the $ELSE or $ENDIF that ends the branch.
bool EndsInactiveBranch(std::string_view line, Sections& sections);

}  // namespace zor
