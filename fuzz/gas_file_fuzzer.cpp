// The input is read as a user's ".IDG" file and as NASA.DAT. Either gives a whole gas or an error.

#include <cstdlib>

#include "engine/core/init.h"
#include "engine/core/warnings.h"
#include "engine/properties/correlations/ideal_gas/gas_files.h"
#include "engine/properties/correlations/ideal_gas/ideal_gas.h"

namespace zor {
namespace {

void Use(const std::shared_ptr<const GasModel>& model) {
  if ((model == nullptr) != Failed()) std::abort();
  ClearError();
  if (!model) return;
  TIdealGas gas(model);
  gas.NumInputs = 1;
  gas.InputKind = {PropertyKind::Temperature};
  for (const auto function : {&TFluid::Enthalpy, &TFluid::SoundSpeed, &TFluid::Prandtl}) {
    (gas.*function)({700});
    ClearError();
  }
  // The isentropes of a P-h diagram search for their temperatures.
  PlotRequest request{.Code = 45};
  gas.PlotData(request);
  request.Code = 46;
  gas.PlotData(request);
  ClearError();
}

}  // namespace
}  // namespace zor

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zor;
  [[maybe_unused]] static const bool kStarted = (InitCore("/nonexistent"), true);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SetupForWarnings();
  Use(ReadIdealGasFile(bytes, "Gas"));

  g_gas_files = {.NasaFolder = g_folders.ProgramFolder, .NasaBytes = bytes};
  FindNasaRecord("NH3");
  ClearError();
  Use(NewNasaGas(1));
  return 0;
}
