#pragma once

#include <memory>
#include <optional>

#include "engine/properties/correlations/ideal_gas/gas_model.h"
#include "engine/properties/framework/fluid.h"

namespace zor {

// A gas that obeys Pv = RT. It works per kmol and converts at the edge, so it follows the unit system.
class TIdealGas : public TFluid {
 public:
  explicit TIdealGas(std::shared_ptr<const GasModel> model) : model_(std::move(model)) {}

  ZOR_CONSTANT_OVERRIDES(MolarMass, TCrit, PCrit, VCrit, AcentricFactor, EnthalpyFusion)
  ZOR_STATE_OVERRIDES(SpecHeat, Cv, Viscosity, Conductivity, Prandtl, SoundSpeed, SurfaceTension, VolExpCoef,
                      Fugacity, Phase)

  void PlotData(PlotRequest& request) override;

 protected:
  std::optional<KnownConstants> Known() const override;
  Real StateProperty(PropertyKind wanted, const PropertyInputs& inputs) override;

  const GasModel& Model() const { return *model_; }
  const GasConstants& Constants() const { return model_->Constants(); }

 private:
  // The one input, in K. Nothing, too, in the trial call.
  std::optional<Real> OnlyTemperature(const PropertyInputs& inputs, std::string_view function,
                                      int help_topic) const;
  std::optional<Real> MolarHeatCapacity(std::optional<Real> t) const;
  Real Transport(PropertyKind kind, std::optional<Real> t) const;
  GasDataRec CriticalData() const { return Constants().GasData.value_or(GasDataRec{}); }

  std::shared_ptr<const GasModel> model_;
};

}  // namespace zor
