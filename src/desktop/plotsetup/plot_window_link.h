#pragma once

// What the plot setup asks of the Plot window and of the screen.

namespace zor {

// Brings a plot that a command or a macro made into the Plot window; without plots the window hides.
void ShowCommittedPlot(int plot_no);

// The standard font's average character width and line height, by which titles and labels are placed.
void MeasureStandardFont();

}  // namespace zor
