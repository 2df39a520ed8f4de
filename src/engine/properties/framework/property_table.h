#pragma once

// Every property function of the language, one row each: what the compiler, the solver, the unit check and
// the function browser know of it. Adding a property is a row here and its operation in each family that has
// it.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/function_catalogue.h"
#include "engine/core/unit_system.h"
#include "engine/properties/framework/fluid.h"

namespace zor {

// The units of a result, as the unit check writes them.
enum class ResultUnits : uint8_t {
  None,            // a pure number, or a name
  OfKind,          // those of the row's kind in the unit system
  SpecificHeat,    // kJ/kg-K, Btu/lbm-R or Btu/lbmol-R
  SurfaceTension,  // N/m or lbf/ft
  PerDegree,       // 1/K or 1/R
  MolarMass,       // g/gmol or lbm/lbmol
  Debye,
  DegreeStep,  // K or R: a Lennard-Jones energy over Boltzmann's constant
  Length,      // m or ft
};

struct PropertyRow {
  BuiltInFunctionRec Function;  // the catalogue's entry: name, inputs, token, sub-code, help, symbol
  PropertyKind Kind = PropertyKind::None;  // of the result, for ConvertSIToUser and ConvertUserToSI
  ResultUnits Units = ResultUnits::None;
  std::string_view CheckName;  // the name that the unit check's messages give, where it is not the function's
  bool InTwoPhase = true;      // false: a mixture of liquid and vapour has no such property
  bool HasTrialCall = true;    // the compiler asks the fluid at once whether it takes the inputs' kinds
  Real (*Call)(TFluid& fluid, const PropertyInputs& inputs) = nullptr;
};

// In the order of the function browser.
std::span<const PropertyRow> PropertyTable();

// Null for a token and sub-code that no row has.
const PropertyRow* FindPropertyRow(Token token, int32_t sub_code);

// The rows' catalogue entries, in the same order, for what lists functions of both kinds.
std::span<const BuiltInFunctionRec> PropertyFunctions();
// By name in any case; null when there is none.
const BuiltInFunctionRec* FindPropertyFunction(std::string_view name);
// The entry of the row that has this token and sub-code.
const BuiltInFunctionRec* FindPropertyFunction(Token token, int32_t sub_code);

}  // namespace zor
