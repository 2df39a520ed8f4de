#pragma once

// The properties of an ideal gas per kmol, in kJ, K and kPa. What has no value sets the error.

#include <span>

#include "engine/properties/correlations/ideal_gas/gas_model.h"
#include "engine/properties/framework/fluid_state.h"

namespace zor {

Real GasFromUser(const GasModel& gas, PropertyKind kind, Real value);
Real GasToUser(const GasModel& gas, PropertyKind kind, Real value);

// The inputs must fix the wanted property: one of T, h and u, or two of P, s and v, fix the temperature, and
// the pressure, entropy and volume need two inputs in any case.
Real GasProperty(const GasModel& gas, PropertyKind wanted, std::span<const StateInput> given);

// Adds the gas's warning if t is outside the range for that property.
void CheckGasRange(const GasModel& gas, CaloricProperty property, Real t);

// The viscosity or the conductivity, in SI units, with a warning outside the range of its correlation.
Real GasTransportProperty(const GasModel& gas, PropertyKind kind, Real t, int help_topic = 0);

}  // namespace zor
