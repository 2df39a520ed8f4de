/*
 * Builds three pages of text for tracking down trouble in a problem: variables and equations held
 * back by limits, equations with unit problems, and the calls that led to an error. Each page is a
 * Listing whose lines may carry a subject, which names the variable, equation or stretch of text
 * that the line is about. The pages are filled from the global problem and traceback as they stand
 * at the time of the call.
 */
#include "engine/analysis/diagnosis/debug_pages.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "engine/analysis/diagnosis/debug_style.h"
#include "engine/core/errors.h"
#include "engine/core/settings.h"
#include "engine/equations/problem.h"
#include "engine/equations/titles.h"
#include "engine/platform/scoped_value.h"
#include "engine/solver/traceback.h"
#include "engine/units/unit_check.h"

namespace zor {
namespace {

using namespace debug_style;
using Kind = LineSubject::Kind;

void AddColumnTitles(Listing& page, std::initializer_list<std::string> titles) {
  ListingLine& line = page.AddLine();
  for (const std::string& title : titles) {
    if (!line.Runs.empty()) line.Add("\t");
    line.Add(title, kColumnTitle);
  }
}

// The main program always counts; a subprogram only if it is active, square and not private.
std::vector<const ModuleRec*> SolvedSets() {
  std::vector<const ModuleRec*> sets;
  for (const auto& module : g_problem.ModuleList) {
    const bool used = module->IsSubprogram && module->Active && !module->NotSquare && !module->Private;
    if (module->IsMain() || used) sets.push_back(module.get());
  }
  return sets;
}

// The solver halves a step that meets a limit, so it stops a few of its smallest steps short of it.
bool IsAtLimit(const VariableRec& variable) {
  // The margin grows with the value but not below that for a value of 1. With a tolerance of 1E-9,
  // a value of 50 has a margin of 5E-6, and a value of 0.01 has 1E-7.
  const Real margin =
      100 * g_settings.StopCriteria.ChangeInVarsTol * std::max<Real>(1, std::abs(variable.Value));
  return !variable.IsString &&
         (variable.LowerLimit >= variable.Value - margin || variable.UpperLimit <= variable.Value + margin);
}

void ListConstrainedVariables(Listing& page) {
  for (const ModuleRec* module : SolvedSets()) {
    for (const int number : module->DisplayOrder) {
      const VariableRec& variable = module->Variables[number];
      if (!IsAtLimit(variable)) continue;
      // The title waits for the first variable found. The test relies on the page being empty at
      // the start, so this list has to be the first one on its page.
      if (page.Lines.empty()) {
        page.AddLine(MessageText(Msg::ConstrainedVariablesTitle), kTitle);
        AddColumnTitles(page, {MessageText(Msg::HeadingVariable), MessageText(Msg::HeadingValue),
                               MessageText(Msg::HeadingLower), MessageText(Msg::HeadingUpper), "Routine"});
      }
      const auto shown = [&](Real x) { return FormatValue(variable.Format, x).substr(0, kMaxNameLength); };
      ListingLine& line =
          page.AddLine(fmt::format("{}\t{}\t{}\t{}\t{}", FixAtSigns(variable.Name), shown(variable.Value),
                                   shown(variable.LowerLimit), shown(variable.UpperLimit), module->Name));
      line.Subject = {.Is = Kind::Variable, .Module = module->Index, .Variable = number};
    }
  }
}

void ListConstrainedEquations(Listing& page) {
  bool any = false;
  for (const ModuleRec* module : SolvedSets()) {
    for (const auto& equation : module->Equations) {
      // A residual that is not a number fails this comparison and is therefore listed.
      if (std::abs(equation->ResidualRelative) <= g_settings.StopCriteria.RelResidualTol) continue;
      // The exchange is false only once, so the title appears just before the first equation. The
      // page may already hold variables, which is why its emptiness cannot serve as the test here.
      if (!std::exchange(any, true)) page.AddLine(MessageText(Msg::ConstrainedEquationsTitle), kTitle);
      ListingLine& line = page.AddLine((module->IsMain() ? "" : module->Name + ": ") + ShownText(*equation));
      // The subject holds a plain pointer, which is good only as long as the module keeps this
      // equation.
      line.Subject = {.Is = Kind::Equation, .Equation = {module->Index, 0, equation.get()}};
    }
  }
}

std::string TitleOf(const UnitScope& scope) {
  // A scope inside a routine also has a module, so the routine is tried first.
  if (const RoutineRec* routine = g_problem.Routines.Find(scope.RoutineNumber)) return BlockTitle(*routine);
  return scope.Module->IsMain() ? "Main Program" : BlockTitle(*scope.Module);
}

}  // namespace

Listing ListConstrained() {
  Listing page = {.ColumnWidths = {20, 15, 15, 15}};
  ListConstrainedVariables(page);
  if (!page.Lines.empty()) page.AddLine();
  ListConstrainedEquations(page);
  page.AddLine();
  page.AddLine(MessageText(Msg::ClickVariableForInfoHint), kHint);
  page.AddLine(MessageText(Msg::ClickEquationHint), kHint);
  return page;
}

Listing ListUnitCheck() {
  // The check starts with a clean error state, and the caller's pending error comes back on
  // return.
  const ScopedValue error(g_error, ErrorState());
  const std::vector<UnitProblem> problems = ListUnitProblems();
  Listing page;
  UnitScope scope;  // the main program needs no heading when it is all there is
  for (const UnitProblem& problem : problems) {
    // Compares with the previous scope and stores the new one in the same step, so everything
    // below may use `scope`. Only neighbors are compared: a scope that returns after another gets
    // its heading again.
    if (problem.Scope != std::exchange(scope, problem.Scope)) {
      if (!page.Lines.empty()) page.AddLine();
      page.AddLine(TitleOf(scope), kHeading).RuleBelow = true;
    }
    // Both lines of a problem get this subject, so either one leads to the equation.
    const LineSubject subject = {.Is = Kind::Equation,
                                 .Equation = {scope.Module->Index, scope.RoutineNumber, problem.Equation}};
    page.AddLine(ShownText(*problem.Equation)).Subject = subject;
    // The message quotes the terms of the equation.
    page.AddLine(EquationsHidden() ? " " : FixAtSigns(problem.Text), kExplanation).Subject = subject;
  }
  if (!problems.empty()) page.AddLine();
  page.AddLine(MessageText(problems.empty() ? Msg::NoUnitProblems : Msg::ClickEquationHint), kHint);
  return page;
}

Listing ListTraceback() {
  Listing page = {.ColumnWidths = {18, 11}};
  AddColumnTitles(page, {"Routine", "Call No.", "Equation"});
  for (const TracebackRec& call : g_traceback) {
    // A library's positions are not those of the equation text.
    const TextRange place = call.FromLibrary ? TextRange() : call.Range;
    // A call number of 0 or less is left blank. A private equation is replaced by a fixed phrase,
    // and calls from a library are gray.
    ListingLine& line = page.AddLine(
        fmt::format("{}\t{}\t{}", call.Name, call.CallNumber > 0 ? std::to_string(call.CallNumber) : "",
                    call.Private ? "Private Equation" : ShownText(call.EquationText, place)),
        {call.FromLibrary ? Ink::Gray : Ink::Black});
    // An empty place gives the line no subject. That is so for each library call, whose range was
    // replaced by an empty one above.
    if (place.Length() > 0) line.Subject = {.Is = Kind::Text, .Place = place};
  }
  page.AddLine();
  page.AddLine(MessageText(Msg::ClickLineToJumpHint), kExplanation);
  return page;
}

}  // namespace zor
