#include "engine/documents/startup.h"

#include "engine/analysis/min_max/min_max.h"
#include "engine/analysis/variable_info/var_file.h"
#include "engine/core/errors.h"
#include "engine/core/init.h"
#include "engine/core/run_state.h"
#include "engine/documents/distributable/distributable_record.h"
#include "engine/documents/libraries/library_files.h"
#include "engine/documents/libraries/outside_libraries.h"
#include "engine/documents/libraries/textbook.h"
#include "engine/documents/life_cycle.h"
#include "engine/documents/update_check.h"
#include "engine/documents/window_layout.h"
#include "engine/equations/macro_set.h"
#include "engine/equations/problem.h"
#include "engine/language/attachments.h"
#include "engine/language/directives/data_directives.h"
#include "engine/platform/heap.h"
#include "engine/properties/correlations/ideal_gas/gas_files.h"
#include "engine/properties/correlations/martin_hou/martin_hou_fluid.h"
#include "engine/properties/framework/refprop_bridge.h"
#include "engine/solver/solver_hooks.h"
#include "engine/tables/lookup_source.h"
#include "engine/units/init.h"

namespace zor {

DistributableStart InitGlobals(const std::filesystem::path& program_folder,
                               const std::filesystem::path& program_file) {
  KeepFreedMemoryForReuse();
  g_error = {};
  g_mode = {};
  g_run = {};
  g_layout = {};
  g_custom_colors = {};
  g_macro_set_variables = {};
  g_refprop = {};
  g_distributable = {};
  InitCore(program_folder);
  InitMainModule();
  InitUnits();
  g_gas_files = {};
  g_refrigerants = {};
  RegisterBuiltInProcedures();
  g_loaded_libraries = {};
  g_textbook = {};
  g_update = {};
  g_attachments.Include.Library = IncludeLibraryFile;
  g_attachments.Include.VariableInfo = IncludeVarInfoFile;
  g_attachments.FindMinMax = FindMinMaxAsStored;
  // They are asked only in a distributable program.
  g_attachments.HideWithheldTables = HideWithheldTables;
  g_attachments.HidesEquations = HidesEquations;
  ClearLookupCache();
  g_solver_hooks.CalledSetSolved = DoExportsOf;

  const DistributableStart start =
      program_file.empty() ? DistributableStart::Ordinary : ReadDefaultsFile(program_file);
  NewProblem();
  return start;
}

}  // namespace zor
