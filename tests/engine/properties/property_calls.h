#pragma once

// Property functions without an equation around them, for tests and benchmarks:
//
//   Call("Enthalpy", "R134a", {{kT, 50}, {kP, 500}})

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/function_catalogue.h"
#include "engine/properties/framework/fluid_factory.h"
#include "engine/properties/framework/fluid_state.h"
#include "engine/properties/framework/property_call.h"
#include "engine/properties/framework/property_table.h"

namespace zor {

inline constexpr PropertyKind kT = PropertyKind::Temperature;
inline constexpr PropertyKind kP = PropertyKind::Pressure;
inline constexpr PropertyKind kH = PropertyKind::Enthalpy;
inline constexpr PropertyKind kU = PropertyKind::IntEnergy;
inline constexpr PropertyKind kS = PropertyKind::Entropy;
inline constexpr PropertyKind kV = PropertyKind::Volume;
inline constexpr PropertyKind kX = PropertyKind::Quality;

// Gives the fluid the kinds of a call's inputs, as the compiler does, and returns their values.
inline PropertyInputs SetInputs(TFluid& fluid, std::span<const StateInput> given) {
  PropertyInputs inputs = {};
  fluid.NumInputs = 0;
  for (const StateInput& input : given) {
    fluid.InputKind[fluid.NumInputs] = input.Kind;
    inputs[fluid.NumInputs++] = input.Value;
  }
  return inputs;
}

// In the user's units. Any earlier error is cleared; this call's is left pending.
inline Real Call(std::string_view function, std::string_view substance,
                 const std::vector<StateInput>& given = {}) {
  ClearError();
  const std::shared_ptr<TFluid> fluid = AllocateFluid(FindSubstance(substance).value());
  if (Failed()) return kNoProperty;
  const BuiltInFunctionRec& entry = *FindPropertyFunction(function);
  fluid->PropToken = entry.Token;
  return CallPropertyFunction(*fluid, entry.SubCode, SetInputs(*fluid, given));
}

}  // namespace zor
