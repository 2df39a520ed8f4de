#pragma once

// The command table, a file for each menu. To give a command its work, fill in Run and Enabled in its entry.

#include "desktop/toolkit/commands.h"

namespace zor {

struct MenuSpec {
  QString Caption;
  std::vector<CommandSpec> Items;                 // an empty entry is a separator
  std::function<std::vector<MenuChoice>()> Tail;  // the entries that follow the commands
  std::function<void()> OnOpen;
};

MenuSpec FileMenu();
MenuSpec EditMenu();
MenuSpec SearchMenu();
MenuSpec OptionsMenu();
MenuSpec CalculateMenu();
MenuSpec TablesMenu();
MenuSpec PlotsMenu();
MenuSpec WindowsMenu();
MenuSpec HelpMenu();

// The commands that only a button has.
CommandSpec SaveButton();
CommandSpec HighlightButton();
CommandSpec ParametricButton();
CommandSpec LookupButton();
CommandSpec TracebackButton();
CommandSpec AddDiagramTextButton();

QMenu* CreateHiliteColorsMenu(QWidget* parent);

// The help numbers that F1 opens on a highlighted item, and on a menu without one; 0 for none.
int HelpTopicOfCommand(Command command);
int HelpTopicOfMenu(const QString& caption);

// Conditions that several menus share.
bool HasParametricTable();
bool HasLookupTable();
bool HasAnyTable();

}  // namespace zor
