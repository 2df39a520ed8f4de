#pragma once

#include <optional>
#include <string>

#include "engine/properties/correlations/martin_hou/record.h"
#include "engine/properties/framework/fluid_state.h"

namespace zor {

// One refrigerant's states, with their messages and warnings and the way to and from the user's units. All
// the calls that name the refrigerant share it, so several properties of one state cost one search.
class MHStateSolver {
 public:
  MHStateSolver(const Refrigerant& fluid, Substance row) : fluid_(fluid), row_(row) {}

  const Refrigerant& Fluid() const { return fluid_; }
  const MartinHouRecord& Record() const { return fluid_.Coefficients; }

  Real ToUser(PropertyKind kind, Real value) const;
  // A negative absolute temperature or pressure sets the error.
  StateInput FromUser(PropertyKind kind, Real value) const;

  // In the units of record.h. Sets the error whenever there is no state.
  std::optional<FluidState> MartinHouState(StateInput first, StateInput second);

  // Of a pressure beyond the refrigerant's data, and of a liquid that is only estimated (from a volume below
  // the saturated liquid's, when it was given one).
  void WarnOf(const FluidState& state, bool below_liquid_volume = false) const;

 private:
  struct MHStateCache {
    StateInput First;
    StateInput Second;
    FluidState State;
  };

  void ExplainFailure(StateInput first, StateInput second) const;
  std::string Quoted(StateInput input) const;
  std::string SubcooledWarning() const;

  Refrigerant fluid_;
  Substance row_;
  std::optional<MHStateCache> last_;
};

}  // namespace zor
