#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/properties/framework/real_fluid_model.h"
#include "engine/properties/realfluids/helmholtz_terms.h"

// Each fluid is a data file of this folder (fluid_file.h). What some of them hold as code rather than numbers
// is declared here, each in the file of the fluid that it belongs to; fluid_code.cpp lists it by the name
// that the data file gives.
namespace zor {

struct FluidDefinition;

// Water's model is a kind of its own, made from its file's definition.
std::unique_ptr<RealFluidModel> MakeWaterFluid(FluidDefinition definition);

// Regions in which a set of terms counts, by their names after the fluid's: "KryptonLight" is
// KryptonRegion("Light"). Null for an unknown name.
Region DeuteriumRegion(std::string_view name);
Region KryptonRegion(std::string_view name);
Region XenonRegion(std::string_view name);

// Saturation lines of a form of their own (AncillaryFormula).
Real R32VaporDensity(const RealFluidConstants& fluid, Real t, Real pressure);
Real R123VaporDensity(const RealFluidConstants& fluid, Real t, Real pressure);
Real MethanolVaporPressure(const RealFluidConstants& fluid, Real t, Real pressure);
Real AmmoniaVaporPressure(const RealFluidConstants& fluid, Real t, Real pressure);
Real HeliumVaporPressure(const RealFluidConstants& fluid, Real t, Real pressure);
Real HeliumLiquidDensity(const RealFluidConstants& fluid, Real t, Real pressure);
Real HeliumVaporDensity(const RealFluidConstants& fluid, Real t, Real pressure);

// Transport correlations of their own (TransportRoutine).
std::optional<Real> MethanolViscosity(const RealFluidConstants& fluid, const TransportState& state);
std::optional<Real> FluorineViscosity(const RealFluidConstants& fluid, const TransportState& state);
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
