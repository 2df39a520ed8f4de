/*
 * Wraps each built-in species record in a gas model and finds models by substance. The table is
 * built once, at the first lookup, and later lookups share the same constant models. A model
 * passes enthalpy and entropy requests on to whichever heat capacity form its record holds.
 */
#include "engine/properties/correlations/ideal_gas/built_in_gases.h"

#include <map>

#include "engine/core/errors.h"
#include "engine/properties/correlations/ideal_gas/air.h"
#include "engine/properties/correlations/ideal_gas/species.h"
#include "engine/properties/framework/fluid_state.h"

namespace zor {
namespace {

class SpeciesGas : public GasModel {
 public:
  explicit SpeciesGas(const SpeciesRec& species) : GasModel(species.Constants), species_(species) {
    // Called here and not in the base constructor, where virtual calls would not yet reach the
    // overrides below, nor would species_ exist.
    SetReferenceOffsets();
    const auto* polynomial = std::get_if<PolynomialCp>(&species.Cp);
    // Inverse powers of T grow without bound towards zero, so these fits get a lower limit.
    if (polynomial && polynomial->HasInversePowers()) LimitExtrapolation(species.EnthalpyRange.Low);
  }

  Real HeatCapacity(Real t) const override {
    const auto* hyperbolic = std::get_if<HyperbolicCp>(&species_.Cp);
    return hyperbolic ? hyperbolic->HeatCapacity(t) : GasModel::HeatCapacity(t);
  }

  std::optional<std::string> RangeWarning(CaloricProperty property, Real t) const override {
    // Heat capacity shares the enthalpy's range.
    const CorrelationRange& range =
        property == CaloricProperty::Entropy ? species_.EntropyRange : species_.EnthalpyRange;
    if (IsWithinRange(t, range.Low, range.High)) return {};
    return Constants().Name + MessageText(Msg::CorrelationRange).append(range.Text);
  }

 private:
  Real CorrelatedEnthalpy(Real t) const override {
    return std::visit([t](const auto& cp) { return cp.Enthalpy(t); }, species_.Cp);
  }

  Real CorrelatedEntropy(Real t) const override {
    // A separate fit for the entropy, where the record has one, takes precedence over the common
    // one.
    if (species_.EntropyCp) return species_.EntropyCp->Entropy(t);
    return std::visit([t](const auto& cp) { return cp.Entropy(t); }, species_.Cp);
  }

  const SpeciesRec species_;
};

}  // namespace

std::shared_ptr<const GasModel> FindBuiltInGas(Substance id) {
  static const auto kGases = [] {
    std::map<Substance, std::shared_ptr<const GasModel>> gases = {{Substance::Air, NewAirGas()}};
    for (const SpeciesRec& species : BuiltInSpecies())
      gases[species.Id] = std::make_shared<SpeciesGas>(species);
    return gases;
  }();
  const auto found = kGases.find(id);
  return found == kGases.end() ? nullptr : found->second;
}

}  // namespace zor
