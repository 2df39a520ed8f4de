#pragma once

// The main window's commands that show, switch and refresh the Diagram window.

#include <vector>

#include "desktop/toolkit/document_window.h"

namespace zor {

class TDiagramForm;

// Ctrl+D: shows the Diagram window, or switches between edit and run mode when it is the active one.
void DiagramWindow1Click();
// Shows the main window, after the check that brings its outputs up to date.
void ShowMainDiagram(TDiagramForm* active);
// The Windows menu's Diagram submenu, for a diagram that has child windows: the main window, then each child
// window under the window whose hot area opens it.
std::vector<MenuChoice> DiagramWindowChoices();
// Entry 0 is the main window, n the child window of the n-th hot area. The active one switches its mode.
void ShowDiagramWindow(int entry);
bool CanShowDiagramToolBar();
void ShowDiagramToolBarClick();
// Every diagram window to the mode that the main one is not in.
void ShowHideToolbars1Click();
// Compiles, then opens the Diagram Text dialog for a new item of the active diagram window.
void AddDiagramText1Click();
// Compiles with the diagram's inputs and solves what has a single unknown, so that outputs that depend only
// on inputs are current. It shows nothing of its own.
void DoDiagramUpdate();

// Gives the solver the size of the diagram windows, for DIAGRAMWIDTH# and DIAGRAMHEIGHT#.
void InstallDiagramHooks();

}  // namespace zor
