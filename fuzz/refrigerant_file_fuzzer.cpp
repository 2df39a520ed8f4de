// The input is read as a user's ".MHE" file. It gives a whole refrigerant or an error, and whatever its
// coefficients are, every call ends with a number or an error.

#include <cmath>
#include <cstdlib>

#include "engine/core/init.h"
#include "engine/core/warnings.h"
#include "engine/properties/correlations/martin_hou/martin_hou_fluid.h"
#include "engine/properties/correlations/martin_hou/refrigerant_file.h"

namespace zor {
namespace {

void Use(TFluid& fluid) {
  using enum PropertyKind;
  const struct {
    PropertyKind First;
    PropertyKind Second;
    PropertyInputs Values;
  } kStates[] = {
      {Temperature, Pressure, {20, 500}}, {Temperature, Quality, {0, 0}}, {Temperature, Entropy, {40, 1.2L}},
      {Pressure, Enthalpy, {2000, 50}},   {Enthalpy, Entropy, {300, 1}},  {Entropy, Volume, {1, 0.03L}},
  };
  fluid.NumInputs = 2;
  for (const auto& state : kStates) {
    fluid.InputKind = {state.First, state.Second};
    for (const auto function : {&TFluid::IntEnergy, &TFluid::Cv, &TFluid::Viscosity, &TFluid::Conductivity}) {
      if (std::isnan((fluid.*function)(state.Values)) && !Failed()) std::abort();
      ClearError();
    }
  }
  PlotRequest dome{.Code = 42};
  fluid.PlotData(dome);
}

}  // namespace
}  // namespace zor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zor;
  static const Substance kRow =
      (InitCore("/nonexistent"), AddSubstance("Fuzzed", SubstanceKind::Correlation).value());
  SetupForWarnings();
  ClearError();
  const auto record = ReadMartinHouFile({reinterpret_cast<const char*>(data), size}, kRow);
  if (record.has_value() == Failed()) std::abort();
  if (!record) return 0;
  TMartinHouFluid fluid(std::make_shared<MHStateSolver>(Refrigerant{*record}, kRow));
  Use(fluid);
  return 0;
}
