#include "engine/units/unit_check.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/core/host.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/equations/source_text.h"
#include "engine/platform/scoped_value.h"
#include "engine/platform/text.h"
#include "engine/units/check/insert_convert.h"
#include "engine/units/check/suggestion_order.h"
#include "engine/units/check/walk.h"

namespace zor {
namespace {

constexpr size_t kMaxListLength = 120;
// The warning after a table run names fewer than the Solution window's note.
constexpr size_t kNamedInWarning = 5;
constexpr int kMaxRounds = 10;

template <typename Visitor>
void VisitWithBranches(EquationRec& equation, const Visitor& visit) {
  visit(equation);
  if (equation.ThenBranch) VisitWithBranches(*equation.ThenBranch, visit);
  if (equation.ElseBranch) VisitWithBranches(*equation.ElseBranch, visit);
}

template <typename Visitor>
void ForEachEquation(UnitScope scope, const Visitor& visit) {
  const RoutineRec* routine = g_problem.Routines.Find(scope.RoutineNumber);
  for (const auto& equation : routine ? routine->Statements : scope.Module->Equations) {
    VisitWithBranches(*equation, visit);
  }
}

// The routines and separately solved sets of this problem, then its main program. The equations of any other
// module have been copied into the main program.
std::vector<UnitScope> ProblemScopes() {
  std::vector<UnitScope> scopes;
  for (int number = 1; number <= g_problem.Routines.Count(); ++number) {
    if (!g_problem.Routines[number].FromLibrary) scopes.push_back({.RoutineNumber = number});
  }
  for (const auto& module : g_problem.ModuleList) {
    const bool solved_apart = !module->IsMain() && module->Active && !module->ExpandedInline;
    if (solved_apart && !module->FromLibrary && !module->NotSquare) scopes.push_back({module.get()});
  }
  scopes.emplace_back();
  return scopes;
}

bool ShowsLocalVariables() { return g_settings.Options.ShowLocalVariables; }

std::vector<UnitScope> ShownScopes() {
  return ShowsLocalVariables() ? ProblemScopes() : std::vector<UnitScope>(1);
}

// The "@" marks an equation that came from a module.
bool IsShown(const EquationRec& equation) { return ShowsLocalVariables() || !Contains(equation.Text, '@'); }

// True if that gave a variable units.
bool CheckAndRecord(EquationRec& equation, UnitScope scope) {
  UnitWalk walk(equation, scope, 0);
  walk.Run();
  equation.UnitCheckState = static_cast<int>(g_error.ErrorNumber);
  return walk.GaveUnits();
}

// A set of plain arithmetic in which no variable has units has nothing to find and nothing to suggest, in any
// order and any number of rounds. Most large models are such sets, and ordering and walking them would cost
// more than some of their solves. Records that verdict, or gives false at the first equation that needs a
// walk. Only routines have statements with branches.
bool RecordSetNeedsNoWalk(UnitScope scope) {
  if (scope.RoutineNumber != 0 || !VariablesHaveNoUnits(*scope.Module)) return false;
  for (const auto& equation : scope.Module->Equations) {
    if (!NeedsNoWalk(*equation, scope, WithVariables::KnownToHaveNoUnits)) return false;
    equation->UnitCheckState = 0;
  }
  return true;
}

// Units given to a variable can settle or spoil any equation that uses it, so the verdicts that count are
// those of a round that gives none. False where the set needed no walk, and so has no problem.
bool CheckAndRecordAll(UnitScope scope) {
  const bool needs_no_walk = RecordSetNeedsNoWalk(scope);
  if (needs_no_walk && !kCrossCheckUnits) return false;
  const ScopedValue pending_error(g_error, {});
  std::vector<EquationRec*> equations;
  if (scope.RoutineNumber == 0) {
    equations = SuggestionOrder(*scope.Module);
  } else {
    ForEachEquation(scope, [&](EquationRec& equation) { equations.push_back(&equation); });
  }
  bool gave_units = true;
  int rounds = 0;
  for (; gave_units && rounds < kMaxRounds; ++rounds) {
    gave_units = false;
    for (EquationRec* equation : equations) gave_units |= CheckAndRecord(*equation, scope);
  }
  if (kCrossCheckUnits && needs_no_walk) {
    for (const EquationRec* equation : equations)
      ExpectWalkAlike(rounds == 1 && equation->UnitCheckState == 0, *equation);
  }
  return true;
}

void CheckAndRecordProblem() {
  const ScopedValue pending_error(g_error, {});
  for (const UnitScope scope : ProblemScopes()) CheckAndRecordAll(scope);
}

bool FollowsCalculation() {
  return g_settings.Options.CheckUnitsAutomatically && !Failed() && g_problem.SolutionValid;
}

void ListAutoSetUnits(UnitScope scope, std::vector<std::string>& names) {
  if (const RoutineRec* routine = g_problem.Routines.Find(scope.RoutineNumber)) {
    for (const LocalVariableRec& local : routine->Locals) {
      if (local.UnitsAuto) names.push_back(routine->Name + ':' + local.Name);
    }
    return;
  }
  const ModuleRec& module = *scope.Module;
  for (const int number : module.DisplayOrder) {
    const VariableRec& variable = module.Variables[number];
    if (!variable.UnitsAuto || variable.Name.starts_with('@')) continue;
    names.push_back(module.IsMain() ? variable.Name : module.Name + ':' + variable.Name);
  }
}

}  // namespace

bool CheckEquationUnits(const EquationRec& equation, UnitScope scope, int help_topic) {
  return UnitWalk(equation, scope, help_topic).Run();
}

void ClearUnitsCheck() {
  if (!g_settings.Options.CheckUnitsAutomatically) return;
  const auto mark = [](EquationRec& equation) { equation.UnitCheckState = kUnitsUnchecked; };
  for (int number = 1; number <= g_problem.Routines.Count(); ++number) {
    ForEachEquation({.RoutineNumber = number}, mark);
  }
  for (const auto& module : g_problem.ModuleList) ForEachEquation({module.get()}, mark);
}

bool HasUnitProblem(EquationRec& equation, UnitScope scope) {
  if (equation.UnitCheckState == kUnitsUnchecked) {
    const ScopedValue pending_error(g_error, {});
    CheckAndRecord(equation, scope);
  }
  return equation.UnitCheckState > 0;
}

int CountUnitProblems(UnitScope scope) {
  bool marked = false;
  ForEachEquation(scope,
                  [&](EquationRec& equation) { marked |= equation.UnitCheckState == kUnitsUnchecked; });
  if (marked) CheckAndRecordAll(scope);
  int count = 0;
  ForEachEquation(scope, [&](EquationRec& equation) {
    if (equation.UnitCheckState > 0 && IsShown(equation)) ++count;
  });
  return count;
}

int CountUnitProblems() {
  int count = 0;
  for (const UnitScope scope : ShownScopes()) count += CountUnitProblems(scope);
  return count;
}

std::vector<UnitProblem> ListUnitProblems() {
  std::vector<UnitProblem> problems;
  for (const UnitScope scope : ShownScopes()) {
    CheckAndRecordAll(scope);
    ForEachEquation(scope, [&](EquationRec& equation) {
      if (equation.UnitCheckState == 0 || CheckEquationUnits(equation, scope)) return;
      if (FailedWith(Msg::LookupTableOrFileNotFound) || !IsShown(equation)) return;
      problems.push_back({scope, &equation, g_error.ErrorText});
    });
  }
  g_error = {};
  return problems;
}

int InsertConvertCalls() {
  if (g_source.Protected) return 0;
  // Last first, so that no edit moves another. The copies of a DUPLICATE loop ask for the same edit.
  std::map<int, TextEdit, std::greater<>> edits;
  for (const UnitProblem& problem : ListUnitProblems()) {
    UnitWalk walk(*problem.Equation, problem.Scope, 0);
    if (walk.Run() || !walk.Mismatch()) continue;
    if (auto edit = InsertConvertCall(*problem.Equation, *walk.Mismatch()))
      edits.emplace(edit->Range.Start, *edit);
  }
  g_error = {};
  if (edits.empty()) return 0;
  for (const auto& [start, edit] : edits) EditEquationText(edit.Range, edit.Replacement);
  MarkDocumentChanged();
  ResetSolution(ResetMode::DisposeRoutines);
  return static_cast<int>(edits.size());
}

bool HasUnitErrors() {
  if (!FollowsCalculation()) return false;
  bool found = false;
  for (const UnitScope scope : ProblemScopes()) {
    CheckAndRecordAll(scope);
    ForEachEquation(scope, [&](EquationRec& equation) {
      found = found || (equation.UnitCheckState != 0 && !CheckEquationUnits(equation, scope));
    });
    if (found) return true;
  }
  ClearError();
  return false;
}

std::optional<std::string> HasAutoSetUnits() {
  if (!FollowsCalculation() || MainModule().ComplexMode) return std::nullopt;
  std::vector<UnitScope> scopes = ProblemScopes();
  // The routines' locals first, then the main program ahead of the subprograms, as the sets are listed.
  const auto first_set =
      std::find_if(scopes.begin(), scopes.end(), [](UnitScope scope) { return scope.RoutineNumber == 0; });
  std::rotate(first_set, scopes.end() - 1, scopes.end());

  std::vector<std::string> names;
  for (const UnitScope scope : scopes) ListAutoSetUnits(scope, names);
  if (names.empty()) return std::nullopt;
  names.resize(std::min(names.size(), kNamedInWarning));
  return ("Check the units for: " + Join(names, " ") + ' ').substr(0, kMaxListLength);
}

bool CheckUnitsBeforeSolving() {
  if (!g_settings.Options.CheckUnitsAutomatically || Failed()) return false;
  for (const UnitScope scope : ProblemScopes()) {
    if (!CheckAndRecordAll(scope)) continue;
    bool found = false;
    ForEachEquation(scope,
                    [&](const EquationRec& equation) { found = found || equation.UnitCheckState > 0; });
    if (found) return true;
  }
  return false;
}

void WarnOfUnitProblems() {
  ShowMessageBox(MessageText(Msg::UnitProblemsDetected), MessageKind::Warning);
  // No one is there to open the Check Units window.
  if (!g_mode.BatchMode && !g_mode.MacroLogOn) return;
  const ScopedValue pending_error(g_error, {});
  for (const UnitProblem& problem : ListUnitProblems()) {
    const std::string_view text = problem.Equation->Text;
    TheHost().WriteLog(std::string(text.substr(text.starts_with('~') ? 1 : 0)) + ": " + problem.Text);
  }
}

void ShowUnitWarnings() {
  if (HasUnitErrors()) {
    ShowMessageBox(MessageText(Msg::UnitProblemsDetected), MessageKind::Warning);
  } else if (const std::optional<std::string> names = HasAutoSetUnits()) {
    ShowMessageBox(MessageText(Msg::NoUnitProblemsButSuggested, *names), MessageKind::Warning);
  }
}

void CheckUnitsAfterCalculation() {
  if (FollowsCalculation()) CheckAndRecordProblem();
}

void CheckUnitsAfterCompile() {
  if (g_settings.Options.CheckUnitsAutomatically && g_problem.EquationsCompiled) CheckAndRecordProblem();
}

}  // namespace zor
