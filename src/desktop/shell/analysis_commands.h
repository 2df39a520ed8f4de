#pragma once

// Min/Max, Min/Max Table, and the other commands of the analysis tools.

namespace zor {

void MinMax1Click();
void MinMaxTable1Click();

// The same, with the choice that g_min_max holds and no dialog, as a macro replays them.
void ReplayMinMax(bool table);

// Lets a Min/Max solve ask for its variables.
void AttachMinMaxDialog();

// The macro words that replay the lines these commands record.
void AddAnalysisWords();

}  // namespace zor
