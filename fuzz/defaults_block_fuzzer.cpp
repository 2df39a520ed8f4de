// Any bytes as the settings block of a distributable program.

#include <string_view>
#include <utility>

#include "engine/documents/distributable/defaults_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto block = zor::ReadDefaultsBlock({reinterpret_cast<const char*>(data), size})) {
    zor::UseDefaultsBlock(std::move(*block));
  }
  return 0;
}
