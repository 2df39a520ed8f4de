#include "engine/properties/correlations/martin_hou/built_in_refrigerants.h"

namespace zor {
namespace {

// By type, from 1. Types 11 to 14 and 16 to 19 have no record: those fluids have better equations.
constexpr std::string_view kTypeNames[] = {
    "R11",     "R12",   "R13",      "R14",           "R22",    "R114",       "R500",   "R502",    "R134a",
    "Ammonia", "R123",  "Nitrogen", "CarbonDioxide", "Oxygen", "Propane_MH", "Helium", "Methane", "Butane",
    "R32",     "R141b", "R407C",    "R410A",         "R404A",  "R507A",      "R508B",  "R423A",   "R1234yf"};

}  // namespace

const Refrigerant* FindBuiltInRefrigerant(Substance id) {
  for (const auto rows : {PureRefrigerants(), RefrigerantBlends()}) {
    for (const BuiltInRefrigerant& entry : rows) {
      if (entry.Row == id) return entry.Fluid;
    }
  }
  return nullptr;
}

std::string_view MHRefrigerantName(int type) {
  return type >= 1 && type <= std::ssize(kTypeNames) ? kTypeNames[type - 1] : std::string_view();
}

}  // namespace zor
