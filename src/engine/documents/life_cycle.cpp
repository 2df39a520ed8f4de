/*
 * Brings the shared global state back to that of an empty problem. NewProblem restores the
 * settings first, because later steps copy from them: the main module takes its complex mode and
 * the warnings take their display option. The tables and plots are spared while a library is
 * loading. The host is told last, when the new state is complete.
 */
#include "engine/documents/life_cycle.h"

#include <utility>

#include "engine/analysis/min_max_settings.h"
#include "engine/analysis/uncertainty_settings.h"
#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/substances.h"
#include "engine/core/warnings.h"
#include "engine/diagram/diagram.h"
#include "engine/documents/report.h"
#include "engine/documents/sections/sections.h"
#include "engine/documents/window_layout.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"
#include "engine/equations/trace.h"
#include "engine/language/driver.h"
#include "engine/results/results.h"
#include "engine/solver/traceback.h"
#include "engine/tables/lookup_source.h"
#include "engine/tables/table.h"
#include "engine/units/constants.h"

namespace zor {
namespace {

constexpr int kLeastConditionLimit = 4;
constexpr int kGreatestConditionLimit = 14;
constexpr int kFallbackConditionLimit = 7;

void ClearEquations() {
  DisposeFunctions();
  DisposeModules();
  ModuleRec& main = MainModule();
  // The right side is built in full before it is assigned, so the name and header text survive the
  // reset of the other members.
  main = {.Name = main.Name, .InUse = true, .Active = true, .HeaderText = main.HeaderText};
  main.ComplexMode = g_settings.Options.ComplexMode;

  // Counted up and not reset, so the number differs from that of the problem just emptied.
  ++g_problem.Generation;
  g_problem.PendingLocalInfo.clear();
  g_problem.VariableComments.clear();
  g_problem.SolutionValid = false;
  g_problem.ResidualsAvailable = g_problem.IterationValuesAvailable = false;
  g_problem.RecompileRequested = false;
  g_results = {};
  g_trace = {};
  ClearTraceback();
  SetEquationText({});
}

void ClearTables() {
  for (const TableKind kind : kTableKinds) DisposeTables(kind);
  g_tables = {};
  PurgeLookupCache();
}

}  // namespace

void RestoreStoredSettings() {
  // The screen font belongs to the person, not to the problem.
  OptionsRec& options = g_settings.Options;
  // Copied before UseStoredSettings, since options refers to the live settings and not to a copy.
  const int screen_font = options.ScreenFont;
  const int screen_size = options.ScreenSize;
  UseStoredSettings();
  options.ScreenFont = screen_font;
  options.ScreenSize = screen_size;

  if (options.ConditionNumberLimit < kLeastConditionLimit ||
      options.ConditionNumberLimit > kGreatestConditionLimit) {
    // A value out of range is replaced, not moved to the nearest bound: 3 and 15 both become 7,
    // while 4 and 14 stay.
    options.ConditionNumberLimit = kFallbackConditionLimit;
  }
  if (g_mode.DistributableMode) options.CheckUnitsAutomatically = false;
  g_settings.Integral = options.KeptIntegral;
  // The exchange empties the kept copy, so it is put back once and a second call does not apply it
  // again.
  if (auto own = std::exchange(g_settings.OwnDefaultVarInfo, {})) g_settings.DefaultVarInfo = std::move(*own);
  LoadDefaultVariableInfo();
}

void NewProblem() {
  RestoreStoredSettings();
  if (!g_mode.LoadingLibrary) {
    ClearTables();
    g_plots = {};
  }
  g_diagram = {};
  g_report = {};
  g_min_max = {};
  g_uncertainty = {};
  // The page orientation is the one part of the layout carried over.
  g_layout = {.Landscape = g_layout.Landscape};
  g_kept_bytes = {};
  ClearEquations();
  ResetLanguage();

  for (SubstanceRec& substance : g_substances) substance.Used = false;
  g_constants.ConstantRedefined = false;
  g_warnings = {};
  // Has to follow the reset on the line above, which would wipe it.
  g_warnings.AlwaysShowWarnings = g_settings.Options.ShowWarnings;
  g_run.LoopCounter = 0;
  g_document = {};
  // Drops an error left by the old problem or by the clearing itself.
  ClearError();
  TheHost().SettingsChanged();
}

}  // namespace zor
