// Any bytes as the settings block of a distributable program.

#include <string_view>

#include "engine/core/settings.h"
#include "engine/documents/distributable/defaults_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zor::StoredSettings settings;
  if (zor::ReadDefaultsBlock({reinterpret_cast<const char*>(data), size}, settings)) {
    zor::UseDefaultsBlock(settings);
  }
  return 0;
}
