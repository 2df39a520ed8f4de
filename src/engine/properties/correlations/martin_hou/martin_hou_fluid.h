#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/properties/correlations/martin_hou/state_solver.h"
#include "engine/properties/framework/fluid.h"

namespace zor {

// The property functions of every Martin-Hou refrigerant; the solver says which.
class TMartinHouFluid final : public TFluid {
 public:
  explicit TMartinHouFluid(std::shared_ptr<MHStateSolver> solver) : solver_(std::move(solver)) {}

  ZOR_CONSTANT_OVERRIDES(IsIdealGas, MolarMass, TCrit, PCrit, VCrit, AcentricFactor, TTriple)
  ZOR_STATE_OVERRIDES(TSat, PSat, Phase)
  // In derivatives.cpp.
  ZOR_STATE_OVERRIDES(SpecHeat, Cv, SoundSpeed, VolExpCoef, Fugacity)
  // In transport.cpp.
  ZOR_STATE_OVERRIDES(Viscosity, Conductivity, Prandtl, SurfaceTension)

  // In plots.cpp.
  void PlotData(PlotRequest& request) override;

 private:
  const Refrigerant& Fluid() const { return solver_->Fluid(); }
  const MartinHouRecord& Record() const { return solver_->Record(); }

  // The state that the call's inputs fix, in the units of record.h. The trial call gets none.
  std::optional<FluidState> SolveState(const PropertyInputs& inputs,
                                       PropertyKind wanted = PropertyKind::None);
  // The same for a property that a two-phase mixture does not have.
  std::optional<FluidState> SolveSinglePhase(const PropertyInputs& inputs, std::string_view property,
                                             int help_topic);

  std::optional<KnownConstants> Known() const override;
  Real StateProperty(PropertyKind wanted, const PropertyInputs& inputs) override;
  bool NamesPrandtlIn(Msg failure) const override;
  Real SaturationProperty(PropertyKind wanted, PropertyKind given, Real input);
  Real TransportProperty(PropertyKind kind, const PropertyInputs& inputs);

  std::shared_ptr<MHStateSolver> solver_;
};

// The refrigerants in use. A user's file is read once in a run of the program, and is here only if it is
// sound.
struct RefrigerantCache {
  std::map<Substance, std::shared_ptr<MHStateSolver>> MHRecordCache;
};
inline RefrigerantCache g_refrigerants;

// Null for a row of another family, and with the error set for a user's file that cannot be read.
std::shared_ptr<TFluid> NewMartinHouFluid(Substance id);

}  // namespace zor
