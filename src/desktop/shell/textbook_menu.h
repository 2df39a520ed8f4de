#pragma once

// The menu of ready problems that a textbook file gives, after the other menus, and the help item of the
// problem opened from it at the end of the Help menu.

#include <vector>

#include "desktop/toolkit/document_window.h"

namespace zor {

// Load Textbook.
void LoadTextbook1Click();
// Builds the menu of g_textbook.File, in place of the one before. A file that cannot be read says why.
void AddTextBookMenu();
void RemoveTextBookMenu();
// The Help menu's items for the problem opened last.
std::vector<MenuChoice> TextbookHelpItems();
// After the start-up scan: the one textbook found, or the user's choice of several.
void ChooseStartupTextbook();

}  // namespace zor
