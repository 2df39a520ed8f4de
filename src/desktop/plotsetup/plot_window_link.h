#pragma once

// What the plot setup asks of the Plot window and of the screen.

namespace zor {

// Brings a plot that a command or a macro made into the Plot window; without plots the window hides.
// The window first writes back into `shown_before` what only it holds, as on any change of tab.
void ShowCommittedPlot(int plot_no, int shown_before = 0);

// The standard font's average character width and line height, by which titles and labels are placed.
void MeasureStandardFont();

}  // namespace zor
