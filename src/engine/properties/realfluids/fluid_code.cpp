/*
 * Turns the names that a fluid's data file uses into pointers to C++ functions, by way of constant
 * tables searched from the front. Formulas and transport routines are found by their whole name;
 * regions take two steps, the fluid's row in a table and then that fluid's own function, which
 * gets the rest of the name. A name that a table lacks gives null, which the caller has to test
 * for.
 */
#include "engine/properties/realfluids/fluid_code.h"

#include <utility>

#include "engine/properties/realfluids/fluids/fluids.h"

namespace zor {
namespace {

// Code has to be a pointer type, since a miss returns nullptr. The comparison is exact and heeds
// case.
template <typename Code, size_t N>
Code Find(const std::pair<std::string_view, Code> (&table)[N], std::string_view name) {
  for (const auto& [code_name, code] : table) {
    if (code_name == name) return code;
  }
  return nullptr;
}

// By the fluid's name, which starts the region's.
constexpr std::pair<std::string_view, Region (*)(std::string_view)> kRegionsOfFluid[] = {
    {"Deuterium", DeuteriumRegion},
    {"Krypton", KryptonRegion},
    {"Xenon", XenonRegion},
};

// clang-format off
constexpr std::pair<std::string_view, AncillaryFormula> kFormulas[] = {
    {"RackettDensity", RackettDensity},
    {"AmmoniaVaporPressure", AmmoniaVaporPressure},
    {"HeliumVaporPressure", HeliumVaporPressure},
    {"HeliumLiquidDensity", HeliumLiquidDensity},
    {"HeliumVaporDensity", HeliumVaporDensity},
    {"MethanolVaporPressure", MethanolVaporPressure},
    {"R123VaporDensity", R123VaporDensity},
    {"R32VaporDensity", R32VaporDensity},
};

constexpr std::pair<std::string_view, TransportRoutine> kTransport[] = {
    {"AmmoniaViscosity", AmmoniaViscosity},
    {"AmmoniaConductivity", AmmoniaConductivity},
    {"CO2Viscosity", CO2Viscosity},
    {"CO2Conductivity", CO2Conductivity},
    {"FluorineViscosity", FluorineViscosity},
    {"HeliumViscosity", HeliumViscosity},
    {"HeliumConductivity", HeliumConductivity},
    {"MethanolViscosity", MethanolViscosity},
    {"DodecaneViscosity", DodecaneViscosity},
    {"DodecaneConductivity", DodecaneConductivity},
    {"ParaHydrogenViscosity", ParaHydrogenViscosity},
    {"R123Viscosity", R123Viscosity},
    {"R123Conductivity", R123Conductivity},
    {"R125Viscosity", R125Viscosity},
    {"R125Conductivity", R125Conductivity},
    {"R134aViscosity", R134aViscosity},
    {"R23Viscosity", R23Viscosity},
    {"R23Conductivity", R23Conductivity},
};
// clang-format on

}  // namespace

Region FindRegionCode(std::string_view name) {
  for (const auto& [fluid, regions] : kRegionsOfFluid) {
    // For example, "KryptonDense" would call KryptonRegion with "Dense". The first prefix that
    // matches decides: what its function returns goes back without a look at later rows.
    if (name.starts_with(fluid)) return regions(name.substr(fluid.size()));
  }
  return nullptr;
}
AncillaryFormula FindFormulaCode(std::string_view name) { return Find(kFormulas, name); }
TransportRoutine FindTransportCode(std::string_view name) { return Find(kTransport, name); }

}  // namespace zor
