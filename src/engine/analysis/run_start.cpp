/*
 * Holds what a table run must put back between runs: the known variables and solved marks of the
 * main module, the guesses of all modules, and the blocks. Each Restore relies on an earlier Save
 * and finds variables and equations by position or number. BlockCache instead compares its stored
 * key with the module and blocks afresh when they differ.
 */
#include "engine/analysis/run_start.h"

#include <algorithm>

#include "engine/equations/problem.h"
#include "engine/equations/variables.h"
#include "engine/solver/blocking.h"

namespace zor {
namespace {

std::vector<int> UnknownsOf(ModuleRec& module) {
  // The span only views a list held elsewhere, so a copy is needed to outlast later changes to it.
  const std::span<const int> unknowns = Unknowns(module);
  return {unknowns.begin(), unknowns.end()};
}

std::vector<bool> SolvedDirectlyMarks(const ModuleRec& module) {
  std::vector<bool> marks;
  marks.reserve(module.Equations.size());
  for (const auto& equation : module.Equations) marks.push_back(equation->SolvedDirectly);
  return marks;
}

}  // namespace

void PreRunState::Save() {
  ModuleRec& main = MainModule();
  equation_count_ = main.EquationCount;
  unknowns_ = UnknownsOf(main);
  solved_directly_ = SolvedDirectlyMarks(main);
  knowns_.clear();
  for (const int number : main.DisplayOrder) {
    const VariableRec& variable = main.Variables[number];
    if (variable.IsKnown()) knowns_.push_back({number, variable.State, variable.Value});
  }
}

void PreRunState::Restore() const {
  ModuleRec& main = MainModule();
  main.EquationCount = equation_count_;
  SetUnknowns(main, unknowns_);
  for (const SavedVariable& known : knowns_) {
    main.Variables[known.Number].State = known.State;
    main.Variables[known.Number].Value = known.Value;
  }
  // The saved size bounds the loop, so the module must still have at least as many equations as at
  // Save.
  for (size_t at = 0; at < solved_directly_.size(); ++at)
    main.Equations[at]->SolvedDirectly = solved_directly_[at];
}

void SavedGuesses::Save() {
  guesses_.clear();
  for (const auto& module : g_problem.ModuleList) {
    std::vector<Real>& guesses = guesses_.emplace_back();
    for (const VariableRec& variable : module->Variables) guesses.push_back(variable.Guess);
  }
}

void SavedGuesses::Restore() const {
  for (size_t index = 0; index < std::min(guesses_.size(), g_problem.ModuleList.size()); ++index) {
    Numbered<VariableRec>& variables = g_problem.ModuleList[index]->Variables;
    // A module may have gained or lost variables since Save. With 10 guesses saved and 12
    // variables now, numbers 11 and 12 keep the guesses they have.
    const int count = std::min(static_cast<int>(guesses_[index].size()), variables.Count());
    for (int number = 1; number <= count; ++number) variables[number].Guess = guesses_[index][number - 1];
  }
}

void UpdateGuessesAfterRun() {
  for (const auto& module : g_problem.ModuleList) {
    if (!module->Active) continue;
    for (const int number : module->DisplayOrder) {
      VariableRec& variable = module->Variables[number];
      // A variable without a value keeps its old guess.
      if (variable.Value == kNotSet || variable.Value == kNoValue) continue;
      // A value of 120 with limits 0 and 100 gives the guess 100.
      variable.Guess = std::min(std::max(variable.Value, variable.LowerLimit), variable.UpperLimit);
    }
  }
}

// Compared in place: a table run asks at every run, and the blocks nearly always fit.
bool BlockCache::Fits(ModuleRec& main) const {
  if (!structure_ || !std::ranges::equal(Unknowns(main), unknowns_) ||
      main.Equations.size() != solved_directly_.size()) {
    return false;
  }
  for (size_t at = 0; at < solved_directly_.size(); ++at) {
    if (main.Equations[at]->SolvedDirectly != solved_directly_[at]) return false;
  }
  return true;
}

bool BlockCache::Block() {
  ModuleRec& main = MainModule();
  if (Fits(main)) {
    main.Structure = structure_;
    return true;
  }
  // Dropped first, so that a failed blocking leaves no structure that a later call could take as
  // fitting.
  Forget();
  // The key is taken before blocking, so it describes the module as the next call to Fits will
  // meet it.
  std::vector<int> unknowns = UnknownsOf(main);
  std::vector<bool> solved_directly = SolvedDirectlyMarks(main);
  if (!BlockAllEquations()) return false;
  structure_ = main.Structure;
  unknowns_ = std::move(unknowns);
  solved_directly_ = std::move(solved_directly);
  return true;
}

}  // namespace zor
