#pragma once

class QToolBar;

namespace zor {

class CommandTable;

// The main tool bar. Adds the commands that only it has; those of the menus must be in the table.
QToolBar* CreateSpeedbar(CommandTable& commands);

}  // namespace zor
