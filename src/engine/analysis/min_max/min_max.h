#pragma once

// Finding the minimum or maximum of one variable of the main program by varying the unknowns that have no
// equation, as g_min_max says. Each call of the objective is one solve of the equations, on blocks made once.

#include <optional>
#include <string>
#include <string_view>

#include "engine/analysis/run_start.h"
#include "engine/analysis/table_run.h"

namespace zor {

inline constexpr int kMaxSearchedVariables = 10;

// Before the variables are chosen: a search needs from 1 to 10 unknowns without an equation.
bool CheckDegreesOfFreedom(int degrees_of_freedom);

// Whether the choice in g_min_max fits the problem: as many independent variables as degrees of freedom, an
// objective that the equations calculate, and finite bounds where the method needs them.
bool CheckMinMaxChoice(int degrees_of_freedom);

// Why a search by `method` (of MinMaxSettingsRec) over `independents` variables cannot vary `name` between
// these bounds: the lower one is above the upper, or the method needs finite ones. Nothing when it can.
std::optional<std::string> RefuseBounds(int method, size_t independents, std::string_view name, Real lower,
                                        Real upper);

// Searches with the main program's single equations solved, and ends with the best point solved once more,
// so that the variables hold its solution. Fills g_results.MinMax. False, with the error pending, when the
// search could not start or ended with an error.
bool FindMinMax();

// What a search started without a person to ask does: Min/Max in a distributable program, a diagram's
// animation or a macro takes the stored choice.
bool FindMinMaxAsStored(int degrees_of_freedom);

// The search of the Min/Max Table command, run after run. The blocks of one run serve the next while the
// runs have the same inputs.
class TableOptimizer final : public RunOptimizer {
 public:
  void BeginTable() override;
  void FindMinMax() override;

 private:
  BlockCache blocks_;
};

}  // namespace zor
