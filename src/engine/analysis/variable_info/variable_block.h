#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/equations/problem.h"

namespace zor {

// A part of the problem that has variables of its own: an equation set, or a FUNCTION or PROCEDURE.
struct VariableBlock {
  ModuleRec* Module = nullptr;
  RoutineRec* Routine = nullptr;

  bool IsMain() const { return Module && Module->IsMain(); }
  const std::string& Name() const { return Module ? Module->Name : Routine->Name; }
  std::string Title() const;  // "MAIN program", "Module PUMP", "Function Area"
  bool operator==(const VariableBlock&) const = default;
};

// The main program, the sets that are called, then the routines that come from no library.
std::vector<VariableBlock> ListVariableBlocks();

// The compiler's own variables have an "@" in their names.
inline bool IsInternalName(std::string_view name) { return name.find('@') != name.npos; }

// Limits are shown and written in this format.
inline constexpr NumberFormatRec kLimitFormat = {NumberStyle::Exponential, 4};

// E, F, N (hidden), A, S, G (engineering) and T.
char DisplayLetterOf(NumberStyle style);
std::optional<NumberStyle> DisplayStyleOf(char letter);

// The guess and the limits of a variable.
enum class NumberField { Guess, Lower, Upper };
inline constexpr NumberField kNumberFields[] = {NumberField::Guess, NumberField::Lower, NumberField::Upper};

auto& NumberOf(auto& variable, NumberField field) {
  if (field == NumberField::Guess) return variable.Guess;
  return field == NumberField::Lower ? variable.LowerLimit : variable.UpperLimit;
}

auto& LinkOf(auto& variable, NumberField field) {
  if (field == NumberField::Guess) return variable.GuessLink;
  return field == NumberField::Lower ? variable.LowerLimitLink : variable.UpperLimitLink;
}

// Whether the text of a guess or limit is meant as a number, and not as the name of a variable.
bool LooksLikeNumber(std::string_view text);

// Makes the field follow the variable of number `link`, beginning with the value that it has now, if any.
void LinkField(const ModuleRec& module, VariableRec& variable, NumberField field, int link);

// Units that the user chose outlast a compile, which those that the program suggested do not.
void SetUserUnits(VariableRec& variable, std::string_view units);
void SetUserUnits(LocalVariableRec& local, std::string_view units);

}  // namespace zor
