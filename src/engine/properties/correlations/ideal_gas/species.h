#pragma once

// The built-in gases that go by their formula, as data.

#include <variant>
#include <vector>

#include "engine/core/substances.h"
#include "engine/properties/correlations/ideal_gas/gas_model.h"
#include "engine/properties/correlations/ideal_gas/heat_capacity.h"

namespace zor {

struct CorrelationRange {
  Real Low;  // K
  Real High;
  std::string_view Text;  // as the warning quotes it
};

struct SpeciesRec {
  Substance Id;
  // H0 is the enthalpy of formation and S0 the absolute entropy.
  GasConstants Constants;
  std::variant<PolynomialCp, HyperbolicCp> Cp;
  std::optional<PolynomialCp> EntropyCp;  // where the entropy has a fit of its own
  CorrelationRange EnthalpyRange;
  CorrelationRange EntropyRange;
};

std::vector<SpeciesRec> BuiltInSpecies();

}  // namespace zor
