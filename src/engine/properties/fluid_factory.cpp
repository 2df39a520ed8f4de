// The one place that knows every family of fluids.

#include "engine/properties/framework/fluid_factory.h"

#include "engine/core/string_table.h"
#include "engine/platform/text.h"
#include "engine/properties/framework/real_fluid.h"
#include "engine/properties/realfluids/real_fluids.h"

namespace zor {
namespace {

constexpr int kSubstanceNamesHelp = 360;
// Only the rows before this one have a help page to go with their errors.
constexpr Substance kFirstWithoutHelp = Substance::Ethanol;

// Each family is asked for the row in turn. The row's Kind cannot decide: R423A is listed as a real fluid
// without having their kind of equation.
std::shared_ptr<TFluid> NewFluid(Substance id) {
  if (const RealFluidModel* model = FindRealFluidModel(static_cast<int>(id)))
    return std::make_shared<TRealFluid>(*model);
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
  FailWithHelp(kSubstanceNamesHelp, Msg::UnknownSubstance, name);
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
