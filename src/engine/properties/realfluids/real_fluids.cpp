#include "engine/properties/realfluids/real_fluids.h"

#include <array>
#include <utility>

#include "engine/core/substances.h"
#include "engine/properties/realfluids/fluids/fluids.h"

namespace zor {
namespace {

constexpr std::unique_ptr<RealFluidModel> (*kConstructors[])() = {
    NewAcetoneFluid,     NewAirHaFluid,         NewAmmoniaFluid,
    NewArgonFluid,       NewCarbonDioxideFluid, NewCarbonMonoxideFluid,
    NewCyclohexaneFluid, NewDeuteriumFluid,     NewEthaneFluid,
    NewEthanolFluid,     NewEthyleneFluid,      NewFluorineFluid,
    NewHeliumFluid,      NewHydrogenFluid,      NewHydrogenSulfideFluid,
    NewIsobutaneFluid,   NewIsopentaneFluid,    NewKryptonFluid,
    NewMethaneFluid,     NewMethanolFluid,      NewNButaneFluid,
    NewNDecaneFluid,     NewNDodecaneFluid,     NewNHeptaneFluid,
    NewNHexaneFluid,     NewNNonaneFluid,       NewNOctaneFluid,
    NewNPentaneFluid,    NewNeonFluid,          NewNitrogenFluid,
    NewOxygenFluid,      NewParaHydrogenFluid,  NewPropaneFluid,
    NewPropyleneFluid,   NewR116Fluid,          NewR123Fluid,
    NewR124Fluid,        NewR125Fluid,          NewR134aFluid,
    NewR142bFluid,       NewR143aFluid,         NewR152aFluid,
    NewR218Fluid,        NewR227eaFluid,        NewR22Fluid,
    NewR23Fluid,         NewR245faFluid,        NewR32Fluid,
    NewR41Fluid,         NewRC318Fluid,         NewSiloxane1Fluid,
    NewSiloxane2Fluid,   NewSteamIAPWSFluid,    NewSulfurHexafluorideFluid,
    NewTolueneFluid,     NewXenonFluid,
};

constexpr std::pair<Substance, Substance> kAliases[] = {
    {Substance::R717, Substance::Ammonia},
    {Substance::R744, Substance::CarbonDioxide},
    {Substance::R290, Substance::Propane},
    {Substance::R600, Substance::NButane},
};

using ModelsByRow = std::array<std::unique_ptr<RealFluidModel>, kBuiltInSubstanceRows>;

const ModelsByRow& Models() {
  static const ModelsByRow models = [] {
    ModelsByRow made;
    for (const auto constructor : kConstructors) {
      std::unique_ptr<RealFluidModel> model = constructor();
      const int row = model->Constants().OwnRow;
      made[row] = std::move(model);
    }
    return made;
  }();
  return models;
}

}  // namespace

const RealFluidModel* FindRealFluidModel(int substance_row) {
  if (substance_row < 0 || substance_row >= kBuiltInSubstanceRows) return nullptr;
  for (const auto& [alias, fluid] : kAliases) {
    if (substance_row == static_cast<int>(alias)) substance_row = static_cast<int>(fluid);
  }
  return Models()[substance_row].get();
}

std::vector<const RealFluidModel*> AllRealFluidModels() {
  std::vector<const RealFluidModel*> all;
  for (const auto& model : Models()) {
    if (model) all.push_back(model.get());
  }
  return all;
}

}  // namespace zor
