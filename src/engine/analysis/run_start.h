#pragma once

// What lets every run of a table begin as the first one did.

#include <memory>
#include <vector>

#include "engine/equations/module.h"

namespace zor {

// The main program as it stands before any inputs are loaded: which variables are known, and which equations
// have been solved. It is good until the next compile.
class PreRunState {
 public:
  void Save();
  void Restore() const;

 private:
  struct SavedVariable {
    int Number = 0;
    int State = 0;
    Real Value = 0;
  };

  int equation_count_ = 0;
  std::vector<int> unknowns_;
  std::vector<SavedVariable> knowns_;
  std::vector<bool> solved_directly_;
};

// The guesses of every equation set.
class SavedGuesses {
 public:
  void Save();
  void Restore() const;

 private:
  std::vector<std::vector<Real>> guesses_;
};

// Makes each value, brought within its limits, the guess for the next run.
void UpdateGuessesAfterRun();

// Keeps the main program's blocks for as long as the runs leave the same equations to be solved for the same
// unknowns.
class BlockCache {
 public:
  // Blocks the equations, or brings back the blocks that fit. False as BlockAllEquations.
  bool Block();
  // After a compile.
  void Forget() { structure_.reset(); }

 private:
  bool Fits(ModuleRec& main) const;

  std::shared_ptr<EquationStructure> structure_;
  std::vector<int> unknowns_;
  std::vector<bool> solved_directly_;
};

}  // namespace zor
