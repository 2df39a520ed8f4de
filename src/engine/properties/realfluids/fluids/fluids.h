#pragma once

#include <memory>
#include <optional>

#include "engine/properties/framework/real_fluid_model.h"

// Most fluids are a data file of this folder (fluid_file.h); a few are still code, each in its own file here.
// A new fluid also needs its row in the substance table and its line in real_fluids.cpp.
namespace zor {

std::unique_ptr<RealFluidModel> NewDeuteriumFluid();
std::unique_ptr<RealFluidModel> NewFluorineFluid();
std::unique_ptr<RealFluidModel> NewKryptonFluid();
std::unique_ptr<RealFluidModel> NewMethanolFluid();
std::unique_ptr<RealFluidModel> NewSteamIAPWSFluid();
std::unique_ptr<RealFluidModel> NewXenonFluid();

// What the data files name (fluid_code.cpp lists them), in the file of the fluid that they belong to.

// Saturation lines of a form of their own (AncillaryFormula).
Real R32VaporDensity(const RealFluidConstants& fluid, Real t, Real pressure);
Real R123VaporDensity(const RealFluidConstants& fluid, Real t, Real pressure);
Real AmmoniaVaporPressure(const RealFluidConstants& fluid, Real t, Real pressure);
Real HeliumVaporPressure(const RealFluidConstants& fluid, Real t, Real pressure);
Real HeliumLiquidDensity(const RealFluidConstants& fluid, Real t, Real pressure);
Real HeliumVaporDensity(const RealFluidConstants& fluid, Real t, Real pressure);

// Transport correlations of their own (TransportRoutine).
std::optional<Real> R134aViscosity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> R125Viscosity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> R125Conductivity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> ParaHydrogenViscosity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> CO2Viscosity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> CO2Conductivity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> R123Viscosity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> R123Conductivity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> AmmoniaViscosity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> AmmoniaConductivity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> R23Viscosity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> R23Conductivity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> HeliumViscosity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> HeliumConductivity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> DodecaneViscosity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> DodecaneConductivity(const RealFluidConstants& fluid, const TransportState& state);

}  // namespace zor
