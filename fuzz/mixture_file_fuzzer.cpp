/*
 * Reads any bytes as a mixture file and aborts if an accepted mixture exceeds the component limit
 * or lacks a mole fraction per component.
 */
#include <cstdint>
#include <cstdlib>

#include "engine/properties/framework/refprop_mixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto mixture = zor::ReadMixtureFile({reinterpret_cast<const char*>(data), size}, "M");
  if (mixture && (mixture->Components.size() > zor::kMaxRefpropComponents ||
                  mixture->Components.size() != mixture->MoleFractions.size())) {
    std::abort();
  }
  return 0;
}
