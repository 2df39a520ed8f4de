#pragma once

#include "engine/language/directives/directive.h"

// These note their choice in g_directives.Windows. A name that is no window's changes nothing.

namespace zor {

void ShowWindowDirective(const Directive& directive);

// Also hides the window at once.
void HideWindowDirective(const Directive& directive);

}  // namespace zor
