#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/equations/module.h"

// Creating and finding the variables of an equation set, and what is done to all of them at once.

namespace zor {

// The variable's number, or 0. Case is ignored, as are characters beyond kMaxNameLength.
int FindVariable(const ModuleRec& module, std::string_view name);

// The same for a name in an equation: it is an error for a module to use its own name.
int FindModuleVariable(const ModuleRec& module, std::string_view name);

// Appends a variable with the defaults of its first letter, its array and its main-program namesake.
// Returns its number, or 0 with an error when the set is full.
int NewVariable(ModuleRec& module, std::string_view name);

// Rebuilds UpperName, IsString and the name indexes after variables were loaded, renamed or removed.
void IndexVariables(ModuleRec& module);

// Makes an unused variable an unknown, spelt from now on as `spelling` when one is given.
void AddToAppearanceOrder(ModuleRec& module, int number, std::string_view spelling = {});

// Takes the variable out of the unknowns in constant time. The caller gives it its new State.
void RemoveFromAppearanceOrder(ModuleRec& module, int number);

void ClearAppearanceOrder(ModuleRec& module);

// The unknowns in order of first appearance. After this call, and until the next removal, each one's State
// is its position here, counted from 1.
std::span<const int> Unknowns(ModuleRec& module);

// Replaces the unknowns with a saved copy of them, as when a saved state is restored.
void SetUnknowns(ModuleRec& module, std::span<const int> numbers);

bool HasMainValue(int number);
bool HasMainValueOrSaved(int number);

void CopyValuesToGuesses(ModuleRec& module);
void CopyValuesToGuesses();   // of every set
void UpdateFlaggedGuesses();  // of the sets with UpdateGuesses

// These bring back the defaults of the first letter in every set of the problem, for the variable of that
// number or for all.
inline constexpr int kAllVariables = 0;
void ResetGuessesToDefaults(int number = kAllVariables);
void ResetVariableLimits(int number = kAllVariables);

void ClearAutoUnits();

// When `name` is element 1 of an array, gives the other elements the new units too, sparing those to which
// the user gave units other than `old_units`.
void SetArrayUnits(ModuleRec& module, std::string_view name, std::string_view new_units, bool automatic,
                   std::string_view old_units);

// "@2\1.x", the main program's copy of a module's variable, is shown as "Pump\1: x".
std::string ExpandModuleName(std::string_view name);

// The values and states that a document stored: its last solution. A check compile only finds out what the
// equations hold, so after the check that follows opening, Restore() gives them back to every variable that
// the check found: opening and saving an unchanged document then writes the same bytes.
class StoredSolution {
 public:
  StoredSolution();
  void Restore() const;

 private:
  struct Kept {
    std::string UpperName;
    Real Value;
    int State;
  };
  std::vector<std::pair<std::string, std::vector<Kept>>>
      sets_;  // by the set's name; the main program's is empty
};

// The equations that the statistics count.
int CountEquations(const ModuleRec& module);
// The blocks as the windows count them: the equations that were solved one at a time make one more.
int CountBlocks(const ModuleRec& module);

}  // namespace zor
