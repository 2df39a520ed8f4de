#include "engine/solver/single_equations.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/core/errors.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/core/warnings.h"
#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/platform/clock.h"
#include "engine/platform/scoped_value.h"
#include "engine/solver/blocking.h"
#include "engine/solver/bracketed_search.h"
#include "engine/solver/evaluator.h"
#include "engine/solver/fallbacks.h"
#include "engine/solver/fluid_start.h"
#include "engine/solver/limits.h"
#include "engine/solver/random.h"
#include "engine/solver/root_search.h"
#include "engine/solver/routine_runtime.h"

namespace zor {
namespace {

bool IsVariablePush(Token token) { return token == Token::PushVariable || token == Token::PushImaginaryPart; }

template <typename Predicate>
bool AnyCallReaches(EquationRec& equation, Predicate matches) {
  return std::any_of(equation.CallList.begin(), equation.CallList.end(), [&](CallRec& call) {
    const int routine = ResolveCall(call);
    return routine != 0 && matches(RuntimeOf(routine).Reach);
  });
}

bool ReadsCommonVariables(EquationRec& equation) {
  return AnyCallReaches(equation, [](const CallReach& reach) { return !reach.CommonVariables.empty(); });
}

bool VariesByRun(EquationRec& equation) {
  return AnyCallReaches(equation, [](const CallReach& reach) { return reach.VariesByRun; });
}

struct Operands {
  int Variable = 0;  // the last one named
  int Unknown = 0;
  bool SeveralVariables = false;
  bool SeveralUnknowns = false;
  bool Varying = false;  // the equation must be solved again later, with other values
};

// Outside an uncertainty calculation a second unknown settles it: the equation is not solved on its own,
// whatever else it holds, so the scan ends there. Most equations of a large set end it early.
Operands ScanOperands(ModuleRec& module, const EquationRec& equation) {
  Operands operands;
  const bool ends_at_second_unknown = !g_run.UncertaintyMode;
  const std::vector<int32_t>& code = equation.Code;
  for (size_t at = 0; at < code.size() && !(ends_at_second_unknown && operands.SeveralUnknowns); ++at) {
    const auto token = static_cast<Token>(code[at]);
    const int number = HasOperand(token) && at + 1 < code.size() ? code[++at] : 0;
    operands.Varying |= token == Token::PushTableRun || (token == Token::PushLoopCounter && g_run.Animating);
    if (!IsVariablePush(token)) continue;
    const VariableRec& variable = module.Variables[number];
    operands.Varying |= variable.State == kStateVaried || IsIntegrationVariable(module, number);
    operands.SeveralVariables |= operands.Variable != 0 && operands.Variable != number;
    operands.Variable = number;
    if (!variable.IsUnknown()) continue;
    operands.SeveralUnknowns |= operands.Unknown != 0 && operands.Unknown != number;
    operands.Unknown = number;
  }
  return operands;
}

// Any known variable may be a measured one, so only an unknown that is itself measured is solved for ahead
// of the blocks.
int CandidateUnderUncertainty(ModuleRec& module, const Operands& operands) {
  if (!operands.SeveralVariables) {
    const VariableRec& variable = module.Variables[operands.Variable];
    return variable.IsKnown() ? Fail(Msg::VariableAlreadySet, variable.Name) : operands.Variable;
  }
  if (!module.IsMain() || g_run.UncertaintyTableMode || operands.SeveralUnknowns || operands.Unknown == 0)
    return 0;
  int& index = module.Variables[operands.Unknown].UncertaintyIndex;
  if (index > 0) return operands.Unknown;
  index = -1;
  return 0;
}

// The variable that the equation can be solved for now, or 0.
int FindCandidate(ModuleRec& module, EquationRec& equation) {
  if (!equation.Solvable || CalledModule(equation) || ReadsCommonVariables(equation)) return 0;
  const Operands operands = ScanOperands(module, equation);
  if (operands.Varying) return 0;
  if (operands.Variable == 0) return Fail(Msg::EquationWithoutVariable);
  if (g_run.UncertaintyMode) return CandidateUnderUncertainty(module, operands);
  if (operands.Unknown == 0) return Fail(Msg::EquationResetsVariable);
  return operands.SeveralUnknowns ? 0 : operands.Unknown;
}

void WarnOfTinyRoot(const VariableRec& variable, const EquationRec& equation) {
  const StopCriteriaRec& criteria = g_settings.StopCriteria;
  if (g_settings.Options.ShowWarnings && std::abs(variable.Value) < 0.01L * criteria.ChangeInVarsTol &&
      std::abs(equation.ResidualRelative) > criteria.RelResidualTol) {
    AddWarning(MessageText(Msg::ChangeInVariablesSmall, variable.Name + '=' + FormatNumber(variable.Value),
                           FormatNumber(criteria.ChangeInVarsTol)));
  }
}

// How a pass solves: a Check does without the fallbacks, which also obey the time limit of the solve.
struct PassMode {
  bool Fallbacks = false;
  int64_t Start = 0;
  const ResidualPrograms* Programs = nullptr;  // by place; without them the tokens run
};

// The variable that the equation is to be solved for, with its guess and limits up to date, or 0.
int PrepareCandidate(ModuleRec& module, EquationRec& equation, bool retry) {
  if (!equation.IntegralTerms.empty()) return 0;
  module.LastEquation = &equation;
  const int number = FindCandidate(module, equation);
  if (number == 0) return 0;
  const VariableRec& variable = module.Variables[number];
  // A linked guess may not have its value before the blocks are solved.
  if (variable.GuessLink > 0 && !retry && !variable.IsString) return 0;
  if (!CheckGuessLimits(module, number, true)) return 0;
  module.CurrentBlock = 0;
  return number;
}

int MarkSolved(ModuleRec& module, EquationRec& equation, int number, SolveMethod method) {
  VariableRec& variable = module.Variables[number];
  RemoveFromAppearanceOrder(module, number);
  variable.State = kStateKnown;
  variable.BlockIndex = equation.Block = --module.LowestBlock;
  equation.SolvedDirectly = true;
  equation.SolvedBy = method;
  --module.EquationCount;
  WarnOfTinyRoot(variable, equation);
  return number;
}

struct AttemptResult {
  int Solved = 0;  // the variable solved for
  bool Searched = false;
};

// A retry starts from a random multiple of the guess. `place`: the equation's in the set, for its program.
AttemptResult Attempt(ModuleRec& module, EquationRec& equation, int place, bool retry, const PassMode& mode) {
  const int number = PrepareCandidate(module, equation, retry);
  if (number == 0) return {};
  const VariableRec& variable = module.Variables[number];
  const Real start = retry ? (NextRestartRandom() - 0.5L) * 10 * variable.Guess : variable.Guess;
  const ResidualProgram* program = mode.Programs ? &mode.Programs->Of(place) : nullptr;
  if (!RootSearch(module, equation, number, mode.Fallbacks, program).Run(start)) {
    if (Failed() && !FailedWith(Msg::EquationNotConverged))
      equation.Residual = equation.ResidualRelative = kNotSet;
    return {.Searched = true};
  }
  return {MarkSolved(module, equation, number, SolveMethod::Iteration), true};
}

bool IsEvaluableAt(ModuleRec& module, EquationRec& equation, int number, Real x) {
  ClampToLimits(module, number, x);
  module.Variables[number].Value = x;
  EvaluateResidual(equation);
  const bool evaluable = !Failed();
  if (!FailedWith(Msg::Cancelled)) ClearError();
  return evaluable;
}

// A guess that cannot be evaluated is moved a little, and the secant search tried again from there.
bool SearchFromNearbyStart(ModuleRec& module, EquationRec& equation, int number, const PassMode& mode) {
  const Real guess = module.Variables[number].Guess;
  if (IsEvaluableAt(module, equation, number, guess)) return false;
  NearbyStarts starts({&guess, 1});
  while (const std::optional<std::vector<Real>> start = Failed() ? std::nullopt : starts.Next()) {
    if (!IsEvaluableAt(module, equation, number, start->front())) continue;
    if (RootSearch(module, equation, number, mode.Fallbacks).Run(start->front())) return true;
    if (FailedWith(Msg::Cancelled)) return false;
    ClearError();
  }
  return false;
}

// The first point outward from the guess (`MovedOutward`) where the equation evaluates, when the guess
// itself fails with a domain error; null otherwise, or when the limits stop the move.
std::optional<Real> StartInsideDomain(ModuleRec& module, EquationRec& equation, int number) {
  VariableRec& variable = module.Variables[number];
  // Whether the equation evaluates at x; the error stays pending when it does not.
  const auto evaluates_at = [&](Real x) {
    variable.Value = x;
    EvaluateResidual(equation);
    return !Failed();
  };
  const Real guess = variable.Guess;
  Real last = guess;
  ClampToLimits(module, number, last);
  if (Failed() || evaluates_at(last) || !IsDomainError()) return std::nullopt;
  Real factor = 1;
  for (int power = 0; power < kMaxOutwardPowers; ++power) {
    factor *= 10;
    Real x = MovedOutward(guess, factor);
    ClampToLimits(module, number, x);
    ClearError();
    if (x == last) return std::nullopt;
    last = x;
    if (evaluates_at(x)) return x;
    if (!IsDomainError()) return std::nullopt;
  }
  return std::nullopt;
}

// A guess outside the equation's domain, with its root near the domain's edge: the bracketed search from
// the guess steps over such a root on its way to the first points that it can evaluate, while from a start
// inside the domain it approaches the edge by halving. The secant search goes first, as from any start.
std::optional<SolveMethod> SearchFromInsideDomain(ModuleRec& module, EquationRec& equation, int number,
                                                  const PassMode& mode) {
  const std::optional<Real> start = StartInsideDomain(module, equation, number);
  if (!start) {
    if (!FailedWith(Msg::Cancelled)) ClearError();
    return std::nullopt;
  }
  // Near the edge the secant steps can stall short of a root, which is then no root.
  if (RootSearch(module, equation, number, mode.Fallbacks).Run(*start) && SatisfiesEquation(equation))
    return SolveMethod::Iteration;
  if (FailedWith(Msg::Cancelled)) return std::nullopt;
  ClearError();
  if (BracketedSearch(module, equation, number, mode.Start).Run(*start)) return SolveMethod::Bracketed;
  return std::nullopt;
}

// After the secant search and its retries have failed. What the failure left in the variable and the
// equation stays there when the fallbacks find nothing either.
// Multiplying an equation by its divisor gives it false roots where the divisor is 0, so the fallbacks
// solve the equation as it is written.
int SolveByFallbacks(ModuleRec& module, EquationRec& equation, const PassMode& mode) {
  FirstFailure first;
  const ScopedValue plain_residual(g_run.PlainResiduals, true);
  const int number = PrepareCandidate(module, equation, /*retry=*/true);
  if (number == 0) return first.Restore();
  VariableRec& variable = module.Variables[number];
  const auto leave_as_failed = [&, value = variable.Value, residual = equation.Residual,
                                relative = equation.ResidualRelative] {
    variable.Value = value;
    equation.Residual = residual;
    equation.ResidualRelative = relative;
    return first.Restore();
  };

  SolveMethod method = SolveMethod::Iteration;
  if (!SearchFromNearbyStart(module, equation, number, mode)) {
    if (FailedWith(Msg::Cancelled)) return leave_as_failed();
    const std::optional<FluidRangeOfUnknown> fluid =
        FluidRangeOfUnknown::Find(module, equation, number, variable.Guess);
    const Real start = fluid ? fluid->StartInside() : variable.Guess;
    if (!BracketedSearch(module, equation, number, mode.Start).Run(start)) {
      // Whatever failed first, a guess below the fluid's range says nothing of where the equation can hold.
      const bool below = fluid && !FailedWith(Msg::Cancelled) && fluid->RootLiesBelow(equation);
      if (!below && !FailedWith(Msg::Cancelled)) {
        if (const std::optional<SolveMethod> inside = SearchFromInsideDomain(module, equation, number, mode))
          return MarkSolved(module, equation, number, *inside);
      }
      leave_as_failed();
      if (below && !FailedWith(Msg::Cancelled)) fluid->FailBelowRange();
      return 0;
    }
    method = SolveMethod::Bracketed;
  }
  return MarkSolved(module, equation, number, method);
}

int AttemptWithRetries(ModuleRec& module, EquationRec& equation, int place, const PassMode& mode) {
  constexpr int kMaxRetries = 8;
  equation.Residual = kNotSet;
  equation.SolvedBy = SolveMethod::Iteration;
  AttemptResult attempt = Attempt(module, equation, place, false, mode);
  for (int retry = 0;
       retry < kMaxRetries && (FailedWith(Msg::EquationNotConverged) || FailedWith(Msg::SolutionDiverged));
       ++retry) {
    ClearError();
    attempt = Attempt(module, equation, place, true, mode);
  }
  if (attempt.Solved == 0 && attempt.Searched && mode.Fallbacks && MayFallBack())
    return SolveByFallbacks(module, equation, mode);
  return attempt.Solved;
}

// What an attempt leaves behind when the equation has several unknowns.
void PassOver(ModuleRec& module, EquationRec& equation) {
  equation.Residual = kNotSet;
  equation.SolvedBy = SolveMethod::Iteration;
  if (equation.IntegralTerms.empty()) module.LastEquation = &equation;
}

// Yields the equations in the order in which repeated passes over the text would find something to do for
// them, without making the passes: a chain written backwards needs as many as it has equations.
class PassSchedule {
 public:
  PassSchedule(const ModuleRec& module, const PassStart& start)
      : module_(module), start_(start), unknown_counts_(start.UnknownCounts) {}

  // Null at the end.
  EquationRec* Next() {
    while (true) {
      // The first visits come in order; those that a solved variable adds come after the current one.
      const bool first_left = next_first_ < start_.FirstVisits.size();
      if (!first_left && visits_.empty()) return nullptr;
      Visit visit;
      if (first_left && (visits_.empty() || start_.FirstVisits[next_first_] <= visits_.top())) {
        PrefetchFirstVisits(next_first_);
        visit = start_.FirstVisits[next_first_++];
      } else {
        visit = visits_.top();
        visits_.pop();
        // A chain of equations, each solved by the one before it, is walked one place at a time, upwards or
        // downwards.
        if (const int step = visit.second - current_.second; step == 1 || step == -1)
          PrefetchPlaces(visit.second, step);
      }
      if (visit == current_) continue;
      current_ = visit;
      if (EquationRec& equation = *module_.Equations[current_.second]; !equation.SolvedDirectly)
        return &equation;
    }
  }

  // Whether the equation that Next gave still holds more than one unknown, so that no pass could solve it
  // now: those that Next gives for the first time mostly do.
  bool HoldsSeveralUnknowns() const { return unknown_counts_[current_.second] > 1; }
  // Of the equation that Next gave, in the set.
  int Place() const { return current_.second; }

  void VariableSolved(int number) {
    const auto [pass, solved_at] = current_;
    for (int user = start_.FirstUser[number]; user < start_.FirstUser[number + 1]; ++user) {
      const int place = start_.Users[user];
      if (--unknown_counts_[place] <= 1 && place != solved_at)
        visits_.emplace(place > solved_at ? pass : pass + 1, place);
    }
  }

 private:
  using Visit = PassStart::Visit;

  void PrefetchFirstVisits(size_t next) const {
    const std::vector<Visit>& first = start_.FirstVisits;
    if (next + kRecordsAhead < first.size()) PrefetchEquation(first[next + kRecordsAhead].second);
    if (next + kRecordsAhead / 2 < first.size()) PrefetchOperands(first[next + kRecordsAhead / 2].second);
  }

  void PrefetchPlaces(int place, int step) const {
    const int count = static_cast<int>(module_.Equations.size());
    if (const int ahead = place + step * static_cast<int>(kRecordsAhead); ahead >= 0 && ahead < count)
      PrefetchEquation(ahead);
    if (const int nearer = place + step * static_cast<int>(kRecordsAhead / 2); nearer >= 0 && nearer < count)
      PrefetchOperands(nearer);
  }

  // A pass reads the flags and the calls and, of an equation that it attempts, the program.
  void PrefetchEquation(int place) const {
    const EquationRec& equation = *module_.Equations[place];
    PrefetchRecord<3>(&equation);
    if (unknown_counts_[place] <= 1) PrefetchRecord<2>(equation.Code.data());
  }
  // And the state, guess and limits of the variables that the program pushes, once the program that names
  // them has had the time to arrive.
  void PrefetchOperands(int place) const {
    if (unknown_counts_[place] > 1) return;
    ForEachToken(*module_.Equations[place], [this](Token token, int number) {
      if (IsVariablePush(token)) module_.Variables.Prefetch<2>(number);
    });
  }

  const ModuleRec& module_;
  const PassStart& start_;
  std::vector<int> unknown_counts_;
  size_t next_first_ = 0;
  std::priority_queue<Visit, std::vector<Visit>, std::greater<>> visits_;
  Visit current_{-1, -1};
};

bool IsScheduled(EquationRec& equation, LeftOut is_left_out) {
  if (equation.SolvedDirectly || equation.Block == kNoBlock || equation.CallCount != 0) return false;
  return !is_left_out || !is_left_out(equation);
}

}  // namespace

void PassKey::Fill(const ModuleRec& module, LeftOut is_left_out) {
  Unknowns.clear();
  for (const VariableRec& variable : module.Variables) Unknowns.push_back(variable.IsUnknown());
  Scheduled.clear();
  for (size_t place = 0; place < module.Equations.size(); ++place) {
    PrefetchAhead(module.Equations, place);
    Scheduled.push_back(IsScheduled(*module.Equations[place], is_left_out));
  }
}

PassStart::PassStart(const ModuleRec& module, const PassKey& key) : UnknownCounts(module.Equations.size()) {
  std::vector<Use> uses;  // in the order of the places
  size_t most_uses = 0;
  for (size_t place = 0; place < module.Equations.size(); ++place) {
    PrefetchFieldsAhead<&EquationRec::Code>(module.Equations, place);
    most_uses += module.Equations[place]->Code.size() / 2;
  }
  uses.reserve(most_uses);
  std::vector<int> last_place(module.VariableCount() + 1, -1);
  FirstVisits.reserve(module.Equations.size());
  for (int place = 0; place < std::ssize(module.Equations); ++place) {
    // Of the record, only the program is read.
    PrefetchFieldsAhead<&EquationRec::Code>(module.Equations, place);
    if (const size_t ahead = place + kRecordsAhead; ahead < module.Equations.size())
      PrefetchRecord<2>(module.Equations[ahead]->Code.data());
    if (!key.Scheduled[place]) continue;
    FirstVisits.emplace_back(0, place);
    ForEachToken(*module.Equations[place], [&](Token token, int number) {
      if (!IsVariablePush(token) || !key.Unknowns[number - 1]) return;
      if (std::exchange(last_place[number], place) == place) return;
      uses.push_back({number, place});
      ++UnknownCounts[place];
    });
  }

  // The users of each unknown, grouped by unknown and in the order of their places.
  FirstUser.assign(module.VariableCount() + 2, 0);
  for (const Use& use : uses) ++FirstUser[use.Variable + 1];
  for (size_t number = 1; number < FirstUser.size(); ++number) FirstUser[number] += FirstUser[number - 1];
  Users.resize(uses.size());
  std::vector<int>& next_free = last_place;
  std::copy(FirstUser.begin(), FirstUser.end() - 1, next_free.begin());
  for (const Use& use : uses) Users[next_free[use.Variable]++] = use.Place;
}

// A start fits while every equation would be scheduled as it was, with the same unknowns: it depends on
// nothing else but the equations' programs, which only a compile changes.
const PassStart& SinglePassCache::StartFor(const ModuleRec& module, LeftOut is_left_out) {
  scratch_.Fill(module, is_left_out);
  const bool fits = start_ && module_ == &module && left_out_ == is_left_out && scratch_ == key_;
  if (!fits) {
    start_.emplace(module, scratch_);
    module_ = &module;
    left_out_ = is_left_out;
    std::swap(key_, scratch_);
  }
  return *start_;
}

const ResidualPrograms& SinglePassCache::ProgramsFor(const ModuleRec& module) {
  if (programs_module_ != &module) {
    std::vector<EquationRec*> equations;
    equations.reserve(module.Equations.size());
    for (const auto& equation : module.Equations) equations.push_back(equation.get());
    programs_.Build(equations, module);
    programs_module_ = &module;
  }
  return programs_;
}

namespace {

void SolveInPasses(ModuleRec& module, LeftOut is_left_out, bool fallbacks, SinglePassCache* cache) {
  const PassMode mode = {fallbacks, TickCount(), cache ? &cache->ProgramsFor(module) : nullptr};
  ClearError();
  module.LargestResidual = 0;
  module.LowestBlock = 0;
  for (size_t place = 0; place < module.Equations.size(); ++place) {
    PrefetchAhead(module.Equations, place);
    const EquationRec& equation = *module.Equations[place];
    if (equation.SolvedDirectly && equation.Block != kNoBlock)
      module.LowestBlock = std::min(module.LowestBlock, equation.Block);
  }
  g_warnings.WarningSource = module.Equations.empty() ? nullptr : module.Equations.front().get();

  std::optional<PassStart> own_start;
  const PassStart& start = cache ? cache->StartFor(module, is_left_out) : own_start.emplace(module, [&] {
    PassKey key;
    key.Fill(module, is_left_out);
    return key;
  }());
  PassSchedule schedule(module, start);
  while (EquationRec* equation = Failed() || g_run.StopRequested ? nullptr : schedule.Next()) {
    // An attempt would only find the unknowns again, unless a call has to be resolved first.
    if (schedule.HoldsSeveralUnknowns() && equation->CallList.empty()) {
      PassOver(module, *equation);
      continue;
    }
    const int solved = AttemptWithRetries(module, *equation, schedule.Place(), mode);
    if (solved == 0) continue;
    schedule.VariableSolved(solved);
    module.Structure.reset();
    if (std::abs(equation->ResidualRelative) > std::abs(module.LargestResidual)) {
      module.LargestResidual = equation->ResidualRelative;
    }
  }
  if (g_run.StopRequested) {
    Fail(Msg::Cancelled);
    module.LastEquation = nullptr;
  }
}

}  // namespace

bool SolveOneEquation(EquationRec& equation) {
  return Attempt(CurrentModule(), equation, /*place=*/0, false, {}).Solved != 0;
}

void SolveSingleEquations(bool run_blocking, bool check_mode, SinglePassCache* cache) {
  ModuleRec& module = CurrentModule();
  if (run_blocking) {
    CheckAllGuessLimits();
    ClearError();
    BlockAllEquations();
    g_problem.CurrentModule = &module;
    if (FailedWith(Msg::TooManyEquations)) return void(Fail(Msg::Cancelled));
  }
  const LeftOut has_call = [](EquationRec& equation) { return equation.HasIntegral; };
  SolveInPasses(module, check_mode ? has_call : nullptr, /*fallbacks=*/!check_mode, cache);
}

void SolveEquationsCommonToAllRuns() {
  SolveInPasses(MainModule(), VariesByRun, /*fallbacks=*/true, /*cache=*/nullptr);
}

}  // namespace zor
