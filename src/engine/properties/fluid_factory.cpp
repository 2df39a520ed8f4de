// The one place that knows every family of fluids.

#include "engine/properties/framework/fluid_factory.h"

#include "engine/core/string_table.h"
#include "engine/platform/text.h"
#include "engine/properties/correlations/ideal_gas/built_in_gases.h"
#include "engine/properties/correlations/ideal_gas/gas_files.h"
#include "engine/properties/correlations/ideal_gas/ideal_gas.h"
#include "engine/properties/correlations/martin_hou/martin_hou_fluid.h"
#include "engine/properties/correlations/moist_air/moist_air.h"
#include "engine/properties/correlations/steam/steam.h"
#include "engine/properties/framework/real_fluid.h"
#include "engine/properties/realfluids/real_fluids.h"

namespace zor {
namespace {

constexpr int kSubstanceNamesHelp = 360;
// Only the rows before this one have a help page to go with their errors.
constexpr Substance kFirstWithoutHelp = Substance::Ethanol;

// Null for the other families, and with the error set for a faulty file.
std::shared_ptr<const GasModel> FindGasModel(Substance id) {
  const SubstanceRec& row = SubstanceAt(id);
  if (row.Kind == SubstanceKind::NasaGas) return NewNasaGas(FindNasaRecord(row.Name));
  if (row.Kind != SubstanceKind::IdealGas) return nullptr;
  return static_cast<int>(id) < kBuiltInSubstanceRows ? FindBuiltInGas(id) : NewUserIdealGas(id);
}

// Each family is asked for the row in turn. The row's Kind cannot decide: R423A is listed as a real fluid
// without having their kind of equation.
std::shared_ptr<TFluid> NewFluid(Substance id) {
  if (const RealFluidModel* model = FindRealFluidModel(static_cast<int>(id)))
    return std::make_shared<TRealFluid>(*model);
  if (const auto gas = FindGasModel(id)) return std::make_shared<TIdealGas>(gas);
  if (std::shared_ptr<TFluid> steam = NewSteamFluid(id)) return steam;
  if (std::shared_ptr<TFluid> refrigerant = NewMartinHouFluid(id)) return refrigerant;
  if (id == Substance::AirH2O) return std::make_shared<TMoistAir>();
  return std::make_shared<TFluid>();
}

}  // namespace

std::shared_ptr<TFluid> AllocateFluid(Substance fluid_id) {
  std::shared_ptr<TFluid> fluid = NewFluid(fluid_id);
  SubstanceRec& row = SubstanceAt(fluid_id);
  row.Used = true;
  fluid->FluidId = fluid_id;
  fluid->HelpTopic = fluid_id < kFirstWithoutHelp ? row.HelpTopic : 0;
  return fluid;
}

std::optional<Substance> FindOrAddSubstance(std::string_view name) {
  if (const std::optional<Substance> id = FindSubstance(name)) return id;
  if (FindNasaRecord(name) > 0) return AddSubstance(name, SubstanceKind::NasaGas);
  if (!Failed()) FailWithHelp(kSubstanceNamesHelp, Msg::UnknownSubstance, name);
  return {};
}

bool ResolveFluidName(int name_index, std::shared_ptr<TFluid>& node) {
  if (name_index == node->NameArg) return true;
  const std::optional<Substance> id = FindOrAddSubstance(ToUpper(Trim(NameByIndex(name_index))));
  if (!id) return false;

  std::shared_ptr<TFluid> fluid = AllocateFluid(*id);
  if (Failed()) return false;
  fluid->PropToken = node->PropToken;
  fluid->NameArg = name_index;
  fluid->Silent = node->Silent;
  fluid->NumInputs = node->NumInputs;
  fluid->InputKind = node->InputKind;
  node = std::move(fluid);
  return true;
}

}  // namespace zor
