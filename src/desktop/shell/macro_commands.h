#pragma once

namespace zor {

// Fills the table of macro words. Each part of the program that records lines adds its words here.
void AddMacroCommands();

}  // namespace zor
