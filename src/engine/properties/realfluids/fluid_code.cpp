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
    {"RackettDensity", RackettDensity},
};

constexpr std::pair<std::string_view, TransportRoutine> kTransport[] = {
    {"", nullptr},
};

}  // namespace

Region FindRegionCode(std::string_view name) { return name.empty() ? nullptr : Find(kRegions, name); }
AncillaryFormula FindFormulaCode(std::string_view name) { return Find(kFormulas, name); }
TransportRoutine FindTransportCode(std::string_view name) {
  return name.empty() ? nullptr : Find(kTransport, name);
}

}  // namespace zor
