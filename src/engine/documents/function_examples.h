#pragma once

// The ready calls that Function Info offers: one for each built-in function, and one built for a property
// function from the fluid and the independent properties of the user's choice.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/function_catalogue.h"
#include "engine/core/settings.h"
#include "engine/core/substances.h"
#include "engine/platform/files.h"

namespace zor {

// The built-in functions that the browser lists, sorted by name.
std::vector<const BuiltInFunctionRec*> ListedMathFunctions();

// Every "," becomes the argument separator, even in a quoted name, as the text that the user types would.
std::string WithArgumentSeparator(std::string example);

// Which rules a fluid follows: its substance kind without sign. A gas of NASA.DAT counts as an ideal gas.
enum class SubstanceClass : int { IdealGas = 1, RealSubstance = 2, MoistAir = 3 };
SubstanceClass ClassOfSubstance(SubstanceKind kind);

// The properties that can fix a state, in the order of the boxes.
enum class StateInput : int {
  Temperature = 1,
  Pressure,
  Volume,
  IntEnergy,
  Enthalpy,
  Entropy,
  Quality,
  WetBulb,
  DewPoint,
  HumRat,
  RelHum,
};

// "Temperature [C]", "Quality [-]".
std::string StateInputText(StateInput input, const UnitSystemRec& units);
// "T=T@": "@" stands for the index.
std::string_view StateInputArgument(StateInput input);

// The units of a property function's result under these units, "[kJ/kg]"; empty for none. The J forms begin
// with a blank.
std::string PropertyFunctionUnits(const BuiltInFunctionRec& function, const UnitSystemRec& units);
// The text before the first " [".
std::string_view CutUnits(std::string_view text);

// Whether the browser offers the function for such a fluid. `nasa` is a gas of NASA.DAT, which has no
// transport properties and no critical data.
bool PropertyFunctionApplies(const BuiltInFunctionRec& function, SubstanceClass substance_class, bool nasa,
                             std::string_view substance_upper_name);

// The two boxes of independent properties for a function and a kind of fluid, each with its choice.
struct StateInputBox {
  bool Visible = false;
  bool Enabled = true;
  std::vector<StateInput> Items;
  int Selected = -1;  // into Items

  std::optional<StateInput> Choice() const;
};
struct StateInputChoices {
  bool GroupVisible = false;  // the function takes a state at all
  StateInputBox First;
  StateInputBox Second;
};
StateInputChoices StateInputsFor(const BuiltInFunctionRec& function, SubstanceClass substance_class);

// After a choice in one box of an ideal gas, whether the other still counts: the state of an ideal gas's
// temperature, energy and enthalpy is one property.
bool OtherInputNeeded(const BuiltInFunctionRec& function, SubstanceClass substance_class, StateInput chosen);

// "h[1]=Enthalpy(Water,T=T[1],P=P[1])". A fluid name with a blank or a comma is quoted; "@" becomes the
// index. Empty without a fluid. The separator is still ",".
std::string PropertyExample(const BuiltInFunctionRec& function, std::string_view fluid,
                            SubstanceClass substance_class, std::optional<StateInput> first,
                            std::optional<StateInput> second, std::string_view index);

// The call of a library routine, from its header: "FUNCTION f(a,b)" is "f(a,b)"; a PROCEDURE, MODULE or
// SUBPROGRAM p(a:b) is "CALL p(a:b)".
std::string LibraryCallExample(std::string_view header);

// The names of the gases of NASA.DAT, in the order of their records (the first is record 1).
std::vector<std::string> NasaGasNames(const Path& nasa_file);

}  // namespace zor
