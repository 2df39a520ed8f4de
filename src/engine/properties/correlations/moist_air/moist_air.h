#pragma once

#include <optional>

#include "engine/properties/correlations/ideal_gas/ideal_gas.h"
#include "engine/properties/correlations/moist_air/moist_air_state.h"

namespace zor {

// AirH2O: dry air and water vapour as a mixture of ideal gases. A call gives the total pressure and two more
// properties; specific ones are per unit of dry air.
class TMoistAir : public TIdealGas {
 public:
  TMoistAir();

  ZOR_CONSTANT_OVERRIDES(MolarMass, Dipole, EkLJ, SigmaLJ)
  ZOR_STATE_OVERRIDES(Temperature, Pressure, Enthalpy, IntEnergy, Entropy, Volume, SpecHeat, Cv, Viscosity,
                      Conductivity, Prandtl, SoundSpeed, VolExpCoef, WetBulb, DewPoint, HumRat, RelHum)

  // The psychrometric chart; psychrometric_chart.h has the layout of the request.
  void PlotData(PlotRequest& request) override;

 private:
  // `pairs` lists what the function takes beside the pressure, by the indicators: "TW TR". Others get the
  // message. Nothing, too, in the trial call.
  std::optional<MoistAirInputs> ReadMoistAirInputs(const PropertyInputs& inputs, std::string_view pairs,
                                                   Msg message, std::string_view function = {}) const;
  // For the functions that take the usual pairs, with the humidity ratio that HumRat gives.
  std::optional<MoistAirState> UsualState(const PropertyInputs& inputs, std::string_view function) const;
  Real MixtureTransport(PropertyKind kind, const std::optional<MoistAirState>& state, Real a, Real b) const;

  std::shared_ptr<const GasModel> water_;
};

}  // namespace zor
