#pragma once

// What the last calculation left for the Solution window, apart from the values of the variables.

#include <compare>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/number_format.h"

namespace zor {

// A variable of an equation set, or a local of a routine.
struct VariableRef {
  int Module = 0;   // its place in the module list
  int Routine = 0;  // not 0 for a local
  int Number = 0;   // of a local, its place in Locals

  bool IsLocal() const { return Routine != 0; }
  bool IsOfMainProgram() const { return Module == 0 && Routine == 0; }
  // clang-tidy 14 takes the 0 of the comparison that it writes for a null pointer.
  // NOLINTNEXTLINE(modernize-use-nullptr)
  auto operator<=>(const VariableRef&) const = default;
};

// The variables in these two are numbers of the main program.
struct UncertaintyResults {
  struct MeasuredVariable {
    int Variable = 0;
    int UncertaintyVariable = 0;  // holds its uncertainty; 0 when its own record does
  };

  std::vector<int> Calculated;
  std::vector<MeasuredVariable> Measured;
  std::vector<std::vector<Real>> Derivatives;  // of each calculated variable by each measured one
  std::map<int, Real> IntegralUncertainties;   // by variable, after a propagation through a table
};

struct MinMaxResult {
  enum class Family { WithoutDerivatives, WithDerivatives, Genetic };

  bool Maximize = false;
  int Objective = 0;
  std::vector<int> Independents;
  int Calls = 0;  // of the objective, each a solve of the equations
  int Iterations = 0;
  Family Method = Family::WithoutDerivatives;
  int Individuals = 0;
  int Generations = 0;
};

// A variable's format before the Format dialog changed it.
struct FormatUndoEntry {
  VariableRef Variable;
  int Code = 0;
  NumberFormatRec Format;
  std::string Units;
  bool UnitsAuto = false;
};

// Reset when a calculation starts.
struct CalculationResults {
  std::optional<UncertaintyResults> Uncertainty;
  std::optional<MinMaxResult> MinMax;
  int TableRunCount = 0;  // the runs that a table solve was asked for
  std::vector<FormatUndoEntry> FormatUndoList;
};
inline CalculationResults g_results;

// The equations have changed, and nothing that was calculated from them is to be shown any more.
void DiscardResults();

}  // namespace zor
