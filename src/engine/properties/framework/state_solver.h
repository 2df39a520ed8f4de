#pragma once

#include <optional>

#include "engine/properties/framework/fluid_state.h"

namespace zor {

// A real fluid as the user sees it: the flashes with their messages and range warnings, and the way between
// their values and the user's units, basis and reference state.
class StateSolver {
 public:
  explicit StateSolver(const RealFluidModel& model) : model_(model) {}

  const RealFluidModel& Model() const { return model_; }
  const RealFluidConstants& Constants() const { return model_.Constants(); }
  // An alias such as R717 has the name and the reference state of its main fluid.
  Substance Row() const { return static_cast<Substance>(Constants().OwnRow); }

  // Takes up the reference state that is chosen in the fluid's row of the substance table, if it is another
  // than last time. Fails when the fluid has no such state.
  bool SetReferenceState();

  Real ToUser(PropertyKind kind, Real value) const;
  Real FromUser(PropertyKind kind, Real value) const;

  // Inputs and result are in internal units. Clears a pending error; sets one whenever there is no state.
  std::optional<FluidState> Solve(StateInput first, StateInput second) const;

  // These warn outside the range of the equation. A pressure below 1e-6 kPa is an error.
  void CheckTemperature(Real t, int help_topic) const;
  bool CheckPressure(Real p, int help_topic) const;

  // The arguments of the message that a state was not found: the letters and values of the inputs, in the
  // user's units.
  MessageArgs DescribeInputs(StateInput first, StateInput second) const;

 private:
  const RealFluidModel& model_;
  std::optional<ReferenceState> reference_;
  Real enthalpy_offset_ = 0;  // kJ/kg, the equation's enthalpy less the user's
  Real entropy_offset_ = 0;   // kJ/kg-K
};

}  // namespace zor
