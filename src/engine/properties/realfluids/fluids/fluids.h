#pragma once

#include <memory>

#include "engine/properties/framework/real_fluid_model.h"

// One file in this folder for each. A new fluid also needs its row in the substance table and its line in
// real_fluids.cpp.
namespace zor {

std::unique_ptr<RealFluidModel> NewAcetoneFluid();
std::unique_ptr<RealFluidModel> NewAirHaFluid();
std::unique_ptr<RealFluidModel> NewAmmoniaFluid();
std::unique_ptr<RealFluidModel> NewArgonFluid();
std::unique_ptr<RealFluidModel> NewCarbonDioxideFluid();
std::unique_ptr<RealFluidModel> NewCarbonMonoxideFluid();
std::unique_ptr<RealFluidModel> NewCyclohexaneFluid();
std::unique_ptr<RealFluidModel> NewDeuteriumFluid();
std::unique_ptr<RealFluidModel> NewEthaneFluid();
std::unique_ptr<RealFluidModel> NewEthanolFluid();
std::unique_ptr<RealFluidModel> NewEthyleneFluid();
std::unique_ptr<RealFluidModel> NewFluorineFluid();
std::unique_ptr<RealFluidModel> NewHeliumFluid();
std::unique_ptr<RealFluidModel> NewHydrogenFluid();
std::unique_ptr<RealFluidModel> NewHydrogenSulfideFluid();
std::unique_ptr<RealFluidModel> NewIsobutaneFluid();
std::unique_ptr<RealFluidModel> NewIsopentaneFluid();
std::unique_ptr<RealFluidModel> NewKryptonFluid();
std::unique_ptr<RealFluidModel> NewMethaneFluid();
std::unique_ptr<RealFluidModel> NewMethanolFluid();
std::unique_ptr<RealFluidModel> NewNButaneFluid();
std::unique_ptr<RealFluidModel> NewNDecaneFluid();
std::unique_ptr<RealFluidModel> NewNDodecaneFluid();
std::unique_ptr<RealFluidModel> NewNHeptaneFluid();
std::unique_ptr<RealFluidModel> NewNHexaneFluid();
std::unique_ptr<RealFluidModel> NewNNonaneFluid();
std::unique_ptr<RealFluidModel> NewNOctaneFluid();
std::unique_ptr<RealFluidModel> NewNPentaneFluid();
std::unique_ptr<RealFluidModel> NewNeonFluid();
std::unique_ptr<RealFluidModel> NewNitrogenFluid();
std::unique_ptr<RealFluidModel> NewOxygenFluid();
std::unique_ptr<RealFluidModel> NewParaHydrogenFluid();
std::unique_ptr<RealFluidModel> NewPropaneFluid();
std::unique_ptr<RealFluidModel> NewPropyleneFluid();
std::unique_ptr<RealFluidModel> NewR116Fluid();
std::unique_ptr<RealFluidModel> NewR123Fluid();
std::unique_ptr<RealFluidModel> NewR124Fluid();
std::unique_ptr<RealFluidModel> NewR125Fluid();
std::unique_ptr<RealFluidModel> NewR134aFluid();
std::unique_ptr<RealFluidModel> NewR142bFluid();
std::unique_ptr<RealFluidModel> NewR143aFluid();
std::unique_ptr<RealFluidModel> NewR152aFluid();
std::unique_ptr<RealFluidModel> NewR218Fluid();
std::unique_ptr<RealFluidModel> NewR227eaFluid();
std::unique_ptr<RealFluidModel> NewR22Fluid();
std::unique_ptr<RealFluidModel> NewR23Fluid();
std::unique_ptr<RealFluidModel> NewR245faFluid();
std::unique_ptr<RealFluidModel> NewR32Fluid();
std::unique_ptr<RealFluidModel> NewR41Fluid();
std::unique_ptr<RealFluidModel> NewRC318Fluid();
std::unique_ptr<RealFluidModel> NewSiloxane1Fluid();
std::unique_ptr<RealFluidModel> NewSiloxane2Fluid();
std::unique_ptr<RealFluidModel> NewSteamIAPWSFluid();
std::unique_ptr<RealFluidModel> NewSulfurHexafluorideFluid();
std::unique_ptr<RealFluidModel> NewTolueneFluid();
std::unique_ptr<RealFluidModel> NewXenonFluid();

}  // namespace zor
