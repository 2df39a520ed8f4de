#pragma once

// Checking the units of compiled equations. With the option SetUnitsAutomatically, a check also gives units
// to a variable that has none and is added or equated to something that has.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/equations/problem.h"

namespace zor {

// Where an equation stands: in an equation set, or in the body of a routine.
struct UnitScope {
  ModuleRec* Module = &MainModule();
  int RoutineNumber = 0;

  bool operator==(const UnitScope&) const = default;
};

// False for a problem: its number is then pending and its text is in ErrorText, whatever the number. An
// equation that cannot be judged, such as one between strings, passes. Clears the error state first.
bool CheckEquationUnits(const EquationRec& equation, UnitScope scope = {}, int help_topic = 0);

// What the check can tell of the equation from its program alone, for its compiler to note.
UnitCheckForm FindUnitForm(const EquationRec& equation);

// EquationRec::UnitCheckState is 0 for no problem, the number of the error found, or this.
inline constexpr int kUnitsUnchecked = -9;

// Marks every equation of the problem for another check, if CheckUnitsAutomatically is on.
void ClearUnitsCheck();

// These two check only if something is so marked, go by the recorded state otherwise, and leave the error
// state alone.
bool HasUnitProblem(EquationRec& equation, UnitScope scope = {});
int CountUnitProblems(UnitScope scope);
// The count for the main program's page, which includes routines and subprograms if ShowLocalVariables is on.
int CountUnitProblems();

struct UnitProblem {
  UnitScope Scope;
  EquationRec* Equation = nullptr;
  std::string Text;
};

// The Check Units command: checks afresh the routines and subprograms, if ShowLocalVariables is on, and then
// the main program. Leaves no error pending.
std::vector<UnitProblem> ListUnitProblems();

// Mends the equation text with a CONVERT wherever two terms differ only by a factor, and gives the number of
// edits. After any, the problem has to be compiled again.
int InsertConvertCalls();

// The Solve command's check, made before it solves: the routines, then each set, up to the first set that
// has a problem. Records what it finds, and leaves the error state alone. False with CheckUnitsAutomatically
// off or an error pending.
bool CheckUnitsBeforeSolving();
// Message 463 as a warning. In a batch run, or with the macro log on, the log also gets each equation that
// has a problem, with what it is.
void WarnOfUnitProblems();

// The next three are for the end of a calculation. They find nothing unless it has succeeded and
// CheckUnitsAutomatically is on.

// Stops at the first problem, and leaves it pending.
bool HasUnitErrors();
// How many of the main program's variables whose units the program chose the Solution window names.
inline constexpr int kNamedAutoUnits = 6;

// "Check the units for: " and the first five variables whose units the program chose: the routines'
// locals, then those of the main program and the subprograms.
std::optional<std::string> HasAutoSetUnits();
// Shows a warning if either of the two finds something.
void ShowUnitWarnings();
// Checks every equation, so that the variables whose units the program chooses have them whatever shows the
// results next, and leaves the error state alone.
void CheckUnitsAfterCalculation();
// The same after a compile that solves nothing, such as that of an opened document, which keeps only the
// units that the user gave, or after a calculation that failed; nothing for equations that did not compile.
void CheckUnitsAfterCompile();

}  // namespace zor
