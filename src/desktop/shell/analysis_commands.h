#pragma once

// Min/Max, Min/Max Table, and the other commands of the analysis tools.

#include <string_view>

namespace zor {

struct TableRec;

void MinMax1Click();
void MinMaxTable1Click();
void UncertaintyPropagation1Click();
void UncertaintyPropagationTable1Click();
void CurveFit1Click();
void LinearRegression1Click();

// The same, with the choice that g_min_max holds and no dialog, as a macro replays them.
void ReplayMinMax(bool table);

// UNCERTAINTY and UncertaintyTable: compiles, takes the list of `line` and propagates, through one
// solution or through the runs of `table`. False with the error pending.
bool ReplayUncertainty(std::string_view line, std::string_view list, TableRec* table);

// Lets a Min/Max solve ask for its variables.
void AttachMinMaxDialog();

// The macro words that replay the lines these commands record.
void AddAnalysisWords();

}  // namespace zor
