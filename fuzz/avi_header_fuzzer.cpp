// The header of an AVI movie that an audio-visual button proposes its size from: any bytes at all.

#include <cstddef>
#include <cstdint>

#include "engine/diagram/avi_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<zor::MovieFrameSize> frame =
      zor::AVIFrameSizeOf(std::string_view(reinterpret_cast<const char*>(data), size));
  if (frame && (frame->Width <= 0 || frame->Height <= 0)) __builtin_trap();
  return 0;
}
