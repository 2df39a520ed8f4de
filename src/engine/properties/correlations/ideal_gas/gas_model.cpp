/*
 * Shifts a correlation's enthalpy and entropy, whose datum is arbitrary, so that they meet the
 * reference state, and continues them with a constant heat capacity below a cold limit.
 */
#include "engine/properties/correlations/ideal_gas/gas_model.h"

#include <algorithm>

#include "engine/core/arithmetic.h"

namespace zor {

Real GasModel::IdealEnthalpy(Real t) const {
  // At Below itself IsCold is false, so the recursion is one level deep and the two pieces meet
  // there.
  if (IsCold(t)) return IdealEnthalpy(cold_->Below) + cold_->Cp * (t - cold_->Below);
  return CorrelatedEnthalpy(t) + h_offset_;
}

Real GasModel::IdealEntropy(Real t) const {
  if (IsCold(t)) return IdealEntropy(cold_->Below) + cold_->Cp * CheckedLn(t / cold_->Below);
  return CorrelatedEntropy(t) + s_offset_;
}

Real GasModel::HeatCapacity(Real t) const {
  return IsCold(t) ? cold_->Cp : (CorrelatedEnthalpy(t + 2) - CorrelatedEnthalpy(t - 2)) / 4;
}

void GasModel::SetReferenceOffsets() {
  h_offset_ = constants_.H0 - CorrelatedEnthalpy(constants_.T0);
  s_offset_ = constants_.S0 - CorrelatedEntropy(constants_.T0);
}

// HeatCapacity runs before cold_ is assigned, so on the first call Cp comes from the correlation.
// Its difference reaches 2 K to either side, hence the test that PlotTMin exceeds 2.
void GasModel::LimitExtrapolation(Real t_low) {
  // A user's file may state any range; the reference state must stay on the correlation.
  if (constants_.PlotTMin > 2)
    cold_ = ColdGas{std::min(t_low / 2, constants_.T0), HeatCapacity(constants_.PlotTMin)};
}

}  // namespace zor
