#pragma once

#include <string>
#include <vector>

#include "engine/platform/real.h"

namespace zor {

inline constexpr int kMaxIndependentVariables = 20;

// What the Min/Max commands search for, and how. Variables are those of the main program, by number.
struct MinMaxSettingsRec {
  bool Maximize = false;
  int ObjectiveVariable = 0;
  std::vector<int> IndependentVariables;
  int Method = 2;
  int MaxFunctionCalls = 400;
  Real Tolerance = 1E-4L;  // relative
  bool StopIfErrorOccurs = false;

  // The genetic method.
  int Individuals = 32;
  int Generations = 128;
  int MutationRate = 2;  // a setting from 1 to 8

  // The Min/Max log: a line for each call, written afresh by every search.
  bool LogCalls = false;
  std::string LogFile;

  // The dialog's display options, which documents do not keep.
  bool ShowProgress = true;
  bool ShowSolutionAfterwards = true;

  bool operator==(const MinMaxSettingsRec&) const = default;
};
inline MinMaxSettingsRec g_min_max;

}  // namespace zor
