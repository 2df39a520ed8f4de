#pragma once

#include <memory>

#include "engine/properties/framework/real_fluid_model.h"

// The fluids still written as code. Every other fluid is a data file of this folder (fluid_file.h). A new
// fluid also needs its row in the substance table and its line in real_fluids.cpp.
namespace zor {

std::unique_ptr<RealFluidModel> NewAirHaFluid();
std::unique_ptr<RealFluidModel> NewAmmoniaFluid();
std::unique_ptr<RealFluidModel> NewCarbonDioxideFluid();
std::unique_ptr<RealFluidModel> NewDeuteriumFluid();
std::unique_ptr<RealFluidModel> NewFluorineFluid();
std::unique_ptr<RealFluidModel> NewHeliumFluid();
std::unique_ptr<RealFluidModel> NewKryptonFluid();
std::unique_ptr<RealFluidModel> NewMethanolFluid();
std::unique_ptr<RealFluidModel> NewNDodecaneFluid();
std::unique_ptr<RealFluidModel> NewParaHydrogenFluid();
std::unique_ptr<RealFluidModel> NewR123Fluid();
std::unique_ptr<RealFluidModel> NewR125Fluid();
std::unique_ptr<RealFluidModel> NewR134aFluid();
std::unique_ptr<RealFluidModel> NewR23Fluid();
std::unique_ptr<RealFluidModel> NewR32Fluid();
std::unique_ptr<RealFluidModel> NewR41Fluid();
std::unique_ptr<RealFluidModel> NewSteamIAPWSFluid();
std::unique_ptr<RealFluidModel> NewSulfurHexafluorideFluid();
std::unique_ptr<RealFluidModel> NewXenonFluid();

}  // namespace zor
