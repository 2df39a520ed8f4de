#pragma once

#include <optional>
#include <string_view>

#include "engine/properties/framework/fluid.h"
#include "engine/properties/framework/state_solver.h"

namespace zor {

// The property functions of every fluid that has an equation of state; the model says which fluid.
class TRealFluid final : public TFluid {
 public:
  // Sets the error when the fluid lacks the reference state that is chosen for it.
  explicit TRealFluid(const RealFluidModel& model);

  ZOR_CONSTANT_OVERRIDES(IsIdealGas, MolarMass, TCrit, PCrit, VCrit, AcentricFactor)
  ZOR_STATE_OVERRIDES(TSat, PSat, Phase, Viscosity, Conductivity, SurfaceTension)
  // In real_fluid_derivatives.cpp.
  ZOR_STATE_OVERRIDES(SpecHeat, Cv, SoundSpeed, VolExpCoef, Fugacity)

  // In real_fluid_plots.cpp.
  void PlotData(PlotRequest& request) override;

 private:
  const RealFluidModel& Model() const { return solver_.Model(); }
  const RealFluidConstants& Constants() const { return solver_.Constants(); }

  // The state that the call's inputs fix, in internal units. The trial call gets none.
  std::optional<FluidState> SolveState(const PropertyInputs& inputs,
                                       PropertyKind wanted = PropertyKind::None);
  // The same for a property that a two-phase mixture does not have.
  std::optional<FluidState> SolveSinglePhase(const PropertyInputs& inputs, std::string_view property,
                                             int help_topic);
  // The state at two values in internal units, checked against the range of the equation.
  std::optional<FluidState> SolveChecked(StateInput first, StateInput second) const;
  std::optional<FluidState> SolveTP(Real t, Real p) const;

  std::optional<KnownConstants> Known() const override;
  Real StateProperty(PropertyKind wanted, const PropertyInputs& inputs) override;
  Real SaturationProperty(PropertyKind wanted, PropertyKind given, Real input);
  Real TransportProperty(PropertyKind kind, std::string_view name, int help_topic,
                         const PropertyInputs& inputs);

  // In the user's units.
  std::optional<Real> CpOf(const FluidState& state) const;
  std::optional<Real> CvNumeric(const FluidState& state) const;
  Real HeatCapacityToUser(Real value) const;
  Real PerUserDegree(PropertyKind kind, const FluidState& from, const FluidState& to) const;
  // dP/drho at constant temperature, in internal units.
  std::optional<Real> IsothermalStiffness(const FluidState& state) const;

  StateSolver solver_;
};

}  // namespace zor
