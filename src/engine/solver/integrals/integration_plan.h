#pragma once

#include <optional>
#include <vector>

#include "engine/equations/module.h"

namespace zor {

// One integration variable, with what has to be done at each of its steps.
struct Integration {
  IntegrationSlotRec* Slot = nullptr;
  std::vector<IntegralTermRec*> Terms;  // the last one steers the step
  int LastBlock = 0;                    // of those that use the variable
  std::vector<int> VaryingBlocks;       // those up to LastBlock whose solution may change from step to step
  std::vector<Integration> Inner;       // run in full at every step, in this order
};

// The outermost integrations of a blocked set, in solving order. Integrations whose blocks overlap are
// nested.
std::optional<std::vector<Integration>> PlanIntegrations(ModuleRec& module);

}  // namespace zor
