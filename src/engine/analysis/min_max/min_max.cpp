/*
 * Searches for the extreme of one main-program variable by solving the equations again at each
 * trial point. Search leads to RunSearch, where SearchedProblem marks the independent variables as
 * known and blocks the equations, RunMethod drives the chosen method through an Objective, and the
 * best point is solved once more at the end. The settings come from g_min_max and trial values are
 * written straight into the main module's variables, so these hold the last point tried until that
 * final solve. Points, bounds and guesses all follow the order of g_min_max.IndependentVariables.
 */
#include "engine/analysis/min_max/min_max.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <utility>

#include "engine/analysis/min_max/search_methods.h"
#include "engine/analysis/min_max_settings.h"
#include "engine/core/errors.h"
#include "engine/core/host.h"
#include "engine/core/notify.h"
#include "engine/core/number_format.h"
#include "engine/core/run_state.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/scoped_value.h"
#include "engine/results/results.h"
#include "engine/solver/blocking.h"
#include "engine/solver/limits.h"
#include "engine/solver/solve.h"

namespace zor {
namespace {

using Point = std::vector<Real>;

constexpr int kLogDigits = 15;

const VariableRec& MainVariable(int number) { return MainModule().Variables[number]; }

bool IsChosen(int number) {
  const std::vector<int>& chosen = g_min_max.IndependentVariables;
  return std::find(chosen.begin(), chosen.end(), number) != chosen.end();
}

// Genetic places its genes as fractions between the bounds and golden section divides the interval
// itself, so neither can work with an infinite one. The other methods start from the guess.
bool NeedsFiniteBounds(int method, size_t independents) {
  return method == 3 || (method == 1 && independents == 1);
}

// The same method number names a different algorithm for a single variable, matching the choice in
// RunMethod and LocalSearch.
std::string MethodName(int method, size_t independents) {
  const bool single = independents == 1;
  switch (method) {
    case 1:
      return single ? "Golden Section" : "Direct Search";
    case 3:
      return "Genetic";
    default:
      return single ? "Quadratic Approximations" : "Variable Metric";
  }
}

MinMaxResult::Family FamilyOf(int method) {
  switch (method) {
    case 1:
      return MinMaxResult::Family::WithoutDerivatives;
    case 3:
      return MinMaxResult::Family::Genetic;
    default:
      return MinMaxResult::Family::WithDerivatives;
  }
}

// One line for each call, when the log is on.
class CallLog {
 public:
  // A file left unopened, because the log is off or opening failed, makes Write do nothing. Binary
  // mode keeps the written line ends as they are.
  CallLog() {
    if (g_min_max.LogCalls && !g_min_max.LogFile.empty())
      file_.open(g_min_max.LogFile, std::ios::binary | std::ios::trunc);
  }

  // Writes the call number, the independent values and the objective, separated by tabs. The
  // objective has its own sign here, even when maximizing.
  void Write(int call, std::span<const Real> point, Real objective) {
    if (!file_.is_open()) return;
    std::string line = std::to_string(call);
    for (const Real x : point) line += '\t' + FormatNumberUngrouped(x, kLogDigits);
    file_ << line << '\t' << FormatNumberUngrouped(objective, kLogDigits) << "\r\n";
  }

 private:
  std::ofstream file_;
};

// The problem as a function of its independent variables. The equations are blocked once, with those
// variables known, and every call solves them from the solution at the best point so far.
class SearchedProblem {
 public:
  // The main program's single equations are solved, and its unknowns include the independent variables.
  static std::unique_ptr<SearchedProblem> Prepare(BlockCache* blocks) {
    ModuleRec& main = MainModule();
    // This must come before blocking, which has to treat the varied variables as known.
    for (const int number : g_min_max.IndependentVariables) {
      if (main.Variables[number].IsUnknown()) RemoveFromAppearanceOrder(main, number);
      main.Variables[number].State = kStateVaried;
    }
    const bool blocked = blocks ? blocks->Block() : BlockAllEquations();
    if (!blocked) {
      Fail(Msg::Cancelled);  // blocking has shown its error
      return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used. It records the unknowns and
    // their values, and therefore runs after blocking.
    return std::unique_ptr<SearchedProblem>(new SearchedProblem());
  }

  SearchBounds Bounds() const {
    SearchBounds bounds;
    for (const int number : g_min_max.IndependentVariables) {
      bounds.Lower.push_back(MainVariable(number).LowerLimit);
      bounds.Upper.push_back(MainVariable(number).UpperLimit);
    }
    return bounds;
  }

  // The guesses, within the bounds.
  Point Start() const {
    Point start;
    for (const int number : g_min_max.IndependentVariables) {
      const VariableRec& variable = MainVariable(number);
      // std::clamp requires the lower limit not to exceed the upper one; CheckMinMaxChoice refuses
      // such bounds through RefuseBounds.
      start.push_back(std::clamp(variable.Guess, variable.LowerLimit, variable.UpperLimit));
    }
    return start;
  }

  // Gives the value to minimise. Nothing ends the search, while infinity marks a point that could
  // not be solved and lets the method go on elsewhere.
  std::optional<Real> At(std::span<const Real> point) {
    ++calls_;
    RestoreBestSolution(point);
    const bool solved = SolveEquationSet();
    const Real value = MainVariable(g_min_max.ObjectiveVariable).Value;
    log_.Write(calls_, point, value);
    CheckUserInterrupt();
    // A stop by the user is tested before a failed solve, so that it ends the search instead of
    // passing for an unsolvable point.
    if (FailedWith(Msg::Cancelled) || g_run.StopRequested) {
      stopped_by_user_ = true;
      return std::nullopt;
    }
    if (!solved || !std::isfinite(value)) {
      // The error stays pending here, for RunSearch to return as the reason of the failure.
      // Otherwise it is cleared, so that it does not carry over to the next point.
      if (g_min_max.StopIfErrorOccurs) return std::nullopt;
      ClearError();
      return std::numeric_limits<Real>::infinity();
    }
    // Every method minimises, so a maximum is sought with the sign turned: 7 becomes -7, which
    // beats -5.
    const Real minimised = g_min_max.Maximize ? -value : value;
    if (best_solution_.empty() || minimised < best_value_) {
      best_value_ = minimised;
      // The values must be saved now, since the next call overwrites them in the variables.
      best_solution_ = UnknownValues();
    }
    return minimised;
  }

  // The variables get the solution at that point.
  bool SolveAt(std::span<const Real> point) {
    // Bypasses At, so this solve is neither counted nor logged and cannot change the best
    // solution.
    RestoreBestSolution(point);
    return SolveEquationSet();
  }

  bool StoppedByUser() const { return stopped_by_user_; }

 private:
  SearchedProblem() {
    const std::span<const int> unknowns = Unknowns(MainModule());
    unknowns_.assign(unknowns.begin(), unknowns.end());
    start_solution_ = UnknownValues();
  }

  Point UnknownValues() const {
    Point values;
    for (const int number : unknowns_) values.push_back(MainVariable(number).Value);
    return values;
  }

  // Resets the unknowns before every solve, so that a failed or distant point does not spoil the
  // next one's guesses. Until a point has been solved, the values from before the search serve.
  // The independent variables are written last and so take the values of `point`.
  void RestoreBestSolution(std::span<const Real> point) {
    ModuleRec& main = MainModule();
    const Point& from = best_solution_.empty() ? start_solution_ : best_solution_;
    for (size_t at = 0; at < unknowns_.size(); ++at) main.Variables[unknowns_[at]].Value = from[at];
    for (size_t at = 0; at < point.size(); ++at)
      main.Variables[g_min_max.IndependentVariables[at]].Value = point[at];
  }

  // Variable numbers; the two solutions below hold their values at the same positions.
  std::vector<int> unknowns_;
  Point start_solution_;
  Point best_solution_;
  // With the sign as minimised, and meaningful only once best_solution_ is filled.
  Real best_value_ = 0;
  int calls_ = 0;
  bool stopped_by_user_ = false;
  CallLog log_;
};

// The method of the second family: for one variable Brent's, for several BFGS.
SearchOutcome LocalSearch(Objective& objective, const SearchBounds& bounds, const Point& start,
                          Real tolerance) {
  return start.size() == 1
             ? QuadraticApproximations(objective, bounds.Lower[0], bounds.Upper[0], start[0], tolerance)
             : VariableMetric(objective, bounds, start, tolerance);
}

SearchOutcome RunMethod(Objective& objective, const SearchBounds& bounds, const Point& start) {
  // A tolerance of zero or less falls back on the default of the settings.
  const Real tolerance = g_min_max.Tolerance > 0 ? g_min_max.Tolerance : MinMaxSettingsRec().Tolerance;
  const bool single = start.size() == 1;
  switch (g_min_max.Method) {
    case 1:
      // Golden section takes no start: it places its first points from the bounds alone, so the
      // guess has no effect.
      return single ? GoldenSection(objective, bounds.Lower[0], bounds.Upper[0], tolerance)
                    : DirectSearch(objective, bounds, start, tolerance);
    case 3: {
      // A global search finds the basin and a local one its bottom: the best individual starts the
      // Variable Metric search, with the calls that are left.
      const SearchOutcome outcome = Genetic(objective, bounds,
                                            {.Individuals = g_min_max.Individuals,
                                             .Generations = g_min_max.Generations,
                                             .MutationRate = g_min_max.MutationRate});
      if (objective.Ended() || !objective.HasBest()) return outcome;
      // A copy, because the local search updates the objective's best point while it runs.
      const Point best = objective.BestPoint();
      LocalSearch(objective, bounds, best, tolerance);
      // The local search's own outcome is dropped, so the iterations reported are generations. Its
      // gain still counts, as RunSearch reads the best point from the objective.
      return outcome;
    }
    default:
      return LocalSearch(objective, bounds, start, tolerance);
  }
}

bool RunSearch(BlockCache* blocks);

// A single search shows its progress window itself, for all its solves, unless it is asked not to; a table's
// run belongs to the window of the table.
bool Search(BlockCache* blocks) {
  // Blocks are passed only for a table's run, which leaves the progress window alone.
  if (blocks) return RunSearch(blocks);
  const ScopedValue quiet(g_run.HideProgress, !g_min_max.ShowProgress);
  const bool found = RunSearch(blocks);
  TheHost().EndSolveProgress(/*succeeded=*/false);
  return found;
}

bool RunSearch(BlockCache* blocks) {
  const ScopedValue stop_on_error(g_run.StopOnError, g_min_max.StopIfErrorOccurs);
  std::unique_ptr<SearchedProblem> problem = SearchedProblem::Prepare(blocks);
  if (!problem) return false;

  // The lambda refers to `problem`, which must outlive the objective.
  Objective objective([&](std::span<const Real> point) { return problem->At(point); },
                      g_min_max.MaxFunctionCalls);
  const SearchOutcome outcome = RunMethod(objective, problem->Bounds(), problem->Start());
  // Filled before the outcome is judged, so a search that fails below still leaves its counts
  // here.
  g_results.MinMax = MinMaxResult{.Maximize = g_min_max.Maximize,
                                  .Objective = g_min_max.ObjectiveVariable,
                                  .Independents = g_min_max.IndependentVariables,
                                  .Calls = objective.Calls(),
                                  .Iterations = outcome.Iterations,
                                  .Method = FamilyOf(g_min_max.Method),
                                  .Individuals = g_min_max.Individuals,
                                  .Generations = g_min_max.Generations};
  if (objective.Stopped() && !problem->StoppedByUser()) return false;  // an error that is to end it
  const bool stopped_by_user = problem->StoppedByUser();
  // A stopped search may still have a best point. The error and the request are cleared so that it
  // can be solved and shown like any other result.
  if (stopped_by_user) {
    ClearError();
    g_run.StopRequested = false;
  }
  // The objective keeps its first point even at infinity, so having a best point does not prove
  // that one was solved; the value must be finite too.
  if (!objective.HasBest() || !std::isfinite(objective.BestValue())) {
    if (stopped_by_user) return Fail(Msg::Cancelled);
    return FailWithText("No point within the bounds could be solved. Check the guesses and bounds of " +
                        MainVariable(g_min_max.IndependentVariables.front()).Name + ".");
  }
  // The last point tried need not be the best, so the variables have to be solved back to it.
  if (!problem->SolveAt(objective.BestPoint())) return false;
  if (stopped_by_user) {
    AddWarning(fmt::format("The search was stopped after {} calls; the best point found is shown.",
                           objective.Calls()));
  } else if (!outcome.Converged && g_min_max.Method != 3) {
    AddWarning(fmt::format("The search reached the limit of {} function calls before it converged.",
                           objective.Calls()));
  }
  return true;
}

}  // namespace

bool CheckDegreesOfFreedom(int degrees_of_freedom) {
  if (degrees_of_freedom < 1)
    return FailWithText("Minimization or maximization needs at least one variable without an equation.");
  if (degrees_of_freedom > kMaxSearchedVariables) return Fail(Msg::TooManyDegreesOfFreedom);
  return true;
}

bool CheckMinMaxChoice(int degrees_of_freedom) {
  const std::vector<int>& chosen = g_min_max.IndependentVariables;
  if (static_cast<int>(chosen.size()) != degrees_of_freedom) {
    return FailWithText(fmt::format("Select {} independent variable{}", degrees_of_freedom,
                                    degrees_of_freedom > 1 ? "s" : ""));
  }
  ModuleRec& main = MainModule();
  for (const int number : chosen) {
    // Find comes first, since a stored number may no longer belong to a variable.
    if (!main.Variables.Find(number) || !main.Variables[number].IsUnknown())
      return FailWithText("The independent variables must be unknowns without an equation of their own.");
  }
  const int objective = g_min_max.ObjectiveVariable;
  // The objective may not be one of the varied variables: it has to follow from them through the
  // equations.
  if (!main.Variables.Find(objective) || IsChosen(objective) || !main.Variables[objective].IsUnknown()) {
    return FailWithText(
        "The variable to be minimized or maximized must be one that the equations calculate.");
  }
  for (const int number : chosen) {
    const VariableRec& variable = main.Variables[number];
    const std::optional<std::string> refusal = RefuseBounds(g_min_max.Method, chosen.size(), variable.Name,
                                                            variable.LowerLimit, variable.UpperLimit);
    if (refusal) return FailWithText(*refusal);
  }
  return true;
}

std::optional<std::string> RefuseBounds(int method, size_t independents, std::string_view name, Real lower,
                                        Real upper) {
  // Equal bounds pass; they merely hold the variable still.
  if (lower > upper) {
    return fmt::format("The lower bound of {}, {}, is above its upper bound, {}.", name,
                       FormatNumberUngrouped(lower, kLogDigits), FormatNumberUngrouped(upper, kLogDigits));
  }
  // A limit counts as infinite from kInfinity on, in either direction.
  if (NeedsFiniteBounds(method, independents) &&
      (std::abs(lower) >= kInfinity || std::abs(upper) >= kInfinity))
    return fmt::format("The {} method needs finite lower and upper bounds for {}.",
                       MethodName(method, independents), name);
  return std::nullopt;
}

// Makes no checks of its own, so the choice in g_min_max must have passed CheckMinMaxChoice. The
// old result goes first, so that a search that cannot start leaves none behind.
bool FindMinMax() {
  g_results.MinMax.reset();
  return Search(/*blocks=*/nullptr);
}

bool FindMinMaxAsStored(int degrees_of_freedom) {
  // The checks run in this order because the second compares the selection with a count that the
  // first has accepted.
  if (!CheckDegreesOfFreedom(degrees_of_freedom) || !CheckMinMaxChoice(degrees_of_freedom)) return false;
  return CheckAllGuessLimits() && FindMinMax();
}

void TableOptimizer::BeginTable() {
  g_results.MinMax.reset();
  // Blocks kept from an earlier table must not serve this one.
  blocks_.Forget();
}

void TableOptimizer::FindMinMax() {
  ModuleRec& main = MainModule();
  // Counted before the search, which changes the state of the varied variables. With 12 unknowns
  // and 10 equations it is 2, so two independent variables must be chosen.
  int degrees_of_freedom = main.UnknownCount - main.EquationCount;
  if (!CheckDegreesOfFreedom(degrees_of_freedom) || !CheckMinMaxChoice(degrees_of_freedom)) return;
  // The result is not returned; a failure shows only as the pending error.
  Search(&blocks_);
}

}  // namespace zor
