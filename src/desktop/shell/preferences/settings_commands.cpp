#include "desktop/shell/preferences/settings_commands.h"

#include <algorithm>
#include <utility>

#include "desktop/macros/macro_words.h"
#include "desktop/shell/main_window.h"
#include "desktop/shell/preferences/default_info_dialog.h"
#include "desktop/shell/preferences/preferences_dialog.h"
#include "desktop/shell/preferences/settings_lines.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/unit_system.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/language/driver.h"
#include "engine/platform/scoped_value.h"
#include "engine/results/results.h"
#include "engine/tables/table.h"
#include "engine/units/default_units.h"

namespace zor {
namespace {

// What outlasts a change of the settings.
enum class Keep { Nothing, Values, Solution };

// By equation set and variable. A compile only adds to both.
using ValueLists = std::vector<std::vector<Real>>;

ValueLists KeepValues() {
  ValueLists lists;
  for (const auto& module : g_problem.ModuleList) {
    std::vector<Real>& values = lists.emplace_back();
    for (const VariableRec& variable : module->Variables) values.push_back(variable.Value);
  }
  return lists;
}

void RestoreValues(const ValueLists& lists) {
  for (size_t index = 0; index < std::min(lists.size(), g_problem.ModuleList.size()); ++index) {
    Numbered<VariableRec>& variables = g_problem.ModuleList[index]->Variables;
    for (int number = 1; number <= std::min<int>(variables.Count(), lists[index].size()); ++number)
      variables[number].Value = lists[index][number - 1];
  }
}

// Units, complex algebra and the case of names are all settled by the compiler. Values that were found in
// `old_units` are no solution in any other system.
void Recompile(Keep keep, UnitSystemRec old_units) {
  const bool solved = g_problem.SolutionValid;
  const ValueLists values = KeepValues();
  MarkDocumentChanged();
  LoadStandardDefaultUnits();
  ResetSolution(ResetMode::DisposeRoutines);
  HideChild(ChildWindowTag::FormattedEquations);
  HideChild(ChildWindowTag::Residuals);
  bool compiled = false;
  {
    const ScopedValue busy(g_run.Calculating, true);
    compiled = CompileEquations({.CheckMode = true});
  }
  if (keep != Keep::Nothing) RestoreValues(values);
  if (keep != Keep::Values) g_problem.SolutionValid = keep == Keep::Solution && solved && compiled;
  if (GetUnitSystemText() != GetUnitSystemText(old_units)) DiscardResults();
  if (!g_problem.SolutionValid) HideChild(ChildWindowTag::Solution);
  NotifyWindows(ProblemEvent::Compiled);
  NotifyWindows(ProblemEvent::SettingsChanged);
}

bool EditPreferences(TPreferencesDlg::Page page, Keep keep) {
  const bool was_complex = g_settings.Options.ComplexMode;
  const UnitSystemRec old_units = g_settings.Units;
  if (!TPreferencesDlg(page).ShowModal()) return false;
  const OptionsRec& options = g_settings.Options;
  MainModule().ComplexMode = options.ComplexMode;
  g_warnings.AlwaysShowWarnings = options.ShowWarnings;
  MainWindow().RestartAutoSave();
  if (!options.UseArrayWindow) DisposeTables(TableKind::Arrays);
  // Real values are no solution of complex equations, which have other variables.
  Recompile(options.ComplexMode == was_complex ? keep : Keep::Nothing, old_units);
  return true;
}

void UnitsCommand(std::string_view argument) {
  const std::optional<UnitSystemRec> units = ReadUnitsLine(argument, g_settings.Units);
  if (!units) return;
  Recompile(Keep::Solution, std::exchange(g_settings.Units, *units));
}

void StopCritCommand(std::string_view argument) {
  const std::optional<StopCriteriaRec> criteria = ReadStopCritLine(argument, g_settings.StopCriteria);
  if (!criteria) return;
  g_settings.StopCriteria = *criteria;
  Recompile(Keep::Nothing, g_settings.Units);
}

void DefVarInfoCommand(std::string_view argument) {
  if (const auto table = ReadDefVarInfoLine(argument, g_settings.DefaultVarInfo))
    ChangeDefaultVarInfo(*table);
}

}  // namespace

void UnitSystem1Click() {
  if (EditPreferences(TPreferencesDlg::Page::UnitSystem, Keep::Solution))
    MacroMemoAdd(UnitsLine(g_settings.Units));
}

void StopCriteria1Click() {
  if (EditPreferences(TPreferencesDlg::Page::StopCriteria, Keep::Nothing))
    MacroMemoAdd(StopCritLine(g_settings.StopCriteria));
}

void Preferences1Click() { EditPreferences(TPreferencesDlg::Page::Options, Keep::Values); }

void DefaultInfo1Click() { TDVarInfoDlg().ShowModal(); }

void AddSettingsWords() {
  AddMacroWord({"Units", UnitsCommand});
  AddMacroWord({"StopCrit", StopCritCommand});
  AddMacroWord({"DefVarInfo", DefVarInfoCommand});
}

}  // namespace zor
