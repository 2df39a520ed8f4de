#pragma once

namespace zor {

// NewPlot, OverlayPlot and DeletePlot, as the plot setup and the Delete Plot Window dialog record them.
void AddPlotWords();

// PropPlot, as the Property Plot dialog records it.
void AddPropertyPlotWords();
void AddContourPlotWords();

}  // namespace zor
