#pragma once

// What the families of fluids share in accepting a call and answering it.

#include "engine/properties/framework/fluid.h"

namespace zor {

inline constexpr int kPropertyCallHelp = 129;
inline constexpr int kConductivityHelp = 130;
inline constexpr int kSpecHeatHelp = 139;
inline constexpr int kViscosityHelp = 144;
inline constexpr int kSoundSpeedHelp = 367;

// For the errors that even the trial call reports.
template <typename... Args>
Real Reject(Msg message, const Args&... args) {
  Fail(message, args...);
  return kNoProperty;
}

// The constants are wanted in the user's units whoever asks.
inline Real InUserUnits(PropertyKind kind, Real value) { return FromSI(g_settings.Units, kind, value); }

constexpr bool IsStateKind(PropertyKind kind) {
  return kind >= PropertyKind::Temperature && kind <= PropertyKind::Quality;
}

// Whether it is counted per kilogram or per mole.
constexpr bool IsSpecific(PropertyKind kind) {
  return kind >= PropertyKind::Enthalpy && kind <= PropertyKind::Volume;
}

// Fails unless the call has two different properties of a state, neither of them the wanted one.
bool CheckInputKinds(const TFluid& call, PropertyKind wanted);

inline bool HasOnlyInput(const TFluid& call, PropertyKind kind) {
  return call.NumInputs == 1 && call.InputKind[0] == kind;
}

// From values in the user's units and basis.
Real PrandtlNumber(Real viscosity, Real cp, Real conductivity, Real molar_mass);

// The Lennard-Jones parameters in the user's units, from K and from Angstrom.
inline Real LennardJonesEnergy(Real eps_k) { return eps_k * (g_settings.Units.EnglishUnits ? 1.8L : 1); }
inline Real LennardJonesLength(Real sigma) {
  return sigma * 1e-10L / (g_settings.Units.EnglishUnits ? 0.3048L : 1);
}

// One degree of the user's temperature scale, in K.
inline Real UserDegree() { return g_property_units_on && g_settings.Units.EnglishUnits ? 1 / 1.8L : 1; }

}  // namespace zor
