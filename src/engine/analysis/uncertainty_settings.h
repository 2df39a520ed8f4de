#pragma once

#include <vector>

#include "engine/platform/real.h"
#include "engine/platform/reserved_bytes.h"

namespace zor {

inline constexpr int kMaxCalculatedVariables = 12;
inline constexpr int kMaxMeasuredVariables = 30;

struct MeasuredVariable {
  int Variable = 0;
  Real Uncertainty = 0;
  bool Relative = false;
  int UncertaintyVariable = 0;  // the variable whose Parametric column gives the uncertainty, if one does

  bool operator==(const MeasuredVariable&) const = default;
};

// What the propagation of uncertainty works on. Variables are those of the main program, by number.
struct UncertaintySettingsRec {
  std::vector<int> Calculated;
  std::vector<MeasuredVariable> Measured;
  ReservedBytes Reserved;

  bool operator==(const UncertaintySettingsRec&) const = default;
};
inline UncertaintySettingsRec g_uncertainty;

}  // namespace zor
