#include "engine/documents/startup.h"

#include "engine/core/errors.h"
#include "engine/core/init.h"
#include "engine/core/run_state.h"
#include "engine/documents/life_cycle.h"
#include "engine/equations/problem.h"
#include "engine/solver/outside_routines.h"
#include "engine/units/init.h"

namespace zor {

void InitGlobals(const std::filesystem::path& program_folder) {
  g_error = {};
  g_mode = {};
  g_run = {};
  InitCore(program_folder);
  InitMainModule();
  InitUnits();
  g_outside_routines = {};

  NewProblem();
}

}  // namespace zor
