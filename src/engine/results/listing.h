#pragma once

// Which variables the Solution window lists on each of its tabs, and how their values read.

#include <string>
#include <string_view>
#include <vector>

#include "engine/equations/problem.h"
#include "engine/results/results.h"

namespace zor {

struct SolutionTab {
  enum class Kind { Main, Uncertainty, KeyVariables, Routine, Module };

  Kind Shows = Kind::Main;
  int Index = 0;  // the routine's number, or the module's place in the list
  std::string Caption = "Main";

  bool operator==(const SolutionTab&) const = default;
};

// Never empty.
std::vector<SolutionTab> ListSolutionTabs();

// Whether there is anything to list.
bool VarinSolution();

// Brings up to date what the lists depend on: the order of the key variables, the formats of the Arrays
// table's columns, and the check of the units, which may give units to variables.
void PrepareSolution();

// The main program's key variables, in their order.
std::vector<int> KeyVariableList();
// Moves one to that place of the list, counted from 0.
void MoveKeyVariable(int number, int place);
// The lines of the comment are separated by "|".
std::string KeyVariableComment(int number);

// The variables of a tab, hidden ones included. A MODULE has a list for each call, any other tab has one.
struct VariableList {
  int Instance = 0;  // the number of the call, or 0
  std::vector<VariableRef> Variables;
};
std::vector<VariableList> ListVariables(const SolutionTab& tab);

// These need a reference that Exists.
bool Exists(VariableRef ref);
VariableRec& VariableAt(VariableRef ref);
LocalVariableRec& LocalAt(VariableRef ref);

// An element that the Arrays window shows in place of the Solution window.
bool IsLeftToArraysWindow(const VariableRec& variable);

// "\2  (CALL Pump(a : b))" for the second call of a MODULE, and nothing for instance 0.
std::string InstanceLabel(const ModuleRec& module, int instance);
// The name without the "@2\1." that marks the variable of a MODULE's call.
std::string_view WithoutInstancePrefix(std::string_view name);

// A string's value is in single quotes.
template <typename Variable>
std::string ValueText(const Variable& variable) {
  const std::string text = FormatNumber(
      variable.IsString ? NumberFormatRec{NumberStyle::String} : variable.Format, variable.Value);
  return variable.IsString ? "'" + text + "'" : text;
}

// In square brackets, and with the text of a string variable that stands for them; empty without units.
std::string BracketUnits(std::string_view units, VariableRef owner = {});

// The other part of a complex number, or null.
const VariableRec* ComplexPartner(const ModuleRec& module, const VariableRec& variable);
// In the real part's style. A polar form holds kPolarSign.
std::string FormatComplexValue(const VariableRec& real, const VariableRec* imaginary);

// These three take a variable of the main program, and need uncertainty results.
bool IsUncertaintyVariable(int number);
Real UncertaintyOf(int number);
std::string UncertaintySuffix(int number);  // "±0.5"

}  // namespace zor
