#include "engine/properties/realfluids/fluid_code.h"

#include <utility>

#include "engine/properties/realfluids/fluids/fluids.h"

namespace zor {
namespace {

template <typename Code, size_t N>
Code Find(const std::pair<std::string_view, Code> (&table)[N], std::string_view name) {
  for (const auto& [code_name, code] : table) {
    if (code_name == name) return code;
  }
  return nullptr;
}

constexpr std::pair<std::string_view, Region> kRegions[] = {
    {"", nullptr},
};

constexpr std::pair<std::string_view, AncillaryFormula> kFormulas[] = {
    {"RackettDensity", RackettDensity},           {"R32VaporDensity", R32VaporDensity},
    {"R123VaporDensity", R123VaporDensity},       {"AmmoniaVaporPressure", AmmoniaVaporPressure},
    {"HeliumVaporPressure", HeliumVaporPressure}, {"HeliumLiquidDensity", HeliumLiquidDensity},
    {"HeliumVaporDensity", HeliumVaporDensity},
};

constexpr std::pair<std::string_view, TransportRoutine> kTransport[] = {
    {"R134aViscosity", R134aViscosity},       {"R125Viscosity", R125Viscosity},
    {"R125Conductivity", R125Conductivity},   {"ParaHydrogenViscosity", ParaHydrogenViscosity},
    {"CO2Viscosity", CO2Viscosity},           {"CO2Conductivity", CO2Conductivity},
    {"R123Viscosity", R123Viscosity},         {"R123Conductivity", R123Conductivity},
    {"AmmoniaViscosity", AmmoniaViscosity},   {"AmmoniaConductivity", AmmoniaConductivity},
    {"R23Viscosity", R23Viscosity},           {"R23Conductivity", R23Conductivity},
    {"HeliumViscosity", HeliumViscosity},     {"HeliumConductivity", HeliumConductivity},
    {"DodecaneViscosity", DodecaneViscosity}, {"DodecaneConductivity", DodecaneConductivity},
};

}  // namespace

Region FindRegionCode(std::string_view name) { return name.empty() ? nullptr : Find(kRegions, name); }
AncillaryFormula FindFormulaCode(std::string_view name) { return Find(kFormulas, name); }
TransportRoutine FindTransportCode(std::string_view name) { return Find(kTransport, name); }

}  // namespace zor
