#pragma once

// The main window's commands that show, switch and refresh the Diagram window.

namespace zor {

// Ctrl+D: shows the Diagram window, or switches between edit and run mode when it is the active one.
void DiagramWindow1Click();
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
