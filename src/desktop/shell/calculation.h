#pragma once

// Solve and Check/Format, and what every calculation command does with the windows.

#include <optional>
#include <string_view>

#include "desktop/toolkit/document_window.h"
#include "engine/equations/variables.h"

namespace zor {

void Solve1Click();
void CheckFormat1Click();

// The macro command CLEAR: drops the solution and compiles again, as Check/Format does but without its
// summary, and does not solve. What the running macro has set stays known.
void ClearResults();

// The check before a command that needs the variables but no solution. False after an error has been shown.
// With `keep`, the variables get back the values and states that it holds, and the units that the program
// sets for them, before the windows hear of it.
bool CheckBeforeCommand(bool solve_direct, const std::optional<StoredSolution>& keep = std::nullopt);

// Whether that check has only stopped at a $IF string, a subscript or a loop limit which a table or a macro
// may set.
bool CheckAwaitsInputs();

// Carry out $SHOWWINDOW and $HIDEWINDOW at the end of a calculation. `default_window` is the one that the
// command would have brought forward, and may be null.
void CheckShowWindow(TGForm* default_window);
void CheckHideWindow();

// Selects the tab of that name, or else the first that begins with it; a plot may be named by its number.
bool SelectTabByName(TGForm& window, std::string_view name);

}  // namespace zor
