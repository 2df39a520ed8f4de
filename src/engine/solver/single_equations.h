#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/equations/equation.h"
#include "engine/equations/module.h"
#include "engine/solver/residual_program.h"

// Equations with a single unknown are solved on their own, by a secant search. Each gets a negative block
// number, its variable becomes known, and neither takes part in the blocks any more.

namespace zor {

// One attempt on an equation of the current set. False when it failed, or is left for later without an error.
bool SolveOneEquation(EquationRec& equation);

using LeftOut = bool (*)(EquationRec&);

// What a start depends on, flat, so that making the start reads no variable's record.
struct PassKey {
  std::vector<char> Unknowns;   // of each variable, from number 1
  std::vector<char> Scheduled;  // of each equation, by place

  void Fill(const ModuleRec& module, LeftOut is_left_out);
  bool operator==(const PassKey&) const = default;
};

// Where the passes begin: the equations that they visit first, and which of them hold each unknown.
struct PassStart {
  using Visit = std::pair<int, int>;  // the pass, and the equation's place

  PassStart(const ModuleRec& module, const PassKey& key);

  std::vector<Visit> FirstVisits;  // in their order
  std::vector<int> UnknownCounts;  // of each place
  std::vector<int> FirstUser;      // of each unknown in Users, and its end at the next
  std::vector<int> Users;          // places

 private:
  struct Use {
    int Variable = 0;
    int Place = 0;
  };
};

// What a table calculation keeps of the passes from one run to the next: each run begins them with the same
// equations and unknowns, so their start is made once, and each equation's program, which serves the secant
// searches of every run. To be forgotten at every compile.
class SinglePassCache {
 public:
  const PassStart& StartFor(const ModuleRec& module, LeftOut is_left_out);
  // By the equations' places in the set.
  const ResidualPrograms& ProgramsFor(const ModuleRec& module);
  void Forget() {
    start_.reset();
    programs_module_ = nullptr;
  }

 private:
  std::optional<PassStart> start_;
  const ModuleRec* module_ = nullptr;
  LeftOut left_out_ = nullptr;
  PassKey key_;
  PassKey scratch_;  // compared with key_, kept to spare an allocation at each run
  ResidualPrograms programs_;
  const ModuleRec* programs_module_ = nullptr;
};

// Solves the current set's equations in written order, pass after pass, until none with a single unknown
// is left. With `run_blocking` every set's guesses are checked and its equations blocked first. A mere
// check leaves out the equations that call routines.
void SolveSingleEquations(bool run_blocking, bool check_mode = false, SinglePassCache* cache = nullptr);

// The same for the main program ahead of a table's runs, without the calls that give each run another result.
void SolveEquationsCommonToAllRuns();

}  // namespace zor
